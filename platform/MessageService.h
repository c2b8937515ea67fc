// Message dialogs. The plug-in shows messages through a MessageService: Qt dialogs where
// windows can be shown (QtDialogs.h), a scripted service in tests, and a headless one in
// batch runs and wherever no window can be shown. A plain fallback box exists for the case
// where the dialog service cannot show anything.
#pragma once

#include <QString>

#include <deque>
#include <vector>

namespace tarvik {

enum class MessageType { Information, Warning, Error, Confirmation };
enum class MessageButton { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString caption;
    QString text;
    MessageType type = MessageType::Information;
    std::vector<MessageButton> buttons;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the message, waits until it is closed and returns the pressed button.
    virtual MessageButton show(const MessageRequest& request) = 0;
};

// Records every message and answers from a queue; with an empty queue it presses the
// request's last button (No for a Yes/No question, Ok for information).
class ScriptedMessageService : public MessageService {
public:
    MessageButton show(const MessageRequest& request) override;

    void queueAnswer(MessageButton button) { m_answers.push_back(button); }
    const std::vector<MessageRequest>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    std::vector<MessageRequest> m_shown;
    std::deque<MessageButton> m_answers;
};

// Shows nothing: writes the message to standard error and the crash reporter's log, and
// presses the last button, the safe answer (Ok, No, or Cancel when a question offers it).
class HeadlessMessageService : public MessageService {
public:
    MessageButton show(const MessageRequest& request) override;
};

// The dialog service; null until a service is installed (then the plain box serves). The
// caller keeps the service alive.
MessageService* dialogService();
void setDialogService(MessageService* service);

// The plain message box used when the dialog service fails; the headless one unless replaced.
MessageService& plainMessageBox();
void setPlainMessageBox(MessageService* service);

} // namespace tarvik
