#include "Boundary.h"

#include <cstring>

namespace tarvik {

bool sameGuid(const TGuid* a, const TGuid& b) {
    return a && std::memcmp(a, &b, sizeof(TGuid)) == 0;
}

} // namespace tarvik
