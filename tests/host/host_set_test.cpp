// Sets of files written all or nothing: a failure at any step before the
// first rename changes no file, a failed rename names the files replaced,
// and a file that changed on disk or appeared at an empty path is kept.
#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace {

// Names in folder that end in ".rdtmp" (temporary files of sets).
std::string TemporaryNames(const char* folder) {
    std::string names;
    DIR* dir = opendir(folder);
    if (!dir) return "<no folder>";
    for (struct dirent* entry = readdir(dir); entry; entry = readdir(dir))
        if (strstr(entry->d_name, ".rdtmp")) names += std::string(entry->d_name) + " ";
    closedir(dir);
    return names;
}

// Six files of a set in Data: file i holds "old i" (file 5 does not exist
// yet), and the set writes "new i" repeated to each.
struct SixFiles {
    std::string Game[6], Host[6], Old[6], New[6];
    GameFileSetItem Items[6];

    void Make(int bytesEach = 64) {
        for (int i = 0; i < 6; ++i) {
            Game[i] = "data\\file" + std::to_string(i) + ".dat";
            Host[i] = "Data/file" + std::to_string(i) + ".dat";
            Old[i] = i == 5 ? "<missing>" : "old " + std::to_string(i);
            New[i] = std::string((size_t)bytesEach, (char)('A' + i));
            unlink(Host[i].c_str());
            if (i != 5) Put(Host[i].c_str(), Old[i]);
            Items[i] = {Game[i].c_str(), New[i].data(), New[i].size(), nullptr};
        }
    }
    // Every file's bytes: new for the files marked, old for the rest.
    void Expect(const int replaced[6]) const {
        for (int i = 0; i < 6; ++i) EXPECT_EQ(replaced[i] ? New[i] : Old[i], Slurp(Host[i].c_str())) << Host[i];
    }
};

TEST_F(HostFiles, FailureBeforeTheFirstRenameChangesNothingAndAFailedRenameNamesTheFilesReplaced) {
    const int none[6] = {0, 0, 0, 0, 0, 0}, firstThree[6] = {1, 1, 1, 0, 0, 0}, all[6] = {1, 1, 1, 1, 1, 1};
    struct Case {
        const char* what;
        SetFault fault;
        int file;
        GameFileSetResult result;
        WriteResult reason;
        const int* replaced;
    } cases[] = {
        {"fourth file fails at write", SetFaultAtWrite, 3, SetNothingChanged, WriteFailed, none},
        {"fourth file fails at flush", SetFaultAtFlush, 3, SetNothingChanged, WriteFailed, none},
        {"fourth file fails at rename", SetFaultAtRename, 3, SetPartlyWritten, WriteFailed, firstThree},
        {"first file fails at rename", SetFaultAtRename, 0, SetNothingChanged, WriteFailed, none},
        {"new last file fails at write", SetFaultAtWrite, 5, SetNothingChanged, WriteFailed, none},
        {"no fault", SetFaultNone, 0, SetWritten, WriteOk, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SixFiles files;
        files.Make();
        SimulateSetFault(c.file, c.fault);
        GameFileSetReport report;
        EXPECT_EQ(c.result, WriteGameFileSet(files.Items, 6, &report));
        EXPECT_EQ(c.result, report.Result);
        EXPECT_EQ(c.reason, report.Reason);
        EXPECT_EQ(c.fault == SetFaultNone ? -1 : c.file, report.Stopped);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(c.replaced[i], report.Replaced[i]) << i;
        files.Expect(c.replaced);
        EXPECT_EQ("", TemporaryNames("Data"));
    }

    // The older hook, a disk that fills up: the second file written fails.
    SixFiles files;
    files.Make();
    SimulateWriteFailures(1);
    GameFileSetReport report;
    EXPECT_EQ(SetNothingChanged, WriteGameFileSet(files.Items, 6, &report));
    EXPECT_EQ(0, report.Stopped);
    files.Expect(none);
    EXPECT_EQ("", TemporaryNames("Data"));
}

TEST_F(HostFiles, FileThatChangedOnDiskOrAppearedIsKeptAndNothingIsWritten) {
    enum Change { PutBack, Rewritten, FileAppears, LinkAppears, LinkRetargeted };
    struct Case {
        const char* what;
        Change change;
        int betweenSteps;  // done after the temporary files are written, not before the set
    } cases[] = {
        {"a backup put back since it was read", PutBack, 0},
        {"rewritten in place since it was read", Rewritten, 0},
        {"a file appeared where nothing was", FileAppears, 0},
        {"a link appeared where nothing was", LinkAppears, 0},
        {"a backup put back during the set", PutBack, 1},
        {"a file appeared during the set", FileAppears, 1},
        {"a link appeared during the set", LinkAppears, 1},
        {"the link now names another file", LinkRetargeted, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SixFiles files;
        files.Make();
        Put("unrelated.dat", "precious");
        Put("Data/other.dat", "other");
        unlink("Data/link.dat");
        ASSERT_EQ(0, symlink("file4.dat", "Data/link.dat"));
        files.Items[4].Path = "data\\link.dat";
        GameFileStamp stamps[6];
        for (int i = 0; i < 6; ++i) {
            char buffer[16];
            ReadGameFile(files.Items[i].Path, buffer, sizeof buffer, &stamps[i]);
            files.Items[i].Stamp = &stamps[i];
        }
        ASSERT_EQ(StampPresent, stamps[0].State);
        ASSERT_EQ(StampPresent, stamps[4].State);
        ASSERT_EQ(StampAbsent, stamps[5].State);

        // What the user (or another program) does, and the file it touches.
        int touched = 0;
        std::string kept;
        auto act = [&] {
            switch (c.change) {
            case PutBack:
                Put("Data/copy.dat", "backup 2");
                ASSERT_EQ(0, rename("Data/copy.dat", files.Host[2].c_str()));
                touched = 2, kept = "backup 2";
                break;
            case Rewritten:
                Put(files.Host[2].c_str(), "edited 2");
                touched = 2, kept = "edited 2";
                break;
            case FileAppears:
                Put(files.Host[5].c_str(), "appeared");
                touched = 5, kept = "appeared";
                break;
            case LinkAppears:
                ASSERT_EQ(0, symlink("../unrelated.dat", files.Host[5].c_str()));
                touched = 5, kept = "precious";
                break;
            case LinkRetargeted:
                ASSERT_EQ(0, unlink("Data/link.dat"));
                ASSERT_EQ(0, symlink("other.dat", "Data/link.dat"));
                touched = 4, kept = "other";
                break;
            }
        };
        GameFileSetReport report;
        if (!c.betweenSteps) act();
        GameFileSetResult prepared = PrepareGameFileSet(files.Items, 6, &report);
        if (c.betweenSteps) {
            ASSERT_EQ(SetWritten, prepared);
            act();
            EXPECT_EQ(SetNothingChanged, CommitGameFileSet(&report));
        } else {
            EXPECT_EQ(SetNothingChanged, prepared);
        }
        EXPECT_EQ(WriteChanged, report.Reason);
        EXPECT_EQ(touched, report.Stopped);
        for (int i = 0; i < 6; ++i) {
            if (i == touched || (i == 4 && c.change == LinkRetargeted)) continue;
            EXPECT_EQ(files.Old[i], Slurp(files.Host[i].c_str())) << i;
        }
        EXPECT_EQ(kept, Slurp(c.change == LinkRetargeted ? "Data/other.dat" : files.Host[touched].c_str()));
        EXPECT_EQ("precious", Slurp("unrelated.dat"));
        EXPECT_EQ("old 4", Slurp("Data/file4.dat"));
        EXPECT_EQ("", TemporaryNames("Data"));
        unlink(files.Host[5].c_str());
    }
}

TEST_F(HostFiles, StampsFollowTheFilesASetWrote) {
    SixFiles files;
    files.Make();
    GameFileStamp stamps[6];
    for (int i = 0; i < 6; ++i) {
        char buffer[16];
        ReadGameFile(files.Items[i].Path, buffer, sizeof buffer, &stamps[i]);
        files.Items[i].Stamp = &stamps[i];
    }
    GameFileSetReport report;
    ASSERT_EQ(SetWritten, WriteGameFileSet(files.Items, 6, &report));
    // The files this run wrote are its own: a second set replaces them again.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(StampPresent, stamps[i].State) << i;
    files.New[1] = "second";
    files.Items[1].Source = files.New[1].data();
    files.Items[1].Bytes = files.New[1].size();
    EXPECT_EQ(SetWritten, WriteGameFileSet(files.Items, 6, &report));
    EXPECT_EQ("second", Slurp(files.Host[1].c_str()));

    // Abandoned between the steps: nothing changed, no temporary file left.
    files.New[1] = "third";
    ASSERT_EQ(SetWritten, PrepareGameFileSet(files.Items, 6, &report));
    EXPECT_NE("", TemporaryNames("Data"));
    AbandonGameFileSet();
    EXPECT_EQ("", TemporaryNames("Data"));
    EXPECT_EQ("second", Slurp(files.Host[1].c_str()));
    EXPECT_EQ(SetNothingChanged, CommitGameFileSet(&report));

    // The same file named twice, and sets too large or empty, are refused.
    GameFileSetItem twice[2] = {files.Items[0], files.Items[0]};
    EXPECT_EQ(SetNothingChanged, WriteGameFileSet(twice, 2, &report));
    EXPECT_EQ(1, report.Stopped);
    EXPECT_EQ(SetNothingChanged, WriteGameFileSet(files.Items, 0, &report));
    EXPECT_EQ(SetNothingChanged, WriteGameFileSet(files.Items, GameFileSetLimit + 1, &report));
    EXPECT_EQ("", TemporaryNames("Data"));
}

// A small file system of its own at a folder: a tmpfs mounted with the
// options given. Needs the right to mount (CI runs as root); without it the
// test is skipped.
class SmallFileSystem : public HostFiles {
protected:
    std::string Mounted;
    bool Mount(const char* folder, const char* options) {
        mkdir(folder, 0755);
        if (mount("tmpfs", folder, "tmpfs", 0, options) != 0) return false;
        Mounted = folder;
        return true;
    }
    void TearDown() override {
        if (!Mounted.empty()) umount2(Mounted.c_str(), MNT_DETACH);
        HostFiles::TearDown();
    }
};

TEST_F(SmallFileSystem, FullDiskAtTheFourthFileChangesNothing) {
    if (!Mount("Data/Small", "size=1m")) GTEST_SKIP() << "cannot mount a tmpfs here";
    SixFiles files;
    files.Make(64 * 1024);
    for (int i = 0; i < 6; ++i) {
        files.Game[i] = "data\\small\\file" + std::to_string(i) + ".dat";
        files.Host[i] = "Data/Small/file" + std::to_string(i) + ".dat";
        if (i != 5) Put(files.Host[i].c_str(), files.Old[i]);
        files.Items[i].Path = files.Game[i].c_str();
    }
    // Fill the disk until room for three temporary files and a half is left.
    struct statvfs space;
    ASSERT_EQ(0, statvfs("Data/Small", &space));
    const unsigned long long room = 3 * 64 * 1024 + 32 * 1024;
    const unsigned long long available = (unsigned long long)space.f_bavail * space.f_frsize;
    ASSERT_GT(available, room);
    Put("Data/Small/filler", std::string((size_t)(available - room), 'f'));

    GameFileSetReport report;
    EXPECT_EQ(SetNothingChanged, WriteGameFileSet(files.Items, 6, &report));
    EXPECT_EQ(3, report.Stopped);
    EXPECT_EQ(WriteFailed, report.Reason);
    const int none[6] = {};
    files.Expect(none);
    EXPECT_EQ("", TemporaryNames("Data/Small"));
}

TEST_F(SmallFileSystem, FileLinkedIntoAFolderThatRefusesNewFilesStopsTheSetBeforeAnyIsWritten) {
    // A folder that takes no new file while its file can still be written:
    // a file system without a free inode (as root), or a folder without
    // write permission (as an ordinary user, where mounting is refused).
    const bool root = geteuid() == 0;
    if (root) {
        if (!Mount("Elsewhere", "nr_inodes=2")) GTEST_SKIP() << "cannot mount a tmpfs here";
    } else {
        ASSERT_EQ(0, mkdir("Elsewhere", 0755));
    }
    Put("Elsewhere/file3.dat", "old 3");
    if (!root) {
        ASSERT_EQ(0, chmod("Elsewhere", 0555));
    }
    SixFiles files;
    files.Make();
    unlink(files.Host[3].c_str());
    ASSERT_EQ(0, symlink("../Elsewhere/file3.dat", files.Host[3].c_str()));
    EXPECT_EQ(WriteOk, CheckGameFileWritable(files.Items[3].Path));

    GameFileSetReport report;
    EXPECT_EQ(SetNothingChanged, WriteGameFileSet(files.Items, 6, &report));
    EXPECT_EQ(3, report.Stopped);
    EXPECT_EQ(WriteCannotOpen, report.Reason);
    const int none[6] = {};
    files.Expect(none);
    EXPECT_EQ("", TemporaryNames("Data"));
    if (!root) chmod("Elsewhere", 0755);
}

}  // namespace
