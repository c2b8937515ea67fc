#include "SchemeWriter.h"

#include "framework/KxObj.h"
#include "framework/ProgressWindow.h"
#include "framework/ProjectInfo.h"
#include "framework/ReportWriter.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"
#include "output/util/Markup.h"
#include "output/util/Messages.h"
#include "platform/Codepage.h"
#include "platform/DocumentModel.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/RichEdit.h"
#include "platform/RichTransfer.h"
#include "platform/office/WordApplication.h"
#include "platform/office/WordConstants.h"
#include "platform/rtf/Rtf.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextCharFormat>
#include <QTextDocument>

#include <optional>

namespace tarvik {
namespace {

// Lets the windows repaint between the steps of a long action.
void processPendingMessages() {
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
}

struct HeadingLook {
    int style;
    double points;
    int outlineLevel; // from version 10
    int builtInStyle; // before version 10
};
constexpr HeadingLook kHeadings[] = {
    {kSchemeHeadingTitle, 22, 1, word::kStyleHeading1},
    {1, 16, 2, word::kStyleHeading2},
    {4, 14, 3, word::kStyleHeading3},
    {kSchemeHeadingSubsection, 14, 3, word::kStyleHeading3},
    {kSchemeHeadingChapter, 16, 2, word::kStyleHeading2},
};

const HeadingLook* headingLook(int style) {
    for (const HeadingLook& look : kHeadings) {
        if (look.style == style) {
            return &look;
        }
    }
    return nullptr;
}

// Every case-insensitive (ASCII) occurrence of pattern in text replaced by replacement; the
// replacement itself is never searched again.
QByteArray replaceIgnoringCase(const QByteArray& text, const QByteArray& pattern,
                               const QByteArray& replacement) {
    if (pattern.isEmpty()) {
        return text;
    }
    const QByteArray folded = text.toLower();
    const QByteArray foldedPattern = pattern.toLower();
    QByteArray result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = folded.indexOf(foldedPattern); at >= 0;
         at = folded.indexOf(foldedPattern, from)) {
        result += text.mid(from, at - from);
        result += replacement;
        from = at + pattern.size();
    }
    result += text.mid(from);
    return result;
}

void loadRtf(const QByteArray& rtf, RichEdit& editor) {
    readRtf(rtf, editor.document());
    editor.moveCaretToEnd();
}

QByteArray readTemplate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw SchemeFileError(path, file.errorString());
    }
    return file.readAll();
}

QString text(const char* value) {
    return fromCp936(value);
}

// The eighteen project fields of the overview chapter, in the order of its "Scheme.ini" keys.
QStringList overviewValues(const TProjectInfo& info) {
    return {text(info.ProjectName),
            text(info.ConstructionSite),
            text(info.StructureType),
            QString::number(info.StoreysAboveGround),
            QString::number(info.StoreysBelowGround),
            formatGeneral(info.BuildingHeight),
            formatGeneral(info.StandardStoreyHeight),
            formatGeneral(info.TotalFloorArea),
            formatGeneral(info.ConstructionPeriod),
            text(info.ConstructionCompany),
            text(info.Investor),
            text(info.DesignInstitute),
            text(info.GeologicalSurvey),
            text(info.SupervisingCompany),
            text(info.ConstructionCompany),
            text(info.ProjectManager),
            text(info.TechnicalLead),
            text(info.ProjectDescription)};
}

// A tube as "钢管Φ<outer>×<outer minus inner>". The difference is rounded as report numbers
// are, so that diameters typed with two decimals do not show the subtraction's binary noise.
QString tube(double inner, double outer) {
    return QStringLiteral("钢管Φ") + formatGeneral(outer) + QStringLiteral("×") +
           FloatText(3, outer - inner);
}

} // namespace

bool isSchemeHeading(int style) {
    return headingLook(style) != nullptr;
}

SchemeFileError::SchemeFileError(const QString& path, const QString& reason)
    : Error(QStringLiteral("The scheme cannot read %1: %2").arg(path, reason)), m_path(path) {}

QString unreadableFileMessage(const QString& path) {
    return QStringLiteral("文件") + path + QStringLiteral("读取失败！");
}

void SetRichStyle(QTextCharFormat& format, int style) {
    struct BodyLook {
        int style;
        QColor colour;
        double points;
        bool bold;
    };
    static const BodyLook kBodies[] = {
        {2, QColor(0x00, 0x80, 0x00), 10, false}, {3, QColor(Qt::black), 10, false},
        {5, QColor(Qt::red), 10, false},          {6, QColor(Qt::black), 16, false},
        {7, QColor(Qt::red), 14, false},          {9, QColor(Qt::black), 12, false},
        {10, QColor(Qt::black), 12, true},        {13, QColor(Qt::black), 22, true},
    };
    doc::setFontName(format, QStringLiteral("宋体"));
    doc::setCharset(format, doc::kCharsetGb2312);
    format.setFontWeight(QFont::Normal);
    for (const BodyLook& look : kBodies) {
        if (look.style == style) {
            format.setForeground(look.colour);
            format.setFontPointSize(look.points);
            format.setFontWeight(look.bold ? QFont::Bold : QFont::Normal);
        }
    }
}

QString schemeIndent(int indent) {
    static const int kSpaces[] = {16, 3, 4, 14, 16, 30};
    return QString(indent >= 0 && indent < 6 ? kSpaces[indent] : 0, QLatin1Char(' '));
}

void AppendStyledLine(RichEdit& editor, const QString& text, int indent) {
    const MarkedText marked =
        parseMarkup(schemeIndent(indent) + text, MarkupMarkers::ScriptsAndRed);
    const int base = editor.lineIndex(editor.lineCount());
    editor.appendLine(marked.plain);
    for (const MarkupRun& run : marked.runs) {
        editor.select(base + run.start, run.length);
        QTextCharFormat changes;
        switch (run.kind) {
        case MarkupKind::Subscript:
            doc::setScript(changes, doc::Script::Subscript);
            changes.setForeground(QColor(Qt::black));
            break;
        case MarkupKind::Superscript:
            doc::setScript(changes, doc::Script::Superscript);
            changes.setForeground(QColor(Qt::black));
            break;
        case MarkupKind::Red:
            doc::setScript(changes, doc::Script::Normal);
            changes.setForeground(QColor(Qt::red));
            break;
        }
        editor.mergeSelectionFormat(changes);
    }
    editor.select(editor.selStart(), 0);
    editor.moveCaretToEnd();
    QTextCharFormat normal;
    doc::setScript(normal, doc::Script::Normal);
    editor.mergeSelectionFormat(normal);
}

void ResetParagraph(RichEdit& editor) {
    editor.setIndents(0, 0, 0);
    editor.setLineSpacing(doc::LineSpacingRule::OneAndHalf, 8);
}

QByteArray EscapeRtf(const QString& text) {
    QByteArray rtf;
    rtf.reserve(text.size() * 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t unit = ch.unicode();
        if (unit == u'\r' || unit == u'\n') {
            // A line break of the value stays a line of the same paragraph.
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            rtf += "\\line ";
        } else if (unit == u'\t') {
            rtf += "\\tab ";
        } else if (unit < 0x20 || unit == 0x7F) {
            continue;
        } else if (unit == u'\\' || unit == u'{' || unit == u'}') {
            rtf += '\\';
            rtf += static_cast<char>(unit);
        } else if (unit < 0x80) {
            rtf += static_cast<char>(unit);
        } else if (!ch.isSurrogate() && isCp936Encodable(QString(ch))) {
            for (char byte : toCp936(QString(ch))) {
                rtf += "\\'" + QByteArray::number(static_cast<unsigned char>(byte), 16)
                                   .rightJustified(2, '0')
                                   .toUpper();
            }
        } else {
            // Each UTF-16 unit as a signed 16-bit number, with "?" for readers without \u.
            rtf += "\\u" + QByteArray::number(static_cast<int16_t>(unit)) + '?';
        }
    }
    return rtf;
}

QString DescribeSupport(const TSteelBracket& item) {
    const QString column =
        (item.Sc2() == kSectionTube ? tube(item.r3(), item.r4()) : item.SteelType2s());
    const QString beam =
        (item.Sc1() == kSectionTube ? tube(item.r1(), item.r2()) : item.SteelType1s());
    return QStringLiteral("支架立柱：") + column + QStringLiteral("，立杆间距：") +
           formatGeneral(item.l()) + QStringLiteral("m；") + QStringLiteral("支架横梁：") + beam +
           QStringLiteral("，横梁间距：") + formatGeneral(item.b()) + QStringLiteral("m。");
}

void PasteInto(RichEdit& source, RichEdit& target) {
    source.selectAll();
    RichTransfer::copy(source);
    processPendingMessages();
    RichTransfer::paste(target);
    target.select(target.selStart(), 0);
    processPendingMessages();
    RichTransfer::clear();
}

// ---- SchemeWriter -----------------------------------------------------------------------

SchemeWriter::SchemeWriter(WordApplication& wordApp, int wordVersion, RichEdit& scratch,
                           RichEdit& templateEditor, const QString& templateFolder)
    : m_wordApp(wordApp), m_wordVersion(wordVersion), m_scratch(scratch),
      m_templateEditor(templateEditor), m_templateFolder(templateFolder) {}

void SchemeWriter::moveIntoWord(RichEdit& editor) {
    editor.selectAll();
    RichTransfer::cut(editor);
    m_wordApp.Selection().Paste();
    RichTransfer::clear();
}

void SchemeWriter::WriteSchemeLine(const QString& text, int indent, int style) {
    ResetParagraph(m_scratch);
    if (isSchemeHeading(style)) {
        if (!m_scratch.text().trimmed().isEmpty()) {
            moveIntoWord(m_scratch);
        }
        SetWordHeading(style);
        TypeWordHeading(text);
        return;
    }
    QTextCharFormat format = m_scratch.caretFormat();
    SetRichStyle(format, style);
    m_scratch.setCaretFormat(format);
    AppendStyledLine(m_scratch, text, indent);
}

void SchemeWriter::SetWordHeading(int style) {
    const HeadingLook* look = headingLook(style);
    if (!look) {
        return;
    }
    // Every heading starts from the normal style in 宋体, then takes its own look.
    WordSelection selection = m_wordApp.Selection();
    WordFont font = selection.Font();
    font.Reset();
    font.SetName(QStringLiteral("宋体"));
    selection.SetStyle(QString::fromUtf16(word::kStyleNormalName));
    font.SetBold(false);

    font.SetBold(true);
    font.SetSize(look->points);
    font.SetColor(QColor(Qt::black));
    if (m_wordVersion >= kFirstWordWithOutlineLevels) {
        selection.ParagraphFormat().SetOutlineLevel(look->outlineLevel);
    } else {
        selection.SetStyle(look->builtInStyle);
    }
}

void SchemeWriter::TypeWordHeading(const QString& text) {
    WordSelection selection = m_wordApp.Selection();
    selection.ParagraphFormat().SetAlignment(word::kAlignCenter);
    selection.ParagraphFormat().SetLineSpacingRule(
        static_cast<int>(doc::LineSpacingRule::OneAndHalf));
    selection.TypeText(text + QChar(u'\r'));
    selection.EndKey();
}

QString SchemeWriter::templatePath(const QString& key, const char* extension) const {
    return m_templateFolder + key + QLatin1String(extension);
}

QString SchemeWriter::chapterHeading(int n, const QString& title) const {
    QString numeral;
    ChineseNumeral(n, numeral);
    return QStringLiteral("第") + numeral + QStringLiteral("节  ") + title;
}

int SchemeWriter::WriteTemplateSection(int n, RichEdit& editor, const QString& title,
                                       const TSteelBracket& item) {
    editor.clear();
    ResetParagraph(editor);
    const QString key = QString::number(n);
    switch (n) {
    case 1: {
        WriteSchemeLine(chapterHeading(n, QStringLiteral("编制依据")), 0, kSchemeHeadingChapter);
        fillProjectInfo();
        MergeTemplate(editor, {text(projectInfo().ProjectName)}, key);
        editor.selectAll();
        QTextCharFormat size;
        size.setFontPointSize(12);
        editor.mergeSelectionFormat(size);
        moveIntoWord(editor);
        break;
    }
    case 2:
        WriteSchemeLine(chapterHeading(n, QStringLiteral("工程概况")), 0, kSchemeHeadingChapter);
        fillProjectInfo();
        MergeTemplate(editor, overviewValues(projectInfo()), key);
        moveIntoWord(editor);
        break;
    case 4:
        WriteSchemeLine(chapterHeading(n, title), 0, kSchemeHeadingChapter);
        MergeTemplate(editor, {DescribeSupport(item)}, key);
        moveIntoWord(editor);
        break;
    default:
        if (QFileInfo(templatePath(key, ".rtf")).isFile()) {
            WriteSchemeLine(chapterHeading(n, title), 0, kSchemeHeadingChapter);
            loadRtf(readTemplate(templatePath(key, ".rtf")), editor);
            moveIntoWord(editor);
        } else if (QFileInfo(templatePath(key, ".doc")).isFile()) {
            m_wordApp.Selection().InsertBreak(word::kSectionBreakNextPage);
            WriteSchemeLine(chapterHeading(n, title), 0, kSchemeHeadingChapter);
            // An unreadable template leaves its chapter with the heading alone.
            if (ReadWordDoc(templatePath(key, ".doc"))) {
                m_wordApp.Selection().Paste();
                RichTransfer::clear();
            }
        }
        break;
    }
    return 1;
}

void SchemeWriter::MergeTemplate(RichEdit& editor, QStringList values, const QString& key) {
    const QString path = templatePath(key, ".rtf");
    if (!QFileInfo(path).isFile()) {
        return;
    }
    QByteArray rtf = readTemplate(path);
    const QStringList keys = IniFile(m_templateFolder + QStringLiteral("Scheme.ini")).keys(key);
    while (values.size() < keys.size()) {
        values << QString();
    }
    // The placeholder is found whatever the case of its letters; the value keeps the user's.
    for (qsizetype k = 0; k < keys.size(); ++k) {
        rtf = replaceIgnoringCase(rtf, "[*" + EscapeRtf(keys[k]) + "*]", EscapeRtf(values[k]));
    }
    m_templateEditor.clear();
    loadRtf(rtf, m_templateEditor);
    PasteInto(m_templateEditor, editor);
}

bool SchemeWriter::ReadWordDoc(const QString& file) {
    // Whatever was held before must not stand in for a document that cannot be read.
    RichTransfer::clear();
    std::optional<WordDocument> opened;
    try {
        opened.emplace(m_wordApp.Documents().Open(file));
        if (opened->Application().Documents().Count() == 2) {
            opened->Application().SetVisible(false);
        }
        processPendingMessages();
    } catch (const Error&) {
        ShowInfo(unreadableFileMessage(file));
        return false;
    }
    WordSelection selection = m_wordApp.Selection();
    selection.HomeKey(word::kUnitStory);
    opened->Content().Select();
    selection.Copy();
    opened->Close();
    return true;
}

void SchemeWriter::WriteCalcSection(RichEdit& editor, TKxObj& item, int n) {
    editor.clear();
    ResetParagraph(editor);
    WriteSchemeLine(chapterHeading(n, QStringLiteral("钢筋支架计算书")), 0, kSchemeHeadingChapter);
    {
        // Scheme mode ends with the report, also when the report fails.
        struct SchemeMode {
            TKxObj& item;
            TFmJdt& progress;
            SchemeMode(TKxObj& calcObj, TFmJdt& window) : item(calcObj), progress(window) {
                item.setIsScheme(true);
                progress.isScheme = true;
            }
            ~SchemeMode() {
                item.setIsScheme(false);
                progress.isScheme = false;
            }
        } schemeMode(item, ensureFmJdt());
        WriteSchemeLine(item.Caption(), 2, kSchemeHeadingSubsection);
        item.WriteReport(&editor);
    }
    ensureFmJdt().Advance(10, true);
    if (!editor.text().trimmed().isEmpty()) {
        moveIntoWord(editor);
    }
}

// ---- the frame of the document ----------------------------------------------------------

void AddSchemeContents(WordApplication& wordApp, int wordVersion) {
    WordSelection selection = wordApp.Selection();
    selection.HomeKey(word::kUnitStory);
    selection.InsertBreak(word::kPageBreak);
    WordDocument document = wordApp.ActiveDocument();
    WordRange start = document.Range(0, 0);
    WordTablesOfContents contents = document.TablesOfContents();
    WordTableOfContents added =
        wordVersion >= kFirstWordWithOutlineLevels
            ? contents.Add(start, true, 1, 3, false, false, true, true, QString(), true, true, true)
            : contents.Add(start, true, 1, 3, true, QString(), true, true, QString(), true, true);
    added.SetTabLeader(word::kTabLeaderDashes);
    contents.SetFormat(word::kTocTemplate);
}

void InsertSchemeCover(WordApplication& wordApp, const QString& coverFile) {
    if (!QFileInfo(coverFile).isFile()) {
        throw SchemeFileError(coverFile, QStringLiteral("the file does not exist"));
    }
    WordSelection selection = wordApp.Selection();
    selection.HomeKey(word::kUnitStory);
    ensureFmJdt().Advance(6, true);
    try {
        selection.InsertFile(coverFile, QString(), false, false, false);
    } catch (const Error& error) {
        throw SchemeFileError(coverFile, error.message());
    }
    selection.InsertBreak(word::kPageBreak);
    selection.HomeKey(word::kUnitStory);
}

} // namespace tarvik
