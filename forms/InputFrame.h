// What the inputs of a module form ask of the frame they sit in. The module forms of both builds
// share their inputs (ranges, lists, section kinds, enabling rules); only the frame around them
// differs, and each frame offers these services in its own way.
#pragma once

#include <QString>

#include <functional>
#include <unordered_map>

class QEvent;
class QLineEdit;
class QObject;

namespace tarvik {

class InputFrame {
public:
    virtual ~InputFrame() = default;

    // The user changed something the item does not track itself.
    virtual void markDataChanged() = 0;
    // Whether the edit's text is a number from lower to upper (both included); otherwise the
    // user has been told and the edit has the focus. Never raises.
    virtual bool CheckRange(QLineEdit* edit, double lower, double upper) = 0;
    // Runs handler when the plain edit is left for another control of its window, and when the
    // frame checks its inputs. Replaces the edit's previous exit handler.
    virtual void setExitHandler(QLineEdit* edit, std::function<void()> handler) = 0;
};

// The range check of a plain edit with its three messages (empty, no number, out of range with
// both bounds in their shortest form); the failed edit takes the focus and, when selectText,
// has its text selected. Whether the text passed; raises nothing of its own.
bool checkEditRange(QLineEdit* edit, double lower, double upper, bool selectText);

// The exit handlers of a frame's plain edits. The frame is the edits' event filter and hands
// their focus losses here.
class ExitHandlers {
public:
    // Keeps handler for the edit and makes frame the edit's event filter; the entry goes with
    // the edit.
    void set(QLineEdit* edit, std::function<void()> handler, QObject& frame);
    // Runs the edit's handler; whether it has one.
    bool run(const QObject* edit) const;
    bool has(const QObject* edit) const { return m_handlers.count(edit) != 0; }
    // For the frame's event filter: runs the edit's handler when the event is a focus loss to
    // another control of the window (a message box or menu taking the keyboard is no leaving).
    void onEvent(const QObject* edit, const QEvent& event) const;

private:
    std::unordered_map<const QObject*, std::function<void()>> m_handlers;
};

} // namespace tarvik
