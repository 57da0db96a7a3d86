// How a save replaces a file: through symbolic links, past names planted at
// its temporary file, keeping the file's mode and owner, refusing named pipes
// and devices, and clearing the temporary files of killed saves.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support/host_fixture.h"

namespace {

std::string ReadLink(const char* path) {
    char buf[4096];
    ssize_t n = readlink(path, buf, sizeof buf - 1);
    if (n < 0) return "<no link>";
    return std::string(buf, (size_t)n);
}

int IsLink(const char* path) {
    struct stat info;
    return lstat(path, &info) == 0 && S_ISLNK(info.st_mode);
}

int Exists(const char* path) {
    struct stat info;
    return lstat(path, &info) == 0;
}

// Names in folder that end in ".rdtmp" (temporary files of saves).
std::string TemporaryNames(const char* folder) {
    std::string names;
    DIR* dir = opendir(folder);
    if (!dir) return "<no folder>";
    for (struct dirent* entry = readdir(dir); entry; entry = readdir(dir))
        if (strstr(entry->d_name, ".rdtmp")) names += std::string(entry->d_name) + " ";
    closedir(dir);
    return names;
}

void SetAge(const char* path, int seconds) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(0, utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW)) << path;
}

TEST_F(HostFiles, SymbolicLinkIsKeptAndTheFileItNamesIsReplaced) {
    ASSERT_EQ(0, mkdir("Shared", 0755));
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    const std::string absolute = std::string(cwd) + "/Shared/data05.dat";
    struct Case {
        const char* what;
        std::string link;     // what Data/data05.dat points to
        const char* chained;  // when set, Data/chain.dat points here and data05.dat to chain.dat
        const char* target;   // the file that must receive the bytes
        int exists;           // whether that file exists before the save
    } cases[] = {
        {"relative link", "../Shared/data05.dat", nullptr, "Shared/data05.dat", 1},
        {"absolute link", absolute, nullptr, "Shared/data05.dat", 1},
        {"link to a link", "chain.dat", "../Shared/data05.dat", "Shared/data05.dat", 1},
        {"link to a file not there yet", "../Shared/new05.dat", nullptr, "Shared/new05.dat", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink("Data/data05.dat");
        unlink("Data/chain.dat");
        unlink(c.target);
        if (c.exists) {
            Put(c.target, "old contents");
            chmod(c.target, 0664);
        }
        ASSERT_EQ(0, symlink(c.link.c_str(), "Data/data05.dat"));
        if (c.chained) {
            ASSERT_EQ(0, symlink(c.chained, "Data/chain.dat"));
        }

        ASSERT_EQ(WriteOk, WriteGameFile("data\\data05.dat", "new", 3));
        EXPECT_TRUE(IsLink("Data/data05.dat"));
        EXPECT_EQ(c.link, ReadLink("Data/data05.dat"));
        if (c.chained) {
            EXPECT_EQ(c.chained, ReadLink("Data/chain.dat"));
        }
        EXPECT_FALSE(IsLink(c.target));
        EXPECT_EQ("new", Slurp(c.target));
        if (c.exists) {
            struct stat info;
            ASSERT_EQ(0, stat(c.target, &info));
            EXPECT_EQ(0664u, info.st_mode & 07777);
        }
        char back[8] = {};
        EXPECT_EQ(3, ReadGameFile("data\\data05.dat", back, sizeof back));
        EXPECT_STREQ("new", back);
        EXPECT_EQ("", TemporaryNames("Data"));
        EXPECT_EQ("", TemporaryNames("Shared"));
    }

    // Links that loop name no file: nothing is written, nothing is read.
    unlink("Data/data05.dat");
    ASSERT_EQ(0, symlink("data05.dat", "Data/data05.dat"));
    EXPECT_EQ(WriteCannotOpen, WriteGameFile("data\\data05.dat", "new", 3));
    EXPECT_EQ("data05.dat", ReadLink("Data/data05.dat"));
    char back[8];
    EXPECT_EQ(-1, ReadGameFile("data\\data05.dat", back, sizeof back));
}

TEST_F(HostFiles, NamePlantedAtTheTemporaryFileIsNeverWrittenThrough) {
    // Whatever sits at the name a save would use for its temporary file, the
    // unrelated file it leads to keeps its bytes and the save still succeeds.
    const std::string oldNaming = "Data/data04.dat.tmp" + std::to_string((long)getpid());
    struct Case {
        const char* what;
        std::string name;
        const char* letters;  // the temporary name the save tries first
        int hardLink;         // planted as a second name of the file, not a symbolic link
    } cases[] = {
        {"link at the name older versions used", oldNaming, nullptr, 0},
        {"link at the name tried first", "Data/.data04.dat.AAAAAA.rdtmp", "AAAAAA", 0},
        {"hard link at the name tried first", "Data/.data04.dat.BBBBBB.rdtmp", "BBBBBB", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("unrelated.dat", "precious");
        Put("Data/data04.dat", "old contents");
        unlink(c.name.c_str());
        if (c.hardLink) {
            ASSERT_EQ(0, link("unrelated.dat", c.name.c_str()));
        } else {
            ASSERT_EQ(0, symlink("../unrelated.dat", c.name.c_str()));
        }
        SimulateTemporaryName(c.letters);

        EXPECT_EQ(WriteOk, WriteGameFile("data\\data04.dat", "new", 3));
        EXPECT_EQ("new", Slurp("Data/data04.dat"));
        EXPECT_EQ("precious", Slurp("unrelated.dat"));
        // Someone else's link, or a second name of someone's file: left alone.
        EXPECT_TRUE(c.hardLink ? Exists(c.name.c_str()) : IsLink(c.name.c_str()));
        unlink(c.name.c_str());
        EXPECT_EQ("", TemporaryNames("Data"));
    }
}

TEST_F(HostFiles, ReplacedFileKeepsItsModeAndOwner) {
    // Run as root, the owner and group are kept too: give the file to
    // another user first, as a game folder shared by a group would be.
    const int root = geteuid() == 0;
    const mode_t modes[] = {0664, 0660, 0600, 0640, 0666, 0604};
    for (mode_t mode : modes) {
        SCOPED_TRACE(mode);
        Put("Data/data04.dat", "old contents");
        ASSERT_EQ(0, chmod("Data/data04.dat", mode));
        if (root) {
            ASSERT_EQ(0, chown("Data/data04.dat", 12345, 12346));
        }

        ASSERT_EQ(WriteOk, WriteGameFile("data\\data04.dat", "new", 3));
        struct stat info;
        ASSERT_EQ(0, stat("Data/data04.dat", &info));
        EXPECT_EQ(mode, info.st_mode & 07777);
        if (root) {
            EXPECT_EQ(12345u, info.st_uid);
            EXPECT_EQ(12346u, info.st_gid);
        } else {
            EXPECT_EQ(geteuid(), info.st_uid);
        }
        EXPECT_EQ("new", Slurp("Data/data04.dat"));
    }

    // A new file gets the bits every new file of the user gets.
    const mode_t masks[] = {022, 002, 077};
    for (mode_t mask : masks) {
        SCOPED_TRACE(mask);
        unlink("Data/fresh.dat");
        mode_t before = umask(mask);
        WriteResult result = WriteGameFile("data\\fresh.dat", "f", 1);
        umask(before);
        ASSERT_EQ(WriteOk, result);
        struct stat info;
        ASSERT_EQ(0, stat("Data/fresh.dat", &info));
        EXPECT_EQ(0666u & ~mask, info.st_mode & 07777);
        EXPECT_EQ(geteuid(), info.st_uid);
    }
}

TEST_F(HostFiles, NamedPipesAndDevicesAreNeitherReadNorWritten) {
    // A hang here would be the fault: end the program instead of waiting.
    alarm(20);
    ASSERT_EQ(0, mkfifo("Data/data00.dat", 0644));
    ASSERT_EQ(0, symlink("data00.dat", "Data/data01.dat"));
    ASSERT_EQ(0, symlink("/dev/null", "Data/data02.dat"));
    ASSERT_EQ(0, symlink("/dev/zero", "Data/data03.dat"));
    struct Case {
        const char* game;
        const char* host;
        mode_t type;  // what the host path must still be afterwards
    } cases[] = {
        {"data\\data00.dat", "Data/data00.dat", S_IFIFO},  // a named pipe without a writer
        {"data\\data01.dat", "Data/data01.dat", S_IFLNK},  // a link to it
        {"data\\data02.dat", "Data/data02.dat", S_IFLNK},  // a link to a device that reads empty
        {"data\\data03.dat", "Data/data03.dat", S_IFLNK},  // a link to a device that never ends
        {"data\\subdir", "Data/SubDir", S_IFDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        char target[16];
        EXPECT_EQ(-1, ReadGameFile(c.game, target, sizeof target));
        EXPECT_EQ(nullptr, OpenRegularGameFile(c.game));
        const char* modes[] = {"rb", "r+b", "wb", "ab"};
        for (const char* mode : modes) {
            FILE* file = OpenGameFile(c.game, mode);
            EXPECT_EQ(nullptr, file) << mode;
            if (file) fclose(file);
        }
        EXPECT_EQ(WriteCannotOpen, WriteGameFile(c.game, "new", 3));
        struct stat info;
        ASSERT_EQ(0, lstat(c.host, &info));
        EXPECT_EQ(c.type, info.st_mode & S_IFMT);
    }
    EXPECT_EQ("", TemporaryNames("Data"));
    alarm(0);

    // An ordinary file still opens in every mode, and "wb" empties it.
    Put("Data/data04.dat", "old contents");
    FILE* file = OpenRegularGameFile("data\\data04.dat");
    ASSERT_NE(nullptr, file);
    char first[4] = {};
    EXPECT_EQ(3u, fread(first, 1, 3, file));
    EXPECT_STREQ("old", first);
    fclose(file);
    file = OpenGameFile("data\\data04.dat", "wb");
    ASSERT_NE(nullptr, file);
    fputs("w", file);
    fclose(file);
    EXPECT_EQ("w", Slurp("Data/data04.dat"));
    file = OpenGameFile("data\\new.dat", "ab");
    ASSERT_NE(nullptr, file);
    fputs("a", file);
    fclose(file);
    EXPECT_EQ("a", Slurp("Data/new.dat"));
}

TEST_F(HostFiles, CleanUpRemovesOnlyUnheldTemporaryFilesOfTheCurrentNaming) {
    // A process id that no longer runs, for names of the development-era
    // naming "<file>.tmp<process id>".
    pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(gone, waitpid(gone, nullptr, 0));
    const std::string dead = std::to_string((long)gone);

    enum Kind { File, HeldFile, SecondLink, SymbolicLink, Folder };
    struct Case {
        std::string name;
        Kind kind;
        int ageSeconds;
        int removed;
    } cases[] = {
        {".data05.dat.Ab3dE9.rdtmp", File, 0, 1},         // left by a killed save
        {".data05.dat.LiveSv.rdtmp", HeldFile, 0, 0},     // a save in progress holds it
        {".data05.dat.HardLk.rdtmp", SecondLink, 0, 0},   // also known under another name
        {".data05.dat.SymLnk.rdtmp", SymbolicLink, 0, 0},
        {".data05.dat.Folder.rdtmp", Folder, 0, 0},
        {".data05.dat.abc.rdtmp", File, 3600, 0},         // not exactly the naming
        {".data05.dat.Ab-dE9.rdtmp", File, 3600, 0},
        {".data05.dat.Ab3dE9.rdtmpx", File, 3600, 0},
        {"data05.dat.Ab3dE9.rdtmp", File, 3600, 0},
        {".data04.dat.Ab3dE9.rdtmp", File, 0, 0},         // another file's: its own save clears it
        {"data05.dat.tmp-backup", File, 3600, 0},         // a user's files, named like older temporaries
        {"data05.dat.tmp-Ab3dE9", File, 3600, 0},
        {"data05.dat.tmp20240101", File, 3600, 0},
        {"data05.dat.tmp0", File, 0, 0},
        {"data05.dat.tmp1", File, 3600, 0},
        {"data05.dat.tmp" + dead, File, 3600, 0},
    };
    Put("mine.dat", "the user's");
    int live = -1;
    for (const Case& c : cases) {
        std::string path = "Data/" + c.name;
        switch (c.kind) {
        case File:
        case HeldFile: Put(path.c_str(), std::string(1000, 't')); break;
        case SecondLink: ASSERT_EQ(0, link("mine.dat", path.c_str())); break;
        case SymbolicLink: ASSERT_EQ(0, symlink("../mine.dat", path.c_str())); break;
        case Folder: ASSERT_EQ(0, mkdir(path.c_str(), 0755)); break;
        }
        if (c.ageSeconds) SetAge(path.c_str(), c.ageSeconds);
        if (c.kind == HeldFile) {
            live = open(path.c_str(), O_RDONLY);
            ASSERT_EQ(0, flock(live, LOCK_EX | LOCK_NB));
        }
    }
    Put("Data/data05.dat", "old contents");

    ASSERT_EQ(WriteOk, WriteGameFile("data\\data05.dat", "new", 3));
    EXPECT_EQ("new", Slurp("Data/data05.dat"));
    EXPECT_EQ("the user's", Slurp("mine.dat"));
    for (const Case& c : cases) {
        std::string path = "Data/" + c.name;
        EXPECT_EQ(!c.removed, Exists(path.c_str())) << c.name;
    }
    close(live);
}

}  // namespace
