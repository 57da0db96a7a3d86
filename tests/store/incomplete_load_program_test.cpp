// rosterdesk end to end after a start-up that could not read every person
// file: the main menu's 保存 (twice) and シナリオに反映 through the scripted
// runner, with the messages as the log has them and every file's bytes.
#include <sys/wait.h>

#include <fstream>
#include <random>

#include "shell_fixture.h"
#include "tables/tables.h"

namespace {

const char* const PersonFiles[] = {"data00.dat", "data01.dat", "data02.dat", "data03.dat", "data04.dat", "data05.dat"};
const size_t PersonFileBytes[] = {sizeof PersonTable,      sizeof SurnameTable,    sizeof GivenNameTable,
                                  sizeof PersonSkillTable, sizeof PersonItemTable, sizeof AffinityMatrix};
const size_t OtherFileBytes[] = {
    sizeof SkillTableData::Name,     sizeof SkillTableData::Param,     sizeof ItemTableData::Name,
    sizeof ItemTableData::Param,     sizeof EffectTableData::Name,     sizeof EffectTableData::Param,
    sizeof FormationTableData::Name, sizeof FormationTableData::Param, sizeof CastleTableData::Name,
    sizeof CastleTableData::Param,   sizeof CastleMatrix};

// Menu entries, at the middle of their buttons.
const std::string SaveEntry = Click(30, 107), ScenarioEntry = Click(60, 137);

std::string OkLine(const std::string& text) { return "ok\tok\t" + std::string(u8"確認") + "\t" + text; }

TEST(IncompleteLoadProgram, SavesKeepTheUnreadFilesAndTheScenarioIsNotTouched) {
    char here[1024];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const std::string root = std::string(here) + "/missing_data02";
    ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
    MakeFolder(root + "/data");
    MakeFolder(root + "/gdata");
    MakeFolder(root + "/sdata/sdata1");

    // Person files of random bytes, data02 missing; the rest of the game zero.
    std::mt19937 random(2);
    std::vector<std::vector<char>> files;
    for (int i = 0; i < 6; ++i) {
        std::vector<char> bytes(PersonFileBytes[i]);
        for (char& b : bytes) b = (char)random();
        files.push_back(bytes);
        if (i != 2) WriteBytes(root + "/data/" + PersonFiles[i], bytes.data(), bytes.size());
    }
    const std::vector<char> zeros(sizeof PersonTable, 0);
    for (int i = 0; i < 11; ++i) {
        char name[32];
        snprintf(name, sizeof name, "/data/data%02d.dat", 6 + i);
        WriteBytes(root + name, zeros.data(), OtherFileBytes[i]);
    }
    for (int i = 0; i < 5; ++i) {
        char name[40];
        snprintf(name, sizeof name, "/sdata/sdata1/sdata%02d.dat", i);
        WriteBytes(root + name, files[i].data(), PersonFileBytes[i]);  // any bytes will do
    }
    WriteBmp(root + "/gdata/tizu01.gdat", 64, 64, 0, 128, 0);
    WriteBmp(root + "/gdata/map0.gdat", 16, 16, 0, 0, 128);
    WriteBmp(root + "/gdata/etc00.gdat", 64, 32, 128, 0, 0);

    const std::string save = "answer yes\n" + SaveEntry + "frames 2\n";
    std::ofstream(root + "/script.txt") << "frames 1\n" + save + save + ScenarioEntry + "frames 2\n";
    const int status = std::system(
        ("cd '" + root + "' && '" RUNNER_PATH "' --log log.txt script.txt > runner.out 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::vector<std::string> log;
    std::ifstream logFile(root + "/log.txt");
    for (std::string line; std::getline(logFile, line);) log.push_back(line);
    const std::string question = "yesno\tyes\t" + std::string(u8"確認") + "\t" + u8"セーブしますか？";
    const std::string left =
        OkLine(u8"起動時に読み込めなかったファイルは上書きせずに残しました：data03.dat、data04.dat、data05.dat");
    const std::vector<std::string> expected = {
        OkLine(u8"ファイルがありません"), question, left, question, left,
        OkLine(u8"起動時に読み込めなかった人物ファイルがあるため、シナリオに反映できません：data02.dat、data03.dat、"
               u8"data04.dat"),
    };
    EXPECT_EQ(log, expected);

    // data00 and data01 were read and are written back; data02 is created
    // with the blank names; data03..data05 and the scenario are untouched.
    EXPECT_EQ(ReadBytes(root + "/data/data00.dat").size(), sizeof PersonTable);
    EXPECT_TRUE(ReadBytes(root + "/data/data01.dat") == files[1]);
    const std::vector<char> given = ReadBytes(root + "/data/data02.dat");
    ASSERT_EQ(given.size(), sizeof GivenNameTable);
    EXPECT_STREQ(&given[7 * NameCellBytes], "－－－－－");
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(ReadBytes(root + "/data/" + PersonFiles[i]) == files[i]) << PersonFiles[i];
    for (int i = 0; i < 5; ++i) {
        char name[40];
        snprintf(name, sizeof name, "/sdata/sdata1/sdata%02d.dat", i);
        EXPECT_TRUE(ReadBytes(root + name) == files[i]) << name;
    }
}

}  // namespace
