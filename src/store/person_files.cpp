// Reading and writing the six person files as one set.
#include "person_files.h"

#include <cstdio>

// The folder and name are joined with a backslash. A path that snprintf would truncate (length >=
// outSize) is dropped and out is left empty, so a caller never gets a partial path. Example:
// outSize 10 with "data\data00.dat" needs 15 characters, so it returns 0.
int GameFilePath(char* out, size_t outSize, const char* folder, int index) {
    if (!out || outSize == 0) return 0;
    out[0] = 0;
    if (!folder || index < 0 || index >= GameFileCount) return 0;
    int length = snprintf(out, outSize, "%s\\%s", folder, GameFileMap[index].Name);
    if (length < 0 || (size_t)length >= outSize) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

int PersonFilePath(char* out, size_t outSize, const char* folder, int index) {
    if (index < 0 || index >= PersonFileCount) {
        if (out && outSize > 0) out[0] = 0;
        return 0;
    }
    return GameFilePath(out, outSize, folder, index);
}

// Returns the index of the first file whose path cannot be built or whose read fails, so files
// first through that index minus one were read.
int ReadGameTableFiles(const char* folder, int first, int end) {
    for (int i = first; i < end; ++i) {
        char path[260];
        if (!GameFilePath(path, sizeof path, folder, i)) return i;
        if (ReadGameFile(path, GameFileMap[i].Table, GameFileMap[i].Bytes) < 0) return i;
    }
    return end;
}

// Every output is cleared before any reading. Files after the one that stops the loop keep 0 bytes
// read and a value-initialized stamp.
int ReadPersonFiles(const char* folder, void* const images[PersonFileCount], size_t* bytesRead,
                    GameFileStamp* stamps) {
    for (int file = 0; file < PersonFileCount; ++file) {
        if (bytesRead) bytesRead[file] = 0;
        if (stamps) stamps[file] = GameFileStamp{};
    }
    for (int file = 0; file < PersonFileCount; ++file) {
        char path[260];
        if (!PersonFilePath(path, sizeof path, folder, file)) return file;
        long got = ReadGameFile(path, images[file], PersonFileBytes[file], stamps ? &stamps[file] : nullptr);
        if (got < 0) return file;
        if (bytesRead) bytesRead[file] = (size_t)got;
    }
    return PersonFileCount;
}

// Only non-null images become items. fileOf maps each item index back to its file number, so the
// set writer's item-based report can be given in file numbers.
GameFileSetResult WritePersonFiles(const char* folder, const void* const images[PersonFileCount],
                                   GameFileStamp* stamps, GameFileSetReport* report, GameFileSetStep step,
                                   void* context) {
    // The files written, in file order, and the file number of each.
    char paths[PersonFileCount][260];
    GameFileSetItem items[PersonFileCount];
    int fileOf[PersonFileCount + 1];
    int count = 0;
    report->Result = SetNothingChanged;
    report->Stopped = -1;
    report->Reason = WriteOk;
    for (int& replaced : report->Replaced) replaced = 0;
    for (int file = 0; file < PersonFileCount; ++file) {
        if (!images[file]) continue;  // passed over: left as it is
        if (!PersonFilePath(paths[count], sizeof paths[count], folder, file)) {
            report->Stopped = file;
            report->Reason = WriteCannotOpen;
            return SetNothingChanged;
        }
        items[count] = {paths[count], images[file], PersonFileBytes[file], stamps ? &stamps[file] : nullptr};
        fileOf[count++] = file;
    }
    // The extra slot at index count lets a Stopped equal to count, the step's refusal, map to
    // PersonFileCount.
    fileOf[count] = PersonFileCount;  // the caller's step
    if (count == 0) {
        report->Result = SetWritten;
        return SetWritten;
    }
    GameFileSetReport set;
    const GameFileSetResult result = WriteGameFileSet(items, count, &set, step, context);
    report->Result = result;
    report->Reason = set.Reason;
    // Example: images 0 and 3 are null, so the items hold files 1, 2, 4 and 5, and a set.Stopped
    // of 2 becomes file 4.
    report->Stopped = set.Stopped < 0 ? -1 : fileOf[set.Stopped];
    for (int i = 0; i < count; ++i) report->Replaced[fileOf[i]] = set.Replaced[i];
    return result;
}

// The images follow file order, matching PersonFileNames and PersonFileBytes, which the layout
// static_assert ties to the struct's members.
void PersonFileSetImages(PersonFileSet* set, void* images[PersonFileCount]) {
    images[0] = set->Persons;
    images[1] = set->Surnames;
    images[2] = set->GivenNames;
    images[3] = set->Skills;
    images[4] = set->Items;
    images[5] = set->Affinity;
}
