#include "Version.h"

namespace tarvik {

QString tarvikVersion() {
    return QStringLiteral(TARVIK_VERSION);
}

const char* tarvikVersionText() {
    return TARVIK_VERSION;
}

} // namespace tarvik
