// Appending a calculation report to an editor, one paragraph at a time: eight text styles,
// "#...#" superscript and "$...$" subscript markup, format patterns, pictures, the report's
// paragraph layout and the project-information paragraphs that open every report.
#pragma once

#include "platform/FormatPattern.h"

#include <QString>
#include <QTextCharFormat>

#include <cstdint>
#include <vector>

namespace tarvik {

class RichEdit;
class TKxObj;

// One marked run of a paragraph.
struct TextStyle {
    int32_t start = 0;  // position in the editor where the run begins
    int32_t length = 0; // characters in the run
    uint8_t kind = 0;   // 1 subscript, 2 superscript
    QString fontName;   // "Times New Roman"
};
using TextStyles = std::vector<TextStyle>;

constexpr uint8_t kSubscriptRun = 1;
constexpr uint8_t kSuperscriptRun = 2;

// Text styles: 0 title, 1 chapter heading, 2 favourable verdict (green), 3 body text,
// 4 sub-heading, 5 unfavourable verdict (red), 6 large body text, 7 large red heading.
constexpr uint8_t kStyleTitle = 0;
constexpr uint8_t kStyleChapter = 1;
constexpr uint8_t kStylePass = 2;
constexpr uint8_t kStyleBody = 3;
constexpr uint8_t kStyleSubHeading = 4;
constexpr uint8_t kStyleFail = 5;

// Resets the format to 宋体, GB2312, regular, then sets the style's size, colour and weight; a
// style outside 0..7 leaves only the reset (size and colour unchanged). The earlier build
// resets no weight, italic, underline or strike-out, and only ever sets bold.
void ApplyTextStyle(QTextCharFormat& format, int style);

// Appends the text as a paragraph in the style, after the indent kind's spaces (13 for kind
// 0, none otherwise), with its markup turned into sub- and superscript runs.
void AddLine(RichEdit* editor, const QString& text, uint8_t indent, uint8_t style);
// AddLine of the expanded pattern; markup inside the arguments counts too.
void AddLineFmt(RichEdit* editor, const QString& pattern, std::initializer_list<FormatArg> args,
                uint8_t indent, uint8_t style);
// Appends the text as a paragraph in the caret's format, after the indent kind's spaces, with
// its markup turned into sub- and superscript runs that keep the caret's font (the rich text
// of office table cells).
void AddRichLine(RichEdit* editor, const QString& text, uint8_t indent);
// Appends the picture file as a paragraph of its own after the indent kind's spaces. A file
// that cannot be read raises an Error.
void AddPicture(RichEdit* editor, const QString& fileName, uint8_t indent);
// A formula of a report: in the earlier build the picture of it, a file below the picture
// folder, at picture indent 4; in the main build its text line at indent 2 in the body style.
// A picture that cannot be read raises an Error, as AddPicture does.
void AddFormula(RichEdit* editor, const QString& picPath, const QString& picture,
                const QString& text);
// The report's paragraph layout on the current paragraph: first line indented 30 pt, 1.5 lines.
void SetReportParagraph(RichEdit* editor);
// The project-information paragraphs, unless the item writes into a scheme or the host's
// record says not to include them.
void WriteProjectInfo(const TKxObj& item, RichEdit* editor);

// The value rounded to N decimals (halves to even) in its shortest general form.
QString FloatText(uint8_t decimals, double value);
QString IntText(int32_t value);

// The runs of one marker in the text, positions counted from base as the paragraph will
// stand once every marker is removed.
void ScanMarkup(const QString& text, QChar marker, int32_t base, TextStyles& runs);

} // namespace tarvik
