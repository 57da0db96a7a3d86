// Backups of the game files a program is about to replace, in folders
// backup\YYYYMMDD-HHMMSS\ under the game folder. Window-free: rosterdesk,
// rosterpatch and rostertool share it, and each tells its user in its own way.
//
// A backup folder holds copies of the files, byte for byte as they were on
// disk, under their game-folder-relative paths (data\data00.dat,
// sdata\sdata1\sdata00.dat, ...), and a text file backup.txt written last,
// once every copy is flushed; its presence marks the backup complete. It is
// ASCII, one item per line:
//
//     program rosterdesk
//     operation save
//     file data/data00.dat 816816
//     ...
//
// (operation: save, apply, refresh, restore or import; the paths with
// forward slashes, the size in bytes). When a folder of that name exists
// already (two backups within one second) the name gets "-2", "-3", ....
//
// Only the newest BackupKeep backups are kept: older folders are removed,
// but only those that are plainly ours: named as above, with a well-formed
// backup.txt, and holding nothing but the files it lists (at their sizes)
// and the folders they lie in. A folder the user made, renamed or added to
// is never removed.
#pragma once

#include <cstddef>

#include "platform/host.h"

constexpr int BackupKeep = 10;
constexpr int BackupFileLimit = 16;     // files in one backup
constexpr int BackupNameBytes = 24;     // "YYYYMMDD-HHMMSS-NN" and its terminator
constexpr int BackupPathBytes = 64;     // a relative path in backup.txt
constexpr int BackupProgramBytes = 32;

enum BackupOperation : int {
    BackupSave = 0,     // rosterdesk's 保存
    BackupApply = 1,    // rosterdesk's シナリオに反映
    BackupRefresh = 2,  // rosterpatch
    BackupRestore = 3,  // putting a backup back
    BackupImport = 4,
};
// "save", "apply", ...; "" for a value outside the list.
const char* BackupOperationName(int operation);

enum BackupResult : int {
    BackupMade = 0,       // a complete backup was made
    BackupNotNeeded = 1,  // every file was backed up earlier in this run, or is not there
    BackupFailed = 2,     // no backup could be made; nothing was left behind
};

// Before `program` replaces the game files `paths` (count of them, game
// paths such as "data\\data00.dat", relative to the game folder) for
// `operation`: copies those that this run has not backed up yet and that
// exist as regular files into a new backup folder, writes backup.txt, and
// flushes all of it; then removes the backups beyond the newest BackupKeep.
// A file that does not exist needs no backup (there is nothing to lose), nor
// does one that is not a regular file (it is never replaced). On
// BackupMade, when `made` is given, it receives the folder's name. On
// BackupFailed (the folder cannot be made, a file cannot be read, the disk
// is full, a path is not a plain relative one) whatever was made is removed
// again and the caller must replace nothing. A file counts as backed up
// for the rest of the run only once the backup holding it is complete.
BackupResult BackUpGameFiles(const char* program, int operation, const char* const paths[], int count,
                             char* made = nullptr, size_t madeSize = 0, const char* keep = nullptr);
// Forgets which files this run has backed up (for tests: a fresh run).
void ForgetBackedUpFiles();

// A backup as the step of a set of files (GameFileSetStep, see host.h): the
// files of the set are backed up after their new bytes are safely on the
// disk and before the first of them is replaced. Pass a BackupRequest as the
// step's context; when the backup fails the step returns 0 and the set
// changes nothing (its report's Stopped is then the set's count).
struct BackupRequest {
    const char* Program;   // "rosterdesk", "rosterpatch", "rostertool"
    int Operation;         // a BackupOperation
    const char* Keep;      // a backup that is never removed by this one (the one being restored), or null
    BackupResult Result;   // set by the step; start it at BackupNotNeeded (the step may not run)
    char Made[BackupNameBytes];  // the new backup's name when one was made, else ""
};
int BackUpBeforeReplacing(const GameFileSetItem* items, int count, void* context);
// 1 when the set stopped because its backup could not be made.
int BackupStoppedSet(const BackupRequest& request);

// What to tell the user when a backup could not be made (CP932 text).
extern const char BackupFailedText[];

// One backup, as its backup.txt describes it.
struct BackupFile {
    char Path[BackupPathBytes];  // relative, forward slashes, as in backup.txt
    long long Bytes;
};
struct BackupRecord {
    char Name[BackupNameBytes];  // the folder's name under backup\ .
    char Program[BackupProgramBytes];
    int Operation;  // a BackupOperation
    int FileCount;
    BackupFile Files[BackupFileLimit];
};

// Reads backup\<name>\backup.txt. 1 when the name is of our naming and the
// file is well-formed (then *record is filled), else 0.
int ReadBackupRecord(const char* name, BackupRecord* record);
// The complete backups (of our naming, with a well-formed backup.txt),
// newest first, at most capacity of them. Returns how many were written.
int ListBackups(BackupRecord* records, int capacity);
// The folders of our naming under backup\, complete or not, newest first, at
// most capacity of them. Returns how many were written.
int ListBackupNames(char (*names)[BackupNameBytes], int capacity);
// 1 when name is of our naming (YYYYMMDD-HHMMSS, perhaps with -2 .. -99).
int IsBackupName(const char* name);
// The game path of a file of a backup: backup\<name>\<relative path with
// backslashes>. 1 on success, 0 (out = "") when it does not fit or the
// relative path is not a plain one.
int BackupFilePath(char* out, size_t outSize, const char* name, const char* relative);
// Turns a relative path of backup.txt into the game path it was copied from
// (forward slashes become backslashes). 1 on success, 0 when not plain.
int BackupGamePath(char* out, size_t outSize, const char* relative);
