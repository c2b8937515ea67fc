// Helpers for tests of windows: services installed for one test, a crash reporter whose log
// and host reports a test reads, and a person's answer to the next modal window.
#pragma once

#include "TestSupport.h"

#include "platform/CommonDialogs.h"
#include "platform/CrashReporter.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tarvik::test {

// Installs message and dialog services for the life of the scope; null installs none.
struct ServiceScope {
    explicit ServiceScope(MessageService* messages, CommonDialogService* dialogs = nullptr,
                          MessageService* plain = nullptr) {
        setDialogService(messages);
        setPlainMessageBox(plain);
        setCommonDialogs(dialogs);
    }
    ~ServiceScope() {
        setDialogService(nullptr);
        setPlainMessageBox(nullptr);
        setCommonDialogs(nullptr);
    }
};

// A crash reporter, installed for the test, that logs into the test's folder and keeps the
// records it was given.
class CrashReporterTest : public TemporaryFolderTest {
protected:
    void SetUp() override {
        m_reporter.setLogFile(path("error.log"));
        m_reporter.setNotification(
            [this](const CrashRecord& record) { m_reports.push_back(record); });
        setCrashReporter(&m_reporter);
    }
    void TearDown() override { setCrashReporter(nullptr); }
    QString log() const { return QString::fromUtf8(readFile(path("error.log"))); }

    CrashReporter m_reporter;
    std::vector<CrashRecord> m_reports;
};

// Runs answer on the next modal window once it is up (a person at the screen), so that the
// call that opens it can be made right after.
inline void whenModalWindowOpens(std::function<void(QWidget&)> answer, int attempts = 200) {
    QTimer::singleShot(10, [answer = std::move(answer), attempts]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            answer(*modal);
        } else if (attempts > 0) {
            whenModalWindowOpens(std::move(answer), attempts - 1);
        }
    });
}

} // namespace tarvik::test
