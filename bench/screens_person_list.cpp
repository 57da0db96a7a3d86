// The person list on the full-scale demo game: one frame of the screen in
// each view (pump, poll, draw, present; the 40 ms pause is counted, not
// slept), and one sort of the whole list (about 1400 persons) by each kind
// of key, next to the plain selection scan that gives the same order.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "../tests/persons/person_list_reference.h"
#include "persons/person_list.h"
#include "platform/headless.h"
#include "screens_fixture.h"
#include "shell/shell.h"
#include "store/store.h"
#include "tables/tables.h"

namespace {

// The game data as the program loads it at start-up, and a window that
// keeps beginning frames for as long as the benchmark runs.
void OpenWindow() { OpenScreensGame(); }
void CloseWindow() { CloseScreensGame(); }

PersonListEntry Ascending[PersonListCapacity];
PersonListEntry Working[PersonListCapacity];

// The list of 人物編集, with made-up view-2 values as the parent pickers
// fill them, so the friendship key has ties and differences.
int32_t MakeList() {
    LoadScreensGame();
    const int32_t lastPage = BuildPersonList(Ascending);
    for (int i = 0; i < PersonListLength(Ascending); ++i) {
        Ascending[i][2] = (i * 37) % 101;
        Ascending[i][3] = i % 2;
        Ascending[i][4] = (i * 7) % 40;
    }
    return lastPage;
}

void PersonListFrame(benchmark::State& state) {
    BrowserPage page;
    page.LastPage = MakeList();
    page.Page = 0;
    OpenWindow();
    MouseX = 30;  // over the first name: the highlighted look costs a little more
    MouseY = 45;
    const int32_t view = (int32_t)state.range(0);
    for (auto _ : state) {
        if (!NextFrame()) state.SkipWithError("the window closed");
        benchmark::DoNotOptimize(DrawPersonList(Ascending, &page, view));
        PresentFrame();
        EndFrame();
    }
    CloseWindow();
}
BENCHMARK(PersonListFrame)->DenseRange(0, PersonListViews - 1)->ArgName("view")->Unit(benchmark::kMicrosecond);

// Keys of each kind: names, a superior's name, fields with few and many
// distinct values, the loyalty read from the affinity matrix, an entry value.
const int32_t BenchKeys[] = {SortByName, SortBySuperiorName, SortByBirthYear, SortByCommand, SortByLoyalty,
                             SortByFriendship};

void SortWholeList(benchmark::State& state) {
    MakeList();
    const int32_t key = (int32_t)state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        memcpy(Working, Ascending, sizeof Working);
        state.ResumeTiming();
        SortPersonList(Working, key);
        benchmark::ClobberMemory();
    }
    state.counters["persons"] = PersonListLength(Ascending);
}

void SelectionScanWholeList(benchmark::State& state) {
    MakeList();
    const int32_t key = (int32_t)state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        memcpy(Working, Ascending, sizeof Working);
        state.ResumeTiming();
        reference::SelectionSort(Working, key);
        benchmark::ClobberMemory();
    }
    state.counters["persons"] = PersonListLength(Ascending);
}

void EachKey(benchmark::internal::Benchmark* bench) {
    bench->ArgName("key");
    for (int32_t key : BenchKeys) bench->Arg(key);
}
BENCHMARK(SortWholeList)->Apply(EachKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectionScanWholeList)->Apply(EachKey)->Unit(benchmark::kMicrosecond);

}  // namespace
