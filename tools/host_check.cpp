// Checks of the Windows host services (host_win32.cpp), run under Wine by
// tools/wine-check.sh or on Windows by hand, in an empty scratch folder.
// The text cases give the answers of the Linux host, except that a character
// CP932 cannot hold becomes one '?' here (the Linux host writes one per byte).
//
//   host-check            runs every check; prints each failure, exit code 1
//                         when there was one
//   host-check console    writes the console lines the script compares:
//                         "終了" and a line of 1500 characters "あ"
//   host-check read PATH  reads the game file PATH, prints "read N" (the
//                         bytes read, -1 when unreadable)
//   host-check save PATH TEXT
//                         saves TEXT as the game file PATH, prints "save N"
//                         (0 saved, 1 cannot be opened, 2 failed); with these
//                         two a script checks what only the host can set up:
//                         Linux symbolic links and named pipes under Wine
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/host.h"

namespace {

int Failures;

void Fail(const char* what, const char* detail) {
    printf("FAIL %s: %s\n", what, detail);
    ++Failures;
}

void Hex(const char* bytes, size_t length, char* out, size_t outSize) {
    size_t used = 0;
    out[0] = 0;
    for (size_t i = 0; i < length && used + 3 < outSize; ++i)
        used += (size_t)snprintf(out + used, outSize - used, "%02X", (unsigned char)bytes[i]);
}

void ExpectBytes(const char* what, const char* got, size_t gotLength, const char* expected) {
    size_t expectedLength = strlen(expected);
    if (gotLength == expectedLength && memcmp(got, expected, gotLength) == 0) return;
    char gotHex[256], expectedHex[256], detail[600];
    Hex(got, gotLength, gotHex, sizeof gotHex);
    Hex(expected, expectedLength, expectedHex, sizeof expectedHex);
    snprintf(detail, sizeof detail, "got %s, expected %s", gotHex, expectedHex);
    Fail(what, detail);
}

void ExpectNumber(const char* what, long got, long expected) {
    if (got == expected) return;
    char detail[64];
    snprintf(detail, sizeof detail, "got %ld, expected %ld", got, expected);
    Fail(what, detail);
}

// The file's bytes, or "<missing>".
const char* Slurp(const char* path) {
    static char contents[200000];
    FILE* file = fopen(path, "rb");
    if (!file) return "<missing>";
    size_t got = fread(contents, 1, sizeof contents - 1, file);
    fclose(file);
    contents[got] = 0;
    return contents;
}

void Put(const char* path, const char* bytes) {
    FILE* file = fopen(path, "wb");
    if (!file) return Fail("put", path);
    fwrite(bytes, 1, strlen(bytes), file);
    fclose(file);
}

int CountMatches(const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

void CheckText() {
    struct Case {
        const char* what;
        const char* input;
        size_t length;
        size_t outSize;
        const char* expected;
    };
    const Case toUtf8[] = {
        {"two kanji", "終了", 4, 64, "\xE7\xB5\x82\xE4\xBA\x86"},
        {"kanji with backslash trail byte", "表", 2, 64, "\xE8\xA1\xA8"},
        {"half-width katakana", "\xB1", 1, 64, "\xEF\xBD\xB1"},
        {"wave dash row", "\x81\x60", 2, 64, "\xEF\xBD\x9E"},
        {"user-defined area", "\xF0\x40", 2, 64, "\xEE\x80\x80"},
        {"invalid single bytes", "\x80\xA0\xFD\xFE\xFF", 5, 64, "?????"},
        {"invalid byte inside", "a\xFF" "b", 3, 64, "a?b"},
        {"unassigned double byte", "\x85\x40", 2, 64, "?@"},
        {"lead byte at the end", "a\x81", 2, 64, "a?"},
        {"cut on a character boundary", "終了", 4, 4, "\xE7\xB5\x82"},
        {"room for the terminator only", "a", 1, 1, ""},
    };
    for (const Case& c : toUtf8) {
        char out[64];
        size_t length = Cp932ToUtf8(c.input, c.length, out, c.outSize);
        ExpectBytes(c.what, out, length, c.expected);
        if (out[length] != 0) Fail(c.what, "not terminated");
    }
    const Case toCp932[] = {
        {"two kanji back", "\xE7\xB5\x82\xE4\xBA\x86", 6, 64, "終了"},
        {"full-width hyphen", "\xEF\xBC\x8D", 3, 64, "\x81\x7C"},
        {"half-width katakana back", "\xEF\xBD\xB1", 3, 64, "\xB1"},
        {"ascii", "data00", 6, 64, "data00"},
        {"invalid byte", "a\xFF" "b", 3, 64, "a?b"},
        {"cut sequence", "\xE7\xB5", 2, 64, "??"},
        {"never half a character", "\xE7\xB5\x82\xE4\xBA\x86", 6, 4, "\x8F\x49"},
        {"room for the terminator only", "a", 1, 1, ""},
    };
    for (const Case& c : toCp932) {
        char out[64];
        size_t length = Utf8ToCp932(c.input, c.length, out, c.outSize);
        ExpectBytes(c.what, out, length, c.expected);
        if (out[length] != 0) Fail(c.what, "not terminated");
    }
    // Characters that CP932 cannot hold give one '?' each (no look-alikes).
    const Case unrepresentable[] = {
        {"euro sign", "\xE2\x82\xAC", 3, 64, "?"},
        {"beyond the basic plane", "\xF0\x9F\x98\x80", 4, 64, "?"},
    };
    for (const Case& c : unrepresentable) {
        char out[64];
        ExpectBytes(c.what, out, Utf8ToCp932(c.input, c.length, out, c.outSize), c.expected);
    }

    struct FitCase {
        const char* text;
        size_t length;
        size_t max;
        size_t expected;
    };
    const FitCase fits[] = {
        {"aあb", 4, 0, 0}, {"aあb", 4, 1, 1}, {"aあb", 4, 2, 1}, {"aあb", 4, 3, 3},
        {"aあb", 4, 4, 4}, {"aあb", 4, 9, 4}, {"a\x82", 2, 10, 1}, {"\xB1\xB2", 2, 1, 1},
    };
    for (const FitCase& c : fits) {
        char what[64];
        snprintf(what, sizeof what, "fit length of %zu bytes in %zu", c.length, c.max);
        ExpectNumber(what, (long)Cp932FitLength(c.text, c.length, c.max), (long)c.expected);
    }
}

void CheckPaths() {
    char out[256];
    ExpectNumber("resolve", ResolveGamePath("data\\data00.dat", out, sizeof out), 1);
    ExpectBytes("resolve keeps the game path", out, strlen(out), "data\\data00.dat");
    char tiny[5];
    ExpectNumber("resolve into a small buffer", ResolveGamePath("data\\data00.dat", tiny, sizeof tiny), 0);
    ExpectNumber("resolve the empty path", ResolveGamePath("", out, sizeof out), 0);
}

void CheckFiles() {
    CreateDirectoryA("data", nullptr);
    Put("data\\short.dat", "abc");
    char target[10];
    memset(target, '-', sizeof target);
    ExpectNumber("short read", ReadGameFile("data\\short.dat", target, sizeof target), 3);
    ExpectBytes("short read fills the start", target, 10, "abc-------");
    Put("data\\long.dat", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz");
    ExpectNumber("long read", ReadGameFile("data\\long.dat", target, sizeof target), 10);
    ExpectNumber("missing file", ReadGameFile("data\\missing.dat", target, sizeof target), -1);

    Put("data\\data04.dat", "old contents");
    ExpectNumber("replace", WriteGameFile("data\\data04.dat", "new", 3), WriteOk);
    ExpectBytes("replaced", Slurp("data\\data04.dat"), strlen(Slurp("data\\data04.dat")), "new");

    SetFileAttributesA("data\\data04.dat", FILE_ATTRIBUTE_READONLY);
    ExpectNumber("read-only file", WriteGameFile("data\\data04.dat", "again", 5), WriteCannotOpen);
    ExpectBytes("read-only file unchanged", Slurp("data\\data04.dat"), 3, "new");
    SetFileAttributesA("data\\data04.dat", FILE_ATTRIBUTE_NORMAL);

    // A file held open without sharing (another program using it).
    HANDLE held = CreateFileA("data\\data04.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ExpectNumber("locked file", WriteGameFile("data\\data04.dat", "again", 5), WriteCannotOpen);
    CloseHandle(held);
    ExpectBytes("locked file unchanged", Slurp("data\\data04.dat"), 3, "new");

    static char big[100000];
    memset(big, 'q', sizeof big);
    SimulateWriteFailures(1);
    ExpectNumber("failed write", WriteGameFile("data\\data04.dat", big, sizeof big), WriteFailed);
    ExpectBytes("failed write keeps the old file", Slurp("data\\data04.dat"), 3, "new");
    ExpectNumber("failed write leaves no temporary file", CountMatches("data\\*.tmp*"), 0);
    ExpectNumber("write after a simulated failure", WriteGameFile("data\\big.dat", big, sizeof big), WriteOk);
    ExpectNumber("big file written whole", (long)strlen(Slurp("data\\big.dat")), (long)sizeof big);

    ExpectNumber("missing folder", WriteGameFile("nofolder\\x.dat", "a", 1), WriteCannotOpen);
    ExpectNumber("folder as target", WriteGameFile("data", "a", 1), WriteCannotOpen);
    ExpectNumber("new file", WriteGameFile("data\\fresh.dat", "f", 1), WriteOk);
    ExpectBytes("new file written", Slurp("data\\fresh.dat"), 1, "f");
    ExpectNumber("no temporary files left", CountMatches("data\\*.tmp*"), 0);

    // CP932 paths open the files of those names whatever the system's code
    // page: a Japanese folder, and a name whose trail byte is a backslash.
    CreateDirectoryW(L"データ", nullptr);
    ExpectNumber("Japanese path", WriteGameFile("データ\\表.dat", "jp", 2), WriteOk);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(L"データ\\表.dat", &found);
    ExpectNumber("Japanese path names the right file", search != INVALID_HANDLE_VALUE, 1);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    ExpectNumber("Japanese path read back", ReadGameFile("データ\\表.dat", target, sizeof target), 2);
    FILE* file = OpenGameFile("データ\\表.dat", "rb");
    ExpectNumber("Japanese path opens", file != nullptr, 1);
    if (file) fclose(file);
}

int Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

int IsLink(const wchar_t* path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Entries of folder whose names hold ".rdtmp", the temporary files of sets
// (a pattern such as "NUL.*" would also find the device).
int CountTemporaryFiles(const char* folder) {
    char pattern[MAX_PATH];
    snprintf(pattern, sizeof pattern, "%s\\*", folder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do count += strstr(found.cFileName, ".rdtmp") != nullptr;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// Whatever sits at the name of a save's temporary file, the file it leads to
// keeps its bytes and the save goes ahead under another name.
void CheckPlantedNames() {
    Put("unrelated.dat", "precious");
    Put("data\\data04.dat", "old");
    // A second name of an unrelated file, held open by another program, at
    // the name the save tries first: neither removed nor written through.
    ExpectNumber("plant a hard link", CreateHardLinkA("data\\.data04.dat.AAAAAA.rdtmp", "unrelated.dat", nullptr) != 0, 1);
    HANDLE held = CreateFileA("data\\.data04.dat.AAAAAA.rdtmp", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ExpectNumber("hold the planted name open", held != INVALID_HANDLE_VALUE, 1);
    SimulateTemporaryName("AAAAAA");
    ExpectNumber("save past a planted name", WriteGameFile("data\\data04.dat", "new", 3), WriteOk);
    CloseHandle(held);
    ExpectBytes("planted name not written through", Slurp("unrelated.dat"), strlen(Slurp("unrelated.dat")), "precious");
    ExpectBytes("saved past a planted name", Slurp("data\\data04.dat"), strlen(Slurp("data\\data04.dat")), "new");
    DeleteFileA("data\\.data04.dat.AAAAAA.rdtmp");

    // The name older versions used, "<file>.tmp<process id>", is not used.
    char oldNaming[64];
    snprintf(oldNaming, sizeof oldNaming, "data\\data04.dat.tmp%lu", (unsigned long)GetCurrentProcessId());
    ExpectNumber("plant a hard link at the older name", CreateHardLinkA(oldNaming, "unrelated.dat", nullptr) != 0, 1);
    ExpectNumber("save past the older name", WriteGameFile("data\\data04.dat", "newer", 5), WriteOk);
    ExpectBytes("older name not written through", Slurp("unrelated.dat"), strlen(Slurp("unrelated.dat")), "precious");
    DeleteFileA(oldNaming);

    // A symbolic link at the name, where this system lets a program make one.
    if (CreateSymbolicLinkW(L"data\\.data04.dat.BBBBBB.rdtmp", L"..\\unrelated.dat", 0) &&
        IsLink(L"data\\.data04.dat.BBBBBB.rdtmp")) {
        SimulateTemporaryName("BBBBBB");
        ExpectNumber("save past a planted link", WriteGameFile("data\\data04.dat", "new", 3), WriteOk);
        ExpectBytes("planted link not followed", Slurp("unrelated.dat"), strlen(Slurp("unrelated.dat")), "precious");
        ExpectNumber("planted link left alone", Exists("data\\.data04.dat.BBBBBB.rdtmp"), 1);
        DeleteFileA("data\\.data04.dat.BBBBBB.rdtmp");
    } else {
        printf("host-check: no symbolic links here: planted link not checked\n");
    }
    SimulateTemporaryName(nullptr);
}

// A symbolic link to a data file stays a link and the file it names gets the
// bytes; attributes of a replaced file are kept.
void CheckLinksAndAttributes() {
    Put("data\\data03.dat", "old");
    SetFileAttributesA("data\\data03.dat", FILE_ATTRIBUTE_HIDDEN);
    ExpectNumber("hidden file replaced", WriteGameFile("data\\data03.dat", "new", 3), WriteOk);
    ExpectNumber("hidden file stays hidden", (GetFileAttributesA("data\\data03.dat") & FILE_ATTRIBUTE_HIDDEN) != 0, 1);
    SetFileAttributesA("data\\data03.dat", FILE_ATTRIBUTE_NORMAL);

    Put("shared05.dat", "old");
    if (CreateSymbolicLinkW(L"data\\data05.dat", L"..\\shared05.dat", 0) && IsLink(L"data\\data05.dat")) {
        ExpectNumber("save through a link", WriteGameFile("data\\data05.dat", "new", 3), WriteOk);
        ExpectNumber("link kept", IsLink(L"data\\data05.dat"), 1);
        ExpectBytes("file the link names replaced", Slurp("shared05.dat"), strlen(Slurp("shared05.dat")), "new");
        ExpectNumber("no temporary files next to the linked file", CountTemporaryFiles("."), 0);
        DeleteFileA("data\\data05.dat");
    } else {
        printf("host-check: no symbolic links here: saving through a link not checked\n");
    }
}

// A save clears the temporary files of killed saves of the same file, of
// exactly the current naming, but not the file of a save in progress (held
// open), a second name of someone's file, nor names that are not its own
// (files of users named like older temporary files among them).
void CheckStaleTemporaries() {
    struct Case {
        const char* path;
        int removed;
    } cases[] = {
        {"data\\.data05.dat.Ab3dE9.rdtmp", 1}, {"data\\.DATA05.DAT.xY12zz.RDTMP", 1},
        {"data\\.data05.dat.LiveSv.rdtmp", 0}, {"data\\.data05.dat.HardLk.rdtmp", 0},
        {"data\\.data05.dat.abc.rdtmp", 0},    {"data\\.data05.dat.Ab3dE9.rdtmpx", 0},
        {"data\\data05.dat.Ab3dE9.rdtmp", 0},  {"data\\.data04.dat.Ab3dE9.rdtmp", 0},
        {"data\\data05.dat.tmp-backup", 0},    {"data\\data05.dat.tmp12345", 0},
        {"data\\data05.dat.tmp0", 0},          {"data\\data05.dat.tmp-Ab3dE9", 0},
    };
    Put("mine.dat", "the user's");
    for (const Case& c : cases)
        if (strstr(c.path, "HardLk")) {
            CreateHardLinkA(c.path, "mine.dat", nullptr);
        } else {
            Put(c.path, "left over");
        }
    HANDLE live = CreateFileA("data\\.data05.dat.LiveSv.rdtmp", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Put("data\\data05.dat", "old");
    ExpectNumber("save with left-overs around", WriteGameFile("data\\data05.dat", "new", 3), WriteOk);
    CloseHandle(live);
    for (const Case& c : cases) {
        char what[96];
        snprintf(what, sizeof what, "%s %s", c.path, c.removed ? "removed" : "kept");
        ExpectNumber(what, Exists(c.path), !c.removed);
        DeleteFileA(c.path);
    }
    ExpectBytes("second name's file kept", Slurp("mine.dat"), strlen(Slurp("mine.dat")), "the user's");
}

// Sets of files: a failure before the first rename changes nothing, a failed
// rename names the files replaced, a file appearing at an empty path during
// the set is kept, and a temporary file is hidden until it is renamed.
void CheckSets() {
    const char* const paths[] = {"data\\set0.dat", "data\\set1.dat", "data\\set2.dat", "data\\set3.dat",
                                 "data\\set4.dat"};
    const char* const news[] = {"new0", "new1", "new2", "new3", "new4"};
    GameFileSetItem items[5];
    for (int i = 0; i < 5; ++i) items[i] = {paths[i], news[i], 4, nullptr};
    struct Case {
        const char* what;
        SetFault fault;
        int replaced;  // how many files hold their new bytes afterwards
    } cases[] = {
        {"fourth fails at write", SetFaultAtWrite, 0},
        {"fourth fails at flush", SetFaultAtFlush, 0},
        {"fourth fails at rename", SetFaultAtRename, 3},
        {"no fault", SetFaultNone, 5},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) Put(paths[i], "old");
        DeleteFileA(paths[4]);  // the fifth is a new file
        SimulateSetFault(3, c.fault);
        GameFileSetReport report;
        WriteGameFileSet(items, 5, &report);
        for (int i = 0; i < 5; ++i) {
            char what[96];
            snprintf(what, sizeof what, "%s: %s", c.what, paths[i]);
            const char* expected = i < c.replaced ? news[i] : i == 4 ? "" : "old";
            const char* got = Exists(paths[i]) ? Slurp(paths[i]) : "";
            ExpectBytes(what, got, strlen(got), expected);
            ExpectNumber(what, report.Replaced[i], i < c.replaced);
        }
        ExpectNumber(c.what, CountTemporaryFiles("data"), 0);
    }
    ExpectNumber("new file not hidden", (GetFileAttributesA(paths[4]) & FILE_ATTRIBUTE_HIDDEN) != 0, 0);

    // Hidden while pending; a file appearing at the new file's path is kept.
    DeleteFileA(paths[4]);
    GameFileSetReport report;
    ExpectNumber("prepared", PrepareGameFileSet(items, 5, &report), SetWritten);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("data\\.set0.dat.*.rdtmp", &found);
    ExpectNumber("temporary file there", search != INVALID_HANDLE_VALUE, 1);
    if (search != INVALID_HANDLE_VALUE) {
        ExpectNumber("temporary file hidden", (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0, 1);
        FindClose(search);
    }
    Put(paths[4], "appeared");
    ExpectNumber("nothing replaced", CommitGameFileSet(&report), SetNothingChanged);
    ExpectNumber("stopped at the appeared file", report.Stopped, 4);
    ExpectNumber("because it changed", report.Reason, WriteChanged);
    ExpectBytes("appeared file kept", Slurp(paths[4]), strlen(Slurp(paths[4])), "appeared");
    ExpectBytes("first file kept", Slurp(paths[0]), strlen(Slurp(paths[0])), "new0");
    ExpectNumber("no temporary files left", CountTemporaryFiles("data"), 0);
}

// Neither a device nor a pipe is read or written as a data file, and neither
// makes a read or a save wait.
void CheckSpecialFiles() {
    char target[16];
    const char* const devices[] = {"NUL", "data\\NUL", "\\\\.\\pipe\\roster-host-check"};
    HANDLE servers[2];
    for (HANDLE& server : servers)
        server = CreateNamedPipeA("\\\\.\\pipe\\roster-host-check", PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                  PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ExpectNumber("named pipe made", servers[0] != INVALID_HANDLE_VALUE, 1);
    for (const char* device : devices) {
        char what[96];
        snprintf(what, sizeof what, "read %s", device);
        ExpectNumber(what, ReadGameFile(device, target, sizeof target), -1);
        FILE* file = OpenRegularGameFile(device);
        snprintf(what, sizeof what, "open %s", device);
        ExpectNumber(what, file != nullptr, 0);
        if (file) fclose(file);
        snprintf(what, sizeof what, "save to %s", device);
        ExpectNumber(what, WriteGameFile(device, "new", 3), WriteCannotOpen);
    }
    for (HANDLE server : servers)
        if (server != INVALID_HANDLE_VALUE) CloseHandle(server);
    ExpectNumber("no temporary files next to devices", CountTemporaryFiles(".") + CountTemporaryFiles("data"), 0);

    // An ordinary file still opens in each mode.
    Put("data\\open.dat", "old");
    FILE* file = OpenGameFile("data\\open.dat", "wb");
    ExpectNumber("open for writing", file != nullptr, 1);
    if (file) {
        fputs("w", file);
        fclose(file);
    }
    ExpectBytes("opened for writing empties", Slurp("data\\open.dat"), strlen(Slurp("data\\open.dat")), "w");
    file = OpenGameFile("data\\open.dat", "ab");
    if (file) {
        fputs("a", file);
        fclose(file);
    }
    ExpectBytes("opened for appending", Slurp("data\\open.dat"), strlen(Slurp("data\\open.dat")), "wa");
    file = OpenRegularGameFile("data\\open.dat");
    ExpectNumber("open for reading", file != nullptr, 1);
    if (file) fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "console") == 0) {
        WriteConsoleLine("終了");
        static char line[3001];
        for (int i = 0; i < 1500; ++i) memcpy(line + 2 * i, "あ", 2);
        WriteConsoleLine(line);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "read") == 0) {
        static char target[1 << 16];
        printf("read %ld\n", ReadGameFile(argv[2], target, sizeof target));
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "save") == 0) {
        printf("save %d\n", (int)WriteGameFile(argv[2], argv[3], strlen(argv[3])));
        return 0;
    }
    CheckText();
    CheckPaths();
    CheckFiles();
    CheckPlantedNames();
    CheckLinksAndAttributes();
    CheckStaleTemporaries();
    CheckSets();
    CheckSpecialFiles();
    // The checks mean most on a system whose own code page is not 932.
    printf("host-check: system code page %u, %d failure(s)\n", GetACP(), Failures);
    return Failures ? 1 : 0;
}
