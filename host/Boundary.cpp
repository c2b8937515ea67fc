#include "Boundary.h"

#include <cstring>

namespace tarvik {

bool sameGuid(const TGuid* a, const TGuid& b) {
    return a && std::memcmp(a, &b, sizeof(TGuid)) == 0;
}

int32_t answerQuery(const TGuid* iid, void** object,
                    std::initializer_list<InterfaceAnswer> answers) {
    if (!object) {
        return TARVIK_E_POINTER;
    }
    for (const InterfaceAnswer& answer : answers) {
        if (sameGuid(iid, answer.iid)) {
            *object = answer.object;
            return TARVIK_S_OK;
        }
    }
    *object = nullptr;
    return TARVIK_E_NOINTERFACE;
}

} // namespace tarvik
