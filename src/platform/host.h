// Host services that are not window-system: game files, console lines, sleep,
// text conversion, worker threads. Both programs use this header; rosterpatch
// uses nothing else of src/platform. Backends: host_posix.cpp and
// host_win32.cpp (threads: thread_posix.cpp and thread_win32.cpp).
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

// Reads up to capacity bytes from the start of a game file into target.
// Returns the number of bytes read (a short file fills only the start), or -1
// when the file cannot be opened or read (a read error; a folder, a named pipe
// or a device in the file's place). Bytes beyond capacity are ignored.
long ReadGameFile(const char* path, void* target, size_t capacity);

enum WriteResult {
    WriteOk = 0,
    WriteCannotOpen = 1,  // the target cannot be opened for writing (also: read-only)
    WriteFailed = 2,      // opened, but the data could not be written completely
};

// Replaces a game file with bytes bytes from source, never leaving it torn:
// checks that the target is a regular file that can be written (a file
// without any write permission counts as read-only, even for a privileged
// user; a folder, named pipe or device is refused), writes a temporary file
// "<file>.tmp-XXXXXX" (six random letters and digits) in the target's folder,
// created exclusively, flushes it and renames it over the target, then
// flushes the folder. When the game path is a symbolic link, the file it
// finally names is replaced and the link is kept. The new file keeps the old
// one's permissions (on Linux its mode bits, and its owner and group when
// the program runs as a privileged user; on Windows its attributes and
// security). Temporary files that killed saves of the same file left behind
// (also of the older naming "<file>.tmp<process id>") are removed first. On
// any failure the target is left exactly as it was and the temporary file is
// removed.
WriteResult WriteGameFile(const char* path, const void* source, size_t bytes);

// The checks WriteGameFile makes before it writes anything: WriteOk when the
// path names a regular file that can be written, or nothing (a new file);
// WriteCannotOpen otherwise. Lets a caller that writes a set of files find
// a file that would refuse before it writes any of them.
WriteResult CheckGameFileWritable(const char* path);

// Test hook: the next `count` calls of WriteGameFile fail with WriteFailed
// after creating their temporary file (as a full disk would). 0 turns it off.
void SimulateWriteFailures(int count);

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
