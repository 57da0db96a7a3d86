// What the two host backends share (internal to src/platform).
// host_files.cpp writes once the file calls that need nothing of the system
// beyond the backend's own calls; each backend defines StampOpenFile.
#pragma once

#include <cstdio>

#include "host.h"

// Records in stamp the file open as file. 0 when the system cannot tell.
int StampOpenFile(FILE* file, GameFileStamp* stamp);

// A set's report before anything is tried: nothing changed, nothing stopped.
void StartSetReport(GameFileSetReport* report);
// Records where and why a set stopped, and returns its result.
GameFileSetResult StopSet(GameFileSetReport* report, int file, WriteResult reason, GameFileSetResult result);
