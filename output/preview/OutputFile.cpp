#include "OutputFile.h"

#include "ui_OutputFile.h"

#include "output/util/Folders.h"
#include "output/util/FormLook.h"
#include "output/util/Messages.h"
#include "platform/AtomicFile.h"
#include "platform/DocumentExport.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/office/WordApplication.h"
#include "platform/office/WordConstants.h"
#include "platform/rtf/Rtf.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScreen>
#include <QTextBlock>
#include <QTextList>
#include <QToolButton>
#include <QWheelEvent>

#include <optional>

namespace tarvik {
namespace {

const char* const kFilter = "Microsoft Word 文档(*.Doc)|*.Doc|Rtf 文件 (*.Rtf)|*.rtf";
const char* const kDefaultExtension = "Doc";
const char* const kNotFound = "查找的文本不存在.";

// The font sizes the size box offers, in points.
const int kFontSizes[] = {5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                          17, 18, 20, 22, 24, 26, 28, 30, 36, 42, 48, 72};
// Sizes a document can hold, in points.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 1638;

// The colour box's standard colours, in the order a colour box lists them.
const QColor kStandardColours[] = {
    QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
    QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128),
    QColor(192, 192, 192), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
    QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255)};

// Print margins in quarter inches: top, bottom, left, right.
constexpr double kQuarterInch = 72.0 / 4;
const QMarginsF kPrintMargins(1 * kQuarterInch, 3 * kQuarterInch, 0 * kQuarterInch,
                              3 * kQuarterInch);

// A message box of the find and replace dialogs: caption "信息", information icon.
void showSearchMessage(const QString& text) {
    MessageRequest request{
        QStringLiteral("信息"), text, MessageType::Information, {MessageButton::Ok}};
    if (MessageService* service = dialogService()) {
        service->show(request);
    } else {
        plainMessageBox().show(request);
    }
}

// The hourglass while a search runs; back to normal on every way out.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QIcon colourSwatch(const QColor& colour) {
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// A tool button's face where the icon theme has none: the action's first character.
QIcon letterIcon(const QString& letter, const QFont& font) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

} // namespace

Tfm_outputfile::Tfm_outputfile(QWidget* parent)
    : GuardedEvents<QMainWindow>(parent), ui(std::make_unique<Ui::Tfm_outputfile>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
    QFont formFont(QStringLiteral("宋体"));
    formFont.setPixelSize(12);
    setFont(formFont);
    QFont editorFont(QStringLiteral("宋体"));
    editorFont.setPixelSize(19);
    document().setDefaultFont(editorFont);

    createFormatBoxes();
    connectActions();
    if (isEarlyBuild()) {
        // The earlier window has a help menu, its one entry not yet usable, where the main
        // one has the calculator.
        ui->N_tools->setTitle(QStringLiteral("帮助(&H)"));
        ui->N_tools->clear();
        QAction* help = ui->N_tools->addAction(QStringLiteral("帮助"));
        help->setObjectName(QStringLiteral("Act_help"));
        help->setEnabled(false);
    }
    applyFormBackground(*this);

    // The clipboard holds the user's data from other programs; it stays as it is. Paste waits
    // for something cut or copied here.
    for (QAction* action : {ui->Act_paste, ui->Act_copy, ui->Act_cut, ui->Act_undo, ui->Act_redo}) {
        action->setEnabled(false);
    }
    ui->Act_save->setEnabled(true);
    ui->RxRichEdit1->viewport()->installEventFilter(this);
    ui->RxRichEdit1->installEventFilter(this);
}

Tfm_outputfile::~Tfm_outputfile() = default;

QTextDocument& Tfm_outputfile::document() const {
    return *ui->RxRichEdit1->document();
}

void Tfm_outputfile::createFormatBoxes() {
    m_colourBox = new QComboBox(ui->ToolBar1);
    m_colourBox->setObjectName(QStringLiteral("ColorBox1"));
    for (const QColor& colour : kStandardColours) {
        m_colourBox->addItem(colourSwatch(colour), QString(), colour);
    }
    m_fontBox = new QComboBox(ui->ToolBar1);
    m_fontBox->setObjectName(QStringLiteral("FontName"));
    QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("宋体"))) {
        families.append(QStringLiteral("宋体"));
    }
    families.sort(Qt::CaseInsensitive);
    m_fontBox->addItems(families);
    m_fontBox->setCurrentText(QStringLiteral("宋体"));
    m_fontBox->setMinimumContentsLength(12);
    m_fontBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_sizeBox = new QComboBox(ui->ToolBar1);
    m_sizeBox->setObjectName(QStringLiteral("FontSize"));
    m_sizeBox->setEditable(true);
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    for (int size : kFontSizes) {
        m_sizeBox->addItem(QString::number(size));
    }
    m_sizeBox->setEditText(QStringLiteral("9"));
    m_sizeBox->setToolTip(QStringLiteral("字体大小"));
    m_sizeBox->setMinimumContentsLength(3);

    // The boxes stand after redo, where the separator before the style buttons begins.
    const QList<QAction*> actions = ui->ToolBar1->actions();
    QAction* before = actions.value(actions.indexOf(ui->Act_redo) + 1);
    ui->ToolBar1->insertWidget(before, m_colourBox);
    ui->ToolBar1->insertWidget(before, m_fontBox);
    ui->ToolBar1->insertWidget(before, m_sizeBox);

    // The close button shows its caption. Where the icon theme has no face, the format buttons
    // show their first character in their style and the others their caption.
    const QList<QAction*> formatButtons = {ui->Act_bold,        ui->Act_Italic,
                                           ui->Act_underline,   ui->Act_AlignLeft,
                                           ui->Act_alignCenter, ui->Act_AlignRight};
    for (QAction* action : ui->ToolBar1->actions()) {
        auto* button = qobject_cast<QToolButton*>(ui->ToolBar1->widgetForAction(action));
        if (!button || action->isSeparator()) {
            continue;
        }
        if (action == ui->Act_close) {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        } else if (action->icon().isNull() && formatButtons.contains(action)) {
            QFont face = font();
            face.setPixelSize(14);
            face.setBold(action == ui->Act_bold);
            face.setItalic(action == ui->Act_Italic);
            face.setUnderline(action == ui->Act_underline);
            action->setIcon(letterIcon(action->text().left(1), face));
        } else if (action->icon().isNull()) {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    }

    auto* alignments = new QActionGroup(this);
    for (QAction* action : {ui->Act_AlignLeft, ui->Act_alignCenter, ui->Act_AlignRight}) {
        alignments->addAction(action);
    }
    alignments->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
}

void Tfm_outputfile::connectActions() {
    QTextEdit* editor = ui->RxRichEdit1;
    auto on = [this](QAction* action, const char* name, auto handler) {
        connect(action, &QAction::triggered, this, guardedSlot(name, handler));
    };
    on(ui->Act_open, "Act_open", [this] { Act_openExecute(); });
    on(ui->Act_save, "Act_save", [this] { Act_saveExecute(); });
    on(ui->Act_print, "Act_print", [this] { Act_printExecute(); });
    on(ui->Act_setprint, "Act_setprint", [this] { Act_setprintExecute(); });
    on(ui->Act_openwithword, "Act_openwithword", [this] { Act_openwithwordExecute(); });
    on(ui->Act_close, "Act_close", [this] { close(); });
    on(ui->Act_undo, "Act_undo", [editor] { editor->undo(); });
    on(ui->Act_redo, "Act_redo", [editor] { editor->redo(); });
    on(ui->Act_cut, "Act_cut", [this, editor] {
        editor->cut();
        ui->Act_paste->setEnabled(true);
    });
    on(ui->Act_copy, "Act_copy", [this, editor] {
        editor->copy();
        ui->Act_paste->setEnabled(true);
    });
    on(ui->Act_paste, "Act_paste", [editor] { editor->paste(); });
    on(ui->Act_clear, "Act_clear", [editor] { editor->textCursor().removeSelectedText(); });
    on(ui->Act_selectall, "Act_selectall", [editor] { editor->selectAll(); });
    on(ui->Act_find, "Act_find", [this] { Act_findExecute(); });
    on(ui->Act_replace, "Act_replace", [this] { Act_replaceExecute(); });
    on(ui->Act_font, "Act_font", [this] { Act_fontExecute(); });
    on(ui->Act_FontColor, "Act_FontColor", [this] { Act_FontColorExecute(); });
    on(ui->Act_bold, "Act_bold", [this] {
        QTextCharFormat format;
        format.setFontWeight(ui->Act_bold->isChecked() ? QFont::Bold : QFont::Normal);
        mergeCharFormat(format);
    });
    on(ui->Act_Italic, "Act_Italic", [this] {
        QTextCharFormat format;
        format.setFontItalic(ui->Act_Italic->isChecked());
        mergeCharFormat(format);
    });
    on(ui->Act_underline, "Act_underline", [this] {
        QTextCharFormat format;
        format.setFontUnderline(ui->Act_underline->isChecked());
        mergeCharFormat(format);
    });
    on(ui->Act_AlignLeft, "Act_AlignLeft",
       [editor] { editor->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
    on(ui->Act_alignCenter, "Act_alignCenter",
       [editor] { editor->setAlignment(Qt::AlignHCenter); });
    on(ui->Act_AlignRight, "Act_AlignRight",
       [editor] { editor->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
    on(ui->Act_Bullets, "Act_Bullets", [this, editor] {
        QTextCursor cursor = editor->textCursor();
        if (ui->Act_Bullets->isChecked()) {
            cursor.createList(QTextListFormat::ListDisc);
        } else if (QTextList* list = cursor.currentList()) {
            list->remove(cursor.block());
            QTextBlockFormat plain;
            plain.setIndent(0);
            cursor.mergeBlockFormat(plain);
        }
    });
    on(ui->Act_Cal, "Act_Cal", [this] { Act_CalExecute(); });

    connect(m_colourBox, &QComboBox::activated, this,
            guardedSlot<int>("ColorBox1Change", [this](int) { Act_FontColorExecute(); }));
    connect(m_fontBox, &QComboBox::activated, this,
            guardedSlot<int>("FontNameChange", [this](int index) {
                if (m_mouseHeld || index < 0) {
                    return;
                }
                QTextCharFormat format;
                format.setFontFamilies({m_fontBox->itemText(index)});
                mergeCharFormat(format);
            }));
    connect(m_sizeBox, &QComboBox::activated, this,
            guardedSlot<int>("FontSizeChange", [this](int index) {
                if (index >= 0) {
                    applyFontSize(m_sizeBox->itemText(index));
                }
            }));
    connect(m_sizeBox->lineEdit(), &QLineEdit::returnPressed, this,
            guardedSlot("FontSizeChange", [this] { applyFontSize(m_sizeBox->currentText()); }));

    // The document drives what can be done with it.
    connect(&document(), &QTextDocument::contentsChanged, this,
            guardedSlot("RxRichEdit1Change", [this] { ui->Act_save->setEnabled(true); }));
    connect(editor, &QTextEdit::undoAvailable, ui->Act_undo, &QAction::setEnabled);
    connect(editor, &QTextEdit::redoAvailable, ui->Act_redo, &QAction::setEnabled);
    connect(editor, &QTextEdit::copyAvailable, ui->Act_copy, &QAction::setEnabled);
    connect(editor, &QTextEdit::copyAvailable, ui->Act_cut, &QAction::setEnabled);
    connect(editor, &QTextEdit::currentCharFormatChanged, this,
            guardedSlot<const QTextCharFormat&>(
                "RxRichEdit1SelectionChange",
                [this](const QTextCharFormat&) { reflectCaretFormat(); }));
    connect(editor, &QTextEdit::cursorPositionChanged, this,
            guardedSlot("RxRichEdit1SelectionChange", [this] { reflectCaretFormat(); }));
}

void Tfm_outputfile::showModal() {
    m_closed = false;
    setWindowModality(Qt::ApplicationModal);
    showMaximized();
    QEventLoop loop;
    while (!m_closed && isVisible()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void Tfm_outputfile::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    QTextCursor start(&document());
    ui->RxRichEdit1->setTextCursor(start);
    ui->RxRichEdit1->setFocus();
}

void Tfm_outputfile::closeEvent(QCloseEvent* event) {
    // Stays open unless it is clear nothing is lost, also when saving fails on the way.
    event->ignore();
    m_closeMayProceed = true;
    if (ui->Act_save->isEnabled()) {
        switch (AskNextStep(QStringLiteral("即将退出，需要保存计算书吗？"),
                            QuestionButtons::YesNoCancel)) {
        case MessageButton::Yes:
            Act_saveExecute();
            if (!m_closeMayProceed) {
                return;
            }
            break;
        case MessageButton::No:
            break;
        default:
            return;
        }
    }
    event->accept();
    m_closed = true;
}

bool Tfm_outputfile::eventFilter(QObject* watched, QEvent* event) {
    return guarded(
        "RxRichEdit1Mouse",
        [&] {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                m_mouseHeld = true;
                break;
            case QEvent::MouseButtonRelease:
                m_mouseHeld = false;
                break;
            case QEvent::Wheel: {
                // Scrolling while a selection is being dragged would drag it along.
                auto* wheel = static_cast<QWheelEvent*>(event);
                const Qt::KeyboardModifiers modifiers = wheel->modifiers();
                if ((wheel->buttons() & Qt::LeftButton) &&
                    (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
                    return true;
                }
                break;
            }
            default:
                break;
            }
            return QMainWindow::eventFilter(watched, event);
        },
        true);
}

void Tfm_outputfile::mergeCharFormat(const QTextCharFormat& changes) {
    ui->RxRichEdit1->mergeCurrentCharFormat(changes);
}

void Tfm_outputfile::applyFontSize(const QString& text) {
    if (m_mouseHeld) {
        return;
    }
    bool whole = false;
    const int size = text.trimmed().toInt(&whole);
    if (!whole || size < kMinFontSize || size > kMaxFontSize) {
        ShowInfo(QStringLiteral("字体大小必须是 %1 到 %2 之间的整数: %3")
                     .arg(kMinFontSize)
                     .arg(kMaxFontSize)
                     .arg(text));
        return;
    }
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeCharFormat(format);
}

void Tfm_outputfile::reflectCaretFormat() {
    QTextEdit* editor = ui->RxRichEdit1;
    const QTextCharFormat format = editor->currentCharFormat();
    const QSignalBlocker colourBlock(m_colourBox), fontBlock(m_fontBox), sizeBlock(m_sizeBox);
    const QColor colour = format.foreground().color();
    int colourIndex = -1;
    for (int index = 0; index < m_colourBox->count(); ++index) {
        if (m_colourBox->itemData(index).value<QColor>() == colour) {
            colourIndex = index;
        }
    }
    m_colourBox->setCurrentIndex(colourIndex);
    const double points =
        format.fontPointSize() > 0 ? format.fontPointSize() : document().defaultFont().pointSizeF();
    if (points > 0) {
        m_sizeBox->setEditText(QString::number(qRound(points)));
    }
    const QStringList families = format.fontFamilies().toStringList();
    const QString family =
        families.isEmpty() ? document().defaultFont().family() : families.constFirst();
    if (m_fontBox->findText(family) < 0) {
        m_fontBox->addItem(family);
    }
    m_fontBox->setCurrentText(family);
    ui->Act_bold->setChecked(format.fontWeight() >= QFont::Bold);
    ui->Act_Italic->setChecked(format.fontItalic());
    ui->Act_underline->setChecked(format.fontUnderline());
    const Qt::Alignment alignment = editor->alignment() & Qt::AlignHorizontal_Mask;
    ui->Act_AlignLeft->setChecked(alignment & Qt::AlignLeft);
    ui->Act_alignCenter->setChecked(alignment & Qt::AlignHCenter);
    ui->Act_AlignRight->setChecked(alignment & Qt::AlignRight);
}

QString Tfm_outputfile::reportFolder() const {
    const QString folder = HostFolder() + QStringLiteral("我的计算书");
    QDir().mkpath(folder);
    return folder;
}

bool Tfm_outputfile::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    // Read on the side first: a file the reader refuses leaves the editor as it was.
    QTextDocument trial;
    try {
        readRtf(bytes, trial);
    } catch (const Error& error) {
        ShowInfo(error.message());
        return false;
    }
    readRtf(bytes, document());
    // The file as read is where Undo stops.
    document().clearUndoRedoStacks();
    return true;
}

void Tfm_outputfile::saveTo(const QString& path) {
    saveFileAtomically(path, writeRtf(document()));
}

void Tfm_outputfile::Act_openExecute() {
    FileDialogRequest request;
    request.folder = reportFolder();
    request.filter = QString::fromUtf8(kFilter);
    request.defaultSuffix = QString::fromUtf8(kDefaultExtension);
    const QString path = commonDialogs().openFile(request, this);
    if (path.isEmpty()) {
        return;
    }
    if (!QFileInfo::exists(path)) {
        ShowInfo(QStringLiteral("打开的文件不存在!"));
        ui->Act_save->setEnabled(true);
        return;
    }
    if (!loadFile(path)) {
        return;
    }
    m_currentFile = path;
    ui->Act_save->setEnabled(false);
}

void Tfm_outputfile::Act_saveExecute() {
    if (!m_currentFile.isEmpty()) {
        saveTo(m_currentFile);
        ui->Act_save->setEnabled(false);
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("保存为");
    request.folder = reportFolder();
    request.filter = QString::fromUtf8(kFilter);
    request.defaultSuffix = QString::fromUtf8(kDefaultExtension);
    const QString path = commonDialogs().saveFile(request, this);
    if (path.isEmpty()) {
        m_closeMayProceed = false;
        return;
    }
    if (QFileInfo::exists(path) &&
        AskNextStep(QStringLiteral("此文件已经存在,是否要覆盖?")) != MessageButton::Yes) {
        // Nothing was saved: a close that asked for this save must not go on and lose the text.
        m_closeMayProceed = false;
        return;
    }
    saveTo(path);
    ShowInfo(QStringLiteral("文件保存成功!"));
    ui->Act_save->setEnabled(false);
}

void Tfm_outputfile::printOn(QPagedPaintDevice& device) const {
    drawDocumentPages(document(), device);
}

void Tfm_outputfile::Act_printExecute() {
    ui->Act_print->setEnabled(false);
    // A '/' of a short date would make a folder of the name; the day stays in digits.
    const QString jobFile = HostFolder() + QStringLiteral("temp") +
                            QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                            QStringLiteral(".rtf");
    struct Restore {
        QAction* print;
        QString jobFile;
        ~Restore() {
            QFile::remove(jobFile);
            print->setEnabled(true);
        }
    } restore{ui->Act_print, jobFile};
    saveTo(jobFile);
    QPrinter& printer = this->printer();
    if (!commonDialogs().print(printer, this)) {
        return;
    }
    printer.setDocName(jobFile);
    QString pdfFile;
    if (printer.outputFormat() == QPrinter::NativeFormat &&
        QPrinterInfo::availablePrinters().isEmpty()) {
        // With no printer installed the job becomes a PDF file beside the saved reports.
        pdfFile = reportFolder() + QLatin1Char('/') + QFileInfo(jobFile).completeBaseName() +
                  QStringLiteral(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    }
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      kPrintMargins, QPageLayout::Point));
    printOn(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        makePdfTextCopyable(printer.outputFileName());
    }
    if (!pdfFile.isEmpty()) {
        ShowInfo(pdfFile);
    }
}

QPrinter& Tfm_outputfile::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

void Tfm_outputfile::Act_setprintExecute() {
    commonDialogs().printSetup(printer(), this);
}

void Tfm_outputfile::Act_openwithwordExecute() {
    const QString folder = HostFolder() + QStringLiteral("Tmp");
    QDir dir(folder);
    if (!dir.exists()) {
        QDir().mkpath(folder);
    }
    // Files an earlier use left behind after a failure are no longer read by anyone.
    const QStringList earlier =
        dir.entryList({QStringLiteral("*.doc")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : earlier) {
        dir.remove(name);
    }
    if (WordVersion() == 0) {
        ShowInfo(QStringLiteral("没有安装Word软件！"));
        return;
    }
    QElapsedTimer ticks;
    ticks.start();
    const QString path =
        dir.filePath(QStringLiteral("Tmpdoc%1.doc").arg(ticks.msecsSinceReference()));
    saveTo(path);

    const bool early = isEarlyBuild();
    try {
        WordApplication word;
        word.SetVisible(false);
        word.Documents().Add();
        // The earlier build centres the report and puts the company's pictures, where the
        // host folder has them, in every page's footer and header.
        word.Selection().ParagraphFormat().SetAlignment(early ? word::kAlignCenter
                                                              : word::kAlignLeft);
        word.Selection().InsertFile(path, QString(), false, false, false);
        word.ActiveDocument().PageSetup().SetRightMargin(71);
        word.ActiveDocument().PageSetup().SetLeftMargin(71);
        const QString footer = TmpFolder() + QStringLiteral("tmp.bmp");
        const QString header = TmpFolder() + QStringLiteral("HueiBiao.bmp");
        if (early && QFileInfo(footer).isFile()) {
            WordView view = word.ActiveWindow().ActivePane().View();
            view.SetSeekView(word::kSeekCurrentPageFooter);
            word.Selection().InlineShapes().AddPicture(footer);
            view.SetSeekView(word::kSeekMainDocument);
            if (QFileInfo(header).isFile()) {
                view.SetSeekView(word::kSeekCurrentPageHeader);
                word.Selection().InlineShapes().AddPicture(header);
                view.SetSeekView(word::kSeekMainDocument);
            }
        }
        word.Selection().HomeKey(word::kUnitStory);
        word.SetVisible(true);
    } catch (const std::exception&) {
        if (!early) {
            throw;
        }
        // The earlier build tells the person itself and leaves no file behind.
        QFile::remove(path);
        ShowInfo(QStringLiteral("用word打开失败！"));
        return;
    }
    QFile::remove(path);
}

void Tfm_outputfile::Act_CalExecute() {
    const QString calculator = HostFolder() + QStringLiteral("calc");
    const QFileInfo info(calculator);
    if (info.isFile() && info.isExecutable()) {
        QProcess::startDetached(calculator, {});
    }
}

void Tfm_outputfile::Act_fontExecute() {
    const QTextCharFormat caret = ui->RxRichEdit1->currentCharFormat();
    QFont font;
    if (!commonDialogs().chooseFont(caret.font(), font, this)) {
        return;
    }
    QTextCharFormat chosen;
    chosen.setFontFamilies({font.family()});
    if (font.pointSizeF() > 0) {
        chosen.setFontPointSize(font.pointSizeF());
    }
    chosen.setFontWeight(font.weight());
    chosen.setFontItalic(font.italic());
    chosen.setFontUnderline(font.underline());
    chosen.setFontStrikeOut(font.strikeOut());
    mergeCharFormat(chosen);
}

void Tfm_outputfile::Act_FontColorExecute() {
    if (m_mouseHeld || m_colourBox->currentIndex() < 0) {
        return;
    }
    QTextCharFormat format;
    format.setForeground(m_colourBox->currentData().value<QColor>());
    mergeCharFormat(format);
}

void Tfm_outputfile::collapseSelection() {
    QTextCursor cursor = ui->RxRichEdit1->textCursor();
    cursor.setPosition(cursor.selectionStart());
    ui->RxRichEdit1->setTextCursor(cursor);
}

void Tfm_outputfile::Act_findExecute() {
    collapseSelection();
    // The search always runs toward the end of the text.
    m_searchDialog = commonDialogs().showFind(FindDialogSetup{}, *this, this);
}

void Tfm_outputfile::Act_replaceExecute() {
    collapseSelection();
    m_searchDialog = commonDialogs().showReplace(FindDialogSetup{}, *this, this);
}

bool Tfm_outputfile::search(const FindRequest& request, bool replacingAll) {
    if (request.text.isEmpty()) {
        return false;
    }
    QTextEdit* editor = ui->RxRichEdit1;
    const QTextCursor selection = editor->textCursor();
    QTextDocument::FindFlags flags;
    if (request.options.matchCase) {
        flags |= QTextDocument::FindCaseSensitively;
    }
    if (request.options.wholeWord) {
        flags |= QTextDocument::FindWholeWords;
    }
    std::optional<WaitCursor> wait;
    if (!replacingAll) {
        wait.emplace();
    }
    const QTextCursor found = document().find(request.text, selection.selectionEnd(), flags);
    if (found.isNull()) {
        wait.reset();
        if (!replacingAll) {
            showSearchMessage(QString::fromUtf8(kNotFound));
        }
        return false;
    }
    editor->setTextCursor(found);
    if (!replacingAll) {
        editor->setFocus();
        keepDialogOffCaret();
    }
    return true;
}

void Tfm_outputfile::keepDialogOffCaret() {
    QWidget* dialog = m_searchDialog;
    if (!dialog || !dialog->isVisible()) {
        return;
    }
    QTextEdit* editor = ui->RxRichEdit1;
    const QPoint caret = editor->viewport()->mapToGlobal(editor->cursorRect().topLeft());
    const QRect frame = dialog->frameGeometry();
    if (!frame.intersects(QRect(caret, QSize(2, 20)))) {
        return;
    }
    const QRect screen = dialog->screen()->geometry();
    const int y =
        caret.y() < screen.center().y() ? caret.y() + 40 : caret.y() - frame.height() - 20;
    dialog->move(frame.x(), y);
}

void Tfm_outputfile::findNext(const FindRequest& request) {
    guardedVoid("FindDialog1Find", [&] { search(request, false); });
}

void Tfm_outputfile::replace(const ReplaceRequest& request) {
    guardedVoid("ReplaceDialog1Replace", [&] { replaceText(request); });
}

void Tfm_outputfile::replaceText(const ReplaceRequest& request) {
    const FindRequest& find = request.find;
    const bool all = request.all;
    QTextEdit* editor = ui->RxRichEdit1;
    const int start = editor->textCursor().selectionStart();
    int count = 0;
    std::optional<WaitCursor> wait;
    if (all) {
        wait.emplace();
    }
    // All replacements are one undo step.
    QTextCursor edit(&document());
    edit.beginEditBlock();
    for (;;) {
        QTextCursor selection = editor->textCursor();
        const QString selected = selection.selectedText();
        if (!selected.isEmpty() &&
            (selected == find.text ||
             (!find.options.matchCase && selected.toUpper() == find.text.toUpper()))) {
            selection.insertText(request.replaceWith);
            editor->setTextCursor(selection);
            ++count;
        }
        if (!search(find, all) || !all) {
            break;
        }
    }
    edit.endEditBlock();
    if (all) {
        wait.reset();
        if (count > 0) {
            QTextCursor back(&document());
            back.setPosition(std::min(start, document().characterCount() - 1));
            editor->setTextCursor(back);
            showSearchMessage(QStringLiteral("替换了 %1 个文本.").arg(count));
        } else {
            showSearchMessage(QString::fromUtf8(kNotFound));
        }
    }
}

void Tfm_outputfile::ReplaceInWord(const QString& placeholder, const QString& replacement,
                                   WordApplication& wordApp) {
    WordSelection selection = wordApp.Selection();
    WordFind find = selection.Find();
    find.SetText(placeholder);
    find.ClearFormatting();
    find.Replacement().SetText(replacement);
    find.Replacement().ClearFormatting();
    find.Execute(word::kReplaceOne, true);
    selection.HomeKey(word::kUnitStory);
}

} // namespace tarvik
