#include "CrashReporter.h"

#include "Error.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace tarvik {
namespace {

CrashReporter* g_reporter = nullptr;

} // namespace

CrashRecord CrashReporter::compose(const std::exception_ptr& error, const QString& operation) {
    CrashRecord record;
    record.operation = operation;
    record.exceptionClass = exceptionClassName(error);
    record.message = exceptionMessage(error);
    QString text = QString::fromLatin1(kReportHeader);
    text += QStringLiteral("Operation: ") + operation + QStringLiteral("\r\n");
    text += QStringLiteral("Exception: ") + record.exceptionClass + QStringLiteral("\r\n");
    text += QStringLiteral("Message: ") + record.message + QStringLiteral("\r\n");
    text += QStringLiteral("Time: ") + QDateTime::currentDateTime().toString(Qt::ISODate) +
            QStringLiteral("\r\n");
    text += QStringLiteral("Process: ") + QString::number(::getpid()) + QStringLiteral("\r\n");
    record.reportText = text;
    return record;
}

void CrashReporter::report(const std::exception_ptr& error, const QString& operation) noexcept {
    try {
        CrashRecord record = compose(error, operation);
        if (m_notification) {
            try {
                m_notification(record);
            } catch (...) {
                // The host's side failed; the log below still keeps the report.
            }
        }
        appendToLog(record);
    } catch (...) {
        std::fputs("tarvik: an error could not be reported\n", stderr);
    }
}

void CrashReporter::appendToLog(const CrashRecord& record) noexcept {
    if (m_logFile.isEmpty()) {
        return;
    }
    try {
        QFile file(m_logFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(record.reportText.toUtf8());
            file.write("\r\n");
        }
    } catch (...) {
    }
}

CrashReporter* crashReporter() {
    return g_reporter;
}
void setCrashReporter(CrashReporter* reporter) {
    g_reporter = reporter;
}

void reportException(const std::exception_ptr& error, const QString& operation) noexcept {
    if (g_reporter) {
        g_reporter->report(error, operation);
        return;
    }
    try {
        QTextStream(stderr) << "tarvik: " << operation << ": " << exceptionMessage(error)
                            << Qt::endl;
    } catch (...) {
    }
}

} // namespace tarvik
