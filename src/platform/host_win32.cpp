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
#include "host.h"

namespace {

constexpr UINT ShiftJisCodePage = 932;

}  // namespace

static struct {
    int WriteFailuresToSimulate;
    char TemporaryNameToTry[8];  // letters the next temporary file's name tries first
} Host;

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

FILE* OpenRegularGameFile(const char* path) { return OpenGameFile(path, "rb"); }

long ReadGameFile(const char* path, void* target, size_t capacity) {
    FILE* file = OpenRegularGameFile(path);
    if (!file) return -1;
    size_t got = fread(target, 1, capacity, file);
    // A read error (or a folder in the file's place) is not a short file.
    int failed = ferror(file);
    fclose(file);
    return failed ? -1 : (long)got;
}

// ---------------------------------------------------------------- safe replacement

void SimulateWriteFailures(int count) { Host.WriteFailuresToSimulate = count > 0 ? count : 0; }

// The temporary file of a save sits next to the file it replaces and is named
// "<file>.tmp-XXXXXX" (six random letters and digits), created exclusively.
// Older versions named it "<file>.tmp<process id>".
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

// out := first followed by second, when it fits into outSize units.
static int JoinWide(wchar_t* out, size_t outSize, const wchar_t* first, const wchar_t* second) {
    size_t a = wcslen(first);
    size_t b = wcslen(second);
    if (a + b >= outSize) return 0;
    memmove(out, first, a * sizeof(wchar_t));
    memcpy(out + a, second, (b + 1) * sizeof(wchar_t));
    return 1;
}

// Length of the folder part of path, its separator included (0: the
// working directory).
static size_t FolderLength(const wchar_t* path) {
    size_t keep = 0;
    for (size_t i = 0; path[i]; ++i)
        if (path[i] == L'\\' || path[i] == L'/' || (i == 1 && path[i] == L':')) keep = i + 1;
    return keep;
}

// 1 for the name of a temporary file of a save of the file `base` (letter
// case aside, as the file system sees names): "<base>.tmp<digits>" (older
// naming) or "<base>.tmp-" and six letters or digits.
static int IsTemporaryName(const wchar_t* entry, const wchar_t* base) {
    size_t baseLength = wcslen(base);
    if (_wcsnicmp(entry, base, baseLength) != 0 || _wcsnicmp(entry + baseLength, L".tmp", 4) != 0) return 0;
    const wchar_t* rest = entry + baseLength + 4;
    if (rest[0] == L'-') {
        size_t count = 0;
        for (const wchar_t* c = rest + 1; *c; ++c, ++count)
            if (!((*c >= L'0' && *c <= L'9') || (*c >= L'A' && *c <= L'Z') || (*c >= L'a' && *c <= L'z'))) return 0;
        return count == TemporaryLetterCount;
    }
    if (!rest[0]) return 0;
    for (const wchar_t* c = rest; *c; ++c)
        if (*c < L'0' || *c > L'9') return 0;
    return 1;
}

// Removes the temporary files that earlier saves of the file at `path` left
// behind when they were killed or the machine stopped. A save holds its
// temporary file open without sharing it while it writes it, so the delete
// of a file in use fails and it stays. (A clean-up by another program that
// falls into the moment between that save's close and its rename makes that
// save fail and say so; the old file is kept.)
static void RemoveStaleTemporaries(const wchar_t* path) {
    wchar_t pattern[LongPath];
    if (!JoinWide(pattern, LongPath, path, L".tmp*")) return;
    size_t folderLength = FolderLength(path);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // Folders and links planted at such a name are someone else's.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (!IsTemporaryName(found.cFileName, path + folderLength)) continue;
        wchar_t stale[LongPath];
        if (folderLength + wcslen(found.cFileName) >= LongPath) continue;
        memcpy(stale, path, folderLength * sizeof(wchar_t));
        wcscpy(stale + folderLength, found.cFileName);
        DeleteFileW(stale);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Creates the temporary file for target exclusively (nothing planted at its
// name, a link included, is ever opened: another name is tried) and keeps
// it unshared while it is written. Its name goes into temporary.
static HANDLE CreateTemporary(const wchar_t* target, wchar_t* temporary, size_t temporarySize) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        wchar_t suffix[8 + TemporaryLetterCount] = L".tmp-";
        TemporaryLetters(suffix + 5);
        if (!JoinWide(temporary, temporarySize, target, suffix)) return INVALID_HANDLE_VALUE;
        HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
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

// The file a save of path replaces, and whether it exists with the
// attributes the new file takes over. 0 when nothing may be written there.
//
// The target must be a file on a disk (never a folder, a pipe or a device)
// that can be written: not read-only, and it must open for writing (another
// program may hold it locked). The open follows a symbolic link; the file it
// finally names is the one replaced, and the link stays. A link that names
// nothing is not written through.
static int PrepareTarget(const char* path, wchar_t (&named)[MAX_PATH], wchar_t (&target)[LongPath], DWORD* kept,
                         int* exists) {
    if (!WideGamePath(path, named)) return 0;
    wcscpy(target, named);
    DWORD attributes = GetFileAttributesW(named);
    HANDLE probe = CreateFileW(named, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    *exists = probe != INVALID_HANDLE_VALUE;
    *kept = 0;
    if (!*exists) {
        // Only a name with nothing there is a new file; a link that names
        // nothing is refused (Windows shows its attributes).
        DWORD error = GetLastError();
        return attributes == INVALID_FILE_ATTRIBUTES && error == ERROR_FILE_NOT_FOUND;
    }
    BY_HANDLE_FILE_INFORMATION information;
    int usable = IsDiskFile(probe) && GetFileInformationByHandle(probe, &information) &&
                 !(information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) &&
                 !(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY));
    if (usable) {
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
    return usable;
}

WriteResult CheckGameFileWritable(const char* path) {
    wchar_t named[MAX_PATH];
    wchar_t target[LongPath];
    DWORD kept = 0;
    int exists = 0;
    return PrepareTarget(path, named, target, &kept, &exists) ? WriteOk : WriteCannotOpen;
}

WriteResult WriteGameFile(const char* path, const void* source, size_t bytes) {
    wchar_t named[MAX_PATH];
    wchar_t target[LongPath];
    DWORD kept = 0;  // attributes the new file takes over
    int exists = 0;
    if (!PrepareTarget(path, named, target, &kept, &exists)) return WriteCannotOpen;

    // Left-overs of killed saves: next to the target, and next to the link,
    // where older versions wrote them.
    RemoveStaleTemporaries(target);
    if (wcscmp(target, named) != 0) RemoveStaleTemporaries(named);

    wchar_t temporary[LongPath];
    HANDLE file = CreateTemporary(target, temporary, LongPath);
    if (file == INVALID_HANDLE_VALUE) return WriteCannotOpen;

    int ok = 1;
    if (Host.WriteFailuresToSimulate > 0) {
        --Host.WriteFailuresToSimulate;
        // Behave like a disk that fills up half way.
        WriteAll(file, (const unsigned char*)source, bytes / 2);
        ok = 0;
    } else {
        ok = WriteAll(file, (const unsigned char*)source, bytes) && FlushFileBuffers(file);
    }
    if (!CloseHandle(file)) ok = 0;
    if (ok && kept) SetFileAttributesW(temporary, kept);
    if (ok && exists) {
        // ReplaceFileW gives the new file the old one's security, owner and
        // attributes. When it reports that the old file is gone but the new
        // one could not take its name, the rename is all that is left to do.
        if (!ReplaceFileW(target, temporary, nullptr, 0, nullptr, nullptr)) {
            ok = GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
                 GetFileAttributesW(target) == INVALID_FILE_ATTRIBUTES &&
                 MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            // Without the old file, the temporary file holds the only copy.
            if (!ok && GetFileAttributesW(target) == INVALID_FILE_ATTRIBUTES) return WriteFailed;
        }
    } else if (ok) {
        ok = MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) {
        DeleteFileW(temporary);
        return WriteFailed;
    }
    FlushFolder(target);
    return WriteOk;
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
