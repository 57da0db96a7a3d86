// Placeholder until the portrait picker lands.
#include "persons/portrait.h"

int32_t PickPortrait() { return 0; }
