// Placeholder until the castle map lands: chooses nothing.
#include "castlemap/castle_map.h"

int32_t PickCastleOnMap() { return 0; }
