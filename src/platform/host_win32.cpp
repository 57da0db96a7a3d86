// Host services for Windows.
//
// Platform:     Win32 (KERNEL32 and the C runtime), 32-bit and 64-bit, built
//               with mingw-w64; also runs under Wine.
// Limitations:  game paths are at most MAX_PATH - 1 characters; a console
//               line longer than 1023 characters is written in pieces.
// Dependencies: KERNEL32 (files, console, code-page conversion, Sleep), msvcrt.
//
// Game paths are already Windows paths. They are CP932 bytes, so they are
// turned into UTF-16 with code page 932 and opened with the wide-character
// functions: a path such as "表\x5C..." (whose second byte is a backslash) or
// a Japanese folder name works whatever the system's own code page is. Text
// conversion goes through the system's code page 932 tables.
#define _CRT_RAND_S  // rand_s: random names for temporary files
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cp932.h"
#include "host_internal.h"

namespace {

constexpr UINT ShiftJisCodePage = 932;

}  // namespace

static struct {
    int WriteFailuresToSimulate;
    char TemporaryNameToTry[8];  // letters the next temporary file's name tries first
    int FaultFile;               // the file of the next set that fails, -1 for none
    SetFault Fault;
} Host = {0, {0}, -1, SetFaultNone};

// ---------------------------------------------------------------- text

size_t Cp932FitLength(const char* text, size_t byteCount, size_t maxBytes) {
    size_t at = 0;
    while (at < byteCount) {
        size_t width = IsCp932LeadByte((unsigned char)text[at]) ? 2 : 1;
        if (at + width > maxBytes || at + width > byteCount) break;
        at += width;
    }
    return at;
}

// Single bytes that the code page 932 tables of Windows map to private-use
// characters although they are no characters of Shift-JIS.
static int IsUnassignedSingleByte(unsigned char c) { return c == 0x80 || c == 0xA0 || c >= 0xFD; }

// One CP932 character at text (at most `available` bytes) as UTF-16 into
// wide. Returns the bytes it takes, or 0 when it is not a valid character.
static int WideFromCp932Character(const char* text, size_t available, wchar_t* wide) {
    unsigned char first = (unsigned char)text[0];
    int width = IsCp932LeadByte(first) ? 2 : 1;
    if ((size_t)width > available) return 0;
    if (width == 1 && IsUnassignedSingleByte(first)) return 0;
    return MultiByteToWideChar(ShiftJisCodePage, MB_ERR_INVALID_CHARS, text, width, wide, 1) == 1 ? width : 0;
}

// Converts CP932 text to UTF-16 into out (outUnits units, always terminated),
// cut at a character boundary when it does not fit; invalid bytes become '?'.
// Returns the units written; *consumed receives the bytes converted.
static int WideFromCp932(const char* text, size_t byteCount, wchar_t* out, int outUnits, size_t* consumed) {
    int units = 0;
    size_t at = 0;
    while (at < byteCount && units < outUnits - 1) {
        int taken = WideFromCp932Character(text + at, byteCount - at, &out[units]);
        if (taken == 0) {
            out[units] = L'?';
            taken = 1;
        }
        ++units;
        at += (size_t)taken;
    }
    if (outUnits > 0) out[units] = 0;
    if (consumed) *consumed = at;
    return units;
}

size_t Cp932ToUtf8(const char* text, size_t byteCount, char* out, size_t outSize) {
    if (!out || outSize == 0) return 0;
    size_t used = 0;
    size_t at = 0;
    while (at < byteCount) {
        wchar_t wide;
        char utf8[4];
        int taken = WideFromCp932Character(text + at, byteCount - at, &wide);
        int length = taken > 0 ? WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8, (int)sizeof utf8, nullptr, nullptr) : 0;
        if (taken == 0 || length <= 0) {
            // An invalid or cut sequence: show '?' and go on after its first byte.
            utf8[0] = '?';
            length = 1;
            taken = 1;
        }
        if (used + (size_t)length > outSize - 1) break;
        memcpy(out + used, utf8, (size_t)length);
        used += (size_t)length;
        at += (size_t)taken;
    }
    out[used] = 0;
    return used;
}

// Bytes of the UTF-8 sequence that starts with c, or 0 for a byte that
// cannot start one.
static int Utf8SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

size_t Utf8ToCp932(const char* text, size_t byteCount, char* out, size_t outSize) {
    if (!out || outSize == 0) return 0;
    size_t used = 0;
    size_t at = 0;
    while (at < byteCount) {
        int length = Utf8SequenceLength((unsigned char)text[at]);
        wchar_t wide[2];
        int units = 0;
        if (length > 0 && (size_t)length <= byteCount - at)
            units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text + at, length, wide, 2);
        char cp932[2] = {'?', 0};
        int bytes = 1;
        if (units == 0) {
            length = 1;  // invalid: '?' for its first byte, then go on
        } else if (units == 1) {
            BOOL lost = FALSE;
            int made = WideCharToMultiByte(ShiftJisCodePage, WC_NO_BEST_FIT_CHARS, wide, 1, cp932, 2, "?", &lost);
            if (made <= 0 || lost) {
                cp932[0] = '?';
                made = 1;
            }
            bytes = made;
        }  // two units: a character beyond the BMP, which CP932 cannot hold
        if (used + (size_t)bytes > outSize - 1) break;
        memcpy(out + used, cp932, (size_t)bytes);
        used += (size_t)bytes;
        at += (size_t)length;
    }
    out[used] = 0;
    return used;
}

// ---------------------------------------------------------------- paths

int ResolveGamePath(const char* path, char* out, size_t outSize) {
    if (!path || !out || outSize == 0) return 0;
    out[0] = 0;
    size_t length = strlen(path);
    if (length == 0 || length >= outSize) return 0;
    memcpy(out, path, length + 1);
    return 1;
}

// A game path as a wide path for the file functions. 1 on success.
static int WideGamePath(const char* path, wchar_t* out) {
    char real[MAX_PATH];
    if (!ResolveGamePath(path, real, sizeof real)) return 0;
    size_t length = strlen(real);
    size_t consumed = 0;
    WideFromCp932(real, length, out, MAX_PATH, &consumed);
    return consumed == length;
}

int GameFileExists(const char* path) {
    wchar_t widePath[MAX_PATH];
    if (!WideGamePath(path, widePath)) return 1;
    if (GetFileAttributesW(widePath) != INVALID_FILE_ATTRIBUTES) return 1;
    DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// 1 when an open handle is a file on a disk (not a pipe, a console, a
// device or a folder).
static int IsDiskFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
           !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

FILE* OpenGameFile(const char* path, const char* mode) {
    wchar_t widePath[MAX_PATH];
    if (!mode || !WideGamePath(path, widePath)) return nullptr;
    int update = strchr(mode, '+') != nullptr;
    DWORD access = update ? GENERIC_READ | GENERIC_WRITE : mode[0] == 'r' ? GENERIC_READ : GENERIC_WRITE;
    DWORD disposition;
    int flags = _O_BINARY;
    switch (mode[0]) {
        case 'r': disposition = OPEN_EXISTING; flags |= update ? _O_RDWR : _O_RDONLY; break;
        case 'w': disposition = OPEN_ALWAYS; flags |= update ? _O_RDWR : _O_WRONLY; break;
        case 'a': disposition = OPEN_ALWAYS; flags |= (update ? _O_RDWR : _O_WRONLY) | _O_APPEND; break;
        default: return nullptr;
    }
    // Opened the way the C runtime opens files (shared for reading and
    // writing), then refused unless it is a file on a disk. Truncation waits
    // for that check.
    HANDLE handle = CreateFileW(widePath, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    if (!IsDiskFile(handle) || (mode[0] == 'w' && !SetEndOfFile(handle))) {
        CloseHandle(handle);
        return nullptr;
    }
    int fd = _open_osfhandle((intptr_t)handle, flags);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = _fdopen(fd, mode);
    if (!file) _close(fd);
    return file;
}


// ---------------------------------------------------------------- file sets

void SimulateWriteFailures(int count) { Host.WriteFailuresToSimulate = count > 0 ? count : 0; }

void SimulateSetFault(int file, SetFault fault) {
    Host.FaultFile = fault == SetFaultNone ? -1 : file;
    Host.Fault = fault;
}

// The temporary file of a set sits next to the file it replaces and is named
// ".<file name>.XXXXXX.rdtmp" (six random letters and digits), created
// exclusively with the hidden attribute.
constexpr size_t TemporaryLetterCount = 6;
// Room for a path that a symbolic link resolves to ("\\?\C:\..." form).
constexpr size_t LongPath = 1024;

void SimulateTemporaryName(const char* letters) {
    size_t length = letters ? strlen(letters) : 0;
    if (length != TemporaryLetterCount) length = 0;
    if (length) memcpy(Host.TemporaryNameToTry, letters, length);
    Host.TemporaryNameToTry[length] = 0;
}

// Six random letters and digits for the name of a temporary file, or the
// ones a test asked for.
static void TemporaryLetters(wchar_t* out) {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned counter;
    if (Host.TemporaryNameToTry[0]) {
        for (size_t i = 0; i <= TemporaryLetterCount; ++i) out[i] = (wchar_t)Host.TemporaryNameToTry[i];
        Host.TemporaryNameToTry[0] = 0;
        return;
    }
    for (size_t i = 0; i < TemporaryLetterCount; ++i) {
        unsigned value = 0;
        if (rand_s(&value) != 0) {
            // No random source: the name need only be new, since it is
            // created exclusively and another is tried when it exists.
            LARGE_INTEGER now;
            QueryPerformanceCounter(&now);
            value = (unsigned)now.QuadPart ^ (GetCurrentProcessId() << 8) ^ (++counter * 2654435761u);
        }
        out[i] = (wchar_t)Letters[value % (sizeof Letters - 1)];
    }
    out[TemporaryLetterCount] = 0;
}

// Length of the folder part of path, its separator included (0: the
// working directory).
static size_t FolderLength(const wchar_t* path) {
    size_t keep = 0;
    for (size_t i = 0; path[i]; ++i)
        if (path[i] == L'\\' || path[i] == L'/' || (i == 1 && path[i] == L':')) keep = i + 1;
    return keep;
}

// out := the folder of path, then the pieces in order, when it all fits
// into LongPath units.
static int JoinTemporaryPath(wchar_t (&out)[LongPath], const wchar_t* path, const wchar_t* a, const wchar_t* b,
                             const wchar_t* c, const wchar_t* d) {
    size_t used = FolderLength(path);
    if (used >= LongPath) return 0;
    memmove(out, path, used * sizeof(wchar_t));
    const wchar_t* pieces[] = {a, b, c, d};
    for (const wchar_t* piece : pieces) {
        size_t length = wcslen(piece);
        if (used + length >= LongPath) return 0;
        memcpy(out + used, piece, length * sizeof(wchar_t));
        used += length;
    }
    out[used] = 0;
    return 1;
}

static int IsLetterOrDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// 1 for the name of a temporary file of the file `base` (letter case aside,
// as the file system sees names): exactly "." base "." six letters or digits
// ".rdtmp".
static int IsTemporaryName(const wchar_t* entry, const wchar_t* base) {
    size_t baseLength = wcslen(base);
    if (entry[0] != L'.' || _wcsnicmp(entry + 1, base, baseLength) != 0 || entry[1 + baseLength] != L'.') return 0;
    const wchar_t* letters = entry + baseLength + 2;
    for (size_t i = 0; i < TemporaryLetterCount; ++i)
        if (!IsLetterOrDigit(letters[i])) return 0;
    return _wcsicmp(letters + TemporaryLetterCount, L".rdtmp") == 0;
}

// Removes the temporary files that earlier sets writing the file at `path`
// left behind when they were killed or the machine stopped. A set in progress
// holds each of its temporary files open without sharing until just before
// its rename, so such a file cannot be opened here and stays. Only regular
// files with a single link are removed: anything else at such a name is
// someone's.
static void RemoveStaleTemporaries(const wchar_t* path) {
    const wchar_t* name = path + FolderLength(path);
    wchar_t pattern[LongPath];
    if (!JoinTemporaryPath(pattern, path, L".", name, L".*", L".rdtmp")) return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (!IsTemporaryName(found.cFileName, name)) continue;
        wchar_t stale[LongPath];
        if (!JoinTemporaryPath(stale, path, found.cFileName, L"", L"", L"")) continue;
        HANDLE file = CreateFileW(stale, DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;  // held by a set in progress, or not ours to open
        BY_HANDLE_FILE_INFORMATION information;
        if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
            information.nNumberOfLinks == 1 &&
            !(information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
            FILE_DISPOSITION_INFO disposition = {TRUE};
            SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
        }
        CloseHandle(file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Creates the temporary file for target exclusively (nothing planted at its
// name, a link included, is ever opened: another name is tried), hidden, and
// keeps it unshared until it is renamed. Its name goes into temporary.
static HANDLE CreateTemporary(const wchar_t* target, wchar_t (&temporary)[LongPath]) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        wchar_t letters[TemporaryLetterCount + 1];
        TemporaryLetters(letters);
        wchar_t middle[TemporaryLetterCount + 2] = L".";
        wcscat(middle, letters);
        if (!JoinTemporaryPath(temporary, target, L".", target + FolderLength(target), middle, L".rdtmp"))
            return INVALID_HANDLE_VALUE;
        HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) break;
    }
    return INVALID_HANDLE_VALUE;
}

static int WriteAll(HANDLE file, const unsigned char* data, size_t bytes) {
    while (bytes > 0) {
        DWORD chunk = bytes > 0x40000000u ? 0x40000000u : (DWORD)bytes;
        DWORD done = 0;
        if (!WriteFile(file, data, chunk, &done, nullptr) || done == 0) return 0;
        data += done;
        bytes -= done;
    }
    return 1;
}

// Makes a rename in the folder of path durable where the file system allows
// it; the file is replaced either way.
static void FlushFolder(const wchar_t* path) {
    wchar_t folder[LongPath] = L".";
    size_t length = FolderLength(path);
    if (length > 0 && length < LongPath) {
        memcpy(folder, path, length * sizeof(wchar_t));
        folder[length] = 0;
    }
    HANDLE handle = CreateFileW(folder, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(handle);
    CloseHandle(handle);
}

static void StampFromInformation(const BY_HANDLE_FILE_INFORMATION& information, GameFileStamp* stamp) {
    stamp->State = StampPresent;
    stamp->Volume = information.dwVolumeSerialNumber;
    stamp->Index = ((unsigned long long)information.nFileIndexHigh << 32) | information.nFileIndexLow;
    stamp->Size = ((unsigned long long)information.nFileSizeHigh << 32) | information.nFileSizeLow;
    stamp->Modified = (long long)(((unsigned long long)information.ftLastWriteTime.dwHighDateTime << 32) |
                                  information.ftLastWriteTime.dwLowDateTime);
}

static int SameStamp(const GameFileStamp* a, const GameFileStamp* b) {
    if (a->State != StampPresent || b->State != StampPresent) return a->State == b->State;
    return a->Volume == b->Volume && a->Index == b->Index && a->Size == b->Size &&
           a->Modified == b->Modified;
}

// The stamp of the file now at a wide path (links followed); StampAbsent
// when nothing is there, StampUnknown when it cannot be told.
static void StampPath(const wchar_t* path, GameFileStamp* stamp) {
    HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    *stamp = GameFileStamp{};
    if (file == INVALID_HANDLE_VALUE) {
        if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES &&
            (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND))
            stamp->State = StampAbsent;
        return;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(file, &information)) StampFromInformation(information, stamp);
    CloseHandle(file);
}

// The file a set writes for a game path, and whether it exists with the
// attributes the new file takes over and its stamp. WriteCannotOpen when
// nothing may be written there.
//
// The target must be a file on a disk (never a folder, a pipe or a device)
// that can be written: not read-only, and it must open for writing (another
// program may hold it locked). The open follows a symbolic link; the file it
// finally names is the one replaced, and the link stays. A link that names
// nothing is not written through.
static WriteResult PrepareTarget(const char* path, wchar_t (&named)[MAX_PATH], wchar_t (&target)[LongPath],
                                 DWORD* kept, int* exists, GameFileStamp* found) {
    if (!WideGamePath(path, named)) return WriteCannotOpen;
    wcscpy(target, named);
    DWORD attributes = GetFileAttributesW(named);
    HANDLE probe = CreateFileW(named, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    *exists = probe != INVALID_HANDLE_VALUE;
    *kept = 0;
    found->State = StampAbsent;
    if (!*exists) {
        // Only a name with nothing there is a new file; a link that names
        // nothing is refused (Windows shows its attributes).
        DWORD error = GetLastError();
        return attributes == INVALID_FILE_ATTRIBUTES && error == ERROR_FILE_NOT_FOUND ? WriteOk : WriteCannotOpen;
    }
    BY_HANDLE_FILE_INFORMATION information;
    int usable = IsDiskFile(probe) && GetFileInformationByHandle(probe, &information) &&
                 !(information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) &&
                 !(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY));
    if (usable) {
        StampFromInformation(information, found);
        *kept = information.dwFileAttributes &
                (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        // The path of the file itself. Asked for every file, not only for
        // what the system marks as a link: under Wine a Linux symbolic link
        // looks like a plain file. A link is never replaced by name.
        DWORD length = GetFinalPathNameByHandleW(probe, target, LongPath, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0 || length >= LongPath) {
            wcscpy(target, named);
            usable = attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
        }
    }
    CloseHandle(probe);
    return usable ? WriteOk : WriteCannotOpen;
}

WriteResult CheckGameFileWritable(const char* path) {
    wchar_t named[MAX_PATH];
    wchar_t target[LongPath];
    DWORD kept = 0;
    int exists = 0;
    GameFileStamp found;
    return PrepareTarget(path, named, target, &kept, &exists, &found);
}

int StampOpenFile(FILE* file, GameFileStamp* stamp) {
    BY_HANDLE_FILE_INFORMATION information;
    HANDLE handle = (HANDLE)_get_osfhandle(_fileno(file));
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) return 0;
    StampFromInformation(information, stamp);
    return 1;
}

// The set in progress: one at a time, between PrepareGameFileSet and
// CommitGameFileSet or AbandonGameFileSet.
static struct {
    int Count;  // 0: no set pending
    struct {
        wchar_t Named[MAX_PATH];      // the game path (where a link may sit)
        wchar_t Target[LongPath];     // the file replaced, links followed
        wchar_t Temporary[LongPath];
        HANDLE File;                  // the temporary file, open and unshared until its rename
        int Exists;                   // whether the target existed when the set was prepared
        DWORD Kept;                   // attributes the new file takes over
        GameFileStamp Found;          // the target as found then
        GameFileStamp* Stamp;         // the caller's record, updated once replaced
        int FailRename;               // test hook
    } Files[GameFileSetLimit];
} Pending;

void AbandonGameFileSet() {
    for (int i = 0; i < Pending.Count; ++i) {
        auto& f = Pending.Files[i];
        if (f.File != INVALID_HANDLE_VALUE) CloseHandle(f.File);
        f.File = INVALID_HANDLE_VALUE;
        if (f.Temporary[0]) DeleteFileW(f.Temporary);
        f.Temporary[0] = 0;
    }
    Pending.Count = 0;
}

// Whether what is at the file's path still agrees with what the set found
// there: the same file, or still nothing.
static int StillAsFound(int file) {
    const auto& f = Pending.Files[file];
    GameFileStamp now;
    StampPath(f.Exists ? f.Named : f.Target, &now);
    return f.Exists ? SameStamp(&now, &f.Found) : now.State == StampAbsent;
}

// Writes one file's temporary: its bytes, then flushed to the disk.
static WriteResult WriteTemporary(HANDLE file, const GameFileSetItem& item, SetFault fault) {
    if (Host.WriteFailuresToSimulate > 0 || fault == SetFaultAtWrite) {
        if (Host.WriteFailuresToSimulate > 0) --Host.WriteFailuresToSimulate;
        // Behave like a disk that fills up half way.
        WriteAll(file, (const unsigned char*)item.Source, item.Bytes / 2);
        return WriteFailed;
    }
    if (!WriteAll(file, (const unsigned char*)item.Source, item.Bytes)) return WriteFailed;
    if (fault == SetFaultAtFlush) return WriteFailed;
    return FlushFileBuffers(file) ? WriteOk : WriteFailed;
}

GameFileSetResult PrepareGameFileSet(const GameFileSetItem* items, int count, GameFileSetReport* report) {
    AbandonGameFileSet();
    StartSetReport(report);
    // The fault asked for applies to this set only.
    const int faultFile = Host.FaultFile;
    const SetFault fault = Host.Fault;
    Host.FaultFile = -1;
    Host.Fault = SetFaultNone;
    if (!items || count < 1 || count > GameFileSetLimit) return StopSet(report, 0, WriteCannotOpen, SetNothingChanged);

    // Every file is checked before any temporary file is made.
    for (int i = 0; i < count; ++i) {
        auto& f = Pending.Files[i];
        f.File = INVALID_HANDLE_VALUE;
        f.Temporary[0] = 0;
        WriteResult checked = PrepareTarget(items[i].Path, f.Named, f.Target, &f.Kept, &f.Exists, &f.Found);
        if (checked != WriteOk) return StopSet(report, i, checked, SetNothingChanged);
        const GameFileStamp* stamp = items[i].Stamp;
        // A file read or written before that is gone now is missing, not changed.
        if (stamp && stamp->State == StampPresent && !f.Exists)
            return StopSet(report, i, WriteCannotOpen, SetNothingChanged);
        if (stamp && stamp->State == StampPresent && !SameStamp(stamp, &f.Found))
            return StopSet(report, i, WriteChanged, SetNothingChanged);
        if (stamp && stamp->State == StampAbsent && f.Exists) return StopSet(report, i, WriteChanged, SetNothingChanged);
        f.Stamp = items[i].Stamp;
        f.FailRename = faultFile == i && fault == SetFaultAtRename;
        // The same file named twice would be replaced twice: refused.
        for (int j = 0; j < i; ++j)
            if (_wcsicmp(Pending.Files[j].Target, f.Target) == 0)
                return StopSet(report, i, WriteCannotOpen, SetNothingChanged);
    }

    for (int i = 0; i < count; ++i) {
        auto& f = Pending.Files[i];
        RemoveStaleTemporaries(f.Target);
        f.File = CreateTemporary(f.Target, f.Temporary);
        if (f.File == INVALID_HANDLE_VALUE) {
            f.Temporary[0] = 0;
            Pending.Count = i;
            AbandonGameFileSet();
            return StopSet(report, i, WriteCannotOpen, SetNothingChanged);
        }
        Pending.Count = i + 1;
        WriteResult written = WriteTemporary(f.File, items[i], faultFile == i ? fault : SetFaultNone);
        if (written != WriteOk) {
            AbandonGameFileSet();
            return StopSet(report, i, written, SetNothingChanged);
        }
    }
    report->Result = SetWritten;
    return SetWritten;
}

// Renames one temporary file over its file, its handle closed first. An
// existing file is replaced with ReplaceFileW, which gives the new file the
// old one's security and owner; a file that did not exist is created only
// while nothing is at its name (MoveFileExW without leave to replace).
static int RenameOver(int file) {
    auto& f = Pending.Files[file];
    if (f.FailRename) return 0;
    if (!CloseHandle(f.File)) {
        f.File = INVALID_HANDLE_VALUE;
        return 0;
    }
    f.File = INVALID_HANDLE_VALUE;
    // Hidden only while it was a temporary file.
    SetFileAttributesW(f.Temporary, f.Kept ? f.Kept : FILE_ATTRIBUTE_NORMAL);
    if (!f.Exists) return MoveFileExW(f.Temporary, f.Target, MOVEFILE_WRITE_THROUGH);
    if (ReplaceFileW(f.Target, f.Temporary, nullptr, 0, nullptr, nullptr)) return 1;
    // When ReplaceFileW reports that the old file is gone but the new one
    // could not take its name, the rename is all that is left to do.
    return GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
           GetFileAttributesW(f.Target) == INVALID_FILE_ATTRIBUTES && MoveFileExW(f.Temporary, f.Target, MOVEFILE_WRITE_THROUGH);
}

GameFileSetResult CommitGameFileSet(GameFileSetReport* report) {
    StartSetReport(report);
    const int count = Pending.Count;
    if (count == 0) return StopSet(report, 0, WriteCannotOpen, SetNothingChanged);
    // Nothing is replaced unless every file is still as the set found it.
    for (int i = 0; i < count; ++i) {
        if (!StillAsFound(i)) {
            AbandonGameFileSet();
            return StopSet(report, i, WriteChanged, SetNothingChanged);
        }
    }
    for (int i = 0; i < count; ++i) {
        auto& f = Pending.Files[i];
        // Checked once more right before its rename: the file may have been
        // swapped while the earlier ones were renamed.
        const int ok = StillAsFound(i);
        if (!ok || !RenameOver(i)) {
            const WriteResult reason = ok ? WriteFailed : WriteChanged;
            // Without the old file, the temporary file holds the only copy.
            if (f.Exists && GetFileAttributesW(f.Target) == INVALID_FILE_ATTRIBUTES) f.Temporary[0] = 0;
            for (int j = 0; j < i; ++j) FlushFolder(Pending.Files[j].Target);
            AbandonGameFileSet();  // the temporary files of the files not replaced
            return StopSet(report, i, reason, i == 0 ? SetNothingChanged : SetPartlyWritten);
        }
        report->Replaced[i] = 1;
        f.Temporary[0] = 0;
        if (f.Stamp) StampPath(f.Named, f.Stamp);
    }
    for (int i = 0; i < count; ++i) FlushFolder(Pending.Files[i].Target);
    Pending.Count = 0;
    report->Result = SetWritten;
    return SetWritten;
}

// ---------------------------------------------------------------- console

void WriteConsoleLine(const char* text) {
    if (!text) text = "";
    size_t length = strlen(text);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode;
    if (output && output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode)) {
        // A console shows UTF-16 correctly whatever its code page is.
        fflush(stdout);
        wchar_t line[1026];
        size_t at = 0;
        do {
            size_t consumed = 0;
            int units = WideFromCp932(text + at, length - at, line, 1024, &consumed);
            at += consumed;
            if (at >= length) {
                line[units++] = L'\r';
                line[units++] = L'\n';
            }
            DWORD written = 0;
            WriteConsoleW(output, line, (DWORD)units, &written, nullptr);
        } while (at < length);
        return;
    }
    // Redirected to a file or a pipe: the CP932 bytes as they are.
    fputs(text, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

// Large pages on Windows need a privilege ordinary users lack and cannot
// back a program's static tables: nothing to do.
void HostPrepareLargeTable(void*, size_t) {}

void HostSleep(int milliseconds) {
    if (milliseconds > 0) Sleep((DWORD)milliseconds);
}
