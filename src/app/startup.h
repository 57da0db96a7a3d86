// The top of rosterdesk: the start-up that runs once the window is up.
//
// The program entry (ApplicationEntry, declared in platform.h and defined in
// entry.cpp) registers the window class, creates the window, waits for the
// first message and runs StartUp; the window backend's process entry calls it.
#pragma once

// Graphics, then the game data (ResetGameData: blank state, person files,
// reference files), the castle files, then the main menu until the window
// closes.
void StartUp();
