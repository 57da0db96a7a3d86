// What rostertool's commands share: the two person sets they work on, console
// lines, and reading a whole set of person files.
#include "tool/tool.h"

#include <cstdarg>
#include <cstdio>

#include "platform/host.h"

PersonFileSet ToolBefore;
PersonFileSet ToolAfter;

void Say(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    WriteConsoleLine(line);
}

long GameFileSize(const char* path) {
    FILE* file = OpenGameFile(path, "rb");
    if (!file) return -1;
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0) size = ftell(file);
    fclose(file);
    return size;
}

// Whether folder\data00.dat is there.
static bool HoldsPersonFiles(const char* folder) {
    char path[260];
    return PersonFilePath(path, sizeof path, folder, 0) && GameFileExists(path);
}

GameFileStamp ToolStamps[PersonFileCount];

int ReadWholeSet(const char* folder, PersonFileSet* set) {
    char inner[260];
    if (!HoldsPersonFiles(folder)) {
        snprintf(inner, sizeof inner, "%s\\%s", folder, ToolDataFolder);
        if (HoldsPersonFiles(inner)) folder = inner;
    }
    int whole = 1;
    for (int file = 0; file < PersonFileCount; ++file) {
        char path[260];
        if (!PersonFilePath(path, sizeof path, folder, file)) {
            Say("%s: フォルダ名が長すぎます", folder);
            return 0;
        }
        const long size = GameFileSize(path);
        if (size < 0) {
            Say(GameFileExists(path) ? "%s を読めません" : "%s がありません", path);
            whole = 0;
        } else if ((size_t)size != PersonFileBytes[file]) {
            Say("%s の大きさが違います（%ld バイト、正しくは %lu バイト）", path, size, (unsigned long)PersonFileBytes[file]);
            whole = 0;
        }
    }
    if (!whole) return 0;
    void* images[PersonFileCount];
    PersonFileSetImages(set, images);
    size_t bytesRead[PersonFileCount];
    // What was read into ToolBefore is what an import may replace: its stamps
    // keep a file changed on disk meanwhile from being overwritten.
    const int stopped = ReadPersonFiles(folder, images, bytesRead, set == &ToolBefore ? ToolStamps : nullptr);
    for (int file = 0; file < PersonFileCount; ++file) {
        if (file < stopped && bytesRead[file] == PersonFileBytes[file]) continue;
        char path[260];
        PersonFilePath(path, sizeof path, folder, file);
        Say("%s を読めません", path);
        return 0;
    }
    return 1;
}
