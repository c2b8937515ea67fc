// The preview on a real X server: what only a display does (window activation, focus, the
// shortcuts of the menu's actions) works as a user meets it.
#include "PreviewFixture.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>

namespace tarvik::test {
namespace {

// Run apart, under xvfb-run, by the display cases of the preview's test program.
class OnDisplay : public PreviewTest {};

TEST_F(OnDisplay, TypingIntoTheReportAndSavingThroughTheShortcut) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    writeReport({QStringLiteral("正文")});
    window->showMaximized();
    // A bare X server has no window manager to activate the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }, 5000));
    // The window opens with the caret at the start of the text.
    EXPECT_EQ(editor->textCursor().position(), 0);

    QTest::keyClicks(editor, QStringLiteral("typed "));
    const QString path = HostFolder() + QStringLiteral("我的计算书/typed.doc");
    dialogs.queueAnswer(DialogAnswer::file(path));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].kind, DialogKind::SaveFile);
    QTextDocument saved;
    readRtf(readFile(path), saved);
    EXPECT_TRUE(saved.toPlainText().startsWith(QStringLiteral("typed 测试计算书")))
        << saved.toPlainText().toStdString();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("文件保存成功!")});
}

} // namespace
} // namespace tarvik::test
