// The lexical layer of the RTF reader: groups, control words with their numbers, control
// symbols, \'xx bytes, runs of text and the raw data after \bin. It knows nothing of what the
// words mean; damage it can see on its own (a bad \'xx, a number beyond 32 bits, \bin data
// past the end) raises an Error naming the byte where it starts.
#pragma once

#include <QByteArrayView>

namespace tarvik::rtf {

struct Token {
    enum class Kind {
        End,           // no more input
        GroupStart,    // {
        GroupEnd,      // }
        ControlWord,   // \word or \wordN
        ControlSymbol, // \ and one character that is not a letter, a hex escape or a literal
        HexByte,       // \'xx
        Text,          // literal bytes, line ends left out; also the escaped \\ \{ \}
        Binary,        // the bytes after \binN
    };
    Kind kind = Kind::End;
    QByteArrayView word; // ControlWord
    bool hasParameter = false;
    int parameter = 0;      // ControlWord
    char symbol = 0;        // ControlSymbol; a line end after \ reads as '\n'
    unsigned char byte = 0; // HexByte
    QByteArrayView data;    // Text, Binary
    qsizetype offset = 0;   // where the token starts in the input

    bool isWord(QByteArrayView name) const { return kind == Kind::ControlWord && word == name; }
};

class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView input) : m_input(input) {}

    Token next();

private:
    Token controlWord(qsizetype start);
    Token hexByte(qsizetype start);
    Token binary(const Token& word);

    QByteArrayView m_input;
    qsizetype m_pos = 0;
};

} // namespace tarvik::rtf
