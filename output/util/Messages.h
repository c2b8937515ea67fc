// The two standard message dialogs and the small helpers every form uses.
#pragma once

#include "platform/MessageService.h"

#include <QString>

namespace tarvik {

// Information with a single OK button, caption "提示信息". Never fails: when the dialog service
// cannot show it, the plain message box does.
void ShowInfo(const QString& message);

enum class QuestionButtons { YesNo, YesNoCancel };
// A question, caption "请选择下一步操作"; returns the pressed button. Never fails and never
// waits for a person who cannot see it: without a dialog service (no window can be shown) the
// question is logged and answered No, or Cancel when offered; a failing dialog service gives
// way to the plain message box.
MessageButton AskNextStep(const QString& message, QuestionButtons buttons = QuestionButtons::YesNo);

// The system's plain message box: caption "提示信息", exclamation icon, one OK button. Never
// fails.
void ShowSystemMessage(const QString& message);

// Any other message (a window's own caption, icon and buttons), as AskNextStep shows it: the
// dialog service, else the plain box, else the logged safe answer. Never fails.
MessageButton ShowMessage(const MessageRequest& request);

// The Chinese numeral of 1 to 15 ("一" … "十五") into numeral; any other n leaves it unchanged.
void ChineseNumeral(int n, QString& numeral);

// The installed word-processor and spreadsheet versions: 12, 11, 10, 9, 8, or 0 for none.
int WordVersion();
// The same test without version 12, which the earlier build's approval form does not know.
int WordVersionBefore12();
int ExcelVersion();

} // namespace tarvik
