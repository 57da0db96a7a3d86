// The portrait picker: the 33 portraits in a grid.
#pragma once

#include <cstdint>

// Returns a portrait number 1..33, or 0 on a right click or when the program
// is quitting.
int32_t PickPortrait();
