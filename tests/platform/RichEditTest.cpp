#include "platform/DocumentModel.h"
#include "platform/RichEdit.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace tarvik;

namespace {

doc::Picture makePicture(const char* type, int width = 40, int height = 20) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, type);
    return doc::Picture{bytes, doc::pictureType(bytes), 0, 0};
}

QTextCharFormat formatAt(const QTextDocument& document, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

TEST(RichEdit, CountsParagraphEndsAsOneCharacter) {
    QTextDocument document;
    RichEdit editor(document);
    EXPECT_EQ(editor.lineCount(), 0);
    EXPECT_EQ(editor.lineIndex(0), 0);
    EXPECT_EQ(editor.textLength(), 0);

    editor.appendLine(QStringLiteral("abc"));
    editor.appendLine(QStringLiteral("钢筋\r\rx"));
    EXPECT_EQ(editor.lineCount(), 4);
    EXPECT_EQ(editor.line(0), QStringLiteral("abc"));
    EXPECT_EQ(editor.line(1), QStringLiteral("钢筋"));
    EXPECT_EQ(editor.line(2), QString());
    EXPECT_EQ(editor.line(3), QStringLiteral("x"));
    EXPECT_EQ(editor.lineIndex(1), 4);
    EXPECT_EQ(editor.lineIndex(3), 8);
    EXPECT_EQ(editor.lineIndex(4), 10); // where the next paragraph begins: the end
    EXPECT_EQ(editor.lineIndex(5), -1);
    EXPECT_EQ(editor.textLength(), 10);
    EXPECT_EQ(editor.text(), QStringLiteral("abc\n钢筋\n\nx\n"));

    editor.clear();
    EXPECT_EQ(editor.lineCount(), 0);
    EXPECT_EQ(editor.textLength(), 0);
}

TEST(RichEdit, NewParagraphsTakeTheCaretFormatAndSelectionsTheirOwn) {
    QTextDocument document;
    RichEdit editor(document);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontPointSize(12);
    editor.setCaretFormat(red);
    editor.appendLine(QStringLiteral("N/mm2"));
    EXPECT_EQ(doc::textColor(formatAt(document, 0)), QColor(255, 0, 0));

    editor.select(4, 1);
    EXPECT_EQ(editor.selStart(), 4);
    EXPECT_EQ(editor.selLength(), 1);
    QTextCharFormat superscript;
    doc::setScript(superscript, doc::Script::Superscript);
    doc::setFontName(superscript, QStringLiteral("Times New Roman"));
    editor.mergeSelectionFormat(superscript);
    EXPECT_EQ(doc::script(formatAt(document, 4)), doc::Script::Superscript);
    EXPECT_EQ(doc::fontName(formatAt(document, 4)), QStringLiteral("Times New Roman"));
    EXPECT_EQ(doc::textColor(formatAt(document, 4)), QColor(255, 0, 0)); // merged, not replaced
    EXPECT_EQ(doc::script(formatAt(document, 3)), doc::Script::Normal);
    // The caret's own format is untouched by formatting a selection.
    EXPECT_EQ(doc::script(editor.caretFormat()), doc::Script::Normal);

    editor.select(50, 10); // beyond the end: nothing selected, the caret at the end
    EXPECT_EQ(editor.selStart(), editor.textLength());
    EXPECT_EQ(editor.selLength(), 0);
}

TEST(RichEdit, ParagraphFormatsCarryToLaterParagraphs) {
    QTextDocument document;
    RichEdit editor(document);
    editor.setAlignment(Qt::AlignHCenter);
    editor.appendLine(QStringLiteral("title"));
    editor.setAlignment(Qt::AlignLeft);
    editor.setIndents(30, 0, 0);
    editor.setLineSpacing(doc::LineSpacingRule::OneAndHalf, 8);
    editor.appendLine(QStringLiteral("body"));

    QTextBlockFormat title = document.findBlockByNumber(0).blockFormat();
    QTextBlockFormat body = document.findBlockByNumber(1).blockFormat();
    EXPECT_EQ(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(body.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(doc::firstLineIndentPoints(body), 30);
    EXPECT_DOUBLE_EQ(doc::leftIndentPoints(body), 0);
    EXPECT_EQ(doc::lineSpacingRule(body), doc::LineSpacingRule::OneAndHalf);
    EXPECT_DOUBLE_EQ(doc::lineSpacingValue(body), 8);
    EXPECT_EQ(doc::lineSpacingRule(title), doc::LineSpacingRule::Single);
    EXPECT_EQ(doc::lineSpacingRule(editor.paragraphFormat()), doc::LineSpacingRule::OneAndHalf);
}

TEST(RichEdit, APictureIsOneCharacterThatKeepsItsBytes) {
    QTextDocument document;
    RichEdit editor(document);
    editor.appendLine(QStringLiteral("   "));
    editor.setCaret(3);
    doc::Picture jpeg = makePicture("JPEG", 60, 30);
    ASSERT_EQ(jpeg.type, QStringLiteral("jpeg"));
    editor.insertPicture(jpeg);
    EXPECT_EQ(editor.line(0), QStringLiteral("   ") + QChar(QChar::ObjectReplacementCharacter));
    EXPECT_EQ(editor.textLength(), 5);

    QTextCharFormat format = formatAt(document, 3);
    ASSERT_TRUE(format.isImageFormat());
    doc::Picture kept = doc::pictureOf(format.toImageFormat());
    EXPECT_EQ(kept.data, jpeg.data);
    EXPECT_EQ(kept.type, QStringLiteral("jpeg"));
    EXPECT_DOUBLE_EQ(kept.widthPoints, 45);
    EXPECT_DOUBLE_EQ(kept.heightPoints, 22.5);
    QVariant resource = document.resource(QTextDocument::ImageResource,
                                          QUrl(format.toImageFormat().name()));
    EXPECT_EQ(resource.value<QImage>().size(), QSize(60, 30));

    EXPECT_THROW(editor.insertPicture(doc::Picture{QByteArray("not a picture"), QStringLiteral("png"), 0, 0}),
                 std::exception);
    doc::Picture png = makePicture("PNG");
    EXPECT_EQ(png.type, QStringLiteral("png"));
    png.type = QStringLiteral("jpeg"); // bytes and stated type disagree
    EXPECT_THROW(editor.insertPicture(png), std::exception);
}

TEST(RichEdit, APictureFileDrawnFinerThanTheScreenShowsAtTheSizeItsResolutionGives) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        int dotsPerInch;
        double widthPoints; // as shown, for 600 × 300 pixels
        double heightPoints;
    };
    const Case cases[] = {
        {72, 450, 225}, // coarser than the screen: one pixel to each of the document's
        {96, 450, 225}, // the screen's own
        {288, 150, 75}, // three times finer: a third of the size, all its pixels kept
        {600, 72, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dotsPerInch);
        QImage image(600, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(qRound(c.dotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(c.dotsPerInch / 0.0254));
        const QString file = folder.filePath(QStringLiteral("%1.jpg").arg(c.dotsPerInch));
        ASSERT_TRUE(image.save(file, "JPEG"));

        QTextDocument document;
        RichEdit editor(document);
        editor.insertPicture(doc::readPictureFile(file));
        const QTextImageFormat shown = formatAt(document, 0).toImageFormat();
        EXPECT_NEAR(doc::pixelsToPoints(shown.width()), c.widthPoints, 0.01);
        EXPECT_NEAR(doc::pixelsToPoints(shown.height()), c.heightPoints, 0.01);
        const QVariant resource =
            document.resource(QTextDocument::ImageResource, QUrl(shown.name()));
        EXPECT_EQ(resource.value<QImage>().size(), QSize(600, 300));
    }
}

// A line appended with its runs is the same document, fragment for fragment, as the line
// appended and each run selected and merged in turn, whatever the runs look like.
TEST(RichEdit, ALineWithRunsIsTheLineWithEachRunMergedOverIt) {
    QTextCharFormat sub;
    doc::setScript(sub, doc::Script::Subscript);
    doc::setFontName(sub, QStringLiteral("Times New Roman"));
    QTextCharFormat super;
    doc::setScript(super, doc::Script::Superscript);
    QTextCharFormat normalScript; // merging it changes nothing the caret does not have
    doc::setScript(normalScript, doc::Script::Normal);
    struct Case {
        const char* what;
        QString text;
        std::vector<LineRun> runs;
    };
    const Case cases[] = {
        {"no runs", QStringLiteral("σ = N/A ≤ f"), {}},
        {"runs out of order", QStringLiteral("Ann mm2"), {{6, 1, super}, {1, 1, sub}}},
        {"a run at each end", QStringLiteral("abc"), {{0, 1, sub}, {2, 1, super}}},
        {"the whole line", QStringLiteral("abc"), {{0, 3, sub}}},
        {"adjacent runs alike", QStringLiteral("abcd"), {{1, 1, sub}, {2, 1, sub}}},
        {"a run that changes nothing", QStringLiteral("abcd"), {{1, 2, normalScript}}},
        {"overlapping runs: the later wins", QStringLiteral("abcd"), {{0, 3, sub}, {1, 3, super}}},
        {"an empty run changes the caret", QStringLiteral("abcd"), {{2, 0, sub}}},
        {"a run past the end", QStringLiteral("ab"), {{1, 5, super}}},
        {"two paragraphs", QStringLiteral("ab\rcd"), {{0, 1, sub}, {3, 1, super}}},
        {"an empty line", QString(), {}},
    };
    for (const Case& c : cases) {
        QTextCharFormat caret;
        caret.setForeground(QColor(0, 128, 0));
        caret.setFontPointSize(12);

        QTextDocument merged;
        RichEdit byHand(merged);
        byHand.appendLine(QStringLiteral("before"));
        byHand.setCaretFormat(caret);
        const int base = byHand.lineIndex(byHand.lineCount());
        byHand.appendLine(c.text);
        for (const LineRun& run : c.runs) {
            byHand.select(base + run.start, run.length);
            byHand.mergeSelectionFormat(run.changes);
        }
        byHand.moveCaretToEnd();

        QTextDocument oneGo;
        RichEdit withRuns(oneGo);
        withRuns.appendLine(QStringLiteral("before"));
        withRuns.setCaretFormat(caret);
        withRuns.appendLine(c.text, c.runs);

        EXPECT_EQ(withRuns.text(), byHand.text()) << c.what;
        EXPECT_EQ(withRuns.caretFormat(), byHand.caretFormat()) << c.what;
        EXPECT_EQ(withRuns.selStart(), byHand.selStart()) << c.what;
        QTextBlock a = merged.begin();
        QTextBlock b = oneGo.begin();
        for (; a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
            EXPECT_EQ(b.charFormat(), a.charFormat()) << c.what;
            QTextBlock::iterator i = a.begin();
            QTextBlock::iterator j = b.begin();
            for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
                EXPECT_EQ(j.fragment().text(), i.fragment().text()) << c.what;
                EXPECT_EQ(j.fragment().charFormat(), i.fragment().charFormat()) << c.what;
            }
            EXPECT_TRUE(i.atEnd() && j.atEnd()) << c.what;
        }
        EXPECT_FALSE(a.isValid() || b.isValid()) << c.what;
    }
}
