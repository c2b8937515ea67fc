// How a report lives in a QTextDocument: what Qt's own formats carry, and the few properties
// of our own that the editor, the file formats and the exports share. Every reader and writer
// of documents goes through these helpers, so that a round trip keeps what a person sees.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>
#include <QTextImageFormat>
#include <QtGlobal>

class QTextDocument;

namespace tarvik::doc {

// Document lengths are in pixels at 96 per inch; the editor's API and the file formats use
// points (1/72 inch) and twips (1/20 point).
constexpr double kPixelsPerPoint = 96.0 / 72.0;
inline double pointsToPixels(double points) {
    return points * kPixelsPerPoint;
}
inline double pixelsToPoints(double pixels) {
    return pixels / kPixelsPerPoint;
}

// Character sets of fonts, as the file formats number them.
constexpr int kCharsetAnsi = 0;
constexpr int kCharsetGb2312 = 134;

// Line-spacing rules of a paragraph, numbered as the editor's paragraph format numbers them.
enum class LineSpacingRule {
    Single = 0,
    OneAndHalf = 1,
    Double = 2,
    AtLeast = 3,  // value: the least line height in points
    Exactly = 4,  // value: the line height in points
    Multiple = 5, // value: twentieths of a line (20 = single)
};

enum Property {
    // int on a character format: the font's character set (kCharsetAnsi, kCharsetGb2312, ...)
    CharsetProperty = QTextFormat::UserProperty + 1,
    // int on a block format: the LineSpacingRule
    LineSpacingRuleProperty = QTextFormat::UserProperty + 2,
    // double on a block format: the rule's value in points (or twentieths for Multiple)
    LineSpacingValueProperty = QTextFormat::UserProperty + 3,
    // QByteArray on an image format: the encoded picture as it was given
    ImageDataProperty = QTextFormat::UserProperty + 4,
    // QString on an image format: "jpeg" or "png"
    ImageTypeProperty = QTextFormat::UserProperty + 5,
};

// ---- the document ----
// What a report is and is about, for the file formats that record it (the PDF's title and
// subject). The title is the document's own title (an HTML page shows it too).
struct DocumentInfo {
    QString title;   // "钢筋支架计算书"
    QString subject; // the item's caption, "钢筋支架"
};
void setDocumentInfo(QTextDocument& document, const DocumentInfo& info);
DocumentInfo documentInfo(const QTextDocument& document);

// ---- characters ----
// The font's name is kept twice: as the list of families the layout shows it by, and as the
// single family the ODF writer exports. The single name also keeps formats apart in the
// document's table of formats, where Qt hashes a list by its type alone: formats that differ
// only by font would all collide, and each new one would be compared with every other.
QString fontName(const QTextCharFormat& format);
void setFontName(QTextCharFormat& format, const QString& name);
int charset(const QTextCharFormat& format); // kCharsetAnsi when not set
void setCharset(QTextCharFormat& format, int charset);
double fontSizePoints(const QTextCharFormat& format); // 0 when not set
QColor textColor(const QTextCharFormat& format);      // black when not set
bool isBold(const QTextCharFormat& format);

enum class Script { Normal, Subscript, Superscript };
Script script(const QTextCharFormat& format);
void setScript(QTextCharFormat& format, Script script);

// ---- paragraphs ----
// Indents in points: the first line's indent relative to the left indent, the left indent of
// every line, the right indent.
double firstLineIndentPoints(const QTextBlockFormat& format);
double leftIndentPoints(const QTextBlockFormat& format);
double rightIndentPoints(const QTextBlockFormat& format);
void setIndentsPoints(QTextBlockFormat& format, double firstLine, double left, double right);

LineSpacingRule lineSpacingRule(const QTextBlockFormat& format); // Single when not set
double lineSpacingValue(const QTextBlockFormat& format);
// Sets the rule and shows it: proportional heights for the line multiples, fixed or minimum
// heights for the others.
void setLineSpacing(QTextBlockFormat& format, LineSpacingRule rule, double value = 0);

// ---- pictures ----
struct Picture {
    QByteArray data; // the encoded file
    QString type;    // "jpeg" or "png"
    double widthPoints = 0;
    double heightPoints = 0;
};
// A picture is shown as 32-bit pixels whatever its file stores, so it costs four bytes a
// pixel in memory. No picture may have more pixels than this, and a file's pictures together
// may take at most the budget once decoded (readers of whole files keep to it): a small file
// must not be able to claim gigabytes.
constexpr qint64 kMaxPicturePixels = 40'000'000;
constexpr qint64 kPictureBudgetBytes = qint64{256} << 20;
// The bytes the picture takes once decoded, from the size in its header, without decoding it;
// 0 when the header cannot be read. Raises an Error for a picture above kMaxPicturePixels.
qint64 decodedPictureBytes(const Picture& picture);
// The image format of a picture: its bytes are kept for the file formats, its decoded image
// is added to the document as a resource under a name of its own. Raises an Error when the
// bytes are not a picture of the stated type or the picture has too many pixels; the size is
// checked before anything is decoded.
QTextImageFormat pictureFormat(QTextDocument& document, const Picture& picture);
// The picture of an image format made by pictureFormat; empty data when it holds none.
Picture pictureOf(const QTextImageFormat& format);
// "jpeg" or "png" from the bytes' signature; empty when it is neither.
QString pictureType(const QByteArray& data);
// The JPEG or PNG file as a picture at its own size: one pixel to each of the document's, or
// for a JPEG that states a finer resolution, the size that resolution gives. Raises an Error
// naming the file when it cannot be read or is neither.
Picture readPictureFile(const QString& fileName);

} // namespace tarvik::doc
