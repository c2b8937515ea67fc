/*
 * Implements the input-form frame. The constructor builds the layout from the Designer form, wires
 * each button through a named guarded slot, and creates a hidden editor for scheme templates; the
 * first show fills the controls through ObjectToForm and clears DataChanged. Confirming runs
 * inputsInvalid, where ValidateInputs walks the controls, running plain edits' exit handlers and
 * numeric edits' DoExit, then FormToObject. A failed check sets AllowClose false, so the following
 * done or close is refused once. HookEditEvents attaches key filtering, parse checks and change
 * marking, through this form's event filter for plain edits and through handler callbacks for
 * numeric edits.
 */
#include "KxForm.h"

#include "ui_KxForm.h"

#include "FrameActions.h"
#include "KxEdit.h"
#include "PictureWindow.h"
#include "SchemeWriter.h"

#include "framework/KxObj.h"
#include "framework/ProgressWindow.h"
#include "framework/ProjectInfo.h"
#include "output/preview/OutputFile.h"
#include "output/preview/ReportPreview.h"
#include "output/util/Folders.h"
#include "output/util/Messages.h"
#include "platform/Codepage.h"
#include "platform/Error.h"
#include "platform/Numbers.h"
#include "platform/RichEdit.h"
#include "platform/office/WordApplication.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

#include <initializer_list>
#include <vector>

namespace tarvik {
namespace {

// The longest text KeyFilter lets a plain edit hold.
constexpr int kPlainEditMaxLength = 16;

// Lets the windows repaint in the middle of a long action.
void processPendingMessages() {
    // processEvents needs an application object, so without one the call is skipped rather than
    // made.
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
}

// Controls that hold edits of their own (a combo box's or spin box's line edit) are inputs
// as a whole; HookEditEvents does not reach inside them.
bool isCompoundInput(const QWidget& widget) {
    // A QTextEdit is a QAbstractScrollArea too, so rich editors and their viewports are not walked
    // into by HookEditEvents.
    return qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QAbstractScrollArea*>(&widget);
}

// Direct widget children only, in the container's child order, leaving out child windows such as
// dialogs parented here; each walk decides for itself whether to descend into a child.
std::vector<QWidget*> childWidgets(QWidget& container) {
    std::vector<QWidget*> children;
    for (QObject* child : container.children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) {
            children.push_back(widget);
        }
    }
    return children;
}

// Selecting the whole text after taking the focus lets the next keystroke replace the rejected
// value at once.
void focusAndSelect(QLineEdit& edit) {
    edit.setFocus(Qt::OtherFocusReason);
    edit.selectAll();
}

} // namespace

// connectButtons reaches the buttons through m_ui, so it must follow setupUi; FormCreate runs last
// and makes the template editor.
TFm_KxForm::TFm_KxForm(QWidget* parent)
    : GuardedEvents<QDialog>(parent), m_ui(std::make_unique<Ui::TFm_KxForm>()) {
    m_ui->setupUi(this);
    setUpFormWindow(*this);
    connectButtons();
    FormCreate();
}

TFm_KxForm::~TFm_KxForm() = default;

// Each click handler runs inside guardedSlot, labelled with the handler's name.
void TFm_KxForm::connectButtons() {
    connect(m_ui->BtnLoad, &QPushButton::clicked, this,
            guardedSlot("TFm_KxForm.BtnLoadClick", [this] { BtnLoadClick(); }));
    connect(m_ui->BtnSave, &QPushButton::clicked, this,
            guardedSlot("TFm_KxForm.BtnSaveClick", [this] { BtnSaveClick(); }));
    connect(m_ui->BtnCal, &QPushButton::clicked, this,
            guardedSlot("TFm_KxForm.BtnCalClick", [this] { BtnCalClick(); }));
    connect(m_ui->BtnCalJJ, &QPushButton::clicked, this,
            guardedSlot("TFm_KxForm.BtnCalJJClick", [this] { BtnCalJJClick(); }));
    connect(m_ui->BTnOutreport, &QPushButton::clicked, this,
            guardedSlot("TFm_KxForm.BTnOutreportClick", [this] { BTnOutreportClick(); }));
    connect(m_ui->btnScheme, &QPushButton::clicked, this,
            guardedSlot("TFm_KxForm.btnSchemeClick", [this] { btnSchemeClick(); }));
    // "确定" closes the form with its result once its handler has run; a handler that failed
    // leaves the form open, so nothing half-written is taken as confirmed.
    connect(m_ui->BtnOk, &QPushButton::clicked, this, guardedSlot("TFm_KxForm.BtnOkClick", [this] {
                BtnOkClick();
                // accept() goes through the overridden done(), so when BtnOkClick has set
                // AllowClose false after a failed check, FormClose refuses this close once and
                // restores AllowClose to true.
                accept();
            }));
}

// The template editor is a child of the form, so Qt deletes it with the form; it stays hidden
// because it only holds merged templates.
void TFm_KxForm::FormCreate() {
    AllowClose = true;
    m_templateEditor = new QTextEdit(this);
    m_templateEditor->setObjectName(QStringLiteral("TemplateEditor"));
    m_templateEditor->hide();
}

void TFm_KxForm::showEvent(QShowEvent* event) {
    GuardedEvents<QDialog>::showEvent(event);
    // Once per form: a form is made for one edit.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TFm_KxForm::FormShow() {
    ObjectToForm();
    // Changes signalled while the controls were filled do not count.
    DataChanged = false;
}

// AllowClose is a one-shot veto that the refusal consumes: after a failed confirmation, the first
// close is refused and a second close request goes through.
void TFm_KxForm::FormClose(bool& canClose) {
    canClose = AllowClose;
    AllowClose = true;
}

// Escape and reject() also end in done(), so they face the same veto as confirming.
void TFm_KxForm::done(int result) {
    bool canClose = true;
    FormClose(canClose);
    if (canClose) {
        GuardedEvents<QDialog>::done(result);
    }
}

void TFm_KxForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormClose(canClose);
    // Ignoring the event keeps the window open when the title-bar close is refused.
    if (!canClose) {
        event->ignore();
        return;
    }
    GuardedEvents<QDialog>::closeEvent(event);
}

// Empty defaults, so a module form overrides only the parts it has.
void TFm_KxForm::WriteScheme(RichEdit&, SchemeWriter&) {}
void TFm_KxForm::ObjectToForm() {}
void TFm_KxForm::FormToObject() {}

TKxObj& TFm_KxForm::item() const {
    return itemOfForm(CalcObj, *this);
}

// ---- the buttons ------------------------------------------------------------------------

void TFm_KxForm::BtnLoadClick() {
    // ObjectToForm is handed over as a callback instead of being called here; whether and when it
    // runs is up to LoadDefaultsAsked.
    LoadDefaultsAsked(item(), [this] { ObjectToForm(); });
}

void TFm_KxForm::BtnSaveClick() {
    SaveDefaultsAsked(item(), [this] { FormToObject(); });
}

void TFm_KxForm::BtnCalClick() {
    TKxObj& calcObj = item();
    // The preparation given to ReportAction writes the form's values into the item and clears its
    // simple-version flag.
    ReportAction(*m_ui->BtnCal, calcObj, *this, [this, &calcObj] {
        FormToObject();
        calcObj.setIsSimpleVersion(false);
    });
}

void TFm_KxForm::BtnCalJJClick() {
    auto* clicked = qobject_cast<QWidget*>(sender());
    // The destructor of this local removes the temporary pictures on every way out, including the
    // early return after a failed check and an exception. Being declared first, it is destroyed
    // last.
    struct DeleteTempPicturesAtEnd {
        ~DeleteTempPicturesAtEnd() { DeleteTempPictures(TmpFolder()); }
    } deleteTempPictures;
    // When the click came from no widget, the frame's own button is used.
    DisabledWhileRunning running{clicked ? clicked : m_ui->BtnCalJJ, m_ui->KxPanel1};
    ClosePicture();
    // The picture window is closed before the inputs are checked; invalid inputs end the action
    // before any progress window exists.
    if (inputsInvalid()) {
        return;
    }
    TKxObj& calcObj = item();
    ProgressOfAction progress;
    progress->Advance(5, true);
    progress->Nested = true;
    // FormToObject comes before FillParamTable, so the table is built from the values shown, not
    // from the item's older ones.
    FormToObject();
    calcObj.FillParamTable();
    processPendingMessages();
    progress->Nested = false;
    // The sheet is exported into the hidden RxRichEdit1 document through a RichEdit wrapper around
    // it.
    RichEdit editor(*m_ui->RxRichEdit1->document());
    calcObj.ExportParamSheet(&editor);
    progress->Advance(5, false);
}

void TFm_KxForm::BTnOutreportClick() {
    struct DeleteTempPicturesAtEnd {
        ~DeleteTempPicturesAtEnd() { DeleteTempPictures(TmpFolder()); }
    } deleteTempPictures;
    DisabledWhileRunning running{m_ui->BTnOutreport};
    TKxObj& calcObj = item();
    ProgressOfAction progress;
    progress->Advance(10, true);
    progress->Nested = true;
    FormToObject();
    // The report is written only for the values it collects; its window is never shown.
    Tfm_outputfile preview(this);
    preview.setWindowIcon(windowIcon());
    processPendingMessages();
    // The report is written from the item only after FormToObject has stored the shown values; the
    // approval form follows from the same item.
    writeReportInto(calcObj, preview);
    processPendingMessages();
    progress->Nested = false;
    RichEdit editor(*m_ui->RxRichEdit1->document());
    calcObj.MakeApprovalForm(&editor);
}

bool TFm_KxForm::inputsInvalid() {
    return ValidateInputs(this);
}

// Setting AllowClose false here is what makes the accept() that follows in the connected slot
// refuse to close.
void TFm_KxForm::BtnOkClick() {
    if (inputsInvalid()) {
        AllowClose = false;
        return;
    }
    FormToObject();
}

void TFm_KxForm::btnSchemeClick() {
    DisabledWhileRunning running{m_ui->btnScheme, m_ui->KxPanel1};
    DisabledWhileRunning form{this};
    const int version = WordVersion();
    // A WordVersion of 0 ends the action with an information message, before any document is
    // created.
    if (version == 0) {
        ShowInfo(QStringLiteral("您当前系统中未安装Word,不能使用本功能!"));
        return;
    }
    processPendingMessages();
    ProgressOfAction progress;
    QTextDocument scratchDocument;
    RichEdit scratch(scratchDocument);
    ResetParagraph(scratch);
    progress->Advance(8, true);

    // A failed action leaves its document unwritten: only Visible writes it out.
    WordApplication wordApp;
    // The application stays hidden while it is filled.
    wordApp.SetVisible(false);
    wordApp.Documents().Add();
    wordApp.Selection().ParagraphFormat().SetLineSpacingRule(
        static_cast<int>(doc::LineSpacingRule::OneAndHalf));
    progress->Advance(35, true);

    Tfm_outputfile preview(this);
    preview.setWindowTitle(QStringLiteral("施工方案预览"));
    progress->Advance(5, true);
    processPendingMessages();
    // The preview's default font is captured before WriteScheme writes into the document and is
    // put back afterwards.
    const QFont savedFont = preview.document().defaultFont();
    RichEdit output(preview.document());
    output.clear();

    RichEdit templateEditor(*m_templateEditor->document());
    SchemeWriter scheme(wordApp, version, scratch, templateEditor,
                        SchemeFolder() + QStringLiteral("tmp/"));
    try {
        WriteScheme(output, scheme);
        progress->Advance(8, true);
        preview.document().setDefaultFont(savedFont);
        AddSchemeContents(wordApp, version);
        // The cover is inserted from a file under the data folder, and its placeholders are then
        // replaced by project values, which are converted from code page 936.
        InsertSchemeCover(wordApp,
                          DataFolder() + QStringLiteral("我的方案/方案封面/施工方案封面.doc"));
        const TProjectInfo& info = projectInfo();
        Tfm_outputfile::ReplaceInWord(QStringLiteral("[*工程名*]"), fromCp936(info.ProjectName),
                                      wordApp);
        Tfm_outputfile::ReplaceInWord(QStringLiteral("[*方案名*]"), QStringLiteral("钢筋支架"),
                                      wordApp);
        Tfm_outputfile::ReplaceInWord(QStringLiteral("[*施工单位*]"),
                                      fromCp936(info.ConstructionCompany), wordApp);
        progress->Advance(5, true);
        wordApp.SetVisible(true);
    } catch (const SchemeFileError& error) {
        // A file the scheme needs is the user's to put back, not a fault of the program.
        ShowInfo(unreadableFileMessage(error.path()));
        return;
    }
    setEnabled(true);
    progress->Advance(TFmJdt::kMaximum, false);
    m_ui->btnScheme->setEnabled(true);
}

// ---- checks and hooks -------------------------------------------------------------------

bool TFm_KxForm::CheckRange(QLineEdit* edit, double lower, double upper) {
    // Cleared before the guarded call, so a call that never reaches the check leaves InputError
    // false, not the result of an earlier edit.
    InputError = false;
    return guarded(
        "TFm_KxForm.CheckRange",
        [&] {
            const bool passed = checkEditRange(edit, lower, upper, true);
            InputError = !passed;
            return passed;
        },
        true);
}

bool TFm_KxForm::ValidateInputs(QWidget* container) {
    // A missing container counts as valid.
    if (!container) {
        return false;
    }
    for (QWidget* child : childWidgets(*container)) {
        // isHidden reads only the edit's own flag, so edits whose parent is hidden, such as those
        // on an inactive page, are still checked.
        const bool active = !child->isHidden() && child->isEnabled();
        if (auto* edit = qobject_cast<QLineEdit*>(child)) {
            // InputError is consulted only when a handler actually ran; handlers report their
            // failures through CheckRange.
            if (active && m_exitHandlers.run(edit)) {
                if (InputError) {
                    return true;
                }
            }
        }
        // A numeric edit is also a QLineEdit, so it passes the plain branch first, running any
        // exit handler, and then its own DoExit. The continue keeps the walk from descending into
        // it.
        if (auto* numeric = qobject_cast<TKxEdit*>(child)) {
            if (active) {
                // Error display is forced on so that a failure is shown. DoExit checks only when
                // IsCheckDataValidatiy is set, so an edit without that flag passes here.
                numeric->setShowError(true);
                numeric->DoExit();
                if (numeric->HasError()) {
                    return true;
                }
            }
            continue;
        }
        // Only panels and group boxes are entered; other containers such as tab widgets are not,
        // unlike in HookEditEvents.
        if (isPanelOrGroupBox(*child) && ValidateInputs(child)) {
            return true;
        }
    }
    return false;
}

void TFm_KxForm::setExitHandler(QLineEdit* edit, std::function<void()> handler) {
    m_exitHandlers.set(edit, std::move(handler), *this);
}

// UniqueConnection and reinstalling the filter make a repeated call on the same container
// harmless: connections are not doubled.
void TFm_KxForm::HookEditEvents(QWidget* container) {
    if (!container) {
        return;
    }
    for (QWidget* child : childWidgets(*container)) {
        if (auto* numeric = qobject_cast<TKxEdit*>(child)) {
            // The numeric edit's own filter runs first, then these in place of the module's.
            numeric->setOnKeyPress([this](TKxEdit& edit, QChar& key) {
                // Only printable characters reach KeyFilter, so control keys such as Backspace
                // keep their ordinary effect.
                if (key.isPrint() && !KeyFilter(edit, key)) {
                    key = QChar();
                }
            });
            // The parse check runs on every key release, so an invalid number is reported while it
            // is being typed.
            numeric->setOnKeyUp([this](TKxEdit& edit, QKeyEvent&) { ParseCheck(edit); });
            connect(numeric, &QLineEdit::textChanged, this, &TFm_KxForm::MarkObjModified,
                    Qt::UniqueConnection);
        } else if (auto* edit = qobject_cast<QLineEdit*>(child)) {
            // Installing again moves the filter to the front; it never runs twice.
            edit->installEventFilter(this);
            // The property marks the edit for filterEditEvent, which applies key filtering and
            // parse checks only to marked edits; focus-out reaches the exit handlers whether or
            // not the edit is marked.
            edit->setProperty("tarvikHooked", true);
            connect(edit, &QLineEdit::textChanged, this, &TFm_KxForm::MarkObjModified,
                    Qt::UniqueConnection);
        } else if (auto* combo = qobject_cast<QComboBox*>(child)) {
            connect(combo, &QComboBox::currentIndexChanged, this, &TFm_KxForm::MarkObjModified,
                    Qt::UniqueConnection);
            connect(combo, &QComboBox::editTextChanged, this, &TFm_KxForm::MarkObjModified,
                    Qt::UniqueConnection);
        } else if (!isCompoundInput(*child)) {
            HookEditEvents(child);
        }
    }
}

bool TFm_KxForm::eventFilter(QObject* watched, QEvent* event) {
    return guarded(
        "TFm_KxForm.eventFilter",
        [&] {
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                if (filterEditEvent(*edit, *event)) {
                    return true;
                }
            }
            return GuardedEvents<QDialog>::eventFilter(watched, event);
        },
        true);
}

bool TFm_KxForm::filterEditEvent(QLineEdit& edit, QEvent& event) {
    bool hooked = edit.property("tarvikHooked").toBool();
    switch (event.type()) {
    case QEvent::KeyPress: {
        if (!hooked) {
            return false;
        }
        QString typed = static_cast<QKeyEvent&>(event).text();
        // Keys without a character of their own (arrows, Delete, Enter for the default
        // button) keep their ordinary meaning.
        if (typed.size() != 1 || typed[0] < QChar(0x20)) {
            return false;
        }
        // Returning true consumes the key press before the edit sees it. For example, typing 'a'
        // is dropped, while '5' and '.' reach the edit.
        return !KeyFilter(edit, typed[0]);
    }
    case QEvent::KeyRelease:
        if (hooked) {
            // On release the edit has already applied the key, so the parse check sees the new
            // text.
            ParseCheck(edit);
        }
        return false;
    case QEvent::FocusOut:
        // The event is still passed on (false), so the edit handles its own focus loss after the
        // exit handler.
        m_exitHandlers.onEvent(&edit, event);
        return false;
    default:
        return false;
    }
}

bool TFm_KxForm::KeyFilter(QLineEdit& edit, QChar typed) {
    // Applied on every filtered key, so an edit hooked here holds at most 16 characters from its
    // first typed key, numeric edits included.
    edit.setMaxLength(kPlainEditMaxLength);
    // A second '.' is the numeric edit's own matter; here only the characters count.
    return typed.isDigit() || typed == QLatin1Char('.') || typed == QChar(8);
}

void TFm_KxForm::MarkObjModified() {
    // Without an item nothing is marked; DataChanged is not touched here.
    if (CalcObj) {
        CalcObj->setModified(true);
    }
}

void TFm_KxForm::ParseCheck(QLineEdit& edit) {
    QString text = edit.text();
    // An empty text is accepted, so the user can clear the edit and type again.
    if (!text.isEmpty() && !parseFloat(text)) {
        ShowInfo(QStringLiteral("输入数据不合法，请检查输入！"));
        focusAndSelect(edit);
    }
}

void TFm_KxForm::ShowPicture(const QString& caption, const QString& file) {
    tarvik::ShowPicture(caption, file);
}

void TFm_KxForm::ClosePicture() {
    tarvik::ClosePicture();
}

// ---- components -------------------------------------------------------------------------

QWidget* TFm_KxForm::clientArea() const {
    return m_ui->clientArea;
}
QFrame* TFm_KxForm::KxPanel1() const {
    return m_ui->KxPanel1;
}
QPushButton* TFm_KxForm::BtnLoad() const {
    return m_ui->BtnLoad;
}
QPushButton* TFm_KxForm::BtnSave() const {
    return m_ui->BtnSave;
}
QPushButton* TFm_KxForm::BtnCal() const {
    return m_ui->BtnCal;
}
QPushButton* TFm_KxForm::BtnCalJJ() const {
    return m_ui->BtnCalJJ;
}
QPushButton* TFm_KxForm::BTnOutreport() const {
    return m_ui->BTnOutreport;
}
QPushButton* TFm_KxForm::BtnOk() const {
    return m_ui->BtnOk;
}
QPushButton* TFm_KxForm::btnScheme() const {
    return m_ui->btnScheme;
}
QTextEdit* TFm_KxForm::RxRichEdit1() const {
    return m_ui->RxRichEdit1;
}
QTextEdit* TFm_KxForm::TemplateEditor() const {
    return m_templateEditor;
}

// Without QDir::CaseSensitive the name filter also matches other casings such as ".JPG", while the
// "Tmp" test is case-sensitive; a missing folder lists nothing.
void DeleteTempPictures(const QString& folder) {
    QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        if (name.contains(QStringLiteral("Tmp"), Qt::CaseSensitive)) {
            QFile::remove(dir.filePath(name));
        }
    }
}

} // namespace tarvik
