#include "Rtf.h"

#include "platform/Error.h"

namespace tarvik {

QByteArray writeRtf(const QTextDocument&) { throw Error(QStringLiteral("not yet")); }

} // namespace tarvik
