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

struct GameFile {
    const char* Path;
    void* Table;
    size_t Bytes;
};

const GameFile Files[] = {
    {"data\\data00.dat", PersonTable, sizeof PersonTable},
    {"data\\data01.dat", SurnameTable, sizeof SurnameTable},
    {"data\\data02.dat", GivenNameTable, sizeof GivenNameTable},
    {"data\\data03.dat", PersonSkillTable, sizeof PersonSkillTable},
    {"data\\data04.dat", PersonItemTable, sizeof PersonItemTable},
    {"data\\data05.dat", AffinityMatrix, sizeof AffinityMatrix},
    {"data\\data06.dat", SkillTable.Name, sizeof SkillTable.Name},
    {"data\\data07.dat", SkillTable.Param, sizeof SkillTable.Param},
    {"data\\data08.dat", ItemTable.Name, sizeof ItemTable.Name},
    {"data\\data09.dat", ItemTable.Param, sizeof ItemTable.Param},
    {"data\\data10.dat", EffectTable.Name, sizeof EffectTable.Name},
    {"data\\data11.dat", EffectTable.Param, sizeof EffectTable.Param},
    {"data\\data12.dat", FormationTable.Name, sizeof FormationTable.Name},
    {"data\\data13.dat", FormationTable.Param, sizeof FormationTable.Param},
    {"data\\data14.dat", CastleTable.Name, sizeof CastleTable.Name},
    {"data\\data15.dat", CastleTable.Param, sizeof CastleTable.Param},
    {"data\\data16.dat", CastleMatrix, sizeof CastleMatrix},
};

// Writes the demo game (a full-scale folder: 2000-person tables, every
// reference and castle file at its size) into a temporary folder and makes it
// the working directory; it is removed again at exit.
void MakeGameFolder() {
    if (!EnterDemoFolder("store_bench", [](const char* folder) { return WriteDemoGame(folder, 1) != 0; })) abort();
}

void BareReads(benchmark::State& state) {
    MakeGameFolder();
    for (auto _ : state) {
        for (const GameFile& file : Files)
            if (ReadGameFile(file.Path, file.Table, file.Bytes) < 0) abort();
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
