#include "CrashReporter.h"

#include "Error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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
        appendToLog(record.reportText.toUtf8() + "\r\n");
    } catch (...) {
        std::fputs("tarvik: an error could not be reported\n", stderr);
    }
}

void CrashReporter::log(const QString& text) noexcept {
    try {
        appendToLog((QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text +
                     QStringLiteral("\r\n"))
                        .toUtf8());
    } catch (...) {
    }
}

void CrashReporter::appendToLog(const QByteArray& entry) noexcept {
    if (m_logFile.isEmpty()) {
        return;
    }
    try {
        // A host that fails in a loop would otherwise fill the disk. A report larger than the
        // limit still goes whole into a fresh log.
        qint64 size = QFileInfo(m_logFile).size();
        if (size > 0 && size + entry.size() > m_logLimit) {
            QString previous = m_logFile + QLatin1String(kPreviousLogSuffix);
            QFile::remove(previous);
            QFile::rename(m_logFile, previous);
        }
        QFile file(m_logFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(entry);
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

void logNotice(const QString& text) noexcept {
    try {
        QTextStream(stderr) << "tarvik: " << text << Qt::endl;
    } catch (...) {
    }
    if (g_reporter) {
        g_reporter->log(text);
    }
}

} // namespace tarvik
