// What LibreOffice (libreoffice-writer-nogui, installed by scripts/install-deps) makes of a
// document: proof that another word processor opens what we write.
#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

namespace tarvik::test {

// The LibreOffice program; empty when it is not installed.
inline QString sofficeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Converts the file with LibreOffice through the filter ("txt:Text", "pdf", "rtf") into a
// folder below the work folder; the result's bytes, or empty (and a test failure) on failure.
// LibreOffice runs with a profile of its own in the work folder, so that it runs headless even
// as root and beside another one.
inline QByteArray convertWithLibreOffice(const QString& soffice, const QString& input,
                                         const QString& filter, const QString& extension,
                                         const QString& workFolder) {
    QString outDir = QDir(workFolder).filePath(QStringLiteral("out-") + extension);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), workFolder);
    process.setProcessEnvironment(environment);
    process.start(
        soffice,
        {QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(QDir(workFolder).filePath(QStringLiteral("profile"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir, input});
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "soffice did not finish";
        return {};
    }
    QByteArray result =
        readFile(outDir + u'/' + QFileInfo(input).completeBaseName() + u'.' + extension);
    EXPECT_FALSE(result.isEmpty()) << process.readAllStandardError().toStdString()
                                   << process.readAllStandardOutput().toStdString();
    return result;
}

} // namespace tarvik::test
