// Folders and whole-file copies for Windows.
//
// Platform:     Win32 (KERNEL32), 32-bit and 64-bit, built with mingw-w64;
//               also runs under Wine.
// Limitations:  paths of at most MAX_PATH - 1 characters.
// Dependencies: KERNEL32 (files, folders, code-page conversion, local time).
//
// Game paths are CP932 Windows paths, turned into UTF-16 with code page 932
// for the wide-character functions, as in host_win32.cpp.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstring>

#include "host.h"
#include "host_folders.h"

// Counts down the new-file writes left before the simulated failure; 0 means none is armed.
static int NewFileWritesUntilFailure;

void SimulateNewFileFailure(int count) { NewFileWritesUntilFailure = count > 0 ? count : 0; }

// Counts down only while armed and answers 1 on the write that reaches 0, which also disarms it.
// Example: after SimulateNewFileFailure(2) the first call gives 0 (2 to 1), the second gives 1 (1
// to 0), and later calls give 0.
static int SimulatedFailureDue() {
    return NewFileWritesUntilFailure > 0 && --NewFileWritesUntilFailure == 0;
}

// A game path as a wide path; 1 on success.
static int WidePath(const char* path, wchar_t (&out)[MAX_PATH]) {
    char real[MAX_PATH];
    if (!ResolveGamePath(path, real, sizeof real)) return 0;
    // With MB_ERR_INVALID_CHARS an invalid CP932 sequence makes the conversion fail instead of
    // being replaced. A result longer than MAX_PATH units also fails; both give 0.
    int units = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, real, -1, out, MAX_PATH);
    return units > 0;
}

GameEntryKind GameEntryAt(const char* path) {
    wchar_t wide[MAX_PATH];
    if (!WidePath(path, wide)) return GameEntryOther;
    DWORD attributes = GetFileAttributesW(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        // Only a missing file or a missing path counts as nothing; any other error, such as a
        // denied access, gives GameEntryOther.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? GameEntryNothing : GameEntryOther;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return GameEntryFolder;
    // The folder test comes first. Anything that is neither a folder nor a device counts as a
    // file.
    if (attributes & FILE_ATTRIBUTE_DEVICE) return GameEntryOther;
    return GameEntryFile;
}

int MakeGameFolder(const char* path) {
    wchar_t wide[MAX_PATH];
    if (!WidePath(path, wide)) return -1;
    if (CreateDirectoryW(wide, nullptr)) return 1;
    // The name may already be taken by a file or a link. The attributes decide: 0 only for a real
    // folder that is not a reparse point, otherwise -1.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return -1;
    DWORD attributes = GetFileAttributesW(wide);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                   !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)
               ? 0
               : -1;
}

int RemoveGameFolder(const char* path) {
    wchar_t wide[MAX_PATH];
    return WidePath(path, wide) && RemoveDirectoryW(wide);
}

int RemoveGameFile(const char* path) {
    wchar_t wide[MAX_PATH];
    if (!WidePath(path, wide)) return 0;
    DWORD attributes = GetFileAttributesW(wide);
    // A missing path or a folder gives 0 without DeleteFileW being called.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    return DeleteFileW(wide) != 0;
}

int ListGameFolder(const char* path, GameFolderVisitor visit, void* context) {
    wchar_t pattern[MAX_PATH];
    if (!visit || !WidePath(path, pattern)) return 0;
    size_t length = wcslen(pattern);
    // The "\\*" suffix needs two units plus the terminator, so length + 2 must stay below
    // MAX_PATH.
    if (length + 2 >= MAX_PATH) return 0;
    wcscpy(pattern + length, L"\\*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    // A search that finds nothing at all still counts as a folder read; any other error gives 0.
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        // In a do-while, continue jumps to the condition, so FindNextFileW still moves on.
        if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0) continue;
        char name[MAX_PATH * 2];
        // Each wide unit may take two CP932 bytes, hence the doubled buffer. An entry whose
        // conversion fails is skipped without a visit.
        int bytes = WideCharToMultiByte(932, 0, found.cFileName, -1, name, (int)sizeof name, nullptr, nullptr);
        if (bytes <= 0) continue;
        GameEntryKind kind = GameEntryFile;
        // Reparse points are tested before folders, so a linked folder or junction is reported as
        // GameEntryOther.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) kind = GameEntryOther;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) kind = GameEntryFolder;
        visit(name, kind, context);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return 1;
}

// Writes all bytes. With `failing` (the simulated full disk) half of them
// land and the write fails.
static int WriteAll(HANDLE file, const unsigned char* data, size_t bytes, int failing) {
    if (failing) {
        DWORD done = 0;
        // The result is ignored and the call always fails. With 0 or 1 bytes nothing is written.
        if (bytes > 1) WriteFile(file, data, (DWORD)(bytes / 2), &done, nullptr);
        return 0;
    }
    while (bytes > 0) {
        // WriteFile takes a DWORD count, so pieces of at most 1 MiB keep the cast exact for any
        // size_t. A write of 0 bytes counts as a failure, which ends the loop.
        DWORD chunk = bytes > (1u << 20) ? (1u << 20) : (DWORD)bytes;
        DWORD done = 0;
        if (!WriteFile(file, data, chunk, &done, nullptr) || done == 0) return 0;
        data += done;
        bytes -= done;
    }
    return 1;
}

static HANDLE CreateNew(const char* path, wchar_t (&wide)[MAX_PATH]) {
    if (!WidePath(path, wide)) return INVALID_HANDLE_VALUE;
    // CREATE_NEW fails when anything exists at the name. A share mode of 0 keeps others from
    // opening the file while it is written.
    return CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Flushes and closes the new file; on any failure removes it.
static int FinishNew(HANDLE file, const wchar_t* wide, int written) {
    // The flush runs only after a complete write. The handle is closed in every case, and the file
    // is deleted on any failure.
    int ok = written && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    if (!ok) DeleteFileW(wide);
    return ok;
}

long long CopyGameFile(const char* from, const char* to) {
    FILE* source = OpenRegularGameFile(from);
    if (!source) return -1;
    wchar_t wide[MAX_PATH];
    HANDLE file = CreateNew(to, wide);
    if (file == INVALID_HANDLE_VALUE) {
        fclose(source);
        return -1;
    }
    // This static 64 KiB buffer is shared by every call.
    static unsigned char buffer[1 << 16];
    const int failing = SimulatedFailureDue();
    long long copied = 0;
    // Starting at 0 when failing makes even an empty source fail, since the loop then never runs.
    int written = !failing;
    for (;;) {
        size_t got = fread(buffer, 1, sizeof buffer, source);
        if (got == 0) break;
        if (!WriteAll(file, buffer, got, failing)) {
            written = 0;
            break;
        }
        copied += (long long)got;
    }
    // A read error ends the loop like end of file; ferror tells them apart and the copy is
    // discarded.
    if (ferror(source)) written = 0;
    fclose(source);
    return FinishNew(file, wide, written) ? copied : -1;
}

int WriteNewGameFile(const char* path, const void* data, size_t bytes) {
    wchar_t wide[MAX_PATH];
    HANDLE file = CreateNew(path, wide);
    if (file == INVALID_HANDLE_VALUE) return 0;
    // A due simulated failure is used up here even when bytes is 0.
    return FinishNew(file, wide, WriteAll(file, (const unsigned char*)data, bytes, SimulatedFailureDue()));
}

void FlushGameFolder(const char* path) {
    wchar_t wide[MAX_PATH];
    if (!WidePath(path, wide)) return;
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder. A failure to open or to flush is
    // ignored.
    HANDLE folder = CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(folder);
    CloseHandle(folder);
}

void LocalDateTime(int out[6]) {
    SYSTEMTIME now;
    // GetLocalTime already gives the full year and months 1..12, so the fields are copied
    // unchanged.
    GetLocalTime(&now);
    out[0] = now.wYear;
    out[1] = now.wMonth;
    out[2] = now.wDay;
    out[3] = now.wHour;
    out[4] = now.wMinute;
    out[5] = now.wSecond;
}
