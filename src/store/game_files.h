// The reference files (skills, items, effects, formations) and the castle
// files: which table each fills, window-free reading of a list of them.
// Shared by the editor's start-up load and rostertool.
#pragma once

#include <cstddef>

#include "tables/tables.h"

struct GameTableFile {
    const char* Path;  // game path
    void* Target;      // the table the file is the image of
    size_t Bytes;      // the whole table: at most this much is read
};

constexpr int ReferenceFileCount = 8;
constexpr int CastleFileCount = 3;
// data06..data13 and data14..data16, in the order they are read.
extern const GameTableFile ReferenceFiles[ReferenceFileCount];
extern const GameTableFile CastleFiles[CastleFileCount];

// Reads the files in order, each from its start and at most its table's size
// (a short file fills the start of its table). Stops at the first file that
// cannot be read: its table and the later ones keep what they held. Returns
// the index of that file, or count when all were read.
int ReadGameTableFiles(const GameTableFile* files, int count);
