// A plain, unhurried derivation of the kinship matrix, written to follow the
// rules step by step: every pair is searched, every row is scanned. It is the
// yardstick the fast DeriveKinship is compared against.
#pragma once

#include <cstdint>

#include "tables/tables.h"

// The reference's own matrix, in the int32 layout the codes were first held
// in, so that the program's matrix is checked against results that do not
// depend on how the program stores them.
extern int32_t ReferenceKinship[PersonRows][PersonRows];

// Clears ReferenceKinship and fills it from the PersonTable as DeriveKinship
// fills KinshipMatrix; makes spouse claims mutual in the PersonTable.
void DeriveKinshipReference();
