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

static const char* const PersonFolder = "data";

int32_t PersonFileRead[PersonFileCount];

void LoadPersonFiles() {
    void* const images[PersonFileCount] = {PersonTable,      SurnameTable,    GivenNameTable,
                                           PersonSkillTable, PersonItemTable, AffinityMatrix};
    size_t bytesRead[PersonFileCount];
    const int failedFile = ReadPersonFiles(PersonFolder, images, bytesRead);
    for (int i = 0; i < PersonFileCount; ++i) PersonFileRead[i] = i < failedFile;
    // Blanking only what the files did not fill gives the same tables as
    // blanking first and reading over it, without writing 17 MB twice.
    BlankPersonTables(bytesRead);
    if (failedFile < PersonFileCount) ShowStoreNotice(MissingFileText);
    for (int32_t p = 0; p < PersonCount; ++p) BuildFullName(p);
    if (failedFile == PersonFileCount) DeriveKinship();
}

void SavePersonFiles() {
    if (PlatformMessageBox(SaveQuestionText, StoreCaption, MessageBoxYesNo) != AnswerYes) return;
    const void* const images[PersonFileCount] = {PersonTable,      SurnameTable,    GivenNameTable,
                                                 PersonSkillTable, PersonItemTable, AffinityMatrix};
    WriteResult reason = WriteOk;
    if (WritePersonFiles(PersonFolder, images, &reason) < PersonFileCount) {
        // The file that failed and the ones after it are untouched on disk.
        ShowStoreNotice(reason == WriteFailed ? WriteFailedText : MissingFileText);
        return;
    }
    ShowStoreNotice(SavedText);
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
    int surnameBytes = CopyCellText(cell, NameCellBytes, SurnameTable[p], NameCellBytes);
    CopyCellText(cell + surnameBytes, NameCellBytes - surnameBytes, GivenNameTable[p], NameCellBytes);
}
