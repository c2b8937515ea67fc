// The cost of a lookup in the generated db.mdb: φ by slenderness, a section's properties by
// typeid and a channel's value by designation. Each reuses the prepared statement of its query
// text; PhiLookupPreparedEachTime prepares the text anew on every call, as building the value
// into the text would force, for comparison.
#include "modules/Dm.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <string>

using namespace tarvik;

namespace {

const QString kDatabase = QStringLiteral(TARVIK_DB_FILE);

void SteelPhiLookup(benchmark::State& state) {
    TDm dm;
    dm.Connect(kDatabase);
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm.SteelMemberPhi(x));
        x = (x + 37) % 251;
    }
}

void FittingsPhiLookup(benchmark::State& state) {
    TDm dm;
    dm.Connect(kDatabase);
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm.FittingsPhi(x));
        x = (x + 37) % 251;
    }
}

void SectionLookup(benchmark::State& state) {
    TDm dm;
    dm.Connect(kDatabase);
    double area = 0, inertia = 0, modulus = 0, gyration = 0;
    int typeId = 0;
    for (auto _ : state) {
        dm.GetSectionProps(1, typeId, area, inertia, modulus, gyration);
        benchmark::DoNotOptimize(area);
        typeId = (typeId + 7) % 41;
    }
}

void ChannelByDesignation(benchmark::State& state) {
    TDm dm;
    dm.Connect(kDatabase);
    const QStringList captions = dm.FillCaptionList(QString::fromLatin1(DmSql::kChannelCaptions));
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm.ChannelProperty(ChannelColumn::A, captions[i]));
        i = (i + 7) % captions.size();
    }
}

void PhiLookupPreparedEachTime(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(TARVIK_DB_FILE, &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "pragma locking_mode = exclusive", nullptr, nullptr, nullptr);
    int x = 0;
    for (auto _ : state) {
        std::string sql = "select Value from ValueOfFyAboutSteel where x= " + std::to_string(x);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_double(statement, 0));
        }
        sqlite3_finalize(statement);
        x = (x + 37) % 251;
    }
    sqlite3_close(db);
}

} // namespace

BENCHMARK(SteelPhiLookup);
BENCHMARK(FittingsPhiLookup);
BENCHMARK(SectionLookup);
BENCHMARK(ChannelByDesignation);
BENCHMARK(PhiLookupPreparedEachTime);
