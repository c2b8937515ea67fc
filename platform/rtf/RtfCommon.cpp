#include "RtfCommon.h"

#include "platform/Codepage.h"

#include <cmath>
#include <limits>

namespace tarvik::rtf {
namespace {

// Code page 1252 differs from Latin-1 only in 0x80..0x9F; the holes decode as themselves, as
// Windows does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        auto code = static_cast<unsigned char>(byte);
        text += code >= 0x80 && code < 0xA0 ? QChar(kCp1252High[code - 0x80]) : QChar(code);
    }
    return text;
}

} // namespace

int pointsToTwips(double points) {
    double twips = std::round(points * 20.0);
    if (!(twips > std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (twips >= std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(twips);
}

int codePageOfCharset(int charset) {
    switch (charset) {
    case 2: // symbol fonts: their bytes are glyph numbers, shown through 1252
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

QString decodeCodePage(QByteArrayView bytes, int codePage) {
    switch (codePage) {
    case 936:
        return fromCp936(bytes.toByteArray());
    case 65001:
        return QString::fromUtf8(bytes);
    case 0:
    case 1252:
        return decodeCp1252(bytes);
    case 437:
    case 850:
    case 852:
    case 866:
    case 874:
    case 932:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258: {
        // Other code pages are rare in the files we meet.
        return fromCodePage(bytes.toByteArray(), codePage).value_or(decodeCp1252(bytes));
    }
    default:
        // Only code pages whose ASCII half is ASCII: the writer puts ASCII text into any
        // font as it is.
        return decodeCp1252(bytes);
    }
}

QString cleanFontName(const QString& name) {
    QString clean = name;
    clean.removeIf([](QChar ch) {
        return ch.unicode() < 0x20 || ch == u';' || isStructuralCharacter(ch.unicode());
    });
    return clean.trimmed();
}

} // namespace tarvik::rtf
