#include "Messages.h"

#include "platform/Registry.h"

#include <QCoreApplication>

namespace tarvik {
namespace {

void letPendingMessagesRun() {
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
}

MessageButton safeAnswer(const MessageRequest& request) {
    return request.buttons.empty() ? MessageButton::Ok : request.buttons.back();
}

// The plain box; when even that fails, the logged safe answer.
MessageButton showPlain(const MessageRequest& request) noexcept {
    try {
        return plainMessageBox().show(request);
    } catch (...) {
        try {
            HeadlessMessageService().show(request);
        } catch (...) {
        }
        return safeAnswer(request);
    }
}

// The dialog service, falling back to the plain box when there is none or it fails;
// fallbackType is the plain box's icon.
MessageButton showWithFallback(MessageRequest request, MessageType fallbackType) noexcept {
    if (MessageService* service = dialogService()) {
        try {
            MessageButton pressed = service->show(request);
            letPendingMessagesRun();
            return pressed;
        } catch (...) {
        }
    }
    request.type = fallbackType;
    return showPlain(request);
}

// The versions from newest down to 8 whose key exists first.
int officeVersion(const char* application, int newest = 12) {
    for (int version = newest; version >= 8; --version) {
        QString key = QStringLiteral("\\SoftWare\\Microsoft\\Office\\%1.0\\%2\\InstallRoot\\")
                          .arg(version)
                          .arg(QLatin1String(application));
        if (Registry::instance().keyExists(RegistryHive::LocalMachine, key)) {
            return version;
        }
    }
    return 0;
}

} // namespace

void ShowInfo(const QString& message) {
    showWithFallback(
        {QStringLiteral("提示信息"), message, MessageType::Information, {MessageButton::Ok}},
        MessageType::Warning);
}

MessageButton AskNextStep(const QString& message, QuestionButtons buttons) {
    MessageRequest request{QStringLiteral("请选择下一步操作"),
                           message,
                           MessageType::Confirmation,
                           {MessageButton::Yes, MessageButton::No}};
    if (buttons == QuestionButtons::YesNoCancel) {
        request.buttons.push_back(MessageButton::Cancel);
    }
    return ShowMessage(request);
}

MessageButton ShowMessage(const MessageRequest& request) {
    return showWithFallback(request, request.type);
}

void ShowSystemMessage(const QString& message) {
    showPlain({QStringLiteral("提示信息"), message, MessageType::Warning, {MessageButton::Ok}});
}

void ChineseNumeral(int n, QString& numeral) {
    static const char* const kNumerals[] = {"一", "二", "三",   "四",   "五",   "六",   "七",  "八",
                                            "九", "十", "十一", "十二", "十三", "十四", "十五"};
    if (n >= 1 && n <= 15) {
        numeral = QString::fromUtf8(kNumerals[n - 1]);
    }
}

int WordVersion() {
    return officeVersion("Word");
}
int WordVersionBefore12() {
    return officeVersion("Word", 11);
}
int ExcelVersion() {
    return officeVersion("Excel");
}

} // namespace tarvik
