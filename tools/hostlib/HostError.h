// The errors of a host. Failures of the work are tarvik::Error; a mistake in how the host was
// asked to do it is a UsageError, whose message says what to do instead.
#pragma once

#include "platform/Error.h"

namespace tarvik::hostlib {

class UsageError : public Error {
public:
    using Error::Error;
};

} // namespace tarvik::hostlib
