// The skill and formation browsers: one screen loop each over the same page
// state and page controls. Every row id and every value that picks a name or
// a label is checked against its table before it is used; what lies outside
// shows nothing.
#include "browsers/browsers.h"

#include "shell/draw.h"
#include "shell/shell.h"

BrowserShown ShownBrowser;

namespace {

constexpr int PageButtonsRow = 450;

// The list index of slot 0 of the current page, or -1 when the page lies
// outside any list (a caller's page below 0, or too large to multiply).
int64_t FirstIndexOfPage(const BrowserPage* page, int perPage) {
    if (page->Page < 0) return -1;
    return (int64_t)page->Page * perPage;
}

// The page number as the indicator shows it (the page + 1), kept inside int32.
int32_t ShownPage(int32_t page) { return page == INT32_MAX ? page : page + 1; }

// The page buttons and the indicator; the skill list shows the page alone,
// without the last page. Returns the hover of a page button, else 0.
int DrawFooter(const BrowserPage* page, bool withLastPage) {
    const int button = DrawPageFooter(PageButtonsRow, page->LastPage <= 0, ShownPage(page->Page),
                                      withLastPage ? ShownPage(page->LastPage) : 0);
    return button == PreviousPageButton ? BrowserHoverPrevious : button == NextPageButton ? BrowserHoverNext : 0;
}

// Acts on the frame's event for the page: a click on a page button or an
// arrow key turns it, then it wraps round between 0 and the last page.
void TurnPage(BrowserPage* page, int hover, int32_t event) {
    int64_t next = page->Page;
    if ((event == InputLeftButton && hover == BrowserHoverPrevious) || event == InputLeft) --next;
    if ((event == InputLeftButton && hover == BrowserHoverNext) || event == InputRight) ++next;
    if (next < 0) next = page->LastPage;
    if (next > page->LastPage) next = 0;
    page->Page = (int32_t)next;
}

// Starts the record of a frame: the page as drawn, no rows yet.
void BeginShown(int32_t screen, const BrowserPage* page) {
    ShownBrowser.Screen = screen;
    ShownBrowser.Page = page->Page;
    ShownBrowser.LastPage = page->LastPage;
    ShownBrowser.Count = 0;
    for (int32_t& id : ShownBrowser.RowIds) id = 0;
}

void AddShown(int32_t id) {
    if (ShownBrowser.Count < SkillsPerPage) ShownBrowser.RowIds[ShownBrowser.Count++] = id;
}

bool IsEntryHover(int hover, int perPage) { return hover >= BrowserHoverEntry && hover < BrowserHoverEntry + perPage; }

// The effect names of a skill, over whatever the list shows beneath.
void DrawEffectPopup(int32_t skill) {
    int x, y;
    SkillPopupCorner(MouseX, MouseY, &x, &y);
    FillBox(BackBuffer, x, y, SkillPopupWidth, SkillPopupHeight,
            ColourRed(ScreenBackground), ColourGreen(ScreenBackground), ColourBlue(ScreenBackground));
    PutText(BackBuffer, x + 10, y + 10, "効果");
    if (skill < 0 || skill >= SkillRows) return;
    for (int k = 0; k < SkillEffectCount; ++k) {
        // Effect 0 is listed too, under the name of row 0.
        const int32_t effect = SkillTable.Param[skill][SkillEffect1 + k];
        if (effect >= 0 && effect < EffectRows) PutName(BackBuffer, x + 20, y + 30 + 20 * k, EffectTable.Name[effect]);
    }
}

// The screen loop both browsers share: draw makes one frame's picture and
// reports the hover; a left click on an entry returns its row id (a disabled
// entry is never hot, so it cannot be chosen), a right click or the window
// closing returns 0, anything else may turn the page.
typedef int (*DrawBrowserFrame)(const BrowserEntry* entries, const BrowserPage* page, int32_t* hoveredIndex);
int32_t RunBrowser(const BrowserEntry* entries, BrowserPage* page, int perPage, DrawBrowserFrame draw) {
    int32_t result = 0;
    ShownBrowser.Open = 1;
    while (NextFrame()) {
        int32_t hovered;
        const int hover = draw(entries, page, &hovered);
        PresentFrame();
        if (InputEvent == InputRightButton) break;
        if (InputEvent == InputLeftButton && IsEntryHover(hover, perPage)) {
            result = entries[hovered][0];
            break;
        }
        TurnPage(page, hover, InputEvent);
        EndFrame();
    }
    ShownBrowser.Open = 0;
    return result;
}

}  // namespace

void SkillPopupCorner(int32_t mouseX, int32_t mouseY, int* x, int* y) {
    // The mouse position is 0..65535, so the sums cannot overflow.
    *x = Clamp((mouseX + 50) / 20 * 20, 0, 250);
    *y = Clamp((mouseY + 20) / 20 * 20, 0, 225);
}

int DrawSkillBrowser(const BrowserEntry* entries, const BrowserPage* page, int32_t* hoveredIndex) {
    int hover = 0;
    *hoveredIndex = -1;
    ClearScreen();
    BeginShown(ShownSkills, page);

    const int64_t first = FirstIndexOfPage(page, SkillsPerPage);
    for (int slot = 0; slot < SkillsPerPage && first >= 0; ++slot) {
        const int64_t index = first + slot;
        if (index >= SkillListCapacity || entries[index][0] <= 0) break;
        const int32_t skill = entries[index][0];
        if (skill >= SkillRows) continue;  // not a row of the table: nothing to show or choose
        const int x = 30 + 160 * (slot / 20);
        const int y = 40 + 20 * (slot % 20);
        AddShown(skill);
        if (NameButton(BackBuffer, x, y, SkillTable.Name[skill], ButtonEnabled)) {
            hover = BrowserHoverEntry + slot;
            *hoveredIndex = (int32_t)index;
        }
    }

    const int pageHover = DrawFooter(page, false);
    if (pageHover) hover = pageHover;

    if (IsEntryHover(hover, SkillsPerPage)) DrawEffectPopup(entries[*hoveredIndex][0]);
    return hover;
}

int32_t BrowseSkills(const BrowserEntry* entries, BrowserPage* page) {
    return RunBrowser(entries, page, SkillsPerPage, DrawSkillBrowser);
}

int DrawFormationBrowser(const BrowserEntry* entries, const BrowserPage* page, int32_t* hoveredIndex) {
    int hover = 0;
    *hoveredIndex = -1;
    ClearScreen();
    BeginShown(ShownFormations, page);

    PutText(BackBuffer, 10, 10, "名");
    for (int unit = 0; unit < FormationUnitsInUse; ++unit) {
        const int x = 100 * unit;
        PutNumber(BackBuffer, 130 + x, 10, unit + 1);
        PutText(BackBuffer, 150 + x, 10, "列");
        PutText(BackBuffer, 165 + x, 10, "攻");
        PutText(BackBuffer, 180 + x, 10, "防");
        PutText(BackBuffer, 195 + x, 10, "速");
    }

    const int64_t first = FirstIndexOfPage(page, FormationsPerPage);
    for (int slot = 0; slot < FormationsPerPage && first >= 0; ++slot) {
        const int64_t index = first + slot;
        if (index >= FormationListCapacity || entries[index][0] <= 0) break;
        const int32_t formation = entries[index][0];
        if (formation >= FormationRows) continue;  // not a row of the table: nothing to show or choose
        const int y = 40 + 20 * slot;
        const int disabled = entries[index][1] != 0 ? ButtonGreyed : ButtonEnabled;
        AddShown(formation);
        if (NameButton(BackBuffer, 15, y, FormationTable.Name[formation], disabled)) {
            hover = BrowserHoverEntry + slot;
            *hoveredIndex = (int32_t)index;
        }
        for (int unit = 0; unit < FormationUnitsInUse; ++unit) {
            const int32_t* fields = &FormationTable.Param[formation][unit * FormationUnitFields];
            const int x = 100 * unit;
            if (fields[UnitRow] == 0) PutText(BackBuffer, 150 + x, y, "前");
            if (fields[UnitRow] == 1) PutText(BackBuffer, 150 + x, y, "後");
            const int gradeFields[] = {UnitAttack, UnitDefence, UnitAction};
            for (int g = 0; g < 3; ++g) PutGrade(BackBuffer, 165 + 15 * g + x, y, fields[gradeFields[g]]);
        }
    }

    const int pageHover = DrawFooter(page, true);
    if (pageHover) hover = pageHover;
    return hover;
}

int32_t BrowseFormations(const BrowserEntry* entries, BrowserPage* page) {
    return RunBrowser(entries, page, FormationsPerPage, DrawFormationBrowser);
}
