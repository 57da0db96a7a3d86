// Pieces shared by the store's own sources: the texts it shows and how, and
// the blank state that the start-up load puts the tables into.
#pragma once

#include <cstddef>

#include "platform/platform.h"
#include "store/notices.h"
#include "store/person_files.h"

constexpr const char* SaveQuestionText = "セーブしますか？";
constexpr const char* SavedText = "セーブしました";

// The blank state of the six person tables, except the first covered[i]
// bytes of table i (which a file has just filled). With every covered[i] 0
// this is the whole blank state of those tables.
void BlankPersonTables(const size_t covered[PersonFileCount]);
// The blank state of every other table (the derived kinship matrices, the
// reference, faction and castle tables), and the label tables.
void BlankOtherTables();

// Records person table `file` (0..5) as it is now as what its file holds.
void RememberPersonTableAsSaved(int file);
