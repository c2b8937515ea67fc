// Projects and defaults written by one build are read by the other: the three items both
// builds have keep every value they share, whichever build wrote it. The main build's
// caption texts, which the earlier build does not have, are ignored by it.
#include "modules/ItemFactory.h"
#include "platform/Edition.h"

#include "HostFolderTest.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tarvik;

namespace {

// The rebar support's display texts of its section kinds and models (main build only).
const std::set<QString> kMainOnlyKeys = {QStringLiteral("Sc1s"), QStringLiteral("Sc2s"),
                                         QStringLiteral("SteelType1s"),
                                         QStringLiteral("SteelType2s")};

const ItemKind kSharedKinds[] = {ItemKind::SteelBracket, ItemKind::SteelStable,
                                 ItemKind::SteelJoin};

// The module's entries (the four base entries skipped) after WriteToParamList, by key.
std::map<QString, Variant> moduleEntries(TKxObj& item) {
    item.WriteToParamList();
    std::map<QString, Variant> entries;
    const TMyList& list = item.ParamList();
    for (int i = 4; i < list.Count(); ++i) {
        entries[list.Names(i)] = list.Items(i).value;
    }
    return entries;
}

// An item of the kind made in the edition, its every value moved off its constructor value
// so that a value that was not carried over shows.
std::unique_ptr<TKxObj> itemWithChangedValues(ItemKind kind, Edition edition) {
    ScopedEdition scope(edition);
    std::unique_ptr<TKxObj> item = CreateModuleItem(kind);
    for (const auto& [key, value] : moduleEntries(*item)) {
        switch (value.kind()) {
        case Variant::Kind::Integer:
            item->ParamList().Add(key, Variant(value.toInt() + 1));
            break;
        case Variant::Kind::Float:
            item->ParamList().Add(key, Variant(value.toDouble() * 1.5 + 0.25));
            break;
        case Variant::Kind::Text:
            item->ParamList().Add(key, Variant(value.toText() + QStringLiteral("x")));
            break;
        case Variant::Kind::Empty:
            break;
        }
    }
    EXPECT_TRUE(item->ReadFromParamList());
    return item;
}

// Every key both builds write holds the writing build's value after the other build read
// it; the keys only one of them writes are the main build's caption texts.
void expectSameValues(const std::map<QString, Variant>& written,
                      const std::map<QString, Variant>& read, ItemKind kind) {
    for (const auto& [key, value] : read) {
        auto found = written.find(key);
        if (found == written.end()) {
            EXPECT_TRUE(kMainOnlyKeys.count(key))
                << configKeyOf(kind).toStdString() << " " << key.toStdString();
            continue;
        }
        EXPECT_EQ(found->second.toText(), value.toText())
            << configKeyOf(kind).toStdString() << " " << key.toStdString();
    }
    for (const auto& [key, value] : written) {
        if (!read.count(key)) {
            EXPECT_TRUE(kMainOnlyKeys.count(key))
                << configKeyOf(kind).toStdString() << " " << key.toStdString();
        }
    }
}

class CrossBuildTest : public tarvik::test::HostFolderTest {};

} // namespace

TEST_F(CrossBuildTest, AParameterListOfOneBuildIsReadByTheOther) {
    const std::pair<Edition, Edition> directions[] = {{Edition::Main, Edition::Early},
                                                      {Edition::Early, Edition::Main}};
    for (ItemKind kind : kSharedKinds) {
        for (auto [writer, reader] : directions) {
            std::unique_ptr<TKxObj> source = itemWithChangedValues(kind, writer);
            std::map<QString, Variant> written;
            std::vector<std::pair<QString, Variant>> stored;
            {
                ScopedEdition scope(writer);
                written = moduleEntries(*source);
                const TMyList& list = source->ParamList();
                for (int i = 0; i < list.Count(); ++i) {
                    stored.emplace_back(list.Names(i), list.Items(i).value);
                }
            }
            ScopedEdition scope(reader);
            // As a host restores an item: defaults first, the stored entries after them.
            std::unique_ptr<TKxObj> restored = CreateModuleItem(kind);
            restored->LoadDefaults();
            for (const auto& [name, value] : stored) {
                restored->ParamList().Add(name, value);
            }
            EXPECT_TRUE(restored->ReadFromParamList());
            expectSameValues(written, moduleEntries(*restored), kind);
        }
    }
}

TEST_F(CrossBuildTest, DefaultsSavedByOneBuildAreLoadedByTheOther) {
    const std::pair<Edition, Edition> directions[] = {{Edition::Main, Edition::Early},
                                                      {Edition::Early, Edition::Main}};
    for (ItemKind kind : kSharedKinds) {
        for (auto [writer, reader] : directions) {
            QFile::remove(defaultsFilePath());
            std::unique_ptr<TKxObj> source = itemWithChangedValues(kind, writer);
            std::map<QString, Variant> written;
            {
                ScopedEdition scope(writer);
                EXPECT_TRUE(source->SaveDefaults());
                written = moduleEntries(*source);
            }
            ScopedEdition scope(reader);
            std::unique_ptr<TKxObj> loaded = CreateModuleItem(kind);
            EXPECT_TRUE(loaded->LoadDefaults());
            expectSameValues(written, moduleEntries(*loaded), kind);
        }
    }
}
