// A report as lines a reviewer can hold against the texts it was written from, and the
// reviewed fixture files of whole reports: one paragraph a line, "style|text", the style told
// from how the paragraph looks (0 title, 1 chapter heading, 2 pass in green, 3 body, 5 fail in
// red, "-" an empty paragraph, "?" anything else), subscripts put back between "$" and
// superscripts between "#".
#pragma once

#include "platform/DocumentModel.h"
#include "platform/RichEdit.h"

#include "TestSupport.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Failures show texts, not code units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace tarvik::test {

// The style a paragraph was written in, told from how it looks; "?" for mixed looks.
inline QString styleOf(const QTextBlock& block) {
    QString style;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextCharFormat f = it.fragment().charFormat();
        double points = doc::fontSizePoints(f);
        QColor color = doc::textColor(f);
        bool bold = doc::isBold(f);
        QString s = QStringLiteral("?");
        if (points == 22 && bold && color == QColor(0, 0, 0)) {
            s = QStringLiteral("0");
        } else if (points == 16 && bold && color == QColor(0, 0, 0)) {
            s = QStringLiteral("1");
        } else if (points == 12 && !bold && color == QColor(0, 128, 0)) {
            s = QStringLiteral("2");
        } else if (points == 12 && !bold && color == QColor(0, 0, 0)) {
            s = QStringLiteral("3");
        } else if (points == 12 && !bold && color == QColor(255, 0, 0)) {
            s = QStringLiteral("5");
        }
        if (!style.isEmpty() && style != s) {
            return QStringLiteral("?");
        }
        style = s;
    }
    return style.isEmpty() ? QStringLiteral("-") : style;
}

// The paragraph's text with its sub- and superscripts marked as the report writer's markup.
inline QString markupOf(const QTextBlock& block) {
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QString part = it.fragment().text();
        switch (doc::script(it.fragment().charFormat())) {
        case doc::Script::Subscript:
            text += QLatin1Char('$') + part + QLatin1Char('$');
            break;
        case doc::Script::Superscript:
            text += QLatin1Char('#') + part + QLatin1Char('#');
            break;
        case doc::Script::Normal:
            text += part;
            break;
        }
    }
    return text;
}

// Every paragraph of the report as "style|text".
inline QStringList reportLines(const RichEdit& editor) {
    QStringList lines;
    QTextBlock block = editor.document().begin();
    for (int i = 0; i < editor.lineCount(); ++i, block = block.next()) {
        lines.append(styleOf(block) + QLatin1Char('|') + markupOf(block));
    }
    return lines;
}

// A reviewed report in the folder: its lines without the comment lines ("#" first).
inline QStringList fixtureLines(const QString& folder, const char* name) {
    QString path = folder + QLatin1Char('/') + QString::fromUtf8(name);
    QByteArray bytes = readFile(path);
    EXPECT_FALSE(bytes.isEmpty()) << path.toStdString();
    QStringList lines;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            lines.append(line);
        }
    }
    return lines;
}

inline void expectSameLines(const QStringList& actual, const QStringList& expected) {
    for (int i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(i < actual.size() ? actual[i] : QStringLiteral("(no line)"),
                  i < expected.size() ? expected[i] : QStringLiteral("(no line)"))
            << "line " << i + 1;
    }
}

} // namespace tarvik::test
