#include "platform/Codepage.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(Codepage, RoundTripsChineseText) {
    QString text = QStringLiteral("施工安全 A1(cm2)");
    QByteArray bytes = toCp936(text);
    EXPECT_EQ(bytes, QByteArray("\xCA\xA9\xB9\xA4\xB0\xB2\xC8\xAB A1(cm2)"));
    EXPECT_EQ(fromCp936(bytes), text);
    EXPECT_EQ(fromCp936(static_cast<const char*>(nullptr)), QString());
}

TEST(Codepage, MarksWhatItCannotConvert) {
    // A character the code page lacks becomes '?'; a broken byte sequence becomes U+FFFD and
    // the text after it survives.
    EXPECT_EQ(toCp936(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_FALSE(isCp936Encodable(QStringLiteral("a😀b")));
    EXPECT_TRUE(isCp936Encodable(QStringLiteral("钢筋支架")));
    EXPECT_EQ(fromCp936(QByteArray("a\xFF"
                                   "b")),
              QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(fromCp936(QByteArray("ab\xCA")), QStringLiteral("ab\uFFFD"));
}

TEST(Codepage, ABrokenDoubleByteCharacterKeepsTheAsciiAfterIt) {
    // A lead byte whose partner is not a valid trail byte becomes one U+FFFD; the partner is a
    // character of its own and survives, whether or not it lies in the trail byte range.
    const struct {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {QByteArray("x\xA1"
                    "Ay"),
         QStringLiteral("x\uFFFDAy")}, // 'A' is in the trail range, but A1 41 is no character
        {QByteArray("x\x81"
                    "0y"),
         QStringLiteral("x\uFFFD0y")}, // '0' is outside the trail range
        {QByteArray("\xA1\n\xA1"), QStringLiteral("\uFFFD\n\uFFFD")},
        {QByteArray("\xB8\xD6\xA1"
                    "A\xBD\xEE"),
         QStringLiteral("钢\uFFFDA筋")}, // whole characters on both sides stay whole
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromCp936(c.bytes), c.expected) << c.bytes.toHex().toStdString();
    }
}

TEST(Codepage, CutsAtCharacterBoundaries) {
    // One cut serves two byte counts: code page 936 (names the host stores) and UTF-8 (file
    // names).
    struct Case {
        QString text;
        int maxBytes;
        QString cp936;
        QString utf8;
    };
    const QString steel(1, QChar(0x94A2));
    const Case cases[] = {
        {QString(300, QLatin1Char('x')), 255, QString(255, QLatin1Char('x')),
         QString(255, QLatin1Char('x'))},
        {QStringLiteral("abc"), 255, QStringLiteral("abc"), QStringLiteral("abc")},
        // 128 Chinese characters are 256 bytes in the code page and 384 in UTF-8: the last
        // character that fits is whole.
        {steel.repeated(128), 255, steel.repeated(127), steel.repeated(85)},
        // An odd byte left over by a double-byte character is dropped, not split.
        {QStringLiteral("a钢筋"), 4, QStringLiteral("a钢"), QStringLiteral("a钢")},
        {QStringLiteral("a钢筋"), 6, QStringLiteral("a钢筋"), QStringLiteral("a钢")},
        {QStringLiteral("钢"), 1, QString(), QString()},
        // Outside the basic plane: one byte ('?') in the code page, where the cut keeps the
        // character as itself; one surrogate pair of four bytes in UTF-8, never split.
        {QStringLiteral("a😀b"), 4, QStringLiteral("a😀b"), QStringLiteral("a")},
        {QStringLiteral("a😀b"), 5, QStringLiteral("a😀b"), QStringLiteral("a😀")},
        {QStringLiteral("abc"), 0, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(10).toStdString() + " " + std::to_string(c.maxBytes));
        EXPECT_EQ(cutToCp936Bytes(c.text, c.maxBytes), c.cp936);
        if (isCp936Encodable(c.text)) {
            QByteArray cut = cutCp936Bytes(toCp936(c.text), c.maxBytes);
            EXPECT_EQ(fromCp936(cut), c.cp936);
            EXPECT_LE(cut.size(), std::max(c.maxBytes, 0));
        }
        QString utf8 = cutToUtf8Bytes(c.text, c.maxBytes);
        EXPECT_EQ(utf8, c.utf8);
        EXPECT_LE(utf8.toUtf8().size(), std::max(c.maxBytes, 0));
    }
    EXPECT_EQ(cp936ByteLength(QStringLiteral("a钢筋")), 5);
}
