#include "framework/KxObj.h"
#include "framework/OfficeExports.h"
#include "output/util/Folders.h"
#include "platform/Edition.h"
#include "platform/Error.h"

#include <QPointer>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvik;

TEST(KxObj, StartsWithTheConstructorValues) {
    initFolders(QStringLiteral("/opt/host"));
    TKxObj item;
    EXPECT_EQ(item.Caption(), QStringLiteral("施工安全"));
    EXPECT_EQ(item.TypeId(), 1);
    EXPECT_EQ(item.Index(), -1);
    EXPECT_EQ(item.P_index(), -1);
    EXPECT_EQ(item.InnerIndex(), 0);
    EXPECT_FALSE(item.Modified() || item.deleted() || item.IsScheme() || item.innerDel() ||
                 item.IsSimpleVersion());
    EXPECT_EQ(item.PrjName(), QString());
    EXPECT_EQ(item.PicPath(), QStringLiteral("/opt/host/tarvik/Bmp/"));
    EXPECT_EQ(item.ParamList().Count(), 0);
    EXPECT_EQ(item.GetExtraText(), QString());
    // Published properties are reachable by name.
    EXPECT_EQ(item.property("Caption").toString(), QStringLiteral("施工安全"));
    EXPECT_TRUE(item.setProperty("P_index", 4));
    EXPECT_EQ(item.P_index(), 4);
}

TEST(KxObj, WritesAndReadsTheFourBaseEntries) {
    TKxObj item;
    item.WriteToParamList();
    TMyList& list = item.ParamList();
    ASSERT_EQ(list.Count(), 4);
    const char* names[] = {"caption", "index", "P_index", "typeid"};
    const Variant values[] = {Variant(QStringLiteral("施工安全")), Variant(-1), Variant(-1),
                              Variant(1)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.Names(i), QString::fromLatin1(names[i]));
        EXPECT_EQ(list.Items(i).value, values[i]);
        EXPECT_EQ(list.Items(i).caption, QString());
        EXPECT_EQ(list.Items(i).kind, 0);
    }

    item.setCaption(QStringLiteral("A"));
    item.setIndex(5);
    item.setTypeId(7);
    item.WriteToParamList();
    TKxObj other;
    other.ParamList().Add(QStringLiteral("CAPTION"), QStringLiteral("A"));
    for (int i = 1; i < 4; ++i) {
        other.ParamList().Add(list.Names(i), list.Items(i).value);
    }
    other.ParamList().Add(QStringLiteral("caption"), QStringLiteral("B")); // the later one wins
    other.ReadFromParamList();
    EXPECT_EQ(other.Caption(), QStringLiteral("B"));
    EXPECT_EQ(other.Index(), 5);
    EXPECT_EQ(other.P_index(), -1);
    EXPECT_EQ(other.TypeId(), 7);
}

TEST(KxObj, ReadingStopsAtTheFirstValueThatDoesNotConvert) {
    TKxObj empty;
    empty.ReadFromParamList();
    EXPECT_EQ(empty.Caption(), QString());
    EXPECT_EQ(empty.Index(), 0);
    EXPECT_EQ(empty.P_index(), 0);
    EXPECT_EQ(empty.TypeId(), 0);

    TKxObj twice;
    twice.ParamList().Add(QStringLiteral("index"), 3);
    twice.ParamList().Add(QStringLiteral("index"), 7);
    twice.ReadFromParamList();
    EXPECT_EQ(twice.Index(), 7);

    TKxObj bad;
    bad.ParamList().Add(QStringLiteral("caption"), QStringLiteral("C"));
    bad.ParamList().Add(QStringLiteral("index"), QStringLiteral("abc"));
    bad.ParamList().Add(QStringLiteral("P_index"), 9);
    EXPECT_TRUE(bad.ReadFromParamList());
    EXPECT_EQ(bad.Caption(), QStringLiteral("C"));
    EXPECT_EQ(bad.Index(), -1);
    EXPECT_EQ(bad.P_index(), -1);
}

TEST(KxObj, ReportWithoutEditorRebuildsTheReportValues) {
    TKxObj item;
    item.setCaption(QStringLiteral("支架"));
    item.setPrjName(QStringLiteral("一号楼"));
    item.setIsScheme(true);
    item.WriteReport(nullptr);
    item.WriteReport(nullptr);
    ASSERT_EQ(item.ReportValues().size(), 2u);
    EXPECT_EQ(item.ReportValues()[0].name, QStringLiteral("buwei"));
    EXPECT_EQ(item.ReportValues()[0].value, QStringLiteral("支架"));
    EXPECT_EQ(item.ReportValues()[0].flag, 1);
    EXPECT_EQ(item.ReportValues()[1].name, QStringLiteral("prj"));
    EXPECT_EQ(item.ReportValues()[1].value, QStringLiteral("一号楼"));
}

TEST(KxObj, KeepsTheFirst255BytesOfTheProjectName) {
    TKxObj item;
    item.setPrjName(QString(200, QChar(0x697C))); // 400 bytes
    EXPECT_EQ(item.PrjName(), QString(127, QChar(0x697C)));
    item.setPrjName(QString(300, QLatin1Char('p')));
    EXPECT_EQ(item.PrjName(), QString(255, QLatin1Char('p')));
}

TEST(KxObj, OwnedItemsDieWithTheirOwner) {
    auto* owner = new TKxObj;
    QPointer<TKxObj> owned = new TKxObj(owner);
    delete owner;
    EXPECT_TRUE(owned.isNull());
}

TEST(KxObj, OfficeExportsGoThroughTheInstalledHooks) {
    TKxObj item;
    item.ParamTable().Add(QStringLiteral("L"), 1);
    item.FillParamTable();
    EXPECT_EQ(item.ParamTable().Count(), 0);
    EXPECT_THROW(item.MakeApprovalForm(nullptr), Error);

    QString seenCaption;
    officeExports().paramSheet = [&](RichEdit*, const QString& caption, const TMyList&) {
        seenCaption = caption;
    };
    item.ExportParamSheet(nullptr);
    EXPECT_EQ(seenCaption, QStringLiteral("施工安全"));
    officeExports() = {};
}

// The earlier build's items have no parameter table, parameter sheet or extra text: asking
// for them is an error there, never a quiet empty answer.
TEST(KxObj, TheEarlierBuildHasNoParameterTableOperations) {
    initFolders(QStringLiteral("/opt/host"));
    TKxObj item;
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"GetExtraText", [&] { item.GetExtraText(); }},
        {"ExportParamSheet", [&] { item.ExportParamSheet(nullptr); }},
        {"FillParamTable", [&] { item.FillParamTable(); }},
    };
    EXPECT_TRUE(item.FillParamTable());
    ScopedEdition early(Edition::Early);
    for (const auto& [name, call] : operations) {
        try {
            call();
            ADD_FAILURE() << name << " answered in the earlier build";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("The earlier build has no ") + QLatin1String(name));
        }
    }
}
