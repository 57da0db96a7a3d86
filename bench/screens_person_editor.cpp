// One frame of the person editor (pump, poll, draw the 31 items with their
// values, present, settle the fields and copy the abilities; the 40 ms pause
// is counted, not slept) on the full-scale demo game written once into a
// temporary folder: a game person, whose identity items are grey, and a user
// person, whose items are all enabled.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "persons/person_editor.h"
#include "screens_fixture.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "store/store.h"
#include "tables/tables.h"

namespace {

// The first person in use from slot first on that has both parents, so that
// every value of the screen is drawn.
int32_t PersonWithParents(int32_t first) {
    for (int32_t p = first; p < PersonCount; ++p)
        if (PersonTable[p][BirthYear] > 0 && PersonTable[p][FatherId] > 0 && PersonTable[p][MotherId] > 0) return p;
    for (int32_t p = first; p < PersonCount; ++p)
        if (PersonTable[p][BirthYear] > 0) return p;
    return first;
}

// Argument: 0 a game person, 1 a user person. The mouse is on "父親", which is
// highlighted for a user person.
void PersonEditorFrame(benchmark::State& state) {
    OpenScreensGame();
    const int user = (int)state.range(0);
    const int32_t person = user ? PersonWithParents(UserPersonFirst) : PersonWithParents(1);
    MouseX = 15;
    MouseY = 305;
    for (auto _ : state) {
        if (!NextFrame()) state.SkipWithError("the window closed");
        benchmark::DoNotOptimize(DrawPersonEditor(person, user));
        PresentFrame();
        SettlePersonFields(person);
        EndFrame();
    }
    CloseScreensGame();
}
BENCHMARK(PersonEditorFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
