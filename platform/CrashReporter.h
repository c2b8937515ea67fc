// Catches what escapes an entry point or a form handler: composes a report, hands it to the
// notification handler (which forwards it to the host) and then appends it to the log file.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

namespace tarvik {

struct CrashRecord {
    QString operation;      // the entry point or handler the exception escaped from
    QString exceptionClass; // the exception's class name
    QString message;        // the exception's message text
    QString reportText;     // the whole report; its first line is kReportHeader
};

class CrashReporter {
public:
    // The report's first line, exactly 15 characters with its line end; the forwarded part of a
    // report starts after it.
    static constexpr const char* kReportHeader = "Error report:\r\n";

    using Notification = std::function<void(const CrashRecord&)>;

    void setNotification(Notification notification) { m_notification = std::move(notification); }
    // A log that a report would take past this size is first renamed to the log's name with
    // kPreviousLogSuffix (replacing the one before), so the two files keep about twice this.
    static constexpr qint64 kDefaultLogLimit = 1024 * 1024;
    static constexpr const char* kPreviousLogSuffix = ".1";

    // Reports are appended to this file; an empty path logs nothing.
    void setLogFile(const QString& path) { m_logFile = path; }
    void setLogLimit(qint64 bytes) { m_logLimit = bytes; }

    // Handles the exception: never throws, whatever the notification or the log do.
    void report(const std::exception_ptr& error, const QString& operation) noexcept;

    static CrashRecord compose(const std::exception_ptr& error, const QString& operation);

    // Appends a time-stamped line to the log: what the plug-in did in a person's stead, such
    // as a question it answered itself because no window could ask it.
    void log(const QString& text) noexcept;

private:
    void appendToLog(const QByteArray& entry) noexcept;

    Notification m_notification;
    QString m_logFile;
    qint64 m_logLimit = kDefaultLogLimit;
};

// The process-wide reporter, created when the library loads; null before and after.
CrashReporter* crashReporter();
void setCrashReporter(CrashReporter* reporter);

// Reports the exception through the process-wide reporter, or to standard error when there
// is none. Never throws.
void reportException(const std::exception_ptr& error, const QString& operation) noexcept;

// Writes the line to standard error and to the process-wide reporter's log, if any. Never
// throws.
void logNotice(const QString& text) noexcept;

} // namespace tarvik
