// Creating n items must cost about n times one creation: the smallest free inner index is
// found without scanning the list. Compare the per-item times of the sizes.
#include "host/KxObjAdapter.h"

#include "output/util/Folders.h"

#include <benchmark/benchmark.h>

using namespace tarvik;

namespace {

TypeIds benchIds() {
    TypeIds ids;
    ids.project = 1;
    return ids;
}

void CreateItems(benchmark::State& state) {
    initFolders(QStringLiteral("/nonexistent-bench-host"));
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TKxObjAdapter manager(benchIds());
        for (int i = 0; i < count; ++i) {
            benchmark::DoNotOptimize(manager.createItem(1));
        }
        state.PauseTiming();
        for (TKxObj* item : manager.items()) {
            item->setInnerDel(true);
        }
        std::vector<TKxObj*> items = manager.items();
        manager.removeInnerDeleted();
        for (TKxObj* item : items) {
            delete item;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}

// Items are dropped from the middle and the freed numbers are taken again.
void ReuseFreedIndexes(benchmark::State& state) {
    initFolders(QStringLiteral("/nonexistent-bench-host"));
    const auto count = static_cast<int>(state.range(0));
    TKxObjAdapter manager(benchIds());
    for (int i = 0; i < count; ++i) {
        manager.createItem(1);
    }
    std::vector<TKxObj*> dropped;
    int next = 0;
    for (auto _ : state) {
        // Dropping walks the whole list by its nature; only the creation after it is timed.
        state.PauseTiming();
        TKxObj* item = manager.items()[static_cast<size_t>(next) % manager.items().size()];
        next += 7919;
        item->setInnerDel(true);
        manager.removeInnerDeleted();
        dropped.push_back(item);
        state.ResumeTiming();
        benchmark::DoNotOptimize(manager.createItem(1));
    }
    for (TKxObj* item : dropped) {
        delete item;
    }
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(CreateItems)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(ReuseFreedIndexes)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
