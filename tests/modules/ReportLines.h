// A report document as lines a reviewer can hold against the texts it was written from:
// "style|text", with subscript runs put back between "$" and superscript runs between "#",
// and a picture shown as "[file name]" of the picture file it came from.
#pragma once

#include "framework/ReportWriter.h"
#include "platform/DocumentModel.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

#include <ostream>
#include <vector>

// Test messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tarvik::test {

// The report style (0 to 7) whose size, colour and weight the format has; -1 for none.
inline int styleOf(const QTextCharFormat& format) {
    for (int style = 0; style < 8; ++style) {
        QTextCharFormat expected;
        ApplyTextStyle(expected, style);
        if (doc::fontSizePoints(format) == doc::fontSizePoints(expected) &&
            doc::textColor(format) == doc::textColor(expected) &&
            doc::isBold(format) == doc::isBold(expected)) {
            return style;
        }
    }
    return -1;
}

// A run of text with its sub- or superscript marked as the report writer's markup.
inline QString markupOfRun(const QString& text, const QTextCharFormat& format) {
    switch (doc::script(format)) {
    case doc::Script::Subscript:
        return QLatin1Char('$') + text + QLatin1Char('$');
    case doc::Script::Superscript:
        return QLatin1Char('#') + text + QLatin1Char('#');
    case doc::Script::Normal:
        break;
    }
    return text;
}

inline std::vector<QString> reportLines(const QTextDocument& document, const QString& pictureFolder) {
    QHash<QByteArray, QString> pictures;
    const QDir folder(pictureFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            pictures.insert(file.readAll(), name);
        }
    }

    std::vector<QString> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString style;
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const doc::Picture picture = doc::pictureOf(format.toImageFormat());
                text += QLatin1Char('[') + pictures.value(picture.data, QStringLiteral("?")) +
                        QLatin1Char(']');
                continue;
            }
            if (style.isEmpty()) {
                style = QString::number(styleOf(format));
            }
            text += markupOfRun(fragment.text(), format);
        }
        lines.push_back(style + QLatin1Char('|') + text);
    }
    return lines;
}

} // namespace tarvik::test
