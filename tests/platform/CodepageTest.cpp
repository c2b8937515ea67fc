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

TEST(Codepage, CutsAtCharacterBoundaries) {
    struct Case {
        QString text;
        int maxBytes;
        QString expected;
    };
    const Case cases[] = {
        {QString(300, QLatin1Char('x')), 255, QString(255, QLatin1Char('x'))},
        {QStringLiteral("abc"), 255, QStringLiteral("abc")},
        // 128 Chinese characters are 256 bytes: the 128th would not fit whole.
        {QString(128, QChar(0x94A2)), 255, QString(127, QChar(0x94A2))},
        // An odd byte left over by a double-byte character is dropped, not split.
        {QStringLiteral("a钢筋"), 4, QStringLiteral("a钢")},
        {QStringLiteral("钢"), 1, QString()},
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cutToCp936Bytes(c.text, c.maxBytes), c.expected) << c.text.left(10).toStdString();
        QByteArray cut = cutCp936Bytes(toCp936(c.text), c.maxBytes);
        EXPECT_EQ(fromCp936(cut), c.expected);
        EXPECT_LE(cut.size(), std::max(c.maxBytes, 0));
    }
    EXPECT_EQ(cp936ByteLength(QStringLiteral("a钢筋")), 5);
}
