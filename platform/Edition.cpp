#include "Edition.h"

namespace tarvik {
namespace {
Edition g_edition = Edition::Main;
}

Edition currentEdition() {
    return g_edition;
}

void setCurrentEdition(Edition edition) {
    g_edition = edition;
}

} // namespace tarvik
