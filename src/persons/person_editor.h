// The person editor: every attribute of CurrentPersonId on one screen.
#pragma once

#include <cstdint>

// Runs the editor on CurrentPersonId until the user closes it or the program
// is quitting. May set ListRebuildFlag on leaving.
void EditPerson();
// Set by the editor when the list of persons in use may have changed (a
// birth year edited); the person list rebuilds itself and clears it.
extern int32_t ListRebuildFlag;
