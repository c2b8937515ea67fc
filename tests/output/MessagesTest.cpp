#include "output/util/Messages.h"

#include "WindowTestSupport.h"

#include "platform/CrashReporter.h"
#include "platform/Error.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace tarvik;
using tarvik::test::ServiceScope;

namespace {

class FailingService : public MessageService {
public:
    MessageButton show(const MessageRequest&) override { throw Error(QStringLiteral("no skin")); }
};

} // namespace

TEST(Messages, ShowInfoUsesTheDialogAndFallsBackToThePlainBox) {
    ScriptedMessageService dialogs;
    ScriptedMessageService plain;
    {
        ServiceScope scope(&dialogs, nullptr, &plain);
        ShowInfo(QStringLiteral("数据已保存"));
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("数据已保存"));
    EXPECT_EQ(dialogs.shown()[0].type, MessageType::Information);
    EXPECT_EQ(dialogs.shown()[0].buttons, std::vector<MessageButton>{MessageButton::Ok});
    EXPECT_TRUE(plain.shown().empty());

    for (MessageService* broken : {static_cast<MessageService*>(nullptr),
                                   static_cast<MessageService*>(new FailingService)}) {
        ScriptedMessageService fallback;
        {
            ServiceScope scope(broken, nullptr, &fallback);
            EXPECT_NO_THROW(ShowInfo(QStringLiteral("x")));
        }
        ASSERT_EQ(fallback.shown().size(), 1u);
        EXPECT_EQ(fallback.shown()[0].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(fallback.shown()[0].type, MessageType::Warning);
        delete broken;
    }
}

TEST(Messages, AskNextStepAsksTheDialogService) {
    ScriptedMessageService dialogs;
    dialogs.queueAnswer(MessageButton::Yes);
    {
        ServiceScope scope(&dialogs);
        EXPECT_EQ(AskNextStep(QStringLiteral("是否存为默认值？")), MessageButton::Yes);
        EXPECT_EQ(AskNextStep(QStringLiteral("再问"), QuestionButtons::YesNoCancel),
                  MessageButton::Cancel);
    }
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("请选择下一步操作"));
    EXPECT_EQ(dialogs.shown()[0].type, MessageType::Confirmation);
    EXPECT_EQ(dialogs.shown()[0].buttons,
              (std::vector<MessageButton>{MessageButton::Yes, MessageButton::No}));
    EXPECT_EQ(
        dialogs.shown()[1].buttons,
        (std::vector<MessageButton>{MessageButton::Yes, MessageButton::No, MessageButton::Cancel}));
}

TEST(Messages, AskNextStepFallsBackToThePlainBoxWhenTheDialogFails) {
    FailingService failing;
    ScriptedMessageService plain;
    plain.queueAnswer(MessageButton::Yes);
    ServiceScope scope(&failing, nullptr, &plain);
    EXPECT_EQ(AskNextStep(QStringLiteral("覆盖?")), MessageButton::Yes);
    ASSERT_EQ(plain.shown().size(), 1u);
    EXPECT_EQ(plain.shown()[0].caption, QStringLiteral("请选择下一步操作"));
}

TEST(Messages, AWindowsOwnMessageKeepsItsCaptionAndIconEvenInThePlainBox) {
    MessageRequest found{QStringLiteral("信息"),
                         QStringLiteral("查找的文本不存在."),
                         MessageType::Information,
                         {MessageButton::Ok}};
    ScriptedMessageService dialogs;
    FailingService failing;
    ScriptedMessageService plain;
    {
        ServiceScope scope(&dialogs, nullptr, &plain);
        EXPECT_EQ(ShowMessage(found), MessageButton::Ok);
    }
    {
        ServiceScope scope(&failing, nullptr, &plain);
        EXPECT_EQ(ShowMessage(found), MessageButton::Ok);
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    ASSERT_EQ(plain.shown().size(), 1u);
    for (const MessageRequest& shown : {dialogs.shown()[0], plain.shown()[0]}) {
        EXPECT_EQ(shown.caption, QStringLiteral("信息"));
        EXPECT_EQ(shown.type, MessageType::Information);
    }
}

TEST(Messages, ShowSystemMessageUsesThePlainBoxWithTheExclamationIcon) {
    ScriptedMessageService dialogs;
    ScriptedMessageService plain;
    ServiceScope scope(&dialogs, nullptr, &plain);
    ShowSystemMessage(QStringLiteral("数据非法！"));
    EXPECT_TRUE(dialogs.shown().empty());
    ASSERT_EQ(plain.shown().size(), 1u);
    EXPECT_EQ(plain.shown()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(plain.shown()[0].type, MessageType::Warning);
    EXPECT_EQ(plain.shown()[0].buttons, std::vector<MessageButton>{MessageButton::Ok});
}

// Where no window can be shown nobody can answer: questions get their safe answer at once, and
// every message goes to standard error and the error log instead of waiting or throwing.
class HeadlessMessages : public test::CrashReporterTest {};

TEST_F(HeadlessMessages, QuestionsAreAnsweredNoOrCancelAndLogged) {
    ServiceScope none(nullptr);
    testing::internal::CaptureStderr();
    MessageButton yesNo = AskNextStep(QStringLiteral("是否存为默认值？"));
    MessageButton yesNoCancel =
        AskNextStep(QStringLiteral("即将退出，需要保存计算书吗？"), QuestionButtons::YesNoCancel);
    QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(yesNo, MessageButton::No);
    EXPECT_EQ(yesNoCancel, MessageButton::Cancel);
    for (const QString& text : {err, log()}) {
        EXPECT_TRUE(text.contains(
            QStringLiteral("请选择下一步操作: 是否存为默认值？ [no window can ask: answered No]")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("需要保存计算书吗？ [no window can ask: answered "
                                                 "Cancel]")))
            << text.toStdString();
    }
}

TEST_F(HeadlessMessages, InformationGoesToStandardErrorAndTheLog) {
    ServiceScope none(nullptr);
    testing::internal::CaptureStderr();
    ShowInfo(QStringLiteral("图片不存在！"));
    QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(err.contains(QStringLiteral("提示信息: 图片不存在！"))) << err.toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("提示信息: 图片不存在！"))) << log().toStdString();
}

TEST(Messages, ChineseNumerals) {
    const std::pair<int, const char*> cases[] = {
        {1, "一"}, {9, "九"}, {10, "十"}, {11, "十一"}, {15, "十五"},
    };
    for (auto [n, expected] : cases) {
        QString numeral;
        ChineseNumeral(n, numeral);
        EXPECT_EQ(numeral, QString::fromUtf8(expected)) << n;
    }
    for (int n : {0, -1, 16, 100}) {
        QString numeral = QStringLiteral("unchanged");
        ChineseNumeral(n, numeral);
        EXPECT_EQ(numeral, QStringLiteral("unchanged")) << n;
    }
}

TEST(Messages, OfficeVersionsComeFromTheRegistry) {
    Registry& registry = Registry::instance();
    EXPECT_EQ(WordVersion(), 12);
    EXPECT_EQ(ExcelVersion(), 12);
    registry.clear();
    EXPECT_EQ(WordVersion(), 0);
    registry.addKey(RegistryHive::LocalMachine,
                    QStringLiteral("\\SoftWare\\Microsoft\\Office\\9.0\\Word\\InstallRoot\\"));
    registry.addKey(RegistryHive::LocalMachine,
                    QStringLiteral("\\SoftWare\\Microsoft\\Office\\11.0\\Word\\InstallRoot\\"));
    registry.addKey(RegistryHive::LocalMachine,
                    QStringLiteral("\\SoftWare\\Microsoft\\Office\\8.0\\Excel\\InstallRoot\\"));
    EXPECT_EQ(WordVersion(), 11);
    EXPECT_EQ(ExcelVersion(), 8);
    registry.reset();
}

// The earlier build's approval form does not test version 12.
TEST(Messages, TheEarlierWordTestSkipsVersion12) {
    Registry& registry = Registry::instance();
    registry.clear();
    registry.addKey(RegistryHive::LocalMachine,
                    QStringLiteral("\\SoftWare\\Microsoft\\Office\\12.0\\Word\\InstallRoot\\"));
    EXPECT_EQ(WordVersion(), 12);
    EXPECT_EQ(WordVersionBefore12(), 0);
    registry.addKey(RegistryHive::LocalMachine,
                    QStringLiteral("\\SoftWare\\Microsoft\\Office\\10.0\\Word\\InstallRoot\\"));
    EXPECT_EQ(WordVersionBefore12(), 10);
    registry.reset();
}
