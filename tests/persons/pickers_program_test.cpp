// The pickers opened from the person editor, end to end through the scripted
// runner on a small game folder: what a right click in a picker stores, and
// closing the window while a list screen is open.
#include "support/program_fixture.h"
#include "tables/tables.h"

namespace {

constexpr int32_t Edited = UserPersonFirst;  // the person 人物作成 opens
constexpr int32_t Father = 5, Mother = 6;
constexpr int32_t Tactic = 40, Formation = 3;

class PickerProgramTest : public RunnerTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RunnerTest::SetUp());
        MakeGame();
    }

    // User person 1400 with a father, a mother, an adoptive parent, a
    // formation and skills; a man and a woman for its parents; one tactic
    // skill and one selectable formation.
    void MakeGame() {
        MakeGameFolders(root, true);
        PersonFileImages files;
        files.Field(Father, BirthYear) = 1520;
        files.Field(Mother, BirthYear) = 1525;
        files.Field(Mother, Sex) = 1;
        files.Field(Edited, BirthYear) = 1550;
        files.Field(Edited, FatherId) = Father;
        files.Field(Edited, MotherId) = Mother;
        files.Field(Edited, AdoptiveParentId) = Father;
        files.Field(Edited, FormationId) = Formation;
        files.Name(Edited, "山田", "太郎");
        for (int slot = 0; slot < PersonSkillSlotsInUse; ++slot) files.Skills[Edited * PersonSkillSlots + slot] = 7;

        SkillTableData skillTable = {};
        for (int s = 0; s < SkillRows; ++s) snprintf(skillTable.Name[s], NameCellBytes, "skill%d", s);
        skillTable.Param[Tactic][SkillEffect1] = 1;
        skillTable.Param[Tactic][SkillRank] = 1;
        skillTable.Param[Tactic][SkillType] = 1;
        FormationTableData formationTable = {};
        formationTable.Param[Formation][UnitPriority] = 1;

        std::vector<char> zeros(sizeof AffinityMatrix, 0);
        // The contents of each data file; the sizes are those of the game files.
        const void* const images[GameFileCount] = {
            files.Image(0),  files.Image(1),   files.Image(2),      files.Image(3),       files.Image(4),
            files.Image(5),  skillTable.Name,  skillTable.Param,    zeros.data(),         zeros.data(),
            zeros.data(),    zeros.data(),     formationTable.Name, formationTable.Param, zeros.data(),
            zeros.data(),    zeros.data(),
        };
        for (int i = 0; i < GameFileCount; ++i) WriteBytes(root + DataFile(i), images[i], GameFileBytes[i]);
        for (int i = 0; i < ScenarioFileCount; ++i) WriteBytes(root + ScenarioFile(i), images[i], GameFileBytes[i]);
        WriteGamePictures(root);
    }

    // The game's data and scenario files, to see that nothing was written.
    std::vector<std::vector<char>> Files() {
        std::vector<std::vector<char>> files;
        for (int i = 0; i < GameFileCount; ++i) files.push_back(ReadBytes(root + DataFile(i)));
        for (int i = 0; i < ScenarioFileCount; ++i) files.push_back(ReadBytes(root + ScenarioFile(i)));
        return files;
    }

    std::string RunnerOutput() { return " " + RunnerTest::RunnerOutput(); }

    int32_t Dumped(const char* file, int32_t row, int32_t rowInts, int32_t field) {
        return IntAt(file, (size_t)row * rowInts + field, -1);
    }
};

// 人物作成 in the menu opens the editor on 1400; its items; the first slot of
// each list screen; the skills panel's slots.
const std::string CreateEntry = "frames 1\n" + Click(40, 77);
const std::string FatherItem = Click(15, 305), MotherItem = Click(15, 325), AdoptiveItem = Click(15, 345),
                  FormationItem = Click(305, 45), SkillsItem = Click(305, 65);
const std::string FirstPerson = Click(25, 45), FirstFormation = Click(20, 45), FirstSkill = Click(35, 45);
const std::string TacticSlot = Click(185, 65);
const std::string RightClick = Click(600, 300, "rbutton");
const std::string Dumps = "dump persons persons.bin\ndump skills skills.bin\n";

TEST_F(PickerProgramTest, RightClickInAPickerClearsTheField) {
    const struct {
        const char* Item;
        std::string Script;
        const char* File;
        int32_t RowInts, Field;
    } cases[] = {
        {"父親", FatherItem + RightClick, "persons.bin", PersonFields, FatherId},
        {"母親", MotherItem + RightClick, "persons.bin", PersonFields, MotherId},
        {"義親", AdoptiveItem + RightClick, "persons.bin", PersonFields, AdoptiveParentId},
        {"陣形", FormationItem + RightClick, "persons.bin", PersonFields, FormationId},
        {"戦術 slot", SkillsItem + TacticSlot + RightClick, "skills.bin", PersonSkillSlots, Tactic1},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_EQ(Run(CreateEntry + c.Script + Dumps), 0) << c.Item << RunnerOutput();
        EXPECT_EQ(Log, std::vector<std::string>()) << c.Item;
        EXPECT_EQ(Dumped(c.File, Edited, c.RowInts, c.Field), 0) << c.Item;
    }
    // And a choice is stored.
    const struct {
        const char* Item;
        std::string Script;
        const char* File;
        int32_t RowInts, Field, Chosen;
    } chosen[] = {
        {"母親", MotherItem + FirstPerson, "persons.bin", PersonFields, MotherId, Mother},
        {"陣形", FormationItem + FirstFormation, "persons.bin", PersonFields, FormationId, Formation},
        {"戦術 slot", SkillsItem + TacticSlot + FirstSkill, "skills.bin", PersonSkillSlots, Tactic1, Tactic},
    };
    for (const auto& c : chosen) {
        SetUp();
        ASSERT_EQ(Run(CreateEntry + c.Script + Dumps), 0) << c.Item;
        EXPECT_EQ(Dumped(c.File, Edited, c.RowInts, c.Field), c.Chosen) << c.Item;
    }
}

TEST_F(PickerProgramTest, ClosingTheWindowInAListScreenEndsTheProgramAtOnce) {
    const struct {
        const char* Screen;
        std::string Script;
        int32_t PersonListOpen, BrowserOpen, BrowserScreen;
    } cases[] = {
        {"person list of 父親", FatherItem, 1, 0, 0},
        {"formation list", FormationItem, 0, 1, 2},
        {"skill list", SkillsItem + TacticSlot, 0, 1, 1},
        {"skills panel", SkillsItem, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        const std::vector<std::vector<char>> before = Files();
        // Which screen is open at the close; nothing after the close runs:
        // not the choice, not the save.
        const std::string script = CreateEntry + c.Script + "frames 2\ndump personlist list.bin\ndump browser browser.bin\n" +
                                   "close\n" + FirstPerson + RightClick + RightClick + "answer yes\n" +
                                   Click(30, 107) + "frames 2\n";
        EXPECT_EQ(Run(script), 0) << c.Screen << RunnerOutput();
        EXPECT_EQ(Dumped("list.bin", 0, 0, 0), c.PersonListOpen) << c.Screen;
        EXPECT_EQ(Dumped("browser.bin", 0, 0, 0), c.BrowserOpen) << c.Screen;
        EXPECT_EQ(Dumped("browser.bin", 0, 0, 1), c.BrowserScreen) << c.Screen;
        EXPECT_EQ(Log, std::vector<std::string>()) << c.Screen;
        EXPECT_TRUE(Files() == before) << c.Screen;
    }
}

}  // namespace
