// rosterdesk and rosterpatch as their users meet them: whole journeys through
// the real program (the scripted runner) on a copy of the full-scale demo
// game, with the files on disk checked byte by byte afterwards.
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "demo_game.h"
#include "platform/host.h"
#include "support/shell_fixture.h"
#include "tables/tables.h"

namespace {

typedef std::vector<char> Bytes;

// The six person files and the bytes of one row in each.
const char* const PersonFileNames[6] = {"data00.dat", "data01.dat", "data02.dat",
                                        "data03.dat", "data04.dat", "data05.dat"};
const size_t RowBytes[6] = {PersonFields * 4, NameCellBytes, NameCellBytes, PersonSkillSlots * 4,
                            PersonItemSlots * 4, PersonRows * 4};
enum PersonFile : int { Persons, Surnames, GivenNames, Skills, Items, Affinity };

// What the runner's log holds for the questions and their reports (UTF-8).
const std::string SaveAsked = std::string("yesno\tyes\t") + u8"確認" + "\t" + u8"セーブしますか？";
const std::string Saved = std::string("ok\tok\t") + u8"確認" + "\t" + u8"セーブしました";
const std::string ApplyAsked =
    std::string("yesno\tyes\t") + u8"確認" + "\t" + u8"変更内容を既存のシナリオに反映してもよろしいですか？";
const std::string Applied = std::string("ok\tok\t") + u8"確認" + "\t" + u8"完了";

// ---------------------------------------------------------------- script pieces

const std::string EditEntry = Click(40, 47), CreateEntry = Click(40, 77), SaveEntry = Click(30, 107),
                  ApplyEntry = Click(60, 137);
// A right click where no screen has anything: back one screen.
const std::string Back = Click(630, 470, "rbutton");

// The editor's items, at the middle of their buttons.
const std::string SurnameItem = Click(15, 15), GivenNameItem = Click(155, 15);
const std::string CommandItem = Click(15, 45), ValorItem = Click(15, 65), StrategyItem = Click(15, 85),
                  PoliticsItem = Click(15, 105), StaminaItem = Click(15, 145);
const std::string InfantryItem = Click(115, 45), NavyItem = Click(115, 125);
// A right click on 騎馬 steps its grade down.
const std::string CavalryDown = Click(115, 65, "rbutton");
const std::string DutyItem = Click(15, 225), AmbitionItem = Click(115, 225);
const std::string BirthItem = Click(15, 255), DeathItem = Click(115, 255), SexItem = Click(115, 275);
const std::string FatherItem = Click(15, 305), MotherItem = Click(15, 325), OriginItem = Click(15, 365);
const std::string PortraitItem = Click(15, 395), BattlePortraitItem = Click(115, 395);
const std::string FormationItem = Click(305, 45), SkillsItem = Click(305, 65);

// A click on an item, a number typed on the keyboard into the keypad panel, Enter.
std::string TypeNumber(const std::string& item, int value) {
    std::string script = item;
    for (char digit : std::to_string(value)) script += Key(std::string(1, digit).c_str());
    return script + Key("return");
}
std::string Repeat(const std::string& step, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += step;
    return script;
}

// Row i (0..19) of the person list; the line i of the formation list; slot
// s (0..79) of the skill list; portrait number k (1..33); the skills
// panel's slots.
std::string ListRow(int i) { return Click(25, 45 + 20 * i); }
std::string FormationLine(int i) { return Click(20, 45 + 20 * i); }
std::string SkillSlot(int s) { return Click(35 + 160 * (s / 20), 45 + 20 * (s % 20)); }
std::string PortraitCell(int k) { return Click(30 + 40 * ((k - 1) / 11), 30 + 40 * ((k - 1) % 11)); }
std::string SpecialSkillPanelSlot(int k) { return Click(35, 65 + 20 * k); }
std::string TacticPanelSlot(int k) { return Click(185, 65 + 20 * k); }
std::string SecretArtPanelSlot(int k) { return Click(335, 65 + 20 * k); }

// ---------------------------------------------------------------- bytes

int32_t IntAt(const Bytes& bytes, size_t index) {
    int32_t value = INT32_MIN;
    if ((index + 1) * 4 <= bytes.size()) memcpy(&value, &bytes[index * 4], 4);
    return value;
}
void PutInt(Bytes& bytes, size_t index, int32_t value) { memcpy(&bytes[index * 4], &value, 4); }
int32_t FieldOf(const Bytes& persons, int p, int field) { return IntAt(persons, (size_t)p * PersonFields + field); }
int32_t SkillOf(const Bytes& skills, int p, int slot) { return IntAt(skills, (size_t)p * PersonSkillSlots + slot); }
std::string NameOf(const Bytes& names, int p) {
    if (names.size() < (size_t)(p + 1) * NameCellBytes) return "(missing)";
    const char* cell = &names[(size_t)p * NameCellBytes];
    return std::string(cell, strnlen(cell, NameCellBytes));
}
// CP932 bytes as UTF-8, for scripts and messages.
std::string Utf8(const std::string& cp932) {
    char out[256];
    const size_t length = Cp932ToUtf8(cp932.data(), cp932.size(), out, sizeof out);
    return std::string(out, length);
}

// The rows in which two images of a table differ.
std::set<int> ChangedRows(const Bytes& before, const Bytes& after, size_t rowBytes) {
    std::set<int> rows;
    EXPECT_EQ(before.size(), after.size());
    for (size_t at = 0; at < before.size() && at < after.size(); ++at)
        if (before[at] != after[at]) rows.insert((int)(at / rowBytes));
    return rows;
}
// The fields of person p that differ, with their new values.
std::map<int, int32_t> ChangedFields(const Bytes& before, const Bytes& after, int p) {
    std::map<int, int32_t> fields;
    for (int f = 0; f < PersonFields; ++f)
        if (FieldOf(before, p, f) != FieldOf(after, p, f)) fields[f] = FieldOf(after, p, f);
    return fields;
}
// Where two images first differ, for a readable failure.
std::string FirstDifference(const Bytes& expected, const Bytes& actual, size_t rowBytes) {
    if (expected.size() != actual.size())
        return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size());
    for (size_t at = 0; at < expected.size(); ++at)
        if (expected[at] != actual[at])
            return "first difference in row " + std::to_string(at / rowBytes) + " at byte " +
                   std::to_string(at % rowBytes);
    return "none";
}

// The base abilities and the current ones the editor keeps equal to them.
const int BaseAndCurrent[][2] = {
    {BaseCommand, Command},           {BaseValor, Valor},           {BaseStrategy, Strategy},
    {BasePolitics, Politics},         {BaseInfantryGrade, InfantryGrade}, {BaseCavalryGrade, CavalryGrade},
    {BaseArcheryGrade, ArcheryGrade}, {BaseGunGrade, GunGrade},     {BaseNavyGrade, NavyGrade},
    {BaseMartialArts, MartialArts},   {BaseStamina, Stamina},
};

// ---------------------------------------------------------------- the person list dump

struct ListDump {
    int32_t Open = -1, Page = -1, LastPage = -1, View = -1, Count = -1;
    std::vector<int32_t> Ids;
};
ListDump ReadListDump(const std::string& path) {
    ListDump dump;
    const Bytes bytes = ReadBytes(path);
    if (bytes.size() != (5 + 2000) * 4) {
        ADD_FAILURE() << path << " holds " << bytes.size() << " bytes";
        return dump;
    }
    dump.Open = IntAt(bytes, 0);
    dump.Page = IntAt(bytes, 1);
    dump.LastPage = IntAt(bytes, 2);
    dump.View = IntAt(bytes, 3);
    dump.Count = IntAt(bytes, 4);
    for (int i = 0; i < dump.Count && i < 2000; ++i) dump.Ids.push_back(IntAt(bytes, 5 + (size_t)i));
    return dump;
}
// The browser dump: open, screen, page, last page, count, row ids.
std::vector<int32_t> ReadBrowserDump(const std::string& path, int32_t* screen) {
    const Bytes bytes = ReadBytes(path);
    std::vector<int32_t> ids;
    *screen = -1;
    if (bytes.size() != 85 * 4) {
        ADD_FAILURE() << path << " holds " << bytes.size() << " bytes";
        return ids;
    }
    *screen = IntAt(bytes, 1);
    for (int i = 0; i < IntAt(bytes, 4) && i < 80; ++i) ids.push_back(IntAt(bytes, 5 + (size_t)i));
    return ids;
}

// ---------------------------------------------------------------- the fixture

class JourneyTest : public ::testing::Test {
protected:
    std::string root;
    std::vector<std::string> Log;

    void SetUp() override {
        char here[1024];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        root = std::string(here) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
        MakeFolder(root);
        // Afterwards the person tables of this process hold what data\ holds.
        ASSERT_EQ(WriteDemoGame(root.c_str(), 1), 1);
    }

    Bytes File(const std::string& relative) { return ReadBytes(root + "/" + relative); }
    Bytes PersonFile(int file) { return File(std::string("data/") + PersonFileNames[file]); }
    Bytes DefaultFile(int file) { return File(std::string("defa/") + PersonFileNames[file]); }
    Bytes ScenarioFile(int file) { return File("sdata/sdata1/sdata0" + std::to_string(file) + ".dat"); }
    void WritePersonFile(int file, const Bytes& bytes) {
        WriteBytes(root + "/data/" + PersonFileNames[file], bytes.data(), bytes.size());
    }

    // Runs rosterdesk through the runner in the game folder; fills Log.
    int Run(const std::string& script) {
        std::ofstream(root + "/script.txt") << script;
        const std::string command =
            "cd '" + root + "' && '" RUNNER_PATH "' --log log.txt script.txt > runner.out 2>&1";
        const int status = std::system(command.c_str());
        Log.clear();
        std::ifstream log(root + "/log.txt");
        for (std::string line; std::getline(log, line);) Log.push_back(line);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string RunnerOutput() {
        const Bytes bytes = File("runner.out");
        return std::string(bytes.begin(), bytes.end());
    }

    // Runs rosterpatch in the game folder; Output gets what it printed.
    std::string PatchOutput;
    int RunPatch() {
        const std::string command = "cd '" + root + "' && '" PATCH_PATH "' > patch.out 2>&1";
        const int status = std::system(command.c_str());
        const Bytes bytes = File("patch.out");
        PatchOutput.assign(bytes.begin(), bytes.end());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The list index of a person in the list "人物編集" opens: the persons in
    // use in ascending order.
    static int ListIndexOf(int person) {
        int index = 0;
        for (int p = 1; p < person; ++p)
            if (PersonTable[p][BirthYear] != 0) ++index;
        return index;
    }
    static int ListCount() { return ListIndexOf(PersonCount); }
    // Opens the person's editor from a fresh list: the pages turned with the
    // Right arrow (or the Left one from page 0 for the last page), then the row.
    static std::string OpenFromList(int person) {
        const int index = ListIndexOf(person), page = index / 20, lastPage = (ListCount() - 1) / 20;
        const std::string turns = page == lastPage ? Key("left") : Repeat(Key("right"), page);
        return EditEntry + "frames 1\n" + turns + ListRow(index % 20);
    }

    // A castle whose marker, with the map at 0, 0, is away from the edge
    // zones and from every other castle's marker; where to click it.
    int32_t CastleToClick(int* x, int* y) {
        const Bytes bytes = File("data/data15.dat");
        EXPECT_EQ(bytes.size(), sizeof CastleTableData::Param);
        auto param = [&](int c, int k) { return IntAt(bytes, (size_t)c * CastleParams + k); };
        for (int c = 1; c < 350; ++c) {
            if (param(c, CastleState) <= 0) continue;
            const int cx = param(c, MapX) + 10, cy = param(c, MapY) + 10;
            if (cx < 40 || cx > 600 || cy < 40 || cy > 440) continue;
            bool alone = true;
            for (int d = 1; d < 350; ++d)
                if (d != c && param(d, CastleState) > 0 && cx >= param(d, MapX) && cx < param(d, MapX) + 20 &&
                    cy >= param(d, MapY) && cy < param(d, MapY) + 20)
                    alone = false;
            if (!alone) continue;
            *x = cx;
            *y = cy;
            return c;
        }
        return 0;
    }

    // What a run of rosterpatch must make of the user files, given the
    // defaults and the user files before it: for every game slot present in
    // the defaults, the defaults' fields 0..99, names (up to and with their
    // terminator), skills 0..19, items 0..9 and affinities toward game
    // persons; everything else as it was.
    void ExpectPatched(const Bytes (&before)[6]) {
        Bytes expected[6], defaults[6];
        for (int f = 0; f < 6; ++f) {
            expected[f] = before[f];
            defaults[f] = DefaultFile(f);
            ASSERT_EQ(defaults[f].size(), before[f].size()) << PersonFileNames[f];
        }
        for (int p = 0; p < GamePersonSlots; ++p) {
            if (FieldOf(defaults[Persons], p, BirthYear) <= 0) continue;
            for (int f : {Surnames, GivenNames}) {
                const char* cell = &defaults[f][(size_t)p * NameCellBytes];
                memcpy(&expected[f][(size_t)p * NameCellBytes], cell, strnlen(cell, NameCellBytes) + 1);
            }
            const struct {
                int File;
                size_t Count;
            } parts[] = {{Persons, PersonFieldsInUse * 4},
                         {Skills, PersonSkillSlotsInUse * 4},
                         {Items, PersonItemSlotsInUse * 4},
                         {Affinity, GamePersonSlots * 4}};
            for (const auto& part : parts)
                memcpy(&expected[part.File][p * RowBytes[part.File]], &defaults[part.File][p * RowBytes[part.File]],
                       part.Count);
        }
        for (int f = 0; f < 6; ++f) {
            const Bytes after = PersonFile(f);
            EXPECT_TRUE(after == expected[f])
                << PersonFileNames[f] << ": " << FirstDifference(expected[f], after, RowBytes[f]);
        }
    }

    // What シナリオに反映 must make of the scenario files, given them before
    // and the editor's tables (here: the person files just saved).
    void ExpectMerged(const Bytes (&scenario)[5], const Bytes (&editor)[6]) {
        static const int PresentFields[] = {Sex, BirthYear, DeathYear, Command, Valor, Strategy, Politics,
                                            InfantryGrade, CavalryGrade, ArcheryGrade, GunGrade, NavyGrade,
                                            MartialArts, Stamina, Duty, Ambition, 39, AbilityType, DesireType,
                                            BattlePortrait, MainTendency, SpeechStyle, BaseCommand, BaseValor,
                                            BaseStrategy, BasePolitics, BaseInfantryGrade, BaseCavalryGrade,
                                            BaseArcheryGrade, BaseGunGrade, BaseNavyGrade, BaseMartialArts,
                                            BaseStamina, Portrait, FatherId, MotherId, AdoptiveParentId,
                                            DeathCause, FormationId};
        Bytes expected[5];
        for (int f = 0; f < 5; ++f) expected[f] = scenario[f];
        auto copyRow = [&](int f, int p, size_t bytes) {
            memcpy(&expected[f][p * RowBytes[f]], &editor[f][p * RowBytes[f]], bytes);
        };
        for (int p = 1; p < PersonCount; ++p) {
            const size_t row = (size_t)p * PersonFields;
            const int32_t origin = FieldOf(editor[Persons], p, OriginCastleId);
            const bool user = p >= UserPersonFirst && p < UserPersonEnd;
            if (FieldOf(scenario[Persons], p, BirthYear) == 0 || user) {
                copyRow(Surnames, p, NameCellBytes);
                copyRow(GivenNames, p, NameCellBytes);
                copyRow(Items, p, PersonItemSlotsInUse * 4);
            }
            if (FieldOf(scenario[Persons], p, BirthYear) == 0) {
                copyRow(Persons, p, PersonFieldsInUse * 4);
                PutInt(expected[Persons], row + LocationCastleId, origin);
            } else {
                for (int field : PresentFields)
                    PutInt(expected[Persons], row + field, FieldOf(editor[Persons], p, field));
                if (user) {
                    if (FieldOf(editor[Persons], p, FactionId) == 0 && FieldOf(editor[Persons], p, SuperiorId) == 0)
                        PutInt(expected[Persons], row + LocationCastleId, origin);
                    for (int field : {FatherId, MotherId, SpouseId, OriginCastleId})
                        PutInt(expected[Persons], row + field, FieldOf(editor[Persons], p, field));
                }
                if (IntAt(expected[Persons], row + LocationCastleId) == 0)
                    PutInt(expected[Persons], row + LocationCastleId, origin);
            }
            copyRow(Skills, p, PersonSkillSlotsInUse * 4);
        }
        for (int f = 0; f < 5; ++f) {
            const Bytes after = ScenarioFile(f);
            EXPECT_TRUE(after == expected[f])
                << "sdata0" << f << ".dat: " << FirstDifference(expected[f], after, RowBytes[f]);
        }
    }
};

// ---------------------------------------------------------------- journeys

// A game person's and a user person's abilities and grades edited, saved,
// found again at the next start; then rosterpatch gives the game person the
// shipped defaults back and keeps the user person's edits.
TEST_F(JourneyTest, EditedAbilitiesAndGradesAreSavedFoundAgainAndOnlyUserEditsOutliveRosterpatch) {
    const int game = 45, user = UserPersonFirst + 1;  // page 2 of the list; the last page
    ASSERT_GT(PersonTable[game][BirthYear], 0);
    ASSERT_GT(PersonTable[user][BirthYear], 0);
    Bytes original[6];
    for (int f = 0; f < 6; ++f) original[f] = PersonFile(f);

    const std::string script =
        "frames 1\ndump persons start.bin\n" +
        // The game person: four abilities (999 is more than any may be), 体力,
        // three grades up on 足軽 and one down on 騎馬.
        OpenFromList(game) + "dump current game.bin\n" + TypeNumber(CommandItem, 123) + TypeNumber(ValorItem, 999) +
        TypeNumber(StrategyItem, 7) + TypeNumber(PoliticsItem, 0) + TypeNumber(StaminaItem, 300) +
        Repeat(InfantryItem, 3) + CavalryDown + Back + Back +
        // The user person: 武勇, 義理, 野心 and two grades up on 水軍.
        OpenFromList(user) + "dump current user.bin\n" + TypeNumber(ValorItem, 77) + TypeNumber(DutyItem, 3) +
        TypeNumber(AmbitionItem, 9) + Repeat(NavyItem, 2) + Back + Back +
        "answer yes\n" + SaveEntry + "frames 1\ndump persons saved.bin\n";
    ASSERT_EQ(Run(script), 0) << RunnerOutput();
    EXPECT_EQ(Log, (std::vector<std::string>{SaveAsked, Saved}));
    EXPECT_EQ(IntAt(File("game.bin"), 0), game);
    EXPECT_EQ(IntAt(File("user.bin"), 0), user);

    // The edited values, and the current abilities made equal to the base
    // ones, are all that changed in the persons' rows.
    const Bytes start = File("start.bin"), saved = File("saved.bin");
    auto expectedEdit = [&](int p, std::map<int, int32_t> edits) {
        std::map<int, int32_t> row;
        for (int f = 0; f < PersonFields; ++f) row[f] = FieldOf(start, p, f);
        for (const auto& edit : edits) row[edit.first] = edit.second;
        for (const auto& pair : BaseAndCurrent) row[pair[1]] = row[pair[0]];
        std::map<int, int32_t> changed;
        for (const auto& field : row)
            if (field.second != FieldOf(start, p, field.first)) changed[field.first] = field.second;
        return changed;
    };
    const int32_t infantry = (FieldOf(start, game, BaseInfantryGrade) + 3) % 16;
    const int32_t cavalry = (FieldOf(start, game, BaseCavalryGrade) + 15) % 16;
    const int32_t navy = (FieldOf(start, user, BaseNavyGrade) + 2) % 16;
    EXPECT_EQ(ChangedFields(start, saved, game),
              expectedEdit(game, {{BaseCommand, 123}, {BaseValor, 150}, {BaseStrategy, 7}, {BasePolitics, 0},
                                  {BaseStamina, 300}, {BaseInfantryGrade, infantry}, {BaseCavalryGrade, cavalry}}));
    EXPECT_EQ(ChangedFields(start, saved, user),
              expectedEdit(user, {{BaseValor, 77}, {Duty, 3}, {Ambition, 9}, {BaseNavyGrade, navy}}));

    // The files: data00 is the tables as they stood, changed only in the two
    // rows (and, as at every start, every person placed at the castle of
    // origin); the other person files are as they were.
    EXPECT_TRUE(PersonFile(Persons) == saved);
    EXPECT_EQ(ChangedRows(start, saved, RowBytes[Persons]), (std::set<int>{game, user}));
    for (int f = Surnames; f <= Affinity; ++f)
        EXPECT_TRUE(PersonFile(f) == original[f]) << PersonFileNames[f];

    // Started again, the program holds what was saved.
    ASSERT_EQ(Run("frames 1\ndump persons again.bin\n" + OpenFromList(game) + "frames 1\nsnapshot game.png\n"), 0);
    EXPECT_TRUE(File("again.bin") == saved);
    EXPECT_EQ(Log, std::vector<std::string>());

    // rosterpatch: the game person is refreshed from defa\, the user
    // person's edits stay.
    Bytes before[6];
    for (int f = 0; f < 6; ++f) before[f] = PersonFile(f);
    ASSERT_EQ(RunPatch(), 0) << PatchOutput;
    EXPECT_EQ(PatchOutput, std::string(u8"終了") + "\n");
    ExpectPatched(before);
    const Bytes patched = PersonFile(Persons), defaults = DefaultFile(Persons);
    EXPECT_EQ(FieldOf(patched, game, BaseCommand), FieldOf(defaults, game, BaseCommand));
    EXPECT_EQ(FieldOf(patched, game, BaseInfantryGrade), FieldOf(defaults, game, BaseInfantryGrade));
    EXPECT_EQ(FieldOf(patched, user, BaseValor), 77);
    EXPECT_EQ(FieldOf(patched, user, BaseNavyGrade), navy);
}

// 人物作成 on an emptied slot 1400: everything a new person has, typed and
// picked; saved, carried into the scenario, found at the next start, and
// kept whole by rosterpatch.
TEST_F(JourneyTest, CreatedPersonIsSavedAppliedToTheScenarioFoundAgainAndKeptByRosterpatch) {
    const int created = UserPersonFirst;
    // Slot 1400 emptied as if it had never held anyone: its rows blank, and
    // the links of the other user persons to it cleared.
    {
        Bytes files[5];
        for (int f = 0; f < 5; ++f) files[f] = PersonFile(f);
        std::fill_n(&files[Persons][(size_t)created * RowBytes[Persons]], RowBytes[Persons], 0);
        for (int f : {Surnames, GivenNames}) {
            char* cell = &files[f][(size_t)created * NameCellBytes];
            memset(cell, 0, NameCellBytes);
            strcpy(cell, "－－－－－");
        }
        std::fill_n(&files[Skills][(size_t)created * RowBytes[Skills]], RowBytes[Skills], 0);
        std::fill_n(&files[Items][(size_t)created * RowBytes[Items]], RowBytes[Items], 0);
        for (int p = 1; p < PersonCount; ++p)
            for (int field : {FatherId, MotherId, AdoptiveParentId, SpouseId})
                if (FieldOf(files[Persons], p, field) == created)
                    PutInt(files[Persons], (size_t)p * PersonFields + field, 0);
        for (int f = 0; f < 5; ++f) WritePersonFile(f, files[f]);
        memcpy(PersonTable, files[Persons].data(), sizeof PersonTable);
    }
    Bytes original[6], scenario[5];
    for (int f = 0; f < 6; ++f) original[f] = PersonFile(f);
    for (int f = 0; f < 5; ++f) scenario[f] = ScenarioFile(f);
    ASSERT_GT(FieldOf(scenario[Persons], created, BirthYear), 0) << "the scenario knows a person in slot 1400";

    int castleX = 0, castleY = 0;
    const int32_t castle = CastleToClick(&castleX, &castleY);
    ASSERT_GT(castle, 0);
    const int fatherRow = 2 * 20 + 7, motherRow = 3;

    const std::string script =
        "frames 1\ndump persons start.bin\n" + CreateEntry + "frames 1\ndump current current.bin\n" +
        // Names, birth and death, sex.
        u8"text 新田\n" + SurnameItem + u8"text 義貞\n" + GivenNameItem + TypeNumber(BirthItem, 1545) +
        TypeNumber(DeathItem, 1600) + SexItem +
        // A father on page 3 of the men, a mother on page 1 of the women.
        FatherItem + "frames 1\n" + Repeat(Key("right"), 2) + "dump personlist fathers.bin\n" +
        ListRow(fatherRow % 20) + MotherItem + "frames 1\ndump personlist mothers.bin\n" + ListRow(motherRow) +
        // The castle of origin on the map; both portraits.
        OriginItem + "frames 1\n" + Click(castleX, castleY) + PortraitItem + "frames 1\n" + PortraitCell(27) +
        BattlePortraitItem + "frames 1\n" + PortraitCell(6) +
        // A formation; two special skills, a tactic and a secret art.
        FormationItem + "frames 1\ndump browser formations.bin\n" + FormationLine(4) + SkillsItem +
        SpecialSkillPanelSlot(0) + "frames 1\ndump browser special.bin\n" + SkillSlot(21) +
        SpecialSkillPanelSlot(1) + "frames 1\n" + SkillSlot(0) + TacticPanelSlot(0) +
        "frames 1\ndump browser tactics.bin\n" + SkillSlot(3) + SecretArtPanelSlot(0) +
        "frames 1\ndump browser secret.bin\n" + SkillSlot(0) + Back +
        // An ability too.
        TypeNumber(CommandItem, 88) + "frames 1\nsnapshot created.png\n" + Back +
        // 保存, then シナリオに反映.
        "answer yes\n" + SaveEntry + "frames 1\ndump persons saved.bin\n" + "answer yes\n" + ApplyEntry + "frames 1\n";
    ASSERT_EQ(Run(script), 0) << RunnerOutput();
    EXPECT_EQ(Log, (std::vector<std::string>{SaveAsked, Saved, ApplyAsked, Applied}));
    EXPECT_EQ(IntAt(File("current.bin"), 0), created);

    // What the pickers showed, and so what was chosen.
    const ListDump fathers = ReadListDump(root + "/fathers.bin"), mothers = ReadListDump(root + "/mothers.bin");
    EXPECT_EQ(fathers.Open, 1);
    EXPECT_EQ(fathers.Page, 2);
    ASSERT_GT(fathers.Count, fatherRow);
    ASSERT_GT(mothers.Count, motherRow);
    const int32_t father = fathers.Ids[fatherRow], mother = mothers.Ids[motherRow];
    for (int32_t id : fathers.Ids) EXPECT_TRUE(PersonTable[id][Sex] == 0 && id != created) << id;
    for (int32_t id : mothers.Ids) EXPECT_TRUE(PersonTable[id][Sex] == 1 && id != created) << id;
    int32_t screen;
    const std::vector<int32_t> formations = ReadBrowserDump(root + "/formations.bin", &screen);
    EXPECT_EQ(screen, 2);
    const std::vector<int32_t> special = ReadBrowserDump(root + "/special.bin", &screen);
    EXPECT_EQ(screen, 1);
    const std::vector<int32_t> tactics = ReadBrowserDump(root + "/tactics.bin", &screen);
    const std::vector<int32_t> secret = ReadBrowserDump(root + "/secret.bin", &screen);
    ASSERT_GT(formations.size(), 4u);
    ASSERT_GT(special.size(), 21u);
    ASSERT_GT(tactics.size(), 3u);
    ASSERT_GT(secret.size(), 0u);

    // The person as made, in the tables at the save and on disk; the saved
    // tables differ from those at the start in slot 1400 only.
    const Bytes start = File("start.bin"), saved = File("saved.bin");
    EXPECT_EQ(ChangedRows(start, saved, RowBytes[Persons]), std::set<int>{created});
    const std::map<int, int32_t> made = {
        {BirthYear, 1545}, {DeathYear, 1600},  {Sex, 1},          {FatherId, father},
        {MotherId, mother}, {OriginCastleId, castle}, {Portrait, 27}, {BattlePortrait, 6},
        {FormationId, formations[4]}, {BaseCommand, 88}, {Command, 88}};
    for (const auto& field : made) EXPECT_EQ(FieldOf(saved, created, field.first), field.second) << field.first;
    EXPECT_TRUE(PersonFile(Persons) == saved);
    const Bytes names[2] = {PersonFile(Surnames), PersonFile(GivenNames)};
    EXPECT_EQ(Utf8(NameOf(names[0], created)), u8"新田");
    EXPECT_EQ(Utf8(NameOf(names[1], created)), u8"義貞");
    const Bytes skills = PersonFile(Skills);
    EXPECT_EQ(SkillOf(skills, created, SpecialSkill1), special[21]);
    EXPECT_EQ(SkillOf(skills, created, SpecialSkill1 + 1), special[0]);
    EXPECT_EQ(SkillOf(skills, created, Tactic1), tactics[3]);
    EXPECT_EQ(SkillOf(skills, created, SecretArt1), secret[0]);
    for (int f = Surnames; f <= Affinity; ++f) {
        const std::set<int> rows = ChangedRows(original[f], PersonFile(f), RowBytes[f]);
        EXPECT_TRUE(rows.empty() || rows == std::set<int>{created}) << PersonFileNames[f];
    }
    EXPECT_TRUE(PersonFile(Affinity) == original[Affinity]);

    // The scenario: slot 1400 held a person there, so as a user person it
    // takes the names, the character, the links, the origin and, being
    // free, its place at the castle of origin; its army and standing stay
    // the scenario's. Every other slot as the merge rules say.
    Bytes editor[6];
    for (int f = 0; f < 6; ++f) editor[f] = PersonFile(f);
    ExpectMerged(scenario, editor);
    const Bytes merged = ScenarioFile(Persons);
    EXPECT_EQ(Utf8(NameOf(ScenarioFile(Surnames), created)), u8"新田");
    EXPECT_EQ(FieldOf(merged, created, BirthYear), 1545);
    EXPECT_EQ(FieldOf(merged, created, FatherId), father);
    EXPECT_EQ(FieldOf(merged, created, LocationCastleId), castle);
    for (int field : {FactionId, Standing, Troops, Gold, Merit})
        EXPECT_EQ(FieldOf(merged, created, field), FieldOf(scenario[Persons], created, field)) << field;
    EXPECT_EQ(SkillOf(ScenarioFile(Skills), created, Tactic1), tactics[3]);

    // Started again, the program holds the person: the full name is built
    // from the two names, and the present castle is the castle of origin.
    ASSERT_EQ(Run("frames 1\ndump persons again.bin\ndump fullnames fullnames.bin\ndump skills skills.bin\n" +
                  CreateEntry + "frames 1\nsnapshot again.png\n"),
              0);
    const Bytes again = File("again.bin");
    for (const auto& field : made) EXPECT_EQ(FieldOf(again, created, field.first), field.second) << field.first;
    EXPECT_EQ(FieldOf(again, created, LocationCastleId), castle);
    EXPECT_EQ(Utf8(NameOf(File("fullnames.bin"), created)), u8"新田義貞");
    EXPECT_TRUE(File("skills.bin") == skills);

    // rosterpatch afterwards keeps the created person whole.
    Bytes before[6];
    for (int f = 0; f < 6; ++f) before[f] = PersonFile(f);
    ASSERT_EQ(RunPatch(), 0) << PatchOutput;
    ExpectPatched(before);
    for (int f = 0; f < 6; ++f) {
        const Bytes after = PersonFile(f);
        EXPECT_TRUE(std::equal(after.begin() + created * RowBytes[f], after.begin() + (created + 1) * RowBytes[f],
                               before[f].begin() + created * RowBytes[f]))
            << PersonFileNames[f];
    }
}

// The person list sorted and searched, a visit to the editor and back: the
// list comes back in the same order, on the same page, in the same view.
// A user person whose birth year is then set to 0 stays in the list as the
// user arranged it, on the same page and view; the next visit of 人物編集
// starts afresh without it.
TEST_F(JourneyTest, TheListKeepsOrderPageAndViewAcrossVisitsToTheEditor) {
    // The surname most persons share (two characters), to search for.
    std::map<std::string, int> surnames;
    auto surnameOf = [](int32_t p) { return std::string(SurnameTable[p], strnlen(SurnameTable[p], NameCellBytes)); };
    std::vector<int32_t> ascending;
    for (int p = 1; p < PersonCount; ++p) {
        if (PersonTable[p][BirthYear] == 0) continue;
        ascending.push_back(p);
        ++surnames[surnameOf(p)];
    }
    std::string searched;
    for (const auto& s : surnames)
        if (s.first.size() == 4 && (searched.empty() || s.second > surnames[searched])) searched = s.first;
    ASSERT_GE(surnames[searched], 2);
    // Sorted by birth year (ties keep ascending PersonId), then the persons
    // of that surname moved to the front, each part in its order.
    std::vector<int32_t> expected = ascending;
    std::stable_sort(expected.begin(), expected.end(),
                     [](int32_t a, int32_t b) { return PersonTable[a][BirthYear] < PersonTable[b][BirthYear]; });
    std::stable_partition(expected.begin(), expected.end(), [&](int32_t p) { return surnameOf(p) == searched; });

    // The first visit: page 3, row 5; the second: the user person 1403.
    const int page = 3, row = 5, user = UserPersonFirst + 3;
    ASSERT_NE(PersonTable[user][BirthYear], 0);
    const int userIndex = (int)(std::find(expected.begin(), expected.end(), user) - expected.begin());
    const int pages = ((int)expected.size() - 1) / 20 + 1, userPage = userIndex / 20;
    const std::string script =
        "frames 1\n" + EditEntry + "frames 1\n" +
        // View 2, sorted by 生年, then the persons of the surname to the front.
        Click(115, 455) + Click(600, 15) + "text " + Utf8(searched) + "\n" + Click(385, 455) +
        Repeat(Key("right"), page) + "dump personlist before.bin\n" + ListRow(row) +
        "frames 1\ndump personlist editing.bin\ndump current current.bin\n" +
        // In the editor: a grade up and back down, then back to the list.
        InfantryItem + Click(115, 45, "rbutton") + Back + "frames 1\ndump personlist after.bin\n" +
        // To the user person's page; its birth year set to 0.
        Repeat(Key("right"), (userPage - page + pages) % pages) + ListRow(userIndex % 20) +
        "dump current user.bin\n" + TypeNumber(BirthItem, 0) + Back + "frames 1\ndump personlist kept.bin\n" +
        // Leaving and coming back makes the list afresh.
        Back + EditEntry + "frames 1\ndump personlist fresh.bin\n";
    ASSERT_EQ(Run(script), 0) << RunnerOutput();

    const ListDump before = ReadListDump(root + "/before.bin");
    EXPECT_EQ(before.Open, 1);
    EXPECT_EQ(before.Page, page);
    EXPECT_EQ(before.View, 2);
    EXPECT_EQ(before.Ids, expected);
    ASSERT_EQ(before.Ids.size(), expected.size());

    EXPECT_EQ(ReadListDump(root + "/editing.bin").Open, 0);
    EXPECT_EQ(IntAt(File("current.bin"), 0), before.Ids[page * 20 + row]);
    const ListDump after = ReadListDump(root + "/after.bin");
    EXPECT_EQ(after.Open, 1);
    EXPECT_EQ(after.Page, page);
    EXPECT_EQ(after.View, 2);
    EXPECT_EQ(after.Ids, expected);

    EXPECT_EQ(IntAt(File("user.bin"), 0), user);
    std::vector<int32_t> remaining = ascending;
    remaining.erase(std::find(remaining.begin(), remaining.end(), user));
    // The slot left use: the list stays as the user arranged it until the
    // next 人物編集, which lists the persons afresh without it.
    const ListDump kept = ReadListDump(root + "/kept.bin");
    EXPECT_EQ(kept.Open, 1);
    EXPECT_EQ(kept.Page, userPage);
    EXPECT_EQ(kept.View, 2);
    EXPECT_EQ(kept.Ids, expected);

    const ListDump fresh = ReadListDump(root + "/fresh.bin");
    EXPECT_EQ(fresh.Page, 0);
    EXPECT_EQ(fresh.View, 1);
    EXPECT_EQ(fresh.Ids, remaining);
    EXPECT_EQ(Log, std::vector<std::string>());
}


// ---------------------------------------------------------------- closing the window

const std::string CloseQuestion = std::string(u8"確認") + "\t" + u8"保存せずに終了しますか？";

// Closing the window with unsaved changes asks, in whichever screen is open.
// Yes ends the program without saving; No goes back to the same screen as it
// was, and once the changes are saved, closing ends at once.
TEST_F(JourneyTest, ClosingWithUnsavedChangesAsksInEveryScreen) {
    const int person = 45;
    ASSERT_NE(PersonTable[person][BaseCommand], 123);
    const std::string edited = OpenFromList(person) + TypeNumber(CommandItem, 123);
    // The screen open at the close, and the way from it back to the menu.
    const struct {
        const char* Screen;
        std::string Reach, Leave;
    } screens[] = {
        {"person list", edited + Back, Back},
        {"editor", edited, Back + Back},
        {"person picker of 父親", edited + FatherItem + "frames 1\n", Back + Back + Back},
        {"portrait picker", edited + PortraitItem + "frames 1\n", Back + Back + Back},
        {"castle map", edited + OriginItem + "frames 1\n", Back + Back + Back},
    };
    Bytes original[6];
    for (int f = 0; f < 6; ++f) original[f] = PersonFile(f);
    // What the script does after the program should have ended: a save.
    const std::string afterEnd = "answer yes\n" + SaveEntry + "frames 1\n";
    for (const auto& s : screens) {
        SCOPED_TRACE(s.Screen);
        // Yes: the program ends there, nothing saved.
        ASSERT_EQ(Run("frames 1\n" + s.Reach + "answer yes\nclose\n" + afterEnd), 0) << RunnerOutput();
        EXPECT_EQ(Log, std::vector<std::string>{"yesno\tyes\t" + CloseQuestion});
        for (int f = 0; f < 6; ++f) EXPECT_TRUE(PersonFile(f) == original[f]) << PersonFileNames[f];

        // No: the same screen goes on (the same picture before and after),
        // the edit is still there to be saved, and after the save the close
        // asks nothing.
        const std::string still = MoveTo(320, 240) + "frames 2\n";
        ASSERT_EQ(Run("frames 1\n" + s.Reach + still + "snapshot before.png\nanswer no\nclose\n" + still +
                      "snapshot after.png\n" + s.Leave + "answer yes\n" + SaveEntry + "frames 1\nclose\n" + afterEnd),
                  0)
            << RunnerOutput();
        EXPECT_EQ(Log, (std::vector<std::string>{"yesno\tno\t" + CloseQuestion, SaveAsked, Saved}));
        EXPECT_FALSE(File("before.png").empty());
        EXPECT_TRUE(File("before.png") == File("after.png"));
        EXPECT_EQ(FieldOf(PersonFile(Persons), person, BaseCommand), 123);
        for (int f = 0; f < 6; ++f) WritePersonFile(f, original[f]);
    }
}

// What the start-up itself makes of the files (every person placed at the
// castle of origin, spouse links made mutual) and an edit undone are not
// unsaved changes: closing ends at once.
TEST_F(JourneyTest, ClosingWithoutChangesEndsAtOnce) {
    // Every frame of the editor makes the person's current abilities and
    // grades equal to the base ones: saved once that way, the person's row
    // is what the editor leaves it, and a grade up and back down undoes all.
    const int person = 45;
    const Bytes original = PersonFile(Persons);
    ASSERT_EQ(Run("frames 1\ndump persons started.bin\nclose\nanswer yes\n" + SaveEntry), 0) << RunnerOutput();
    EXPECT_EQ(Log, std::vector<std::string>()) << "right after the start-up";
    EXPECT_FALSE(File("started.bin") == original) << "the start-up changed nothing to ask about";

    ASSERT_EQ(Run("frames 1\n" + OpenFromList(person) + Back + Back + "answer yes\n" + SaveEntry + "frames 1\n"), 0);
    ASSERT_EQ(Log, (std::vector<std::string>{SaveAsked, Saved}));
    const int32_t grade = FieldOf(PersonFile(Persons), person, BaseInfantryGrade);
    const struct {
        const char* Name;
        std::string Script;
    } cases[] = {
        {"at the menu after a save", ""},
        {"in the list", EditEntry + "frames 1\n"},
        {"after a grade up and back down", OpenFromList(person) + InfantryItem + Click(115, 45, "rbutton")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(Run("frames 1\n" + c.Script + "dump persons edited.bin\nclose\nanswer yes\n" + SaveEntry), 0)
            << RunnerOutput();
        EXPECT_EQ(Log, std::vector<std::string>());
        EXPECT_EQ(FieldOf(File("edited.bin"), person, BaseInfantryGrade), grade);
    }
}

}  // namespace
