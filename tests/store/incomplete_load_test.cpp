// Saving and carrying persons into the scenario after a start-up that could
// not read every person file: nothing that is intact on disk may be replaced
// by a blank table. One table of fault cases; each checks every person and
// scenario file's bytes after two saves and an application.
#include <sys/stat.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "scenario/scenario.h"
#include "store/store.h"
#include "support/game_folder.h"
#include "support/store_messages.h"

namespace {

// "data03.dat、data05.dat" for the files flagged.
std::string FileList(const std::vector<bool>& flagged) {
    std::string list;
    for (size_t i = 0; i < flagged.size(); ++i) {
        if (!flagged[i]) continue;
        if (!list.empty()) list += "、";
        list += "data0" + std::to_string(i) + ".dat";
    }
    return list;
}

// Random bytes of the given size: a file that a blank table cannot equal.
Bytes RandomFile(std::mt19937& random, size_t size) {
    Bytes file(size);
    for (unsigned char& b : file) b = (unsigned char)random();
    return file;
}

std::string ScenarioPath(int n) { return "sdata/sdata1/sdata0" + std::to_string(n) + ".dat"; }

void WriteScenarioFile(int n, const Bytes& bytes) {
    FILE* f = fopen(ScenarioPath(n).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
}

Bytes ReadScenarioFile(int n) {
    Bytes bytes;
    FILE* f = fopen(ScenarioPath(n).c_str(), "rb");
    if (!f) return bytes;
    unsigned char block[65536];
    for (size_t got; (got = fread(block, 1, sizeof block, f)) > 0;) bytes.insert(bytes.end(), block, block + got);
    fclose(f);
    return bytes;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

enum Fault {
    Missing,   // no file at start-up
    Folder,    // a folder in the file's place: there, but cannot be read
    Restored,  // missing at start-up, put back before the save
};

struct FaultCase {
    int File;
    Fault Kind;
};

std::vector<FaultCase> AllFaults() {
    std::vector<FaultCase> cases;
    for (int n = 0; n < 6; ++n)
        for (Fault kind : {Missing, Folder}) cases.push_back({n, kind});
    cases.push_back({0, Restored});
    cases.push_back({4, Restored});
    return cases;
}

std::string CaseName(const FaultCase& c) {
    const char* kinds[] = {"missing", "folder", "restored"};
    return "data0" + std::to_string(c.File) + " " + kinds[c.Kind];
}

using IncompleteLoadTest = GameFolderTest;

TEST_F(IncompleteLoadTest, SavesAndApplicationLeaveIntactFilesAlone) {
    std::mt19937 random(12);
    std::vector<Bytes> files, scenario;
    for (int n = 0; n < 6; ++n) files.push_back(RandomFile(random, ImageOfFile(n).Bytes));
    for (int n = 0; n < 5; ++n) scenario.push_back(RandomFile(random, ImageOfFile(n).Bytes));

    for (const FaultCase& c : AllFaults()) {
        SCOPED_TRACE(CaseName(c));
        const int bad = c.File;
        std::error_code error;
        std::filesystem::remove_all("data", error);
        std::filesystem::remove_all("sdata", error);
        std::filesystem::create_directories("data");
        std::filesystem::create_directories("sdata/sdata1");
        for (int n = 0; n < 6; ++n)
            if (n != bad) WriteDataFile(n, files[n]);
        if (c.Kind == Folder) std::filesystem::create_directories(DataFilePath(bad) + "/inside");
        for (int n = 0; n < 5; ++n) WriteScenarioFile(n, scenario[n]);
        HeadlessReset();

        ResetGameData();

        // The person file message, then the one for the reference files
        // (this folder has none).
        EXPECT_EQ(ShownMessages(), (Texts{MissingFile, MissingFile}));
        for (int n = 0; n < 6; ++n) EXPECT_EQ(PersonFileRead[n], n < bad ? 1 : 0) << "data0" << n;
        if (c.Kind == Restored) WriteDataFile(bad, files[bad]);

        // The files left: every later file (none was read), and the faulty
        // one itself unless nothing is at its path. A missing file is made
        // only where no file was read (data00 missing); otherwise it stays
        // missing and is named, so the next start-up stops at it again.
        std::vector<bool> left(6, false), absent(6, false);
        for (int n = bad; n < 6; ++n) left[n] = n > bad || c.Kind != Missing;
        absent[bad] = c.Kind == Missing && bad > 0;
        Texts saveMessages = {SaveQuestion};
        if (!FileList(left).empty()) saveMessages.push_back(LeftFiles + FileList(left));
        if (absent[bad]) saveMessages.push_back(NotCreated + FileList(absent));
        if (saveMessages.size() == 1) saveMessages.push_back(Saved);

        for (int save = 0; save < 2; ++save) {
            SCOPED_TRACE(save == 0 ? "first save" : "second save");
            // An edit in every table shows which files the save wrote.
            for (int n = 0; n < 6; ++n) ((unsigned char*)ImageOfFile(n).Data)[100 + save] ^= 0x5A;
            HeadlessReset();
            HeadlessQueueAnswer(AnswerYes);

            SavePersonFiles();

            EXPECT_EQ(ShownMessages(), saveMessages);
            for (int n = 0; n < 6; ++n) {
                if (absent[n])
                    EXPECT_FALSE(std::filesystem::exists(DataFilePath(n))) << "data0" << n << " should stay missing";
                else if (!left[n])
                    EXPECT_TRUE(ReadDataFile(n) == SnapshotOfFile(n)) << "data0" << n << " should be written";
                else if (n == bad && c.Kind == Folder)
                    EXPECT_TRUE(IsFolder(DataFilePath(n))) << "data0" << n << " should still be a folder";
                else
                    EXPECT_TRUE(ReadDataFile(n) == files[n]) << "data0" << n << " should be untouched";
            }
            EXPECT_EQ(FolderEntryCount("data"), absent[bad] ? 5 : 6) << "no stray files";
        }

        // シナリオに反映: refused while a table it carries was not read.
        HeadlessReset();
        HeadlessQueueAnswer(AnswerYes);

        ApplyToScenario();

        if (bad < 5) {
            std::vector<bool> unread(5, false);
            for (int n = bad; n < 5; ++n) unread[n] = true;
            EXPECT_EQ(ShownMessages(), Texts{NotApplied + FileList(unread)});
            EXPECT_EQ(HeadlessMessageBoxAt(0)->Buttons, MessageBoxOk);
            EXPECT_STREQ(HeadlessMessageBoxAt(0)->Caption, "確認");
        } else {
            EXPECT_EQ(ShownMessages(), (Texts{ScenarioQuestion, Done}));
        }
        for (int n = 0; n < 5; ++n) {
            const Bytes now = ReadScenarioFile(n);
            if (bad < 5)
                EXPECT_TRUE(now == scenario[n]) << "sdata0" << n << " should be untouched";
            else
                EXPECT_EQ(now.size(), scenario[n].size()) << "sdata0" << n;
        }
        if (bad == 5) {
            // Merged: the user person 1400 has the editor's names in the scenario.
            const Bytes surnames = ReadScenarioFile(1);
            ASSERT_EQ(surnames.size(), sizeof SurnameTable);
            EXPECT_EQ(memcmp(&surnames[1400 * NameCellBytes], SurnameTable[1400], NameCellBytes), 0);
        }
        for (int n = 0; n < 6; ++n) {
            if (left[n] && !absent[n] && !(n == bad && c.Kind == Folder)) {
                EXPECT_TRUE(ReadDataFile(n) == files[n]) << "data0" << n << " touched by the application";
            }
        }
    }
}

}  // namespace
