/*
 * Builds the rebar support input form on the edit frame, with the inputs handed to
 * SteelBracketFields on the client panel and this class relaying to them. Loading runs the frame's
 * own step first and the fields' second; saving also stores the captions the four lists show.
 * Calculate, calculate-and-save, confirm and scheme buttons each pass the tube check before the
 * frame's handler runs. The scheme writer extracts the template archive, then writes the title,
 * ten template chapters and the calculation chapter. A hidden test button appears with
 * Ctrl+Alt+left click on the button panel.
 */
#include "SteelBracketForm.h"

#include "SchemeWriter.h"
#include "SteelBracketFields.h"

#include "modules/Dm.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"
#include "output/util/Folders.h"
#include "output/util/FormLook.h"
#include "output/util/Messages.h"
#include "platform/FormatPattern.h"
#include "platform/Guard.h"
#include "platform/Numbers.h"
#include "platform/RichEdit.h"
#include "platform/SchemeArchive.h"
#include "platform/TemplateArchive.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

namespace tarvik {
namespace {

// The client area size passed to resize in the constructor.
constexpr int kClientWidth = 634;
constexpr int kClientHeight = 519;

// Ctrl+Alt+left click on the button panel (without Shift) shows or hides the test button.
class TestButtonToggle : public QObject {
public:
    TestButtonToggle(QWidget& button, QObject* owner) : QObject(owner), m_button(button) {}

    // Always returns false, so the press still reaches the panel after the toggle.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(event);
            // Only these three modifiers are compared, so Ctrl+Alt+Shift does not match, while
            // another modifier such as Meta is ignored.
            Qt::KeyboardModifiers held =
                press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
            if (press->button() == Qt::LeftButton &&
                held == (Qt::ControlModifier | Qt::AltModifier)) {
                // Flips visibility: a hidden button shows, a shown one hides.
                m_button.setVisible(m_button.isHidden());
            }
        }
        return false;
    }

private:
    QWidget& m_button;
};

} // namespace

TFm_SteelBracket::TFm_SteelBracket(QWidget* owner) : TfrmKxEditForm(owner) {
    // The form itself is the frame the fields run their range checks through.
    m_inputs = std::make_unique<SteelBracketFields>(*addClientPanel(), *this);
    setWindowTitle(QStringLiteral("钢筋支架计算"));
    // The frame's size less what the smaller client area of this form does not need.
    resize(kClientWidth, kClientHeight);
    BtnCalJJ()->show();
    btnScheme()->show();
    addTestButton();
}

TFm_SteelBracket::~TFm_SteelBracket() = default;

TSteelBracket* TFm_SteelBracket::bracket() const {
    // Null when no item is set or the item is not a TSteelBracket, which every caller checks
    // before use.
    return qobject_cast<TSteelBracket*>(CalcObj);
}

void TFm_SteelBracket::ApplySectionKind(Member member, int kind) {
    m_inputs->ApplySectionKind(member, kind);
}

void TFm_SteelBracket::NameModels(Member member, int kind) {
    m_inputs->NameModels(member, kind);
}

void TFm_SteelBracket::ObjectToForm() {
    TfrmKxEditForm::ObjectToForm();
    // The frame loads its part first, then the fields fill the sections and edits.
    if (TSteelBracket* item = bracket()) {
        m_inputs->ObjectToForm(*item);
    }
}

void TFm_SteelBracket::FormToObject() {
    TfrmKxEditForm::FormToObject();
    TSteelBracket* item = bracket();
    if (!item) {
        return;
    }
    m_inputs->FormToObject(*item);
    SteelBracketFields::MemberControls beam = m_inputs->controls(Member::Beam);
    SteelBracketFields::MemberControls column = m_inputs->controls(Member::Column);
    // Stored after the positions so the item also keeps the shown kind and model texts.
    item->setSc1s(beam.kinds->currentText());
    item->setSc2s(column.kinds->currentText());
    item->setSteelType1s(beam.models->currentText());
    item->setSteelType2s(column.models->currentText());
}

bool TFm_SteelBracket::TubeCheck(bool closing) {
    if (m_inputs->TubeCheck()) {
        return true;
    }
    // Only the close that confirming asks for right after is refused: a refusal left standing
    // by another button would swallow the next valid "确定".
    if (closing) {
        AllowClose = false;
    }
    return false;
}

void TFm_SteelBracket::FormShow() {
    TfrmKxEditForm::FormShow();
    if (CalcObj) {
        m_inputs->showSchematic(*CalcObj);
    }
    if (TSteelBracket* item = bracket()) {
        m_inputs->reapplySectionKinds(*item);
    }
    // Cleared last, so whatever the showing steps changed does not leave the form marked as
    // edited.
    DataChanged = false;
}

void TFm_SteelBracket::BtnCalClick() {
    // Calculate, calculate-and-save and scheme pass false; only confirm passes true.
    if (TubeCheck(false)) {
        TfrmKxEditForm::BtnCalClick();
    }
}

void TFm_SteelBracket::BtnOkClick() {
    if (TubeCheck(true)) {
        TfrmKxEditForm::BtnOkClick();
    }
}

void TFm_SteelBracket::btnSchemeClick() {
    if (TubeCheck(false)) {
        TfrmKxEditForm::btnSchemeClick();
    }
}

void TFm_SteelBracket::WriteScheme(RichEdit& output, SchemeWriter& scheme) {
    TfrmKxEditForm::WriteScheme(output, scheme);
    // Stores the shown values first, so the chapters are written from what the form holds now.
    FormToObject();
    TSteelBracket* item = bracket();
    if (!item) {
        throw Error(QStringLiteral("The rebar support form has no item to write a scheme of"));
    }
    const QString archive = SchemeDataFolder() + scheme::archiveFileName();
    try {
        // Any extraction failure is rethrown with the archive's path attached.
        extractArchive(archive, QString::fromLatin1(scheme::kArchivePassword),
                       scheme.templateFolder());
    } catch (const Error& error) {
        throw SchemeFileError(archive, error.message());
    }

    scheme.WriteSchemeLine(QStringLiteral("      钢筋工程施工专项方案"), 2, kSchemeDocumentTitle);
    // Moved out whole, so that the next heading does not carry the title again.
    scheme.moveIntoWord(scheme.scratch());

    static const char16_t* const kTitles[] = {
        u"编制依据", u"工程概况", u"施工准备",         u"施工方法", u"设计、规范及其他要求",
        u"质量标准", u"成品保护", u"应注意的质量问题", u"质量记录", u"安全文明施工",
    };
    QTextDocument chapterDocument;
    RichEdit chapter(chapterDocument);
    int n = 1;
    // Template chapters are numbered 1 to 10, so n reaches 11 for the calculation chapter.
    for (const char16_t* title : kTitles) {
        scheme.WriteTemplateSection(n++, chapter, QString::fromUtf16(title), *item);
        // Each chapter is pasted into the output as soon as it is written, before the same chapter
        // document takes the next one.
        PasteInto(chapter, output);
    }
    scheme.WriteCalcSection(chapter, *item, n);
    PasteInto(chapter, output);
}

void TFm_SteelBracket::BtnCalJJClick() {
    if (TubeCheck(false)) {
        // Goes to TFm_KxForm's handler directly, not through TfrmKxEditForm.
        TFm_KxForm::BtnCalJJClick();
    }
}

void TFm_SteelBracket::addTestButton() {
    auto* button = new QPushButton(QStringLiteral("测试"), KxPanel1());
    button->setObjectName(QStringLiteral("btn_exception"));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->hide();
    // Placed just before the calculate button only when the panel's layout is a box layout;
    // otherwise the button stays a child of the panel without a layout slot.
    if (auto* buttons = qobject_cast<QBoxLayout*>(KxPanel1()->layout())) {
        buttons->insertWidget(buttons->indexOf(BtnCal()), button);
    }
    connect(button, &QPushButton::clicked, this,
            guardedSlot("TFm_SteelBracket.btn_exceptionClick", [this] { btn_exceptionClick(); }));
    m_testButton = button;
    // The filter is parented to this form, which deletes it along with the form.
    KxPanel1()->installEventFilter(new TestButtonToggle(*button, this));
}

void TFm_SteelBracket::btn_exceptionClick() {
    // A deliberate failure that shows the crash reporting works end to end.
    long double result = checkedDivide(1.0L, 0.0L, QStringLiteral("1/0"));
    ShowInfo(formatGeneral(result));
}

} // namespace tarvik
