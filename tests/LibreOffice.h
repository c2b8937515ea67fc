// Converting a file with LibreOffice (soffice, installed by scripts/install-deps), headless and
// with a profile of its own, so that it runs as root and beside another instance.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

namespace tarvik::test {

// The soffice program, or empty when LibreOffice is not installed.
inline QString sofficeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

struct Conversion {
    QString path;     // the converted file; empty when soffice did not make it
    QString messages; // what soffice said, for a failure's report
};

// Converts input with the filter ("csv:Text - txt - csv (StarCalc):44,34,76", "pdf", ...)
// into workFolder/out, with the profile in workFolder/profile. The result has the input's base
// name and the extension.
inline Conversion convertWithLibreOffice(const QString& input, const QString& filter,
                                         const QString& extension, const QString& workFolder) {
    const QString outFolder = workFolder + QStringLiteral("/out");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), workFolder);
    process.setProcessEnvironment(environment);
    process.start(sofficeProgram(),
                  {QStringLiteral("-env:UserInstallation=") +
                       QUrl::fromLocalFile(workFolder + QStringLiteral("/profile")).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"),
                   QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outFolder,
                   input});
    Conversion conversion;
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        conversion.messages = QStringLiteral("soffice did not finish");
        return conversion;
    }
    conversion.messages = QString::fromUtf8(process.readAllStandardError() +
                                            process.readAllStandardOutput());
    const QString made =
        outFolder + u'/' + QFileInfo(input).completeBaseName() + u'.' + extension;
    if (QFileInfo::exists(made)) {
        conversion.path = made;
    }
    return conversion;
}

} // namespace tarvik::test
