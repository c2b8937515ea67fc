#include "output/util/TypeIds.h"
#include "platform/Codepage.h"
#include "platform/Edition.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(TypeIds, ReadsTheSevenIdentifiers) {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("config.ini"));
    // The steel connection key is missing: only its identifier is -1.
    tarvik::test::writeFile(
        path, toCp936(QStringLiteral(
                  "[projectInfo]\r\nRecycleBinTypeId=3\r\nKxPrjTypeId=1\r\nKxfolderTypeId=2\r\n"
                  "[tarvik]\r\n钢筋支架=101\r\n钢结构强度稳定性=102\r\n格构柱计算=104\r\n")));
    TypeIds ids = TypeIds::read(path);
    EXPECT_EQ(ids.recycleBin, 3);
    EXPECT_EQ(ids.project, 1);
    EXPECT_EQ(ids.folder, 2);
    EXPECT_EQ(ids.steelBracket, 101);
    EXPECT_EQ(ids.steelStable, 102);
    EXPECT_EQ(ids.steelJoin, -1);
    EXPECT_EQ(ids.lattice, 104);
    EXPECT_EQ(ids.kindOf(104), ItemKind::Lattice);
    EXPECT_EQ(ids.kindOf(-1), ItemKind::SteelJoin);
    EXPECT_FALSE(ids.kindOf(5));
}

TEST(TypeIds, NoFileMeansEveryIdentifierIsMinusOne) {
    TypeIds ids = TypeIds::read(QStringLiteral("/nonexistent/config.ini"));
    for (ItemKind kind : kAllItemKinds) {
        EXPECT_EQ(ids.idOf(kind), -1) << configKeyOf(kind).toStdString();
    }
    // Equal identifiers: the first kind in the table wins.
    EXPECT_EQ(ids.kindOf(-1), ItemKind::RecycleBin);
    EXPECT_EQ(configKeyOf(ItemKind::SteelBracket), QStringLiteral("钢筋支架"));
}

// The earlier build reads the six identifiers without the lattice column's: a configuration
// written for the main build gives it no lattice item, not even through -1.
TEST(TypeIds, TheEarlierBuildKnowsNoLatticeColumn) {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("config.ini"));
    tarvik::test::writeFile(
        path, toCp936(QStringLiteral("[projectInfo]\r\nRecycleBinTypeId=3\r\n"
                                     "[tarvik]\r\n钢筋支架=101\r\n格构柱计算=104\r\n")));
    ScopedEdition early(Edition::Early);
    TypeIds ids = TypeIds::read(path);
    EXPECT_EQ(ids.steelBracket, 101);
    EXPECT_EQ(ids.lattice, -1);
    EXPECT_FALSE(ids.kindOf(104));
    // -1: the project is the first unconfigured kind; the lattice column is never matched,
    // even when every other kind has an identifier.
    EXPECT_EQ(ids.kindOf(-1), ItemKind::Project);
    TypeIds allConfigured{3, 1, 2, 101, 102, 103, -1};
    EXPECT_FALSE(allConfigured.kindOf(-1));
}
