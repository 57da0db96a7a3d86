// Backups before replacing game files: what a backup holds, when one is
// made, what a failure leaves (nothing), and which old backups are removed.
#include "store/backup.h"

#include <fstream>
#include <set>

#include "support/game_folder.h"
#include "platform/host_folders.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void WriteText(const fs::path& path, const std::string& text) {
    std::error_code error;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    std::ofstream(path, std::ios::binary) << text;
}
// The entries under backup\, as relative paths.
std::set<std::string> BackupTree() {
    std::set<std::string> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it("backup", error), end; !error && it != end; it.increment(error))
        entries.insert(fs::relative(it->path(), "backup").generic_string());
    return entries;
}
std::set<std::string> BackupFolders() {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it("backup", error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

// A backup as this system writes it, with one file.
void MakeOurBackup(const std::string& name) {
    WriteText("backup/" + name + "/data/data00.dat", "old");
    WriteText("backup/" + name + "/backup.txt", "program rosterdesk\noperation save\nfile data/data00.dat 3\n");
}

class BackupTest : public GameFolderTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameFolderTest::SetUp());
        ForgetBackedUpFiles();
        SimulateNewFileFailure(0);
        WriteText("data/data00.dat", std::string("person\0table", 12));
        WriteText("data/data01.dat", std::string(70000, 'n'));  // more than one piece of the copy
        WriteText("sdata/sdata1/sdata00.dat", "scenario");
    }
    void TearDown() override {
        SimulateNewFileFailure(0);
        GameFolderTest::TearDown();
    }

    static constexpr const char* Paths[] = {"data\\data00.dat", "data\\data01.dat", "data\\data02.dat",
                                            "sdata\\sdata1\\sdata00.dat"};
    BackupResult BackUp(char* made = nullptr) { return BackUpGameFiles("rosterdesk", BackupSave, Paths, 4, made, 32); }
};

TEST_F(BackupTest, TheFirstBackupOfARunHoldsEveryFileAsItWasAndBackupTxtLast) {
    char made[32];
    ASSERT_EQ(BackUp(made), BackupMade);
    const std::string folder = std::string("backup/") + made;
    EXPECT_EQ(BackupFolders(), std::set<std::string>{made});
    // data02 is not there: nothing to keep of it.
    EXPECT_EQ(BackupTree(), (std::set<std::string>{made, std::string(made) + "/data", std::string(made) + "/data/data00.dat",
                                                   std::string(made) + "/data/data01.dat", std::string(made) + "/sdata",
                                                   std::string(made) + "/sdata/sdata1",
                                                   std::string(made) + "/sdata/sdata1/sdata00.dat",
                                                   std::string(made) + "/backup.txt"}));
    for (const char* file : {"data/data00.dat", "data/data01.dat", "sdata/sdata1/sdata00.dat"})
        EXPECT_EQ(ReadText(folder + "/" + file), ReadText(file)) << file;
    EXPECT_EQ(ReadText(folder + "/backup.txt"),
              "program rosterdesk\noperation save\nfile data/data00.dat 12\nfile data/data01.dat 70000\n"
              "file sdata/sdata1/sdata00.dat 8\n");

    BackupRecord record;
    ASSERT_EQ(ReadBackupRecord(made, &record), 1);
    EXPECT_STREQ(record.Name, made);
    EXPECT_STREQ(record.Program, "rosterdesk");
    EXPECT_EQ(record.Operation, BackupSave);
    ASSERT_EQ(record.FileCount, 3);
    EXPECT_STREQ(record.Files[1].Path, "data/data01.dat");
    EXPECT_EQ(record.Files[1].Bytes, 70000);
    char path[128];
    ASSERT_EQ(BackupFilePath(path, sizeof path, made, record.Files[2].Path), 1);
    EXPECT_EQ(std::string(path), std::string("backup\\") + made + "\\sdata\\sdata1\\sdata00.dat");
    ASSERT_EQ(BackupGamePath(path, sizeof path, record.Files[2].Path), 1);
    EXPECT_STREQ(path, "sdata\\sdata1\\sdata00.dat");
    BackupRecord listed[4];
    ASSERT_EQ(ListBackups(listed, 4), 1);
    EXPECT_STREQ(listed[0].Name, made);
}

// A file backed up once in a run holds what was there before the run: it
// is not copied again, and a file that was not there at the first backup
// needs none when the run has made it since.
TEST_F(BackupTest, FilesAreBackedUpOncePerRun) {
    char first[32], second[32];
    ASSERT_EQ(BackUp(first), BackupMade);
    WriteText("data/data00.dat", "saved by this run");
    WriteText("data/data02.dat", "made by this run");
    EXPECT_EQ(BackUp(), BackupNotNeeded);
    EXPECT_EQ(BackupFolders().size(), 1u);

    // Another file in the same run: a backup of it alone.
    const char* scenario[] = {"sdata\\sdata1\\sdata00.dat", "sdata\\sdata1\\sdata01.dat"};
    WriteText("sdata/sdata1/sdata01.dat", "more");
    ASSERT_EQ(BackUpGameFiles("rosterdesk", BackupApply, scenario, 2, second, sizeof second), BackupMade);
    EXPECT_EQ(ReadText(std::string("backup/") + second + "/backup.txt"),
              "program rosterdesk\noperation apply\nfile sdata/sdata1/sdata01.dat 4\n");

    // The next run backs them up again, in a folder of its own even within
    // the same second.
    ForgetBackedUpFiles();
    char third[32];
    ASSERT_EQ(BackUp(third), BackupMade);
    EXPECT_EQ(BackupFolders().size(), 3u);
    EXPECT_EQ(ReadText(std::string("backup/") + third + "/data/data00.dat"), "saved by this run");
    BackupRecord listed[4];
    ASSERT_EQ(ListBackups(listed, 4), 3);
    EXPECT_STREQ(listed[0].Name, third);  // newest first
    EXPECT_STREQ(listed[2].Name, first);
}

// A backup that cannot be made whole leaves nothing behind, and the files
// count as not backed up: the next attempt copies them.
TEST_F(BackupTest, ABackupThatFailsLeavesNothing) {
    const struct {
        const char* Name;
        int FailingWrite;       // the simulated full disk: this new file fails (0: none)
        const char* BackupFile; // text of a file named "backup" in the folder's place
        const char* Path;       // a path to back up besides the usual ones
    } cases[] = {
        {"disk full at the first copy", 1, nullptr, nullptr},
        {"disk full at the third copy", 3, nullptr, nullptr},
        {"disk full at backup.txt", 4, nullptr, nullptr},
        {"a file where the backup folder goes", 0, "mine", nullptr},
        {"a path that leaves the game folder", 0, nullptr, "..\\data00.dat"},
        {"an absolute path", 0, nullptr, "/etc/passwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::error_code error;
        fs::remove_all("backup", error);
        ForgetBackedUpFiles();
        if (c.BackupFile) WriteText("backup", c.BackupFile);
        SimulateNewFileFailure(c.FailingWrite);
        const char* paths[] = {Paths[0], Paths[1], Paths[2], Paths[3], c.Path};
        EXPECT_EQ(BackUpGameFiles("rosterdesk", BackupSave, paths, c.Path ? 5 : 4), BackupFailed);
        if (c.BackupFile)
            EXPECT_EQ(ReadText("backup"), c.BackupFile);
        else
            EXPECT_FALSE(fs::exists("backup"));
        fs::remove_all("backup", error);
        EXPECT_EQ(BackUp(), BackupMade);
    }
}

// Only the newest ten backups are kept: the eleventh removes the oldest of
// ours and nothing else. Folders the user made, renamed or added to stay,
// and count for nothing.
TEST_F(BackupTest, TheNewestTenOfOursAreKept) {
    for (int i = 1; i <= 10; ++i) MakeOurBackup("20200101-0000" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    const std::set<std::string> users = {
        "20190101-000000",          // named like ours, without backup.txt
        "20190102-000000",          // ours, but the user put a file in it
        "20190103-000000 before",   // renamed
        "20190104-000000-1",        // a suffix we never make
    };
    for (const std::string& name : users) MakeOurBackup(name);
    fs::remove("backup/20190101-000000/backup.txt");
    WriteText("backup/20190102-000000/notes.txt", "mine");
    WriteText("backup/20190105-000000", "a file, not a folder");
    std::set<std::string> expected = BackupFolders();

    char made[32];
    ASSERT_EQ(BackUp(made), BackupMade);
    expected.erase("20200101-000001");
    expected.insert(made);
    EXPECT_EQ(BackupFolders(), expected);

    ForgetBackedUpFiles();
    ASSERT_EQ(BackUp(made), BackupMade);
    expected.erase("20200101-000002");
    expected.insert(made);
    EXPECT_EQ(BackupFolders(), expected);
    for (const std::string& name : users) EXPECT_TRUE(fs::exists("backup/" + name + "/data/data00.dat")) << name;

    // Listed: the complete backups of our naming, newest first.
    BackupRecord listed[20];
    ASSERT_EQ(ListBackups(listed, 20), 11);  // the ten kept and the one the user added a file to
    EXPECT_STREQ(listed[0].Name, made);
    EXPECT_STREQ(listed[2].Name, "20200101-000010");
    EXPECT_STREQ(listed[10].Name, "20190102-000000");
}

TEST_F(BackupTest, OnlyWellFormedRecordsOfOurNamingAreRead) {
    const std::string files = "file data/data00.dat 3\n";
    const struct {
        const char* Name;
        std::string Folder, Text;
        int Read;
    } cases[] = {
        {"well-formed", "20240101-120000", "program rostertool\noperation restore\n" + files, 1},
        {"line ends of Windows", "20240101-120000", "program rosterpatch\r\noperation refresh\r\n" + files, 1},
        {"a suffix", "20240101-120000-12", "program x\noperation import\n" + files, 1},
        {"no program", "20240101-120000", "operation save\n" + files, 0},
        {"unknown operation", "20240101-120000", "program x\noperation delete\n" + files, 0},
        {"no file", "20240101-120000", "program x\noperation save\n", 0},
        {"a path out of the folder", "20240101-120000", "program x\noperation save\nfile ../data00.dat 3\n", 0},
        {"an absolute path", "20240101-120000", "program x\noperation save\nfile /etc/passwd 3\n", 0},
        {"backslashes", "20240101-120000", "program x\noperation save\nfile data\\data00.dat 3\n", 0},
        {"a size that is no number", "20240101-120000", "program x\noperation save\nfile data/data00.dat 3k\n", 0},
        {"the same file twice", "20240101-120000", "program x\noperation save\n" + files + files, 0},
        {"another line", "20240101-120000", "program x\noperation save\n" + files + "note hello\n", 0},
        {"a zero byte", "20240101-120000", std::string("program x\noperation save\0\n", 27) + files, 0},
        {"a folder not of our naming", "2024-01-01", "program x\noperation save\n" + files, 0},
        {"a suffix we never make", "20240101-120000-1", "program x\noperation save\n" + files, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::error_code error;
        fs::remove_all("backup", error);
        WriteText("backup/" + c.Folder + "/backup.txt", c.Text);
        BackupRecord record;
        EXPECT_EQ(ReadBackupRecord(c.Folder.c_str(), &record), c.Read);
        BackupRecord listed[2];
        EXPECT_EQ(ListBackups(listed, 2), c.Read);
    }
    std::string many = "program x\noperation save\n";
    for (int i = 0; i <= BackupFileLimit; ++i) many += "file data/f" + std::to_string(i) + " 1\n";
    WriteText("backup/20240101-120000/backup.txt", many);
    BackupRecord record;
    EXPECT_EQ(ReadBackupRecord("20240101-120000", &record), 0) << "more files than a backup holds";
    EXPECT_EQ(ReadBackupRecord("../data", &record), 0);
}

}  // namespace
