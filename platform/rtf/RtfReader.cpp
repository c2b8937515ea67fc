#include "Rtf.h"

#include "platform/Error.h"

namespace tarvik {

void readRtf(const QByteArray&, QTextDocument&) { throw Error(QStringLiteral("not yet")); }

} // namespace tarvik
