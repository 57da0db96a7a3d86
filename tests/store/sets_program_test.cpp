// rosterdesk end to end through the scripted runner: a save (the six person
// files) and an application (the five scenario files) that fail at the fourth
// file, at each step of writing it, change nothing or, when its rename fails,
// exactly the files they name; and a person file missing at start-up is not
// made blank by a save, so the next run stops at it again. Every file's bytes
// are checked afterwards.
#include <filesystem>
#include <map>
#include <random>

#include "support/program_fixture.h"
#include "tables/tables.h"

namespace {

// Menu entries, at the middle of their buttons.
const std::string SaveEntry = Click(30, 107), ScenarioEntry = Click(60, 137);

std::string OkLine(const std::string& text) { return "ok\tok\t" + std::string(u8"確認") + "\t" + text; }
std::string YesLine(const std::string& text) { return "yesno\tyes\t" + std::string(u8"確認") + "\t" + text; }

const std::string SaveQuestion = YesLine(u8"セーブしますか？");
const std::string ApplyQuestion = YesLine(u8"変更内容を既存のシナリオに反映してもよろしいですか？");
const std::string MissingFile = OkLine(u8"ファイルがありません");

// A game folder under root: person and scenario files of random bytes
// (data `missing` left out), blank reference files, the pictures.
struct GameContent {
    std::vector<std::vector<char>> Person, Scenario;
    explicit GameContent(unsigned seed) {
        std::mt19937 random(seed);
        for (int i = 0; i < 6; ++i) {
            Person.emplace_back(GameFileBytes[i]);
            for (char& b : Person.back()) b = (char)random();
        }
        for (int i = 0; i < ScenarioFileCount; ++i) {
            Scenario.emplace_back(GameFileBytes[i]);
            for (char& b : Scenario.back()) b = (char)random();
        }
    }
    void Write(const std::string& root, int missing = -1) const {
        MakeGameFolders(root, true);
        for (int i = 0; i < 6; ++i)
            if (i != missing) WriteBytes(root + DataFile(i), Person[i].data(), Person[i].size());
        for (int i = 0; i < ScenarioFileCount; ++i) WriteBytes(root + ScenarioFile(i), Scenario[i].data(), Scenario[i].size());
        WriteBlankReferenceFiles(root);
        WriteGamePictures(root);
    }
};

// The files of a set (the person files, or the scenario files) under root.
std::vector<std::vector<char>> ReadSet(const std::string& root, bool scenario) {
    std::vector<std::vector<char>> files;
    for (int i = 0; i < (scenario ? ScenarioFileCount : 6); ++i)
        files.push_back(ReadBytes(root + (scenario ? ScenarioFile(i) : DataFile(i))));
    return files;
}

TEST(SetsProgram, FailureAtTheFourthFileChangesNothingOrExactlyTheFilesNamed) {
    std::string root;
    ASSERT_NO_FATAL_FAILURE(FreshFolder("sets_fault_cases", &root));
    const GameContent content(23);
    const std::string save = "answer yes\n" + SaveEntry + "frames 2\n";
    const std::string apply = "answer yes\n" + ScenarioEntry + "frames 2\n";

    // What a save and an application write when nothing fails.
    std::vector<std::vector<char>> saved, applied;
    for (bool scenario : {false, true}) {
        const std::string folder = root + (scenario ? "/applied" : "/saved");
        content.Write(folder);
        ASSERT_EQ(RunRunner(folder, "frames 1\n" + (scenario ? apply : save), "--log log.txt"), 0);
        (scenario ? applied : saved) = ReadSet(folder, scenario);
        EXPECT_EQ(ReadLines(folder + "/log.txt"),
                  (std::vector<std::string>{scenario ? ApplyQuestion : SaveQuestion,
                                            OkLine(scenario ? u8"完了" : u8"セーブしました")}));
    }

    const std::string nothingSaved = OkLine(u8"ファイルは何も変更していません");
    const std::string nothingApplied = OkLine(u8"シナリオのファイルは何も変更していません");
    const std::string writeFailed = OkLine(u8"書き込みに失敗しました");
    const std::string partly = u8"途中で失敗したため、新しい内容になったのは次のファイルだけです：";
    struct Case {
        const char* name;
        bool scenario;
        const char* step;
        std::vector<std::string> log;
        int replaced;                  // the first files holding the new bytes afterwards
    } cases[] = {
        {"save_write", false, "write", {SaveQuestion, writeFailed, nothingSaved}, 0},
        {"save_flush", false, "flush", {SaveQuestion, writeFailed, nothingSaved}, 0},
        {"save_rename", false, "rename",
         {SaveQuestion, writeFailed, OkLine(partly + u8"data00.dat、data01.dat、data02.dat")}, 3},
        {"apply_write", true, "write", {ApplyQuestion, writeFailed, nothingApplied}, 0},
        {"apply_flush", true, "flush", {ApplyQuestion, writeFailed, nothingApplied}, 0},
        {"apply_rename", true, "rename",
         {ApplyQuestion, writeFailed, OkLine(partly + u8"sdata00.dat、sdata01.dat、sdata02.dat")}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = root + "/" + c.name;
        content.Write(folder);
        const std::string script = "frames 1\nfault 4 " + std::string(c.step) + "\n" + (c.scenario ? apply : save);
        ASSERT_EQ(RunRunner(folder, script, "--log log.txt"), 0);

        EXPECT_EQ(ReadLines(folder + "/log.txt"), c.log);
        const auto& before = c.scenario ? content.Scenario : content.Person;
        const auto& after = c.scenario ? applied : saved;
        const auto now = ReadSet(folder, c.scenario);
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_TRUE(now[i] == ((int)i < c.replaced ? after[i] : before[i])) << "file " << i;
        // The other set is never touched.
        const auto other = ReadSet(folder, !c.scenario);
        const auto& otherBefore = c.scenario ? content.Person : content.Scenario;
        for (size_t i = 0; i < other.size(); ++i) EXPECT_TRUE(other[i] == otherBefore[i]) << "other file " << i;
        // No temporary file is left in either folder.
        const std::string leftovers = "find '" + folder + "/data' '" + folder + "/sdata' -name '*.rdtmp' | grep -q .";
        EXPECT_NE(std::system(leftovers.c_str()), 0);
    }
}

// The backups under root/backup, by the operation their backup.txt names
// ("save", "apply"), each as its folder; the text of every backup.txt into
// records.
std::map<std::string, std::string> Backups(const std::string& root, std::map<std::string, std::string>* records) {
    std::map<std::string, std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root + "/backup", error), end; !error && it != end; it.increment(error)) {
        const std::vector<char> text = ReadBytes(it->path().string() + "/backup.txt");
        const std::string record(text.begin(), text.end());
        const size_t at = record.find("operation ");
        const std::string operation = at == std::string::npos ? "?" : record.substr(at + 10, record.find('\n', at) - at - 10);
        found[operation] = it->path().string();
        (*records)[operation] = record;
    }
    return found;
}

// The first save of a run backs up the six person files byte for byte as
// they were, a second save none; the first application backs up the
// scenario files. A backup that fails (a full disk at a copy or at
// backup.txt) stops the save with nothing changed and no part of a backup
// left, and the next save of the run backs the files up as they still are.
TEST(SetsProgram, TheFirstSaveAndApplicationOfARunAreBackedUp) {
    std::string root;
    ASSERT_NO_FATAL_FAILURE(FreshFolder("sets_backups", &root));
    const GameContent content(5);
    content.Write(root);
    const std::string save = "answer yes\n" + SaveEntry + "frames 2\n";
    const std::string apply = "answer yes\n" + ScenarioEntry + "frames 2\n";
    const std::string backupFailed = OkLine(u8"バックアップを作成できなかったため、何も変更していません");
    const std::string saved = OkLine(u8"セーブしました");
    for (int failing : {1, 4, 7}) {
        SCOPED_TRACE(failing);
        ASSERT_EQ(RunRunner(root, "frames 1\nfault " + std::to_string(failing) + " backup\n" + save, "--log log.txt"), 0);
        EXPECT_EQ(ReadLines(root + "/log.txt"), (std::vector<std::string>{SaveQuestion, backupFailed}));
        EXPECT_TRUE(ReadSet(root, false) == content.Person);
        EXPECT_FALSE(std::filesystem::exists(root + "/backup"));
    }

    const std::string script = "frames 1\nfault 2 backup\n" + save + save + save + apply;
    ASSERT_EQ(RunRunner(root, script, "--log log.txt"), 0);
    EXPECT_EQ(ReadLines(root + "/log.txt"), (std::vector<std::string>{SaveQuestion, backupFailed, SaveQuestion, saved,
                                                                      SaveQuestion, saved, ApplyQuestion,
                                                                      OkLine(u8"完了")}));
    std::map<std::string, std::string> records;
    const auto backups = Backups(root, &records);
    ASSERT_EQ(backups.size(), 2u) << "one backup for the saves, one for the application";
    std::string saveRecord = "program rosterdesk\noperation save\n", applyRecord = "program rosterdesk\noperation apply\n";
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(ReadBytes(backups.at("save") + DataFile(i)) == content.Person[i]) << "data0" << i;
        saveRecord += "file data/" + std::string(GameFiles[i]) + " " + std::to_string(GameFileBytes[i]) + "\n";
    }
    for (int i = 0; i < ScenarioFileCount; ++i) {
        EXPECT_TRUE(ReadBytes(backups.at("apply") + ScenarioFile(i)) == content.Scenario[i]) << "sdata0" << i;
        applyRecord += "file sdata/sdata1/sdata0" + std::to_string(i) + ".dat " + std::to_string(GameFileBytes[i]) + "\n";
    }
    EXPECT_EQ(records.at("save"), saveRecord);
    EXPECT_EQ(records.at("apply"), applyRecord);
}

TEST(SetsProgram, PersonFileMissingAtStartUpStaysMissingAcrossRuns) {
    std::string root;
    ASSERT_NO_FATAL_FAILURE(FreshFolder("sets_missing_across_runs", &root));
    const GameContent content(3);
    content.Write(root, 3);

    // First run: data03 is missing, the save writes what was read and
    // leaves data03 missing, naming it.
    const std::string save = "answer yes\n" + SaveEntry + "frames 2\n";
    ASSERT_EQ(RunRunner(root, "frames 1\n" + save, "--log log.txt"), 0);
    const std::vector<std::string> first = {
        MissingFile,
        SaveQuestion,
        OkLine(u8"起動時に読み込めなかったファイルは上書きせずに残しました：data04.dat、data05.dat"),
        OkLine(u8"起動時になかったファイルは作りませんでした。バックアップかゲームの初期データから戻して起動し直して"
               u8"ください：data03.dat"),
    };
    EXPECT_EQ(ReadLines(root + "/log.txt"), first);
    EXPECT_TRUE(ReadBytes(root + DataFile(3)).empty());

    // Second run: the start-up stops at data03 again and the application is
    // refused; the scenario keeps every byte.
    ASSERT_EQ(RunRunner(root, "frames 1\nanswer yes\n" + ScenarioEntry + "frames 2\n", "--log log.txt"), 0);
    const std::vector<std::string> second = {
        MissingFile,
        OkLine(u8"起動時に読み込めなかった人物ファイルがあるため、シナリオに反映できません：data03.dat、data04.dat"),
    };
    EXPECT_EQ(ReadLines(root + "/log.txt"), second);
    EXPECT_TRUE(ReadBytes(root + DataFile(3)).empty());
    for (int i = 4; i < 6; ++i) EXPECT_TRUE(ReadBytes(root + DataFile(i)) == content.Person[i]) << "data0" << i;
    for (int i = 0; i < ScenarioFileCount; ++i)
        EXPECT_TRUE(ReadBytes(root + ScenarioFile(i)) == content.Scenario[i]) << "sdata0" << i;
}

}  // namespace
