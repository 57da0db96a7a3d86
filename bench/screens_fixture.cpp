// The shared demo game of the screen frame benchmarks.
#include "screens_fixture.h"

#include <cstdlib>

#include "demo_folder.h"
#include "demo_game.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "store/store.h"

static void EnterScreensFolder() {
    // Aborts the whole run if the folder cannot be made or filled; after a failed first call every
    // later call fails too, so no benchmark runs on a missing game.
    if (!EnterDemoFolder("screens_bench", [](const char* folder) { return WriteDemoGame(folder, 1) != 0; })) abort();
}

void LoadScreensGame() {
    EnterScreensFolder();
    ResetGameData();
    LoadCastleFiles();
}

void OpenScreensGame() {
    EnterScreensFolder();
    HeadlessReset();
    QuitFlag = 0;
    PreviousInput = InputNone;
    PlatformRegisterWindowClass("bench", MainWindowProc);
    PlatformCreateMainWindow(0, 0, ScreenWidth, ScreenHeight);
    // A frame budget this large keeps NextFrame from ending a benchmark's timing loop.
    HeadlessSetScript("frames 2000000000\n");
    MakeGraphics();
    ResetGameData();
    LoadCastleFiles();
}

void CloseScreensGame() {
    ReleaseGraphics();
    HeadlessReset();
}
