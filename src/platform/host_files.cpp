// Host file calls written once over each backend's own (host_posix.cpp,
// host_win32.cpp): reading a whole game file, the report of a set of files,
// and a set or a single file written in one call.
#include "host_internal.h"

FILE* OpenRegularGameFile(const char* path) { return OpenGameFile(path, "rb"); }

long ReadGameFile(const char* path, void* target, size_t capacity, GameFileStamp* stamp) {
    FILE* file = OpenRegularGameFile(path);
    if (!file) {
        if (stamp) stamp->State = GameFileExists(path) ? StampUnknown : StampAbsent;
        return -1;
    }
    size_t got = fread(target, 1, capacity, file);
    // A read error (or a folder in the file's place) is not a short file.
    int failed = ferror(file);
    if (stamp && (failed || !StampOpenFile(file, stamp))) stamp->State = StampUnknown;
    fclose(file);
    return failed ? -1 : (long)got;
}

void StartSetReport(GameFileSetReport* report) {
    report->Result = SetNothingChanged;
    report->Stopped = -1;
    report->Reason = WriteOk;
    for (int& replaced : report->Replaced) replaced = 0;
}

GameFileSetResult StopSet(GameFileSetReport* report, int file, WriteResult reason, GameFileSetResult result) {
    report->Stopped = file;
    report->Reason = reason;
    report->Result = result;
    return result;
}

GameFileSetResult WriteGameFileSet(const GameFileSetItem* items, int count, GameFileSetReport* report,
                                   GameFileSetStep step, void* context) {
    GameFileSetResult prepared = PrepareGameFileSet(items, count, report);
    if (prepared != SetWritten) return prepared;
    if (step && !step(items, count, context)) {
        AbandonGameFileSet();
        return StopSet(report, count, WriteFailed, SetNothingChanged);
    }
    return CommitGameFileSet(report);
}

WriteResult WriteGameFile(const char* path, const void* source, size_t bytes) {
    const GameFileSetItem item = {path, source, bytes, nullptr};
    GameFileSetReport report;
    WriteGameFileSet(&item, 1, &report);
    return report.Reason;
}
