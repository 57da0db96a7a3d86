// The frame benchmarks of the screens share one demo game: the full-scale
// demo folder written once per run into a temporary folder (removed at exit),
// loaded as the program loads it at start-up, with a headless window whose
// frames never run out.
#pragma once

// Makes the folder on the first call, makes it the working directory, opens
// the headless window with the program's graphics and loads the game data
// (ResetGameData, LoadCastleFiles).
void OpenScreensGame();
// The folder and the game data only, without a window.
void LoadScreensGame();
// Releases the graphics and the headless window.
void CloseScreensGame();
