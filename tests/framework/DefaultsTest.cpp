#include "HostFolderTest.h"
#include "framework/FakeModuleItem.h"
#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/Error.h"
#include "platform/IniFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tarvik;
using tarvik::test::FakeModuleItem;

namespace {

class DefaultsTest : public tarvik::test::HostFolderTest {};

} // namespace

TEST_F(DefaultsTest, NoFileLeavesTheConstructorValues) {
    FakeModuleItem item;
    EXPECT_TRUE(item.LoadDefaults());
    EXPECT_EQ(item.L, 1.5);
    EXPECT_EQ(item.count, 3);
    EXPECT_EQ(item.name, QStringLiteral("钢筋"));
    EXPECT_EQ(item.Caption(), QStringLiteral("施工安全"));
}

TEST_F(DefaultsTest, OneStoredKeyChangesOneField) {
    writeDefaults(QStringLiteral("[Fake]\r\ncount=8\r\nname=\r\n[Other]\r\nL=9\r\n"));
    FakeModuleItem item;
    item.LoadDefaults();
    EXPECT_EQ(item.count, 8);
    EXPECT_EQ(item.L, 1.5);                       // another module's section
    EXPECT_EQ(item.name, QStringLiteral("钢筋")); // an empty stored value is ignored
    // The file's entries come after the item's own.
    EXPECT_EQ(item.ParamList().Count(), 8);
    EXPECT_EQ(item.ParamList().Names(7), QStringLiteral("count"));
}

TEST_F(DefaultsTest, SavedDefaultsComeBackInANewItem) {
    FakeModuleItem item;
    item.L = 0.1 + 0.2;
    item.count = -4;
    item.name = QStringLiteral("格构柱 = [乗]");
    item.setCaption(QStringLiteral("not stored"));
    item.setIndex(12);
    EXPECT_TRUE(item.SaveDefaults());

    IniFile file(defaultsFilePath());
    EXPECT_EQ(file.keys(QStringLiteral("Fake")),
              (QStringList{QStringLiteral("L"), QStringLiteral("count"), QStringLiteral("name")}));
    EXPECT_EQ(file.readString(QStringLiteral("Fake"), QStringLiteral("L")), QStringLiteral("0.3"));

    FakeModuleItem fresh;
    fresh.LoadDefaults();
    EXPECT_DOUBLE_EQ(fresh.L, 0.3);
    EXPECT_EQ(fresh.count, -4);
    EXPECT_EQ(fresh.name, QStringLiteral("格构柱 = [乗]"));
    EXPECT_EQ(fresh.Caption(), QStringLiteral("施工安全"));
    EXPECT_EQ(fresh.Index(), -1);
}

TEST_F(DefaultsTest, AStoredValueThatDoesNotConvertNamesItsKey) {
    writeDefaults(QStringLiteral("[Fake]\r\nL=2\r\ncount=many\r\nname=x\r\n"));
    FakeModuleItem item;
    try {
        item.LoadDefaults();
        FAIL() << "a bad stored value must raise";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Parameter \"count\": Could not convert \"many\" to an integer"));
    }
    EXPECT_EQ(item.L, 2.0); // read before the bad value
    EXPECT_EQ(item.name, QStringLiteral("钢筋"));
}

// The file is parsed once and kept; every change must still reach the next item, whether it
// comes from another program or from this one.
TEST_F(DefaultsTest, ANewItemSeesTheFileAsItIsNow) {
    writeDefaults(QStringLiteral("[Fake]\r\ncount=8\r\n"));
    FakeModuleItem first;
    first.LoadDefaults();
    EXPECT_EQ(first.count, 8);

    // Rewritten in place with the same size and the very same modification time.
    const QByteArray name = QFile::encodeName(defaultsFilePath());
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    QFile file(defaultsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("[Fake]\r\ncount=9\r\n");
    file.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    FakeModuleItem second;
    second.LoadDefaults();
    EXPECT_EQ(second.count, 9);

    // Saved by an item of this process.
    second.count = 12;
    second.SaveDefaults();
    FakeModuleItem third;
    third.LoadDefaults();
    EXPECT_EQ(third.count, 12);

    // Removed.
    ASSERT_TRUE(QFile::remove(defaultsFilePath()));
    FakeModuleItem fourth;
    fourth.LoadDefaults();
    EXPECT_EQ(fourth.count, 3);
}
