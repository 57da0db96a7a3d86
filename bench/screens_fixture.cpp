// The shared demo game of the screen frame benchmarks.
#include "screens_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "demo_game.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "store/store.h"

namespace {

char ScreensFolder[] = "/tmp/screens_bench_XXXXXX";

void RemoveScreensFolder() {
    std::error_code error;
    std::filesystem::remove_all(ScreensFolder, error);
}

}  // namespace

static void EnterScreensFolder() {
    static bool made = false;
    if (!made) {
        made = true;
        if (!mkdtemp(ScreensFolder)) abort();
        atexit(RemoveScreensFolder);
        if (!WriteDemoGame(ScreensFolder, 1)) abort();
    }
    if (chdir(ScreensFolder) != 0) abort();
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
    PreviousInput = 0;
    PlatformRegisterWindowClass("bench", MainWindowProc);
    PlatformCreateMainWindow(0, 0, ScreenWidth, ScreenHeight);
    HeadlessSetScript("frames 2000000000\n");
    MakeGraphics();
    ResetGameData();
    LoadCastleFiles();
}

void CloseScreensGame() {
    ReleaseGraphics();
    HeadlessReset();
}
