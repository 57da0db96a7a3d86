// The editor's person files: load at start-up, save on request, and the
// derived full names.
#include <cstring>

#include "platform/host.h"
#include "relations/kinship.h"
#include "store/person_files.h"
#include "store/store.h"
#include "store/store_internal.h"
#include "tables/tables.h"
#include "text/text.h"

static_assert(sizeof(PersonTable) == PersonFileBytes[0], "data00 is the person table");
static_assert(sizeof(SurnameTable) == PersonFileBytes[1], "data01 is the surname table");
static_assert(sizeof(GivenNameTable) == PersonFileBytes[2], "data02 is the given-name table");
static_assert(sizeof(PersonSkillTable) == PersonFileBytes[3], "data03 is the person skill table");
static_assert(sizeof(PersonItemTable) == PersonFileBytes[4], "data04 is the person item table");
static_assert(sizeof(AffinityMatrix) == PersonFileBytes[5], "data05 is the affinity matrix");

static_assert(PersonTableFiles == PersonFileCount, "one start-up record per person file");

static const char* const PersonFolder = "data";

// Which person files a save of this run has written: such a file holds what
// its table holds, whatever the start-up load made of it.
static int32_t PersonFileWritten[PersonFileCount];

// Names the files a save left as they were, after this text.
static const char LeftFilesText[] = "起動時に読み込めなかったファイルは上書きせずに残しました：";
static const char LeftFileSeparator[] = "、";
constexpr size_t LeftNoticeBytes =
    sizeof LeftFilesText + PersonFileCount * (sizeof LeftFileSeparator + sizeof "data00.dat");

void LoadPersonFiles() {
    void* images[PersonFileCount];
    for (int i = 0; i < PersonFileCount; ++i) images[i] = GameFileMap[i].Table;
    size_t bytesRead[PersonFileCount];
    // The 16 MB affinity matrix is filled whole, by its file or the blank
    // state: on large pages that costs a few first touches instead of 4000.
    HostPrepareLargeTable(AffinityMatrix, sizeof AffinityMatrix);
    const int failedFile = ReadPersonFiles(PersonFolder, images, bytesRead);
    for (int i = 0; i < PersonFileCount; ++i) {
        PersonFileRead[i] = i < failedFile;
        PersonFileWritten[i] = 0;
    }
    // Blanking only what the files did not fill gives the same tables as
    // blanking first and reading over it, without writing 17 MB twice.
    BlankPersonTables(bytesRead);
    if (failedFile < PersonFileCount) ShowStoreNotice(MissingFileText);
    for (int32_t p = 0; p < PersonCount; ++p) BuildFullName(p);
    if (failedFile == PersonFileCount) DeriveKinship();
}

// Whether a save may write person file `file`: only when no data can be
// lost by it. A file whose table was not read at start-up (missing,
// unreadable, or after the first that failed) has a blank table in memory;
// writing it is harmless only while nothing is at its path. A path that
// cannot be made is left to the writing, which reports it.
static int MayWritePersonFile(int file) {
    char path[64];
    if (PersonFileRead[file] || PersonFileWritten[file]) return 1;
    return !PersonFilePath(path, sizeof path, PersonFolder, file) || !GameFileExists(path);
}

// Appends text to the zero-terminated text in out (outSize bytes), whole or
// not at all.
static void AppendText(char* out, size_t outSize, const char* text) {
    const size_t used = strlen(out), length = strlen(text);
    if (used + length < outSize) memcpy(out + used, text, length + 1);
}

void SavePersonFiles() {
    if (PlatformMessageBox(SaveQuestionText, StoreCaption, MessageBoxYesNo) != AnswerYes) return;
    // A file that may not be written is passed over (a null image).
    const void* images[PersonFileCount];
    for (int file = 0; file < PersonFileCount; ++file)
        images[file] = MayWritePersonFile(file) ? GameFileMap[file].Table : nullptr;
    WriteResult reason = WriteOk;
    const int stopped = WritePersonFiles(PersonFolder, images, &reason);

    // The files before the one that stopped the save (all six when none
    // did) were written or left; the ones after it are untouched on disk.
    char leftNotice[LeftNoticeBytes];
    strcpy(leftNotice, LeftFilesText);
    int leftFiles = 0;
    for (int file = 0; file < stopped; ++file) {
        if (images[file]) {
            PersonFileWritten[file] = 1;
            RememberPersonTableAsSaved(file);
            continue;
        }
        if (leftFiles++ > 0) AppendText(leftNotice, sizeof leftNotice, LeftFileSeparator);
        AppendText(leftNotice, sizeof leftNotice, PersonFileNames[file]);
    }
    if (stopped < PersonFileCount) {
        ShowStoreNotice(reason == WriteFailed ? WriteFailedText : MissingFileText);
        if (leftFiles > 0) ShowStoreNotice(leftNotice);
        return;
    }
    ShowStoreNotice(leftFiles > 0 ? leftNotice : SavedText);
}

// The surname followed by the given name, cut to the 31 bytes a full-name
// cell holds: the surname first, then the given name gets what remains. A
// name cell is never read past its 32 bytes.
void BuildFullName(int32_t p) {
    if (p < 0 || p >= PersonCount) return;
    char* cell = FullNameTable[p];
    if (p == 0) {
        strcpy(cell, "－－－－－－－－");
        return;
    }
    ComposeFullName(cell, NameCellBytes, SurnameTable[p], GivenNameTable[p], NameCellBytes);
}
