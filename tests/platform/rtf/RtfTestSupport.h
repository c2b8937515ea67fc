// What the RTF tests share: small pictures, a report that uses every style, and the document
// model as text, so that two documents compare through what the model's helpers show.
#pragma once

#include "platform/DocumentModel.h"
#include "platform/QtApplication.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace tarvik::test {

inline QByteArray encodedImage(const char* format, int width, int height, QColor colour,
                               QImage::Format pixels = QImage::Format_RGB32) {
    QImage image(width, height, pixels);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// Pictures and fonts want an application object.
class RtfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }
};

// One line per paragraph, one indented line per run or picture; numbers in points.
inline std::string describe(const QTextDocument& document) {
    using namespace tarvik::doc;
    auto number = [](double value) { return QString::number(std::round(value * 100) / 100); };
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        const char* align = alignment & Qt::AlignHCenter   ? "centre"
                            : alignment & Qt::AlignJustify ? "justify"
                            : alignment & Qt::AlignRight   ? "right"
                                                           : "left";
        out += QStringLiteral("P %1 fi=%2 li=%3 ri=%4 spacing=%5/%6\n")
                   .arg(QLatin1String(align), number(firstLineIndentPoints(format)),
                        number(leftIndentPoints(format)), number(rightIndentPoints(format)))
                   .arg(static_cast<int>(lineSpacingRule(format)))
                   .arg(number(lineSpacingValue(format)));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat chars = it.fragment().charFormat();
            if (chars.isImageFormat()) {
                Picture picture = pictureOf(chars.toImageFormat());
                out += QStringLiteral("  [%1 %2 bytes %3 %4x%5pt]\n")
                           .arg(picture.type)
                           .arg(picture.data.size())
                           .arg(QString::fromLatin1(
                               QCryptographicHash::hash(picture.data, QCryptographicHash::Md5)
                                   .toHex()
                                   .left(8)))
                           .arg(number(picture.widthPoints), number(picture.heightPoints));
                continue;
            }
            QString text = it.fragment().text();
            text.replace(QChar::LineSeparator, QStringLiteral("<line>"));
            text.replace(QChar(u'\t'), QStringLiteral("<tab>"));
            text.replace(QChar::Nbsp, QStringLiteral("<nbsp>"));
            out += QStringLiteral("  \"%1\" %2/%3 %4pt %5")
                       .arg(text, fontName(chars))
                       .arg(charset(chars))
                       .arg(number(fontSizePoints(chars)), textColor(chars).name());
            if (isBold(chars)) {
                out += QStringLiteral(" bold");
            }
            if (chars.fontItalic()) {
                out += QStringLiteral(" italic");
            }
            if (chars.fontUnderline()) {
                out += QStringLiteral(" underline");
            }
            if (chars.fontStrikeOut()) {
                out += QStringLiteral(" strike");
            }
            if (script(chars) == Script::Superscript) {
                out += QStringLiteral(" super");
            } else if (script(chars) == Script::Subscript) {
                out += QStringLiteral(" sub");
            }
            out += u'\n';
        }
    }
    return out.toStdString();
}

// Builds a document paragraph by paragraph, run by run.
class DocumentBuilder {
public:
    explicit DocumentBuilder(QTextDocument& document) : m_document(document), m_cursor(&document) {}

    DocumentBuilder& paragraph(Qt::Alignment alignment = Qt::AlignLeft, double firstLine = 0,
                               double left = 0, double right = 0,
                               doc::LineSpacingRule rule = doc::LineSpacingRule::Single,
                               double value = 0) {
        QTextBlockFormat format;
        format.setAlignment(alignment);
        doc::setIndentsPoints(format, firstLine, left, right);
        doc::setLineSpacing(format, rule, value);
        if (m_first) {
            m_cursor.setBlockFormat(format);
            m_first = false;
        } else {
            m_cursor.insertBlock(format);
        }
        return *this;
    }

    DocumentBuilder& run(const QString& text, const QString& font, double points,
                         QColor colour = Qt::black, bool bold = false,
                         doc::Script script = doc::Script::Normal) {
        QTextCharFormat format;
        doc::setFontName(format, font);
        doc::setCharset(format,
                        font == QStringLiteral("宋体") ? doc::kCharsetGb2312 : doc::kCharsetAnsi);
        format.setFontPointSize(points);
        format.setForeground(colour);
        if (bold) {
            format.setFontWeight(QFont::Bold);
        }
        doc::setScript(format, script);
        return run(text, format);
    }

    DocumentBuilder& run(const QString& text, const QTextCharFormat& format) {
        m_cursor.insertText(text, format);
        return *this;
    }

    DocumentBuilder& picture(const QByteArray& data, const QString& type, double width,
                             double height) {
        m_cursor.insertImage(doc::pictureFormat(m_document, {data, type, width, height}));
        return *this;
    }

private:
    QTextDocument& m_document;
    QTextCursor m_cursor;
    bool m_first = true;
};

inline const QString kSong = QStringLiteral("宋体");
inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QColor kGreen = QColor(0, 128, 0);
inline const QColor kRed = QColor(255, 0, 0);

// A calculation report with every style reports use.
inline void buildReport(QTextDocument& document) {
    using doc::LineSpacingRule;
    using doc::Script;
    DocumentBuilder(document)
        .paragraph(Qt::AlignHCenter)
        .run(QStringLiteral("钢筋支架计算书"), kSong, 22, Qt::black, true)
        .paragraph(Qt::AlignJustify, 30, 0, 0, LineSpacingRule::OneAndHalf)
        .run(QStringLiteral("一、荷载设计值 "), kSong, 14, Qt::black, true)
        .run(QStringLiteral("q"), kTimes, 12)
        .run(QStringLiteral("d"), kTimes, 12, Qt::black, false, Script::Subscript)
        .run(QStringLiteral(" = 1.2×2.5 kN/m"), kTimes, 12)
        .run(QStringLiteral("2"), kTimes, 12, Qt::black, false, Script::Superscript)
        .run(QStringLiteral("，"), kSong, 12)
        .run(QStringLiteral("满足要求"), kSong, 16, kGreen)
        .run(QStringLiteral("；"), kSong, 12)
        .run(QStringLiteral("不满足要求"), kSong, 16, kRed, true)
        .paragraph(Qt::AlignLeft, 30, 24, 12, LineSpacingRule::OneAndHalf)
        // ॐ and 𠀀 have no code page 936 form; 乗乕乚亄亇 have \ [ ] { } as second byte
        .run(QStringLiteral("乗乕乚亄亇 ॐ𠀀 {a\\b}\t€"), kSong, 12)
        .run(QStringLiteral("Times 中文 °±"), kTimes, 12)
        .paragraph(Qt::AlignHCenter)
        .picture(encodedImage("JPEG", 40, 30, Qt::blue), QStringLiteral("jpeg"), 120, 90)
        .run(QStringLiteral(" "), kSong, 12)
        .picture(encodedImage("PNG", 20, 10, kGreen), QStringLiteral("png"), 60, 30)
        .paragraph()
        .paragraph(Qt::AlignRight)
        .run(QStringLiteral("计算：张三"), kSong, 12);
}

} // namespace tarvik::test
