// check: what the editor would meet in the game folder.
#include <cstring>

#include "platform/host.h"
#include "text/text.h"
#include "tool/columns.h"
#include "tool/tool.h"

// Reports a file that is not there whole. Returns 1 when it is.
static int CheckFileSize(const char* path, size_t bytes, int* problems) {
    const long size = GameFileSize(path);
    if (size < 0) {
        Say(GameFileExists(path) ? "%s を読めません" : "%s がありません", path);
    } else if ((size_t)size < bytes) {
        Say("%s が短すぎます（%ld バイト、正しくは %lu バイト）", path, size, (unsigned long)bytes);
    } else if ((size_t)size > bytes) {
        Say("%s が長すぎます（%ld バイト、正しくは %lu バイト）", path, size, (unsigned long)bytes);
    } else {
        return 1;
    }
    ++*problems;
    return 0;
}

static void PersonLine(const PersonFileSet& set, int32_t p, const char* label, const char* text) {
    char name[NameCellBytes];
    SetFullName(set, p, name);
    Say("%d %s %s: %s", (int)p, name, label, text);
}

// The values of person p outside the editor's ranges or outside the tables
// they refer to.
static void CheckPersonValues(const PersonFileSet& set, int32_t p, int* problems) {
    for (int c = 0; c < ToolColumnCount; ++c) {
        const ToolColumn& column = ToolColumns[c];
        const ValueRule rule = ColumnRule(column);
        if (rule.Kind == NoRule || column.Source == DisplaySource) continue;
        const int32_t value = ColumnValue(set, column, p);
        if (value >= rule.Low && value <= rule.High) continue;
        char text[96];
        snprintf(text, sizeof text, "%ld は %ld〜%ld の範囲外です", (long)value, (long)rule.Low, (long)rule.High);
        PersonLine(set, p, column.Header, text);
        ++*problems;
    }
    const int32_t spouse = set.Persons[p][SpouseId];
    if (spouse > 0 && spouse < PersonCount && set.Persons[spouse][BirthYear] > 0 && set.Persons[spouse][SpouseId] != p) {
        char text[96];
        snprintf(text, sizeof text, "配偶者 %ld の配偶者が %ld ではありません（%ld）", (long)spouse, (long)p,
                 (long)set.Persons[spouse][SpouseId]);
        PersonLine(set, p, "84", text);
        ++*problems;
    }
    char full[NameCellBytes];
    const int fullBytes = ComposeFullName(full, sizeof full, set.Surnames[p], set.GivenNames[p], NameCellBytes);
    if (fullBytes > NameCellBytes - 1) {
        char text[96];
        snprintf(text, sizeof text, "姓名が %d バイトあり、%d バイトに切られます", fullBytes, NameCellBytes - 1);
        PersonLine(set, p, "姓名", text);
        ++*problems;
    }
}

int CheckGameFolder() {
    BuildToolColumns();
    int problems = 0;
    int personFilesWhole = 1;
    for (int file = 0; file < GameFileCount; ++file) {
        char path[64];
        GameFilePath(path, sizeof path, ToolDataFolder, file);
        const int whole = CheckFileSize(path, GameFileMap[file].Bytes, &problems);
        if (file < PersonFileCount) personFilesWhole &= whole;
    }

    // The values are looked at only in whole person files: a short or missing
    // file is already reported, and its blank rest would only add noise.
    if (personFilesWhole && ReadWholeSet(ToolDataFolder, &ToolBefore)) {
        for (int32_t p = 1; p < PersonCount; ++p)
            if (ToolBefore.Persons[p][BirthYear] > 0) CheckPersonValues(ToolBefore, p, &problems);
    }
    if (problems == 0) {
        WriteConsoleLine("問題は見つかりませんでした");
        return ToolOk;
    }
    Say("%d 件の問題が見つかりました", problems);
    return ToolRefused;
}
