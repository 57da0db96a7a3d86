// The paged list screens on which a skill or a formation is chosen. The
// caller (a picker) decides what is offered and in which order; the screen
// shows the list, returns the row id clicked (0 on a right click or when the
// program is quitting) and writes no table.
#pragma once

#include <cstdint>

#include "tables/tables.h"

// One entry of a list handed to a list screen: [0] the row id offered (0 or
// less ends the list), [1] a disabled flag (read by the formation browser
// only); [2]..[11] are not read by the browsers.
constexpr int BrowserEntryInts = 12;
typedef int32_t BrowserEntry[BrowserEntryInts];

// Owned by the caller: the current page (0-based, read and written by the
// screen, so the caller sees where the user ended) and the last page index
// (set by the caller: (entries - 1) / entries per page).
struct BrowserPage {
    int32_t Page;
    int32_t LastPage;
};

// The skill list: 80 a page. entries holds at least SkillRowsInUse entries.
int32_t BrowseSkills(const BrowserEntry* entries, BrowserPage* page);
// The formation list: 20 a page. entries holds at least FormationRowsInUse entries.
int32_t BrowseFormations(const BrowserEntry* entries, BrowserPage* page);

constexpr int SkillsPerPage = 80;  // four columns of 20, filled column by column
constexpr int SkillListCapacity = SkillRowsInUse;
constexpr int FormationsPerPage = 20;
constexpr int FormationListCapacity = FormationRowsInUse;

// What is under the mouse in a frame of a browser: 0 nothing, BrowserHoverEntry
// + slot for the entry in that slot of the page, or one of the page buttons.
constexpr int BrowserHoverEntry = 50;
constexpr int BrowserHoverPrevious = 200;  // 前項
constexpr int BrowserHoverNext = 201;      // 次項

// The effect pop-up of the skill list: its size, and its top-left corner for
// the mouse at mouseX, mouseY (below and right of the mouse, on a 20-pixel
// grid, kept inside the picture).
constexpr int SkillPopupWidth = 250;
constexpr int SkillPopupHeight = 130;
void SkillPopupCorner(int32_t mouseX, int32_t mouseY, int* x, int* y);

// One frame's picture of a browser into BackBuffer. Returns the hover code;
// *hoveredIndex is the list index of the entry under the mouse (-1 when none).
int DrawSkillBrowser(const BrowserEntry* entries, const BrowserPage* page, int32_t* hoveredIndex);
int DrawFormationBrowser(const BrowserEntry* entries, const BrowserPage* page, int32_t* hoveredIndex);

// What a browser showed in its last frame, kept so that scripted runs and
// tests can check the screen without reading pixels (the scripted runner
// writes it with "dump browser"). Written by the browsers only. Open is 1
// while BrowseSkills or BrowseFormations runs and 0 once it has returned;
// Screen is ShownSkills or ShownFormations; Page (0-based) and LastPage as
// drawn; Count the entries shown on the page, whose row ids follow in slot
// order, 0 after the last.
enum ShownBrowserScreen : int32_t { ShownNone = 0, ShownSkills = 1, ShownFormations = 2 };
struct BrowserShown {
    int32_t Open;
    int32_t Screen;
    int32_t Page;
    int32_t LastPage;
    int32_t Count;
    int32_t RowIds[SkillsPerPage];
};
extern BrowserShown ShownBrowser;
