// rosterdesk end to end: the scripted runner on small generated game folders.
#include <sstream>

#include "support/program_fixture.h"
#include "tables/tables.h"

// Texts as the runner's log has them (UTF-8).
#define BOX_OK_LINE(text) "ok\tok\t" u8"確認" "\t" text
// A message box line with an empty title, in the runner's tab-separated log layout: kind, answer,
// title, text.
static const std::string MissingPictureLine = std::string("ok\tok\t\t") + u8"bmpファイルが見つかりません";
static const std::string SaveQuestion = u8"セーブしますか？";
static const std::string Saved = u8"セーブしました";
static const std::string ScenarioQuestion = u8"変更内容を既存のシナリオに反映してもよろしいですか？";
static const std::string Done = u8"完了";

constexpr int Shingen = 5;  // the one game person of the generated folders
// Serves both as the length person files are cut to and as their expected size when nothing was
// saved, so any write shows up as a size change.
constexpr int ShortFileBytes = 1024;

struct Folder {
    bool Pictures = true;
    bool ShortPersonFiles = false;  // person files cut to their first 1024 bytes
};

class ProgramTest : public RunnerTest {
protected:
    // Writes person files, blank reference files and zero-filled scenario files of the sizes in
    // GameFileBytes, and writes the pictures only when asked.
    void MakeGame(const Folder& folder) {
        MakeGameFolders(root, true);
        // One person: 武田信玄, born 1540, from castle 3, located at castle 9.
        PersonFileImages files;
        files.Field(Shingen, BirthYear) = 1540;
        files.Field(Shingen, OriginCastleId) = 3;
        files.Field(Shingen, LocationCastleId) = 9;
        files.Name(Shingen, "武田", "信玄");
        // Affinity of this person to person 1400; DumpsAndSnapshot reads this value of 80 back
        // from the dump.
        files.Affinity[Shingen * PersonRows + 1400] = 80;
        // Passes 0 as the cut length when the files are to stay whole.
        files.Write(root, folder.ShortPersonFiles ? ShortFileBytes : 0);
        WriteBlankReferenceFiles(root);
        const std::vector<char> zeros(sizeof AffinityMatrix, 0);
        for (int i = 0; i < ScenarioFileCount; ++i) WriteBytes(root + ScenarioFile(i), zeros.data(), GameFileBytes[i]);
        if (folder.Pictures) WriteGamePictures(root);
    }

    // Runs the runner in the folder with a log and the extra arguments;
    // returns its exit code, fills Log.
    int Run(const std::string& script, const std::string& extraArguments = "") {
        // The log option comes first, so extra arguments such as "--fast" follow it, e.g. "--log
        // log.txt --fast".
        return RunnerTest::Run(script, "--log log.txt " + extraArguments);
    }

    // Lets the tests tell from a file's size alone whether the runner rewrote it.
    size_t SizeOf(const std::string& relative) { return ReadBytes(root + "/" + relative).size(); }
};

// The menu entries, at the middle of their buttons.
static const std::string EditEntry = Click(40, 47), CreateEntry = Click(40, 77), SaveEntry = Click(30, 107),
                         ScenarioEntry = Click(60, 137);

TEST_F(ProgramTest, SaveAskedAndAnswered) {
    const struct {
        const char* Answer;
        bool Written;
    } cases[] = {{"no", false}, {"yes", true}};
    for (const auto& c : cases) {
        // SetUp is called again so that each case runs on newly made files rather than on the
        // previous case's output.
        SetUp();
        // The person files are made short so that a save shows up as growth from 1024 bytes to the
        // full GameFileBytes size.
        MakeGame({true, true});
        // The answer is queued before the click, so it is there when the save question opens.
        EXPECT_EQ(Run("frames 1\nanswer " + std::string(c.Answer) + "\n" + SaveEntry + "frames 2\n"), 0) << c.Answer;
        std::vector<std::string> expected = {"yesno\t" + std::string(c.Answer) + "\t" + u8"確認" + "\t" + SaveQuestion};
        if (c.Written) expected.push_back(BOX_OK_LINE(u8"セーブしました"));
        EXPECT_EQ(Log, expected) << c.Answer;
        // Only a yes answer brings the first six game files back to full size; after no they stay
        // at 1024 bytes.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(SizeOf(std::string("data/") + GameFiles[i]), c.Written ? GameFileBytes[i] : ShortFileBytes)
                << c.Answer << " " << GameFiles[i];
    }
}

TEST_F(ProgramTest, ApplyToScenarioAskedAndReported) {
    const struct {
        const char* Answer;
        bool Merged;
    } cases[] = {{"no", false}, {"yes", true}};
    for (const auto& c : cases) {
        SetUp();
        MakeGame({});
        EXPECT_EQ(Run("frames 1\nanswer " + std::string(c.Answer) + "\n" + ScenarioEntry + "frames 2\n"), 0);
        std::vector<std::string> expected = {"yesno\t" + std::string(c.Answer) + "\t" + u8"確認" + "\t" + ScenarioQuestion};
        if (c.Merged) expected.push_back(BOX_OK_LINE(u8"完了"));
        EXPECT_EQ(Log, expected) << c.Answer;
        // Scenario files start as zeros, so a birth year of 1540 can only come from the merge.
        std::vector<char> scenario = ReadBytes(root + "/sdata/sdata1/sdata00.dat");
        ASSERT_EQ(scenario.size(), sizeof PersonTable);
        int32_t birth;
        // Cells are 4-byte ints laid out person by person, so person 5's birth year is at byte (5
        // * PersonFields + BirthYear) * 4.
        memcpy(&birth, &scenario[(Shingen * PersonFields + BirthYear) * 4], 4);
        EXPECT_EQ(birth, c.Merged ? 1540 : 0) << c.Answer;
        // The person files are not written.
        EXPECT_EQ(SizeOf("data/data00.dat"), sizeof PersonTable);
    }
}

TEST_F(ProgramTest, MissingPicturesAreToldInOrderAndTheMenuStillOpens) {
    MakeGame({false, false});
    // No answer is scripted here, so the save question is logged as answered no.
    EXPECT_EQ(Run("frames 1\n" + SaveEntry + "frames 1\n"), 0);
    // Three missing-picture boxes come first, and the save question is still asked after them.
    const std::vector<std::string> expected = {MissingPictureLine, MissingPictureLine, MissingPictureLine,
                                               "yesno\tno\t" + std::string(u8"確認") + "\t" + SaveQuestion};
    EXPECT_EQ(Log, expected);
}

TEST_F(ProgramTest, ClosingEndsWithCodeZeroWithoutAQuestionOrSaving) {
    const struct {
        const char* Name;
        std::string Script;
    } cases[] = {
        {"close box at the menu", "frames 3\nclose\nframes 5\n" + SaveEntry},
        {"close before the first frame", "close\n" + SaveEntry},
        {"the script simply ends", "frames 1\n"},
        {"the entries of the person screens do nothing yet", "frames 1\n" + EditEntry + CreateEntry},
    };
    for (const auto& c : cases) {
        SetUp();
        MakeGame({true, true});
        EXPECT_EQ(Run(c.Script), 0) << c.Name;
        // An empty log shows that no question or box appeared in any of these cases.
        EXPECT_EQ(Log, std::vector<std::string>()) << c.Name;
        // data05 staying at 1024 bytes shows that nothing was saved.
        EXPECT_EQ(SizeOf("data/data05.dat"), (size_t)ShortFileBytes) << c.Name;
    }
}

TEST_F(ProgramTest, DumpsAndSnapshot) {
    MakeGame({});
    const std::string script =
        "frames 2\nsnapshot menu.png\n"
        "dump persons persons.bin\ndump fullnames names.bin\ndump affinity affinity.bin\ndump kinship kinship.bin\n";
    // On failure, the runner's own output is printed to help with diagnosis.
    ASSERT_EQ(Run(script), 0) << ReadBytes(root + "/runner.out").data();
    EXPECT_EQ(Log, std::vector<std::string>());

    std::vector<char> persons = ReadBytes(root + "/persons.bin");
    ASSERT_EQ(persons.size(), sizeof PersonTable);
    const int32_t* row = (const int32_t*)&persons[Shingen * PersonFields * 4];
    EXPECT_EQ(row[BirthYear], 1540);
    // 9 was written to the file, yet the dump holds the origin castle 3.
    EXPECT_EQ(row[LocationCastleId], 3);  // every person starts at the castle of origin

    std::vector<char> names = ReadBytes(root + "/names.bin");
    ASSERT_EQ(names.size(), sizeof FullNameTable);
    EXPECT_STREQ(&names[Shingen * NameCellBytes], "武田信玄");

    std::vector<char> affinity = ReadBytes(root + "/affinity.bin");
    ASSERT_EQ(affinity.size(), sizeof AffinityMatrix);
    const int32_t* matrix = (const int32_t*)affinity.data();
    EXPECT_EQ(matrix[Shingen * PersonRows + 1400], 80);
    // Persons 1 and 2 were never given an affinity in MakeGame, yet the dump holds 50 for them.
    EXPECT_EQ(matrix[1 * PersonRows + 2], 50);

    EXPECT_EQ(SizeOf("kinship.bin"), PersonRows * PersonRows * sizeof(int32_t));  // the int32 layout

    std::vector<char> png = ReadBytes(root + "/menu.png");
    ASSERT_GT(png.size(), 8u);
    // A PNG file starts with one byte followed by the letters "PNG", so bytes 1 to 3 identify the
    // format.
    EXPECT_EQ(std::string(png.data() + 1, 3), "PNG");
}

TEST_F(ProgramTest, ScriptErrorsGiveExitCode2) {
    MakeGame({});
    const struct {
        const char* Name;
        std::string Script;
        std::string Arguments;
    } cases[] = {
        {"unknown command", "frames 1\nfly away\n", ""},
        {"unknown table", "frames 1\ndump nothing x.bin\n", ""},
        {"dump without a file", "frames 1\ndump persons\n", ""},
        {"unwritable snapshot", "frames 1\nsnapshot no/such/folder/x.png\n", ""},
        {"bad step arguments", "frames 0\n", ""},
        {"unknown option", "frames 1\n", "--fast"},
    };
    // Every script or argument error, including an unknown option, must end with exit code 2.
    for (const auto& c : cases) EXPECT_EQ(Run(c.Script, c.Arguments), 2) << c.Name;

    // Started with no script argument at all, the runner also exits with 2; WEXITSTATUS takes the
    // exit code from std::system's result.
    const int status = std::system("'" RUNNER_PATH "' > /dev/null 2>&1");
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // The runner is started inside the game folder so that the only fault is the missing script
    // file.
    const int missing = std::system(("cd '" + root + "' && '" RUNNER_PATH "' no-such-script.txt > /dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(missing), 2);
}
