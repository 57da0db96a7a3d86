// Loading, saving and the blank state of the game data store. Failures are
// told to the user in message boxes (caption "確認") through the window layer.
#pragma once

#include <cstdint>

#include "tables/tables.h"

// The start-up load, the one path that fills the tables (StartUp runs it
// once): the derived matrices, the reference, castle and faction tables to
// their blank state and the label tables filled; then LoadPersonFiles; then
// LoadReferenceTables; then every person's present castle set to the castle
// of origin (LocationCastleId := OriginCastleId).
void ResetGameData();
// data00..data05 into the person tables. Each file fills its table from the
// start as far as it goes; the rest of the table's rows in use is blanked
// (zeros, dashed names, affinity 50), spare rows and spare elements are left.
// Stops at the first file that cannot be read, with "ファイルがありません";
// that table and the later ones stay blank. Then the full names; when all
// six were read, the kinship derivation, started on a worker thread
// (StartKinshipDerivation: AwaitKinship before reading its results).
// PersonFileRead (tables.h) records
// which files were read; the record of files written by saves starts afresh.
void LoadPersonFiles();
// Asks "セーブしますか？"; on Yes writes data00..data05 as one set: every
// file written is replaced, or none is. A file is written only when that
// loses nothing: its table was read at start-up or a save of this run has
// written it, and it is still the file read or written then (not put back or
// changed by someone else since). A missing file is created only when no
// person file was read at start-up (a new folder); otherwise it stays missing
// and is named, with the advice to put it back and start again. A file that
// is there but whose table was not read (so the table is blank) is left as it
// is and named. A failure shows its reason ("ファイルがありません" when a file
// or its folder refuses, "書き込みに失敗しました" when the data could not be
// written, or the file that changed), then that nothing was changed, or,
// when a rename itself failed, which files were replaced. "セーブしました"
// only when every file was written and none was left.
void SavePersonFiles();
// Unsaved changes of the six person tables (the tables 保存 writes).
// RememberPersonTablesAsSaved records the tables as they are now as the
// state the files hold: StartUp calls it once the start-up load and its own
// adjustments (mutual spouse links, present castles) are done, so those do
// not count as the user's changes. Each file a save writes is recorded
// again. PersonTablesChanged is 1 when any table differs from what was
// recorded for it (0 before the first record).
void RememberPersonTablesAsSaved();
int PersonTablesChanged();
// Waits for the part of RememberPersonTablesAsSaved that runs beside the
// start-up (the functions of the store wait by themselves; the end of the
// program waits here).
void AwaitRememberedTables();
// Rebuilds FullNameTable[p] (p in 0..1999; others are ignored) from the
// surname and given name of p, cut to 31 bytes on a character boundary.
void BuildFullName(int32_t p);
// data06..data13 into the skill, item, effect and formation tables.
void LoadReferenceTables();
// data14..data16 into the castle tables.
void LoadCastleFiles();
