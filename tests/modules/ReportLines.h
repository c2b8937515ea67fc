// A report document as lines a reviewer can hold against the texts it was written from:
// "style|text", with subscript runs put back between "$" and superscript runs between "#",
// and a picture shown as "[file name]" of the picture file it came from (its path below the
// picture folder when it sits in a folder of its own there).
#pragma once

#include "framework/ReportWriter.h"
#include "platform/DocumentModel.h"

#include <QDir>
#include <QDirIterator>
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

// The style number, or, for a look that is a regular style's but bold (the earlier build keeps
// the weight of the line before), that style's number followed by "b"; -1 for none.
inline QString styleNameOf(const QTextCharFormat& format) {
    const int style = styleOf(format);
    if (style >= 0 || !doc::isBold(format)) {
        return QString::number(style);
    }
    QTextCharFormat regular = format;
    regular.setFontWeight(QFont::Normal);
    const int kept = styleOf(regular);
    return kept < 0 ? QString::number(kept) : QString::number(kept) + QLatin1Char('b');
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
    QDirIterator files(pictureFolder, {QStringLiteral("*.jpg")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            pictures.insert(file.readAll(), folder.relativeFilePath(path));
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
                style = styleNameOf(format);
            }
            text += markupOfRun(fragment.text(), format);
        }
        lines.push_back(style + QLatin1Char('|') + text);
    }
    return lines;
}

} // namespace tarvik::test
