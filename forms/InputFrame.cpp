/*
 * Holds the plain-edit range check and the registry of exit handlers a frame keeps for its edits.
 * A frame calls set for each edit and forwards the edits' events to onEvent from its event filter.
 * It can also call run directly when it checks its inputs.
 */
#include "InputFrame.h"

#include "output/util/Messages.h"
#include "platform/Numbers.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <optional>

namespace tarvik {

bool checkEditRange(QLineEdit* edit, double lower, double upper, bool selectText) {
    // Every failure path shows its message, moves the focus back to the edit when there is one,
    // and yields false.
    auto fail = [&](const QString& message) {
        ShowInfo(message);
        if (edit) {
            edit->setFocus(Qt::OtherFocusReason);
            if (selectText) {
                edit->selectAll();
            }
        }
        return false;
    };
    // A null edit reads as empty text, so it fails with the empty message.
    const QString text = edit ? edit->text() : QString();
    if (text.isEmpty()) {
        return fail(QStringLiteral("输入不能为空！"));
    }
    const std::optional<double> value = parseFloat(text);
    if (!value) {
        return fail(QStringLiteral("输入数据出错，或超出数据范围！"));
    }
    // Both bounds count as inside: with 1 and 10, the value 10 passes and 10.5 fails.
    if (*value < lower || *value > upper) {
        return fail(QStringLiteral("请输入 ") + formatGeneral(lower) + QStringLiteral(" 到 ") +
                    formatGeneral(upper) + QStringLiteral(" 之间的数！"));
    }
    return true;
}

void ExitHandlers::set(QLineEdit* edit, std::function<void()> handler, QObject& frame) {
    if (!edit) {
        return;
    }
    // The destroyed hook and the event filter are installed only on the first set for an edit;
    // later calls just replace the handler.
    if (!has(edit)) {
        QObject::connect(edit, &QObject::destroyed, &frame,
                         [this](QObject* gone) { m_handlers.erase(gone); });
        edit->installEventFilter(&frame);
    }
    m_handlers[edit] = std::move(handler);
}

bool ExitHandlers::run(const QObject* edit) const {
    auto handler = m_handlers.find(edit);
    if (handler == m_handlers.end()) {
        return false;
    }
    handler->second();
    return true;
}

void ExitHandlers::onEvent(const QObject* edit, const QEvent& event) const {
    if (event.type() != QEvent::FocusOut) {
        return;
    }
    const auto reason = static_cast<const QFocusEvent&>(event).reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        return;
    }
    run(edit);
}

} // namespace tarvik
