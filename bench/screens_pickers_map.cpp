// Frames of the castle map picker and the portrait picker, and the opening of
// the portrait picker (its 33 picture reads), on the full-scale demo game
// (castles 1..349 with their routes, the map, the icon sheet, the portraits)
// written once into a temporary folder. The headless backend counts the
// 40 ms pause instead of sleeping.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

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

// An 8-bit run-length coded picture of about 270 KB that claims 8192 x 4096
// pixels (128 MB decoded), every row filled with runs of one colour.
void WriteHostilePortrait(const char* path) {
    const int width = 8192, height = 4096;
    std::vector<unsigned char> file(54 + 256 * 4, 0);
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) file[at + i] = (unsigned char)(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(10, (unsigned)file.size());
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    file[26] = 1;
    file[28] = 8;
    put32(30, 1);
    put32(58, 0x00C08040);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 255) {
            file.push_back((unsigned char)(width - x < 255 ? width - x : 255));
            file.push_back(1);
        }
        file.push_back(0);
        file.push_back(0);
    }
    put32(2, (unsigned)file.size());
    if (FILE* out = fopen(path, "wb")) {
        fwrite(file.data(), 1, file.size(), out);
        fclose(out);
    }
}

// Peak memory of this process since the last reset, in MB (-1 unknown).
double PeakMegabytes() {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long long kilobytes = -1;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmHWM: %lld kB", &kilobytes) == 1) break;
    fclose(status);
    return kilobytes < 0 ? -1 : (double)kilobytes / 1024.0;
}

// The portrait picker opened on 33 hostile portraits (each refused as too
// large, with its message): the time of an opening, and the process's peak
// memory over all openings (counter peak_MB).
void PortraitPickerOpeningHostile(benchmark::State& state) {
    OpenScreensGame();
    mkdir("hostile", 0755);
    mkdir("hostile/gdata", 0755);
    mkdir("hostile/gdata/g00", 0755);
    for (int k = 0; k < PortraitCount; ++k) {
        char path[64];
        snprintf(path, sizeof path, "hostile/gdata/g00/ky%02da.gdat", k);
        WriteHostilePortrait(path);
    }
    if (chdir("hostile") != 0) state.SkipWithError("no folder for the portraits");
    if (FILE* clear = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", clear);
        fclose(clear);
    }
    HeadlessSetKey(KeyRButton, 1);
    for (auto _ : state) {
        PreviousInput = 0;
        benchmark::DoNotOptimize(PickPortrait());
    }
    state.counters["peak_MB"] = PeakMegabytes();
    if (chdir("..") != 0) state.SkipWithError("cannot go back");
    CloseScreensGame();
}
BENCHMARK(PortraitPickerOpeningHostile)->Unit(benchmark::kMillisecond);

}  // namespace
