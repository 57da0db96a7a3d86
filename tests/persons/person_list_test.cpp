// The person list screen, its sort and search, and the 人物編集 flow, driven
// through scripted frames in this process on small fixtures.
#include "persons/person_list.h"

#include <algorithm>
#include <climits>

#include "persons/edit_persons.h"
#include "persons/person_editor.h"
#include "shell/input_text.h"
#include "store/store.h"
#include "support/shell_fixture.h"
#include "tables/tables.h"

static PersonListEntry List[PersonListCapacity];

// What the script lines "record" saw: the list state ("grab" adds to Grabs).
static std::vector<PersonListShown> Records;

static int Hook(const char* line) {
    if (strcmp(line, "record") == 0) {
        Records.push_back(ShownPersonList);
        return 1;
    }
    if (GrabLine(line)) return 1;
    if (strcmp(line, "leave-editor") == 0) {
        // After a click on a name: when the person editor is open (the list
        // is not), a right click closes it. The script's "frames 1", "up
        // rbutton" that follow finish the click either way.
        if (!ShownPersonList.Open) HeadlessSetKey(KeyRButton, 1);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- places on the screen

static std::string Row(int i) { return Click(25, 45 + 20 * i); }
static std::string Header(int x) { return Click(x + 5, 15); }
static const std::string Previous = Click(25, 455), Next = Click(75, 455), ViewButton = Click(115, 455),
                         FindName = Click(385, 455), FindSkill = Click(445, 455), FindTactic = Click(505, 455),
                         ViewBack = Click(115, 455, "rbutton"), Leave = Click(600, 300, "rbutton"),
                         LeftKey = Key("left"), RightKey = Key("right");
static const std::string Record = "record\n", Grab = "grab\n";
// A click on a name, through the editor and back (see "leave-editor").
static std::string Visit(int i) { return Row(i) + "frames 2\nleave-editor\nframes 1\nup rbutton\nframes 2\n"; }
static std::string Text(const char* utf8) { return std::string("text ") + utf8 + "\n"; }
static std::string Repeat(const std::string& step, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += step;
    return script;
}

// ---------------------------------------------------------------- fixture

class PersonListTest : public HeadlessShell {
protected:
    BrowserPage Page{};
    int32_t View = 1;

    void SetUp() override {
        HeadlessShell::SetUp();
        // The blank state and the label tables, once (no game files here).
        static bool blanked = false;
        if (!blanked) ResetGameData();
        blanked = true;
        HeadlessSetCommandHook(Hook);
        ClearPersons();
        ListRebuildFlag = 0;
        Records.clear();
    }

    // Back to the blank persons.
    static void ClearPersons() {
        memset(PersonTable, 0, sizeof PersonTable);
        memset(PersonSkillTable, 0, sizeof PersonSkillTable);
        for (int32_t p = 0; p < PersonCount; ++p) {
            strcpy(SurnameTable[p], "－－－－－");
            strcpy(GivenNameTable[p], "－－－－－");
            BuildFullName(p);
            AffinityMatrix[p][0] = 50;
        }
    }

    static void AddPerson(int32_t p, const char* surname, const char* given, int32_t birthYear) {
        strcpy(SurnameTable[p], surname);
        strcpy(GivenNameTable[p], given);
        BuildFullName(p);
        PersonTable[p][BirthYear] = birthYear;
        PersonTable[p][DeathYear] = birthYear + 50;
    }
    // Persons 1..count, born 1500 + p.
    static void AddPersons(int32_t count) {
        for (int32_t p = 1; p <= count; ++p) AddPerson(p, "武田", "信玄", 1500 + p);
    }
    void MakeList() {
        Page.LastPage = BuildPersonList(List);
        Page.Page = 0;
        View = 1;
    }

    int32_t Browse(const std::string& script) {
        EXPECT_TRUE(HeadlessSetScript(script.c_str())) << HeadlessScriptError();
        const int32_t chosen = BrowsePersons(List, &Page, &View);
        EXPECT_STREQ(HeadlessScriptError(), "");
        return chosen;
    }
    void RunEditPersons(const std::string& script) {
        EXPECT_TRUE(HeadlessSetScript(script.c_str())) << HeadlessScriptError();
        EditPersons();
        EXPECT_STREQ(HeadlessScriptError(), "");
    }

    static std::vector<int32_t> Order(const PersonListEntry* entries) {
        std::vector<int32_t> ids;
        for (int i = 0; i < PersonListLength(entries); ++i) ids.push_back(entries[i][0]);
        return ids;
    }
    static std::vector<int32_t> Order(const PersonListShown& shown) {
        return std::vector<int32_t>(shown.PersonIds, shown.PersonIds + shown.Count);
    }

    // True when the rectangle of the picture shows the text alone on the
    // background (an empty text: nothing at all).
    static bool Shows(SurfaceHandle picture, int x, int y, int width, const char* text) {
        SurfaceHandle expected = PlatformCreateSurface(ScreenWidth, ScreenHeight);
        PlatformSelectFont(expected, LargeFont);
        PlatformSetTransparentText(expected);
        FillBox(expected, 0, 0, ScreenWidth, ScreenHeight, ColourRed(ScreenBackground),
                ColourGreen(ScreenBackground), ColourBlue(ScreenBackground));
        TextColour = ScreenInk;
        PutText(expected, x, y, text);
        // The box's border (the last column and row) is drawn with whatever
        // pen the surface holds: it is not compared.
        if (x + width > ScreenWidth - 1) width = ScreenWidth - 1 - x;
        const bool same = SameRegion(picture, expected, x, y, width, 20);
        PlatformReleaseSurface(expected);
        return same;
    }
};

// ---------------------------------------------------------------- paging and views

TEST_F(PersonListTest, PagesWrapBothWays) {
    const struct {
        const char* Name;
        int32_t Persons;
        int32_t StartPage;
        std::string Script;
        int32_t Page;
    } cases[] = {
        {"21 persons: 次項 once", 21, 0, Next, 1},
        {"21 persons: 次項 twice comes back to page 1", 21, 0, Next + Next, 0},
        {"21 persons: the right arrow twice likewise", 21, 0, RightKey + RightKey, 0},
        {"21 persons: the left arrow on page 1 goes to the last", 21, 0, LeftKey, 1},
        {"21 persons: 前項 on page 1 goes to the last", 21, 0, Previous, 1},
        {"20 persons: 次項 and 前項 are grey and do nothing", 20, 0, Next + Previous, 0},
        {"20 persons: the arrows stay on the one page", 20, 0, RightKey + LeftKey, 0},
        {"no persons: one empty page", 0, 0, RightKey, 0},
        {"a page beyond the last stays until an action", 45, 9, "frames 1\n", 9},
        {"an action takes a page beyond the last to the first", 45, 9, LeftKey, 0},
        {"a page beyond any list is taken as the first", 45, 100, "frames 1\n", 0},
        {"a page below 0 is taken as the last", 45, -4, "frames 1\n", 2},
    };
    for (const auto& c : cases) {
        Restart();
        AddPersons(c.Persons);
        MakeList();
        Page.Page = c.StartPage;
        EXPECT_EQ(Browse("frames 1\n" + Record + c.Script + Record + Leave), 0) << c.Name;
        EXPECT_EQ(QuitFlag, 0) << c.Name << ": the right click left the list";
        EXPECT_EQ(Page.Page, c.Page) << c.Name;
        ASSERT_EQ(Records.size(), 2u) << c.Name;
        EXPECT_EQ(Records[0].LastPage, (c.Persons > 0 ? c.Persons - 1 : 0) / 20) << c.Name;
        EXPECT_EQ(Records[1].Page, c.Page) << c.Name;
    }
}

TEST_F(PersonListTest, TheIndicatorAndTheRowsOfAPage) {
    AddPersons(21);
    MakeList();
    // Page 1 of 2; its first row is the first person, the second page's
    // only row the 21st.
    EXPECT_EQ(Browse("frames 1\n" + Grab + Next + Grab + Row(0)), 21);
    ASSERT_EQ(Grabs.size(), 2u);
    EXPECT_TRUE(Shows(Grabs[0], 290, 450, 14, "1"));
    EXPECT_TRUE(Shows(Grabs[0], 330, 450, 14, "2"));
    EXPECT_TRUE(Shows(Grabs[1], 290, 450, 14, "2"));
    EXPECT_FALSE(Shows(Grabs[0], 20, 420, 100, ""));  // row 19 is drawn
    EXPECT_TRUE(Shows(Grabs[1], 20, 60, 100, ""));    // page 2 has one row
    Restart();
    AddPersons(21);
    MakeList();
    EXPECT_EQ(Browse(Row(19)), 20);

    // A page state no list can have is drawn as the screen takes it: no
    // list has more than 100 pages, and a page beyond the last is the first.
    Page.Page = INT_MAX;
    Page.LastPage = INT_MAX;
    DrawPersonList(List, &Page, INT_MIN);
    EXPECT_TRUE(Shows(BackBuffer, 290, 450, 14, "1"));
    EXPECT_TRUE(Shows(BackBuffer, 330, 450, 21, "100"));
}

TEST_F(PersonListTest, ViewsWrapByClickAndRightClick) {
    const struct {
        const char* Name;
        int32_t Start;
        std::string Script;
        int32_t View;
    } cases[] = {
        {"表示項目 steps forward", 1, ViewButton, 2},
        {"from view 5 to view 0", 5, ViewButton, 0},
        {"six steps come round", 1, Repeat(ViewButton, 6), 1},
        {"a right click on 表示項目 steps back", 1, ViewBack, 0},
        {"from view 0 back to view 5", 0, ViewBack, 5},
        {"the Z key does nothing", 1, Key("z"), 1},
        {"a view outside 0..5 is taken as wrapped", 9, "frames 1\n", 0},
    };
    for (const auto& c : cases) {
        Restart();
        AddPersons(3);
        MakeList();
        View = c.Start;
        EXPECT_EQ(Browse(c.Script + Record + Leave), 0) << c.Name;
        EXPECT_EQ(QuitFlag, 0) << c.Name;
        EXPECT_EQ(View, c.View) << c.Name;
        ASSERT_FALSE(Records.empty());
        EXPECT_EQ(Records.back().View, c.View) << c.Name;
        EXPECT_EQ(Records.back().Open, 1);
    }
    EXPECT_EQ(ShownPersonList.Open, 0);
}

// ---------------------------------------------------------------- sorting

TEST_F(PersonListTest, BirthYearThenCommandKeepsBirthOrderAmongEquals) {
    // Persons 1..6: birth years and commands; 3 and 5 have no death year.
    const int32_t births[] = {0, 1550, 1520, 1540, 1530, 1510, 1560};
    const int32_t commands[] = {0, 70, 90, 70, 50, 70, 90};
    for (int32_t p = 1; p <= 6; ++p) {
        AddPerson(p, "上杉", "謙信", births[p]);
        PersonTable[p][Command] = commands[p];
    }
    PersonTable[3][DeathYear] = 0;
    PersonTable[5][DeathYear] = 0;
    MakeList();
    View = 2;
    Browse(Header(595) + Record + ViewButton + ViewButton + ViewButton + ViewButton + ViewButton + Header(240) +
           Record + Leave);
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Order(Records[0]), (std::vector<int32_t>{5, 2, 4, 3, 1, 6}));
    EXPECT_EQ(Order(List), (std::vector<int32_t>{2, 6, 5, 3, 1, 4}));
    EXPECT_EQ(Page.Page, 0);
}

TEST_F(PersonListTest, StaminaAndMagistrateEachSortByTheirOwnField) {
    // Stamina 10, 30, 20, 30; field 72: 5, 1, 9, 1.
    const int32_t stamina[] = {0, 10, 30, 20, 30}, magistrate[] = {0, 5, 1, 9, 1};
    for (int32_t p = 1; p <= 4; ++p) {
        AddPerson(p, "織田", "信長", 1534);
        PersonTable[p][Stamina] = stamina[p];
        PersonTable[p][ListSortKey] = magistrate[p];
    }
    PersonTable[2][DeathYear] = 0;
    MakeList();
    // 体力 in view 1, then 奉行 in view 0 (ties keep the Stamina order).
    Browse(Header(200) + Record + ViewBack + Header(555) + Record + Leave);
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Order(Records[0]), (std::vector<int32_t>{2, 4, 3, 1}));
    EXPECT_EQ(Order(List), (std::vector<int32_t>{3, 1, 2, 4}));
}

TEST_F(PersonListTest, EveryHeaderSortsByItsColumn) {
    // Headers by view and x, with the column's key; the fields of the
    // persons differ, so each key gives an order of its own.
    const struct {
        int32_t View;
        int X;
        int32_t Key;
    } headers[] = {
        {0, 10, 0},   {0, 160, 2},  {0, 275, 3},  {0, 400, 4},  {0, 455, 20}, {0, 515, 5},  {0, 555, 34},
        {1, 160, 22}, {1, 200, 21}, {1, 240, 6},  {1, 280, 7},  {1, 320, 8},  {1, 360, 9},  {1, 400, 15},
        {1, 440, 10}, {1, 480, 11}, {1, 520, 12}, {1, 560, 13}, {1, 600, 14}, {2, 160, 16}, {2, 210, 17},
        {2, 260, 18}, {2, 310, 29}, {2, 425, 30}, {2, 465, 31}, {2, 595, 32}, {3, 160, 23}, {3, 220, 24},
        {3, 280, 25}, {3, 340, 26}, {3, 400, 27}, {3, 460, 28}, {5, 510, 33},
    };
    const char* const names[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
    for (const auto& h : headers) {
        Restart();
        for (int32_t p = 1; p <= 10; ++p) {
            AddPerson(p, names[(p * 3) % 10], "", 1500 + (p * 7) % 10);
            for (int field = 2; field < PersonFieldsInUse; ++field)
                if (field != BirthYear) PersonTable[p][field] = (int32_t)((p * 2654435761u + field * 40503u) >> 7) % 23;
            PersonTable[p][SuperiorId] = 1 + (p * 3) % 10;
            PersonTable[p][LoyaltyTargetId] = 0;
            AffinityMatrix[p][PersonTable[p][SuperiorId]] = (p * 13) % 17;
        }
        MakeList();
        for (int i = 0; i < 10; ++i) {
            List[i][2] = (i * 5) % 7;
            List[i][3] = (i * 3) % 4;
            List[i][4] = (i * 7) % 9;
        }
        PersonListEntry expected[PersonListCapacity];
        memcpy(expected, List, sizeof List);
        SortPersonList(expected, h.Key);
        View = h.View;
        Browse(Header(h.X) + Leave);
        EXPECT_EQ(Order(List), Order(expected)) << "view " << h.View << ", header at " << h.X;
        EXPECT_NE(Order(List), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))
            << "view " << h.View << ", header at " << h.X;
    }
}

// A sort or a search on page 3 leaves the list on page 3, showing entries
// 41..60 of the new order: its first row picks the 41st person.
TEST_F(PersonListTest, SortAndSearchKeepThePage) {
    const struct {
        const char* Name;
        std::string Script;
        bool Sorts;  // else a search for 信玄
    } cases[] = {
        {"a header sorts by 軍采", Header(240), true},
        {"a name search moves the 信玄s to the front", Text(u8"信玄") + FindName, false},
    };
    for (const auto& c : cases) {
        Restart();
        for (int32_t p = 1; p <= 70; ++p) {
            AddPerson(p, "武田", p % 3 == 0 ? "信玄" : "勝頼", 1500 + p);
            PersonTable[p][Command] = p % 4;
        }
        MakeList();
        std::vector<int32_t> order = Order(List);
        if (c.Sorts) {
            SortPersonList(List, SortByCommand);
            order = Order(List);
            MakeList();
        } else {
            std::stable_partition(order.begin(), order.end(), [](int32_t p) { return p % 3 == 0; });
        }
        ASSERT_NE(order, Order(List)) << c.Name;
        const int32_t chosen = Browse(Next + Next + c.Script + Record + Grab + Row(0));
        EXPECT_EQ(Order(List), order) << c.Name;
        ASSERT_EQ(Records.size(), 1u);
        EXPECT_EQ(Records[0].Page, 2) << c.Name;
        EXPECT_TRUE(Shows(Grabs[0], 290, 450, 14, "3")) << c.Name;
        EXPECT_EQ(chosen, order[40]) << c.Name;
    }
}

// ---------------------------------------------------------------- searching

TEST_F(PersonListTest, SearchMovesMatchesToTheFront) {
    // Full names of eight full-width characters; 家 at character 1..8.
    const char* const names[] = {nullptr, "家一二三四五七八", "一家二三四五七八", "一二三四五六家八",
                                 "一二三四五六七家", "一二三四五六七八"};
    const struct {
        const char* Name;
        std::string Script;
        std::vector<int32_t> Order;
    } cases[] = {
        {"家 among the first seven characters, not the eighth", Text(u8"家") + FindName, {3, 2, 1, 5, 4}},
        {"a half-width text matches nothing here", Text("a") + FindName, {5, 4, 3, 2, 1}},
        {"an empty text keeps the order", Text("") + FindName, {5, 4, 3, 2, 1}},
        {"a cancelled prompt keeps the order", "cancel-text\n" + FindName, {5, 4, 3, 2, 1}},
        {"a cancel after a search does not search again",
         Text(u8"家") + FindName + Header(10) + "cancel-text\n" + FindName,
         {2, 3, 4, 5, 1}},
        {"a special skill: 剣 in 剣聖 and 神剣", Text(u8"剣") + FindSkill, {5, 4, 2, 3, 1}},
        {"a special skill no one has keeps the order", Text(u8"忍") + FindSkill, {5, 4, 3, 2, 1}},
        {"a tactic: 陣", Text(u8"陣") + FindTactic, {5, 3, 4, 2, 1}},
    };
    for (const auto& c : cases) {
        Restart();
        strcpy(SkillTable.Name[1], "剣聖");
        strcpy(SkillTable.Name[2], "神剣");
        strcpy(SkillTable.Name[3], "鉄壁陣");
        strcpy(SkillTable.Name[4], "火計");
        for (int32_t p = 1; p <= 5; ++p) AddPerson(p, "", names[p], 1500);
        // Skills: 4 has 剣聖 in its last slot, 2 神剣, 5 火計 and 剣聖; a
        // skill index outside the table is skipped.
        PersonSkillTable[4][SpecialSkill1 + 5] = 1;
        PersonSkillTable[2][SpecialSkill1] = 2;
        PersonSkillTable[5][SpecialSkill1] = 4;
        PersonSkillTable[5][SpecialSkill1 + 1] = 1;
        PersonSkillTable[1][SpecialSkill1] = 100000;
        PersonSkillTable[3][Tactic1 + 4] = 3;
        PersonSkillTable[5][Tactic1] = 3;
        PersonSkillTable[1][Tactic1] = -2;
        PersonSkillTable[2][SpecialSkill1 + 6] = 1;  // the first tactic slot, not a special skill
        MakeList();
        // Start from the reverse order, to see that matches keep theirs.
        for (int i = 0; i < 5; ++i) List[i][0] = 5 - i;
        Page.Page = 0;
        Browse(c.Script + Leave);
        EXPECT_EQ(Order(List), c.Order) << c.Name;
        EXPECT_EQ(QuitFlag, 0) << c.Name;
    }
    EXPECT_EQ(HeadlessTextDialogCount(), 1);
}

// ---------------------------------------------------------------- what the rows show

TEST_F(PersonListTest, ValuesOutsideTheirTablesShowNothingAndSortAsIndexZero) {
    // Person 1 links far outside the tables and every index of it lies
    // outside its table; 2 is ordinary; 3 has no superior; 4's full name
    // fills its cell without a terminator.
    AddPerson(1, "北条", "氏康", 1515);
    AddPerson(2, "今川", "義元", 1519);
    AddPerson(3, "斎藤", "道三", 1494);
    AddPerson(4, "", "", 1500);
    memset(FullNameTable[4], 'X', NameCellBytes);
    int32_t* odd = PersonTable[1];
    odd[SuperiorId] = 1000000000;
    odd[LoyaltyTargetId] = INT_MAX;
    odd[FactionId] = 400;
    odd[LocationCastleId] = -1;
    odd[OriginCastleId] = CastleRows;
    odd[Standing] = 5;
    odd[MilitaryRank] = -7;
    for (int g = InfantryGrade; g <= NavyGrade; ++g) odd[g] = 16 + g;
    odd[FormationId] = FormationRows;
    for (int s = 0; s < SpecialSkillCount + TacticCount; ++s) PersonSkillTable[1][s] = s % 2 ? -1 : SkillRows;
    PersonTable[2][SuperiorId] = 3;
    AffinityMatrix[1][0] = 60;
    AffinityMatrix[2][3] = 55;
    AffinityMatrix[3][0] = 70;

    // Loyalty: 1 reads column 0 (60), 2 its superior (55), 3 and 4 column 0
    // (70, 50).
    MakeList();
    SortPersonList(List, SortByLoyalty);
    EXPECT_EQ(Order(List), (std::vector<int32_t>{3, 1, 2, 4}));
    // Superior names: 1, 3 and 4 sort as person 0's dashes, before 2's 斎藤道三.
    MakeList();
    SortPersonList(List, SortBySuperiorName);
    EXPECT_EQ(Order(List), (std::vector<int32_t>{1, 3, 4, 2}));

    MakeList();
    List[0][3] = 7;
    List[0][4] = 5000;
    const struct {
        int32_t View;
        int X;
        int Width;
    } nothing[] = {
        {0, 160, 112}, {0, 275, 112}, {0, 400, 50}, {0, 455, 55}, {0, 520, 30}, {1, 450, 30}, {1, 490, 30},
        {1, 530, 30},  {1, 570, 30},  {1, 610, 30}, {2, 160, 50}, {2, 210, 50}, {2, 310, 112}, {2, 465, 112},
        {4, 160, 480}, {5, 160, 480},
    };
    for (const auto& cell : nothing) {
        DrawPersonList(List, &Page, cell.View);
        EXPECT_TRUE(Shows(BackBuffer, cell.X, 40, cell.Width, "")) << "view " << cell.View << " at " << cell.X;
    }
    // The other rows show their values: 2's loyalty and superior, 3's dashes;
    // a friendship of 999 or more shows as dashes.
    DrawPersonList(List, &Page, 0);
    EXPECT_TRUE(Shows(BackBuffer, 520, 60, 30, "55"));
    EXPECT_TRUE(Shows(BackBuffer, 520, 80, 30, "---"));
    const struct {
        int Row;
        int32_t Friendship;
        const char* Shown;
    } friendships[] = {{1, 998, "998"}, {2, 999, "---"}, {3, 1000, "---"}};
    for (const auto& f : friendships) List[f.Row][2] = f.Friendship;
    DrawPersonList(List, &Page, 2);
    EXPECT_TRUE(Shows(BackBuffer, 310, 60, 112, "斎藤道三"));
    EXPECT_TRUE(Shows(BackBuffer, 310, 80, 112, "無し"));
    for (const auto& f : friendships)
        EXPECT_TRUE(Shows(BackBuffer, 270, 40 + 20 * f.Row, 40, f.Shown)) << "友好 " << f.Friendship;
}

// The spare rows at the end of the skill, formation and castle tables are
// inside their tables: the views show their names and the searches match
// them. Persons 1 and 2 hold the first spare rows, 2 and 3 the last ones.
TEST_F(PersonListTest, SpareTableRowsShowAndMatchTheirNames) {
    strcpy(SkillTable.Name[SkillRowsInUse], "予備技");
    strcpy(SkillTable.Name[SkillRows - 1], "末尾技");
    strcpy(FormationTable.Name[FormationRowsInUse], "予備陣");
    strcpy(CastleTable.Name[CastleRowsInUse], "予備城");
    strcpy(CastleTable.Name[CastleRows - 1], "末尾城");
    const auto addPersons = [] {
        AddPerson(1, "北条", "氏康", 1515);
        AddPerson(2, "今川", "義元", 1519);
        AddPerson(3, "斎藤", "道三", 1494);
        PersonTable[1][LocationCastleId] = CastleRowsInUse;
        PersonTable[2][OriginCastleId] = CastleRows - 1;
        PersonTable[1][FormationId] = FormationRowsInUse;
        PersonSkillTable[2][SpecialSkill1 + 2] = SkillRowsInUse;
        PersonSkillTable[3][Tactic1 + 1] = SkillRows - 1;
    };
    addPersons();
    MakeList();

    const struct {
        int32_t View;
        int X, Row;
        const char* Shown;  // nullptr: a name in the small font, compared as not blank
    } shown[] = {
        {0, 275, 0, "予備城"}, {2, 465, 1, "末尾城"}, {4, 305, 1, nullptr}, {5, 235, 2, nullptr}, {5, 515, 0, nullptr},
    };
    for (const auto& cell : shown) {
        DrawPersonList(List, &Page, cell.View);
        const int y = 40 + 20 * cell.Row;
        if (cell.Shown)
            EXPECT_TRUE(Shows(BackBuffer, cell.X, y, 112, cell.Shown)) << "view " << cell.View << " at " << cell.X;
        else
            EXPECT_FALSE(Shows(BackBuffer, cell.X, y, 60, "")) << "view " << cell.View << " at " << cell.X;
    }

    const struct {
        const char* Name;
        std::string Script;
        std::vector<int32_t> Order;
    } searches[] = {
        {"special skills: skill 300", Text(u8"予備") + FindSkill, {2, 1, 3}},
        {"tactics: skill 301", Text(u8"末尾") + FindTactic, {3, 1, 2}},
        {"special skills do not look at tactics", Text(u8"末尾") + FindSkill, {1, 2, 3}},
    };
    for (const auto& c : searches) {
        Restart();
        addPersons();
        MakeList();
        Browse(c.Script + Leave);
        EXPECT_EQ(Order(List), c.Order) << c.Name;
    }
}

// ---------------------------------------------------------------- 人物編集

TEST_F(PersonListTest, EditPersonsShowsNoRelationInViewTwo) {
    AddPersons(3);
    RunEditPersons(ViewButton + Grab + Leave);
    ASSERT_EQ(Grabs.size(), 1u);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(Shows(Grabs[0], 160, 40 + 20 * row, 50, "未知")) << row;
        EXPECT_TRUE(Shows(Grabs[0], 210, 40 + 20 * row, 50, "無し")) << row;
        EXPECT_TRUE(Shows(Grabs[0], 270, 40 + 20 * row, 40, "0")) << row;
    }
    EXPECT_TRUE(Shows(Grabs[0], 20, 100, 100, ""));
    EXPECT_EQ(QuitFlag, 0);
}

TEST_F(PersonListTest, EditPersonsKeepsOrderPageAndViewAcrossTheEditor) {
    AddPersons(45);
    for (int32_t p = 1; p <= 45; ++p) PersonTable[p][Command] = p % 4;
    // Sort by 軍采 in view 1, go to page 2, view 3, open the 23rd listed
    // person and come back.
    RunEditPersons(Header(240) + Next + ViewButton + ViewButton + Record + Visit(2) + Record + Leave);
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Records[0].Page, 1);
    EXPECT_EQ(Records[0].View, 3);
    EXPECT_EQ(Records[0].LastPage, 2);
    EXPECT_EQ(Records[1].Open, 1);
    EXPECT_EQ(Records[1].Page, 1);
    EXPECT_EQ(Records[1].View, 3);
    EXPECT_EQ(Order(Records[1]), Order(Records[0]));
    EXPECT_EQ(CurrentPersonId, Records[0].PersonIds[22]);
    EXPECT_EQ(Records[0].PersonIds[0], 3);
    EXPECT_EQ(ShownPersonList.Open, 0);
}

TEST_F(PersonListTest, EditPersonsRebuildsWhenTheEditorAsks) {
    AddPersons(45);
    for (int32_t p = 1; p <= 45; ++p) PersonTable[p][Command] = p % 4;
    // The list sorted by 軍采, on page 2 in view 2. A visit to the editor
    // keeps it; then three birth years are cleared and one set, and the
    // flag asks for a rebuild (as the editor does when it changed a birth
    // year): after the next visit the list is back in ascending order with
    // its new last page, on the same page and view.
    struct Edit {
        static int Hook(const char* line) {
            if (strcmp(line, "edit-birth-years") != 0) return ::Hook(line);
            PersonTable[45][BirthYear] = 0;
            PersonTable[44][BirthYear] = 0;
            PersonTable[30][BirthYear] = 0;
            PersonTable[46][BirthYear] = 1600;
            ListRebuildFlag = 1;
            return 1;
        }
    };
    HeadlessSetCommandHook(Edit::Hook);
    RunEditPersons(Header(240) + ViewButton + Next + Record + Visit(0) + "edit-birth-years\n" + Visit(0) + Record +
                   Leave);
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Records[0].LastPage, 2);
    EXPECT_EQ(Records[0].PersonIds[0], 3);
    EXPECT_EQ(Records[1].LastPage, 2);
    EXPECT_EQ(Records[1].Page, 1);
    EXPECT_EQ(Records[1].View, 2);
    std::vector<int32_t> expected;
    for (int32_t p = 1; p <= 46; ++p)
        if (p != 45 && p != 44 && p != 30) expected.push_back(p);
    EXPECT_EQ(Order(Records[1]), expected);
    EXPECT_EQ(ListRebuildFlag, 0);
}

// A rebuild that shortens the list below the page kept: the list comes back
// on that page, empty, with its indicator, and the user's first action wraps
// the page as any page change does.
TEST_F(PersonListTest, ARebuildShrinkingTheListShowsTheKeptPageUntilTheFirstAction) {
    struct Edit {
        static int Hook(const char* line) {
            if (strcmp(line, "remove-one") != 0) return ::Hook(line);
            PersonTable[41][BirthYear] = 0;
            ListRebuildFlag = 1;
            return 1;
        }
    };
    const struct {
        const char* Name;
        std::string Action;
        int32_t Page;
    } cases[] = {
        {"no action: the kept page stays", "frames 3\n", 2},
        {"次項 goes past the last page to the first", Next, 0},
        {"the left arrow goes to the last page", LeftKey, 1},
        {"a sort wraps the page to the first", Header(10), 0},
    };
    for (const auto& c : cases) {
        Restart();
        AddPersons(41);
        Records.clear();
        HeadlessSetCommandHook(Edit::Hook);
        // Page 3 of 3 holds person 41 alone; the editor takes it out of use.
        RunEditPersons(Previous + "remove-one\n" + Visit(0) + Record + Grab + c.Action + Record + Leave);
        ASSERT_EQ(Records.size(), 2u) << c.Name;
        EXPECT_EQ(Records[0].Open, 1) << c.Name;
        EXPECT_EQ(Records[0].Page, 2) << c.Name;
        EXPECT_EQ(Records[0].LastPage, 1) << c.Name;
        EXPECT_EQ(Records[0].Count, 40) << c.Name;
        ASSERT_EQ(Grabs.size(), 1u) << c.Name;
        EXPECT_TRUE(Shows(Grabs[0], 290, 450, 14, "3")) << c.Name;
        EXPECT_TRUE(Shows(Grabs[0], 330, 450, 14, "2")) << c.Name;
        EXPECT_TRUE(Shows(Grabs[0], 20, 40, 600, "")) << c.Name << ": rows are drawn";
        EXPECT_EQ(Records[1].Page, c.Page) << c.Name;
    }
}
