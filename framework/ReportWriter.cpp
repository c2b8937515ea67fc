/*
 * Writes report content into a RichEdit: styled text lines with sub- and superscript runs,
 * pictures, formulas, paragraph settings, number texts and the project-information paragraphs. A
 * text line is written in two steps, in order. First applyStyleToCaret gives the caret its style's
 * format through ApplyTextStyle. Then appendMarkedLine parses the markers out, appends the plain
 * text with a format change for each marked run, and puts the caret back into normal script. Both
 * steps keep thread_local caches of the formats they build. isEarlyBuild decides the run font,
 * which caret properties a style resets, and whether a formula goes in as a picture or as a text
 * line.
 */
#include "ReportWriter.h"

#include "KxObj.h"
#include "ProjectInfo.h"

#include "output/util/Markup.h"
#include "platform/Codepage.h"
#include "platform/DocumentModel.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/Numbers.h"
#include "platform/RichEdit.h"

#include <cmath>

namespace tarvik {
namespace {

// ScanMarkup treats this marker as subscript and any other marker as superscript.
const QChar kSubscriptMarker = QLatin1Char('$');
const QString kRunFont = QStringLiteral("Times New Roman");

// Only indent 0 adds leading spaces (13 of them); every other indent adds none.
QString lineIndent(uint8_t indent) {
    return indent == 0 ? QString(13, QLatin1Char(' ')) : QString();
}

// Indent 0 to 5 picks from the table, so indent 4 gives 16 spaces; 6 or more gives none.
QString pictureIndent(uint8_t indent) {
    static const int kSpaces[] = {13, 3, 8, 14, 16, 30};
    return QString(indent < 6 ? kSpaces[indent] : 0, QLatin1Char(' '));
}

// The public writers reach the editor through here, so a null editor raises an Error instead of
// being dereferenced.
RichEdit& requireEditor(RichEdit* editor) {
    if (!editor) {
        throw Error(QStringLiteral("A report line needs an editor to go into"));
    }
    return *editor;
}

// What a marked run changes: the script, and for report lines the run's own font.
QTextCharFormat runChanges(MarkupKind kind, const QString& runFont) {
    // Built once per kind and font: a report asks for them on nearly every line.
    struct Made {
        MarkupKind kind;
        QString font;
        QTextCharFormat changes;
    };
    // Looked up by kind and font in order; one entry is added per new pair and none is ever
    // removed. Each thread has its own list.
    static thread_local std::vector<Made> made;
    for (const Made& m : made) {
        if (m.kind == kind && m.font == runFont) {
            return m.changes;
        }
    }
    // Any kind other than Subscript is set as superscript.
    QTextCharFormat changes;
    doc::setScript(changes, kind == MarkupKind::Subscript ? doc::Script::Subscript
                                                          : doc::Script::Superscript);
    // An empty runFont, as on rich lines and in the earlier build, leaves the font and charset as
    // the caret has them.
    if (!runFont.isEmpty()) {
        doc::setFontName(changes, runFont);
        doc::setCharset(changes, doc::kCharsetAnsi);
    }
    made.push_back(Made{kind, runFont, changes});
    return made.back().changes;
}

// Steps shared by AddLine, AddLineFmt and AddRichLine once the caret has its format. Report
// lines set their runs in runFont; rich lines keep the caret's font.
void appendMarkedLine(RichEdit& editor, const QString& text, uint8_t indent,
                      const QString& runFont) {
    // The indent spaces are parsed together with the text, so run starts count them: at indent 0
    // every run begins 13 characters further in.
    MarkedText marked = parseMarkup(lineIndent(indent) + text);
    std::vector<LineRun> runs;
    runs.reserve(marked.runs.size());
    for (const MarkupRun& run : marked.runs) {
        runs.push_back(LineRun{run.start, run.length, runChanges(run.kind, runFont)});
    }
    editor.appendLine(marked.plain, runs);
    // The caret leaves the line in normal script; a caret already there is left untouched.
    const QTextCharFormat& caret = editor.caretFormat();
    // A caret with no vertical alignment set, or with anything other than normal, gets normal
    // script merged in.
    if (!caret.hasProperty(QTextFormat::TextVerticalAlignment) ||
        caret.verticalAlignment() != QTextCharFormat::AlignNormal) {
        QTextCharFormat normal;
        doc::setScript(normal, doc::Script::Normal);
        editor.mergeSelectionFormat(normal);
    }
}

// The earlier build's marked runs only change to sub- or superscript and keep the line's font.
QString reportRunFont() {
    // An empty font tells runChanges to change only the script.
    return isEarlyBuild() ? QString() : kRunFont;
}

// The result of ApplyTextStyle depends on the caret's format, the style and the build, so all
// three together form the cache key.
void applyStyleToCaret(RichEdit& editor, uint8_t style) {
    // A report's lines go through a handful of caret formats and styles; each result is worked
    // out once and shared, the way a report's formats are shared in its document anyway.
    struct Styled {
        QTextCharFormat from;
        uint8_t style;
        bool early;
        QTextCharFormat to;
    };
    static thread_local std::vector<Styled> styled;
    const QTextCharFormat& caret = editor.caretFormat();
    const bool early = isEarlyBuild();
    for (const Styled& s : styled) {
        if (s.style == style && s.early == early && s.from == caret) {
            editor.setCaretFormat(s.to);
            return;
        }
    }
    QTextCharFormat format = caret;
    ApplyTextStyle(format, style);
    // At most 32 results are kept; the 33rd new combination drops the oldest.
    if (styled.size() >= 32) {
        styled.erase(styled.begin());
    }
    styled.push_back(Styled{caret, style, early, format});
    editor.setCaretFormat(format);
}

} // namespace

// Sets the 宋体 font with the GB2312 charset, then the chosen style's colour, point size and weight.
// For example, style 5 gives 12 pt red at normal weight.
void ApplyTextStyle(QTextCharFormat& format, int style) {
    struct Style {
        double points;
        QColor color;
        bool bold;
    };
    static const Style kStyles[] = {
        {22, QColor(0, 0, 0), true},  {16, QColor(0, 0, 0), true},   {12, QColor(0, 128, 0), false},
        {12, QColor(0, 0, 0), false}, {14, QColor(0, 0, 0), true},   {12, QColor(255, 0, 0), false},
        {14, QColor(0, 0, 0), false}, {14, QColor(255, 0, 0), true},
    };
    // These are set even for a style out of range, which then keeps the format's colour and size.
    doc::setFontName(format, QStringLiteral("宋体"));
    doc::setCharset(format, doc::kCharsetGb2312);
    if (!isEarlyBuild()) {
        format.setFontWeight(QFont::Normal);
        format.setFontItalic(false);
        format.setFontUnderline(false);
        format.setFontStrikeOut(false);
    }
    // Any style outside 0 to 7 stops here.
    if (style < 0 || style > 7) {
        return;
    }
    const Style& chosen = kStyles[style];
    format.setForeground(chosen.color);
    format.setFontPointSize(chosen.points);
    if (!isEarlyBuild()) {
        format.setFontWeight(chosen.bold ? QFont::Bold : QFont::Normal);
    } else if (chosen.bold) {
        // The earlier build only ever sets bold: a regular style keeps the weight, italic,
        // underline and strike-out the caret had from the line before.
        format.setFontWeight(QFont::Bold);
    }
}

// Appends the runs of the wanted kind only, without clearing runs. Positions are shifted by base
// so they count from the start of a larger text.
void ScanMarkup(const QString& text, QChar marker, int32_t base, TextStyles& runs) {
    const MarkupKind wanted =
        marker == kSubscriptMarker ? MarkupKind::Subscript : MarkupKind::Superscript;
    for (const MarkupRun& run : parseMarkup(text).runs) {
        if (run.kind == wanted) {
            runs.push_back(TextStyle{
                base + run.start, run.length,
                wanted == MarkupKind::Subscript ? kSubscriptRun : kSuperscriptRun, kRunFont});
        }
    }
}

// The caret is styled before the line is appended, so the line is written in that style.
void AddLine(RichEdit* editor, const QString& text, uint8_t indent, uint8_t style) {
    RichEdit& target = requireEditor(editor);
    applyStyleToCaret(target, style);
    appendMarkedLine(target, text, indent, reportRunFont());
}

// The pattern is filled first and the markers are parsed afterwards, so markers that come in
// through args are honoured too.
void AddLineFmt(RichEdit* editor, const QString& pattern, std::initializer_list<FormatArg> args,
                uint8_t indent, uint8_t style) {
    RichEdit& target = requireEditor(editor);
    applyStyleToCaret(target, style);
    appendMarkedLine(target, formatPattern(pattern, args), indent, reportRunFont());
}

// Applies no style: the line keeps the caret's current format, and its runs keep that font.
void AddRichLine(RichEdit* editor, const QString& text, uint8_t indent) {
    appendMarkedLine(requireEditor(editor), text, indent, QString());
}

// The picture goes on its own single-spaced line, behind the indent spaces; spacing is then set to
// one-and-a-half whatever it was before.
void AddPicture(RichEdit* editor, const QString& fileName, uint8_t indent) {
    RichEdit& target = requireEditor(editor);
    const doc::Picture picture = doc::readPictureFile(fileName);

    target.setLineSpacing(doc::LineSpacingRule::Single);
    QString spaces = pictureIndent(indent);
    target.appendLine(spaces);
    // The start of the last line plus the spaces puts the caret right after the indent.
    target.setCaret(target.lineIndex(target.lineCount() - 1) + spaces.size());
    target.insertPicture(picture);
    target.moveCaretToEnd();
    target.setLineSpacing(doc::LineSpacingRule::OneAndHalf);
}

// The earlier build inserts the picture file at indent 4. The current build writes text as a body
// line at indent 2 and ignores both paths. picPath is joined to picture without a separator.
void AddFormula(RichEdit* editor, const QString& picPath, const QString& picture,
                const QString& text) {
    if (isEarlyBuild()) {
        AddPicture(editor, picPath + picture, 4);
    } else {
        AddLine(editor, text, 2, kStyleBody);
    }
}

void SetReportParagraph(RichEdit* editor) {
    RichEdit& target = requireEditor(editor);
    // Start indent 30 pt with the following lines offset by -30 pt: first line 30, others 0.
    target.setIndents(30, 0, 0);
    target.setLineSpacing(doc::LineSpacingRule::OneAndHalf, 8);
}

// Rounds to a whole number of 10^-decimals steps. For example, decimals 2 and 12.3456 give
// 1234.56, rounded to 1235, times 0.01 gives 12.35.
QString FloatText(uint8_t decimals, double value) {
    long double factor = 1.0L / std::pow(10.0L, static_cast<long double>(decimals));
    long double rounded = roundHalfEven(static_cast<long double>(value) / factor);
    return formatGeneral(rounded * factor);
}

QString IntText(int32_t value) {
    return QString::number(value);
}

// Reads the record as it stands; nothing here asks the host to fill it. Nothing is written when
// the record is not marked for the report, or for a scheme item.
void WriteProjectInfo(const TKxObj& item, RichEdit* editor) {
    const TProjectInfo& info = projectInfo();
    if (!info.IncludeInReport || item.IsScheme()) {
        return;
    }
    // The record's texts are code page 936 bytes.
    auto text = [](const char* value) { return fromCp936(value); };
    // Storey counts are written as whole numbers, height and area with 2 decimals, and the period
    // with 0.
    QString first = text(info.ProjectName) + QStringLiteral("工程") + QStringLiteral("； ") +
                    QStringLiteral("工程建设地点:") + text(info.ConstructionSite) +
                    QStringLiteral("；属于") + text(info.StructureType) +
                    QStringLiteral("结构； 地上") + IntText(info.StoreysAboveGround) +
                    QStringLiteral("层； ") + QStringLiteral("地下") +
                    IntText(info.StoreysBelowGround) + QStringLiteral("层；建筑高度：") +
                    FloatText(2, info.BuildingHeight) + QStringLiteral("m；标准层层高：") +
                    FloatText(2, info.StandardStoreyHeight) + QStringLiteral("m ；") +
                    QStringLiteral("总建筑面积：") + FloatText(2, info.TotalFloorArea) +
                    QStringLiteral("平方米；总工期：") + FloatText(0, info.ConstructionPeriod) +
                    QStringLiteral("天。");
    QString second =
        QStringLiteral("本工程由") + text(info.Investor) + QStringLiteral("投资建设，") +
        text(info.DesignInstitute) + QStringLiteral("设计，") + text(info.GeologicalSurvey) +
        QStringLiteral("地质勘察，") + text(info.SupervisingCompany) + QStringLiteral("监理，") +
        text(info.ConstructionCompany) + QStringLiteral("组织施工；由") +
        text(info.ProjectManager) + QStringLiteral("担任项目经理，") + text(info.TechnicalLead) +
        QStringLiteral("担任技术负责人。");
    // Indent 2 adds no leading spaces, because lineIndent pads only indent 0.
    AddLine(editor, first, 2, kStyleBody);
    AddLine(editor, second, 2, kStyleBody);
    QString description = text(info.ProjectDescription);
    // The description line is left out when it is empty.
    if (!description.isEmpty()) {
        AddLine(editor, QStringLiteral("工程说明：") + description, 2, kStyleBody);
    }
}

} // namespace tarvik
