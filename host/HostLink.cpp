#include "HostLink.h"

#include "platform/Codepage.h"

namespace tarvik {
namespace {

THostWindow* g_hostWindow = nullptr;

// The crash reporter's own header line is not forwarded.
constexpr qsizetype kSkippedReportCharacters = 15;

} // namespace

QByteArray composeHostReport(const QString& message, const QString& reportText) {
    return toCp936(message + QLatin1Char('$') + reportText.mid(kSkippedReportCharacters));
}

void sendToHostWindow(const THostWindow* window, const QByteArray& text) {
    if (!window || !window->Receive) {
        return;
    }
    TCopyDataStruct data{};
    data.Identifier = 0;
    data.ByteCount = static_cast<uint32_t>(text.size() + 1);
    data.Data = text.constData(); // QByteArray keeps a terminating zero
    window->Receive(window->Context, 0, &data);
}

void setHostWindow(THostWindow* window) {
    g_hostWindow = window;
}
THostWindow* hostWindow() {
    return g_hostWindow;
}

void TExceptObj::OnExceptionNotify(const CrashRecord& record) const {
    sendToHostWindow(g_hostWindow, composeHostReport(record.message, record.reportText));
}

} // namespace tarvik
