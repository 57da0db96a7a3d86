// The person list: a paged table of persons in six views, sorted by a
// column, searched by name, special skill or tactic; returns the person
// clicked.
#pragma once

#include <cstdint>

#include "browsers/browsers.h"

// One entry of the person list: [0] the PersonId (0 ends the list); [2] the
// friendship value, [3] the relation code and [4] the kinship code shown in
// view 2 (filled by the parent pickers only); the other integers are 0.
constexpr int PersonListEntryInts = 12;
typedef int32_t PersonListEntry[PersonListEntryInts];
constexpr int PersonListCapacity = 2000;
constexpr int PersonListRowsPerPage = 20;
constexpr int PersonListViews = 6;

// Runs the list screen; returns the PersonId clicked, or 0 on a right click
// (anywhere but on "表示項目(Z)") or when the program is quitting. page and
// view are the caller's and survive between calls. A page beyond the list's
// last page (kept over a rebuild that shortened the list) is shown as it is,
// empty, until the user's first action wraps it to the first page.
int32_t BrowsePersons(PersonListEntry* entries, BrowserPage* page, int32_t* view);
// Lists every person in use in ascending order; returns the last page index.
int32_t BuildPersonList(PersonListEntry* entries);

// The persons listed: the entries before the first one whose PersonId names
// no person row (0 ends the list; so does anything outside the table).
int32_t PersonListLength(const PersonListEntry* entries);

// Sort keys: what a header button sorts by. The number is the column's key;
// an unknown key leaves the list as it is.
enum PersonSortKey : int32_t {
    SortByName = 0,             // full name, byte by byte, smaller first
    SortByFaction = 2,          // the rest larger first unless said otherwise
    SortByLocation = 3,
    SortByStanding = 4,
    SortByLoyalty = 5,          // affinity toward the loyalty target or superior
    SortByCommand = 6,          // 6..14: Command .. NavyGrade
    SortByMartialArts = 15,
    SortByRelation = 16,        // entry [3]
    SortByKinship = 17,         // entry [4]
    SortByFriendship = 18,      // entry [2]
    SortByRank = 20,
    SortByStamina = 21,
    SortByAction = 22,          // 22..28: Action, Troops, Training, Gold, Provisions, Horses, Guns
    SortBySuperiorName = 29,    // full name of SuperiorId, byte by byte, smaller first
    SortByMerit = 30,
    SortByOrigin = 31,          // smaller first
    SortByBirthYear = 32,       // smaller first
    SortByFormation = 33,
    SortByMagistrate = 34,      // the "奉行" header: PersonTable field ListSortKey
    PersonSortKeys = 35,
};

// Reorders the listed persons by the key, best first; persons whose keys are
// equal keep their order, so sorting by one column after another orders by
// the last with the earlier ones as tie-breaks. The entries after the list
// are not touched.
void SortPersonList(PersonListEntry* entries, int32_t sortKey);

// What a search compares the typed text with.
enum PersonSearch : int32_t { FindByName = 0, FindBySpecialSkill = 1, FindByTactic = 2 };
constexpr int PersonSearchLimit = 10;  // the prompt's limit: at most 9 bytes of text
// Prompts for a text and moves the persons that match it to the front, in
// their order, the others following in theirs. An empty or cancelled prompt
// changes nothing.
void FindInPersonList(PersonListEntry* entries, int32_t what);

// What the mouse is over in one frame of the list, as DrawPersonList reports it.
enum PersonListSelection : int32_t {
    PersonListNothing = 0,
    PersonListPrevious = 1,   // "前項"
    PersonListNext = 2,       // "次項"
    PersonListNextView = 3,   // "表示項目(Z)"
    PersonListFind = 10,      // + PersonSearch: the footer "姓名", "特技", "戦術"
    PersonListSort = 100,     // + PersonSortKey: a header button
    PersonListRow = 1000,     // + entry index: a person's name
};
// Draws one frame of the list into BackBuffer and returns what the mouse is
// over; takes no input. Page and view are drawn as the screen takes them
// before any action: a view outside 0..5 and a page no list can have (below
// 0 or beyond the 100 pages of a full list) wrapped as after an action, a
// page beyond this list's last page as it is; the caller's values are not
// changed.
int32_t DrawPersonList(const PersonListEntry* entries, const BrowserPage* page, int32_t view);

// What the list screen showed in the last frame it drew, kept so that
// scripted runs and tests can check the screen without reading pixels (the
// scripted runner writes it with "dump personlist"). Written by the list
// screen only. Open is 1 while BrowsePersons runs and 0 once it has
// returned; Page, LastPage and View as drawn (Page 0-based); Count persons
// listed, whose PersonIds follow in list order, 0 after the last.
struct PersonListShown {
    int32_t Open;
    int32_t Page;
    int32_t LastPage;
    int32_t View;
    int32_t Count;
    int32_t PersonIds[PersonListCapacity];
};
extern PersonListShown ShownPersonList;
