/*
 * A single OfficeExports, made on first call and shared by all callers.
 */
#include "OfficeExports.h"

namespace tarvik {

OfficeExports& officeExports() {
    static OfficeExports exports;
    return exports;
}

} // namespace tarvik
