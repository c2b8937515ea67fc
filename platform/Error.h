// The one exception type of the plug-in: a failure with a message a person can act on.
#pragma once

#include <QString>

#include <stdexcept>

namespace tarvik {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// The message of any exception, as text: an Error's own, what() of a standard one.
QString exceptionMessage(const std::exception_ptr& error);
// The class name shown in crash reports.
QString exceptionClassName(const std::exception_ptr& error);

} // namespace tarvik
