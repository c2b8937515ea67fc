#include "platform/RichTransfer.h"

#include "platform/DocumentModel.h"
#include "platform/RichEdit.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include "TestSupport.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace tarvik;
using tarvik::test::paragraphs;

namespace {

// "甲" centred, "乙" right-aligned with a bold run, and the empty paragraph a RichEdit leaves.
void writeSource(RichEdit& editor) {
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    editor.appendLine(QStringLiteral("甲"));
    editor.setCaret(0);
    editor.mergeParagraphFormat(centred);
    editor.appendLine(QStringLiteral("乙乙"));
    editor.select(editor.lineIndex(1), 1);
    editor.setAlignment(Qt::AlignRight);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    editor.mergeSelectionFormat(bold);
}

class RichTransferTest : public ::testing::Test {
protected:
    void TearDown() override { RichTransfer::clear(); }
};

} // namespace

TEST_F(RichTransferTest, AWholeDocumentCarriesItsFinalParagraphEndAndEveryParagraphItsFormat) {
    QTextDocument source;
    RichEdit editor(source);
    writeSource(editor);
    editor.selectAll();
    RichTransfer::copy(editor);

    QTextDocument target;
    QTextCursor at(&target);
    at.insertText(QStringLiteral("前后"));
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    at.setBlockFormat(justified);
    at.setPosition(1);
    RichTransfer::paste(at);

    // The pasted paragraphs keep their ends and formats; the paragraph it landed in keeps its
    // own for the text after the paste.
    EXPECT_EQ(paragraphs(target), (QStringList{QStringLiteral("前甲"), QStringLiteral("乙乙"),
                                               QString(), QStringLiteral("后")}));
    EXPECT_EQ(target.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(target.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ(target.findBlockByNumber(3).blockFormat().alignment(), Qt::AlignJustify);
    QTextCursor boldChar(&target);
    boldChar.setPosition(target.findBlockByNumber(1).position() + 1);
    EXPECT_TRUE(doc::isBold(boldChar.charFormat()));
    EXPECT_EQ(at.position(), target.findBlockByNumber(3).position());
}

TEST_F(RichTransferTest, APartOfADocumentPastesAsItIsAndCutRemovesIt) {
    QTextDocument source;
    RichEdit editor(source);
    writeSource(editor);
    editor.select(0, 3); // "甲", its end and the first "乙"
    RichTransfer::cut(editor);
    EXPECT_EQ(paragraphs(source), (QStringList{QStringLiteral("乙"), QString()}));

    QTextDocument target;
    QTextCursor at(&target);
    RichTransfer::paste(at);
    EXPECT_EQ(paragraphs(target), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    EXPECT_EQ(target.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
}

TEST_F(RichTransferTest, PicturesArriveWithTheirImageAndTheUsersClipboardIsLeftAlone) {
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    doc::Picture picture;
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        picture = {bytes, QStringLiteral("png")};
    }
    QTextDocument target;
    {
        QTextDocument source;
        RichEdit editor(source);
        editor.appendLine(QStringLiteral("图"));
        editor.setCaret(1);
        editor.insertPicture(picture);
        editor.selectAll();
        RichTransfer::copy(editor);
    }
    QTextCursor at(&target);
    RichTransfer::paste(at);

    QTextCursor pictureChar(&target);
    pictureChar.setPosition(2);
    ASSERT_TRUE(pictureChar.charFormat().isImageFormat());
    const QString name = pictureChar.charFormat().toImageFormat().name();
    EXPECT_FALSE(target.resource(QTextDocument::ImageResource, QUrl(name)).isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text"));
}
