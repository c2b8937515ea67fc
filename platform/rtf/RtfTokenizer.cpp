/*
 * Splits an RTF byte stream into tokens, one per call to next(), which the caller repeats until a
 * token of kind End comes back. next() handles groups, text runs and the backslash escapes that
 * fit in one or two bytes, and hands control words and \'xx escapes to helpers that start from the
 * byte after the backslash. Tokens hold views into the input, so the input must outlive them.
 * m_pos is the only state and always sits at the first byte not yet consumed.
 */
#include "RtfTokenizer.h"

#include "RtfCommon.h"
#include "platform/Error.h"

#include <cstdint>
#include <limits>

namespace tarvik::rtf {
namespace {

bool isLetter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}
bool isLineEnd(char ch) {
    return ch == '\r' || ch == '\n';
}

QString wordText(QByteArrayView word) {
    return QString::fromLatin1(word.data(), word.size());
}

} // namespace

// Once m_pos reaches the end, each call returns an End token whose offset is the input size.
Token Tokenizer::next() {
    // Line ends between tokens are not text.
    while (m_pos < m_input.size() && isLineEnd(m_input[m_pos])) {
        ++m_pos;
    }
    Token token;
    token.offset = m_pos;
    if (m_pos >= m_input.size()) {
        return token;
    }
    char ch = m_input[m_pos];
    if (ch == '{' || ch == '}') {
        ++m_pos;
        token.kind = ch == '{' ? Token::Kind::GroupStart : Token::Kind::GroupEnd;
        return token;
    }
    // A text run stops before any backslash, brace or line end, so line ends inside text never
    // reach the caller.
    if (ch != '\\') {
        qsizetype end = m_pos;
        while (end < m_input.size() && m_input[end] != '\\' && m_input[end] != '{' &&
               m_input[end] != '}' && !isLineEnd(m_input[end])) {
            ++end;
        }
        token.kind = Token::Kind::Text;
        token.data = m_input.sliced(m_pos, end - m_pos);
        m_pos = end;
        return token;
    }
    // start keeps the backslash's offset for the token and for error messages, while m_pos moves
    // on to the character after it.
    qsizetype start = m_pos++;
    if (m_pos >= m_input.size()) {
        return token; // a lone backslash at the very end says nothing
    }
    ch = m_input[m_pos];
    if (isLetter(ch)) {
        return controlWord(start);
    }
    if (ch == '\'') {
        return hexByte(start);
    }
    ++m_pos;
    // The escaped character becomes a one-byte Text token that points at itself in the input.
    if (ch == '\\' || ch == '{' || ch == '}') {
        token.kind = Token::Kind::Text;
        token.data = m_input.sliced(m_pos - 1, 1);
        return token;
    }
    token.kind = Token::Kind::ControlSymbol;
    // After a backslash, only the \r of a \r\n pair is consumed here; the \n is skipped as a plain
    // line end on the next call.
    token.symbol = isLineEnd(ch) ? '\n' : ch;
    return token;
}

Token Tokenizer::controlWord(qsizetype start) {
    Token token;
    token.kind = Token::Kind::ControlWord;
    token.offset = start;
    qsizetype end = m_pos;
    while (end < m_input.size() && isLetter(m_input[end])) {
        ++end;
    }
    token.word = m_input.sliced(m_pos, end - m_pos);
    m_pos = end;

    // A hyphen counts as a sign only when a digit follows it; "\li-x" gives the word li with no
    // parameter, and the hyphen is left as text.
    bool negative =
        m_pos + 1 < m_input.size() && m_input[m_pos] == '-' && isDigit(m_input[m_pos + 1]);
    if (negative) {
        ++m_pos;
    }
    if (m_pos < m_input.size() && isDigit(m_input[m_pos])) {
        // Numbers are 32-bit; anything longer is damage, not a value to wrap around.
        const int64_t limit = negative ? -int64_t{std::numeric_limits<int>::min()}
                                       : int64_t{std::numeric_limits<int>::max()};
        int64_t value = 0;
        while (m_pos < m_input.size() && isDigit(m_input[m_pos])) {
            value = value * 10 + (m_input[m_pos] - '0');
            // The check runs after each digit, so value never exceeds ten times the limit plus
            // nine, which fits in 64 bits. A negative number may reach 2147483648, so -2147483648
            // still casts to int.
            if (value > limit) {
                throw Error(QStringLiteral("The number of the RTF control word \\%1 at byte %2 is "
                                           "out of range")
                                .arg(wordText(token.word))
                                .arg(start));
            }
            ++m_pos;
        }
        token.hasParameter = true;
        token.parameter = static_cast<int>(negative ? -value : value);
    }
    // One space ends the word and is no text of its own.
    if (m_pos < m_input.size() && m_input[m_pos] == ' ') {
        ++m_pos;
    }
    // The bytes after \bin begin right after the single space consumed above.
    return token.word == "bin" ? binary(token) : token;
}

Token Tokenizer::hexByte(qsizetype start) {
    Token token;
    token.kind = Token::Kind::HexByte;
    token.offset = start;
    // m_pos sits on the quote, so the two digits are the next two bytes; for \'b9, 11 * 16 + 9
    // gives 185.
    int high = m_pos + 1 < m_input.size() ? hexDigit(m_input[m_pos + 1]) : -1;
    int low = m_pos + 2 < m_input.size() ? hexDigit(m_input[m_pos + 2]) : -1;
    if (high < 0 || low < 0) {
        throw Error(QStringLiteral("The RTF escape at byte %1 is not \\' followed by two "
                                   "hexadecimal digits")
                        .arg(start));
    }
    token.byte = static_cast<unsigned char>(high * 16 + low);
    m_pos += 3;
    return token;
}

Token Tokenizer::binary(const Token& word) {
    Token token;
    token.kind = Token::Kind::Binary;
    token.offset = word.offset;
    // A \bin without a number reads zero bytes.
    qint64 length = word.hasParameter ? word.parameter : 0;
    if (length < 0) {
        throw Error(
            QStringLiteral("The RTF \\bin at byte %1 has a negative length").arg(word.offset));
    }
    if (length > kMaxPictureBytes) {
        throw Error(QStringLiteral("The RTF \\bin at byte %1 holds %2 bytes, more than the "
                                   "limit of 32 MiB")
                        .arg(word.offset)
                        .arg(length));
    }
    // The limit is compared against the bytes that remain, so the slice below never runs past the
    // end.
    if (length > m_input.size() - m_pos) {
        throw Error(QStringLiteral("The RTF \\bin at byte %1 holds %2 bytes, past the end of "
                                   "the file")
                        .arg(word.offset)
                        .arg(length));
    }
    token.data = m_input.sliced(m_pos, static_cast<qsizetype>(length));
    m_pos += static_cast<qsizetype>(length);
    return token;
}

} // namespace tarvik::rtf
