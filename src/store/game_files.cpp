// The reference and castle files and their reading.
#include "store/game_files.h"

#include "platform/host.h"

// Each entry's Bytes is the whole target table, so a longer file is read only up to the table's
// end. The order here is the read order: a failure at entry i leaves entry i and the later tables
// as they were.
const GameTableFile ReferenceFiles[ReferenceFileCount] = {
    {"data\\data06.dat", SkillTable.Name, sizeof SkillTable.Name},
    {"data\\data07.dat", SkillTable.Param, sizeof SkillTable.Param},
    {"data\\data08.dat", ItemTable.Name, sizeof ItemTable.Name},
    {"data\\data09.dat", ItemTable.Param, sizeof ItemTable.Param},
    {"data\\data10.dat", EffectTable.Name, sizeof EffectTable.Name},
    {"data\\data11.dat", EffectTable.Param, sizeof EffectTable.Param},
    {"data\\data12.dat", FormationTable.Name, sizeof FormationTable.Name},
    {"data\\data13.dat", FormationTable.Param, sizeof FormationTable.Param},
};

const GameTableFile CastleFiles[CastleFileCount] = {
    {"data\\data14.dat", CastleTable.Name, sizeof CastleTable.Name},
    {"data\\data15.dat", CastleTable.Param, sizeof CastleTable.Param},
    {"data\\data16.dat", CastleMatrix, sizeof CastleMatrix},
};

// A negative return from ReadGameFile is a failure and stops the loop. A short read still counts
// as read.
int ReadGameTableFiles(const GameTableFile* files, int count) {
    for (int i = 0; i < count; ++i)
        if (ReadGameFile(files[i].Path, files[i].Target, files[i].Bytes) < 0) return i;
    return count;
}
