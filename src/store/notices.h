// The notices the store shows about game files, also shown by the scenario
// application: message boxes owned by the main window, caption "確認",
// button OK.
#pragma once

#include "platform/platform.h"

constexpr const char* StoreCaption = "確認";
constexpr const char* MissingFileText = "ファイルがありません";
constexpr const char* WriteFailedText = "書き込みに失敗しました";
// Follows the reason when a set of files stopped after replacing some.
constexpr const char* ReplacedFilesText = "途中で失敗したため、新しい内容になったのは次のファイルだけです：";

inline void ShowStoreNotice(const char* text) { PlatformMessageBox(text, StoreCaption, MessageBoxOk); }

// Shows text followed by the names of the files marked in files (count
// entries, named by names), separated by "、", when any is marked. A name
// that would not fit the notice is left out.
void ShowFileList(const char* text, const char* const* names, const int* files, int count);
