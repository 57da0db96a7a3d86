// The update run of rosterpatch: load both sets, merge, write, report.
#include "patch.h"

#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "store/backup.h"

PersonFileSet DefaultSet;
PersonFileSet UserSet;

#define PERSON_FILE(number, member)                                                   \
    {"defa\\data" number ".dat",                                                      \
     "defa data" number "がありません",                                               \
     "data\\data" number ".dat",                                                      \
     "data data" number "がありません",                                               \
     "data data" number "に書き込めないため、何も変更していません",                    \
     "data data" number "の書き込みに失敗したため、何も変更していません",               \
     "data data" number "が読み込んだ後にほかで変更されたため、何も変更していません",   \
     "data data" number "の置き換えに失敗しました",                                     \
     "data" number,                                                                     \
     offsetof(PersonFileSet, member), sizeof(PersonFileSet::member)}

const PersonFileEntry PersonFiles[PersonFileCount] = {
    PERSON_FILE("00", Persons), PERSON_FILE("01", Surnames), PERSON_FILE("02", GivenNames),
    PERSON_FILE("03", Skills),  PERSON_FILE("04", Items),    PERSON_FILE("05", Affinity),
};

#undef PERSON_FILE

static const char NothingChangedMessage[] = "ファイルが足りないため、何も変更していません";
static const char FinishedMessage[] = "終了";

static unsigned char* TableIn(PersonFileSet* set, int file) {
    return reinterpret_cast<unsigned char*>(set) + PersonFiles[file].Offset;
}

// Reads one file into its table. The part of the table the file does not
// cover is set to zero, so the table never keeps values of an earlier read.
// Returns 1 when the file could be read: a read error (or a folder in the
// file's place) counts as unreadable, not as a short file, so the unread rest
// never reaches the user's files as zeros.
static int ReadTable(const char* path, unsigned char* table, size_t bytes, GameFileStamp* stamp) {
    long got = ReadGameFile(path, table, bytes, stamp);
    size_t filled = got > 0 ? (size_t)got : 0;
    memset(table + filled, 0, bytes - filled);
    return got >= 0;
}

// What was read from each user file: the refresh replaces a file only while
// it is still the one read.
static GameFileStamp UserStamps[PersonFileCount];

// Every file is tried, even after a missing one, so that the user learns of
// every missing file in one run.
static int LoadSet(PersonFileSet* set, int user) {
    int missing = 0;
    for (int file = 0; file < PersonFileCount; ++file) {
        const PersonFileEntry& entry = PersonFiles[file];
        if (!ReadTable(user ? entry.UserPath : entry.DefaultPath, TableIn(set, file), entry.Bytes,
                       user ? &UserStamps[file] : nullptr)) {
            WriteConsoleLine(user ? entry.UserMissing : entry.DefaultMissing);
            ++missing;
        }
    }
    return missing;
}

int LoadDefaults() { return LoadSet(&DefaultSet, 0); }
int LoadUserData() { return LoadSet(&UserSet, 1); }

// Copies a terminated name over another, terminator included, leaving the
// target's bytes after it alone. A source cell without a terminator is copied
// whole: the copy never reads or writes beyond the 32-byte cells.
static void CopyName(char* target, const char* source) {
    const void* end = memchr(source, 0, NameCellBytes);
    size_t bytes = end ? (size_t)(static_cast<const char*>(end) - source) + 1 : (size_t)NameCellBytes;
    memcpy(target, source, bytes);
}

void MergeDefaults() {
    const PersonFileSet& from = DefaultSet;
    PersonFileSet& to = UserSet;
    for (int slot = 0; slot < GamePersonSlots; ++slot) {
        if (from.Persons[slot][BirthYear] <= 0) continue;
        CopyName(to.Surnames[slot], from.Surnames[slot]);
        CopyName(to.GivenNames[slot], from.GivenNames[slot]);
        memcpy(to.Persons[slot], from.Persons[slot], PersonFieldsInUse * sizeof(int32_t));
        memcpy(to.Skills[slot], from.Skills[slot], PersonSkillSlotsInUse * sizeof(int32_t));
        memcpy(to.Items[slot], from.Items[slot], PersonItemSlotsInUse * sizeof(int32_t));
        memcpy(to.Affinity[slot], from.Affinity[slot], GamePersonSlots * sizeof(int32_t));
    }
}

static const char ReplacedFilesText[] = "新しくなったファイル：";
static const char OthersUnchangedText[] = "ほかのファイルは元のままです";

int WriteUserData() {
    const void* images[PersonFileCount];
    for (int file = 0; file < PersonFileCount; ++file) images[file] = TableIn(&UserSet, file);
    // The user's files are backed up before the first is replaced; without
    // a complete backup nothing is replaced.
    BackupRequest backup = {"rosterpatch", BackupRefresh, nullptr, BackupNotNeeded, ""};
    GameFileSetReport report;
    const GameFileSetResult result =
        WritePersonFiles("data", images, UserStamps, &report, BackUpBeforeReplacing, &backup);
    int replaced = 0;
    for (int file = 0; file < PersonFileCount; ++file) replaced += report.Replaced[file];
    if (result == SetWritten) return replaced;
    if (result == SetNothingChanged && BackupStoppedSet(backup)) {
        WriteConsoleLine(BackupFailedText);
        return replaced;
    }
    const int stopped = report.Stopped >= 0 && report.Stopped < PersonFileCount ? report.Stopped : 0;
    const PersonFileEntry& entry = PersonFiles[stopped];
    if (result == SetPartlyWritten) {
        // A rename failed: the files before it are refreshed, the rest not.
        char line[128];
        strcpy(line, ReplacedFilesText);
        for (int file = 0; file < PersonFileCount; ++file) {
            if (!report.Replaced[file]) continue;
            strcat(line, " ");
            strcat(line, PersonFiles[file].ShortName);
        }
        WriteConsoleLine(entry.UserRenameFailed);
        WriteConsoleLine(line);
        WriteConsoleLine(OthersUnchangedText);
    } else if (report.Reason == WriteCannotOpen) {
        WriteConsoleLine(entry.UserMissing);
        WriteConsoleLine(entry.UserWriteBlocked);
    } else if (report.Reason == WriteChanged) {
        WriteConsoleLine(entry.UserChanged);
    } else {
        WriteConsoleLine(entry.UserWriteFailed);
    }
    return replaced;
}

static const char* const UsageLines[] = {
    "使い方：rosterpatch",
    "ゲームのフォルダー（data と defa のあるフォルダー）で、引数なしで実行します。",
    "defa の標準データにいるゲーム本来の人物（番号1〜1399）について、",
    "data の人物ファイル data00〜data05 を標準データの値で更新します。",
    "置き換える前のファイルは backup フォルダーに残します。",
    "  --help、-h、/?  この説明を表示します（ファイルは変更しません）",
    "  --version       版を表示します（ファイルは変更しません）",
    "終了コード：0 更新した、1 ファイルが足りず何も変更していない、",
    "            2 書き込めず何も変更していない（置き換えの途中で止まったときは",
    "              置き換えたファイルを表示）、3 引数が正しくなく何も変更していない",
};
static const char BadArgumentsMessage[] = "引数が正しくないため、何も変更していません";

static void PrintUsage() {
    for (const char* line : UsageLines) WriteConsoleLine(line);
}

static bool AsksForHelp(const char* argument) {
    return strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0 || strcmp(argument, "/?") == 0;
}

int RunPatchProgram(int argumentCount, const char* const* arguments, int waitMilliseconds) {
    if (argumentCount <= 1) return RunUpdate(waitMilliseconds);
    if (argumentCount == 2 && AsksForHelp(arguments[1])) {
        PrintUsage();
        return PatchDone;
    }
    WriteConsoleLine(BadArgumentsMessage);
    PrintUsage();
    HostSleep(waitMilliseconds);
    return PatchBadArguments;
}

int RunUpdate(int waitMilliseconds) {
    // Both sets are read in full before anything is decided, so every missing
    // file is reported. Without all twelve tables the merge would write zeros
    // over the user's data, so nothing is written at all.
    int missing = LoadDefaults();
    missing += LoadUserData();
    int result = PatchFilesMissing;
    if (missing > 0) {
        WriteConsoleLine(NothingChangedMessage);
    } else {
        MergeDefaults();
        result = WriteUserData() == PersonFileCount ? PatchDone : PatchWriteStopped;
    }
    WriteConsoleLine(FinishedMessage);
    HostSleep(waitMilliseconds);
    return result;
}
