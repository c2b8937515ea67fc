// A fresh host folder with the shipped approval-form template, a chosen office version, the
// messages shown, and the next office document aimed at a file of the test's folder.
#pragma once

#include "HostFolderTest.h"
#include "WindowTestSupport.h"

#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/Registry.h"
#include "platform/office/OfficeHandOff.h"

#include <QFile>

namespace tarvik::test {

class OfficeTest : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        QFile::copy(QStringLiteral(TARVIK_APPROVAL_TEMPLATE),
                    HostFolder() + QStringLiteral("报审表.doc"));
    }
    void TearDown() override {
        Registry::instance().reset();
        aimNextOfficeDocument(QString());
    }
    // Only this version of the application is installed; 0 for none.
    void installOnly(const char* application, int version) {
        Registry::instance().clear();
        if (version > 0) {
            Registry::instance().addKey(
                RegistryHive::LocalMachine,
                QStringLiteral("\\SoftWare\\Microsoft\\Office\\%1.0\\%2\\InstallRoot\\")
                    .arg(version)
                    .arg(QLatin1String(application)));
        }
    }
    void writePara(const QString& text) {
        writeFile(HostFolder() + QStringLiteral("para.ini"), toCp936(text));
    }
    // The file the next office document is written to.
    QString aimAt(const QString& name) {
        const QString path = m_host.filePath(name);
        aimNextOfficeDocument(path);
        return path;
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const MessageRequest& request : m_messages.shown()) {
            texts << request.text;
        }
        return texts;
    }

    ScriptedMessageService m_messages;
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
};

} // namespace tarvik::test
