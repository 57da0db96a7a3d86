// The real rostertool on demo game folders: the round trip, the exit codes
// and help, what import writes, check's findings, and diff against what
// rosterpatch actually changes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "demo_game.h"
#include "store/person_files.h"
#include "tables/tables.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int Code;
    std::string Output;
};

// Runs a program in folder with the arguments (already quoted as needed).
Outcome RunIn(const std::string& folder, const std::string& program, const std::string& arguments) {
    const std::string command = "cd '" + folder + "' && '" + program + "' " + arguments + " 2>&1";
    Outcome run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Output.append(buffer, got);
    const int status = pclose(pipe);
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

Outcome Tool(const std::string& folder, const std::string& arguments) { return RunIn(folder, ROSTERTOOL_PATH, arguments); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The six person files of a folder's data folder, by name.
std::map<std::string, std::string> PersonFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const char* name : PersonFileNames) files[name] = ReadFile(folder + "/data/" + name);
    return files;
}

// A fresh copy of the demo game (made once per program) at name.
std::string DemoFolder(const std::string& name) {
    static bool made = false;
    if (!made) {
        fs::remove_all("demo");
        made = WriteDemoGame("demo", 7) == 1;
    }
    fs::remove_all(name);
    fs::copy("demo", name, fs::copy_options::recursive);
    return fs::absolute(name).string();
}

TEST(ToolRun, ExportThenImportLeavesThePersonFilesAsTheyWere) {
    const std::string folder = DemoFolder("round_trip");
    const auto before = PersonFiles(folder);
    for (const char* options : {"", "--all", "--cp932", "--all --cp932"}) {
        Outcome exported = Tool(folder, std::string("export ../table.csv ") + options);
        ASSERT_EQ(exported.Code, 0) << exported.Output;
        Outcome imported = Tool(folder, "import ../table.csv");
        EXPECT_EQ(imported.Code, 0) << imported.Output;
        EXPECT_NE(imported.Output.find(u8"変更はありません"), std::string::npos) << options;
        EXPECT_TRUE(PersonFiles(folder) == before) << options;
    }
}

// Every command's help, an unknown argument and a missing one: the exit code,
// and the person files untouched.
TEST(ToolRun, HelpAndArgumentsChangeNothing) {
    const std::string folder = DemoFolder("arguments");
    const auto before = PersonFiles(folder);
    struct Case {
        const char* Arguments;
        int Code;
        const char* Shows;
    } cases[] = {
        {"", 1, u8"使い方: rostertool <コマンド>"},
        {"--help", 0, u8"使い方: rostertool <コマンド>"},
        {"export --help", 0, u8"使い方: rostertool export"},
        {"import x.csv --help", 0, u8"使い方: rostertool import"},
        {"diff --help", 0, u8"使い方: rostertool diff"},
        {"check --help", 0, u8"使い方: rostertool check"},
        {"backups --help", 0, u8"使い方: rostertool backups"},
        {"restore --help", 0, u8"使い方: rostertool restore"},
        {"frobnicate", 1, u8"不明なコマンドです: frobnicate"},
        {"export", 1, u8"ファイル名または名前を指定してください"},
        {"export a.csv b.csv", 1, u8"不明な引数です: b.csv"},
        {"import a.csv --all", 1, u8"不明なオプションです: --all"},
        {"import a.csv --dryrun", 1, u8"不明なオプションです: --dryrun"},
        {"diff --from", 1, u8"--from のあとにフォルダを指定してください"},
        {"diff extra", 1, u8"不明な引数です: extra"},
        {"check --fix", 1, u8"不明なオプションです: --fix"},
        {"import missing.csv", 1, u8"missing.csv を読めません"},
    };
    for (const Case& c : cases) {
        Outcome run = Tool(folder, c.Arguments);
        EXPECT_EQ(run.Code, c.Code) << c.Arguments << "\n" << run.Output;
        EXPECT_NE(run.Output.find(c.Shows), std::string::npos) << c.Arguments << "\n" << run.Output;
    }
    EXPECT_TRUE(PersonFiles(folder) == before);
    EXPECT_FALSE(fs::exists(folder + "/a.csv"));
}

// An exported table with one cell changed per case.
std::string ChangedTable(const std::string& table, const std::string& heading, int person, const std::string& value) {
    std::vector<std::string> lines;
    std::stringstream in(table);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    // Column of the heading in the first line (the headings hold no quotes).
    std::stringstream headings(lines[0].substr(3));
    std::string cell;
    int column = 0, found = -1;
    while (std::getline(headings, cell, ',')) {
        if (cell == heading || cell == heading + "\r") found = column;
        ++column;
    }
    if (found < 0) return "";
    for (std::string& row : lines) {
        if (row.rfind(std::to_string(person) + ",", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream cellsIn(row);
        while (std::getline(cellsIn, cell, ',')) cells.push_back(cell);
        cells[found] = value;
        row.clear();
        for (size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + cells[i];
    }
    std::string out;
    for (const std::string& row : lines) out += row + "\n";
    return out;
}

TEST(ToolRun, ImportWritesOnlyWhatChangedAndNothingOnAnyError) {
    const std::string folder = DemoFolder("import");
    ASSERT_EQ(Tool(folder, "export ../import.csv").Code, 0);
    const std::string table = ReadFile(folder + "/../import.csv");
    const auto before = PersonFiles(folder);

    // One error among good changes: nothing written.
    std::string bad = ChangedTable(ChangedTable(table, u8"軍采", 1, "120"), u8"武勇", 2, "999");
    ASSERT_FALSE(bad.empty());
    WriteFile(folder + "/../bad.csv", bad);
    Outcome refused = Tool(folder, "import ../bad.csv");
    EXPECT_EQ(refused.Code, 1);
    EXPECT_NE(refused.Output.find(u8"3行目 E列「武勇」 値「999」: 値は 0～150 です"), std::string::npos) << refused.Output;
    EXPECT_TRUE(PersonFiles(folder) == before);

    // A dry run lists the change and writes nothing.
    WriteFile(folder + "/../good.csv", ChangedTable(table, u8"軍采", 1, "120"));
    Outcome dry = Tool(folder, "import ../good.csv --dry-run");
    EXPECT_EQ(dry.Code, 0);
    EXPECT_NE(dry.Output.find(u8"  軍采: "), std::string::npos) << dry.Output;
    EXPECT_NE(dry.Output.find(u8" → 120"), std::string::npos) << dry.Output;
    EXPECT_TRUE(PersonFiles(folder) == before);

    // The import: only data00 changes, in person 1's row only.
    Outcome done = Tool(folder, "import ../good.csv");
    EXPECT_EQ(done.Code, 0) << done.Output;
    const auto after = PersonFiles(folder);
    for (const char* name : PersonFileNames) {
        if (std::string(name) == "data00.dat") continue;
        EXPECT_EQ(after.at(name), before.at(name)) << name;
    }
    const std::string& persons = after.at("data00.dat");
    const size_t row = PersonFields * 4;
    EXPECT_EQ(persons.substr(0, row), before.at("data00.dat").substr(0, row));
    EXPECT_EQ(persons.substr(2 * row), before.at("data00.dat").substr(2 * row));
    int32_t command = 0;
    memcpy(&command, persons.data() + row + BaseCommand * 4, 4);
    EXPECT_EQ(command, 120);
}

// The backup folders under folder/backup, by name.
std::set<std::string> BackupNames(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder + "/backup", error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

// The name after "label: " in a tool's output, or "".
std::string NameAfter(const std::string& output, const std::string& label) {
    const size_t at = output.find(label + ": ");
    if (at == std::string::npos) return "";
    const size_t start = at + label.size() + 2;
    return output.substr(start, output.find('\n', start) - start);
}

// An import backs up the file it replaces; backups lists it; restore puts
// it back as a set after backing up what it replaces, and never removes the
// backup it restores to make room.
TEST(ToolRun, ImportIsBackedUpAndRestorePutsTheBackupBack) {
    const std::string folder = DemoFolder("restore");
    ASSERT_EQ(Tool(folder, "export ../restore.csv").Code, 0);
    WriteFile(folder + "/../changed.csv", ChangedTable(ReadFile(folder + "/../restore.csv"), u8"軍采", 1, "120"));
    const auto before = PersonFiles(folder);
    Outcome imported = Tool(folder, "import ../changed.csv");
    ASSERT_EQ(imported.Code, 0) << imported.Output;
    const auto changed = PersonFiles(folder);
    const std::string name = NameAfter(imported.Output, u8"書き込む前のファイルをバックアップしました");
    ASSERT_EQ(BackupNames(folder), std::set<std::string>{name}) << imported.Output;
    EXPECT_EQ(ReadFile(folder + "/backup/" + name + "/data/data00.dat"), before.at("data00.dat"));
    EXPECT_EQ(ReadFile(folder + "/backup/" + name + "/backup.txt"),
              "program rostertool\noperation import\nfile data/data00.dat 816816\n");

    Outcome listed = Tool(folder, "backups");
    EXPECT_EQ(listed.Code, 0);
    EXPECT_NE(listed.Output.find(name + "     rostertool   import   1           " + u8"完全"), std::string::npos)
        << listed.Output;

    // Nine newer backups and the one to restore the oldest of all: the
    // backup the restore makes is the eleventh.
    for (int i = 1; i <= 9; ++i)
        fs::copy(folder + "/backup/" + name, folder + "/backup/" + name.substr(0, 14) + std::to_string(i) + "-" + std::to_string(i + 1),
                 fs::copy_options::recursive);
    fs::rename(folder + "/backup/" + name, folder + "/backup/20000101-000000");
    const auto olderBackups = BackupNames(folder);
    Outcome restored = Tool(folder, "restore 20000101-000000");
    ASSERT_EQ(restored.Code, 0) << restored.Output;
    EXPECT_TRUE(PersonFiles(folder) == before);
    const std::string made = NameAfter(restored.Output, u8"戻す前のファイルをバックアップしました");
    EXPECT_EQ(ReadFile(folder + "/backup/" + made + "/data/data00.dat"), changed.at("data00.dat"));
    EXPECT_NE(ReadFile(folder + "/backup/" + made + "/backup.txt").find("operation restore\n"), std::string::npos);
    // Kept: the new one, the nine newer and the restored one; nothing else was ours.
    auto expected = olderBackups;
    expected.insert(made);
    EXPECT_EQ(BackupNames(folder), expected);
}

// A backup that is not whole, or holds files of the wrong size, is not put
// back: the tool says why and changes nothing.
TEST(ToolRun, RestoreRefusesAnIncompleteBackup) {
    const std::string folder = DemoFolder("restore_refused");
    const auto before = PersonFiles(folder);
    const std::string good = folder + "/backup/20240101-120000";
    fs::create_directories(good + "/data");
    WriteFile(good + "/data/data01.dat", std::string(64064, 'x'));
    WriteFile(good + "/data/data02.dat", std::string(64064, 'y'));
    const std::string record = "program rosterdesk\noperation save\nfile data/data01.dat 64064\nfile data/data02.dat 64064\n";
    WriteFile(good + "/backup.txt", record);
    struct Case {
        const char* Name;
        const char* Backup;         // the backup's name
        const char* Remove;         // a file removed from a copy of the good backup
        std::string Record;         // backup.txt of the copy, when not the good one's
        std::string Cut;            // a file of the copy cut to 10 bytes
        const char* Says;
    } cases[] = {
        {"no backup.txt", "20240101-120001", "backup.txt", "", "", u8"backup.txt がありません"},
        {"a file missing", "20240101-120002", "data/data02.dat", "", "", u8"data02.dat がありません"},
        {"a file cut short", "20240101-120003", nullptr, "", "data/data01.dat",
         u8"data01.dat の大きさが違います（10 バイト、backup.txt では 64064 バイト）"},
        {"a size no game file has", "20240101-120004", nullptr,
         "program rosterdesk\noperation save\nfile data/data01.dat 10\n", "data/data01.dat",
         u8"data01.dat の大きさが違います（backup.txt では 10 バイト、正しくは 64064 バイト）"},
        {"not a game file", "20240101-120005", nullptr,
         "program rosterdesk\noperation save\nfile data/data01.dat 64064\nfile data/notes.txt 3\n", "",
         u8"notes.txt はゲームのファイルではありません"},
        {"a malformed backup.txt", "20240101-120006", nullptr, "program rosterdesk\nfile data/data01.dat 64064\n", "",
         u8"backup.txt の形式が正しくありません"},
        {"no such backup", "20240101-130000", nullptr, "", "", u8"バックアップ 20240101-130000 はありません"},
        {"not a backup name", "../data", nullptr, "", "", u8"../data はバックアップの名前ではありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string copy = folder + "/backup/" + c.Backup;
        if (std::string(c.Backup).rfind("20240101-12", 0) == 0) {
            fs::copy(good, copy, fs::copy_options::recursive);
            if (c.Remove) fs::remove(copy + "/" + c.Remove);
            if (!c.Record.empty()) WriteFile(copy + "/backup.txt", c.Record);
            if (!c.Cut.empty()) WriteFile(copy + "/" + c.Cut, std::string(10, 'z'));
            if (std::string(c.Name) == "not a game file") WriteFile(copy + "/data/notes.txt", "abc");
        }
        const auto backups = BackupNames(folder);
        Outcome run = Tool(folder, std::string("restore ") + c.Backup);
        EXPECT_EQ(run.Code, 1) << run.Output;
        EXPECT_NE(run.Output.find(c.Says), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find(u8"何も変更していません"), std::string::npos) << run.Output;
        EXPECT_TRUE(PersonFiles(folder) == before);
        EXPECT_EQ(BackupNames(folder), backups);
    }
    Outcome listed = Tool(folder, "backups");
    EXPECT_NE(listed.Output.find(u8"20240101-120001     -            -        -           不完全（backup.txt がない）"),
              std::string::npos)
        << listed.Output;
    EXPECT_NE(listed.Output.find(u8"不完全（ファイルがないか大きさが違う）"), std::string::npos) << listed.Output;

    // The whole one goes back.
    Outcome restored = Tool(folder, "restore 20240101-120000");
    EXPECT_EQ(restored.Code, 0) << restored.Output;
    EXPECT_EQ(ReadFile(folder + "/data/data01.dat"), std::string(64064, 'x'));
    EXPECT_EQ(ReadFile(folder + "/data/data02.dat"), std::string(64064, 'y'));
}

// The persons diff lists are exactly the persons rosterpatch changes.
TEST(ToolRun, DiffPreviewsExactlyWhatRosterpatchChanges) {
    const std::string folder = DemoFolder("patch");
    const auto before = PersonFiles(folder);
    Outcome preview = Tool(folder, "diff");
    ASSERT_EQ(preview.Code, 0) << preview.Output;
    EXPECT_TRUE(PersonFiles(folder) == before);
    Outcome patch = RunIn(folder, ROSTERPATCH_PATH, "");
    ASSERT_EQ(patch.Code, 0) << patch.Output;
    const auto after = PersonFiles(folder);

    // Persons whose rows changed in any file.
    std::set<int> changed;
    const size_t rowBytes[PersonFileCount] = {PersonFields * 4, NameCellBytes, NameCellBytes, PersonSkillSlots * 4,
                                              PersonItemSlots * 4, PersonRows * 4};
    for (int file = 0; file < PersonFileCount; ++file) {
        const std::string& a = before.at(PersonFileNames[file]);
        const std::string& b = after.at(PersonFileNames[file]);
        for (int p = 0; p < PersonRows; ++p)
            if (a.compare(p * rowBytes[file], rowBytes[file], b, p * rowBytes[file], rowBytes[file]) != 0) changed.insert(p);
    }
    ASSERT_FALSE(changed.empty());
    // Persons the preview lists: the lines that start with a number.
    std::set<int> listed;
    std::stringstream lines(preview.Output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && isdigit((unsigned char)line[0]) && line.find(u8"人、") == std::string::npos)
            listed.insert(atoi(line.c_str()));
    EXPECT_EQ(listed, changed);

    // After the refresh nothing is left to do; the folders compared directly
    // show the same persons as changed.
    Outcome again = Tool(folder, "diff --summary");
    EXPECT_NE(again.Output.find(u8"違いはありません"), std::string::npos) << again.Output;
}

TEST(ToolRun, CheckReportsWhatTheEditorWouldMeet) {
    const std::string folder = DemoFolder("check");
    fs::resize_file(folder + "/data/data09.dat", 100);
    std::string persons = ReadFile(folder + "/data/data00.dat");
    const int32_t command = 151, father = 2500;
    memcpy(&persons[(10 * PersonFields + BaseCommand) * 4], &command, 4);
    memcpy(&persons[(10 * PersonFields + FatherId) * 4], &father, 4);
    WriteFile(folder + "/data/data00.dat", persons);
    std::string surnames = ReadFile(folder + "/data/data01.dat");
    memset(&surnames[10 * NameCellBytes], 'A', NameCellBytes);
    WriteFile(folder + "/data/data01.dat", surnames);
    Outcome found = Tool(folder, "check");
    EXPECT_EQ(found.Code, 1);
    EXPECT_NE(found.Output.find(u8"data\\data09.dat が短すぎます（100 バイト、正しくは 33936 バイト）"), std::string::npos)
        << found.Output;
    EXPECT_NE(found.Output.find(u8" 軍采: 151 は 0～150 の範囲外です"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find(u8" 父親: 2500 は 0～1999 の範囲外です"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find(u8"10 AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA 姓名: 姓名が "), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find(u8"件の問題が見つかりました"), std::string::npos);
}

}  // namespace
