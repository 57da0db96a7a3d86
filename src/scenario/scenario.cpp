// Scenario application: merges the editor's persons into the person files of
// a scenario without disturbing the scenario's own state (affiliation, castle,
// troops and the like).
#include "scenario.h"

#include <cstring>

#include "platform/host.h"
#include "platform/platform.h"
#include "relations/kinship.h"
#include "store/backup.h"
#include "store/notices.h"
#include "store/person_files.h"
#include "text/text.h"

int32_t ScenarioNumber = 1;
ScenarioTableData ScenarioTables;

static_assert(sizeof(ScenarioTables.Person) == 816816, "sdata00 layout");
static_assert(sizeof(ScenarioTables.Surname) == 64064, "sdata01 layout");
static_assert(sizeof(ScenarioTables.GivenName) == 64064, "sdata02 layout");
static_assert(sizeof(ScenarioTables.Skill) == 176176, "sdata03 layout");
static_assert(sizeof(ScenarioTables.Item) == 96096, "sdata04 layout");

// The five files in the order they are read and written, with their buffers.
struct ScenarioFile {
    const char* Name;
    void* Buffer;
    size_t Bytes;
};
static const ScenarioFile ScenarioFiles[] = {
    {"\\sdata00.dat", ScenarioTables.Person, sizeof ScenarioTables.Person},
    {"\\sdata01.dat", ScenarioTables.Surname, sizeof ScenarioTables.Surname},
    {"\\sdata02.dat", ScenarioTables.GivenName, sizeof ScenarioTables.GivenName},
    {"\\sdata03.dat", ScenarioTables.Skill, sizeof ScenarioTables.Skill},
    {"\\sdata04.dat", ScenarioTables.Item, sizeof ScenarioTables.Item},
};
constexpr int ScenarioFileCount = (int)(sizeof ScenarioFiles / sizeof ScenarioFiles[0]);

// The character fields an existing scenario person takes from the editor:
// sex, life years, current and base abilities, personality, portraits,
// parents, death cause and formation.
static const int PresentPersonFields[] = {
    Sex, BirthYear, DeathYear,
    Command, Valor, Strategy, Politics, InfantryGrade, CavalryGrade, ArcheryGrade, GunGrade, NavyGrade,
    MartialArts, Stamina,
    Duty, Ambition, 39, AbilityType, DesireType, BattlePortrait,
    MainTendency, SpeechStyle,
    BaseCommand, BaseValor, BaseStrategy, BasePolitics, BaseInfantryGrade, BaseCavalryGrade,
    BaseArcheryGrade, BaseGunGrade, BaseNavyGrade, BaseMartialArts, BaseStamina,
    Portrait, FatherId, MotherId, AdoptiveParentId, DeathCause, FormationId,
};

// What a user's own person (1400..1499) takes in addition: family links and origin.
static const int UserPersonLinkFields[] = {FatherId, MotherId, SpouseId, OriginCastleId};

// Shown after the reason when an application stopped: what it left on disk.
static const char NothingChangedText[] = "シナリオのファイルは何も変更していません";
static const char ChangedFileText[] = "読み込んだ後にほかで変更されたファイルは上書きしません：";

// The path of one scenario file is assembled in a 32-byte buffer: "sdata\sdata"
// (11 bytes), the scenario number, and a file name of 12 bytes. Numbers of
// more than eight digits, and negative ones, would not fit and name no
// scenario folder.
constexpr int32_t LargestScenarioNumber = 99999999;

static void ScenarioFilePath(char (&path)[32], int32_t scenario, const char* fileName) {
    JoinTextNumber(path, "sdata\\sdata", scenario);
    JoinText(path, path, fileName);
}

// Reads one scenario file whole into its buffer, and records which file it
// read. The part a short file does not cover is cleared, so nothing of an
// earlier application's data is ever written back under this file's name. 0
// when the file cannot be opened.
static int ReadScenarioFile(const ScenarioFile& file, int32_t scenario, GameFileStamp* stamp) {
    char path[32];
    ScenarioFilePath(path, scenario, file.Name);
    long got = ReadGameFile(path, file.Buffer, file.Bytes, stamp);
    if (got < 0) return 0;
    if ((size_t)got < file.Bytes) memset((char*)file.Buffer + got, 0, file.Bytes - (size_t)got);
    return 1;
}

static void CopyNamesAndItems(int p) {
    // Whole cells: a name read from a file without its terminator is carried
    // as it is and never read past.
    memcpy(ScenarioTables.Surname[p], SurnameTable[p], NameCellBytes);
    memcpy(ScenarioTables.GivenName[p], GivenNameTable[p], NameCellBytes);
    memcpy(ScenarioTables.Item[p], PersonItemTable[p], PersonItemSlotsInUse * sizeof(int32_t));
}

static void MergePerson(int p) {
    const int32_t* editor = PersonTable[p];
    int32_t* scenario = ScenarioTables.Person[p];
    if (scenario[BirthYear] == 0) {
        // An empty scenario slot takes the editor's whole person, placed at
        // the castle of origin.
        CopyNamesAndItems(p);
        memcpy(scenario, editor, PersonFieldsInUse * sizeof(int32_t));
        scenario[LocationCastleId] = editor[OriginCastleId];
    } else {
        for (int field : PresentPersonFields) scenario[field] = editor[field];
        if (IsUserPerson(p)) {
            CopyNamesAndItems(p);
            // A free user person (no lord, no superior) starts at home.
            if (editor[FactionId] == 0 && editor[SuperiorId] == 0) scenario[LocationCastleId] = editor[OriginCastleId];
            for (int field : UserPersonLinkFields) scenario[field] = editor[field];
        }
        if (scenario[LocationCastleId] == 0) scenario[LocationCastleId] = editor[OriginCastleId];
    }
    memcpy(ScenarioTables.Skill[p], PersonSkillTable[p], PersonSkillSlotsInUse * sizeof(int32_t));
}

// Shows text followed by the names of the scenario files marked in files.
static void ShowScenarioFileList(const char* text, const int* files) {
    const char* names[ScenarioFileCount];
    for (int i = 0; i < ScenarioFileCount; ++i) names[i] = ScenarioFiles[i].Name + 1;  // without the leading backslash
    ShowFileList(text, names, files, ScenarioFileCount);
}

int MergeIntoScenario() {
    // The spouse links the derivation makes mutual reach the scenario too.
    AwaitKinship();
    const int32_t scenario = ScenarioNumber;
    if (scenario < 0 || scenario > LargestScenarioNumber) {
        ShowStoreNotice(MissingFileText);
        return 0;
    }
    GameFileStamp stamps[ScenarioFileCount];
    for (int i = 0; i < ScenarioFileCount; ++i) {
        if (!ReadScenarioFile(ScenarioFiles[i], scenario, &stamps[i])) {
            ShowStoreNotice(MissingFileText);
            return 0;
        }
    }

    // Rows 0, 2000 and 2001 keep what the scenario files hold.
    for (int p = 1; p < PersonCount; ++p) MergePerson(p);

    // The merge reads the scenario as it finds it: a set of which only some
    // files were written would merge wrongly the next time (slots new in
    // the written files look occupied). So the five files are written as one
    // set: every new file is made and flushed next to its file before any is
    // replaced, and a file that refuses, a folder that takes no new file or
    // a full disk stops the set with nothing changed. Each file is replaced
    // only while it is still the file read above.
    char paths[ScenarioFileCount][32];
    GameFileSetItem items[ScenarioFileCount];
    for (int i = 0; i < ScenarioFileCount; ++i) {
        ScenarioFilePath(paths[i], scenario, ScenarioFiles[i].Name);
        items[i] = {paths[i], ScenarioFiles[i].Buffer, ScenarioFiles[i].Bytes, &stamps[i]};
    }
    // The scenario files are backed up before the first is replaced (once
    // per run); without a complete backup nothing is replaced.
    BackupRequest backup = {"rosterdesk", BackupApply, nullptr, BackupNotNeeded, ""};
    GameFileSetReport report;
    const GameFileSetResult result =
        WriteGameFileSet(items, ScenarioFileCount, &report, BackUpBeforeReplacing, &backup);
    if (result == SetWritten) return 1;
    if (result == SetNothingChanged && BackupStoppedSet(backup)) {
        ShowStoreNotice(BackupFailedText);
        return 0;
    }
    const int stopped = report.Stopped >= 0 && report.Stopped < ScenarioFileCount ? report.Stopped : 0;
    int changed[ScenarioFileCount] = {};
    changed[stopped] = 1;
    if (report.Reason == WriteChanged)
        ShowScenarioFileList(ChangedFileText, changed);
    else
        ShowStoreNotice(report.Reason == WriteCannotOpen ? MissingFileText : WriteFailedText);
    if (result == SetNothingChanged)
        ShowStoreNotice(NothingChangedText);
    else
        ShowScenarioFileList(ReplacedFilesText, report.Replaced);
    return 0;
}

// The editor's person files data00..data04 are the scenario files' counterparts.
static_assert(ScenarioFileCount <= PersonFileCount, "every scenario file has an editor's file");

static const char NotReadText[] = "起動時に読み込めなかった人物ファイルがあるため、シナリオに反映できません：";

// When a table carried into the scenario was not read at start-up it is
// blank, and merging it would wipe the scenario's persons: names the files
// in one message and returns 0. 1 when all of data00..data04 were read.
static int EditorTablesWereRead() {
    int unread[ScenarioFileCount];
    int anyUnread = 0;
    for (int i = 0; i < ScenarioFileCount; ++i) anyUnread |= unread[i] = !PersonFileRead[i];
    if (!anyUnread) return 1;
    ShowFileList(NotReadText, PersonFileNames, unread, ScenarioFileCount);
    return 0;
}

void ApplyToScenario() {
    if (!EditorTablesWereRead()) return;
    if (PlatformMessageBox("変更内容を既存のシナリオに反映してもよろしいですか？", StoreCaption, MessageBoxYesNo) != AnswerYes)
        return;
    ScenarioNumber = 1;
    // "完了" only when the scenario was written: after an error it would
    // tell the user that a failed application went through.
    if (MergeIntoScenario()) ShowStoreNotice("完了");
    ScenarioNumber = 1;
}
