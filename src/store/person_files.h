// The six person files: which table each holds, their names and sizes, and
// window-free reading and writing of a whole set. Shared by the editor and
// the update tool; nothing here shows a message or touches the global tables.
//
// A set is described by six pointers to table images, in file order (the
// person table, surnames, given names, person skills, person items, the
// affinity matrix), each exactly PersonFileBytes[i] long. The files live in
// one folder as <folder>\data00.dat .. <folder>\data05.dat.
#pragma once

#include <cstddef>

#include "platform/host.h"
#include "tables/tables.h"

constexpr int PersonFileCount = 6;

// File names inside the folder, in file order.
constexpr const char* PersonFileNames[PersonFileCount] = {
    "data00.dat", "data01.dat", "data02.dat", "data03.dat", "data04.dat", "data05.dat",
};

// Exact byte size of each file: the whole table, spare rows and spare
// elements included.
constexpr size_t PersonFileBytes[PersonFileCount] = {
    sizeof(int32_t) * PersonRows * PersonFields,
    (size_t)NameCellBytes * PersonRows,
    (size_t)NameCellBytes * PersonRows,
    sizeof(int32_t) * PersonRows * PersonSkillSlots,
    sizeof(int32_t) * PersonRows * PersonItemSlots,
    sizeof(int32_t) * PersonRows * PersonRows,
};

// The game folder's data files, data00.dat .. data16.dat in its data
// folder, in file order: the file name, the table of the editor the file is
// the image of, and the file's exact size (the whole table, spare rows and
// spare elements included). The first PersonFileCount are the person files;
// then the reference files (skills, items, effects, formations) and the
// castle files, each a name table followed by its parameter table.
struct GameFile {
    const char* Name;
    void* Table;
    size_t Bytes;
};
constexpr int GameFileCount = 17;
constexpr int ReferenceFileFirst = PersonFileCount;  // data06 .. data13
constexpr int CastleFileFirst = 14;                  // data14 .. data16
inline constexpr GameFile GameFileMap[GameFileCount] = {
    {PersonFileNames[0], PersonTable, PersonFileBytes[0]},
    {PersonFileNames[1], SurnameTable, PersonFileBytes[1]},
    {PersonFileNames[2], GivenNameTable, PersonFileBytes[2]},
    {PersonFileNames[3], PersonSkillTable, PersonFileBytes[3]},
    {PersonFileNames[4], PersonItemTable, PersonFileBytes[4]},
    {PersonFileNames[5], AffinityMatrix, PersonFileBytes[5]},
    {"data06.dat", SkillTable.Name, sizeof SkillTableData::Name},
    {"data07.dat", SkillTable.Param, sizeof SkillTableData::Param},
    {"data08.dat", ItemTable.Name, sizeof ItemTableData::Name},
    {"data09.dat", ItemTable.Param, sizeof ItemTableData::Param},
    {"data10.dat", EffectTable.Name, sizeof EffectTableData::Name},
    {"data11.dat", EffectTable.Param, sizeof EffectTableData::Param},
    {"data12.dat", FormationTable.Name, sizeof FormationTableData::Name},
    {"data13.dat", FormationTable.Param, sizeof FormationTableData::Param},
    {"data14.dat", CastleTable.Name, sizeof CastleTableData::Name},
    {"data15.dat", CastleTable.Param, sizeof CastleTableData::Param},
    {"data16.dat", CastleMatrix, sizeof CastleMatrix},
};

// The six person tables in file order (data00..data05), each the exact
// memory image of its file: a whole set held apart from the editor's tables.
struct PersonFileSet {
    int32_t Persons[PersonRows][PersonFields];         // data00
    char Surnames[PersonRows][NameCellBytes];          // data01
    char GivenNames[PersonRows][NameCellBytes];        // data02
    int32_t Skills[PersonRows][PersonSkillSlots];      // data03
    int32_t Items[PersonRows][PersonItemSlots];        // data04
    int32_t Affinity[PersonRows][PersonRows];          // data05
};
static_assert(sizeof(PersonFileSet::Persons) == PersonFileBytes[0] && sizeof(PersonFileSet::Surnames) == PersonFileBytes[1] &&
                  sizeof(PersonFileSet::GivenNames) == PersonFileBytes[2] && sizeof(PersonFileSet::Skills) == PersonFileBytes[3] &&
                  sizeof(PersonFileSet::Items) == PersonFileBytes[4] && sizeof(PersonFileSet::Affinity) == PersonFileBytes[5],
              "person file layout");

// The six table images of a set, in file order.
void PersonFileSetImages(PersonFileSet* set, void* images[PersonFileCount]);

// Writes the game path <folder>\<name of game file index> into out. Returns
// 1, or 0 (out = "") when index is outside GameFileMap or the path does not
// fit. PersonFilePath takes only the person files' indexes, 0..5.
int GameFilePath(char* out, size_t outSize, const char* folder, int index);
int PersonFilePath(char* out, size_t outSize, const char* folder, int index);

// Reads game files first..end-1 of GameFileMap from folder into their
// tables, in order, each from its start and at most its table's size (a
// short file fills the start of its table). Stops at the first file that
// cannot be read: its table and the later ones keep what they held. Returns
// the index of that file, or end when all were read.
int ReadGameTableFiles(const char* folder, int first, int end);

// Reads the files in order into the images. Each file is read from its start,
// at most its table's size: a short file fills the start of its image and
// leaves the rest as it was, bytes beyond the size are ignored. Stops at the
// first file that cannot be opened: its image and the later ones are left as
// they were. Returns the index of that file, or PersonFileCount when all six
// were read. When bytesRead is given, bytesRead[i] receives the number of
// bytes read into image i (0 for the files not read). When stamps is given,
// stamps[i] records what was found at file i's path (StampUnknown for the
// files after the one that stopped the reading).
int ReadPersonFiles(const char* folder, void* const images[PersonFileCount], size_t* bytesRead = nullptr,
                    GameFileStamp* stamps = nullptr);

// Writes the images to the files as one set (see PrepareGameFileSet): every
// file is replaced, or none is, unless a rename itself fails. A file whose
// image is null is passed over and left as it is on disk. stamps (optional)
// hold what this run knows of each file: a file that is no longer the one
// recorded is not replaced (WriteChanged), and they are updated to the files
// written. step (optional) runs after every temporary file is written and
// before the first file is replaced; when it returns 0 nothing is changed
// (the report's Stopped is then PersonFileCount, its reason WriteFailed).
// The report is in file numbers: Stopped is the file that stopped the set
// (-1 when none did), Replaced[i] is 1 for each file i that now holds its
// image. An empty set (every image null) writes nothing and succeeds.
GameFileSetResult WritePersonFiles(const char* folder, const void* const images[PersonFileCount],
                                   GameFileStamp* stamps, GameFileSetReport* report,
                                   GameFileSetStep step = nullptr, void* context = nullptr);
