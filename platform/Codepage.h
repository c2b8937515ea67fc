// Code page 936 (GBK) at the edges of the program: files, the host interface, byte counts.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvik {

// Encodes text as code page 936; a character the code page lacks becomes '?'.
QByteArray toCp936(const QString& text);
// Decodes code page 936 bytes; a byte sequence that is not valid becomes U+FFFD.
QString fromCp936(const QByteArray& bytes);
// Decodes a zero-terminated code page 936 text; null is the empty text.
QString fromCp936(const char* text);

// Decodes bytes of another Windows code page (437, 1251, 950, ...); a byte sequence that is
// not valid becomes U+FFFD. Nothing when this system does not know the code page.
std::optional<QString> fromCodePage(const QByteArray& bytes, int codePage);

// Whether every character of the text has a code page 936 form.
bool isCp936Encodable(const QString& text);

// The longest prefix of code page 936 bytes that is at most maxBytes long and does not split
// a double-byte character.
QByteArray cutCp936Bytes(const QByteArray& bytes, int maxBytes);
// The longest prefix of the text whose code page 936 form is at most maxBytes long.
QString cutToCp936Bytes(const QString& text, int maxBytes);
// Length of the text's code page 936 form in bytes.
int cp936ByteLength(const QString& text);
// The longest prefix of the text whose UTF-8 form is at most maxBytes long: file names, whose
// limit the file system counts in UTF-8 bytes.
QString cutToUtf8Bytes(const QString& text, int maxBytes);

} // namespace tarvik
