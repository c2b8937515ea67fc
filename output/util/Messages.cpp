#include "Messages.h"

#include "platform/Error.h"
#include "platform/Registry.h"

#include <QCoreApplication>

namespace tarvik {
namespace {

void letPendingMessagesRun() {
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
}

MessageService& requireDialogService() {
    MessageService* service = dialogService();
    if (!service) {
        throw Error(QStringLiteral("No message dialog is available"));
    }
    return *service;
}

int officeVersion(const char* application) {
    for (int version : {12, 11, 10, 9, 8}) {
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
    MessageRequest request{
        QStringLiteral("提示信息"), message, MessageType::Information, {MessageButton::Ok}};
    try {
        requireDialogService().show(request);
        letPendingMessagesRun();
    } catch (...) {
        try {
            request.type = MessageType::Warning;
            plainMessageBox().show(request);
        } catch (...) {
        }
    }
}

MessageButton AskNextStep(const QString& message) {
    MessageRequest request{QStringLiteral("请选择下一步操作"),
                           message,
                           MessageType::Information,
                           {MessageButton::Yes, MessageButton::No}};
    MessageButton pressed = requireDialogService().show(request);
    letPendingMessagesRun();
    return pressed;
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
int ExcelVersion() {
    return officeVersion("Excel");
}

} // namespace tarvik
