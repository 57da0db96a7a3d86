// The store's message texts as the program shows them (the literals are
// compiled to CP932), and the texts of the message boxes shown, for the
// store tests on the headless backend.
#pragma once

#include <string>
#include <vector>

#include "platform/headless.h"

using Bytes = std::vector<unsigned char>;
using Texts = std::vector<std::string>;

inline const std::string MissingFile = "ファイルがありません";
inline const std::string SaveQuestion = "セーブしますか？";
inline const std::string Saved = "セーブしました";
inline const std::string WriteFailedText = "書き込みに失敗しました";
inline const std::string LeftFiles = "起動時に読み込めなかったファイルは上書きせずに残しました：";
inline const std::string NotCreated =
    "起動時になかったファイルは作りませんでした。バックアップかゲームの初期データから戻して起動し直してください：";
inline const std::string NothingChanged = "ファイルは何も変更していません";
inline const std::string ChangedFile = "起動後にほかで変更されたファイルは上書きしません：";
inline const std::string ScenarioQuestion = "変更内容を既存のシナリオに反映してもよろしいですか？";
inline const std::string Done = "完了";
inline const std::string NotApplied = "起動時に読み込めなかった人物ファイルがあるため、シナリオに反映できません：";
inline const std::string Caption = "確認";

// The texts of the message boxes shown since the last HeadlessReset.
inline Texts ShownMessages() {
    Texts texts;
    for (int i = 0; i < HeadlessMessageBoxCount(); ++i) texts.push_back(HeadlessMessageBoxAt(i)->Text);
    return texts;
}
