// Folders and whole-file copies for Linux (and other POSIX hosts).
//
// Platform:     POSIX.
// Limitations:  paths longer than PATH_MAX are refused.
// Dependencies: libc (dirent, stat, open, fsync, localtime_r).
#include "host_folders.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "host.h"

static int NewFileWritesUntilFailure;

void SimulateNewFileFailure(int count) { NewFileWritesUntilFailure = count > 0 ? count : 0; }

// 1 when the simulated failure is due for this write.
static int SimulatedFailureDue() {
    return NewFileWritesUntilFailure > 0 && --NewFileWritesUntilFailure == 0;
}

GameEntryKind GameEntryAt(const char* path) {
    char real[PATH_MAX];
    if (!ResolveGamePath(path, real, sizeof real)) return GameEntryOther;
    struct stat info;
    if (stat(real, &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return GameEntryOther;
        // A link that names nothing is still something at the path.
        return lstat(real, &info) == 0 ? GameEntryOther : GameEntryNothing;
    }
    if (S_ISREG(info.st_mode)) return GameEntryFile;
    if (S_ISDIR(info.st_mode)) return GameEntryFolder;
    return GameEntryOther;
}

int MakeGameFolder(const char* path) {
    char real[PATH_MAX];
    if (!ResolveGamePath(path, real, sizeof real)) return -1;
    if (mkdir(real, 0777) == 0) return 1;
    if (errno != EEXIST) return -1;
    struct stat info;
    return lstat(real, &info) == 0 && S_ISDIR(info.st_mode) ? 0 : -1;
}

int RemoveGameFolder(const char* path) {
    char real[PATH_MAX];
    return ResolveGamePath(path, real, sizeof real) && rmdir(real) == 0;
}

int RemoveGameFile(const char* path) {
    char real[PATH_MAX];
    if (!ResolveGamePath(path, real, sizeof real)) return 0;
    struct stat info;
    if (lstat(real, &info) != 0 || S_ISDIR(info.st_mode)) return 0;
    return unlink(real) == 0;
}

int ListGameFolder(const char* path, GameFolderVisitor visit, void* context) {
    char real[PATH_MAX];
    if (!visit || !ResolveGamePath(path, real, sizeof real)) return 0;
    DIR* dir = opendir(real);
    if (!dir) return 0;
    for (struct dirent* entry = readdir(dir); entry; entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
        struct stat info;
        GameEntryKind kind = GameEntryOther;
        if (fstatat(dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISREG(info.st_mode)) kind = GameEntryFile;
            if (S_ISDIR(info.st_mode)) kind = GameEntryFolder;
        }
        visit(name, kind, context);
    }
    closedir(dir);
    return 1;
}

// Writes all bytes. With `failing` (the simulated full disk) half of them
// land and the write fails.
static int WriteAll(int fd, const unsigned char* data, size_t bytes, int failing) {
    if (failing) {
        if (bytes > 1 && write(fd, data, bytes / 2) < 0) return 0;
        errno = ENOSPC;
        return 0;
    }
    while (bytes > 0) {
        ssize_t done = write(fd, data, bytes);
        if (done < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        data += done;
        bytes -= (size_t)done;
    }
    return 1;
}

// Creates the new file exclusively; never follows a link at its name.
static int CreateNew(const char* path, char (&real)[PATH_MAX]) {
    if (!ResolveGamePath(path, real, sizeof real)) return -1;
    return open(real, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
}

// Flushes and closes the new file; on any failure removes it.
static int FinishNew(int fd, const char* real, int written) {
    int ok = written && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) unlink(real);
    return ok;
}

long long CopyGameFile(const char* from, const char* to) {
    FILE* source = OpenRegularGameFile(from);
    if (!source) return -1;
    char real[PATH_MAX];
    int fd = CreateNew(to, real);
    if (fd < 0) {
        fclose(source);
        return -1;
    }
    // A whole-file buffer would do no better: the copy goes through the
    // cache in pieces of this size.
    static unsigned char buffer[1 << 16];
    const int failing = SimulatedFailureDue();
    long long copied = 0;
    int written = !failing;  // an empty file fails all the same
    for (;;) {
        size_t got = fread(buffer, 1, sizeof buffer, source);
        if (got == 0) break;
        if (!WriteAll(fd, buffer, got, failing)) {
            written = 0;
            break;
        }
        copied += (long long)got;
    }
    if (ferror(source)) written = 0;
    fclose(source);
    return FinishNew(fd, real, written) ? copied : -1;
}

int WriteNewGameFile(const char* path, const void* data, size_t bytes) {
    char real[PATH_MAX];
    int fd = CreateNew(path, real);
    if (fd < 0) return 0;
    return FinishNew(fd, real, WriteAll(fd, (const unsigned char*)data, bytes, SimulatedFailureDue()));
}

void FlushGameFolder(const char* path) {
    char real[PATH_MAX];
    if (!ResolveGamePath(path, real, sizeof real)) return;
    int fd = open(real, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (fsync(fd) != 0) {
        // Some file systems cannot flush a folder; the entries are there.
    }
    close(fd);
}

void LocalDateTime(int out[6]) {
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local)) memset(&local, 0, sizeof local);
    out[0] = local.tm_year + 1900;
    out[1] = local.tm_mon + 1;
    out[2] = local.tm_mday;
    out[3] = local.tm_hour;
    out[4] = local.tm_min;
    out[5] = local.tm_sec;
}
