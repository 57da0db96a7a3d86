// rostertool: the person files in a spreadsheet and back, a preview of every
// change, a check of the game folder, and the backups. Run in the game
// folder; every path is relative to it unless given absolute.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/person_files.h"

// Exit codes of every command.
enum ToolResult : int {
    ToolOk = 0,           // done (check: nothing found)
    ToolRefused = 1,      // nothing changed because of the input, the files or the arguments
    ToolWriteFailed = 2,  // a write failed
};

// The whole program: argv[1] is the command. Returns a ToolResult.
int RunTool(int argc, const char* const* argv);

// The commands. Each prints its findings with WriteConsoleLine and returns a
// ToolResult.
int ExportPersons(const char* csvPath, bool allSlots, bool cp932);
int ImportPersons(const char* csvPath, bool dryRun);
// fromFolder and toFolder null: what rosterpatch would change (data against
// the defaults merged in as rosterpatch merges them).
int DiffPersons(const char* fromFolder, const char* toFolder, bool summaryOnly);
int CheckGameFolder();

// Two whole person sets the commands work on.
extern PersonFileSet ToolBefore;
extern PersonFileSet ToolAfter;

// The game folder's person files folder.
constexpr const char* ToolDataFolder = "data";

// One console line from a printf format (CP932 text).
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads the six person files of folder into set. Every file must be there
// whole: a missing, unreadable, short or long file is reported and 0
// returned. A folder that holds a "data" folder with the files (a game
// folder, a backup) stands for that folder.
int ReadWholeSet(const char* folder, PersonFileSet* set);
// What ReadWholeSet found at each person file's path when it read ToolBefore.
extern GameFileStamp ToolStamps[PersonFileCount];

// Reads the reference and castle tables (the names beside the numbers); a
// table whose file is missing shows no names.
void ReadNameTables();

// The CSV text of a set (every slot 1..1999 with allSlots, else the persons
// in use) in the program's output buffer; returns its length (0 when it did
// not fit) and the number of persons in *persons. ExportedText() is the text.
size_t ExportTable(const PersonFileSet& set, bool allSlots, bool cp932, int* persons);
const char* ExportedText();

// The size of a game file, or -1 when it cannot be opened.
long GameFileSize(const char* path);

// Checks a table (CSV text) against ToolBefore and builds ToolAfter from it
// (names, person fields, skills, items; the affinity matrix is not copied).
// Returns the number of errors, or -1 when the table cannot be read at all.
int ApplyTable(const char* text, size_t length);
// The text of error i (0-based) of the last ApplyTable.
const char* ImportError(int i);

// Writes the person files whose tables differ between ToolBefore and
// ToolAfter; the others are left as they are. Returns a ToolResult.
int WriteChangedFiles();

// The number of values in which person p (a row 0..2001) differs between two
// sets; prints them under the person's number and name unless quiet. Names
// differ when their texts do (the bytes after a terminator do not count).
int PersonDifferences(const PersonFileSet& from, const PersonFileSet& to, int32_t p, bool quiet);

// Prints the differences of two sets person by person (unless quiet) and
// returns the number of persons that differ; *fields receives the number of
// differing values (an affinity row counts once per differing column).
int ListDifferences(const PersonFileSet& from, const PersonFileSet& to, bool quiet, int* fields);
