// How the desktop host's windows talk to a person: through the installed message service (the
// Qt boxes on a display, a scripted one in tests), else the plain box, which on a machine
// without a display only logs and takes the safe answer.
#pragma once

#include "platform/MessageService.h"

#include <QString>

namespace tarvik::desk {

inline MessageButton showMessage(const MessageRequest& request) {
    MessageService* service = dialogService();
    return (service ? *service : plainMessageBox()).show(request);
}

inline void showInfo(const QString& text) {
    showMessage({QStringLiteral("提示信息"), text, MessageType::Information, {MessageButton::Ok}});
}

inline void showError(const QString& text) {
    showMessage({QStringLiteral("错误"), text, MessageType::Error, {MessageButton::Ok}});
}

} // namespace tarvik::desk
