// Writing the changed person files of an import.
#include <cstring>

#include "platform/host.h"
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
    WriteResult reason = WriteOk;
    const int stopped = WritePersonFiles(ToolDataFolder, images, &reason);
    if (stopped < PersonFileCount) {
        Say("%s\\%s に%s", ToolDataFolder, PersonFileNames[stopped],
            reason == WriteFailed ? "書き込む途中で失敗しました" : "書き込めませんでした");
        return ToolWriteFailed;
    }
    Say("書き込みました: %s", written);
    return ToolOk;
}
