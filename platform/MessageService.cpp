#include "MessageService.h"

#include <QTextStream>

#include <cstdio>

namespace tarvik {
namespace {

MessageService* g_dialogService = nullptr;
MessageService* g_plainBox = nullptr;

MessageButton lastButton(const MessageRequest& request) {
    return request.buttons.empty() ? MessageButton::Ok : request.buttons.back();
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

MessageButton ConsoleMessageService::show(const MessageRequest& request) {
    QTextStream err(stderr);
    err << request.caption << ": " << request.text << Qt::endl;
    return lastButton(request);
}

MessageService* dialogService() {
    return g_dialogService;
}
void setDialogService(MessageService* service) {
    g_dialogService = service;
}

MessageService& plainMessageBox() {
    static ConsoleMessageService console;
    return g_plainBox ? *g_plainBox : console;
}

void setPlainMessageBox(MessageService* service) {
    g_plainBox = service;
}

} // namespace tarvik
