// The editor's person files: load at start-up, save on request, and the
// derived full names.
#include <cstring>

#include "platform/host.h"
#include "relations/kinship.h"
#include "store/backup.h"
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
// What this run found at each person file's path at start-up, and then what
// each save wrote there: a save replaces a file only while it is still that
// file, so a file put back or changed by someone else is never overwritten.
static GameFileStamp PersonFileStamp[PersonFileCount];

// Texts that follow the reason of a failed save, and that name files a save
// left as they were; each is followed by the names of the files.
static const char NothingChangedText[] = "ファイルは何も変更していません";
static const char ChangedFileText[] = "起動後にほかで変更されたファイルは上書きしません：";
static const char LeftFilesText[] = "起動時に読み込めなかったファイルは上書きせずに残しました：";
static const char NotCreatedText[] =
    "起動時になかったファイルは作りませんでした。バックアップかゲームの初期データから戻して起動し直してください：";
constexpr size_t FileListBytes = PersonFileCount * (sizeof "、" + sizeof "data00.dat");
static_assert(sizeof NotCreatedText + FileListBytes <= 256, "the longest list fits a notice");

void LoadPersonFiles() {
    // The tables are about to be read again: no fingerprint of them may be
    // still being taken.
    AwaitRememberedTables();
    void* images[PersonFileCount];
    for (int i = 0; i < PersonFileCount; ++i) images[i] = GameFileMap[i].Table;
    size_t bytesRead[PersonFileCount];
    // The 16 MB affinity matrix is filled whole, by its file or the blank
    // state: on large pages that costs a few first touches instead of 4000.
    HostPrepareLargeTable(AffinityMatrix, sizeof AffinityMatrix);
    const int failedFile = ReadPersonFiles(PersonFolder, images, bytesRead, PersonFileStamp);
    for (int i = 0; i < PersonFileCount; ++i) {
        PersonFileRead[i] = i < failedFile;
        PersonFileWritten[i] = 0;
    }
    // Blanking only what the files did not fill gives the same tables as
    // blanking first and reading over it, without writing 17 MB twice.
    BlankPersonTables(bytesRead);
    if (failedFile < PersonFileCount) ShowStoreNotice(MissingFileText);
    for (int32_t p = 0; p < PersonCount; ++p) BuildFullName(p);
    // The derivation goes on beside the rest of the start-up; whatever needs
    // its results waits for it (AwaitKinship).
    if (failedFile == PersonFileCount) StartKinshipDerivation();
}

// Shows text followed by the names of the person files marked in files, when any is.
static void ShowPersonFileList(const char* text, const int files[PersonFileCount]) {
    ShowFileList(text, PersonFileNames, files, PersonFileCount);
}

// What a save does with person file `file`.
enum SaveChoice {
    SaveWrite,   // its table holds the file's data: written over it
    SaveCreate,  // a new folder: the blank table starts the user's data
    SaveLeave,   // there, but its table was not read (so it is blank): left as it is
    SaveAbsent,  // missing while other files were read: a blank file would hide the loss
};

// Only what loses nothing is written. A file whose table was read at
// start-up, or that a save of this run wrote, holds what its table holds. A
// file whose table was not read (missing, unreadable, or after the first
// that failed) has a blank table in memory: when something is at its path
// it is left; when nothing is, it is created only in a folder where no
// person file was read at all (the six blank files begin the user's data).
// Otherwise the missing file stays missing, so that the next start-up stops
// at it again and the scenario is not applied from a blank table.
static SaveChoice ChooseSave(int file, int anyRead) {
    char path[64];
    if (PersonFileRead[file] || PersonFileWritten[file]) return SaveWrite;
    // A path that cannot be made is left to the writing, which reports it.
    if (PersonFilePath(path, sizeof path, PersonFolder, file) && GameFileExists(path)) return SaveLeave;
    return anyRead ? SaveAbsent : SaveCreate;
}

void SavePersonFiles() {
    if (PlatformMessageBox(SaveQuestionText, StoreCaption, MessageBoxYesNo) != AnswerYes) return;
    // The spouse links the derivation makes mutual are saved with the rest.
    AwaitKinship();
    int anyRead = 0;
    for (int file = 0; file < PersonFileCount; ++file) anyRead |= PersonFileRead[file] | PersonFileWritten[file];
    const void* images[PersonFileCount] = {};
    int left[PersonFileCount] = {}, absent[PersonFileCount] = {};
    for (int file = 0; file < PersonFileCount; ++file) {
        const SaveChoice choice = ChooseSave(file, anyRead);
        if (choice == SaveWrite || choice == SaveCreate) images[file] = GameFileMap[file].Table;
        // A file created must not replace anything that appears at its path
        // meanwhile.
        if (choice == SaveCreate) PersonFileStamp[file].State = StampAbsent;
        left[file] = choice == SaveLeave;
        absent[file] = choice == SaveAbsent;
    }

    // The files about to be replaced are backed up first (once per run);
    // without a complete backup nothing is replaced.
    BackupRequest backup = {"rosterdesk", BackupSave, nullptr, BackupNotNeeded, ""};
    GameFileSetReport report;
    const GameFileSetResult result =
        WritePersonFiles(PersonFolder, images, PersonFileStamp, &report, BackUpBeforeReplacing, &backup);
    for (int file = 0; file < PersonFileCount; ++file)
        if (report.Replaced[file]) {
            PersonFileWritten[file] = 1;
            RememberPersonTableAsSaved(file);
        }
    if (result == SetNothingChanged && BackupStoppedSet(backup)) {
        ShowStoreNotice(BackupFailedText);
        return;
    }
    if (result != SetWritten) {
        // The reason first, then what it left on disk.
        const int stopped = report.Stopped >= 0 && report.Stopped < PersonFileCount ? report.Stopped : 0;
        int changed[PersonFileCount] = {};
        changed[stopped] = 1;
        if (report.Reason == WriteChanged)
            ShowPersonFileList(ChangedFileText, changed);
        else
            ShowStoreNotice(report.Reason == WriteCannotOpen ? MissingFileText : WriteFailedText);
        if (result == SetNothingChanged)
            ShowStoreNotice(NothingChangedText);
        else
            ShowPersonFileList(ReplacedFilesText, report.Replaced);
        return;
    }
    int anyLeft = 0;
    for (int file = 0; file < PersonFileCount; ++file) anyLeft |= left[file] | absent[file];
    if (!anyLeft) {
        ShowStoreNotice(SavedText);
        return;
    }
    ShowPersonFileList(LeftFilesText, left);
    ShowPersonFileList(NotCreatedText, absent);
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
