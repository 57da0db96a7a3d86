// The castle map picker: choosing a castle by pointing at it on the
// scrolling map.
#pragma once

#include <cstdint>

// The map coordinates shown at the top-left corner of the screen. They start
// at 0, stay in 0..MapScrollXLimit and 0..MapScrollYLimit, move in steps of
// MapScrollStep and keep their values between openings of the picker.
extern int32_t MapScrollX;
extern int32_t MapScrollY;
constexpr int32_t MapScrollXLimit = 2560;
constexpr int32_t MapScrollYLimit = 800;
constexpr int32_t MapScrollStep = 32;

// Runs the picker; returns the chosen castle index (1..349), or 0 when the
// user cancels with a right click or the program is quitting.
int32_t PickCastleOnMap();

// Draws the part of the map at MapScrollX, MapScrollY into BackBuffer, the
// routes that start at castles shown on the map, and their markers with the
// first character of the owner's name.
void DrawCastleMap();
// Draws the box with the castle's name, owner, jurisdiction and lord near
// its marker: below it while the mouse is in the upper half of the screen,
// above it otherwise, kept on the screen.
void DrawCastleInfo(int32_t castle);
// Applies the frame's InputEvent to the view: a left click in an edge zone
// or an arrow key moves it by one step; a held button or arrow repeats.
void ScrollCastleMap();

// The castles the picker offers (1..349 with a state above 0, ascending):
// fills candidates (room for CastleCandidateLimit) and returns their count.
constexpr int CastleCandidateLimit = 349;
int BuildCastleCandidates(int32_t candidates[CastleCandidateLimit]);
// One frame of the picker drawn into BackBuffer: the map, the highlight of
// every candidate under the mouse and the box of the last of them. Returns
// that castle, or 0.
int32_t DrawCastleMapFrame(const int32_t* candidates, int count);
