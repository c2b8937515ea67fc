#include "MessageService.h"

#include "CrashReporter.h"

namespace tarvik {
namespace {

MessageService* g_dialogService = nullptr;
MessageService* g_plainBox = nullptr;

MessageButton lastButton(const MessageRequest& request) {
    return request.buttons.empty() ? MessageButton::Ok : request.buttons.back();
}

QString buttonName(MessageButton button) {
    switch (button) {
    case MessageButton::Ok:
        return QStringLiteral("OK");
    case MessageButton::Yes:
        return QStringLiteral("Yes");
    case MessageButton::No:
        return QStringLiteral("No");
    case MessageButton::Cancel:
        return QStringLiteral("Cancel");
    }
    return QString();
}

} // namespace

MessageButton ScriptedMessageService::show(const MessageRequest& request) {
    m_shown.push_back(request);
    if (m_answers.empty()) {
        return lastButton(request);
    }
    MessageButton answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

MessageButton HeadlessMessageService::show(const MessageRequest& request) {
    MessageButton answer = lastButton(request);
    QString line = request.caption + QStringLiteral(": ") + request.text;
    if (request.buttons.size() > 1) {
        line += QStringLiteral(" [no window can ask: answered %1]").arg(buttonName(answer));
    }
    logNotice(line);
    return answer;
}

MessageService* dialogService() {
    return g_dialogService;
}
void setDialogService(MessageService* service) {
    g_dialogService = service;
}

MessageService& plainMessageBox() {
    static HeadlessMessageService headless;
    return g_plainBox ? *g_plainBox : headless;
}

void setPlainMessageBox(MessageService* service) {
    g_plainBox = service;
}

} // namespace tarvik
