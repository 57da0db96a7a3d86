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

// Runs the list screen; returns the PersonId clicked, or 0 on a right click
// (anywhere but on "表示項目(Z)") or when the program is quitting. page and
// view are the caller's and survive between calls.
int32_t BrowsePersons(PersonListEntry* entries, BrowserPage* page, int32_t* view);
// Lists every person in use in ascending order; returns the last page index.
int32_t BuildPersonList(PersonListEntry* entries);
// The "人物編集" flow, called by the main menu.
void EditPersons();
