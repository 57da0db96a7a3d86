// The parent, formation and skill pickers and the skills panel: the lists
// they hand to their screens, and scripted runs through those screens.
#include "persons/pickers.h"

#include <vector>

#include "relations/kinship.h"
#include "support/screen_check.h"

namespace {

// The row every test edits: SetUp makes it the current person and a man born 1550, and the parent
// lists leave it out while it is current.
constexpr int32_t Edited = 1400;

// The row ids of the first count entries (a person list entry has the same shape).
std::vector<int32_t> Ids(const BrowserEntry* entries, int32_t count) {
    // Only column 0 of each entry is read, and entries past count are ignored, so a list's
    // terminator and leftover rows never reach the comparison.
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i) ids.push_back(entries[i][0]);
    return ids;
}

// Middle of a skill-list slot, a formation line, a slot of the skills panel.
std::string SkillSlot(int slot) { return Click(30 + 160 * (slot / 20) + 5, 40 + 20 * (slot % 20) + 5); }
std::string FormationLine(int line) { return Click(20, 40 + 20 * line + 5); }
// Panel columns are 150 pixels apart from x 30 and rows 20 apart from y 60, so PanelSlot(1, 1)
// clicks (185, 85), the second tactic slot.
std::string PanelSlot(int column, int row) { return Click(30 + 150 * column + 5, 60 + 20 * row + 5); }
// The right click at (600, 300) lies away from every slot and line, so it tests leaving a screen
// rather than choosing from it.
const std::string NextPage = Click(75, 455), LeftArrow = Key("left"), RightClick = Click(600, 300, "rbutton");

class PickerTest : public HeadlessShell {
protected:
    // Sized for the largest list each lister can fill; tests fill them with 0x5a first, so any
    // entry a lister leaves unwritten shows up.
    PersonListEntry People[PersonListCapacity];
    BrowserEntry List[SkillListCapacity];

    void SetUp() override {
        HeadlessShell::SetUp();
        // The tables are globals; zeroing them gives each test rows with birth year 0, which the
        // lists treat as not in use.
        memset(PersonTable, 0, sizeof PersonTable);
        memset(PersonSkillTable, 0, sizeof PersonSkillTable);
        memset(AffinityMatrix, 0, sizeof AffinityMatrix);
        memset(KinshipMatrix, 0, sizeof KinshipMatrix);
        memset(&SkillTable, 0, sizeof SkillTable);
        memset(&FormationTable, 0, sizeof FormationTable);
        for (int s = 0; s < SkillRows; ++s) snprintf(SkillTable.Name[s], NameCellBytes, "skill%d", s);
        for (int f = 0; f < FormationRows; ++f) snprintf(FormationTable.Name[f], NameCellBytes, "form%d", f);
        CurrentPersonId = Edited;
        Person(Edited, 0);
    }

    // Resets only the headless shell between scripted runs; the tables the test filled stay as
    // they are, which PickerTest::SetUp would wipe.
    void Restart() {
        HeadlessShell::TearDown();
        HeadlessShell::SetUp();
    }

    // A birth year of 0 or below keeps the row out of the lists, as rows 23 and 24 below show.
    static void Person(int32_t id, int32_t sex, int32_t birthYear = 1550) {
        PersonTable[id][BirthYear] = birthYear;
        PersonTable[id][Sex] = sex;
    }

    // Effect 1 and rank must be nonzero for a skill to be offered; type picks the slot category
    // and group the listing order.
    static void Skill(int32_t id, int32_t group, int32_t effect, int32_t rank, int32_t type) {
        SkillTable.Param[id][SkillListGroup] = group;
        SkillTable.Param[id][SkillEffect1] = effect;
        SkillTable.Param[id][SkillRank] = rank;
        SkillTable.Param[id][SkillType] = type;
    }

    template <typename Screen>
    auto Run(const std::string& script, Screen screen) {
        // EXPECT rather than ASSERT, so the screen still runs and its result is returned to the
        // caller's own check.
        EXPECT_TRUE(HeadlessSetScript(script.c_str())) << HeadlessScriptError();
        auto result = screen();
        EXPECT_STREQ(HeadlessScriptError(), "");
        return result;
    }
};

TEST_F(PickerTest, ParentCandidatesByItem) {
    // A spouse counts whichever side names it: 10 through the edited person's SpouseId, 11 through
    // its own.
    PersonTable[Edited][SpouseId] = 10;  // the edited person's own spouse
    Person(10, 1);
    Person(11, 1);
    PersonTable[11][SpouseId] = Edited;  // names the edited person as spouse
    Person(12, 0);
    PersonTable[12][FatherId] = Edited;  // children, adopted ones included
    Person(13, 1);
    PersonTable[13][MotherId] = Edited;
    Person(14, 0);
    PersonTable[14][AdoptiveParentId] = Edited;
    Person(20, 0);
    Person(21, 1);
    Person(22, 2);       // neither man nor woman
    Person(23, 0, 0);    // not in use
    Person(24, 1, -5);   // not in use
    // Rows 1999 and 2000 mark the top edge: the last person row is listed, the spare row past it
    // never is.
    Person(1999, 0);     // the last person slot
    Person(2000, 0);     // a spare row, never a person
    const struct {
        const char* Item;
        int32_t Sex;
        std::vector<int32_t> Ids;
    } cases[] = {
        // Father and mother: exactly that sex, whatever the family.
        {"父親", 0, {12, 14, 20, 1999}},
        {"母親", 1, {10, 11, 13, 21}},
        // Adoptive parent: anyone in use but children and spouses.
        {"義親", AnySex, {20, 21, 22, 1999}},
        {"sex 2", 2, {22}},
    };
    for (const auto& c : cases) {
        // After the call, the terminator and every column from 5 on must be 0 in all
        // PersonListCapacity entries, so the lister clears the whole buffer, not just the rows it
        // lists.
        memset(People, 0x5a, sizeof People);
        const int32_t count = ListParentCandidates(c.Sex, People);
        EXPECT_EQ(Ids(People, count), c.Ids) << c.Item;
        EXPECT_EQ(People[count][0], 0) << c.Item;  // ends the list
        for (int32_t i = 0; i < PersonListCapacity; ++i)
            for (int k = 5; k < PersonListEntryInts; ++k) ASSERT_EQ(People[i][k], 0) << c.Item;
    }
}

TEST_F(PickerTest, ParentCandidatesCarryTheEditedPersonsRelations) {
    Person(20, 0);
    Person(30, 0);
    AffinityMatrix[Edited][20] = 77;
    AffinityMatrix[20][Edited] = 11;  // the other direction is not shown
    KinshipMatrix[Edited][20] = 5;
    KinshipMatrix[Edited][30] = 36;  // the highest code the derivation gives
    AffinityMatrix[Edited][30] = 999;
    ASSERT_EQ(ListParentCandidates(0, People), 2);
    // Nobody is acquainted with anybody ([3] is 0).
    const int32_t expected[2][5] = {{20, 0, 77, 0, 5}, {30, 0, 999, 0, 36}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 5; ++k) EXPECT_EQ(People[i][k], expected[i][k]) << i << " " << k;

    // With no person row to edit there is nothing to read the relations from.
    for (int32_t edited : {0, -3, PersonRows, 1 << 30}) {
        CurrentPersonId = edited;
        ASSERT_EQ(ListParentCandidates(AnySex, People), 3) << edited;
        for (int i = 0; i < 3; ++i)
            for (int k = 2; k < 5; ++k) EXPECT_EQ(People[i][k], 0) << edited;
    }
}

// The start-up derivation may still be running when a parent picker opens:
// the candidates carry its finished results.
TEST_F(PickerTest, ParentCandidatesWaitForTheStartUpDerivation) {
    Person(20, 0, 1500);
    Person(21, 1, 1525);  // Edited's older sister
    PersonTable[Edited][FatherId] = PersonTable[21][FatherId] = 20;
    StartKinshipDerivation();
    ASSERT_EQ(ListParentCandidates(AnySex, People), 2);
    // 20 is the father of both, so code 1; 21 shares that father and is born 25 years before the
    // edited person, so code 4.
    const int32_t expected[2][5] = {{20, 0, 0, 0, 1}, {21, 0, 0, 0, 4}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 5; ++k) EXPECT_EQ(People[i][k], expected[i][k]) << i << " " << k;
}

TEST_F(PickerTest, PickPersonRunsThePersonListOnTheCandidates) {
    // 25 men (two pages of the list), a woman, a person of sex 2, a child.
    for (int32_t p = 100; p < 125; ++p) Person(p, 0);
    Person(200, 1);
    Person(201, 2);
    Person(202, 1);
    PersonTable[202][MotherId] = Edited;
    // The friendship sort puts 110 first among the men, and for the adoptive list 201 of sex 2, at
    // 95, ahead of every man.
    AffinityMatrix[Edited][110] = 90;  // the friendliest of the men
    AffinityMatrix[Edited][201] = 95;
    const std::string ViewButton = Click(120, 455);
    const std::string FriendshipHeader = Click(265, 15);
    auto row = [](int i) { return Click(25, 40 + 20 * i + 5); };
    const struct {
        const char* Name;
        int32_t Sex;
        std::string Script;
        int32_t Chosen;
        int32_t View;
        int32_t FirstShown;
    } cases[] = {
        {"father: the second row", 0, row(1), 101, 1, 100},
        {"father: right click leaves with 0", 0, RightClick, 0, 1, 100},
        {"father: view 2 sorted by friendship", 0, ViewButton + FriendshipHeader + row(0), 110, 2, 110},
        {"adoptive: view 2 sorted by friendship", AnySex, ViewButton + FriendshipHeader + row(0), 201, 2, 201},
        {"mother", 1, row(1), 202, 1, 200},
    };
    for (const auto& c : cases) {
        Restart();
        EXPECT_EQ(Run(c.Script, [&] { return PickPerson(c.Sex); }), c.Chosen) << c.Name;
        // What the list drew in its last frame.
        EXPECT_EQ(ShownPersonList.Open, 0) << c.Name;
        EXPECT_EQ(ShownPersonList.View, c.View) << c.Name;
        EXPECT_EQ(ShownPersonList.PersonIds[0], c.FirstShown) << c.Name;
        const int32_t count = ListParentCandidates(c.Sex, People);
        EXPECT_EQ(ShownPersonList.Count, count) << c.Name;
        // Twenty rows a page: 25 men give (25 - 1) / 20 = 1, the second page; 2 mothers give page
        // 0.
        EXPECT_EQ(ShownPersonList.LastPage, (count - 1) / 20) << c.Name;
    }
}

TEST_F(PickerTest, FormationsOfferedByTheFirstUnitsPriority) {
    FormationTable.Param[2][UnitPriority] = 1;
    // Only unit 0's priority counts; a positive one is needed, so 4 at -1 is left out, and rows 0
    // and 50 are never offered.
    FormationTable.Param[3][FormationUnitFields + UnitPriority] = 5;  // unit 1 only: not offered
    FormationTable.Param[4][UnitPriority] = -1;
    FormationTable.Param[49][UnitPriority] = 9;
    FormationTable.Param[50][UnitPriority] = 9;  // spare row
    FormationTable.Param[0][UnitPriority] = 9;   // row 0 is no formation
    memset(List, 0x5a, sizeof(BrowserEntry) * FormationListCapacity);
    const int32_t count = ListFormations(List);
    EXPECT_EQ(Ids(List, count), (std::vector<int32_t>{2, 49}));
    EXPECT_EQ(List[count][0], 0);
    EXPECT_EQ(List[0][1], 0);  // nothing is disabled
}

TEST_F(PickerTest, EveryListedFormationCanBeChosen) {
    // 25 selectable formations among others that are not.
    for (int f = 1; f <= 30; ++f)
        if (f != 4 && f != 9 && f != 17 && f != 26 && f != 28) FormationTable.Param[f][UnitPriority] = 1;
    const struct {
        const char* Name;
        std::string Script;
        int32_t Chosen;
    } cases[] = {
        {"first", FormationLine(0), 1},
        {"the 25th, after 次項", NextPage + FormationLine(4), 30},
        {"the 25th, after the left arrow", LeftArrow + FormationLine(4), 30},
        {"the 21st", NextPage + FormationLine(0), 24},
        {"right click", NextPage + RightClick, 0},
    };
    for (const auto& c : cases) {
        Restart();
        EXPECT_EQ(Run(c.Script, PickFormation), c.Chosen) << c.Name;
        // The indicator read "page / 2".
        EXPECT_EQ(ShownBrowser.Screen, ShownFormations) << c.Name;
        EXPECT_EQ(ShownBrowser.LastPage, 1) << c.Name;
    }
}

TEST_F(PickerTest, SkillsOfferedBySlotCategoryGroupsDescending) {
    Skill(5, 0, 1, 1, 1);
    Skill(6, 11, 1, 1, 4);
    Skill(7, 3, 1, 1, 1);
    Skill(8, 11, 1, 1, 0);
    Skill(9, 3, 0, 1, 1);     // no first effect
    Skill(10, 3, 1, 0, 1);    // no rank
    Skill(11, 3, 1, -1, 1);   // any rank but 0
    Skill(12, 3, 1, 1, 3);    // type 3 is never offered
    Skill(13, 12, 1, 1, 1);   // no listing group
    Skill(14, 11, 1, 1, 2);
    Skill(299, 0, 7, 2, 2);
    Skill(300, 11, 1, 1, 1);  // spare row
    // These ids are left out of every list even though their parameters would qualify them as
    // tactics.
    for (int32_t never : {19, 62, 63, 65, 187, 201, 202, 203}) Skill(never, 11, 1, 1, 1);
    Skill(20, 11, 1, 1, 1);
    const struct {
        const char* Slots;
        int32_t Category;
        std::vector<int32_t> Ids;
    } cases[] = {
        {"特技", SpecialSkillSlots, {8}},
        {"戦術", TacticSlots, {6, 20, 7, 11, 5}},
        {"秘技", SecretArtSlots, {14, 299}},
        {"no category", 3, {}},
    };
    for (const auto& c : cases) {
        memset(List, 0x5a, sizeof List);
        const int32_t count = ListSkills(c.Category, List);
        EXPECT_EQ(Ids(List, count), c.Ids) << c.Slots;
        EXPECT_EQ(List[count][0], 0) << c.Slots;
    }
}

TEST_F(PickerTest, EightyOneSkillsMakeTwoPages) {
    // 81 tactics of one group list in id order, 80 to a page: SkillSlot(79) is column 3, row 19,
    // clicked at (515, 425), which holds 179; 180 opens the second page, and 次項 twice wraps back
    // to the first.
    for (int s = 100; s < 181; ++s) Skill(s, 5, 1, 1, 1);
    const struct {
        const char* Name;
        std::string Script;
        int32_t Chosen;
    } cases[] = {
        {"first page", SkillSlot(79), 179},
        {"second page after 次項", NextPage + SkillSlot(0), 180},
        {"second page after the left arrow", LeftArrow + SkillSlot(0), 180},
        {"back to the first after 次項 twice", NextPage + NextPage + SkillSlot(0), 100},
    };
    for (const auto& c : cases) {
        Restart();
        EXPECT_EQ(Run(c.Script, [] { return PickSkill(TacticSlots); }), c.Chosen) << c.Name;
    }
}

TEST_F(PickerTest, SkillsPanelSlotsInThreeColumns) {
    // Names filling their cell with no terminator and skill ids outside the table must still draw.
    memset(SurnameTable[Edited], 'S', NameCellBytes);  // names with no terminator
    memset(GivenNameTable[Edited], 'G', NameCellBytes);
    PersonSkillTable[Edited][Tactic1 + 2] = SkillRows;  // no row of the table
    PersonSkillTable[Edited][SecretArt1] = -4;
    const struct {
        int X, Y, Slot;
    } cases[] = {
        {35, 65, SpecialSkill1}, {35, 165, SpecialSkill1 + 5}, {185, 65, Tactic1},  {185, 105, Tactic1 + 2},
        {185, 145, Tactic1 + 4}, {335, 65, SecretArt1},        {335, 105, SecretArt1 + 2},
        {35, 185, -1},           {185, 165, -1},                {335, 125, -1},       {40, 15, -1},
    };
    for (const auto& c : cases) {
        MouseX = c.X;
        MouseY = c.Y;
        EXPECT_EQ(DrawSkillsPanel(), c.Slot) << c.X << "," << c.Y;
    }
    MouseX = MouseY = 0;
    DrawSkillsPanel();
    ExpectedPicture expected;
    PutName(expected.Picture, 40, 10, SurnameTable[Edited]);
    PutName(expected.Picture, 140, 10, GivenNameTable[Edited]);
    PutText(expected.Picture, 30, 40, "特技");
    PutText(expected.Picture, 180, 40, "戦術");
    PutText(expected.Picture, 330, 40, "秘技");
    EXPECT_TRUE(expected.SameAsScreen(1, 10, ScreenWidth - 2, 45));

    // Slots are ordered by category: special skills before Tactic1, tactics up to SecretArt1,
    // secret arts after it.
    for (int slot = 0; slot < SkillsPanelSlots; ++slot)
        EXPECT_EQ(SkillSlotCategoryOf(slot), slot < Tactic1 ? SpecialSkillSlots : slot < SecretArt1 ? TacticSlots : SecretArtSlots);
}

TEST_F(PickerTest, SkillsPanelStoresWhatThePickerReturns) {
    Skill(40, 2, 1, 1, 1);
    Skill(41, 1, 1, 1, 4);
    Skill(42, 1, 1, 1, 2);
    Skill(43, 1, 1, 1, 0);
    // Slot 13, the third secret art, holds 5000, outside the skill table.
    const int32_t before[SkillsPanelSlots] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 5000};
    const struct {
        const char* Name;
        std::string Script;
        int Slot;
        int32_t After;
        int32_t Quit;
    } cases[] = {
        {"a tactic", PanelSlot(1, 1) + SkillSlot(1) + RightClick, Tactic1 + 1, 41, 0},
        {"a special skill", PanelSlot(0, 5) + SkillSlot(0) + RightClick, SpecialSkill1 + 5, 43, 0},
        {"right click in the picker empties the slot", PanelSlot(2, 0) + RightClick + RightClick, SecretArt1, 0, 0},
        {"a slot outside the skill table is set again", PanelSlot(2, 2) + SkillSlot(0) + RightClick, SecretArt1 + 2, 42, 0},
        {"closing the window in the picker changes nothing", PanelSlot(1, 0) + "frames 1\nclose\n", Tactic1, 7, 1},
    };
    for (const auto& c : cases) {
        Restart();
        // Each case starts again from the same 14 values, since the previous case changed one
        // slot.
        memcpy(PersonSkillTable[Edited], before, sizeof before);
        Run(c.Script, [] {
            EditSkills();
            return 0;
        });
        EXPECT_EQ(QuitFlag, c.Quit) << c.Name;
        for (int slot = 0; slot < SkillsPanelSlots; ++slot)
            EXPECT_EQ(PersonSkillTable[Edited][slot], slot == c.Slot ? c.After : before[slot]) << c.Name << " " << slot;
    }
}

}  // namespace
