// rosterdesk end to end after a start-up that could not read every person
// file: the main menu's 保存 (twice) and シナリオに反映 through the scripted
// runner, with the messages as the log has them and every file's bytes.
#include <random>

#include "support/program_fixture.h"
#include "tables/tables.h"

namespace {

// Menu entries, at the middle of their buttons.
const std::string SaveEntry = Click(30, 107), ScenarioEntry = Click(60, 137);

std::string OkLine(const std::string& text) { return "ok\tok\t" + std::string(u8"確認") + "\t" + text; }

TEST(IncompleteLoadProgram, SavesKeepTheUnreadFilesAndTheScenarioIsNotTouched) {
    std::string root;
    ASSERT_NO_FATAL_FAILURE(FreshFolder("missing_data02", &root));
    MakeGameFolders(root, true);

    // Person files of random bytes, data02 missing; the rest of the game zero.
    std::mt19937 random(2);
    std::vector<std::vector<char>> files;
    for (int i = 0; i < 6; ++i) {
        std::vector<char> bytes(GameFileBytes[i]);
        for (char& b : bytes) b = (char)random();
        files.push_back(bytes);
        if (i != 2) WriteBytes(root + DataFile(i), bytes.data(), bytes.size());
    }
    WriteBlankReferenceFiles(root);
    for (int i = 0; i < ScenarioFileCount; ++i)
        WriteBytes(root + ScenarioFile(i), files[i].data(), GameFileBytes[i]);  // any bytes will do
    WriteGamePictures(root);

    const std::string save = "answer yes\n" + SaveEntry + "frames 2\n";
    const int code = RunRunner(root, "frames 1\n" + save + save + ScenarioEntry + "frames 2\n", "--log log.txt");
    ASSERT_NE(code, -1) << "the runner did not exit";
    EXPECT_EQ(code, 0);

    const std::vector<std::string> log = ReadLines(root + "/log.txt");
    const std::string question = "yesno\tyes\t" + std::string(u8"確認") + "\t" + u8"セーブしますか？";
    const std::string left =
        OkLine(u8"起動時に読み込めなかったファイルは上書きせずに残しました：data03.dat、data04.dat、data05.dat");
    const std::string notCreated = OkLine(
        u8"起動時になかったファイルは作りませんでした。バックアップかゲームの初期データから戻して起動し直してください：data02.dat");
    const std::vector<std::string> expected = {
        OkLine(u8"ファイルがありません"), question, left, notCreated, question, left, notCreated,
        OkLine(u8"起動時に読み込めなかった人物ファイルがあるため、シナリオに反映できません：data02.dat、data03.dat、"
               u8"data04.dat"),
    };
    EXPECT_EQ(log, expected);

    // data00 and data01 were read and are written back; data02 stays
    // missing (a blank file would hide the loss from the next start-up);
    // data03..data05 and the scenario are untouched.
    EXPECT_EQ(ReadBytes(root + "/data/data00.dat").size(), sizeof PersonTable);
    EXPECT_TRUE(ReadBytes(root + "/data/data01.dat") == files[1]);
    EXPECT_TRUE(ReadBytes(root + "/data/data02.dat").empty());
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(ReadBytes(root + DataFile(i)) == files[i]) << GameFiles[i];
    for (int i = 0; i < ScenarioFileCount; ++i)
        EXPECT_TRUE(ReadBytes(root + ScenarioFile(i)) == files[i]) << ScenarioFile(i);
}

}  // namespace
