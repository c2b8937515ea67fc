// Guards for code the plug-in runs on someone else's call: the host's entry points, and the
// slots and event handlers of the plug-in's windows. An exception never leaves a guard; it
// goes to the crash reporter (and so to the host window) and the guarded call returns its
// fallback. Qt's event loop is not exception safe, so no handler of a window may let one out.
#pragma once

#include "platform/CrashReporter.h"

#include <QEvent>
#include <QObject>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

namespace tarvik {

namespace guard_detail {
inline QString operationName(const char* name) {
    return QString::fromLatin1(name);
}
inline const QString& operationName(const QString& name) {
    return name;
}
} // namespace guard_detail

// name is a string literal or a QString; a literal becomes text only when something failed.
template <class Name, class Operation, class Result = std::invoke_result_t<Operation>>
Result guarded(const Name& name, Operation&& operation, Result fallback = Result()) noexcept {
    try {
        return operation();
    } catch (...) {
        reportException(std::current_exception(), guard_detail::operationName(name));
        return fallback;
    }
}

template <class Name, class Operation>
void guardedVoid(const Name& name, Operation&& operation) noexcept {
    try {
        operation();
    } catch (...) {
        reportException(std::current_exception(), guard_detail::operationName(name));
    }
}

// A slot for QObject::connect that runs handler inside a guard named name (a string literal:
// the pointer is kept). Args are the signal arguments the handler takes, none by default:
//   connect(action, &QAction::triggered, this, guardedSlot("Act_save", [this] { save(); }));
//   connect(box, &QComboBox::currentIndexChanged, this,
//           guardedSlot<int>("cbSizeChange", [this](int index) { applySize(index); }));
template <class... Args, class Handler> auto guardedSlot(const char* name, Handler handler) {
    return [name, handler = std::move(handler)](Args... args) mutable {
        guardedVoid(name, [&] { handler(std::forward<Args>(args)...); });
    };
}

// A window class whose every event handler runs inside a guard: all of QWidget's handlers
// (paint, mouse, key, show, close, ...) and queued slot calls are dispatched from event(), so
// guarding it guards them all. Slots called directly by a signal still need guardedSlot.
//   class Tform_picture01 : public GuardedEvents<QDialog> { Q_OBJECT ... };
template <class Base> class GuardedEvents : public Base {
public:
    using Base::Base;

    bool eventFilter(QObject* watched, QEvent* event) override {
        return guarded(
            eventHandlerName(event), [&] { return Base::eventFilter(watched, event); }, true);
    }

protected:
    bool event(QEvent* event) override {
        return guarded(
            eventHandlerName(event), [&] { return Base::event(event); }, true);
    }

private:
    QString eventHandlerName(const QEvent* event) const {
        return QString::fromLatin1(this->metaObject()->className()) +
               QStringLiteral(".event(%1)").arg(static_cast<int>(event->type()));
    }
};

} // namespace tarvik
