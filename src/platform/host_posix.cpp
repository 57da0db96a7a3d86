// Host services for Linux (and other POSIX hosts).
//
// Platform:     POSIX with glibc iconv.
// Limitations:  game paths longer than PATH_MAX are refused; the case-folding
//               lookup folds ASCII letters only (game file names are ASCII).
// Dependencies: libc (iconv, dirent, stat, rename, renameat2, link, fsync, flock,
//               getrandom).
#include "host_internal.h"
#include "cp932.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

static struct {
    int WriteFailuresToSimulate;
    char TemporaryNameToTry[8];  // letters the next temporary file's name tries first
    int FaultFile;               // the file of the next set that fails, -1 for none
    SetFault Fault;
} Host = {0, {0}, -1, SetFaultNone};

// ---------------------------------------------------------------- paths

static int PathExists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

// Looks in folder (a host path, "" for the working directory) for an entry
// whose name equals name apart from ASCII letter case. Writes the entry's
// real name into out and returns 1 when found.
static int FindFolded(const char* folder, const char* name, char* out, size_t outSize) {
    DIR* dir = opendir(folder[0] ? folder : ".");
    if (!dir) return 0;
    int found = 0;
    for (struct dirent* entry = readdir(dir); entry; entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name) == 0 && strlen(entry->d_name) < outSize) {
            strcpy(out, entry->d_name);
            found = 1;
            break;
        }
    }
    closedir(dir);
    return found;
}

int ResolveGamePath(const char* path, char* out, size_t outSize) {
    if (!path || !out || outSize == 0) return 0;
    out[0] = 0;
    size_t used = 0;
    const char* part = path;
    // An absolute host path keeps its root.
    int absolute = path[0] == '/';
    if (absolute) {
        if (outSize < 2) return 0;
        out[0] = '/';
        out[1] = 0;
        used = 1;
        ++part;
    }
    while (*part) {
        const char* end = part;
        while (*end && *end != '\\' && *end != '/') ++end;
        size_t length = (size_t)(end - part);
        if (length > 0) {
            char name[NAME_MAX + 1];
            if (length > NAME_MAX) return 0;
            memcpy(name, part, length);
            name[length] = 0;
            size_t separator = (used > 0 && !(absolute && used == 1)) ? 1 : 0;
            if (used + separator + length >= outSize) return 0;
            if (separator) out[used] = '/';
            memcpy(out + used + separator, name, length + 1);
            if (!PathExists(out)) {
                // Try the name with other letter case in the folder so far.
                char folder[PATH_MAX];
                memcpy(folder, out, used);
                folder[used] = 0;  // "/" for the root, "" for the working directory
                char real[NAME_MAX + 1];
                if (FindFolded(folder, name, real, sizeof real)) memcpy(out + used + separator, real, length + 1);
            }
            used += separator + length;
        }
        part = *end ? end + 1 : end;
    }
    return used > 0;
}

int GameFileExists(const char* path) {
    char real[PATH_MAX];
    if (!ResolveGamePath(path, real, sizeof real)) return 1;
    struct stat info;
    if (lstat(real, &info) == 0) return 1;
    return errno != ENOENT && errno != ENOTDIR;
}

// ---------------------------------------------------------------- opening

// Opens the regular file at a host path with the open flags given (O_CREAT
// and O_TRUNC excluded). Anything else in its place (a folder, a named pipe,
// a device, a socket) is refused before it is opened, so opening a device has
// no side effect; the open itself never waits (O_NONBLOCK), and the file is
// checked again once open, in case it was swapped in between. The descriptor
// is returned in blocking mode, or -1.
static int OpenRegular(const char* real, int flags) {
    struct stat info;
    if (stat(real, &info) != 0) return -1;
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    int fd = open(real, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened;
    int status = fcntl(fd, F_GETFL);
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || status < 0 ||
        fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

FILE* OpenGameFile(const char* path, const char* mode) {
    char real[PATH_MAX];
    if (!mode || !ResolveGamePath(path, real, sizeof real)) return nullptr;
    int update = strchr(mode, '+') != nullptr;
    int flags = 0;
    switch (mode[0]) {
        case 'r': flags = update ? O_RDWR : O_RDONLY; break;
        case 'w': flags = update ? O_RDWR : O_WRONLY; break;
        case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_APPEND; break;
        default: return nullptr;
    }
    int fd = OpenRegular(real, flags);
    if (fd < 0 && mode[0] != 'r' && errno == ENOENT)
        // A new file: created here, never through a link planted at its name.
        fd = open(real, flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    else if (fd >= 0 && mode[0] == 'w' && ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, mode);
    if (!file) close(fd);
    return file;
}

static void StampFromStatus(const struct stat* info, GameFileStamp* stamp);

int StampOpenFile(FILE* file, GameFileStamp* stamp) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return 0;
    StampFromStatus(&info, stamp);
    return 1;
}

// ---------------------------------------------------------------- file sets

void SimulateWriteFailures(int count) { Host.WriteFailuresToSimulate = count > 0 ? count : 0; }

void SimulateSetFault(int file, SetFault fault) {
    Host.FaultFile = fault == SetFaultNone ? -1 : file;
    Host.Fault = fault;
}

// The temporary file of a set sits next to the file it replaces and is named
// ".<file name>.XXXXXX.rdtmp" (six random letters and digits), created
// exclusively.
static const char TemporaryEnd[] = ".rdtmp";
static const size_t TemporaryLetterCount = 6;

static int IsLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Splits a host path into its folder ("." when it has none) and its name.
static int SplitPath(const char* path, char* folder, size_t folderSize, const char** name) {
    const char* slash = strrchr(path, '/');
    *name = slash ? slash + 1 : path;
    if (!slash) {
        folder[0] = '.';
        folder[1] = 0;
        return 1;
    }
    size_t length = slash == path ? 1 : (size_t)(slash - path);  // "/name" lies in "/"
    if (length >= folderSize) return 0;
    memcpy(folder, path, length);
    folder[length] = 0;
    return 1;
}

// Follows symbolic links from the host path `path` to the file they finally
// name (which need not exist yet), into out: a save replaces that file and
// leaves the links as they are. 0 when the links loop or a path does not fit.
static int FollowLinks(const char* path, char* out, size_t outSize) {
    if (strlen(path) >= outSize) return 0;
    strcpy(out, path);
    for (int hops = 0; hops < 40; ++hops) {
        char link[PATH_MAX];
        ssize_t length = readlink(out, link, sizeof link);
        if (length < 0) return errno == EINVAL || errno == ENOENT;  // not a link, or nothing there yet
        if ((size_t)length >= sizeof link) return 0;
        link[length] = 0;
        if (link[0] == '/') {
            if ((size_t)length >= outSize) return 0;
            memcpy(out, link, (size_t)length + 1);
            continue;
        }
        // A relative link is relative to the folder that holds it.
        const char* slash = strrchr(out, '/');
        size_t keep = slash ? (size_t)(slash - out) + 1 : 0;
        if (keep + (size_t)length >= outSize) return 0;
        memcpy(out + keep, link, (size_t)length + 1);
    }
    return 0;
}

// 1 for the name of a temporary file of the file `base`: exactly "." base
// "." six letters or digits ".rdtmp".
static int IsTemporaryName(const char* entry, const char* base) {
    size_t baseLength = strlen(base);
    if (entry[0] != '.' || strncmp(entry + 1, base, baseLength) != 0 || entry[1 + baseLength] != '.') return 0;
    const char* letters = entry + baseLength + 2;
    for (size_t i = 0; i < TemporaryLetterCount; ++i)
        if (!IsLetterOrDigit(letters[i])) return 0;
    return strcmp(letters + TemporaryLetterCount, TemporaryEnd) == 0;
}

// Removes from folder the temporary files that earlier sets writing the file
// `base` left behind when they were killed or the machine stopped. A set in
// progress holds a lock on each of its temporary files from creation to
// rename, so a file whose lock can be taken is left over. Only regular files
// with a single link are removed: anything else at such a name is someone's.
static void RemoveStaleTemporaries(const char* folder, const char* base) {
    DIR* dir = opendir(folder);
    if (!dir) return;
    int folderFd = dirfd(dir);
    for (struct dirent* entry = readdir(dir); entry; entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, base)) continue;
        // Never follows a link at that name, never waits on a pipe.
        int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info, named;
        // Still the same file under that name, and nobody holds it.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == info.st_dev && named.st_ino == info.st_ino)
            unlinkat(folderFd, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

void SimulateTemporaryName(const char* letters) {
    size_t length = letters ? strlen(letters) : 0;
    if (length != TemporaryLetterCount) length = 0;
    if (length) memcpy(Host.TemporaryNameToTry, letters, length);
    Host.TemporaryNameToTry[length] = 0;
}

// Six random letters and digits for the name of a temporary file, or the
// ones a test asked for.
static void TemporaryLetters(char* out) {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned counter;
    if (Host.TemporaryNameToTry[0]) {
        strcpy(out, Host.TemporaryNameToTry);
        Host.TemporaryNameToTry[0] = 0;
        return;
    }
    unsigned char bytes[6];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != (ssize_t)sizeof bytes) {
        // No random source yet (early boot): the name need only be new, since
        // it is created exclusively and another is tried when it exists.
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long mix = (unsigned long)now.tv_nsec ^ ((unsigned long)getpid() << 16) ^ (++counter * 2654435761u);
        for (unsigned char& b : bytes) {
            b = (unsigned char)mix;
            mix = mix * 6364136223846793005ull + 1442695040888963407ull;
            b ^= (unsigned char)(mix >> 33);
        }
    }
    for (size_t i = 0; i < sizeof bytes; ++i) out[i] = Letters[bytes[i] % (sizeof Letters - 1)];
    out[sizeof bytes] = 0;
}

// Creates the temporary file for the file `name` in folder exclusively (a
// link or anything else planted at its name is never followed or reused:
// another name is tried) and locks it until it is renamed or removed. Its
// path goes into temporary. -1 on failure, with errno.
static int CreateTemporary(const char* folder, const char* name, char* temporary, size_t temporarySize) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        char letters[8];
        TemporaryLetters(letters);
        int length = snprintf(temporary, temporarySize, "%s/.%s.%s%s", folder, name, letters, TemporaryEnd);
        if (length < 0 || length >= (int)temporarySize) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Another set's clean-up may have taken it between creation and lock.
        struct stat info;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(fd);
            continue;
        }
        if (fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
        close(fd);
    }
    return -1;
}

// Gives the temporary file the permission bits of the file it replaces and,
// for a privileged user, its owner and group (an ordinary user keeps the
// group when allowed to). A new file gets the usual bits of a new file.
static int CopyOwnership(int fd, int exists, const struct stat* old) {
    if (!exists) {
        mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    }
    if (geteuid() == 0) {
        if (fchown(fd, old->st_uid, old->st_gid) != 0) return 0;
    } else if (old->st_gid != getegid() && fchown(fd, (uid_t)-1, old->st_gid) != 0) {
        // Not a member of that group: the file gets the user's own group.
    }
    return fchmod(fd, old->st_mode & 07777) == 0;
}

static int WriteAll(int fd, const unsigned char* data, size_t bytes) {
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

// Makes the renames in folder durable. Some file systems cannot flush a
// folder; the files are replaced either way, so that is not a failure.
static void FlushFolder(const char* folder) {
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (fsync(fd) != 0) {
    }
    close(fd);
}

static void StampFromStatus(const struct stat* info, GameFileStamp* stamp) {
    stamp->State = StampPresent;
    stamp->Volume = (unsigned long long)info->st_dev;
    stamp->Index = (unsigned long long)info->st_ino;
    stamp->Size = (unsigned long long)info->st_size;
    stamp->Modified = (long long)info->st_mtim.tv_sec * 1000000000LL + info->st_mtim.tv_nsec;
}

static int SameFile(const GameFileStamp* stamp, const struct stat* info) {
    GameFileStamp now;
    StampFromStatus(info, &now);
    return stamp->Volume == now.Volume && stamp->Index == now.Index && stamp->Size == now.Size &&
           stamp->Modified == now.Modified;
}

// The file a set writes for a game path: the path resolved (real) and its
// links followed (target), split into folder and name, and whether it exists
// (with its status). WriteCannotOpen when nothing may be written there: the
// target must be a regular file (never a folder, a named pipe or a device)
// that can be written, that is, it must open for writing and carry a write
// permission (a read-only file stays untouched even for a privileged user,
// as on the game's home system), or not exist yet.
static WriteResult PrepareTarget(const char* path, char (&real)[PATH_MAX], char (&target)[PATH_MAX],
                                 char (&folder)[PATH_MAX], const char** name, struct stat* info, int* exists) {
    if (!ResolveGamePath(path, real, sizeof real)) return WriteCannotOpen;
    // A symbolic link stays a link: the file it names is replaced.
    if (!FollowLinks(real, target, sizeof target)) return WriteCannotOpen;
    if (!SplitPath(target, folder, sizeof folder, name) || !(*name)[0]) return WriteCannotOpen;
    *exists = lstat(target, info) == 0;
    if (!*exists && errno != ENOENT) return WriteCannotOpen;
    if (*exists) {
        if (!S_ISREG(info->st_mode)) return WriteCannotOpen;
        if ((info->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return WriteCannotOpen;
        int probe = OpenRegular(target, O_WRONLY);
        if (probe < 0) return WriteCannotOpen;
        close(probe);
    }
    return WriteOk;
}

WriteResult CheckGameFileWritable(const char* path) {
    char real[PATH_MAX], target[PATH_MAX], folder[PATH_MAX];
    const char* name = nullptr;
    struct stat info;
    int exists = 0;
    return PrepareTarget(path, real, target, folder, &name, &info, &exists);
}

// The set in progress: one at a time, between PrepareGameFileSet and
// CommitGameFileSet or AbandonGameFileSet.
static struct {
    int Count;  // 0: no set pending
    struct {
        char Real[PATH_MAX];       // the game path resolved (where a link may sit)
        char Target[PATH_MAX];     // the file replaced, links followed
        char Folder[PATH_MAX];
        char Temporary[PATH_MAX];
        int Fd;                    // the temporary file, open and locked
        int Exists;                // whether the target existed when the set was prepared
        GameFileStamp Found;       // the target as found then
        GameFileStamp* Stamp;      // the caller's record, updated once replaced
        int FailRename;            // test hook
    } Files[GameFileSetLimit];
} Pending;

void AbandonGameFileSet() {
    for (int i = 0; i < Pending.Count; ++i) {
        unlink(Pending.Files[i].Temporary);
        close(Pending.Files[i].Fd);
    }
    Pending.Count = 0;
}

// Whether what is at the file's path still agrees with what the set found
// there: the same file, or still nothing. Anything that appeared where
// nothing was, a link included, counts as a change.
static int StillAsFound(int file) {
    const auto& f = Pending.Files[file];
    struct stat info;
    if (f.Exists) return stat(f.Real, &info) == 0 && SameFile(&f.Found, &info);
    // Nothing at the path, or a link there that named nothing: still nothing
    // at the file it names.
    return lstat(f.Target, &info) != 0 && errno == ENOENT;
}

// Writes one file's temporary: its bytes, then flushed to the disk.
static WriteResult WriteTemporary(int file, const GameFileSetItem& item, const struct stat* old, SetFault fault) {
    auto& f = Pending.Files[file];
    if (!CopyOwnership(f.Fd, f.Exists, old)) return WriteFailed;
    if (Host.WriteFailuresToSimulate > 0 || fault == SetFaultAtWrite) {
        if (Host.WriteFailuresToSimulate > 0) --Host.WriteFailuresToSimulate;
        // Behave like a disk that fills up half way.
        WriteAll(f.Fd, (const unsigned char*)item.Source, item.Bytes / 2);
        return WriteFailed;
    }
    if (!WriteAll(f.Fd, (const unsigned char*)item.Source, item.Bytes)) return WriteFailed;
    if (fault == SetFaultAtFlush) return WriteFailed;
    return fsync(f.Fd) == 0 ? WriteOk : WriteFailed;
}

GameFileSetResult PrepareGameFileSet(const GameFileSetItem* items, int count, GameFileSetReport* report) {
    AbandonGameFileSet();
    StartSetReport(report);
    // The fault asked for applies to this set only.
    const int faultFile = Host.FaultFile;
    const SetFault fault = Host.Fault;
    Host.FaultFile = -1;
    Host.Fault = SetFaultNone;
    if (!items || count < 1 || count > GameFileSetLimit) return StopSet(report, 0, WriteCannotOpen, SetNothingChanged);

    // Every file is checked before any temporary file is made.
    struct stat old[GameFileSetLimit];
    for (int i = 0; i < count; ++i) {
        auto& f = Pending.Files[i];
        const char* name = nullptr;
        WriteResult checked = PrepareTarget(items[i].Path, f.Real, f.Target, f.Folder, &name, &old[i], &f.Exists);
        if (checked != WriteOk) return StopSet(report, i, checked, SetNothingChanged);
        const GameFileStamp* stamp = items[i].Stamp;
        // A file read or written before that is gone now is missing, not changed.
        if (stamp && stamp->State == StampPresent && !f.Exists)
            return StopSet(report, i, WriteCannotOpen, SetNothingChanged);
        if (stamp && stamp->State == StampPresent && !SameFile(stamp, &old[i]))
            return StopSet(report, i, WriteChanged, SetNothingChanged);
        if (stamp && stamp->State == StampAbsent && (f.Exists || strcmp(f.Real, f.Target) != 0))
            return StopSet(report, i, WriteChanged, SetNothingChanged);
        if (f.Exists) StampFromStatus(&old[i], &f.Found);
        f.Stamp = items[i].Stamp;
        f.FailRename = faultFile == i && fault == SetFaultAtRename;
        // The same file named twice would be replaced twice: refused.
        for (int j = 0; j < i; ++j)
            if (strcmp(Pending.Files[j].Target, f.Target) == 0)
                return StopSet(report, i, WriteCannotOpen, SetNothingChanged);
    }

    for (int i = 0; i < count; ++i) {
        auto& f = Pending.Files[i];
        const char* slash = strrchr(f.Target, '/');
        const char* name = slash ? slash + 1 : f.Target;
        RemoveStaleTemporaries(f.Folder, name);
        f.Fd = CreateTemporary(f.Folder, name, f.Temporary, sizeof f.Temporary);
        if (f.Fd < 0) {
            AbandonGameFileSet();
            return StopSet(report, i, WriteCannotOpen, SetNothingChanged);
        }
        Pending.Count = i + 1;
        WriteResult written = WriteTemporary(i, items[i], &old[i], faultFile == i ? fault : SetFaultNone);
        if (written != WriteOk) {
            AbandonGameFileSet();
            return StopSet(report, i, written, SetNothingChanged);
        }
    }
    report->Result = SetWritten;
    return SetWritten;
}

// Renames one temporary file over its file. A file that did not exist is
// created only while nothing is at its name: an atomic rename that refuses
// to replace, or where the file system lacks it, a second name made for the
// temporary file (which also refuses to replace) and the temporary name
// removed.
static int RenameOver(int file) {
    const auto& f = Pending.Files[file];
    if (f.FailRename) return 0;
    if (f.Exists) return rename(f.Temporary, f.Target) == 0;
    if (renameat2(AT_FDCWD, f.Temporary, AT_FDCWD, f.Target, RENAME_NOREPLACE) == 0) return 1;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return 0;
    if (link(f.Temporary, f.Target) != 0) return 0;
    unlink(f.Temporary);
    return 1;
}

GameFileSetResult CommitGameFileSet(GameFileSetReport* report) {
    StartSetReport(report);
    const int count = Pending.Count;
    if (count == 0) return StopSet(report, 0, WriteCannotOpen, SetNothingChanged);
    // Nothing is replaced unless every file is still as the set found it.
    for (int i = 0; i < count; ++i) {
        if (!StillAsFound(i)) {
            AbandonGameFileSet();
            return StopSet(report, i, WriteChanged, SetNothingChanged);
        }
    }
    for (int i = 0; i < count; ++i) {
        auto& f = Pending.Files[i];
        // Checked once more right before its rename: the file may have been
        // swapped while the earlier ones were renamed.
        const int ok = StillAsFound(i);
        if (!ok || !RenameOver(i)) {
            const WriteResult reason = ok ? WriteFailed : WriteChanged;
            for (int j = 0; j < i; ++j) FlushFolder(Pending.Files[j].Folder);
            AbandonGameFileSet();  // the temporary files of the files not replaced
            return StopSet(report, i, reason, i == 0 ? SetNothingChanged : SetPartlyWritten);
        }
        report->Replaced[i] = 1;
        struct stat info;
        if (f.Stamp) {
            if (fstat(f.Fd, &info) == 0)
                StampFromStatus(&info, f.Stamp);
            else
                f.Stamp->State = StampUnknown;
        }
        // Renamed while still open and locked, so no clean-up takes it first;
        // it is on the disk already.
        close(f.Fd);
        f.Fd = -1;
        f.Temporary[0] = 0;
    }
    for (int i = 0; i < count; ++i) {
        int flushed = 0;
        for (int j = 0; j < i; ++j) flushed = flushed || strcmp(Pending.Files[j].Folder, Pending.Files[i].Folder) == 0;
        if (!flushed) FlushFolder(Pending.Files[i].Folder);
    }
    Pending.Count = 0;
    report->Result = SetWritten;
    return SetWritten;
}

// ---------------------------------------------------------------- text

// Length of the character that starts with byte first in the given encoding;
// a stray byte counts as one.
static size_t SequenceLength(const char* encoding, unsigned char first) {
    if (strcmp(encoding, "UTF-8") == 0) {
        if (first >= 0xF0 && first <= 0xF4) return 4;
        if (first >= 0xE0) return first <= 0xEF ? 3 : 1;
        if (first >= 0xC2) return 2;
        return 1;
    }
    return IsCp932LeadByte(first) ? 2 : 1;
}

static size_t Convert(const char* from, const char* to, const char* text, size_t byteCount, char* out,
                      size_t outSize) {
    if (!out || outSize == 0) return 0;
    iconv_t cd = iconv_open(to, from);
    size_t used = 0;
    if (cd == (iconv_t)-1) {
        out[0] = 0;
        return 0;
    }
    char* in = const_cast<char*>(text);
    size_t inLeft = byteCount;
    char* dst = out;
    size_t dstLeft = outSize - 1;
    while (inLeft > 0 && dstLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        if (r != (size_t)-1) break;
        if (errno == E2BIG) break;
        // An invalid, cut or unconvertible character: show one '?' and go on
        // after the whole character. iconv may have filled the buffer before
        // it met the character: then there is no room for the '?' either.
        if (dstLeft == 0) break;
        *dst++ = '?';
        --dstLeft;
        size_t skip = SequenceLength(from, (unsigned char)*in);
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
    }
    used = (size_t)(dst - out);
    out[used] = 0;
    iconv_close(cd);
    return used;
}

size_t Cp932ToUtf8(const char* text, size_t byteCount, char* out, size_t outSize) {
    return Convert("CP932", "UTF-8", text, byteCount, out, outSize);
}

size_t Cp932FitLength(const char* text, size_t byteCount, size_t maxBytes) {
    size_t at = 0;
    while (at < byteCount) {
        unsigned char c = (unsigned char)text[at];
        size_t width = IsCp932LeadByte(c) ? 2 : 1;
        if (at + width > maxBytes || at + width > byteCount) break;
        at += width;
    }
    return at;
}

size_t Utf8ToCp932(const char* text, size_t byteCount, char* out, size_t outSize) {
    size_t used = Convert("UTF-8", "CP932", text, byteCount, out, outSize);
    // Convert stops when the buffer is full; never leave half a character.
    used = Cp932FitLength(out, used, used);
    out[used] = 0;
    return used;
}

void WriteConsoleLine(const char* text) {
    // A reader that has gone away (a pipe closed early) must not end the
    // program: the write then fails quietly and the work goes on.
    static const bool brokenPipeIgnored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)brokenPipeIgnored;
    char line[1024];
    Cp932ToUtf8(text, strlen(text), line, sizeof line);
    fputs(line, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

void HostPrepareLargeTable(void* table, size_t bytes) {
    // Transparent huge pages for the whole 2 MB pages inside the table; the
    // ragged ends keep small pages.
    constexpr uintptr_t HugePage = 2u << 20;
    const uintptr_t begin = ((uintptr_t)table + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t end = ((uintptr_t)table + bytes) & ~(HugePage - 1);
    if (table && end > begin) madvise((void*)begin, end - begin, MADV_HUGEPAGE);
}

void HostSleep(int milliseconds) {
    if (milliseconds <= 0) return;
    struct timespec wait;
    wait.tv_sec = milliseconds / 1000;
    wait.tv_nsec = (long)(milliseconds % 1000) * 1000000L;
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
