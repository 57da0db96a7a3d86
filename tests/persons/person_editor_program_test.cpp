// The person editor inside the real program: the scripted runner on a small
// game folder, from the main menu to the files on disk.
#include "support/program_fixture.h"
#include "tables/tables.h"

constexpr int GamePerson = 25;
constexpr int NewPerson = 1400;

// The main menu's entries and the editor's items, at the middle of their buttons.
static const std::string EditEntry = Click(40, 47), CreateEntry = Click(40, 77), SaveEntry = Click(30, 107);
static const std::string SurnameItem = Click(15, 15), BirthItem = Click(15, 255), ValorItem = Click(15, 65);
// A right click where neither the editor nor the list has anything: back.
static const std::string Back = Click(630, 470, "rbutton");

class PersonEditorProgramTest : public RunnerTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RunnerTest::SetUp());
        MakeGame();
    }

    // One game person, 25, born 1540; slot 1400 empty.
    void MakeGame() {
        MakeGameFolders(root, false);
        PersonFileImages files;
        files.Field(GamePerson, BirthYear) = 1540;
        files.Field(GamePerson, BaseValor) = 80;
        files.Name(GamePerson, "武田", "信玄");
        files.Write(root);
        WriteBlankReferenceFiles(root);
        WriteGamePictures(root);
    }

    // The runner without a log.
    int Run(const std::string& script) { return RunnerTest::Run(script, ""); }

    int32_t Field(const std::string& file, int person, int field) { return IntAt(file, (size_t)person * PersonFields + field); }
    std::string Name(const std::string& file, int person) {
        std::vector<char> bytes = ReadBytes(root + "/" + file);
        if (bytes.size() < (size_t)(person + 1) * NameCellBytes) return "(missing)";
        return std::string(&bytes[(size_t)person * NameCellBytes], strnlen(&bytes[(size_t)person * NameCellBytes], NameCellBytes));
    }
    // The PersonIds the list showed, from a personlist dump.
    std::vector<int32_t> Listed(const std::string& file) {
        std::vector<int32_t> ids;
        const int32_t count = IntAt(file, 4);
        for (int32_t i = 0; i < count && i < PersonCount; ++i) ids.push_back(IntAt(file, 5 + (size_t)i));
        return ids;
    }
};

TEST_F(PersonEditorProgramTest, CreatePersonEditsSlot1400WhichTheListThenShowsAndSaveWrites) {
    const std::string script = "frames 1\n" + EditEntry + "frames 1\ndump personlist before.bin\n" + Back +
                               CreateEntry + "frames 1\ndump current current.bin\n" +
                               std::string(u8"text 佐藤\n") + SurnameItem + BirthItem + Keys("1560") + Key("return") +
                               "frames 1\ndump persons editing.bin\n" + Back + EditEntry +
                               "frames 1\ndump personlist after.bin\n" + Back + "answer yes\n" + SaveEntry + "frames 1\n";
    ASSERT_EQ(Run(script), 0);
    EXPECT_EQ(Listed("before.bin"), std::vector<int32_t>{GamePerson});
    // 人物作成 made 1400 the person worked on, and the editor opened on it:
    // 生年 and 姓, enabled for user persons only, took what was typed.
    EXPECT_EQ(IntAt("current.bin", 0), NewPerson);
    EXPECT_EQ(Field("editing.bin", NewPerson, BirthYear), 1560);
    EXPECT_EQ(Listed("after.bin"), (std::vector<int32_t>{GamePerson, NewPerson}));
    // 保存 wrote it.
    EXPECT_EQ(Field("data/data00.dat", NewPerson, BirthYear), 1560);
    EXPECT_EQ(Name("data/data01.dat", NewPerson), "佐藤");
    EXPECT_EQ(Field("data/data00.dat", GamePerson, BirthYear), 1540);
}

TEST_F(PersonEditorProgramTest, AnEditReachesTheFilesOnlyThroughSave) {
    // 人物作成 on a slot that already holds a person edits that person.
    const std::string create = "frames 1\n" + CreateEntry + BirthItem + Keys("1560") + Key("return") + ValorItem +
                               Keys("99") + Key("return") + Back;
    ASSERT_EQ(Run(create + "answer yes\n" + SaveEntry + "frames 1\n"), 0);
    ASSERT_EQ(Field("data/data00.dat", NewPerson, BaseValor), 99);
    // The base value and the current value it was copied into.
    EXPECT_EQ(Field("data/data00.dat", NewPerson, Valor), 99);

    ASSERT_EQ(Run("frames 1\n" + CreateEntry + ValorItem + Keys("42") + Key("return") + Back + "answer no\n" +
                  SaveEntry + "frames 1\ndump persons memory.bin\n"),
              0);
    EXPECT_EQ(Field("memory.bin", NewPerson, BaseValor), 42);
    EXPECT_EQ(Field("memory.bin", NewPerson, BirthYear), 1560);
    EXPECT_EQ(Field("data/data00.dat", NewPerson, BaseValor), 99);
}
