// Frames of the castle map picker and the portrait picker, and the opening of
// the portrait picker (its 33 picture reads), on the full-scale demo game
// (castles 1..349 with their routes, the map, the icon sheet, the portraits)
// written once into a temporary folder. The headless backend counts the
// 40 ms pause instead of sleeping.
#include <benchmark/benchmark.h>

#include "castlemap/castle_map.h"
#include "persons/portrait.h"
#include "platform/headless.h"
#include "screens_fixture.h"
#include "shell/shell.h"
#include "tables/tables.h"

namespace {

// The shown castle whose marker lies nearest the middle of the view.
int CastleNearMiddle() {
    int best = 0;
    int64_t bestDistance = 0;
    for (int c = 1; c < 350; ++c) {
        if (CastleTable.Param[c][CastleState] != 1) continue;
        const int64_t dx = (int64_t)CastleTable.Param[c][MapX] - MapScrollX - ScreenWidth / 2;
        const int64_t dy = (int64_t)CastleTable.Param[c][MapY] - MapScrollY - ScreenHeight / 2;
        if (best == 0 || dx * dx + dy * dy < bestDistance) best = c, bestDistance = dx * dx + dy * dy;
    }
    return best;
}

// One frame of the castle map at a view position (its argument: a fraction
// of the scroll range in eighths), with the mouse on a castle so that the
// highlight and the information box are drawn too.
void CastleMapFrame(benchmark::State& state) {
    OpenScreensGame();
    MapScrollX = (int32_t)(MapScrollXLimit * state.range(0) / 8 / MapScrollStep * MapScrollStep);
    MapScrollY = (int32_t)(MapScrollYLimit * state.range(0) / 8 / MapScrollStep * MapScrollStep);
    const int castle = CastleNearMiddle();
    MouseX = CastleTable.Param[castle][MapX] - MapScrollX + 10;
    MouseY = CastleTable.Param[castle][MapY] - MapScrollY + 10;
    int32_t candidates[CastleCandidateLimit];
    const int count = BuildCastleCandidates(candidates);
    for (auto _ : state) {
        if (!NextFrame()) state.SkipWithError("the window closed");
        benchmark::DoNotOptimize(DrawCastleMapFrame(candidates, count));
        PresentFrame();
        EndFrame();
    }
    CloseScreensGame();
}
BENCHMARK(CastleMapFrame)->Arg(0)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// One frame of the portrait grid with the mouse on a portrait.
void PortraitPickerFrame(benchmark::State& state) {
    OpenScreensGame();
    SurfaceHandle pictures[PortraitCount] = {};
    LoadPortraits(pictures);
    MouseX = 70;  // second column, first row
    MouseY = 30;
    for (auto _ : state) {
        if (!NextFrame()) state.SkipWithError("the window closed");
        benchmark::DoNotOptimize(DrawPortraitGrid(pictures));
        PresentFrame();
        EndFrame();
    }
    ReleasePortraits(pictures);
    CloseScreensGame();
}
BENCHMARK(PortraitPickerFrame)->Unit(benchmark::kMicrosecond);

// The whole portrait picker left at once with a right click: the 33 reads,
// one frame and the release.
void PortraitPickerOpening(benchmark::State& state) {
    OpenScreensGame();
    HeadlessSetKey(KeyRButton, 1);
    for (auto _ : state) {
        PreviousInput = InputNone;
        benchmark::DoNotOptimize(PickPortrait());
    }
    if (HeadlessMessageBoxCount() != 0) state.SkipWithError("a portrait is missing");
    CloseScreensGame();
}
BENCHMARK(PortraitPickerOpening)->Unit(benchmark::kMillisecond);

}  // namespace
