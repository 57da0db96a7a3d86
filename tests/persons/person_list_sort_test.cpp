// The list's sort against the plain selection scan, on the demo persons
// roughened so that ties, names without a terminator and links far outside
// the tables occur: every key, one after the other, so each sort starts from
// the order the previous one left.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

#include "demo_game.h"
#include "person_list_reference.h"
#include "persons/person_list.h"
#include "store/store.h"
#include "tables/tables.h"

static PersonListEntry Fast[PersonListCapacity], Plain[PersonListCapacity];

static int32_t Pick(std::mt19937& random, std::initializer_list<int32_t> values) {
    return values.begin()[random() % values.size()];
}

static void RoughenPersons(unsigned seed) {
    std::mt19937 random(seed);
    for (int32_t p = 1; p < PersonCount; ++p) {
        int32_t* row = PersonTable[p];
        // A few empty slots come into use with a negative year, which the
        // list takes too.
        if (row[BirthYear] == 0 && random() % 50 == 0) row[BirthYear] = -(int32_t)(random() % 3);
        if (row[BirthYear] == 0) continue;
        if (random() % 5 == 0)
            row[SuperiorId] = Pick(random, {0, -3, 1999, 2000, 2001, 5000000, INT_MIN, INT_MAX});
        if (random() % 5 == 0)
            row[LoyaltyTargetId] = Pick(random, {0, -1, 7, 2001, 3000, INT_MAX});
        if (random() % 3 == 0) row[DeathYear] = 0;
        // Few distinct values, so most keys tie often.
        row[Command] = (int32_t)(random() % 4);
        row[Stamina] = (int32_t)(random() % 6);
        row[ListSortKey] = (int32_t)(random() % 6) - 2;
        row[Provisions] = Pick(random, {INT_MIN, -1, 0, 1, INT_MAX});
        if (random() % 4 == 0) AffinityMatrix[p][0] = (int32_t)(random() % 3);
    }
    for (int32_t p = 0; p < PersonCount; ++p) BuildFullName(p);
    // Equal names, and names that fill the whole cell.
    for (int32_t p = 10; p < PersonCount; p += 97) memcpy(FullNameTable[p], FullNameTable[3], NameCellBytes);
    for (int32_t p = 20; p < PersonCount; p += 89) memset(FullNameTable[p], 'A' + (int)(p % 3), NameCellBytes);
    memset(FullNameTable[0], 'A', NameCellBytes);
}

static void BuildBothLists(unsigned seed) {
    std::mt19937 random(seed);
    BuildPersonList(Fast);
    for (int i = 0; i < PersonListLength(Fast); ++i) {
        Fast[i][2] = (int32_t)(random() % 3) * 500;
        Fast[i][3] = Pick(random, {0, 1, 999, -4});
        Fast[i][4] = (int32_t)(random() % 4);
    }
    memcpy(Plain, Fast, sizeof Fast);
}

static bool SameLists(const char* what) {
    for (int i = 0; i < PersonListCapacity; ++i) {
        if (memcmp(Fast[i], Plain[i], sizeof(PersonListEntry)) != 0) {
            ADD_FAILURE() << what << ": entry " << i << " holds person " << Fast[i][0] << ", the scan gives "
                          << Plain[i][0];
            return false;
        }
    }
    return true;
}

TEST(PersonListSortTest, AgreesWithTheSelectionScanForEveryKeyInTurn) {
    const unsigned seeds[] = {1, 7};
    for (unsigned seed : seeds) {
        FillDemoPersons(seed);
        RoughenPersons(seed);
        BuildBothLists(seed);
        ASSERT_GT(PersonListLength(Fast), 1000);
        // Every key, then a few again in another order, and keys that sort
        // nothing.
        std::vector<int32_t> keys;
        for (int32_t key = 0; key < PersonSortKeys; ++key) keys.push_back(key);
        for (int32_t key : {32, 6, 21, 34, 5, 29, 0, -1, 1, 19, 35, 1000}) keys.push_back(key);
        for (int32_t key : keys) {
            SortPersonList(Fast, key);
            reference::SelectionSort(Plain, key);
            if (!SameLists(("seed " + std::to_string(seed) + ", key " + std::to_string(key)).c_str())) break;
        }
    }
}

TEST(PersonListSortTest, ShortAndEmptyLists) {
    FillDemoPersons(3);
    for (int32_t p = 0; p < PersonCount; ++p) BuildFullName(p);
    for (int length : {0, 1, 2, 3, 20, 21, 1999}) {
        BuildPersonList(Fast);
        memset(Fast + length, 0, sizeof(PersonListEntry) * (size_t)(PersonListCapacity - length));
        for (int i = 0; i < length; ++i) Fast[i][0] = 1 + (i * 7) % 1999;
        memcpy(Plain, Fast, sizeof Fast);
        for (int32_t key : {0, 5, 9, 29, 32}) {
            SortPersonList(Fast, key);
            reference::SelectionSort(Plain, key);
            SameLists(("length " + std::to_string(length) + ", key " + std::to_string(key)).c_str());
        }
    }
}
