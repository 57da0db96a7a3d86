// The reference files (skills, items, effects, formations) and the castle
// files: read once at start-up, never written.
#include <cstdio>

#include "platform/host.h"
#include "store/person_files.h"
#include "store/store.h"
#include "store/store_internal.h"
#include "tables/tables.h"

namespace {

// Reads game files first..end-1 into their tables, in order, each from its
// start and at most its table's size. The first file that cannot be opened
// is reported and ends the load: its table and the later ones keep what
// they held.
void LoadFileSet(int first, int end) {
    for (int i = first; i < end; ++i) {
        char path[32];
        snprintf(path, sizeof path, "data\\%s", GameFileMap[i].Name);
        if (ReadGameFile(path, GameFileMap[i].Table, GameFileMap[i].Bytes) < 0) {
            ShowStoreNotice(MissingFileText);
            return;
        }
    }
}

}  // namespace

void LoadReferenceTables() { LoadFileSet(ReferenceFileFirst, CastleFileFirst); }

void LoadCastleFiles() { LoadFileSet(CastleFileFirst, GameFileCount); }
