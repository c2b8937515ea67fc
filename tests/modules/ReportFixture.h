// A report as lines a reviewer can hold against the texts it was written from, and the
// reviewed fixture files of whole reports: one paragraph a line, "style|text", the style being
// the report style (0 to 7) whose look the paragraph has, "-" for an empty paragraph and "?" for
// mixed or unknown looks; subscripts put back between "$" and superscripts between "#".
#pragma once

#include "platform/RichEdit.h"

#include "ReportLines.h"
#include "TestSupport.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvik::test {

// The style a paragraph was written in, told from how it looks; "?" for mixed looks or a look
// of no style.
inline QString styleOf(const QTextBlock& block) {
    int style = -2;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        int s = styleOf(it.fragment().charFormat());
        if (s < 0 || (style != -2 && style != s)) {
            return QStringLiteral("?");
        }
        style = s;
    }
    return style == -2 ? QStringLiteral("-") : QString::number(style);
}

// The paragraph's text with its sub- and superscripts marked as the report writer's markup.
inline QString markupOf(const QTextBlock& block) {
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        text += markupOfRun(it.fragment().text(), it.fragment().charFormat());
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
