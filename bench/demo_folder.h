// The temporary game folder of a benchmark program: made once under /tmp,
// filled with the demo game, made the working directory, and removed with
// everything in it when the program exits, so a benchmark leaves nothing
// where it was started.
#pragma once

// On the first call makes the folder /tmp/<name>_XXXXXX and has `fill` write
// the game into it (false from `fill` counts as a failure); on every call
// makes the folder the working directory. False when any of that failed, and
// on every call after a failed first one.
bool EnterDemoFolder(const char* name, bool (*fill)(const char* folder));
