// The update run in-process (without the one-second wait): files of the
// wrong length and a failing disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <filesystem>

#include "fixture.h"
#include "platform/host.h"
#include "platform/host_folders.h"
#include "store/backup.h"

namespace {

// Runs the update with folder as the working directory; returns its result
// and what it printed.
int RunIn(const std::string& folder, std::string* output) {
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0) return -1;
    testing::internal::CaptureStdout();
    int result = RunUpdate(0);
    *output = testing::internal::GetCapturedStdout();
    if (chdir(previous) != 0) return -1;
    return result;
}

struct LengthCase {
    const char* Folder;
    bool Default;  // which set's file is cut or extended
    int File;
    long Bytes;    // the file's length
};

// A short file fills the start of its table and leaves the rest zero; a long
// one is read up to the table's size. The refreshed user file is always the
// table's full size.
TEST(UpdateRun, FilesOfTheWrongLengthAreReadUpToTheirTable) {
    const LengthCase cases[] = {
        {"short_user_surnames", false, 1, 100 * NameCellBytes + 5},   // ends inside cell 100
        {"empty_user_items", false, 4, 0},
        {"long_user_affinity", false, 5, 16032016 + 7},
        {"short_default_persons", true, 0, 700 * PersonFields * 4 + 30},  // ends inside BirthYear of 700
        {"short_default_affinity", true, 5, 16032016 / 2 + 3},
    };
    const GameFolder fixture = FixtureFolder();
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.Folder);
        GameFolder content = fixture;
        std::string& image = c.Default ? content.Defaults[c.File] : content.User[c.File];
        if ((size_t)c.Bytes < image.size())
            image.resize((size_t)c.Bytes);
        else
            image.append((size_t)c.Bytes - image.size(), '\x5A');
        WriteGameFolder(c.Folder, content);

        std::string output;
        EXPECT_EQ(RunIn(c.Folder, &output), PatchDone);
        EXPECT_EQ(output, Lines({u8"終了"}));
        for (int file = 0; file < PersonFileCount; ++file) {
            char path[64];
            snprintf(path, sizeof path, "%s/data/data%02d.dat", c.Folder, file);
            EXPECT_EQ(CheckRefreshed(file, content.Defaults[0], content.Defaults[file], content.User[file],
                                     ReadWholeFile(path)),
                      "")
                << "data" << file;
        }
    }
}

// A write that fails part way (a full disk) or a file that cannot be replaced
// leaves every file as it was, before the first rename; a failed rename
// names the files refreshed. The exit code says so either way.
TEST(UpdateRun, FailedWriteLeavesTheFileAndStops) {
    GameFolder content;
    for (int file = 0; file < PersonFileCount; ++file) {
        content.Defaults[file] = std::string(64, (char)('a' + file));
        content.User[file] = std::string(64, (char)('A' + file));
    }
    WriteGameFolder("disk_full", content);
    const auto before = Snapshot("disk_full");

    SimulateWriteFailures(1);
    std::string output;
    EXPECT_EQ(RunIn("disk_full", &output), PatchWriteStopped);
    SimulateWriteFailures(0);

    EXPECT_EQ(output, Lines({u8"data data00の書き込みに失敗したため、何も変更していません", u8"終了"}));
    EXPECT_EQ(Snapshot("disk_full"), before);  // no file changed, no temporary file left

    struct Case {
        const char* what;
        SetFault fault;  // at data03
        std::vector<std::string> lines;
        int replaced;
    } cases[] = {
        {"write fails", SetFaultAtWrite, {u8"data data03の書き込みに失敗したため、何も変更していません"}, 0},
        {"flush fails", SetFaultAtFlush, {u8"data data03の書き込みに失敗したため、何も変更していません"}, 0},
        {"rename fails",
         SetFaultAtRename,
         {u8"data data03の置き換えに失敗しました", u8"新しくなったファイル： data00 data01 data02",
          u8"ほかのファイルは元のままです"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGameFolder("disk_full", content);
        SimulateSetFault(3, c.fault);
        EXPECT_EQ(RunIn("disk_full", &output), PatchWriteStopped);
        std::string lines;
        for (const std::string& line : c.lines) lines += line + "\n";
        EXPECT_EQ(output, lines + Lines({u8"終了"}));
        const auto after = Snapshot("disk_full");
        for (int file = 0; file < PersonFileCount; ++file) {
            char name[32];
            snprintf(name, sizeof name, "/data/data%02d.dat", file);
            const bool refreshed = after.at(name) != before.at(name);
            EXPECT_EQ(refreshed, file < c.replaced) << name;
        }
        EXPECT_EQ(after.size(), before.size()) << "no temporary file left";
    }
}

// The refresh backs up the user's files, as they were, before it replaces
// any. When the backup cannot be made whole (a full disk at a copy or at
// backup.txt) nothing is replaced and no part of a backup stays.
TEST(UpdateRun, TheUsersFilesAreBackedUpBeforeTheRefresh) {
    GameFolder content;
    for (int file = 0; file < PersonFileCount; ++file) {
        content.Defaults[file] = std::string(64, (char)('a' + file));
        content.User[file] = std::string(40 + file, (char)('A' + file));
    }
    WriteGameFolder("backed_up", content);
    const auto before = Snapshot("backed_up");
    std::string output;
    for (int failing : {1, 4, PersonFileCount + 1}) {
        SCOPED_TRACE(failing);
        ForgetBackedUpFiles();
        SimulateNewFileFailure(failing);
        EXPECT_EQ(RunIn("backed_up", &output), PatchWriteStopped);
        EXPECT_EQ(output, Lines({u8"バックアップを作成できなかったため、何も変更していません", u8"終了"}));
        EXPECT_TRUE(Snapshot("backed_up") == before) << "files changed";
        EXPECT_FALSE(std::filesystem::exists("backed_up/backup"));
    }
    SimulateNewFileFailure(0);

    ForgetBackedUpFiles();
    ASSERT_EQ(RunIn("backed_up", &output), PatchDone);
    std::vector<std::filesystem::path> backups;
    for (const auto& entry : std::filesystem::directory_iterator("backed_up/backup")) backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    std::string record = "program rosterpatch\noperation refresh\n";
    for (int file = 0; file < PersonFileCount; ++file) {
        const std::string name = "data/data0" + std::to_string(file) + ".dat";
        EXPECT_EQ(ReadWholeFile((backups[0] / name).string()), content.User[file]) << name;
        record += "file " + name + " " + std::to_string(content.User[file].size()) + "\n";
    }
    EXPECT_EQ(ReadWholeFile((backups[0] / "backup.txt").string()), record);
}

}  // namespace
