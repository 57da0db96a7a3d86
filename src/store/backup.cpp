// Backups before replacing game files: making one, reading and listing them,
// and keeping only the newest.
#include "store/backup.h"

#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/host_folders.h"

namespace {

const char BackupRoot[] = "backup";
const char RecordName[] = "backup.txt";
const char* const OperationNames[] = {"save", "apply", "refresh", "restore", "import"};
constexpr int OperationCount = (int)(sizeof OperationNames / sizeof OperationNames[0]);

constexpr int LargestSuffix = 99;
constexpr int FolderLimit = 256;        // backup folders looked at when listing or pruning
constexpr int RunFileLimit = 64;        // files one run remembers as backed up
constexpr int FolderDepthLimit = 4;     // data\x, sdata\sdata1\x: two levels are used
constexpr size_t RecordTextBytes = 4096;
constexpr long long LargestFileBytes = 1000000000000LL;

// ---------------------------------------------------------------- names and paths

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A character allowed in a component of a relative path: the game's files
// and folders are named with letters, digits, '_', '-' and '.'.
bool IsPlainCharacter(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-' || c == '.';
}

// 1 when path is a plain relative path: components of plain characters,
// none empty, "." or "..", separated by '/' or '\', and short enough.
int IsPlainRelative(const char* path) {
    if (!path || !path[0] || strlen(path) >= (size_t)BackupPathBytes) return 0;
    const char* part = path;
    for (;;) {
        size_t length = 0;
        while (part[length] && part[length] != '/' && part[length] != '\\') {
            if (!IsPlainCharacter(part[length])) return 0;
            ++length;
        }
        if (length == 0) return 0;
        if (part[0] == '.' && (length == 1 || (length == 2 && part[1] == '.'))) return 0;
        if (!part[length]) return 1;
        part += length + 1;
    }
}

// Copies a relative path with every separator made `separator`.
void CopyWithSeparator(char* out, const char* path, char separator) {
    size_t i = 0;
    for (; path[i]; ++i) out[i] = path[i] == '/' || path[i] == '\\' ? separator : path[i];
    out[i] = 0;
}

// 1 for a folder name of our naming: YYYYMMDD-HHMMSS, perhaps with "-N"
// (N 2..99, no leading zero). *suffix receives N, or 1 without one.
int ParseBackupName(const char* name, int* suffix) {
    if (!name) return 0;
    for (int i = 0; i < 15; ++i) {
        if (i == 8 ? name[i] != '-' : !IsDigit(name[i])) return 0;
    }
    *suffix = 1;
    if (!name[15]) return 1;
    if (name[15] != '-' || !IsDigit(name[16]) || name[16] == '0') return 0;
    int number = name[16] - '0';
    if (name[17]) {
        if (!IsDigit(name[17]) || name[18]) return 0;
        number = number * 10 + (name[17] - '0');
    }
    *suffix = number;
    return number >= 2;
}

// Newer first: by the date and time, then by the suffix.
int IsNewer(const char* a, const char* b) {
    int sa = 1, sb = 1;
    ParseBackupName(a, &sa);
    ParseBackupName(b, &sb);
    int order = strncmp(a, b, 15);
    return order != 0 ? order > 0 : sa > sb;
}

// Joins parts with backslashes into out; 0 when it does not fit.
int JoinPath(char* out, size_t outSize, const char* first, const char* second, const char* third = nullptr) {
    int length = third ? snprintf(out, outSize, "%s\\%s\\%s", first, second, third)
                       : snprintf(out, outSize, "%s\\%s", first, second);
    if (length < 0 || (size_t)length >= outSize) {
        if (outSize) out[0] = 0;
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- backup.txt

// The next line of text at *at (without its line end); 0 at the end.
int NextLine(const char** at, char* line, size_t lineSize) {
    const char* start = *at;
    if (!*start) return 0;
    const char* end = start;
    while (*end && *end != '\n') ++end;
    size_t length = (size_t)(end - start);
    if (length > 0 && start[length - 1] == '\r') --length;
    *at = *end ? end + 1 : end;
    if (length >= lineSize) {
        line[0] = 1;  // an unreadable line: longer than any of ours
        line[1] = 0;
        return 1;
    }
    memcpy(line, start, length);
    line[length] = 0;
    return 1;
}

// The word after `key ` in line, when the line starts so; else null.
const char* ValueOf(const char* line, const char* key) {
    size_t length = strlen(key);
    return strncmp(line, key, length) == 0 && line[length] == ' ' ? line + length + 1 : nullptr;
}

int IsPrintableWord(const char* word, size_t limit) {
    size_t length = 0;
    for (; word[length]; ++length)
        if (word[length] <= ' ' || word[length] > '~' || length + 1 >= limit) return 0;
    return length > 0;
}

int ParseFileLine(const char* value, BackupFile* file) {
    const char* space = strrchr(value, ' ');
    if (!space || space == value || (size_t)(space - value) >= sizeof file->Path) return 0;
    memcpy(file->Path, value, (size_t)(space - value));
    file->Path[space - value] = 0;
    if (!IsPlainRelative(file->Path) || strchr(file->Path, '\\')) return 0;
    const char* digits = space + 1;
    if (!*digits) return 0;
    long long bytes = 0;
    for (const char* c = digits; *c; ++c) {
        if (!IsDigit(*c) || bytes > LargestFileBytes) return 0;
        bytes = bytes * 10 + (*c - '0');
    }
    file->Bytes = bytes;
    return 1;
}

int ParseRecord(const char* text, BackupRecord* record) {
    const char* at = text;
    char line[128];
    if (!NextLine(&at, line, sizeof line)) return 0;
    const char* program = ValueOf(line, "program");
    if (!program || !IsPrintableWord(program, sizeof record->Program)) return 0;
    strcpy(record->Program, program);
    if (!NextLine(&at, line, sizeof line)) return 0;
    const char* operation = ValueOf(line, "operation");
    record->Operation = -1;
    for (int i = 0; operation && i < OperationCount; ++i)
        if (strcmp(operation, OperationNames[i]) == 0) record->Operation = i;
    if (record->Operation < 0) return 0;
    record->FileCount = 0;
    while (NextLine(&at, line, sizeof line)) {
        if (!line[0] && !*at) break;  // the line end of the last line
        const char* value = ValueOf(line, "file");
        if (!value || record->FileCount >= BackupFileLimit) return 0;
        BackupFile& file = record->Files[record->FileCount];
        if (!ParseFileLine(value, &file)) return 0;
        for (int i = 0; i < record->FileCount; ++i)
            if (strcmp(record->Files[i].Path, file.Path) == 0) return 0;
        ++record->FileCount;
    }
    return record->FileCount > 0;
}

// ---------------------------------------------------------------- the folders under backup\ .

char FolderNames[FolderLimit][BackupNameBytes];
int FolderNameCount;

void CollectFolder(const char* name, GameEntryKind kind, void*) {
    int suffix;
    if (kind != GameEntryFolder || FolderNameCount >= FolderLimit || strlen(name) >= (size_t)BackupNameBytes ||
        !ParseBackupName(name, &suffix))
        return;
    strcpy(FolderNames[FolderNameCount++], name);
}

// Fills FolderNames with the folders of our naming, newest first.
void CollectBackupFolders() {
    FolderNameCount = 0;
    ListGameFolder(BackupRoot, CollectFolder, nullptr);
    for (int i = 1; i < FolderNameCount; ++i) {
        char name[BackupNameBytes];
        strcpy(name, FolderNames[i]);
        int j = i;
        for (; j > 0 && IsNewer(name, FolderNames[j - 1]); --j) strcpy(FolderNames[j], FolderNames[j - 1]);
        strcpy(FolderNames[j], name);
    }
}

// Whether a backup folder holds nothing but backup.txt, the files its
// record lists and the folders they lie in.
struct ContentCheck {
    const BackupRecord* Record;
    const char* Prefix;  // relative path of the folder looked at, "" or ending in '/'
    int Ours;
    char Folders[BackupFileLimit][BackupPathBytes];  // subfolders to look into
    int FolderCount;
};

void CheckEntry(const char* name, GameEntryKind kind, void* context) {
    ContentCheck& check = *(ContentCheck*)context;
    char relative[BackupPathBytes * 2];
    snprintf(relative, sizeof relative, "%s%s%s", check.Prefix, name, kind == GameEntryFolder ? "/" : "");
    const size_t length = strlen(relative);
    int known = 0;
    if (kind == GameEntryFile) {
        known = !check.Prefix[0] && strcmp(name, RecordName) == 0;
        for (int i = 0; i < check.Record->FileCount; ++i) known |= strcmp(check.Record->Files[i].Path, relative) == 0;
    } else if (kind == GameEntryFolder && length < (size_t)BackupPathBytes && check.FolderCount < BackupFileLimit) {
        for (int i = 0; i < check.Record->FileCount; ++i) known |= strncmp(check.Record->Files[i].Path, relative, length) == 0;
        if (known) strcpy(check.Folders[check.FolderCount++], relative);
    }
    if (!known) check.Ours = 0;
}

int HoldsOnlyItsFiles(const BackupRecord& record, const char* prefix, int depth) {
    if (depth > FolderDepthLimit) return 0;
    ContentCheck check = {};
    check.Record = &record;
    check.Prefix = prefix;
    check.Ours = 1;
    char relative[BackupPathBytes], folder[BackupNameBytes + BackupPathBytes + 16], path[sizeof folder + 8];
    CopyWithSeparator(relative, prefix, '\\');
    if (!JoinPath(folder, sizeof folder, BackupRoot, record.Name)) return 0;
    if (prefix[0]) {
        relative[strlen(relative) - 1] = 0;  // without the last separator
        if (!JoinPath(path, sizeof path, folder, relative)) return 0;
    } else {
        strcpy(path, folder);
    }
    if (!ListGameFolder(path, CheckEntry, &check) || !check.Ours) return 0;
    for (int i = 0; i < check.FolderCount; ++i)
        if (!HoldsOnlyItsFiles(record, check.Folders[i], depth + 1)) return 0;
    return 1;
}

// Removes the folders a relative file path lies in, deepest first, inside
// the backup folder `folder`; a folder that is not empty stays.
void RemoveFoldersOf(const char* folder, const char* relative) {
    char path[BackupPathBytes];
    CopyWithSeparator(path, relative, '\\');
    for (char* cut = strrchr(path, '\\'); cut; cut = strrchr(path, '\\')) {
        *cut = 0;
        char full[BackupNameBytes + 2 * BackupPathBytes + 16];
        if (JoinPath(full, sizeof full, folder, path)) RemoveGameFolder(full);
    }
}

// Removes one backup of ours: backup.txt first (so that what may remain is
// no longer a complete backup), then the copies, their folders, the folder.
void RemoveBackup(const BackupRecord& record) {
    char folder[BackupNameBytes + 16], path[BackupNameBytes + BackupPathBytes + 16];
    if (!JoinPath(folder, sizeof folder, BackupRoot, record.Name)) return;
    if (JoinPath(path, sizeof path, folder, RecordName) && !RemoveGameFile(path)) return;
    for (int i = 0; i < record.FileCount; ++i)
        if (BackupFilePath(path, sizeof path, record.Name, record.Files[i].Path)) RemoveGameFile(path);
    for (int i = 0; i < record.FileCount; ++i) RemoveFoldersOf(folder, record.Files[i].Path);
    RemoveGameFolder(folder);
}

// Keeps the newest BackupKeep complete backups, `made` among them whatever
// its date (the clock may have been set back); removes older ones that are
// plainly ours, but never `keep` (a backup being restored).
void RemoveOldBackups(const char* made, const char* keep) {
    CollectBackupFolders();
    int kept = 1;
    static BackupRecord record;
    for (int i = 0; i < FolderNameCount; ++i) {
        if (strcmp(FolderNames[i], made) == 0 || !ReadBackupRecord(FolderNames[i], &record)) continue;
        if (keep && strcmp(FolderNames[i], keep) == 0) continue;
        if (kept < BackupKeep) {
            ++kept;
            continue;
        }
        if (HoldsOnlyItsFiles(record, "", 0)) RemoveBackup(record);
    }
}

// ---------------------------------------------------------------- this run

char BackedUpFiles[RunFileLimit][BackupPathBytes];  // relative, forward slashes
int BackedUpCount;

int IsBackedUp(const char* relative) {
    for (int i = 0; i < BackedUpCount; ++i)
        if (strcmp(BackedUpFiles[i], relative) == 0) return 1;
    return 0;
}

void RememberBackedUp(const char* relative) {
    if (BackedUpCount < RunFileLimit && !IsBackedUp(relative)) strcpy(BackedUpFiles[BackedUpCount++], relative);
}

// What one attempt made, to be undone when it fails.
struct Attempt {
    char Folder[BackupNameBytes + 16];  // backup\NAME
    int RootMade;                       // backup\ itself was made now
    char Made[BackupFileLimit * FolderDepthLimit][BackupNameBytes + BackupPathBytes + 16];  // subfolders, in order
    int MadeCount;
    char Copies[BackupFileLimit][BackupNameBytes + BackupPathBytes + 16];
    int CopyCount;
};
Attempt Current;

void UndoAttempt() {
    for (int i = Current.CopyCount - 1; i >= 0; --i) RemoveGameFile(Current.Copies[i]);
    for (int i = Current.MadeCount - 1; i >= 0; --i) RemoveGameFolder(Current.Made[i]);
    if (Current.Folder[0]) RemoveGameFolder(Current.Folder);
    if (Current.RootMade) RemoveGameFolder(BackupRoot);
}

// Makes the new folder backup\YYYYMMDD-HHMMSS (or with a suffix) into
// Current.Folder, and its name into name. 0 on failure.
int MakeBackupFolder(char (&name)[BackupNameBytes]) {
    int made = MakeGameFolder(BackupRoot);
    if (made < 0) return 0;
    Current.RootMade = made;
    int now[6];
    LocalDateTime(now);
    for (int suffix = 1; suffix <= LargestSuffix; ++suffix) {
        int length = snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d", now[0] % 10000, now[1] % 100,
                              now[2] % 100, now[3] % 100, now[4] % 100, now[5] % 100);
        if (suffix > 1) snprintf(name + length, sizeof name - (size_t)length, "-%d", suffix);
        char folder[sizeof Current.Folder];
        if (!JoinPath(folder, sizeof folder, BackupRoot, name)) return 0;
        made = MakeGameFolder(folder);
        if (made < 0) return 0;
        if (made == 1) {
            strcpy(Current.Folder, folder);
            return 1;
        }
    }
    return 0;
}

// Makes the folders a relative file path lies in, inside Current.Folder.
int MakeFoldersOf(const char* relative) {
    char path[BackupPathBytes];
    CopyWithSeparator(path, relative, '\\');
    for (char* cut = strchr(path, '\\'); cut; cut = strchr(cut + 1, '\\')) {
        *cut = 0;
        char full[sizeof Current.Made[0]];
        if (!JoinPath(full, sizeof full, Current.Folder, path)) return 0;
        *cut = '\\';
        int made = MakeGameFolder(full);
        if (made < 0) return 0;
        if (made == 1) {
            if (Current.MadeCount >= (int)(sizeof Current.Made / sizeof Current.Made[0])) return 0;
            strcpy(Current.Made[Current.MadeCount++], full);
        }
    }
    return 1;
}

}  // namespace

const char* BackupOperationName(int operation) {
    return operation >= 0 && operation < OperationCount ? OperationNames[operation] : "";
}

void ForgetBackedUpFiles() { BackedUpCount = 0; }

int BackupGamePath(char* out, size_t outSize, const char* relative) {
    if (!out || outSize == 0) return 0;
    out[0] = 0;
    if (!IsPlainRelative(relative) || strlen(relative) >= outSize) return 0;
    CopyWithSeparator(out, relative, '\\');
    return 1;
}

int BackupFilePath(char* out, size_t outSize, const char* name, const char* relative) {
    int suffix;
    char path[BackupPathBytes];
    if (!out || outSize == 0) return 0;
    out[0] = 0;
    if (!ParseBackupName(name, &suffix) || !BackupGamePath(path, sizeof path, relative)) return 0;
    return JoinPath(out, outSize, BackupRoot, name, path);
}

int ReadBackupRecord(const char* name, BackupRecord* record) {
    int suffix;
    if (!record || !name || strlen(name) >= (size_t)BackupNameBytes || !ParseBackupName(name, &suffix)) return 0;
    char path[BackupNameBytes + 32];
    if (!JoinPath(path, sizeof path, BackupRoot, name, RecordName)) return 0;
    static char text[RecordTextBytes];
    long got = ReadGameFile(path, text, sizeof text - 1);
    if (got < 0 || got >= (long)sizeof text - 1) return 0;
    text[got] = 0;
    if (strlen(text) != (size_t)got) return 0;  // a zero byte: not our text
    BackupRecord read = {};
    strcpy(read.Name, name);
    if (!ParseRecord(text, &read)) return 0;
    *record = read;
    return 1;
}

int IsBackupName(const char* name) {
    int suffix;
    return name && strlen(name) < (size_t)BackupNameBytes && ParseBackupName(name, &suffix);
}

int ListBackupNames(char (*names)[BackupNameBytes], int capacity) {
    if (!names || capacity <= 0) return 0;
    CollectBackupFolders();
    const int listed = FolderNameCount < capacity ? FolderNameCount : capacity;
    for (int i = 0; i < listed; ++i) strcpy(names[i], FolderNames[i]);
    return listed;
}

int ListBackups(BackupRecord* records, int capacity) {
    if (!records || capacity <= 0) return 0;
    CollectBackupFolders();
    int listed = 0;
    for (int i = 0; i < FolderNameCount && listed < capacity; ++i)
        if (ReadBackupRecord(FolderNames[i], &records[listed])) ++listed;
    return listed;
}

BackupResult BackUpGameFiles(const char* program, int operation, const char* const paths[], int count, char* made,
                             size_t madeSize, const char* keep) {
    if (made && madeSize) made[0] = 0;
    if (!program || !IsPrintableWord(program, BackupProgramBytes) || !BackupOperationName(operation)[0] ||
        count < 0 || count > BackupFileLimit || (count > 0 && !paths))
        return BackupFailed;

    // The files to copy now, as relative paths with forward slashes.
    // A file not there has nothing to lose: once this backup is complete,
    // whatever the run puts there needs no backup either.
    char relative[BackupFileLimit][BackupPathBytes];
    int copy[BackupFileLimit], copyCount = 0, absent[BackupFileLimit], absentCount = 0;
    for (int i = 0; i < count; ++i) {
        if (!IsPlainRelative(paths[i])) return BackupFailed;
        CopyWithSeparator(relative[i], paths[i], '/');
        if (IsBackedUp(relative[i])) continue;
        const GameEntryKind kind = GameEntryAt(paths[i]);
        if (kind == GameEntryFile) copy[copyCount++] = i;
        if (kind == GameEntryNothing) absent[absentCount++] = i;
    }
    if (copyCount == 0) {
        for (int k = 0; k < absentCount; ++k) RememberBackedUp(relative[absent[k]]);
        return BackupNotNeeded;
    }

    memset(&Current, 0, sizeof Current);
    char name[BackupNameBytes];
    static char text[RecordTextBytes];
    int length = snprintf(text, sizeof text, "program %s\noperation %s\n", program, BackupOperationName(operation));
    int ok = MakeBackupFolder(name);
    for (int k = 0; ok && k < copyCount; ++k) {
        const char* file = relative[copy[k]];
        char* target = Current.Copies[Current.CopyCount];
        ok = MakeFoldersOf(file) && BackupFilePath(target, sizeof Current.Copies[0], name, file);
        const long long bytes = ok ? CopyGameFile(paths[copy[k]], target) : -1;
        ok = bytes >= 0;
        if (!ok) break;
        ++Current.CopyCount;
        length += snprintf(text + length, sizeof text - (size_t)length, "file %s %lld\n", file, bytes);
    }
    char record[sizeof Current.Folder + 16];
    ok = ok && length < (int)sizeof text - 1 && JoinPath(record, sizeof record, Current.Folder, RecordName) &&
         WriteNewGameFile(record, text, (size_t)length);
    if (!ok) {
        UndoAttempt();
        return BackupFailed;
    }
    // The copies and backup.txt are on the disk; now their folder entries.
    for (int i = Current.MadeCount - 1; i >= 0; --i) FlushGameFolder(Current.Made[i]);
    FlushGameFolder(Current.Folder);
    FlushGameFolder(BackupRoot);

    for (int k = 0; k < copyCount; ++k) RememberBackedUp(relative[copy[k]]);
    for (int k = 0; k < absentCount; ++k) RememberBackedUp(relative[absent[k]]);
    RemoveOldBackups(name, keep);
    if (made && madeSize > strlen(name)) strcpy(made, name);
    return BackupMade;
}

const char BackupFailedText[] = "バックアップを作成できなかったため、何も変更していません";

int BackUpBeforeReplacing(const GameFileSetItem* items, int count, void* context) {
    BackupRequest* request = (BackupRequest*)context;
    if (!request) return 0;
    request->Made[0] = 0;
    const char* paths[BackupFileLimit];
    if (count < 0 || count > BackupFileLimit || (count > 0 && !items)) {
        request->Result = BackupFailed;
        return 0;
    }
    for (int i = 0; i < count; ++i) paths[i] = items[i].Path;
    request->Result = BackUpGameFiles(request->Program, request->Operation, paths, count, request->Made,
                                      sizeof request->Made, request->Keep);
    return request->Result != BackupFailed;
}

int BackupStoppedSet(const BackupRequest& request) { return request.Result == BackupFailed; }
