// Message dialogs. The plug-in shows messages through a MessageService: Qt dialogs in a
// desktop session, a scripted service in tests and batch runs. A plain fallback box exists
// for the case where the dialog service cannot show anything.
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

// Writes the message to standard error and presses the last button.
class ConsoleMessageService : public MessageService {
public:
    MessageButton show(const MessageRequest& request) override;
};

// The dialog service; null until a service is installed. The caller keeps the service alive.
MessageService* dialogService();
void setDialogService(MessageService* service);

// The plain message box used when the dialog service fails; a console box unless replaced.
MessageService& plainMessageBox();
void setPlainMessageBox(MessageService* service);

} // namespace tarvik
