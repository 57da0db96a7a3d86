// Carrying the editor's persons into the scenario files.
//
// A scenario's person files (sdata\sdata<n>\sdata00.dat .. sdata04.dat) have
// the layouts of the editor's data00..data04. The application reads them into
// buffers of its own, merges the editor's persons into those buffers field by
// field and writes them back. The editor's tables are only read.
#pragma once

#include <cstdint>

#include "tables/tables.h"

// The scenario whose files are read and written; always 1.
extern int32_t ScenarioNumber;

// The five scenario files as read, merged and written: one buffer per file,
// each exactly the file's size. They live for the whole run and are refilled
// from the files by every application.
struct ScenarioTableData {
    int32_t Person[PersonRows][PersonFields];     // sdata00
    char Surname[PersonRows][NameCellBytes];      // sdata01
    char GivenName[PersonRows][NameCellBytes];    // sdata02
    int32_t Skill[PersonRows][PersonSkillSlots];  // sdata03
    int32_t Item[PersonRows][PersonItemSlots];    // sdata04
};
extern ScenarioTableData ScenarioTables;

// Asks "変更内容を既存のシナリオに反映してもよろしいですか？" (caption "確認",
// Yes/No). On Yes sets ScenarioNumber to 1, runs MergeIntoScenario and,
// when it wrote the scenario, shows "完了" (after an error, only the error's
// message is shown). On No nothing is read, written or shown.
// When any of data00..data04 was not read at start-up (PersonFileRead), its
// table is blank: instead of the question one message names those files, and
// nothing is read or written. (data05 has no scenario counterpart.)
void ApplyToScenario();

// Reads the five files of scenario ScenarioNumber into ScenarioTables, merges
// persons 1..1999 of the editor's tables into them and writes all five back
// as one set: every file is replaced or none is. A file that cannot be read
// stops before anything is written. A file that cannot be written (read-only,
// not a regular file, or in a folder that takes no new file), a write that
// fails on the way (a full disk), or a file changed by someone else since it
// was read stops the set with no file changed. Each failure shows its reason
// ("ファイルがありません", "書き込みに失敗しました", or the file that changed)
// with the caption "確認", then that nothing was changed, or, when a rename
// itself failed, which files were replaced. Returns 1 when all five files
// were written, else 0.
int MergeIntoScenario();
