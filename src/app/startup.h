// The top of rosterdesk: the start-up that runs once the window is up.
//
// The program entry (ApplicationEntry, declared in platform.h and defined in
// entry.cpp) registers the window class, creates the window, waits for the
// first message and runs StartUp; the window backend's process entry calls it.
#pragma once

#include <cstdint>

// Graphics, then the game data (ResetGameData: blank state, person files,
// reference files), the castle files, then the main menu until the window
// closes.
void StartUp();

// The window procedure of rosterdesk: the shell's MainWindowProc, except
// that closing the window while the person tables hold unsaved changes asks
// "保存せずに終了しますか？" first (Yes closes without saving, No keeps the
// window and the open screen). Without unsaved changes it closes at once.
intptr_t ProgramWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
