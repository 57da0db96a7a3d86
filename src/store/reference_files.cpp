// The reference files (skills, items, effects, formations) and the castle
// files: read once at start-up, never written.
#include "store/person_files.h"
#include "store/store.h"
#include "store/store_internal.h"
#include "tables/tables.h"

namespace {

// Reads game files first..end-1 into their tables. The first file that
// cannot be opened is reported and ends the load: its table and the later
// ones keep what they held.
void LoadFileSet(int first, int end) {
    if (ReadGameTableFiles("data", first, end) < end) ShowStoreNotice(MissingFileText);
}

}  // namespace

void LoadReferenceTables() { LoadFileSet(ReferenceFileFirst, CastleFileFirst); }

void LoadCastleFiles() { LoadFileSet(CastleFileFirst, GameFileCount); }
