// The start-up load (ResetGameData): the blank state, then the game files
// over it.
#include "store/store.h"
#include "store/store_internal.h"
#include "tables/tables.h"

// The person tables are blanked by LoadPersonFiles after their files are
// read, only where the files did not fill them.
void ResetGameData() {
    BlankOtherTables();
    LoadPersonFiles();
    LoadReferenceTables();
    for (int32_t p = 0; p < PersonCount; ++p) PersonTable[p][LocationCastleId] = PersonTable[p][OriginCastleId];
}
