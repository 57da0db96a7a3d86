// One frame of the main menu and of the keypad panel over it, on the demo
// game, as the other screens' frames are measured (pump, poll, draw,
// present; the 40 ms pause is counted, not slept).
#include <benchmark/benchmark.h>

#include "app/main_menu.h"
#include "screens_fixture.h"
#include "shell/shell.h"
#include "shell/value_editor.h"

namespace {

void MainMenuFrame(benchmark::State& state) {
    OpenScreensGame();
    MouseX = 25;  // over "人物編集"
    MouseY = 45;
    for (auto _ : state) {
        if (!NextFrame()) state.SkipWithError("the window closed");
        benchmark::DoNotOptimize(DrawMainMenu());
        PresentFrame();
        EndFrame();
    }
    CloseScreensGame();
}
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMicrosecond);

void KeypadPanelFrame(benchmark::State& state) {
    OpenScreensGame();
    MouseX = 300;
    MouseY = 300;
    int panelX = 0, panelY = 0;
    ValuePanelPlace(MouseX, MouseY, &panelX, &panelY);
    for (auto _ : state) {
        if (!NextFrame()) state.SkipWithError("the window closed");
        DrawMainMenu();
        benchmark::DoNotOptimize(DrawValuePanel(panelX, panelY, 1234, 0));
        PresentFrame();
        EndFrame();
    }
    CloseScreensGame();
}
BENCHMARK(KeypadPanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
