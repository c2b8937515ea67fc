#include "platform/IniFile.h"
#include "platform/Codepage.h"
#include "platform/Error.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tarvik;
using tarvik::test::readFile;
using tarvik::test::writeFile;

using IniFileTest = tarvik::test::TemporaryFolderTest;

TEST_F(IniFileTest, MissingFileAndKeysGiveDefaults) {
    IniFile ini(path("absent.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("s"), QStringLiteral("k"), -1), -1);
    EXPECT_TRUE(ini.sections().isEmpty());
}

TEST_F(IniFileTest, DecodesBeforeParsing) {
    // Each of 乕 乗 乚 has '[', '\' or ']' as its second byte in code page 936: a parser that
    // looked at bytes would split these lines.
    QString text = QStringLiteral("; comment\r\n[tarvik]\r\n钢筋支架 = 101\r\n乕乗乚=名称乚\r\n"
                                  "[  Other ]\r\nKey=\"quoted value\"\r\nnumber = x12\r\n");
    writeFile(path("config.ini"), toCp936(text));
    IniFile ini(path("config.ini"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("TARVIK"), QStringLiteral("钢筋支架"), -1), 101);
    EXPECT_EQ(ini.readString(QStringLiteral("tarvik"), QStringLiteral("乕乗乚")),
              QStringLiteral("名称乚"));
    EXPECT_EQ(ini.readString(QStringLiteral("other"), QStringLiteral("KEY")),
              QStringLiteral("quoted value"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("other"), QStringLiteral("number"), -1), -1);
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("tarvik"), QStringLiteral("Other")}));
    EXPECT_EQ(ini.keys(QStringLiteral("tarvik")),
              (QStringList{QStringLiteral("钢筋支架"), QStringLiteral("乕乗乚")}));
}

TEST_F(IniFileTest, HonoursAUtf8ByteOrderMark) {
    writeFile(path("u.ini"), QByteArray("\xEF\xBB\xBF") + QStringLiteral("[s]\nk=钢\n").toUtf8());
    IniFile ini(path("u.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("钢"));
    ini.writeString(QStringLiteral("s"), QStringLiteral("k2"), QStringLiteral("筋"));
    ini.save();
    EXPECT_TRUE(readFile(path("u.ini")).startsWith("\xEF\xBB\xBF"));
}

TEST_F(IniFileTest, SavesWhatItWasGivenAndKeepsTheRest) {
    writeFile(path("update.ini"),
              toCp936(QStringLiteral("; keep me\r\n[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n")));
    IniFile ini(path("update.ini"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("3"));
    ini.writeString(QStringLiteral("a"), QStringLiteral("名"), QStringLiteral("钢筋"));
    ini.writeString(QStringLiteral("新"), QStringLiteral("k"), QStringLiteral("v"));
    ini.save();
    EXPECT_EQ(
        fromCp936(readFile(path("update.ini"))),
        QStringLiteral("; keep me\r\n[a]\r\nx=3\r\n名=钢筋\r\n\r\n[b]\r\ny=2\r\n[新]\r\nk=v\r\n"));
    IniFile again(path("update.ini"));
    EXPECT_EQ(again.readString(QStringLiteral("a"), QStringLiteral("名")), QStringLiteral("钢筋"));
}

TEST_F(IniFileTest, KeepsTextTheCodePageLacks) {
    IniFile ini(path("new/sub/emoji.ini"));
    ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("钢😀"));
    ini.save();
    EXPECT_EQ(
        IniFile(path("new/sub/emoji.ini")).readString(QStringLiteral("s"), QStringLiteral("k")),
        QStringLiteral("钢😀"));
}

TEST_F(IniFileTest, AFailedSaveLeavesNoTrace) {
    // The folder the file would go into is a plain file, so nothing can be written there.
    writeFile(path("blocker"), "old");
    IniFile ini(path("blocker/update.ini"));
    ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_THROW(ini.save(), Error);
    EXPECT_EQ(readFile(path("blocker")), QByteArray("old"));

    EXPECT_THROW(ini.writeString(QStringLiteral("s"), QStringLiteral("a=b"), QStringLiteral("v")),
                 Error);
    EXPECT_THROW(
        ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("two\nlines")),
        Error);
}

TEST_F(IniFileTest, ARepeatedKeyOrSectionMeansItsFirstOccurrence) {
    // A hand-edited file with a key or a section twice: reading and writing both take the
    // first, as the system's own configuration files do, and a save keeps the rest as it was.
    const QString text = QStringLiteral("[s]\r\nk=first\r\nK=second\r\n[other]\r\nk=o\r\n"
                                        "[S]\r\nk=third\r\nonly=in the repeated section\r\n");
    writeFile(path("update.ini"), toCp936(text));
    IniFile ini(path("update.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("first"));
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("only"), QStringLiteral("none")),
              QStringLiteral("none"));

    ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("changed"));
    ini.writeString(QStringLiteral("s"), QStringLiteral("only"), QStringLiteral("added"));
    ini.save();
    EXPECT_EQ(fromCp936(readFile(path("update.ini"))),
              QStringLiteral("[s]\r\nk=changed\r\nK=second\r\nonly=added\r\n[other]\r\nk=o\r\n"
                             "[S]\r\nk=third\r\nonly=in the repeated section\r\n"));
    IniFile again(path("update.ini"));
    EXPECT_EQ(again.readString(QStringLiteral("s"), QStringLiteral("k")),
              QStringLiteral("changed"));
    EXPECT_EQ(again.readString(QStringLiteral("s"), QStringLiteral("only")),
              QStringLiteral("added"));
}
