// rostertool on all 2000 slots of the full-scale demo game: the table of
// every slot written (export --all), read back and checked (import), and the
// comparison of two whole person sets (diff). The file traffic is measured
// apart (ReadSet), as it is the same for every command.
#include <benchmark/benchmark.h>

#include <cstring>

#include "demo_folder.h"
#include "demo_game.h"
#include "tool/tool.h"

namespace {

bool PrepareFolder() {
    return EnterDemoFolder("tool_bench", [](const char* folder) { return WriteDemoGame(folder, 1) != 0; });
}

// The demo's person files in ToolBefore and the reference tables read.
bool Prepare(benchmark::State& state) {
    if (!PrepareFolder() || !ReadWholeSet("data", &ToolBefore)) {
        state.SkipWithError("cannot prepare the game folder");
        return false;
    }
    ReadNameTables();
    return true;
}

void ReadSet(benchmark::State& state) {
    if (!Prepare(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(ReadWholeSet("data", &ToolBefore));
}

void ExportAllSlots(benchmark::State& state) {
    if (!Prepare(state)) return;
    size_t length = 0;
    for (auto _ : state) {
        int persons = 0;
        length = ExportTable(ToolBefore, true, state.range(0) != 0, &persons);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * length));
}

// The whole check of a table of every slot, one value changed in each row.
void ImportAllSlots(benchmark::State& state) {
    if (!Prepare(state)) return;
    int persons = 0;
    const size_t length = ExportTable(ToolBefore, true, false, &persons);
    static char table[32u << 20];
    memcpy(table, ExportedText(), length);
    for (auto _ : state) {
        if (ApplyTable(table, length) != 0) state.SkipWithError("the table did not pass");
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * length));
}

// Two whole sets compared person by person, every person differing in one
// field and ten affinities.
void DiffAllSlots(benchmark::State& state) {
    if (!Prepare(state)) return;
    memcpy(&ToolAfter, &ToolBefore, sizeof ToolAfter);
    for (int p = 0; p < 2002; ++p) {
        ToolAfter.Persons[p][20] += 1;
        for (int q = 0; q < 10; ++q) ToolAfter.Affinity[p][q * 100] += 1;
    }
    for (auto _ : state) {
        int fields = 0;
        benchmark::DoNotOptimize(ListDifferences(ToolBefore, ToolAfter, true, &fields));
    }
}

}  // namespace

BENCHMARK(ReadSet)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportAllSlots)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportAllSlots)->Unit(benchmark::kMillisecond);
BENCHMARK(DiffAllSlots)->Unit(benchmark::kMillisecond);
