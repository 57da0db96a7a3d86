// Presenting a frame to a real window (the desktop backend): the copy of a
// 640 x 480 picture into the window and its display. Needs a display (run it
// under Xvfb); without one the case reports an error.
#include <benchmark/benchmark.h>

#include "platform/platform.h"

namespace {

intptr_t Procedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PlatformDefaultWindowProc(message, wParam, lParam);
}

void PresentFrame(benchmark::State& state) {
    static int windowReady = PlatformRegisterWindowClass("bench", Procedure) &&
                             PlatformCreateMainWindow(100, 100, 640, 480);
    if (!windowReady) {
        state.SkipWithError("no window (no display?)");
        return;
    }
    PlatformShowMainWindow();
    SurfaceHandle back = PlatformCreateSurface(640, 480);
    PlatformFillRectangle(back, -1, -1, 641, 481, MakeColour(208, 202, 192));
    for (auto _ : state) {
        PlatformBeginPaint();
        PlatformPresent(back, 640, 480);
        PlatformEndPaint();
    }
    PlatformReleaseSurface(back);
}
BENCHMARK(PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The desktop backend owns the process entry and calls this.
int ApplicationEntry() {
    int argc = 1;
    char name[] = "platform_window_bench";
    char* argv[] = {name, nullptr};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
