// Host services for folders and whole-file copies in the game folder: what
// the backups need beyond host.h. Game paths as in host.h (relative Windows
// paths with backslashes; on Linux '/' and the letter-case lookup). Backends:
// host_folders_posix.cpp and host_folders_win32.cpp, part of the host
// library of both programs.
#pragma once

#include <cstddef>

// What is at a game path.
enum GameEntryKind : int {
    GameEntryNothing = 0,
    GameEntryFile = 1,    // a regular file (on Linux also through a link)
    GameEntryFolder = 2,  // a folder (also through a link)
    GameEntryOther = 3,   // anything else, or it cannot be told
};
GameEntryKind GameEntryAt(const char* path);

// Makes one folder. 1 when made, 0 when a folder is already there, -1 when
// it cannot be made (or a file is in its place).
int MakeGameFolder(const char* path);
// Removes an empty folder; 1 on success.
int RemoveGameFolder(const char* path);
// Removes a file (a link is removed as a link, never what it names); 1 on
// success. A folder is never removed here.
int RemoveGameFile(const char* path);

// Calls visit once for every entry of the folder except "." and "..", with
// its name and kind (links are not followed: a link is GameEntryOther).
// Returns 1 when the folder was read, 0 when it cannot be.
typedef void (*GameFolderVisitor)(const char* name, GameEntryKind kind, void* context);
int ListGameFolder(const char* path, GameFolderVisitor visit, void* context);

// Copies the regular file `from` byte for byte into the new file `to`
// (created exclusively, never through a link or over anything there), and
// flushes the copy to the disk. Returns the number of bytes copied, or -1:
// then no file is left at `to`.
long long CopyGameFile(const char* from, const char* to);
// Writes bytes into the new file `path` (created exclusively) and flushes
// it to the disk. 1 on success; on failure no file is left at path.
int WriteNewGameFile(const char* path, const void* data, size_t bytes);
// Makes the entries made in a folder durable where the file system allows.
void FlushGameFolder(const char* path);

// The local date and time now: year, month (1..12), day, hour, minute, second.
void LocalDateTime(int out[6]);

// Test hook: the count-th write into a new file from now (CopyGameFile and
// WriteNewGameFile each count one) fails part way as on a full disk. 0 turns
// it off.
void SimulateNewFileFailure(int count);
