// Whether the person tables hold changes that no file holds: a fingerprint
// of each table, taken once the start-up has finished and again for every
// file a save writes, compared with the table as it is now.
//
// A fingerprint (a 64-bit hash of the whole table) costs 16 bytes of static
// memory per table and one pass over the 17 MB of the six tables, instead of
// a second copy of them. Two different tables share a fingerprint with a
// chance of about one in 2^64.
//
// At start-up that pass runs on a worker beside the first frames, while the
// kinship derivation is owed: nothing changes the person tables before it
// has been awaited (the settled hook joins the worker), and every function
// here that reads or writes a fingerprint joins it first.
#include <cstdint>
#include <cstring>

#include "platform/host.h"
#include "relations/kinship.h"
#include "store/person_files.h"
#include "store/store.h"
#include "store/store_internal.h"
#include "tables/tables.h"

namespace {

struct Fingerprint {
    uint64_t Hash;
    int32_t Taken;  // 0 until the start-up has finished
};
Fingerprint SavedFingerprints[PersonFileCount];

constexpr uint64_t Prime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t Prime3 = 0x165667B19E3779F9ull;

uint64_t RotateLeft(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

uint64_t Mix(uint64_t lane, uint64_t word) { return RotateLeft(lane + word * Prime2, 31) * Prime1; }

// Four independent lanes over 8-byte words keep the pass at memory speed;
// the tail (no table has one today) goes into the first lane byte by byte.
uint64_t HashTable(const void* table, size_t bytes) {
    const unsigned char* at = (const unsigned char*)table;
    uint64_t lanes[4] = {Prime1 + Prime2, Prime2, 0, 0 - Prime1};
    size_t block = 0;
    for (; block + 32 <= bytes; block += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            uint64_t word;
            memcpy(&word, at + block + 8 * lane, sizeof word);
            lanes[lane] = Mix(lanes[lane], word);
        }
    }
    for (; block + 8 <= bytes; block += 8) {
        uint64_t word;
        memcpy(&word, at + block, sizeof word);
        lanes[0] = Mix(lanes[0], word);
    }
    for (; block < bytes; ++block) lanes[0] = Mix(lanes[0], at[block]);
    uint64_t hash = (uint64_t)bytes * Prime3;
    for (uint64_t lane : lanes) hash = (hash ^ Mix(0, lane)) * Prime1 + Prime3;
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    return hash;
}

uint64_t HashPersonTable(int file) { return HashTable(GameFileMap[file].Table, GameFileMap[file].Bytes); }

void TakeFingerprint(int file) {
    SavedFingerprints[file].Hash = HashPersonTable(file);
    SavedFingerprints[file].Taken = 1;
}

// The tables other than the PersonTable (which the derivation's spouse links
// change when it is awaited, and which is taken on the calling thread).
void TakeOtherFingerprints(void*) {
    for (int file = 1; file < PersonFileCount; ++file) TakeFingerprint(file);
}

// Calling thread only: the worker taking TakeOtherFingerprints, if any.
HostThreadHandle Hasher;

}  // namespace

void AwaitRememberedTables() {
    HostJoinThread(Hasher);
    Hasher = nullptr;
}

// The spouse links a derivation still running at start-up puts into the
// PersonTable later are part of the load: the PersonTable's picture is taken
// again once they are in (before any edit, since everything that edits
// persons waits for the derivation first).
static void RememberPersonTableWithSpouseLinks() {
    AwaitRememberedTables();
    TakeFingerprint(0);
}

void RememberPersonTablesAsSaved() {
    AwaitRememberedTables();
    SetKinshipSettledHook(RememberPersonTableWithSpouseLinks);
    TakeFingerprint(0);
    // Only while the derivation is owed does the settled hook come before
    // any change; otherwise the fingerprints are taken here and now.
    if (KinshipOwed()) Hasher = HostStartThread(TakeOtherFingerprints, nullptr);
    if (!Hasher) TakeOtherFingerprints(nullptr);
}

void RememberPersonTableAsSaved(int file) {
    if (file < 0 || file >= PersonFileCount) return;
    AwaitRememberedTables();
    TakeFingerprint(file);
}

int PersonTablesChanged() {
    AwaitRememberedTables();
    for (int file = 0; file < PersonFileCount; ++file)
        if (SavedFingerprints[file].Taken && SavedFingerprints[file].Hash != HashPersonTable(file)) return 1;
    return 0;
}
