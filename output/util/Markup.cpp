#include "Markup.h"

#include <iterator>

namespace tarvik {
namespace {

struct Marker {
    QChar character;
    MarkupKind kind;
};

const Marker kMarkers[] = {
    {QLatin1Char('$'), MarkupKind::Subscript},
    {QLatin1Char('#'), MarkupKind::Superscript},
    {QLatin1Char('&'), MarkupKind::Red},
};

bool isActiveMarker(QChar ch, size_t activeCount) {
    for (size_t i = 0; i < activeCount; ++i) {
        if (kMarkers[i].character == ch) {
            return true;
        }
    }
    return false;
}

} // namespace

MarkedText parseMarkup(const QString& text, MarkupMarkers markers) {
    const size_t activeCount = markers == MarkupMarkers::ScriptsAndRed ? std::size(kMarkers) : 2;
    MarkedText result;
    result.plain.reserve(text.size());
    for (QChar ch : text) {
        if (!isActiveMarker(ch, activeCount)) {
            result.plain.append(ch);
        }
    }
    for (size_t m = 0; m < activeCount; ++m) {
        const Marker& marker = kMarkers[m];
        bool inside = false;
        int plain = 0;
        int start = 0;
        for (QChar ch : text) {
            if (ch == marker.character) {
                inside = !inside;
                if (inside) {
                    start = plain;
                } else {
                    result.runs.push_back(MarkupRun{start, plain - start, marker.kind});
                }
            } else if (!isActiveMarker(ch, activeCount)) {
                ++plain;
            }
        }
    }
    return result;
}

} // namespace tarvik
