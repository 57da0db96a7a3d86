// Frames of the skill browser, the formation browser and the skills panel,
// and the building of the pickers' lists, on the full-scale demo game (300
// skills, 200 effects, 50 formations, about 1400 persons) written once into
// a temporary folder. The headless backend counts the 40 ms pause instead
// of sleeping.
#include <benchmark/benchmark.h>

#include "browsers/browsers.h"
#include "persons/pickers.h"
#include "screens_fixture.h"
#include "shell/shell.h"
#include "tables/tables.h"

namespace {

BrowserEntry Entries[SkillListCapacity];

// The slot category whose list is longest, so the page is as full as the demo makes it.
int32_t FullestSkillList() {
    int32_t best = 0, bestCount = -1;
    for (int32_t category = SpecialSkillSlots; category <= SecretArtSlots; ++category) {
        const int32_t count = ListSkills(category, Entries);
        if (count > bestCount) best = category, bestCount = count;
    }
    return ListSkills(best, Entries);
}

// One frame of the skill list's first page with the mouse on the last name
// shown, so that the effect pop-up is drawn too.
void SkillBrowserFrame(benchmark::State& state) {
    OpenScreensGame();
    const int32_t count = FullestSkillList();
    const int shown = count < SkillsPerPage ? count : SkillsPerPage;
    const int slot = shown > 0 ? shown - 1 : 0;
    MouseX = 30 + 160 * (slot / 20) + 5;
    MouseY = 40 + 20 * (slot % 20) + 5;
    BrowserPage page = {0, count > 0 ? (count - 1) / SkillsPerPage : 0};
    for (auto _ : state) {
        if (!NextFrame()) state.SkipWithError("the window closed");
        int32_t hovered;
        benchmark::DoNotOptimize(DrawSkillBrowser(Entries, &page, &hovered));
        PresentFrame();
        EndFrame();
    }
    state.counters["listed"] = count;
    CloseScreensGame();
}
BENCHMARK(SkillBrowserFrame)->Unit(benchmark::kMicrosecond);

// One frame of the formation list's first page with the mouse on its first name.
void FormationBrowserFrame(benchmark::State& state) {
    OpenScreensGame();
    const int32_t count = ListFormations(Entries);
    MouseX = 20;
    MouseY = 45;
    BrowserPage page = {0, count > 0 ? (count - 1) / FormationsPerPage : 0};
    for (auto _ : state) {
        if (!NextFrame()) state.SkipWithError("the window closed");
        int32_t hovered;
        benchmark::DoNotOptimize(DrawFormationBrowser(Entries, &page, &hovered));
        PresentFrame();
        EndFrame();
    }
    state.counters["listed"] = count;
    CloseScreensGame();
}
BENCHMARK(FormationBrowserFrame)->Unit(benchmark::kMicrosecond);

// One frame of the skills panel of the first user person, mouse on a tactic slot.
void SkillsPanelFrame(benchmark::State& state) {
    OpenScreensGame();
    CurrentPersonId = UserPersonFirst;
    MouseX = 185;
    MouseY = 65;
    for (auto _ : state) {
        if (!NextFrame()) state.SkipWithError("the window closed");
        benchmark::DoNotOptimize(DrawSkillsPanel());
        PresentFrame();
        EndFrame();
    }
    CloseScreensGame();
}
BENCHMARK(SkillsPanelFrame)->Unit(benchmark::kMicrosecond);

// Building the lists once per opening of a picker (not per frame).
PersonListEntry People[PersonListCapacity];

void PickerLists(benchmark::State& state) {
    OpenScreensGame();
    CurrentPersonId = UserPersonFirst;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListParentCandidates(AnySex, People));
        benchmark::DoNotOptimize(ListFormations(Entries));
        benchmark::DoNotOptimize(ListSkills(TacticSlots, Entries));
        benchmark::ClobberMemory();
    }
    CloseScreensGame();
}
BENCHMARK(PickerLists)->Unit(benchmark::kMicrosecond);

}  // namespace
