#include "output/util/Folders.h"
#include "platform/Edition.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(Folders, AllLieBelowTheHostFolder) {
    Folders f = Folders::below(QStringLiteral("/opt/host"));
    EXPECT_EQ(f.host, QStringLiteral("/opt/host/"));
    EXPECT_EQ(f.tmp, QStringLiteral("/opt/host/tmp/"));
    EXPECT_EQ(f.product, QStringLiteral("/opt/host/tarvik/"));
    EXPECT_EQ(f.scheme, QStringLiteral("/opt/host/我的方案/钢筋支架/"));

    initFolders();
    EXPECT_EQ(HostFolder(), executableFolder());
    EXPECT_EQ(TmpFolder(), executableFolder() + QStringLiteral("tmp/"));
    // Linked into this test program, the library's folder is the program's.
    EXPECT_EQ(LibraryFolder(), executableFolder());
}

TEST(Folders, TheEarlierBuildHasNoSchemeFolder) {
    {
        ScopedEdition early(Edition::Early);
        initFolders(QStringLiteral("/opt/host"));
        EXPECT_EQ(TmpFolder(), QStringLiteral("/opt/host/tmp/"));
        EXPECT_EQ(ProductFolder(), QStringLiteral("/opt/host/tarvik/"));
        EXPECT_TRUE(folders().scheme.isEmpty());
        EXPECT_THROW(SchemeFolder(), Error);
    }
    initFolders();
}
