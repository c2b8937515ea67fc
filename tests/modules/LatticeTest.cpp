// The lattice column item as the host, the manager and the forms see it: its published
// properties and defaults, parameter list, defaults file and parameter table.
#include "HostFolderTest.h"
#include "ParamListExpect.h"
#include "ReportLines.h"

#include "framework/Defaults.h"
#include "modules/ItemFactory.h"
#include "modules/Lattice.h"
#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/Error.h"
#include "platform/IniFile.h"

#include "TestSupport.h"

#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvik;
using tarvik::test::Entry;
using tarvik::test::expectModuleEntries;

namespace {

class LatticeItem : public tarvik::test::HostFolderTest {};

constexpr auto I = Variant::Kind::Integer;
constexpr auto F = Variant::Kind::Float;
constexpr auto T = Variant::Kind::Text;

// Every input a value of its own.
void giveDistinctValues(TLattice& item) {
    item.Q = 1.5;
    item.N = 640;
    item.lox = 7.25;
    item.loy = 8.5;
    item.l = 2.75;
    item.bt = kFourAngles;
    item.btstr = QStringLiteral("四肢柱");
    item.zt = kBattenPlates;
    item.ztstr = QStringLiteral("缀板");
    item.ct = 13;
    item.ctstr = QStringLiteral("[20a");
    item.jt = 61;
    item.jtstr = QStringLiteral("L100×8");
    item.d = 159;
    item.t = 6;
    item.b = 42.5;
    item.l01 = 45;
    item.A1 = 9.606;
    item.ta = 35;
}

} // namespace

TEST_F(LatticeItem, TheFactoryMakesItWithItsDefaultsAndTheBaseCaption) {
    std::unique_ptr<TKxObj> made = CreateModuleItem(ItemKind::Lattice);
    auto* item = dynamic_cast<TLattice*>(made.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), QStringLiteral("施工安全"));
    ASSERT_TRUE(item->WriteToParamList());
    expectModuleEntries(item->ParamList(),
                        {{"q", F, "0"},     {"n", F, "50"},     {"lox", F, "1"},    {"loy", F, "1"},
                         {"l", F, "0"},     {"bt", I, "0"},     {"zt", I, "0"},     {"ct", I, "0"},
                         {"btstr", T, ""},  {"ztstr", T, ""},   {"ctstr", T, ""},   {"jtstr", T, ""},
                         {"jt", I, "0"},    {"d", F, "100"},    {"t", F, "3.8"},    {"b", F, "100"},
                         {"l01", F, "100"}, {"A1", F, "100"},   {"ta", F, "30"}});
}

TEST_F(LatticeItem, PropertiesArePublishedInTheirOrder) {
    TLattice item;
    const QMetaObject* meta = item.metaObject();
    QStringList names;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty p = meta->property(i);
        names.append(QString::fromLatin1(p.name()));
        EXPECT_TRUE(p.isWritable()) << p.name();
        const QVariant value = p.typeId() == QMetaType::QString ? QVariant(QStringLiteral("x"))
                                                                : QVariant(7);
        ASSERT_TRUE(p.write(&item, value)) << p.name();
        EXPECT_EQ(p.read(&item).toString(), value.toString()) << p.name();
    }
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("Q N lox loy l bt btstr zt ztstr ct ctstr jt jtstr d t b l01 A1 ta"));
    for (const char* integer : {"bt", "zt", "ct", "jt"}) {
        EXPECT_EQ(meta->property(meta->indexOfProperty(integer)).typeId(), QMetaType::Int) << integer;
    }
    EXPECT_EQ(item.Q, 7);
    EXPECT_EQ(item.ta, 7);
    EXPECT_EQ(item.jtstr, QStringLiteral("x"));
}

TEST_F(LatticeItem, TheParameterListHoldsEveryInputAndReadsBack) {
    TLattice item;
    giveDistinctValues(item);
    ASSERT_TRUE(item.WriteToParamList());
    expectModuleEntries(item.ParamList(),
                        {{"q", F, "1.5"},    {"n", F, "640"},       {"lox", F, "7.25"}, {"loy", F, "8.5"},
                         {"l", F, "2.75"},   {"bt", I, "2"},        {"zt", I, "1"},     {"ct", I, "13"},
                         {"btstr", T, "四肢柱"}, {"ztstr", T, "缀板"}, {"ctstr", T, "[20a"},
                         {"jtstr", T, "L100×8"}, {"jt", I, "61"},   {"d", F, "159"},    {"t", F, "6"},
                         {"b", F, "42.5"},   {"l01", F, "45"},      {"A1", F, "9.606"}, {"ta", F, "35"}});

    // Into a new item: every property comes back, Q and l with the rest.
    TLattice copy;
    copy.ParamList().Clear();
    for (int i = 0; i < item.ParamList().Count(); ++i) {
        copy.ParamList().Add(item.ParamList().Names(i), item.ParamList().Items(i).value);
    }
    EXPECT_TRUE(copy.ReadFromParamList());
    const QMetaObject* meta = item.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        EXPECT_EQ(meta->property(i).read(&copy), meta->property(i).read(&item)) << meta->property(i).name();
    }
}

TEST_F(LatticeItem, ReadingTheParameterList) {
    TLattice item;
    giveDistinctValues(item);
    TMyList& list = item.ParamList();
    list.Clear();
    list.Add(QStringLiteral("typeid"), 104);
    list.Add(QStringLiteral("Q"), 2.5);                  // the key "q", case folded
    list.Add(QStringLiteral(" N "), QStringLiteral("75")); // "n", blanks trimmed, text converted
    list.Add(QStringLiteral("bt"), 1.5);                 // a real rounds halves to even
    list.Add(QStringLiteral("ctstr"), 12);               // a number reads as its text
    list.Add(QStringLiteral("ta"), 40.0);
    list.Add(QStringLiteral("TA"), 45.0);                // the last entry of a name wins
    EXPECT_TRUE(item.ReadFromParamList());
    EXPECT_EQ(item.TypeId(), 104);
    EXPECT_EQ(item.Q, 2.5);
    EXPECT_EQ(item.N, 75);
    EXPECT_EQ(item.bt, 2);
    EXPECT_EQ(item.ctstr, QStringLiteral("12"));
    EXPECT_EQ(item.ta, 45);
    // Missing keys read as 0 and the empty text.
    EXPECT_EQ(item.lox, 0);
    EXPECT_EQ(item.jt, 0);
    EXPECT_EQ(item.jtstr, QString());
    EXPECT_EQ(item.A1, 0);

    // A value that does not convert names its key; what was read before it stays.
    TLattice other;
    other.ParamList().Clear();
    other.ParamList().Add(QStringLiteral("n"), 300.0);
    other.ParamList().Add(QStringLiteral("zt"), QStringLiteral("缀板"));
    other.ParamList().Add(QStringLiteral("b"), 30.0);
    try {
        other.ReadFromParamList();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"zt\""))) << e.message().toStdString();
    }
    EXPECT_EQ(other.N, 300);
    EXPECT_EQ(other.bt, 0); // read (missing) before zt
    EXPECT_EQ(other.zt, kLacingBars);
    EXPECT_EQ(other.b, 100); // after zt: never read
}

TEST_F(LatticeItem, DefaultsAreSavedAndLoadedInTheModuleSection) {
    TLattice item;
    giveDistinctValues(item);
    item.setCaption(QStringLiteral("not stored"));
    EXPECT_TRUE(item.SaveDefaults());

    IniFile file(defaultsFilePath());
    const QString section = QStringLiteral("lattice information");
    EXPECT_EQ(file.keys(section), (QStringList{"q", "n", "lox", "loy", "l", "bt", "zt", "ct", "btstr",
                                               "ztstr", "ctstr", "jtstr", "jt", "d", "t", "b", "l01",
                                               "A1", "ta"}));
    EXPECT_EQ(file.readString(section, QStringLiteral("jtstr")), QStringLiteral("L100×8"));
    EXPECT_EQ(file.readString(section, QStringLiteral("A1")), QStringLiteral("9.606"));

    TLattice loaded;
    EXPECT_TRUE(loaded.LoadDefaults());
    EXPECT_EQ(loaded.Caption(), QStringLiteral("施工安全"));
    const QMetaObject* meta = item.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        EXPECT_EQ(meta->property(i).read(&loaded), meta->property(i).read(&item)) << meta->property(i).name();
    }
}

TEST_F(LatticeItem, LoadingDefaultsChangesOnlyWhatTheFileHolds) {
    writeDefaults(QStringLiteral("[lattice information]\r\nloy=6.5\r\nctstr=\r\n[SteelStable]\r\nN=9\r\n"));
    TLattice item;
    item.ctstr = QStringLiteral("[22a");
    EXPECT_TRUE(item.LoadDefaults());
    EXPECT_EQ(item.loy, 6.5);
    EXPECT_EQ(item.N, 50);                        // another module's section
    EXPECT_EQ(item.ctstr, QStringLiteral("[22a")); // an empty stored value is ignored
    EXPECT_EQ(item.t, 3.8);

    writeDefaults(QStringLiteral("[lattice information]\r\nn=80\r\nbt=two\r\nd=120\r\n"));
    TLattice bad;
    EXPECT_THROW(bad.LoadDefaults(), Error);
    EXPECT_EQ(bad.N, 80); // read before bt
    EXPECT_EQ(bad.d, 100);
}

TEST_F(LatticeItem, TheParameterTableShowsTheInputsOfTheArrangement) {
    const char* head = "n=格构柱的轴向力设计值N(kN)=640\nlox=格构柱计算长度lox(m)=7.25\n"
                       "loy=格构柱计算长度loy(m)=8.5\nbtstr=格构柱类型=四肢柱\nztstr=缀件类型=缀板\n";
    const char* width = "b=柱截面平行于y轴方向的宽度b(cm)=42.5\n";
    const char* battens = "l01=缀板净距l$01$(cm)=45\n";
    const char* lacing = "A1=格构柱截面中垂直于x轴的各斜缀条毛截面面积之和A$1$(cm#2#)=9.606\n";
    struct Case {
        int bt, zt;
        const char* section;    // the limb's rows
        const char* connecting; // the connecting elements' row
        const char* tail;
    };
    const Case cases[] = {
        {kTwoChannels, kLacingBars, "ctstr=槽钢类型=[20a\n", lacing, ""},
        {kTwoChannels, kBattenPlates, "ctstr=槽钢类型=[20a\n", battens, ""},
        {kThreeTubes, kLacingBars, "d=钢管直径(mm)=159\nt=钢管壁厚(mm)=6\n", lacing,
         "ta=构件截面内缀条所在截面与x轴的夹角θ=35\n"},
        {kFourAngles, kLacingBars, "jtstr=角钢类型=L100×8\n", lacing, ""},
        {kFourAngles, kBattenPlates, "jtstr=角钢类型=L100×8\n", battens, ""},
        {3, 2, "", "", ""},
    };
    for (const Case& c : cases) {
        TLattice item;
        giveDistinctValues(item);
        item.bt = c.bt;
        item.zt = c.zt;
        ASSERT_TRUE(item.FillParamTable());
        const TMyList& table = item.ParamTable();
        QString shown;
        for (int i = 0; i < table.Count(); ++i) {
            shown += table.Names(i) + QLatin1Char('=') + table.Items(i).caption + QLatin1Char('=') +
                     table.Items(i).value.toText() + QLatin1Char('\n');
            EXPECT_EQ(table.Items(i).kind, 0);
        }
        EXPECT_EQ(shown, QString::fromUtf8(head) + QString::fromUtf8(c.section) + QString::fromUtf8(width) +
                             QString::fromUtf8(c.connecting) + QString::fromUtf8(c.tail))
            << c.bt << " " << c.zt;
        // Q and l are never shown.
        EXPECT_FALSE(table.Find(QStringLiteral("q")));
        EXPECT_FALSE(table.Find(QStringLiteral("l")));
        EXPECT_EQ(table.Items(0).value.kind(), F);
    }
}
