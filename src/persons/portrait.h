// The portrait picker: the 33 portraits in a grid.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "tables/person_items.h"  // PortraitCount

// Returns a portrait number 1..33, or 0 on a right click or when the program
// is quitting.
int32_t PickPortrait();

// The steps of the picker, for its frame benchmark.
//
// Loads gdata\g00\ky00a.gdat .. ky32a.gdat into pictures; a missing one is
// told in a message box ("5ファイルが見つかりません" for ky05a) and stays null.
void LoadPortraits(SurfaceHandle pictures[PortraitCount]);
// Releases every picture loaded and nulls its handle.
void ReleasePortraits(SurfaceHandle pictures[PortraitCount]);
// Draws one frame of the grid into BackBuffer; returns the number (1..33) of
// the cell under the mouse, or 0.
int32_t DrawPortraitGrid(const SurfaceHandle pictures[PortraitCount]);
