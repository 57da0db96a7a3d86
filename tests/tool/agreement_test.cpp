// The editor and rostertool agree: the same change made in the person editor
// and by import gives the same six person files.
#include "support/program_fixture.h"
#include "tables/tables.h"

namespace {

// The main menu's entries and the editor's items, at the middle of their buttons.
const std::string CreateEntry = Click(40, 77), SaveEntry = Click(30, 107);
const std::string SurnameItem = Click(15, 15), ValorItem = Click(15, 65);
const std::string Back = Click(630, 470, "rbutton");

class ToolAgreementTest : public RunnerTest {};

TEST_F(ToolAgreementTest, ImportAndTheEditorWriteTheSameFiles) {
    MakeGameFolders(root, false);
    PersonFileImages files;
    // Person 1400 as a file may hold it: out of range, its current abilities
    // apart from its base ones, bytes after its given name's terminator.
    files.Field(1400, BirthYear) = 1550;
    files.Field(1400, AbilityType) = 12;
    files.Field(1400, BaseValor) = 80;
    files.Field(1400, Valor) = 10;
    files.Name(1400, "武田", "太郎");
    memcpy(&files.GivenNames[1400 * NameCellBytes + 6], "xyz", 3);
    files.Field(25, BirthYear) = 1540;
    files.Field(25, SpouseId) = 1400;
    files.Write(root);
    WriteBlankReferenceFiles(root);
    WriteGamePictures(root);
    // The files as the editor writes them after its start-up, unchanged.
    ASSERT_EQ(Run("frames 1\nanswer yes\n" + SaveEntry + "frames 1\n"), 0);
    const std::string tool = root + "-tool";
    ASSERT_EQ(std::system(("rm -rf '" + tool + "' && cp -r '" + root + "' '" + tool + "'").c_str()), 0);

    // The editor: 人物作成 opens 1400; 武勇 99, 姓 佐藤; 保存.
    const std::string edit = "frames 1\n" + CreateEntry + ValorItem + Keys("99") + Key("return") +
                             std::string(u8"text 佐藤\n") + SurnameItem + Back + "answer yes\n" + SaveEntry + "frames 1\n";
    ASSERT_EQ(Run(edit), 0);
    // rostertool: the same change by import.
    std::ofstream(tool + "/edit.csv") << u8"番号,武勇,姓\r\n1400,99,佐藤\r\n";
    const std::string command = "cd '" + tool + "' && '" ROSTERTOOL_PATH "' import edit.csv > tool.out 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_EQ(IntAt("data/data00.dat", 1400 * PersonFields + BaseValor), 99);
    for (int n = 0; n < 6; ++n) EXPECT_TRUE(ReadBytes(root + DataFile(n)) == ReadBytes(tool + DataFile(n))) << GameFiles[n];
}

}  // namespace
