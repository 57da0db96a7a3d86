// Writing the changed person files of an import.
#include <cstring>

#include "platform/host.h"
#include "store/backup.h"
#include "tool/tool.h"

int WriteChangedFiles() {
    void* before[PersonFileCount];
    void* after[PersonFileCount];
    PersonFileSetImages(&ToolBefore, before);
    PersonFileSetImages(&ToolAfter, after);
    // Only the files whose tables changed are written; the others are passed
    // over and stay as they are, byte for byte.
    const void* images[PersonFileCount];
    char written[128] = "";
    for (int file = 0; file < PersonFileCount; ++file) {
        images[file] = memcmp(before[file], after[file], PersonFileBytes[file]) != 0 ? after[file] : nullptr;
        if (!images[file]) continue;
        if (written[0]) strcat(written, "、");
        strcat(written, PersonFileNames[file]);
    }
    // The files about to be replaced are backed up first; without a complete
    // backup nothing is replaced.
    BackupRequest backup = {"rostertool", BackupImport, nullptr, BackupNotNeeded, ""};
    GameFileSetReport report;
    const GameFileSetResult result =
        WritePersonFiles(ToolDataFolder, images, ToolStamps, &report, BackUpBeforeReplacing, &backup);
    if (result == SetNothingChanged && BackupStoppedSet(backup)) {
        Say("%s", BackupFailedText);
        return ToolWriteFailed;
    }
    if (result != SetWritten) {
        const int stopped = report.Stopped >= 0 && report.Stopped < PersonFileCount ? report.Stopped : 0;
        Say("%s\\%s %s", ToolDataFolder, PersonFileNames[stopped],
            report.Reason == WriteChanged ? "は読み込んだ後に変更されたため、上書きしませんでした"
            : report.Reason == WriteCannotOpen ? "に書き込めませんでした"
                                               : "に書き込む途中で失敗しました");
        if (result == SetNothingChanged) {
            Say("ファイルは何も変更していません");
        } else {
            char replaced[128] = "";
            for (int file = 0; file < PersonFileCount; ++file) {
                if (!report.Replaced[file]) continue;
                if (replaced[0]) strcat(replaced, "、");
                strcat(replaced, PersonFileNames[file]);
            }
            Say("途中で失敗したため、新しい内容になったのは次のファイルだけです: %s", replaced);
        }
        return ToolWriteFailed;
    }
    Say("書き込みました: %s", written);
    if (backup.Made[0]) Say("書き込む前のファイルをバックアップしました: %s", backup.Made);
    return ToolOk;
}
