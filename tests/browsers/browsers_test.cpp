// The skill and formation browsers: what a frame shows and where, and the
// scripted runs that turn pages and choose.
#include "browsers/browsers.h"

#include <algorithm>

#include "support/screen_check.h"

namespace {

constexpr uint32_t Background = ScreenBackground;

// Middle of the name button in a slot of the skill list and of a line of the
// formation list; the page buttons.
std::string SkillSlot(int slot) { return Click(30 + 160 * (slot / 20) + 5, 40 + 20 * (slot % 20) + 5); }
std::string FormationLine(int line) { return Click(20, 40 + 20 * line + 5); }
// Both page buttons sit at y 455, below the last list row (row 19 spans 420 to 440), so a page
// click never also hits an entry.
const std::string PreviousPage = Click(25, 455), NextPage = Click(75, 455);
// In the scripted runs a right click leaves the browser with 0 and keeps the page it was on.
const std::string LeftArrow = Key("left"), RightArrow = Key("right"), RightClick = Click(600, 300, "rbutton");

class BrowserTest : public HeadlessShell {
protected:
    // Element [0] of an entry is the table row id, and 0 shows nothing. The formation tests also
    // treat any nonzero element [1] as a disabled entry.
    BrowserEntry Entries[SkillListCapacity];

    void SetUp() override {
        HeadlessShell::SetUp();
        // Zeroed parameters mean every skill's effect fields hold 0, so an effect test must set
        // each of its five fields itself.
        memset(&SkillTable, 0, sizeof SkillTable);
        memset(&EffectTable, 0, sizeof EffectTable);
        memset(&FormationTable, 0, sizeof FormationTable);
        for (int s = 0; s < SkillRows; ++s) snprintf(SkillTable.Name[s], NameCellBytes, "skill%d", s);
        for (int e = 0; e < EffectRows; ++e) snprintf(EffectTable.Name[e], NameCellBytes, "effect%d", e);
        for (int f = 0; f < FormationRows; ++f) snprintf(FormationTable.Name[f], NameCellBytes, "form%d", f);
        // GradeLabels is indexed by the grade value 0..15, so a unit field of 15 shows "S+" and 3
        // shows "F+". Values outside that range show nothing in the formation test.
        const char* grades[] = {"G", "G+", "F", "F+", "E", "E+", "D", "D+", "C", "C+", "B", "B+", "A", "A+", "S", "S+"};
        for (int g = 0; g < 16; ++g) snprintf(GradeLabels[g], sizeof GradeLabels[g], "%s", grades[g]);
        // Each test starts with an empty entry list. A test that calls List itself replaces it.
        List(0);
    }

    // A fresh window and input state between the scripted runs of one test.
    void Restart() {
        // Only the shell is rebuilt. The tables and Entries set up by this fixture's SetUp
        // survive, so a case's List call must come after Restart.
        HeadlessShell::TearDown();
        HeadlessShell::SetUp();
    }

    // Entries holding the row ids 1..count in order (ids may be replaced after).
    void List(int count) {
        memset(Entries, 0, sizeof Entries);
        // List(81) gives ids 1..81 in Entries[0..80], and Entries[81] onward stay 0. So on page 1
        // only slot 0 holds an entry.
        for (int i = 0; i < count; ++i) Entries[i][0] = i + 1;
    }

    // The browser runs until it returns, feeding on the script's frames. EXPECT rather than ASSERT
    // lets the browser still run if the script fails to load, and the check after the run catches
    // a script that ran out or went wrong.
    int32_t Run(int32_t (*browser)(const BrowserEntry*, BrowserPage*), const std::string& script, BrowserPage* page) {
        EXPECT_TRUE(HeadlessSetScript(script.c_str())) << HeadlessScriptError();
        const int32_t chosen = browser(Entries, page);
        EXPECT_STREQ(HeadlessScriptError(), "");
        return chosen;
    }

    // The page goes by value, so a draw cannot change the caller's page. MouseX and MouseY are the
    // globals the draw reads to decide what is under the mouse. The result is the draw's hover
    // code, and the entry index is written through index.
    int Hover(int (*draw)(const BrowserEntry*, const BrowserPage*, int32_t*), BrowserPage page, int x, int y,
              int32_t* index) {
        MouseX = x;
        MouseY = y;
        return draw(Entries, &page, index);
    }
};

// Slots run down a column first: 35,45 is slot 0, 195,45 is slot 20, and 515,425 is slot 79
// (column 3, row 19). On page 1 slot 0 is entry 80. A grey page button (LastPage 0) and a page
// outside 0..LastPage report nothing.
TEST_F(BrowserTest, SkillNamesFillFourColumnsOfTwentyColumnByColumn) {
    List(81);
    Entries[1][0] = SkillRows;  // no row of the table: shows nothing, cannot be chosen
    const struct {
        int32_t Page, LastPage;
        int X, Y;
        int Hover;
        int32_t Index;
    } cases[] = {
        {0, 1, 35, 45, BrowserHoverEntry + 0, 0},      {0, 1, 35, 65, 0, -1},
        {0, 1, 35, 425, BrowserHoverEntry + 19, 19},   {0, 1, 195, 45, BrowserHoverEntry + 20, 20},
        {0, 1, 515, 425, BrowserHoverEntry + 79, 79},  {1, 1, 35, 45, BrowserHoverEntry + 0, 80},
        {1, 1, 35, 65, 0, -1},                          {1, 1, 195, 45, 0, -1},
        {0, 1, 25, 455, BrowserHoverPrevious, -1},     {0, 1, 75, 455, BrowserHoverNext, -1},
        {0, 0, 25, 455, 0, -1},                          {0, 0, 75, 455, 0, -1},
        {-1, 1, 35, 45, 0, -1},                          {2, 1, 35, 45, 0, -1},
    };
    for (const auto& c : cases) {
        // The value 99 shows that the draw writes -1 itself when no entry is under the mouse.
        int32_t index = 99;
        EXPECT_EQ(Hover(DrawSkillBrowser, {c.Page, c.LastPage}, c.X, c.Y, &index), c.Hover)
            << c.Page << " " << c.X << "," << c.Y;
        EXPECT_EQ(index, c.Index) << c.Page << " " << c.X << "," << c.Y;
    }
}

// The chosen value is the entry's row id: page 1 slot 0 is entry 80, which holds id 81. Two right
// arrows go 0 to 1 and back to 0, so slot 5 returns id 6.
TEST_F(BrowserTest, SkillPagesTurnWrapAndChoose) {
    const struct {
        const char* Name;
        int Count;
        int32_t LastPage;
        std::string Script;
        int32_t Chosen, PageAfter;
    } cases[] = {
        {"次項 to the second page", 81, 1, NextPage + SkillSlot(0), 81, 1},
        {"前項 on the first page wraps to the second", 81, 1, PreviousPage + SkillSlot(0), 81, 1},
        {"次項 on the second page wraps to the first", 81, 1, NextPage + NextPage + SkillSlot(0), 1, 0},
        {"right arrow", 81, 1, RightArrow + SkillSlot(0), 81, 1},
        {"left arrow wraps", 81, 1, LeftArrow + SkillSlot(0), 81, 1},
        {"right arrow twice wraps", 81, 1, RightArrow + RightArrow + SkillSlot(5), 6, 0},
        {"the second page's empty slot does nothing", 81, 1, NextPage + SkillSlot(1) + SkillSlot(0), 81, 1},
        {"right click keeps the page", 81, 1, NextPage + RightClick, 0, 1},
        {"one page: arrows stay", 80, 0, RightArrow + LeftArrow + SkillSlot(79), 80, 0},
        {"one page: grey 次項 does nothing", 80, 0, NextPage + SkillSlot(0), 1, 0},
        {"empty list: only a right click leaves", 0, 0, SkillSlot(0) + NextPage + RightClick, 0, 0},
    };
    for (const auto& c : cases) {
        Restart();
        List(c.Count);
        BrowserPage page = {0, c.LastPage};
        EXPECT_EQ(Run(BrowseSkills, c.Script, &page), c.Chosen) << c.Name;
        EXPECT_EQ(page.Page, c.PageAfter) << c.Name;
        EXPECT_EQ(page.LastPage, c.LastPage) << c.Name;
        // The record of the last frame: closed now, the page it showed.
        EXPECT_EQ(ShownBrowser.Open, 0) << c.Name;
        EXPECT_EQ(ShownBrowser.Screen, ShownSkills) << c.Name;
        EXPECT_EQ(ShownBrowser.Page, c.PageAfter) << c.Name;
        // The count the last frame showed is clamped to 0..80. For count 81 it is 80 on page 0 and
        // 1 on page 1, and for count 0 it is 0.
        const int32_t onPage = std::min(std::max(c.Count - 80 * c.PageAfter, 0), 80);
        EXPECT_EQ(ShownBrowser.Count, onPage) << c.Name;
        // The first shown id is 80 times the page plus 1, for example 81 on page 1. With nothing
        // shown it stays 0.
        EXPECT_EQ(ShownBrowser.RowIds[0], onPage > 0 ? 80 * c.PageAfter + 1 : 0) << c.Name;
    }
}

TEST_F(BrowserTest, QuittingLeavesAtOnce) {
    List(81);
    BrowserPage page = {0, 1};
    // The click after the close never comes: the screen returns 0 at once.
    EXPECT_EQ(Run(BrowseSkills, "frames 1\nclose\n" + SkillSlot(0), &page), 0);
    EXPECT_EQ(QuitFlag, 1);
    Restart();
    EXPECT_EQ(Run(BrowseFormations, "frames 1\nclose\n" + FormationLine(0), &page), 0);
    EXPECT_EQ(QuitFlag, 1);
}

// The corner is moved away from the mouse. A mouse far to the lower right, even 65535,65535, pins
// it at 250, 225, so the pop-up stays inside the picture.
TEST_F(BrowserTest, EffectPopupCornerFollowsTheMouseInsideThePicture) {
    const struct {
        int MouseX, MouseY, X, Y;
    } cases[] = {
        {0, 0, 40, 20},     {100, 100, 140, 120}, {189, 199, 220, 200}, {190, 200, 240, 220},
        {215, 224, 250, 225}, {10, 205, 60, 220},   {639, 479, 250, 225},
        {65535, 65535, 250, 225},
    };
    for (const auto& c : cases) {
        int x, y;
        SkillPopupCorner(c.MouseX, c.MouseY, &x, &y);
        EXPECT_EQ(x, c.X) << c.MouseX << "," << c.MouseY;
        EXPECT_EQ(y, c.Y) << c.MouseX << "," << c.MouseY;
    }
}

TEST_F(BrowserTest, EffectPopupShowsTheFiveEffectsOfTheSkillUnderTheMouse) {
    List(80);
    // Skill 80 sits in the last slot, bottom right: the pop-up is pushed to 250, 225.
    const int32_t effects[] = {3, 0, EffectRows, -1, EffectRows - 1};
    for (int k = 0; k < 5; ++k) SkillTable.Param[80][SkillEffect1 + k] = effects[k];
    memset(EffectTable.Name[3], 'e', NameCellBytes);  // a name with no terminator
    int32_t index;
    EXPECT_EQ(Hover(DrawSkillBrowser, {0, 0}, 515, 425, &index), BrowserHoverEntry + 79);

    ExpectedPicture expected;
    PutText(expected.Picture, 260, 235, "効果");
    PutName(expected.Picture, 270, 255, EffectTable.Name[3]);
    PutName(expected.Picture, 270, 275, EffectTable.Name[0]);
    // Effects outside the table show nothing; the spare row 201 is inside.
    PutName(expected.Picture, 270, 335, EffectTable.Name[EffectRows - 1]);
    // The box's one-pixel border is left out of the comparison: it starts at 251, 226 and is 2
    // pixels narrower and lower than the pop-up.
    EXPECT_TRUE(expected.SameAsScreen(251, 226, SkillPopupWidth - 2, SkillPopupHeight - 2));

    // Without an entry under the mouse there is no pop-up: the list shows there.
    EXPECT_EQ(Hover(DrawSkillBrowser, {0, 0}, 600, 460, &index), 0);
    // The same region now differs, because the list drawn there replaces the pop-up.
    EXPECT_FALSE(expected.SameAsScreen(251, 226, SkillPopupWidth - 2, SkillPopupHeight - 2));
}

TEST_F(BrowserTest, SkillPageIndicatorShowsThePageBetweenDashes) {
    const struct {
        int32_t Page, LastPage;
        int32_t Shown;
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {3, 5, 4}};
    for (const auto& c : cases) {
        int32_t index;
        Hover(DrawSkillBrowser, {c.Page, c.LastPage}, 0, 0, &index);
        ExpectedPicture expected;
        PutText(expected.Picture, 290, 450, "－");
        // Only the current page appears, as Page + 1: page 3 of 5 shows 4. LastPage is not drawn.
        PutNumber(expected.Picture, 310, 450, c.Shown);
        PutText(expected.Picture, 330, 450, "－");
        EXPECT_TRUE(expected.SameAsScreen(200, 450, 400, 15)) << c.Page;
    }
}

TEST_F(BrowserTest, FormationLinesShowRowsAndGradesOfFiveUnits) {
    List(2);
    Entries[1][0] = FormationRows;  // no row of the table: an empty line
    struct Unit {
        int32_t Row, Attack, Defence, Action;
        const char* RowText;
        const char* Grades[3];
    };
    const Unit units[5] = {
        {0, 0, 0, 0, "前", {"G", "G", "G"}},
        {1, 15, 3, 7, "後", {"S+", "F+", "D+"}},
        {2, 1, 2, 3, nullptr, {"G+", "F", "F+"}},
        {-1, 16, -1, 99, nullptr, {nullptr, nullptr, nullptr}},
        {0, 0, 0, 0, "前", {"G", "G", "G"}},
    };
    for (int k = 0; k < 5; ++k) {
        // Unit k of row 1 starts at field k * FormationUnitFields. On screen its column starts at
        // x 150 + 100 * k.
        int32_t* fields = &FormationTable.Param[1][k * FormationUnitFields];
        fields[UnitRow] = units[k].Row;
        fields[UnitAttack] = units[k].Attack;
        fields[UnitDefence] = units[k].Defence;
        fields[UnitAction] = units[k].Action;
    }
    int32_t index;
    EXPECT_EQ(Hover(DrawFormationBrowser, {0, 0}, 20, 65, &index), 0);

    ExpectedPicture expected;
    PutText(expected.Picture, 10, 10, "名");
    for (int k = 0; k < 5; ++k) {
        PutNumber(expected.Picture, 130 + 100 * k, 10, k + 1);
        const char* header[] = {"列", "攻", "防", "速"};
        for (int h = 0; h < 4; ++h) PutText(expected.Picture, 150 + 15 * h + 100 * k, 10, header[h]);
        // A row value of 0 shows 前 and 1 shows 後; 2 and -1 leave the row cell empty.
        if (units[k].RowText) PutText(expected.Picture, 150 + 100 * k, 40, units[k].RowText);
        for (int g = 0; g < 3; ++g)
            if (units[k].Grades[g]) PutText(expected.Picture, 165 + 15 * g + 100 * k, 40, units[k].Grades[g]);
    }
    EXPECT_TRUE(expected.SameAsScreen(1, 10, ScreenWidth - 2, 15));   // header
    EXPECT_TRUE(expected.SameAsScreen(120, 40, 519, 15));         // the units of the first line
    EXPECT_TRUE(expected.SameAsScreen(1, 60, ScreenWidth - 2, 15));   // the id outside the table shows nothing
}

TEST_F(BrowserTest, FormationPageIndicatorShowsPageAndLastPage) {
    const struct {
        int32_t Page, LastPage;
    } cases[] = {{0, 0}, {0, 1}, {1, 1}};
    for (const auto& c : cases) {
        int32_t index;
        Hover(DrawFormationBrowser, {c.Page, c.LastPage}, 0, 0, &index);
        ExpectedPicture expected;
        PutText(expected.Picture, 270, 450, "－");
        // Unlike the skill indicator, both numbers are shown counting from 1: page 0 of last page
        // 1 reads 1 / 2.
        PutNumber(expected.Picture, 290, 450, c.Page + 1);
        PutText(expected.Picture, 310, 450, "/");
        PutNumber(expected.Picture, 330, 450, c.LastPage + 1);
        PutText(expected.Picture, 350, 450, "－");
        EXPECT_TRUE(expected.SameAsScreen(200, 450, 400, 15)) << c.Page << "/" << c.LastPage;
    }
}

TEST_F(BrowserTest, FormationPagesAndDisabledEntries) {
    const struct {
        const char* Name;
        int Count;
        int32_t LastPage;
        int DisabledIndex;
        std::string Script;
        int32_t Chosen, PageAfter;
    } cases[] = {
        {"first line", 25, 1, -1, FormationLine(0), 1, 0},
        {"the 25th on the second page", 25, 1, -1, NextPage + FormationLine(4), 25, 1},
        {"left arrow wraps to the second page", 25, 1, -1, LeftArrow + FormationLine(4), 25, 1},
        {"次項 twice wraps", 25, 1, -1, NextPage + NextPage + FormationLine(4), 5, 0},
        {"right click keeps the page", 25, 1, -1, NextPage + RightClick, 0, 1},
        {"one page: arrows stay", 20, 0, -1, RightArrow + FormationLine(19), 20, 0},
        {"a disabled entry does nothing", 3, 0, 0, FormationLine(0) + FormationLine(1), 2, 0},
        {"a disabled entry then a right click", 3, 0, 2, FormationLine(2) + RightClick, 0, 0},
    };
    for (const auto& c : cases) {
        Restart();
        List(c.Count);
        // A value of 1 disables the entry. The later check uses 7, showing that any nonzero value
        // does.
        if (c.DisabledIndex >= 0) Entries[c.DisabledIndex][1] = 1;
        BrowserPage page = {0, c.LastPage};
        EXPECT_EQ(Run(BrowseFormations, c.Script, &page), c.Chosen) << c.Name;
        EXPECT_EQ(page.Page, c.PageAfter) << c.Name;
    }
    // A disabled entry is drawn grey and never reported under the mouse.
    List(2);
    Entries[0][1] = 7;
    const BrowserPage page0 = {0, 0};
    int32_t index;
    EXPECT_EQ(Hover(DrawFormationBrowser, {0, 0}, 20, 45, &index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Hover(DrawFormationBrowser, {0, 0}, 20, 65, &index), BrowserHoverEntry + 1);
    EXPECT_EQ(index, 1);
    // The grey entry has no underline; the enabled one has.
    EXPECT_EQ(HeadlessReadPixel(BackBuffer, 30, 40 + ButtonUnderlineRow), Background);
    MouseX = MouseY = 0;
    DrawFormationBrowser(Entries, &page0, &index);
    EXPECT_EQ(HeadlessReadPixel(BackBuffer, 30, 60 + ButtonUnderlineRow), ScreenInk);
}

}  // namespace
