// Cost of the software surfaces: a frame of the size the editor's list
// screens draw (a background, some dozens of short strings in both fonts,
// boxes, lines and icon copies) and its text alone; the two whole-screen
// operations of every frame (the background box and the copy that presents
// the picture); and loading the pictures of the full-scale demo game.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "demo_folder.h"
#include "demo_game.h"
#include "platform/headless.h"
#include "platform/host.h"

namespace {

const char* const Strings[] = {"織田信長", "人物編集", "ｱｲｳｴｵ", "武田信玄", "上杉謙信", "－－－－",
                               "1234",     "保存",     "毛利元就", "シナリオに反映", "長宗我部元親", "ABCxyz"};

struct Scene {
    SurfaceHandle Back = PlatformCreateSurface(640, 480);
    SurfaceHandle Window = PlatformCreateSurface(640, 480);
    SurfaceHandle Icon = PlatformCreateSurface(32, 32);
    FontHandle Large = PlatformCreateFont("ＭＳ ゴシック", 14);
    FontHandle Small = PlatformCreateFont("ＭＳ ゴシック", 10);
    Scene() {
        PlatformSelectFont(Back, Large);
        PlatformSetTransparentText(Back);
        PlatformFillRectangle(Icon, 4, 4, 28, 28, MakeColour(200, 40, 40));
    }
    ~Scene() {
        PlatformReleaseFont(Small);
        PlatformReleaseFont(Large);
        PlatformReleaseSurface(Icon);
        PlatformReleaseSurface(Window);
        PlatformReleaseSurface(Back);
    }
    // 48 strings in the large font and 12 in the small one.
    void Text() {
        PlatformSetTextColour(Back, MakeColour(50, 50, 50));
        for (int i = 0; i < 48; ++i) {
            const char* s = Strings[i % 12];
            PlatformTextOut(Back, 20 + (i % 4) * 150, 20 + (i / 4) * 20, s, (int)strlen(s));
        }
        PlatformSelectFont(Back, Small);
        for (int i = 0; i < 12; ++i) PlatformTextOut(Back, 20 + i * 50, 300, Strings[i], (int)strlen(Strings[i]));
        PlatformSelectFont(Back, Large);
    }
    void Frame() {
        PlatformFillRectangle(Back, 0, 0, 640, 480, MakeColour(208, 202, 192));
        for (int i = 0; i < 10; ++i) PlatformFillRectangle(Back, 20, 20 + i * 20, 120, 34 + i * 20, MakeColour(0, 0, 200));
        Text();
        for (int i = 0; i < 20; ++i) PlatformDrawLine(Back, 20, 33 + i * 20, 600, 33 + i * 20, MakeColour(50, 50, 50));
        for (int i = 0; i < 10; ++i) PlatformTransparentBlit(Back, 40 + i * 50, 400, 48, 48, Icon, 0, 0, 32, 32);
    }
};

constexpr long ScreenBytes = 640L * 480 * 4;

void TextOfAFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.Text();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TextOfAFrame)->Unit(benchmark::kMicrosecond);

void WholeFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.Frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond);

// The background box every full screen starts with.
void FillWholeScreen(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        PlatformFillRectangle(scene.Back, 0, 0, 640, 480, MakeColour(208, 202, 192));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * ScreenBytes);
}
BENCHMARK(FillWholeScreen)->Unit(benchmark::kMicrosecond);

// The copy of a finished picture, as the headless backend presents it.
void CopyWholeScreen(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        PlatformCopy(scene.Window, 0, 0, 640, 480, scene.Back, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * ScreenBytes);
}
BENCHMARK(CopyWholeScreen)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- pictures

// The demo game in a temporary folder, made the working directory.
void MakeGameFolder() {
    if (!EnterDemoFolder("platform_bench", [](const char* folder) { return WriteDemoGame(folder, 1) != 0; })) abort();
}

// Loads one picture, uses one of its pixels (which reads and decodes it) and
// releases it; each load works on fresh memory, as the program's start-up
// does. With `used` 0 the picture is only loaded, as at start-up, where the
// pictures are checked but read only when first drawn.
void LoadPicture(benchmark::State& state, const char* path, int used) {
    MakeGameFolder();
    char real[4096];
    if (!ResolveGamePath(path, real, sizeof real)) abort();
    long bytes = (long)std::filesystem::file_size(real);
    for (auto _ : state) {
        SurfaceHandle picture = PlatformLoadPicture(path);
        if (!picture) state.SkipWithError("the picture did not load");
        if (used) benchmark::DoNotOptimize(HeadlessReadPixel(picture, 0, 0));
        PlatformReleaseSurface(picture);
    }
    if (used) state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK_CAPTURE(LoadPicture, Map, "gdata\\tizu01.gdat", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadPicture, IconSheet, "gdata\\etc00.gdat", 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadPicture, MapUnused, "gdata\\tizu01.gdat", 0)->Unit(benchmark::kMicrosecond);

}  // namespace
