// What a project of many items costs the manager, with the defaults file the host folder ships:
// creating n items must cost about n times one creation (the defaults are parsed once, the
// smallest free inner index is found without a scan), restoring stored items likewise, and
// dropping one item and creating the next must cost about the same in a large project as in
// a small one. bench/run.py sets the sizes side by side and prints their ratios.
#include "host/KxObjAdapter.h"

#include "output/util/Folders.h"
#include "output/util/TypeIds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tarvik;

namespace {

TypeIds benchIds() {
    initFolders(QStringLiteral(TARVIK_HOST_DIR));
    return TypeIds::read(TmpFolder() + QStringLiteral("config.ini"));
}

const ItemKind kModuleKinds[] = {ItemKind::SteelBracket, ItemKind::SteelStable, ItemKind::SteelJoin,
                                 ItemKind::Lattice};

ItemKind kindArg(const benchmark::State& state) {
    return kModuleKinds[state.range(0)];
}

// Unlists and destroys every item, as a host closing its project would (not timed).
void dropAll(TKxObjAdapter& manager) {
    std::vector<TKxObj*> items = manager.items();
    for (TKxObj* item : items) {
        item->setInnerDel(true);
    }
    manager.removeInnerDeleted();
    for (TKxObj* item : items) {
        delete item;
    }
}

// A new item of the kind as the host stores it: its parameter list after WriteToParamList.
std::vector<std::pair<QString, Variant>> storedEntries(TKxObjAdapter& manager, int32_t typeId) {
    TKxObj* item = manager.createItem(typeId);
    item->WriteToParamList();
    std::vector<std::pair<QString, Variant>> entries;
    for (int i = 0; i < item->ParamList().Count(); ++i) {
        entries.emplace_back(item->ParamList().Names(i), item->ParamList().Items(i).value);
    }
    dropAll(manager);
    return entries;
}

void CreateItems(benchmark::State& state) {
    TypeIds ids = benchIds();
    const int32_t typeId = ids.idOf(kindArg(state));
    const auto count = static_cast<int>(state.range(1));
    for (auto _ : state) {
        TKxObjAdapter manager(ids);
        for (int i = 0; i < count; ++i) {
            benchmark::DoNotOptimize(manager.createItem(typeId));
        }
        state.PauseTiming();
        dropAll(manager);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// As a host opens a project: a new item of the stored type, the stored entries appended, read.
void RestoreItems(benchmark::State& state) {
    TypeIds ids = benchIds();
    const int32_t typeId = ids.idOf(kindArg(state));
    const auto count = static_cast<int>(state.range(1));
    std::vector<std::pair<QString, Variant>> stored;
    {
        TKxObjAdapter manager(ids);
        stored = storedEntries(manager, typeId);
    }
    for (auto _ : state) {
        TKxObjAdapter manager(ids);
        for (int i = 0; i < count; ++i) {
            TKxObj* item = manager.createItem(typeId);
            for (const auto& [name, value] : stored) {
                item->ParamList().Add(name, value);
            }
            item->ReadFromParamList();
        }
        state.PauseTiming();
        dropAll(manager);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// One item dropped from anywhere in the project, then one created (taking the freed number).
void RemoveAndCreate(benchmark::State& state) {
    TypeIds ids = benchIds();
    const int32_t typeId = ids.idOf(ItemKind::SteelJoin);
    const auto count = static_cast<size_t>(state.range(0));
    TKxObjAdapter manager(ids);
    std::vector<TKxObj*> live;
    for (size_t i = 0; i < count; ++i) {
        live.push_back(manager.createItem(typeId));
    }
    std::vector<TKxObj*> dropped;
    size_t next = 0;
    for (auto _ : state) {
        next = (next + 7919) % count;
        TKxObj* item = live[next];
        item->setInnerDel(true);
        manager.removeInnerDeleted();
        live[next] = manager.createItem(typeId);
        dropped.push_back(item);
        if (dropped.size() == 4096) {
            state.PauseTiming();
            for (TKxObj* old : dropped) {
                delete old;
            }
            dropped.clear();
            state.ResumeTiming();
        }
    }
    for (TKxObj* old : dropped) {
        delete old;
    }
    dropAll(manager);
}

// Kinds by position in kModuleKinds: rebar support, steel stability, steel connection, lattice.
void ItemSizes(benchmark::internal::Benchmark* bench) {
    for (int kind = 0; kind < 4; ++kind) {
        bench->Args({kind, 1000})->Args({kind, 100000});
    }
}

} // namespace

BENCHMARK(CreateItems)->Apply(ItemSizes)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(RestoreItems)->Apply(ItemSizes)->Unit(benchmark::kMillisecond)->MinTime(0.1);
BENCHMARK(RemoveAndCreate)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    // One run per repetition: a large project takes a second to build.
    ->Iterations(30000);
