#include "framework/MyList.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvik;

TEST(MyList, FindTakesTheLastEntryFoldingAsciiCaseAndTrimming) {
    TMyList list;
    list.Add(QStringLiteral("L"), 1);
    list.Add(QStringLiteral("x"), QStringLiteral("other"));
    list.Add(QStringLiteral("l"), 2);
    for (const char* wanted : {"L", "l", "  l\t", "\x01L "}) {
        std::optional<TMyrecord> found = list.Find(QString::fromLatin1(wanted));
        ASSERT_TRUE(found) << wanted;
        EXPECT_EQ(found->value.toInt(), 2) << wanted;
    }
    EXPECT_FALSE(list.Find(QStringLiteral("missing")));
    // Chinese names compare exactly.
    list.Add(QStringLiteral("钢筋支架"), 5);
    EXPECT_TRUE(list.Find(QStringLiteral("钢筋支架")));
    EXPECT_FALSE(list.Find(QStringLiteral("钢筋")));
}

TEST(MyList, KeepsOrderDuplicatesAndCaptions) {
    TMyList list;
    list.Add(QStringLiteral("a"), 1, QStringLiteral("长度 L$0$"), 0);
    list.Add(QStringLiteral("a"), 2.5);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Names(0), QStringLiteral("a"));
    EXPECT_EQ(list.Items(0).caption, QStringLiteral("长度 L$0$"));
    EXPECT_EQ(list.Items(1).value, Variant(2.5));

    Variant value(99);
    list.GetValue(QStringLiteral("none"), value);
    EXPECT_EQ(value, Variant(99)); // untouched when there is no entry
    list.GetValue(QStringLiteral("A"), value);
    EXPECT_EQ(value, Variant(2.5));

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Find(QStringLiteral("a")));
}

TEST(MyList, NamesAreCutTo255Bytes) {
    TMyList list;
    QString longName = QString(255, QLatin1Char('n')) + QString(45, QLatin1Char('x'));
    list.Add(longName, 1);
    EXPECT_EQ(list.Names(0), QString(255, QLatin1Char('n')));
    // Any name with the same first 255 bytes finds it.
    EXPECT_TRUE(list.Find(QString(255, QLatin1Char('n')) + QStringLiteral("yyy")));

    QString chinese(130, QChar(0x94A2)); // 260 bytes
    list.Add(chinese, 2);
    EXPECT_EQ(list.Names(1), QString(127, QChar(0x94A2)));
    EXPECT_EQ(list.Find(chinese)->value, Variant(2));
}

TEST(MyList, ListsThatShareTheirEntriesStillReadAndGrowEachOnItsOwn) {
    TMyList::SharedEntries block;
    TMyList a;
    TMyList b;
    for (TMyList* list : {&a, &b}) {
        list->Add(QStringLiteral("x"), 1);
        list->Add(QStringLiteral("t"), QStringLiteral("钢筋"));
        list->Add(QStringLiteral("f"), 2.5);
        list->ShareEntries(block);
    }
    b.Add(QStringLiteral("x"), 7);
    ASSERT_EQ(b.Count(), 4);
    EXPECT_EQ(b.Find(QStringLiteral(" X "))->value, Variant(7));
    EXPECT_EQ(a.Find(QStringLiteral("x"))->value, Variant(1));
    EXPECT_EQ(b.Names(1), QStringLiteral("t"));
    EXPECT_EQ(b.Items(1).value, Variant(QStringLiteral("钢筋")));
    EXPECT_EQ(b.Items(2).value, Variant(2.5));
    EXPECT_THROW(b.Items(4), std::out_of_range);

    TMyList copy(b);
    b.Clear();
    EXPECT_EQ(b.Count(), 0);
    EXPECT_FALSE(b.Find(QStringLiteral("t")));
    ASSERT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy.Items(1).value, Variant(QStringLiteral("钢筋")));
    EXPECT_EQ(copy.Items(3).value, Variant(7));

    // Other entries keep their own values; the lists before them keep theirs.
    TMyList c;
    c.Add(QStringLiteral("x"), 2);
    c.ShareEntries(block);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Find(QStringLiteral("x"))->value, Variant(2));
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(a.Items(1).value, Variant(QStringLiteral("钢筋")));
}
