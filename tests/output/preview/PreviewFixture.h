// A preview window on a fresh host folder, with scripted message and common dialogs: a test
// plays the user through the window's actions and the answers it queues.
#pragma once

#include "HostFolderTest.h"

#include "framework/KxObj.h"
#include "framework/ReportWriter.h"
#include "output/preview/OutputFile.h"
#include "output/preview/ReportPreview.h"
#include "platform/CommonDialogs.h"
#include "platform/MessageService.h"
#include "platform/RichEdit.h"
#include "platform/rtf/Rtf.h"

#include <QAction>
#include <QTextDocument>

#include <memory>

namespace tarvik::test {

// An item whose report is its title and the given lines in the body style.
class LinesItem : public TKxObj {
public:
    QStringList lines;

    void WriteReport(RichEdit* editor) override {
        TKxObj::WriteReport(editor);
        for (const QString& line : lines) {
            AddLine(editor, line, 2, 3);
        }
    }
};

class PreviewTest : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        setDialogService(&messages);
        setCommonDialogs(&dialogs);
        window = std::make_unique<Tfm_outputfile>();
    }
    void TearDown() override {
        window.reset();
        setCommonDialogs(nullptr);
        setDialogService(nullptr);
    }

    QAction* action(const char* name) const {
        auto* found = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void trigger(const char* name) const { action(name)->trigger(); }

    // A short report in the writer's styles, as an item writes it.
    void writeReport(const QStringList& lines) const {
        LinesItem item;
        item.setCaption(QStringLiteral("测试"));
        item.lines = lines;
        writeReportInto(item, *window);
    }

    QStringList messageTexts() const {
        QStringList texts;
        for (const MessageRequest& request : messages.shown()) {
            texts << request.text;
        }
        return texts;
    }

    ScriptedMessageService messages;
    ScriptedDialogService dialogs;
    std::unique_ptr<Tfm_outputfile> window;
};

} // namespace tarvik::test
