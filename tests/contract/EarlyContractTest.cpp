// What only the earlier build's host sees: six type identifiers, the project information the
// host writes into the report's editor itself, and the report title. Through tarvik_early.h
// alone (ContractHost.h built as an earlier host).
#include "ContractHost.h"

#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Early = contract::ContractHost;

// "钢筋支架计算" and "钢筋支架" in code page 936.
const char kCaptionWithCalc[] = "\xB8\xD6\xBD\xEE\xD6\xA7\xBC\xDC\xBC\xC6\xCB\xE3";
const char kCaptionPlain[] = "\xB8\xD6\xBD\xEE\xD6\xA7\xBC\xDC";

std::vector<QTextDocument*> g_editors;
void writeProjectInfo(QTextDocument* editor) {
    g_editors.push_back(editor);
    QTextCursor cursor(editor);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("工程名称：Alpha"));
}

std::vector<QString> paragraphs(const QTextDocument& document) {
    std::vector<QString> texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts.push_back(block.text());
    }
    return texts;
}

} // namespace

// The staged configuration is the main build's, with "格构柱计算=104": the earlier build does
// not read that key, so 104 makes nothing, and neither does -1 with all six configured.
TEST_F(Early, MakesTheSixConfiguredTypesAndNoLatticeColumn) {
    struct Case {
        int32_t typeId;
        bool made;
        bool module; // writes module entries after the four base ones
    };
    const Case cases[] = {
        {1, true, false},    {2, true, false},   {3, true, false},
        {101, true, true},   {102, true, true},  {103, true, true},
        {104, false, false}, {-1, false, false}, {5, false, false},
    };
    for (const Case& c : cases) {
        IKxObj* item = m_manager->CreateItem(c.typeId);
        EXPECT_EQ(item != nullptr, c.made) << c.typeId;
        if (!item) {
            continue;
        }
        EXPECT_EQ(item->GetTypeId(), c.typeId);
        EXPECT_TRUE(item->WriteToParamList());
        EXPECT_EQ(item->GetParamList()->Count() > 4, c.module) << c.typeId;
    }
    EXPECT_TRUE(reports().empty());
}

// The host's callback gets the very document the report is written into, right after the
// title, and what it writes stays in the report; both captions give the same title.
TEST_F(Early, TheCallbackWritesTheProjectInformationIntoTheReport) {
    m_manager->SetProjectInfoMemo(&writeProjectInfo);
    for (const char* caption : {kCaptionWithCalc, kCaptionPlain}) {
        g_editors.clear();
        IKxObj* item = m_manager->CreateItem(101);
        ASSERT_NE(item, nullptr);
        item->SetCaption(caption);
        QTextDocument document;
        item->WriteReport(&document);
        ASSERT_EQ(g_editors.size(), 1u) << caption;
        EXPECT_EQ(g_editors[0], &document);
        std::vector<QString> texts = paragraphs(document);
        std::erase_if(texts, [](const QString& text) { return text.trimmed().isEmpty(); });
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0], QStringLiteral("钢筋支架计算书")) << caption;
        EXPECT_EQ(texts[1], QStringLiteral("工程名称：Alpha"));
    }
    // Without a report there is nothing to write into, and without a callback nothing is
    // asked.
    g_editors.clear();
    IKxObj* item = m_manager->CreateItem(101);
    item->WriteReport(nullptr);
    m_manager->SetProjectInfoMemo(nullptr);
    QTextDocument document;
    item->WriteReport(&document);
    EXPECT_TRUE(g_editors.empty());
    EXPECT_TRUE(reports().empty());
}
