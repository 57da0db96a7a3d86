// The person editor: every attribute of CurrentPersonId on one screen.
#pragma once

#include <cstdint>

#include "tables/person_items.h"

// Runs the editor on CurrentPersonId until the user closes it or the program
// is quitting. May set ListRebuildFlag on leaving. Does nothing when
// CurrentPersonId is not a person slot (1..1999).
void EditPerson();
// Set by the editor when the list of persons in use may have changed (a
// birth year edited); the person list rebuilds itself and clears it.
extern int32_t ListRebuildFlag;

// The pieces of one frame of the editor, for tests and benchmarks; personId
// must be a person slot (1..1999).
//
// Draws the whole screen into BackBuffer and returns the number 1..31 of the
// item under the mouse (0 for none). The identity items are drawn disabled
// unless userPerson is 1.
int DrawPersonEditor(int32_t personId, int userPerson);
// Brings every field the editor shows back into its range and copies the
// eleven base abilities into the current ones.
void SettlePersonFields(int32_t personId);

