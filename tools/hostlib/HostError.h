// A mistake in how the program was called: the message says what to type instead.
#pragma once

#include "platform/Error.h"

namespace tarvik::hostlib {

class UsageError : public Error {
public:
    using Error::Error;
};

} // namespace tarvik::hostlib
