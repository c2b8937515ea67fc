// Every operation the host calls runs through guarded(): an exception never crosses the
// interface; it goes to the crash reporter (and so to the host window) and the operation
// returns its empty result.
#pragma once

#include "platform/CrashReporter.h"

#include <tarvik/tarvik.h>

#include <QString>

#include <exception>
#include <type_traits>

namespace tarvik {

template <class Operation, class Result = std::invoke_result_t<Operation>>
Result guarded(const char* name, Operation&& operation, Result fallback = Result()) noexcept {
    try {
        return operation();
    } catch (...) {
        reportException(std::current_exception(), QString::fromLatin1(name));
        return fallback;
    }
}

template <class Operation>
void guardedVoid(const char* name, Operation&& operation) noexcept {
    try {
        operation();
    } catch (...) {
        reportException(std::current_exception(), QString::fromLatin1(name));
    }
}

bool sameGuid(const TGuid* a, const TGuid& b);

} // namespace tarvik
