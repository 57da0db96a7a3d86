// The paged list screens on which a skill or a formation is chosen. The
// caller (a picker) decides what is offered and in which order; the screen
// shows the list, returns the row id clicked (0 on a right click or when the
// program is quitting) and writes no table.
#pragma once

#include <cstdint>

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
