// backups and restore: the backups under backup\ listed newest first, and one
// of them put back as a set, after the files it replaces are backed up.
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/host_folders.h"
#include "store/backup.h"
#include "tool/tool.h"

namespace {

// The game files a backup can hold, with the size each must have: the person
// files, and the scenario files (the layouts of data00..data04). A backup
// naming any other file, or one of another size, is not put back: the
// editor and the game would read a file of the wrong size as garbage.
struct KnownFile {
    const char* Path;  // as in backup.txt
    size_t Bytes;
};
const KnownFile KnownFiles[] = {
    {"data/data00.dat", PersonFileBytes[0]},          {"data/data01.dat", PersonFileBytes[1]},
    {"data/data02.dat", PersonFileBytes[2]},          {"data/data03.dat", PersonFileBytes[3]},
    {"data/data04.dat", PersonFileBytes[4]},          {"data/data05.dat", PersonFileBytes[5]},
    {"sdata/sdata1/sdata00.dat", PersonFileBytes[0]}, {"sdata/sdata1/sdata01.dat", PersonFileBytes[1]},
    {"sdata/sdata1/sdata02.dat", PersonFileBytes[2]}, {"sdata/sdata1/sdata03.dat", PersonFileBytes[3]},
    {"sdata/sdata1/sdata04.dat", PersonFileBytes[4]},
};
constexpr size_t KnownBytes = PersonFileBytes[0] * 2 + PersonFileBytes[1] * 2 + PersonFileBytes[2] * 2 +
                              PersonFileBytes[3] * 2 + PersonFileBytes[4] * 2 + PersonFileBytes[5];

// The size a known file must have, or 0 for a file no backup should hold.
size_t KnownSize(const char* path) {
    for (const KnownFile& file : KnownFiles)
        if (strcmp(file.Path, path) == 0) return file.Bytes;
    return 0;
}

const char RecordName[] = "backup.txt";

// What was found of one backup.
enum BackupState {
    BackupWhole,      // backup.txt and every file it lists, at the sizes it gives
    BackupNoRecord,   // no backup.txt: the backup was never finished
    BackupBadRecord,  // a backup.txt that is not of our form
    BackupBroken,     // a listed file missing or of the wrong size, or a file no backup holds
};

// Checks backup `name`: fills *record (when backup.txt can be read) and
// returns its state. With `say`, prints one line for every fault found.
BackupState CheckBackup(const char* name, BackupRecord* record, bool say) {
    char path[BackupNameBytes + BackupPathBytes + 32];
    snprintf(path, sizeof path, "backup\\%s\\%s", name, RecordName);
    if (!ReadBackupRecord(name, record)) {
        const bool there = GameFileExists(path);
        if (say)
            Say(there ? "backup\\%s\\%s の形式が正しくありません" : "backup\\%s に %s がありません（作りかけのバックアップです）",
                name, RecordName);
        return there ? BackupBadRecord : BackupNoRecord;
    }
    BackupState state = BackupWhole;
    for (int i = 0; i < record->FileCount; ++i) {
        const BackupFile& file = record->Files[i];
        const size_t must = KnownSize(file.Path);
        if (!BackupFilePath(path, sizeof path, name, file.Path)) {
            state = BackupBroken;
            continue;
        }
        const long size = GameFileSize(path);
        const char* fault = nullptr;
        char detail[160] = "";
        if (must == 0) {
            fault = "はゲームのファイルではありません";
        } else if ((unsigned long long)file.Bytes != (unsigned long long)must) {
            fault = "の大きさが違います";
            snprintf(detail, sizeof detail, "（backup.txt では %lld バイト、正しくは %lu バイト）", file.Bytes,
                     (unsigned long)must);
        } else if (size < 0) {
            fault = GameFileExists(path) ? "を読めません" : "がありません";
        } else if ((long long)size != file.Bytes) {
            fault = "の大きさが違います";
            snprintf(detail, sizeof detail, "（%ld バイト、backup.txt では %lld バイト）", size, file.Bytes);
        }
        if (!fault) continue;
        state = BackupBroken;
        if (say) Say("%s %s%s", path, fault, detail);
    }
    return state;
}

char Names[256][BackupNameBytes];
BackupRecord Record;

// The bytes of the files being put back, one after another.
unsigned char RestoreBytes[KnownBytes + 1];

}  // namespace

int RunBackupsCommand() {
    const int count = ListBackupNames(Names, (int)(sizeof Names / sizeof Names[0]));
    if (count == 0) {
        WriteConsoleLine("バックアップはありません");
        return ToolOk;
    }
    WriteConsoleLine("名前                プログラム   操作     ファイル数  状態");
    for (int i = 0; i < count; ++i) {
        const BackupState state = CheckBackup(Names[i], &Record, false);
        const bool read = state == BackupWhole || state == BackupBroken;
        const char* status = state == BackupWhole     ? "完全"
                             : state == BackupNoRecord ? "不完全（backup.txt がない）"
                             : state == BackupBadRecord ? "不完全（backup.txt の形式が違う）"
                                                        : "不完全（ファイルがないか大きさが違う）";
        char files[16] = "-";
        if (read) snprintf(files, sizeof files, "%d", Record.FileCount);
        Say("%-19s %-12s %-8s %-11s %s", Names[i], read ? Record.Program : "-",
            read ? BackupOperationName(Record.Operation) : "-", files, status);
    }
    return ToolOk;
}

int RunRestoreCommand(const char* name) {
    static const char NothingChanged[] = "何も変更していません";
    if (!IsBackupName(name)) {
        Say("%s はバックアップの名前ではありません（rostertool backups で名前を確かめてください）", name);
        Say("%s", NothingChanged);
        return ToolRefused;
    }
    char folder[BackupNameBytes + 16];
    snprintf(folder, sizeof folder, "backup\\%s", name);
    if (GameEntryAt(folder) != GameEntryFolder) {
        Say("バックアップ %s はありません（rostertool backups で名前を確かめてください）", name);
        Say("%s", NothingChanged);
        return ToolRefused;
    }
    const BackupState state = CheckBackup(name, &Record, true);
    if (state != BackupWhole) {
        Say("バックアップ %s は不完全なため戻しません。%s", name, NothingChanged);
        return ToolRefused;
    }
    if (Record.FileCount > GameFileSetLimit) {
        Say("バックアップ %s はファイルが多すぎるため戻しません。%s", name, NothingChanged);
        return ToolRefused;
    }

    // Every file is read whole first; the set then replaces all or none.
    char gamePaths[GameFileSetLimit][BackupPathBytes];
    GameFileSetItem items[GameFileSetLimit];
    size_t used = 0;
    for (int i = 0; i < Record.FileCount; ++i) {
        const BackupFile& file = Record.Files[i];
        char path[BackupNameBytes + BackupPathBytes + 32] = "";
        const size_t bytes = (size_t)file.Bytes;
        long got = -1;
        // One byte more than the file should hold tells a file that grew since.
        if (used + bytes < sizeof RestoreBytes && BackupFilePath(path, sizeof path, name, file.Path) &&
            BackupGamePath(gamePaths[i], sizeof gamePaths[i], file.Path))
            got = ReadGameFile(path, RestoreBytes + used, bytes + 1);
        if (got < 0 || (size_t)got != bytes) {
            Say("%s を読めません。%s", path, NothingChanged);
            return ToolRefused;
        }
        items[i] = {gamePaths[i], RestoreBytes + used, bytes, nullptr};
        used += bytes;
    }

    // The files about to be replaced are backed up first; the backup being
    // restored is never removed to make room for that one.
    BackupRequest backup = {"rostertool", BackupRestore, name, BackupNotNeeded, ""};
    GameFileSetReport report;
    const GameFileSetResult result =
        WriteGameFileSet(items, Record.FileCount, &report, BackUpBeforeReplacing, &backup);
    if (result == SetNothingChanged && BackupStoppedSet(backup)) {
        Say("%s", BackupFailedText);
        return ToolWriteFailed;
    }
    if (result != SetWritten) {
        const int stopped = report.Stopped >= 0 && report.Stopped < Record.FileCount ? report.Stopped : 0;
        Say("%s %s", gamePaths[stopped],
            report.Reason == WriteChanged      ? "は読み込んだ後に変更されたため、上書きしませんでした"
            : report.Reason == WriteCannotOpen ? "に書き込めませんでした"
                                               : "に書き込む途中で失敗しました");
        if (result == SetNothingChanged) {
            Say("%s", NothingChanged);
        } else {
            char replaced[256] = "";
            for (int i = 0; i < Record.FileCount; ++i) {
                if (!report.Replaced[i] || strlen(replaced) + strlen(gamePaths[i]) + 4 >= sizeof replaced) continue;
                if (replaced[0]) strcat(replaced, "、");
                strcat(replaced, gamePaths[i]);
            }
            Say("途中で失敗したため、戻したのは次のファイルだけです: %s", replaced);
        }
        return ToolWriteFailed;
    }
    for (int i = 0; i < Record.FileCount; ++i) Say("戻しました: %s", gamePaths[i]);
    if (backup.Made[0]) Say("戻す前のファイルをバックアップしました: %s", backup.Made);
    return ToolOk;
}
