// Host services that are not window-system: game files, console lines, sleep,
// text conversion, worker threads. Both programs use this header; rosterpatch
// uses nothing else of src/platform. Backends: host_posix.cpp and
// host_win32.cpp over the calls both share in host_files.cpp (threads:
// thread_posix.cpp and thread_win32.cpp).
//
// Game paths are the relative Windows-style paths of the game folder, written
// with backslashes ("data\\data00.dat"). On Linux the separator becomes '/'
// and, where the exact path does not exist, a file or folder whose name
// differs only in letter case is used (game folders copied from Windows often
// differ in case).
#pragma once

#include <cstddef>
#include <cstdio>

// Turns a game path into a path the host can open, into out (outSize bytes).
// Returns 1 on success, 0 when it does not fit.
int ResolveGamePath(const char* path, char* out, size_t outSize);

// 0 when nothing is at the game path (no file, folder or link), 1 when
// something is there or when that cannot be told (a folder that cannot be
// searched, a path too long). Lets a caller tell a missing file from an
// unreadable one.
int GameFileExists(const char* path);

// Opens a game file with a C stdio mode ("rb", "wb" ...); null on failure.
// Only a regular file is opened: a folder, a named pipe or a device in the
// file's place counts as a file that cannot be opened, and the open never
// waits (a named pipe without a writer does not hang it).
FILE* OpenGameFile(const char* path, const char* mode);

// Opens a game file for binary reading, only when it is a regular file, and
// never waits on the open; null otherwise (missing, a folder, a named pipe, a
// device). The same as OpenGameFile(path, "rb"); for loaders of pictures and
// anything else read from the game folder.
FILE* OpenRegularGameFile(const char* path);

// What this run knows of the file at a game path: that nothing was there, or
// which file was there (its identity on the disk, size and modification
// time). A set of files replaces a file only while it is still the one
// recorded, and creates a file only while nothing has appeared at its path.
enum GameFileStampState {
    StampUnknown = 0,  // nothing recorded: no expectation
    StampAbsent = 1,   // nothing was at the path
    StampPresent = 2,  // the file described by the other fields was there
};
struct GameFileStamp {
    int State;  // a GameFileStampState
    unsigned long long Volume, Index;  // the file's identity (device and file number)
    unsigned long long Size;
    long long Modified;  // modification time in the system's own units
};

// Reads up to capacity bytes from the start of a game file into target.
// Returns the number of bytes read (a short file fills only the start), or -1
// when the file cannot be opened or read (a read error; a folder, a named pipe
// or a device in the file's place). Bytes beyond capacity are ignored. When
// stamp is given it records the file read (StampPresent), or StampAbsent when
// nothing is at the path, or StampUnknown when something is there that could
// not be read.
long ReadGameFile(const char* path, void* target, size_t capacity, GameFileStamp* stamp = nullptr);

enum WriteResult {
    WriteOk = 0,
    WriteCannotOpen = 1,  // the target cannot be opened for writing (also: read-only), or no new file
                          // can be made next to it
    WriteFailed = 2,      // opened, but the data could not be written completely
    WriteChanged = 3,     // the file is no longer the one this run read or wrote, or something
                          // appeared where nothing was: it is left as it is
};

// ---------------------------------------------------------------- file sets
//
// A set of game files is written all or nothing. Every file's new bytes go
// into a temporary file next to it first (so a folder that refuses new files
// or a disk that fills up is met before anything is replaced), and every
// temporary file is flushed; only then are they renamed over their files, one
// after another, and the folders flushed. The rename needs no space, so once
// it begins it rarely fails; when it does, the report says exactly which
// files were replaced.
//
// Temporary files are named ".<file name>.<six letters or digits>.rdtmp",
// created exclusively next to their file (hidden: a leading dot on Linux, the
// hidden attribute on Windows). Before a set is written, such files of the
// same file names that no running program holds (killed saves) are removed:
// only names of exactly that form that are regular files with a single link.
//
// A set is written in two steps, so that a caller can do something after all
// temporary files are safely on the disk and before the first file is
// replaced (for instance copy the old files aside): PrepareGameFileSet, then
// CommitGameFileSet or AbandonGameFileSet. WriteGameFileSet does both. One
// set is in progress at a time; a Prepare while one is pending abandons it.

constexpr int GameFileSetLimit = 8;

struct GameFileSetItem {
    const char* Path;      // game path
    const void* Source;    // the file's new bytes
    size_t Bytes;
    GameFileStamp* Stamp;  // what this run knows of the file, or null; kept by the caller until
                           // the set is committed or abandoned, and updated to the new file when
                           // it is replaced
};

enum GameFileSetResult {
    SetWritten = 0,        // every file replaced or created
    SetNothingChanged = 1, // stopped before the first rename: every file is as it was
    SetPartlyWritten = 2,  // a rename failed: the files marked in Replaced hold their new bytes,
                           // the others are as they were
};

struct GameFileSetReport {
    GameFileSetResult Result;
    int Stopped;           // index of the file that stopped the set, -1 when none did
    WriteResult Reason;    // why it stopped; WriteOk when it did not
    int Replaced[GameFileSetLimit];  // 1 for each file that now holds its new bytes
};

// The first step: checks every file (see WriteGameFile for what is refused;
// besides, a file whose Stamp says StampPresent must still be that file
// (WriteCannotOpen when it is gone, WriteChanged when another is there or it
// was changed), and one whose Stamp says StampAbsent must still have nothing
// at its path (WriteChanged)), then writes and flushes every temporary file.
// SetWritten when all are ready for CommitGameFileSet; SetNothingChanged
// otherwise, with every temporary file removed and the report naming the file
// that stopped it.
GameFileSetResult PrepareGameFileSet(const GameFileSetItem* items, int count, GameFileSetReport* report);
// The second step: checks again that every file is still the one found by
// PrepareGameFileSet (and that nothing appeared where nothing was), then
// renames the temporary files over their files in order and flushes the
// folders. A file that did not exist is created without replacing anything
// that appeared at its path since. Fills the report; SetNothingChanged when
// nothing was pending or a check failed before the first rename.
GameFileSetResult CommitGameFileSet(GameFileSetReport* report);
// Removes the temporary files of the pending set: nothing is changed.
void AbandonGameFileSet();

// A caller's step between the two: runs once every temporary file is on the
// disk, before the first file is replaced. Returns 1 to go on, 0 to abandon
// the set.
typedef int (*GameFileSetStep)(const GameFileSetItem* items, int count, void* context);

// Both steps in one, with the caller's step (optional) between them. When the
// step returns 0 nothing is changed: SetNothingChanged, Stopped = count and
// the reason WriteFailed.
GameFileSetResult WriteGameFileSet(const GameFileSetItem* items, int count, GameFileSetReport* report,
                                   GameFileSetStep step = nullptr, void* context = nullptr);

// Replaces one game file with bytes bytes from source, never leaving it torn:
// a set of one file. The target must be a regular file that can be written
// (a file without any write permission counts as read-only, even for a
// privileged user; a folder, named pipe or device is refused) or nothing (a
// new file). When the game path is a symbolic link, the file it finally names
// is replaced and the link is kept. The new file keeps the old one's
// permissions (on Linux its mode bits, and its owner and group when the
// program runs as a privileged user; on Windows its attributes and security).
// On any failure the target is left exactly as it was.
WriteResult WriteGameFile(const char* path, const void* source, size_t bytes);

// The checks WriteGameFile makes before it writes anything: WriteOk when the
// path names a regular file that can be written, or nothing (a new file);
// WriteCannotOpen otherwise.
WriteResult CheckGameFileWritable(const char* path);

// Test hook: the next `count` files written (in sets or alone) fail with
// WriteFailed after half their bytes reached the temporary file (as a full
// disk would). 0 turns it off.
void SimulateWriteFailures(int count);

// Test hook: in the next set written, file `file` (0 for the first) fails at
// the given step. SetFaultNone turns it off.
enum SetFault {
    SetFaultNone = 0,
    SetFaultAtWrite = 1,   // its temporary file cannot be written completely
    SetFaultAtFlush = 2,   // its temporary file cannot be flushed
    SetFaultAtRename = 3,  // its temporary file cannot be renamed over it
};
void SimulateSetFault(int file, SetFault fault);

// Test hook: the next temporary file tries these six letters or digits in its
// name first (as a name planted by someone else would be met); when that name
// exists, random ones follow. Null turns it off.
void SimulateTemporaryName(const char* letters);

// Writes one line of CP932 text and a line end to standard output, in the
// form the host's console shows correctly (UTF-8 on Linux).
void WriteConsoleLine(const char* text);

// Converts CP932 text to UTF-8 into out (outSize bytes, always terminated).
// Bytes that are not valid CP932 become '?'. Returns the length written.
size_t Cp932ToUtf8(const char* text, size_t byteCount, char* out, size_t outSize);
// Converts UTF-8 text to CP932 into out (outSize bytes, always terminated, never
// ending in half a double-byte character). Characters that CP932 cannot hold
// become '?'. Returns the length written.
size_t Utf8ToCp932(const char* text, size_t byteCount, char* out, size_t outSize);

// Length of the longest prefix of text (byteCount bytes) of at most maxBytes
// bytes that does not end in the middle of a double-byte CP932 character.
size_t Cp932FitLength(const char* text, size_t byteCount, size_t maxBytes);

void HostSleep(int milliseconds);

// Asks the system to back a large table, about to be filled whole, with
// large pages where it can: far fewer first touches of fresh memory than with
// small pages. Only advice; does nothing where the system has no such thing.
void HostPrepareLargeTable(void* table, size_t bytes);

// ---------------------------------------------------------------- threads
//
// A worker thread runs one function to its end; the thread that started it
// waits for it with HostJoinThread. A few workers at most run at a time.
// Backends: thread_posix.cpp and thread_win32.cpp.

typedef struct HostThread* HostThreadHandle;

// Starts work(argument) on a new thread. Null when no thread can be started
// (the system refuses, or every worker slot is taken): the caller then does
// the work itself.
HostThreadHandle HostStartThread(void (*work)(void* argument), void* argument);
// Waits until the thread's work has returned and frees its slot. Whatever the
// work wrote is then seen by the caller. Does nothing for a null handle.
void HostJoinThread(HostThreadHandle thread);

// Test hook: while on, HostStartThread starts nothing and returns null (as a
// system that cannot start a thread would). 0 turns it off.
void SimulateNoThreads(int on);
