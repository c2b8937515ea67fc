// The rebar support item as the host, the manager and the forms see it: its parameters,
// published properties, parameter list, defaults and parameter table.
#include "HostFolderTest.h"
#include "ParamListExpect.h"
#include "ReportLines.h"

#include "framework/Defaults.h"
#include "modules/Dm.h"
#include "modules/ItemFactory.h"
#include "modules/SteelBracket.h"
#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/Edition.h"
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

class SteelBracketItem : public tarvik::test::HostFolderTest {};

// Short aliases for the value kinds keep the expected-entry tables below compact; each one names
// the kind that a parameter-list value must carry, not merely its text.
constexpr auto I = Variant::Kind::Integer;
constexpr auto F = Variant::Kind::Float;
constexpr auto T = Variant::Kind::Text;

// As a host restores an item: its defaults loaded, the stored entries appended, the list read.
void restore(TSteelBracket& item, const TMyList& stored) {
    // Defaults go in first and the stored entries are appended after them. Since the last entry of
    // a name wins when the list is read, stored values override the defaults, and a key that is
    // absent from stored keeps its default entry.
    item.LoadDefaults();
    for (int i = 0; i < stored.Count(); ++i) {
        item.ParamList().Add(stored.Names(i), stored.Items(i).value);
    }
    EXPECT_TRUE(item.ReadFromParamList());
}

} // namespace

TEST_F(SteelBracketItem, TheFactoryMakesItWithItsDefaults) {
    // The factory hands back the base type, so the dynamic_cast proves that the kind really builds
    // a TSteelBracket; a null result stops the test before any dereference.
    std::unique_ptr<TKxObj> made = CreateModuleItem(ItemKind::SteelBracket);
    auto* item = dynamic_cast<TSteelBracket*>(made.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), QStringLiteral("钢筋支架"));
    // The picture path is the product folder's Bmp subfolder with a trailing slash, the same
    // folder the report tests copy their pictures into.
    EXPECT_EQ(item->PicPath(), ProductFolder() + QStringLiteral("Bmp/"));

    // The list is empty until WriteToParamList runs. It then holds exactly these nineteen
    // parameter entries in this order, and no result values such as W1 or phi.
    item->WriteToParamList();
    expectModuleEntries(item->ParamList(),
                  {{"Sc1", I, "0"}, {"Sc2", I, "0"}, {"Sc1s", T, ""}, {"Sc2s", T, ""},
                   {"P", F, "1"}, {"l", F, "1.2"}, {"r1", F, "50"}, {"r2", F, "60"},
                   {"r3", F, "50"}, {"r4", F, "60"}, {"Load", F, "1"}, {"b", F, "1"},
                   {"Q", F, "1"}, {"s", F, "205"}, {"H", F, "1.5"}, {"SteelType1", I, "0"},
                   {"SteelType2", I, "0"}, {"SteelType1s", T, ""}, {"SteelType2s", T, ""}});
    // No result exists before a calculation.
    EXPECT_EQ(item->W1(), 0);
    // E reads 0 here, although a calculation sets it to 205000, so even a result that does not
    // depend on the inputs waits for Calculate.
    EXPECT_EQ(item->E(), 0);
}

TEST_F(SteelBracketItem, ParametersArePublishedUnderTheirKeys) {
    TSteelBracket item;
    const QMetaObject* meta = item.metaObject();
    // Each parameter must be a Qt property under its list key, with this exact meta type, so that
    // forms and hosts can set it by name.
    const std::pair<const char*, QMetaType::Type> parameters[] = {
        {"Sc1", QMetaType::Int},       {"Sc2", QMetaType::Int},        {"Sc1s", QMetaType::QString},
        {"Sc2s", QMetaType::QString},  {"P", QMetaType::Double},       {"l", QMetaType::Double},
        {"r4", QMetaType::Double},     {"r3", QMetaType::Double},      {"r2", QMetaType::Double},
        {"Load", QMetaType::Double},   {"b", QMetaType::Double},       {"Q", QMetaType::Double},
        {"s", QMetaType::Double},      {"r1", QMetaType::Double},      {"SteelType1", QMetaType::Int},
        {"SteelType2", QMetaType::Int}, {"SteelType1s", QMetaType::QString},
        {"SteelType2s", QMetaType::QString}, {"H", QMetaType::Double},
    };
    for (auto [name, type] : parameters) {
        const int index = meta->indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        QMetaProperty property = meta->property(index);
        EXPECT_EQ(property.metaType().id(), type) << name;
        EXPECT_TRUE(property.isWritable()) << name;
        // Numbers are written as 7 and texts as "x"; comparing through toString works for int and
        // double alike, since both print "7".
        const QVariant value = type == QMetaType::QString ? QVariant(QStringLiteral("x")) : QVariant(7);
        ASSERT_TRUE(item.setProperty(name, value)) << name;
        EXPECT_EQ(item.property(name).toString(), value.toString()) << name;
    }
    // Reading through the typed getters shows that setProperty reached the real members, not just
    // a dynamic property.
    EXPECT_EQ(item.l(), 7);
    EXPECT_EQ(item.SteelType2s(), QStringLiteral("x"));

    // Every result is published but not writable, so a form can show it and no one can set it by
    // name.
    for (const char* result : {"q1k", "qPk", "qLk", "W1", "W2", "A1", "A2", "I1", "I2", "i1", "i2", "q1",
                               "q2", "M1", "M2", "q1v", "q2v", "vmax", "Nmax", "sigma", "sigmaC", "Mmax",
                               "E", "phi"}) {
        const int index = meta->indexOfProperty(result);
        ASSERT_GE(index, 0) << result;
        EXPECT_FALSE(meta->property(index).isWritable()) << result;
    }
}

TEST_F(SteelBracketItem, ReadingTheParameterList) {
    TSteelBracket item;
    TMyList& list = item.ParamList();
    // The list is cleared first so that only the entries added here are read; anything missing
    // then reads as 0 or the empty text, not as a default.
    list.Clear();
    list.Add(QStringLiteral("typeid"), 101);
    // The real 2.5 read into an integer key becomes 2, because halves round to even, not away from
    // zero.
    list.Add(QStringLiteral("Sc1"), 2.5);            // a real rounds halves to even
    list.Add(QStringLiteral("sc2"), QStringLiteral(" 3 ")); // keys fold case, texts convert
    list.Add(QStringLiteral("Sc1s"), 3);               // a number reads as its text
    list.Add(QStringLiteral("P"), QStringLiteral("2.5"));
    list.Add(QStringLiteral("l"), 1.8);
    list.Add(QStringLiteral("l"), 1.9);                // the last entry of a name wins
    list.Add(QStringLiteral("SteelType2s"), QStringLiteral("L50×5"));
    EXPECT_TRUE(item.ReadFromParamList());
    EXPECT_EQ(item.TypeId(), 101);
    EXPECT_EQ(item.Sc1(), 2);
    EXPECT_EQ(item.Sc2(), 3);
    EXPECT_EQ(item.Sc1s(), QStringLiteral("3"));
    EXPECT_EQ(item.P(), 2.5);
    EXPECT_EQ(item.l(), 1.9);
    EXPECT_EQ(item.SteelType2s(), QStringLiteral("L50×5"));
    // Missing keys read as 0 and the empty text.
    EXPECT_EQ(item.H(), 0);
    EXPECT_EQ(item.s(), 0);
    EXPECT_EQ(item.SteelType1(), 0);
    // A missing caption is the one the form shows for the stored kind.
    EXPECT_EQ(item.Sc2s(), QStringLiteral("钢管"));

    // A value that does not convert names its key; what was read before it stays.
    TSteelBracket other;
    // Entries are read in the fixed key order of the written list (Sc1 … P, l, r1–r4, Load, b, Q
    // …), not in list order. The unconvertible r4 throws, earlier keys keep what they read, and
    // later keys are never touched.
    other.ParamList().Clear();
    other.ParamList().Add(QStringLiteral("Sc1"), 3);
    other.ParamList().Add(QStringLiteral("P"), 4.0);
    other.ParamList().Add(QStringLiteral("r4"), QStringLiteral("sixty"));
    other.ParamList().Add(QStringLiteral("Q"), 9.0);
    try {
        other.ReadFromParamList();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The error names the failing key in double quotes, so a user can find the bad entry.
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"r4\""))) << e.message().toStdString();
    }
    EXPECT_EQ(other.Sc1(), 3);
    EXPECT_EQ(other.P(), 4);
    EXPECT_EQ(other.l(), 0);  // read (missing) before r4
    // r4 keeps its constructor default of 60 because the failed conversion assigns nothing.
    EXPECT_EQ(other.r4(), 60); // not converted
    EXPECT_EQ(other.Q(), 1);  // after r4: never read
}

// The earlier build has no caption keys: it writes none, and a list the main build wrote gives it
// its values while the captions there are passed over.
TEST_F(SteelBracketItem, TheEarlierBuildNeitherWritesNorReadsTheCaptionKeys) {
    // The main build writes the caption keys; the list is copied into the earlier-build item after
    // the edition switch.
    TSteelBracket main;
    main.setSc1s(QStringLiteral("槽钢"));
    main.setSteelType1s(QStringLiteral("[8"));
    main.setP(2.5);
    main.WriteToParamList();

    // Until the end of the enclosing scope, WriteToParamList and ReadFromParamList follow the
    // earlier edition.
    ScopedEdition early(Edition::Early);
    TSteelBracket item;
    item.WriteToParamList();
    expectModuleEntries(item.ParamList(),
                        {{"Sc1", I, "0"}, {"Sc2", I, "0"}, {"P", F, "1"}, {"l", F, "1.2"},
                         {"r1", F, "50"}, {"r2", F, "60"}, {"r3", F, "50"}, {"r4", F, "60"},
                         {"Load", F, "1"}, {"b", F, "1"}, {"Q", F, "1"}, {"s", F, "205"},
                         {"H", F, "1.5"}, {"SteelType1", I, "0"}, {"SteelType2", I, "0"}});

    // The list still carries Sc1s and SteelType1s from the main build, yet the earlier build
    // leaves its captions empty, which shows it skips those keys on read as well as on write.
    item.ParamList() = main.ParamList();
    EXPECT_TRUE(item.ReadFromParamList());
    EXPECT_EQ(item.P(), 2.5);
    EXPECT_EQ(item.Sc1s(), QString());
    EXPECT_EQ(item.SteelType1s(), QString());
}

// A list the earlier build wrote brings no captions. The main build, reading it alone or after a
// new item's own entries (as a host restores a project, here with stored defaults whose captions
// name other sections), names each section and model as the form shows them; a list the main
// build wrote keeps its own captions, whatever they say.
TEST_F(SteelBracketItem, CaptionsMissingFromTheListAreTheFormsOnes) {
    // Model captions come from the section database, so it must exist. The stored defaults name
    // I-beam captions on purpose: a caption taken from the defaults instead of derived from the
    // kind and model would show 工字钢 or I10 and fail.
    CreateDm(QStringLiteral(TARVIK_DB_FILE));
    writeDefaults(QStringLiteral("[SteelBracket information]\r\nSc1s=工字钢\r\nSc2s=工字钢\r\n"
                                 "SteelType1s=I10\r\nSteelType2s=I10\r\n"));
    struct Case {
        int kind;
        int model;
        const char* kindCaption;
        const char* modelCaption;
    };
    // For a channel, model 3 is "[8"; a tube has no model caption even with model 3; model 9999
    // and kind 7 are not in the lists and give empty captions.
    const Case cases[] = {
        {kSectionChannel, 3, "槽钢", "[8"},
        {kSectionEqualAngle, 18, "等边角钢", "L50×5"},
        {kSectionTube, 3, "钢管", ""},       // the model list is not the tube's
        {kSectionChannel, 9999, "槽钢", ""}, // a model the list does not hold
        {7, 0, "", ""},                      // a kind the list does not hold
    };
    for (const Case& c : cases) {
        TMyList stored;
        {
            // The block confines the earlier edition to writing the source, so the stored list has
            // no caption keys, while both readers below run as the main build.
            ScopedEdition early(Edition::Early);
            TSteelBracket source;
            source.setSc1(c.kind);
            source.setSteelType1(c.model);
            source.setSc2(c.kind);
            source.setSteelType2(c.model);
            source.WriteToParamList();
            stored = source.ParamList();
        }
        // There are two paths: the list read on its own, and read after the defaults as a host
        // restores a project. Both must derive the same captions.
        TSteelBracket alone;
        alone.ParamList() = stored;
        EXPECT_TRUE(alone.ReadFromParamList());
        TSteelBracket restored;
        restore(restored, stored);
        for (const TSteelBracket* item : {&alone, &restored}) {
            const char* path = item == &alone ? "alone" : "restored";
            EXPECT_EQ(item->Sc1s(), QString::fromUtf8(c.kindCaption)) << c.kind << " " << path;
            EXPECT_EQ(item->Sc2s(), QString::fromUtf8(c.kindCaption)) << c.kind << " " << path;
            EXPECT_EQ(item->SteelType1s(), QString::fromUtf8(c.modelCaption))
                << c.kind << " " << path;
            EXPECT_EQ(item->SteelType2s(), QString::fromUtf8(c.modelCaption))
                << c.kind << " " << path;
        }
    }

    // A main-build list keeps its own captions even when they do not match the kind. Its empty
    // SteelType2s also overrides the defaults' I10, unlike LoadDefaults, which ignores empty
    // stored values.
    TSteelBracket main;
    main.setSc1(kSectionChannel);
    main.setSteelType1(3);
    main.setSc1s(QStringLiteral("自定截面"));
    main.setSteelType1s(QStringLiteral("自定型号"));
    main.WriteToParamList();
    TSteelBracket restored;
    restore(restored, main.ParamList());
    EXPECT_EQ(restored.Sc1s(), QStringLiteral("自定截面"));
    EXPECT_EQ(restored.SteelType1s(), QStringLiteral("自定型号"));
    EXPECT_EQ(restored.SteelType2s(), QString());
    // Pairs with the CreateDm at the start of this test, so the database does not stay open beyond
    // it.
    DestroyDm();
}

TEST_F(SteelBracketItem, DefaultsAreSavedAndLoadedInTheModuleSection) {
    TSteelBracket item;
    item.setSc1(kSectionTube);
    item.setSc1s(QStringLiteral("钢管"));
    // 0.1 + 0.2 is 0.30000000000000004 as a double; it is saved as "0.3" and loads back as exactly
    // 0.3, so the loaded l differs from the value that was set.
    item.setL(0.1 + 0.2);
    item.setSteelType2(5);
    item.setSteelType2s(QStringLiteral("[12"));
    // The caption is not a saved key, so the loaded item shows its own default caption instead.
    item.setCaption(QStringLiteral("not stored"));
    EXPECT_TRUE(item.SaveDefaults());

    IniFile file(defaultsFilePath());
    const QString section = QStringLiteral("SteelBracket information");
    // Every parameter is written, in list order, into the module's section, including the empty
    // Sc2s, which is stored as an empty value.
    EXPECT_EQ(file.keys(section),
              (QStringList{"Sc1", "Sc2", "Sc1s", "Sc2s", "P", "l", "r1", "r2", "r3", "r4", "Load", "b", "Q",
                           "s", "H", "SteelType1", "SteelType2", "SteelType1s", "SteelType2s"}));
    EXPECT_EQ(file.readString(section, QStringLiteral("l")), QStringLiteral("0.3"));
    EXPECT_EQ(file.readString(section, QStringLiteral("Sc1s")), QStringLiteral("钢管"));
    EXPECT_EQ(file.readString(section, QStringLiteral("Sc2s")), QString());

    TSteelBracket loaded;
    EXPECT_TRUE(loaded.LoadDefaults());
    EXPECT_EQ(loaded.Sc1(), kSectionTube);
    EXPECT_EQ(loaded.Sc1s(), QStringLiteral("钢管"));
    EXPECT_EQ(loaded.l(), 0.3);
    EXPECT_EQ(loaded.SteelType2(), 5);
    EXPECT_EQ(loaded.SteelType2s(), QStringLiteral("[12"));
    EXPECT_EQ(loaded.H(), 1.5);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("钢筋支架"));
}

TEST_F(SteelBracketItem, LoadingDefaultsChangesOnlyWhatTheFileHolds) {
    // Only H and the empty Sc2s sit in this module's section; l=9 belongs to another section and
    // must not reach this item.
    writeDefaults(QStringLiteral("[SteelBracket information]\r\nH=2.4\r\nSc2s=\r\n[SteelStable]\r\nl=9\r\n"));
    TSteelBracket item;
    item.setSc2s(QStringLiteral("工字钢"));
    item.LoadDefaults();
    EXPECT_EQ(item.H(), 2.4);
    EXPECT_EQ(item.l(), 1.2);                         // another module's section
    EXPECT_EQ(item.Sc2s(), QStringLiteral("工字钢")); // an empty stored value is ignored
}

TEST_F(SteelBracketItem, AStoredTextThatDoesNotConvertRaisesOutOfLoadDefaults) {
    // Sc1 converts, P does not, and Q would convert; the read stops at P, as the parameter list
    // does at r4.
    writeDefaults(QStringLiteral("[SteelBracket information]\r\nSc1=3\r\nP=abc\r\nQ=2.5\r\n"));
    TSteelBracket item;
    try {
        item.LoadDefaults();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"P\""))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("abc"))) << e.message().toStdString();
    }
    EXPECT_EQ(item.Sc1(), 3); // read before P
    // P keeps its constructor default because the failed text assigns nothing.
    EXPECT_EQ(item.P(), 1.0);
    EXPECT_EQ(item.Q(), 1.0); // read after P: never reached
}

TEST_F(SteelBracketItem, ParameterTableRowsFollowTheSectionKinds) {
    struct Row {
        const char* key;
        const char* caption;
        const char* value;
    };
    // The table always starts with these six rows, then the beam's section rows, then these three,
    // then the column's section rows; only the section rows depend on the kind.
    const std::vector<Row> head = {
        {"Load", "施工人员荷载(kN/m#2#)", "1"}, {"Q", "上层钢筋自重荷载(kN/m#2#)", "1"},
        {"b", "支架横梁间距la(m)", "1"},       {"P", "施工设备荷载(kN/m#2#)", "1"},
        {"s", "钢材强度设计值f(N/mm#2#)", "205"}, {"Sc1s", "横梁截面特征", "B"},
    };
    const std::vector<Row> middle = {
        {"H", "立柱的高度h(m)", "1.5"}, {"l", "立柱的间距l(m)", "1.2"}, {"Sc2s", "立柱截面特征", "C"}};
    struct Case {
        int kind;
        std::vector<Row> beam;
        std::vector<Row> column;
    };
    // Kinds 0 to 2 add one model row per member, kind 3 adds inner and outer diameter rows, and
    // kinds outside 0 to 3 add no section rows at all.
    const Case cases[] = {
        {0, {{"SteelType1s", "工字钢型号", "I10"}}, {{"SteelType2s", "工字钢型号", "L20×3"}}},
        {1, {{"SteelType1s", "槽钢型号", "I10"}}, {{"SteelType2s", "槽钢型号", "L20×3"}}},
        {2, {{"SteelType1s", "等边角钢型号", "I10"}}, {{"SteelType2s", "等边角钢型号", "L20×3"}}},
        {3,
         {{"r1", "钢管内径(mm)", "50"}, {"r2", "钢管外径(mm)", "60"}},
         {{"r3", "钢管内径(mm)", "48"}, {"r4", "钢管外径(mm)", "57"}}},
        {4, {}, {}},
        {-1, {}, {}},
    };
    for (const Case& c : cases) {
        TSteelBracket item;
        item.setSc1(c.kind);
        item.setSc2(c.kind);
        item.setSc1s(QStringLiteral("B"));
        item.setSc2s(QStringLiteral("C"));
        item.setSteelType1s(QStringLiteral("I10"));
        item.setSteelType2s(QStringLiteral("L20×3"));
        // The column's diameters are set apart from the beam's 50 and 60 defaults, so a row taken
        // from the wrong member would show.
        item.setR3(48);
        item.setR4(57);
        EXPECT_TRUE(item.FillParamTable());
        std::vector<Row> expected = head;
        expected.insert(expected.end(), c.beam.begin(), c.beam.end());
        expected.insert(expected.end(), middle.begin(), middle.end());
        expected.insert(expected.end(), c.column.begin(), c.column.end());

        const TMyList& table = item.ParamTable();
        ASSERT_EQ(table.Count(), static_cast<int>(expected.size())) << "kind " << c.kind;
        for (int k = 0; k < table.Count(); ++k) {
            EXPECT_EQ(table.Names(k), QString::fromUtf8(expected[k].key)) << c.kind << " row " << k;
            EXPECT_EQ(table.Items(k).caption, QString::fromUtf8(expected[k].caption)) << c.kind << " row " << k;
            EXPECT_EQ(table.Items(k).value.toText(), QString::fromUtf8(expected[k].value)) << c.kind << " row " << k;
            // Every row carries kind 0, whatever its value type.
            EXPECT_EQ(table.Items(k).kind, 0);
        }
        // Reals stay reals, texts texts.
        EXPECT_EQ(table.Items(0).value.kind(), F);
        EXPECT_EQ(table.Items(5).value.kind(), T);
    }
}
