// The editor's start-up data path (blank state, the person, reference and
// castle files, full names, the kinship derivation and starting castles)
// next to a baseline that only
// reads the same seventeen files into the same tables. Both run against the
// demo game written once into a temporary folder; the files are in the page
// cache after the first round, so the comparison is of the work done in
// memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo_folder.h"
#include "demo_game.h"
#include "platform/host.h"
#include "store/person_files.h"
#include "store/store.h"
#include "tables/tables.h"

namespace {

// Writes the demo game (a full-scale folder: 2000-person tables, every
// reference and castle file at its size) into a temporary folder and makes it
// the working directory; it is removed again at exit.
void MakeGameFolder() {
    if (!EnterDemoFolder("store_bench", [](const char* folder) { return WriteDemoGame(folder, 1) != 0; })) abort();
}

void BareReads(benchmark::State& state) {
    MakeGameFolder();
    for (auto _ : state) {
        for (const GameFile& file : GameFileMap) {
            char path[32];
            snprintf(path, sizeof path, "data\\%s", file.Name);
            if (ReadGameFile(path, file.Table, file.Bytes) < 0) abort();
        }
        benchmark::ClobberMemory();
    }
}

// The start-up data path as StartUp runs it: ResetGameData (blank state,
// person files, kinship derivation, reference files) and the castle files.
void StartUpData(benchmark::State& state) {
    MakeGameFolder();
    for (auto _ : state) {
        ResetGameData();
        LoadCastleFiles();
        benchmark::ClobberMemory();
    }
}

// For information: clearing the derived kinship matrix that the kinship
// derivation fills (the only derived matrix that is stored).
void ClearDerivedMatrices(benchmark::State& state) {
    for (auto _ : state) {
        memset(KinshipMatrix, 0, sizeof KinshipMatrix);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BareReads)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpData)->Unit(benchmark::kMillisecond);
BENCHMARK(ClearDerivedMatrices)->Unit(benchmark::kMillisecond);
