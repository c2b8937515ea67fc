#include "Version.h"

namespace tarvik {

QString tarvikVersion() {
    return QStringLiteral(TARVIK_VERSION);
}

} // namespace tarvik
