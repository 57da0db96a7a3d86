// The castle map picker: choosing a castle by pointing at it on the
// scrolling map.
#pragma once

#include <cstdint>

// Runs the picker; returns the chosen castle index (1..349), or 0 when the
// user cancels with a right click or the program is quitting.
int32_t PickCastleOnMap();
