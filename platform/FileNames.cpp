#include "FileNames.h"

namespace tarvik {

QString withFileNameCharacters(const QString& text) {
    QString name;
    name.reserve(text.size());
    for (const QChar ch : text) {
        const bool forbidden = ch.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(ch);
        name += forbidden ? QChar(u'_') : ch;
    }
    return name.trimmed();
}

} // namespace tarvik
