// The link back to the host: the window that receives error reports and the forwarding of
// the crash reporter's notifications to it.
#pragma once

#include "platform/CrashReporter.h"

#include <tarvik/tarvik.h>

#include <QByteArray>
#include <QString>

namespace tarvik {

// The text sent to the host: message, "$", then the report from its 16th character on, in
// code page 936.
QByteArray composeHostReport(const QString& message, const QString& reportText);
// Sends the text to the window as a copied-data record: identifier 0, byte count including
// the terminating zero. A null window or receiver gets nothing.
void sendToHostWindow(const THostWindow* window, const QByteArray& text);

void setHostWindow(THostWindow* window);
THostWindow* hostWindow();

// The crash reporter's notification handler: forwards every report to the host window and
// leaves the reporter to carry on with its own handling.
class TExceptObj {
public:
    void OnExceptionNotify(const CrashRecord& record) const;
};

} // namespace tarvik
