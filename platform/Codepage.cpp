#include "Codepage.h"

#include "Error.h"

#include <cerrno>
#include <iconv.h>

namespace tarvik {
namespace {

// One converter per direction and thread; iconv_open is costly compared to a conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {
        if (m_handle == reinterpret_cast<iconv_t>(-1)) {
            throw Error(QStringLiteral("Code page conversion %1 to %2 is not available")
                            .arg(QLatin1String(from), QLatin1String(to)));
        }
    }
    ~Converter() { iconv_close(m_handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts input; onInvalid(out, in, left) decides how far to skip over a bad sequence.
    template <class OnInvalid> QByteArray convert(const QByteArray& input, OnInvalid onInvalid) {
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        QByteArray output;
        output.reserve(input.size() * 2 + 16);
        char* in = const_cast<char*>(input.constData());
        size_t inLeft = static_cast<size_t>(input.size());
        char buffer[4096];
        while (inLeft > 0) {
            char* out = buffer;
            size_t outLeft = sizeof buffer;
            size_t rc = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<qsizetype>(out - buffer));
            if (rc == static_cast<size_t>(-1)) {
                if (errno == E2BIG) {
                    continue;
                }
                iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
                size_t skip = onInvalid(output, in, inLeft);
                in += skip;
                inLeft -= skip;
            }
        }
        return output;
    }

private:
    iconv_t m_handle;
};

Converter& encoder() {
    thread_local Converter converter("CP936", "UTF-8");
    return converter;
}

Converter& decoder() {
    thread_local Converter converter("UTF-8", "CP936");
    return converter;
}

size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

bool isLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

bool isAscii(const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray toCp936(const QString& text) {
    return encoder().convert(text.toUtf8(), [](QByteArray& out, const char* in, size_t left) {
        out.append('?');
        return std::min(left, utf8SequenceLength(static_cast<unsigned char>(*in)));
    });
}

bool isCp936Encodable(const QString& text) {
    bool encodable = true;
    encoder().convert(text.toUtf8(), [&](QByteArray&, const char* in, size_t left) {
        encodable = false;
        return std::min(left, utf8SequenceLength(static_cast<unsigned char>(*in)));
    });
    return encodable;
}

QString fromCp936(const QByteArray& bytes) {
    QByteArray utf8 = decoder().convert(bytes, [](QByteArray& out, const char* in, size_t left) {
        out.append("\xEF\xBF\xBD");
        // A lead byte swallows its partner unless the partner would start a character itself.
        if (left >= 2 && isLeadByte(static_cast<unsigned char>(in[0])) &&
            static_cast<unsigned char>(in[1]) >= 0x80) {
            return size_t{2};
        }
        return size_t{1};
    });
    return QString::fromUtf8(utf8);
}

QString fromCp936(const char* text) {
    return text ? fromCp936(QByteArray(text)) : QString();
}

std::optional<QString> fromCodePage(const QByteArray& bytes, int codePage) {
    try {
        Converter converter("UTF-8", QByteArray("CP" + QByteArray::number(codePage)).constData());
        QByteArray utf8 = converter.convert(bytes, [](QByteArray& out, const char*, size_t) {
            out.append("\xEF\xBF\xBD");
            return size_t{1};
        });
        return QString::fromUtf8(utf8);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QByteArray cutCp936Bytes(const QByteArray& bytes, int maxBytes) {
    if (maxBytes <= 0) {
        return {};
    }
    if (bytes.size() <= maxBytes) {
        return bytes;
    }
    int end = 0;
    while (end < bytes.size()) {
        int width =
            isLeadByte(static_cast<unsigned char>(bytes[end])) && end + 1 < bytes.size() ? 2 : 1;
        if (end + width > maxBytes) {
            break;
        }
        end += width;
    }
    return bytes.left(end);
}

namespace {

// Cuts between characters, never inside a surrogate pair, so that the prefix is whole text in
// any encoding; a character the encoding lacks keeps its own byte count, so it survives as
// itself.
template <class Encode>
QString cutToEncodedBytes(const QString& text, int maxBytes, Encode encode) {
    if (encode(text).size() <= maxBytes) {
        return text;
    }
    QString result;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QString ch = text.mid(i, width);
        qsizetype chBytes = encode(ch).size();
        if (used + chBytes > maxBytes) {
            break;
        }
        result += ch;
        used += chBytes;
        i += width;
    }
    return result;
}

} // namespace

QString cutToCp936Bytes(const QString& text, int maxBytes) {
    // No character takes more than two bytes in the code page (one it lacks becomes a single
    // '?'), and ASCII takes one: most names are cut, or found whole, without a conversion.
    if (text.size() * 2 <= maxBytes) {
        return text;
    }
    if (isAscii(text)) {
        return maxBytes <= 0 ? QString() : text.left(maxBytes);
    }
    return cutToEncodedBytes(text, maxBytes, [](const QString& s) { return toCp936(s); });
}

QString cutToUtf8Bytes(const QString& text, int maxBytes) {
    return cutToEncodedBytes(text, maxBytes, [](const QString& s) { return s.toUtf8(); });
}

int cp936ByteLength(const QString& text) {
    if (isAscii(text)) {
        return static_cast<int>(text.size());
    }
    return static_cast<int>(toCp936(text).size());
}

} // namespace tarvik
