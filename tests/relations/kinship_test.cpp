/*
 * Checks the kinship derivation two ways. Hand-made families, each with expected matrix entries
 * and spouse fields, are run through both DeriveKinship and DeriveKinshipReference. Generated
 * family sets are then compared entry by entry against the reference. Each comparison snapshots
 * PersonTable, runs the reference, keeps its resulting person rows, restores the snapshot and runs
 * DeriveKinship, so both start from the same links even though a derivation rewrites spouse
 * fields. A last test does the same for the started-then-awaited derivation, editing the table
 * between start and wait.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "demo_game.h"
#include "platform/host.h"
#include "relations/family_gen.h"
#include "relations/kinship.h"
#include "relations/kinship_reference.h"
#include "tables/tables.h"

namespace {

// Sex values as Form in the reference reads them: 0 gives the male code, any other value the
// female one.
constexpr int32_t M = 0, F = 1;

// The fields in the order Put writes them; id is the PersonTable row and must lie below
// PersonRows.
struct Person {
    int32_t id, sex, born, father, mother, spouse, adoptive;
};
struct Entry {
    int32_t observer, other, code;
};
struct SpouseAfter {
    int32_t person, spouse;
};
// One hand-made family: the persons written into a cleared table, the entries and spouse fields
// expected after the derivation, and whether every other matrix entry must be 0.
struct KinCase {
    const char* name;
    std::vector<Person> persons;
    std::vector<Entry> entries;         // KinshipMatrix[observer][other] after the derivation
    std::vector<SpouseAfter> spouses;   // spouse fields after the derivation
    bool onlyThese;                     // every entry not listed must be 0
};

// Worked example, first case: 5 claims 9 and 9 claims nobody. RelatePair(5, 9) sees si == j,
// writes 9 into 5's spouse field and 5 into 9's, and returns Form(9, 27, 28) = 28 because 9 is
// female. MirrorKinship then stores Converse(28, 5) = Form(5, 27, 28) = 27 at [9][5]. In the
// second case, 9 ends married to 7 because pair (7, 9) is visited after (3, 9), and 3 and 7 get 22
// through the spouse spreading.
const KinCase Cases[] = {
    {"a one-sided spouse claim is made mutual",
     {{5, M, 1500, 0, 0, 9, 0}, {9, F, 1502, 0, 0, 0, 0}},
     {{5, 9, 28}, {9, 5, 27}},
     {{5, 9}, {9, 5}},
     true},
    {"two claims on one spouse: the pair visited last keeps the link, both are married",
     {{3, M, 1500, 0, 0, 9, 0}, {7, M, 1501, 0, 0, 9, 0}, {9, F, 1503, 0, 0, 0, 0}},
     {{3, 9, 28}, {9, 3, 27}, {7, 9, 28}, {9, 7, 27}, {3, 7, 22}, {7, 3, 22}},
     {{9, 7}, {3, 9}, {7, 9}},
     true},
    {"same-sex marriages: each names the other by the other's sex",
     {{4, M, 1500, 0, 0, 6, 0}, {6, M, 1505, 0, 0, 0, 0}, {10, F, 1500, 0, 0, 12, 0}, {12, F, 1501, 0, 0, 0, 0}},
     {{4, 6, 27}, {6, 4, 27}, {10, 12, 28}, {12, 10, 28}},
     {{6, 4}, {12, 10}},
     true},
    {"siblings by birth year, by blood and through the adoptive slot",
     {{20, M, 1500, 0, 0, 0, 0},
      {21, M, 1530, 20, 0, 0, 0},
      {22, F, 1530, 20, 0, 0, 0},
      {23, F, 1528, 20, 0, 0, 0},
      {30, F, 1500, 0, 0, 0, 0},
      {31, M, 1530, 0, 0, 0, 30},
      {32, M, 1530, 0, 0, 0, 30},
      {33, F, 1525, 0, 0, 0, 30}},
     {{21, 22, 21}, {22, 21, 21}, {21, 23, 4}, {23, 21, 5}, {21, 20, 1}, {20, 21, 23},
      {31, 32, 31}, {32, 31, 31}, {31, 33, 14}, {33, 31, 15}, {31, 30, 12}, {30, 31, 25}},
     {},
     false},
    {"the father pair reaches a shared grandparent before the shared mother is seen",
     {{44, M, 1450, 0, 0, 0, 0},
      {42, M, 1480, 44, 0, 0, 0},
      {43, M, 1482, 44, 0, 0, 0},
      {45, F, 1485, 0, 0, 0, 0},
      {40, M, 1510, 42, 45, 0, 0},
      {41, F, 1512, 43, 45, 0, 0}},
     {{40, 41, 22}, {41, 40, 22}, {40, 43, 19}, {41, 42, 19}, {43, 40, 29}},
     {},
     false},
    {"grandparents, great-grandparents and their converses",
     {{100, M, 1400, 0, 0, 0, 0},
      {101, F, 1430, 100, 0, 0, 0},
      {102, M, 1460, 0, 101, 0, 0},
      {103, F, 1490, 102, 0, 0, 0}},
     {{103, 102, 1}, {103, 101, 8}, {103, 100, 33}, {100, 103, 36}, {101, 103, 10}, {100, 102, 9}},
     {},
     false},
    {"the spouse's father from pass 1, the spouse's younger sister from pass 2",
     {{53, M, 1510, 0, 0, 0, 0},
      {50, M, 1540, 0, 0, 51, 0},
      {51, F, 1540, 53, 0, 50, 0},
      {52, F, 1545, 53, 0, 0, 0}},
     {{50, 53, 11}, {53, 50, 25}, {51, 52, 6}, {50, 52, 16}, {52, 50, 13}},
     {},
     false},
    {"the spouse's same-year sibling is only a relative",
     {{53, M, 1510, 0, 0, 0, 0},
      {50, M, 1540, 0, 0, 51, 0},
      {51, F, 1540, 53, 0, 50, 0},
      {55, M, 1540, 53, 0, 0, 0}},
     {{51, 55, 21}, {50, 55, 22}, {55, 50, 22}},
     {},
     false},
    {"the spouse's grandfather is a grandfather",
     {{54, M, 1480, 0, 0, 0, 0},
      {53, M, 1510, 54, 0, 0, 0},
      {50, M, 1540, 0, 0, 51, 0},
      {51, F, 1540, 53, 0, 50, 0}},
     {{51, 54, 7}, {50, 54, 7}, {54, 50, 9}},
     {},
     false},
    {"a sibling by marriage gets a's parents as parents-in-law",
     {{56, M, 1500, 0, 0, 0, 0},
      {50, M, 1540, 56, 0, 51, 0},
      {51, F, 1541, 0, 57, 50, 0},
      {57, F, 1515, 0, 0, 0, 0},
      {58, M, 1538, 0, 57, 0, 0}},
     // 58 is 51's elder brother, so 50's elder brother by marriage; 50's father
     // 56 becomes 58's father-in-law.
     {{51, 58, 3}, {50, 58, 13}, {58, 56, 11}, {56, 58, 25}},
     {},
     false},
    // The cases below are worked out by hand from the rules, not from the
    // code: with the ones above, every code a derivation can produce (1..36
    // but 17, 18, 32) is expected somewhere.
    {"aunt and niece, great-grandmother and great-grandchildren",
     {{200, F, 1400, 0, 0, 0, 0},
      {201, M, 1430, 0, 200, 0, 0},
      {202, M, 1460, 201, 0, 0, 0},
      {206, F, 1465, 201, 0, 0, 0},
      {203, F, 1490, 202, 0, 0, 0},
      {204, M, 1492, 202, 0, 0, 0}},
     {{200, 203, 36}, {203, 200, 34}, {200, 204, 35}, {204, 200, 34}, {203, 206, 20}, {206, 203, 30},
      {204, 206, 20}, {206, 204, 29}},
     {},
     false},
    {"a shared great-grandparent makes second cousins relatives",
     {{300, M, 1400, 0, 0, 0, 0},
      {301, M, 1430, 300, 0, 0, 0},
      {302, M, 1432, 300, 0, 0, 0},
      {303, M, 1460, 301, 0, 0, 0},
      {304, M, 1462, 302, 0, 0, 0},
      {305, M, 1490, 303, 0, 0, 0},
      {306, F, 1492, 304, 0, 0, 0}},
     {{305, 306, 22}, {306, 305, 22}},
     {},
     false},
    {"the spouse's same-year adoptive sibling, and the in-law's parent",
     // 401 and 402 were adopted by 403 and are born in the same year (31).
     // Through 401, 400 gets 402 as 31 and 403 as mother-in-law; 402, a
     // sibling by marriage of 400, gets 400's father 404 as father-in-law.
     {{404, M, 1480, 0, 0, 0, 0},
      {403, F, 1500, 0, 0, 0, 0},
      {400, M, 1520, 404, 0, 401, 0},
      {401, F, 1525, 0, 0, 400, 403},
      {402, M, 1525, 0, 0, 0, 403}},
     {{401, 402, 31}, {400, 402, 31}, {402, 400, 31}, {401, 403, 12}, {403, 401, 26}, {400, 403, 12},
      {403, 400, 25}, {402, 404, 11}, {404, 402, 25}, {401, 404, 11}, {404, 401, 26}, {403, 404, 22}},
     {},
     false},
    {"a married person born in year 0 gets pass-2 ties only",
     {{60, M, 0, 0, 0, 61, 0}, {61, F, 1550, 0, 62, 0, 0}, {62, F, 1520, 0, 0, 0, 0}},
     {{61, 62, 2}, {62, 61, 24}, {60, 62, 12}, {62, 60, 25}},
     {{60, 61}, {61, 0}},
     true},
    {"nobody is their own relative, so a spouse left out of pass 1 gets no tie through it",
     {{59, M, 1518, 0, 0, 62, 0},
      {62, F, 1520, 0, 0, 59, 0},
      {61, F, 1550, 0, 62, 0, 0},
      {60, M, 0, 0, 0, 61, 0}},
     {{60, 62, 12}, {60, 59, 22}, {60, 61, 0}, {61, 60, 0}, {59, 59, 0}, {61, 61, 0}, {62, 62, 0}},
     {{60, 61}, {61, 0}},
     false},
    {"a negative birth year takes part in neither pass",
     {{70, M, -3, 0, 0, 71, 0}, {71, F, 1550, 0, 72, 0, 0}, {72, F, 1520, 0, 0, 0, 0}},
     {{71, 72, 2}, {72, 71, 24}},
     {{70, 71}, {71, 0}},
     true},
    {"no links: no relations",
     {{1, M, 1500, 0, 0, 0, 0}, {2, F, 1500, 0, 0, 0, 0}, {3, M, 1530, 0, 0, 0, 0}, {1999, F, 1540, 0, 0, 0, 0}},
     {},
     {},
     true},
    {"links outside the table name nobody and are left as they are",
     {{80, M, 1500, -5, 2002, 3000, INT32_MIN}, {81, F, 1500, INT32_MAX, -1, -1, 2002}, {82, M, 1520, 80, 0, 0, 0}},
     {{82, 80, 1}, {80, 82, 23}},
     {{80, 3000}, {81, -1}},
     true},
    {"the spare rows are persons a link can name",
     {{83, M, 1500, 2000, 0, 0, 0}, {84, F, 1502, 2000, 0, 0, 0}},
     {{83, 84, 6}, {84, 83, 3}},
     {},
     true},
    {"a two-person cycle ends with the first test that applies",
     {{92, M, 1500, 93, 0, 0, 0}, {93, M, 1510, 92, 0, 0, 0}},
     {{92, 93, 23}, {93, 92, 1}},
     {},
     true},
    {"a self-married person relates to nobody through the marriage",
     {{95, F, 1500, 0, 0, 95, 0}, {96, M, 1501, 0, 0, 0, 0}},
     {},
     {{95, 95}},
     true},
};

// Each derivation with the matrix it fills, read as int32 codes.
struct NamedDerivation {
    // Shown in the scoped trace so a failure names the derivation.
    const char* name;
    // Fills the derivation's own matrix from PersonTable.
    void (*run)();
    // Reads one entry of that matrix as int32, so the same checks apply to both matrices whatever
    // their element type.
    int32_t (*code)(int32_t observer, int32_t other);
};
// Every case runs under both derivations, so each hand-made expectation holds for the fast code
// and the reference alike.
const NamedDerivation Derivations[] = {
    {"DeriveKinship", DeriveKinship, [](int32_t x, int32_t y) -> int32_t { return KinshipMatrix[x][y]; }},
    {"reference", DeriveKinshipReference, [](int32_t x, int32_t y) { return ReferenceKinship[x][y]; }},
};

// ReferenceKinship is left alone here, because DeriveKinshipReference clears it with memset before
// filling it.
void ClearTables() {
    memset(PersonTable, 0, sizeof PersonTable);
    memset(KinshipMatrix, 0, sizeof KinshipMatrix);
}

// Only these six fields are written; every other field of the row stays 0 from ClearTables.
void Put(const Person& p) {
    PersonTable[p.id][Sex] = p.sex;
    PersonTable[p.id][BirthYear] = p.born;
    PersonTable[p.id][FatherId] = p.father;
    PersonTable[p.id][MotherId] = p.mother;
    PersonTable[p.id][SpouseId] = p.spouse;
    PersonTable[p.id][AdoptiveParentId] = p.adoptive;
}

TEST(Kinship, HandMadeFamilies) {
    for (const NamedDerivation& derivation : Derivations) {
        for (const KinCase& c : Cases) {
            SCOPED_TRACE(std::string(derivation.name) + ": " + c.name);
            ClearTables();
            for (const Person& p : c.persons) Put(p);
            // Nobody's own links are never followed.
            PersonTable[0][FatherId] = c.persons[0].id;
            // Pointing row 0's father and spouse at a real person of the case would create ties if
            // either derivation followed them; every case lists at least one person, so persons[0]
            // exists.
            PersonTable[0][SpouseId] = c.persons[0].id;
            derivation.run();
            for (const Entry& e : c.entries) {
                // The message gives the observer and the other person, so a failing entry can be
                // found in the case.
                EXPECT_EQ(e.code, derivation.code(e.observer, e.other)) << "[" << e.observer << "][" << e.other << "]";
            }
            // Spouse fields are checked after the run because both derivations rewrite them to
            // make claims mutual.
            for (const SpouseAfter& s : c.spouses) EXPECT_EQ(s.spouse, PersonTable[s.person][SpouseId]) << s.person;
            // Cases not marked onlyThese only pin the listed entries and allow any others.
            if (!c.onlyThese) continue;
            int stray = 0;
            // The scan covers row and column 0 and the spare rows up to PersonRows, so a code
            // written anywhere unlisted counts.
            for (int32_t x = 0; x < PersonRows; ++x) {
                for (int32_t y = 0; y < PersonRows; ++y) {
                    if (derivation.code(x, y) == 0) continue;
                    bool listed = false;
                    for (const Entry& e : c.entries) listed = listed || (e.observer == x && e.other == y);
                    // stray keeps counting past five, but only the first five unexpected entries
                    // are reported.
                    if (!listed && ++stray <= 5)
                        ADD_FAILURE() << "unexpected [" << x << "][" << y << "] = " << derivation.code(x, y);
                }
            }
        }
    }
}

// ---------------------------------------------------------------- against the reference

int32_t PersonsOnEntry[PersonRows][PersonFields];
// The person rows the reference leaves, spouse fields included, which DeriveKinship must match
// exactly.
int32_t ReferencePersons[PersonRows][PersonFields];
// How often each code was matched across all seeds, indexed by code; used to prove coverage.
long CodeSeen[KinshipCodes];

// Runs both derivations on the PersonTable as it is and expects the same
// codes in every entry and the same person rows afterwards.
void ExpectSameAsReference(const std::string& what) {
    // The snapshot is needed because the reference rewrites spouse fields, and DeriveKinship must
    // start from the same input.
    memcpy(PersonsOnEntry, PersonTable, sizeof PersonTable);
    DeriveKinshipReference();
    memcpy(ReferencePersons, PersonTable, sizeof PersonTable);

    // Restore the input and clear KinshipMatrix so no entry left by an earlier run can match by
    // chance.
    memcpy(PersonTable, PersonsOnEntry, sizeof PersonTable);
    memset(KinshipMatrix, 0, sizeof KinshipMatrix);
    DeriveKinship();

    // Person rows are compared first; at the first differing row the function returns and the
    // matrix is not compared.
    for (int32_t p = 0; p < PersonRows; ++p) {
        if (memcmp(PersonTable[p], ReferencePersons[p], sizeof PersonTable[p]) != 0) {
            ADD_FAILURE() << what << ": person " << p << " differs: spouse " << PersonTable[p][SpouseId] << " vs "
                          << ReferencePersons[p][SpouseId];
            return;
        }
    }
    int differences = 0;
    for (int32_t x = 0; x < PersonRows; ++x) {
        for (int32_t y = 0; y < PersonRows; ++y) {
            const int32_t v = KinshipMatrix[x][y];
            if (v == ReferenceKinship[x][y]) {
                // Only entries on which both agree are counted, and only codes from 1 to
                // KinshipCodes - 1, so a stray value cannot index past CodeSeen.
                if (v > 0 && v < KinshipCodes) ++CodeSeen[v];
            } else if (++differences <= 5) {
                ADD_FAILURE() << what << ": [" << x << "][" << y << "] is " << v << ", reference "
                              << ReferenceKinship[x][y];
            }
        }
    }
}

// CodeSeen is cleared once and summed over all 160 seeds before the coverage check at the end.
TEST(Kinship, SameAsReferenceOnSeededFamilySets) {
    memset(CodeSeen, 0, sizeof CodeSeen);
    for (uint32_t seed = 1; seed <= 160; ++seed) {
        // Vary the crowding, the depth and the share of faulty links by seed.
        FamilyShape shape;
        // Example: seed 1 gives 40 + 37 = 77 persons, while seed 7 gives 40 + 259 = 299.
        shape.persons = 40 + static_cast<int>(seed * 37 % 260);
        shape.firstSlot = 1;
        // Every third seed spreads the persons over all slots up to PersonCount - 1; the other
        // seeds pack them within persons + 20.
        shape.lastSlot = (seed % 3 == 0) ? PersonCount - 1 : shape.persons + 20;
        shape.generations = 3 + static_cast<int>(seed % 5);
        shape.clans = 1 + static_cast<int>(seed % 6);
        shape.adoptivePercent = 5 + static_cast<int>(seed % 4) * 8;
        shape.marriedPercent = 60 + static_cast<int>(seed % 4) * 10;
        shape.oneSidedPercent = 30;
        shape.rivalPercent = 10;
        shape.sameSexPercent = 10;
        // Seeds 1, 5, 9 and so on have no faulty links; seed 2 gives 6 + 2 * 5 = 16 percent.
        shape.faultPercent = (seed % 4 == 1) ? 0 : 6 + static_cast<int>(seed % 5) * 5;
        FillFamilies(seed, shape);
        ExpectSameAsReference("seed " + std::to_string(seed));
        // The loop stops at the first seed with a failure so the report stays short.
        if (HasFailure()) return;
    }
    // The sets must reach every code the rules can give.
    for (int32_t code = 1; code <= 36; ++code) {
        // The reference has no step that returns 17, 18 or 32, so those codes are not required.
        if (code == 17 || code == 18 || code == 32) continue;
        EXPECT_GT(CodeSeen[code], 0) << "code " << code << " never produced";
    }
}

// Runs the demo persons for two seeds, a generated set at game scale, and a set with every slot in
// use.
TEST(Kinship, SameAsReferenceAtFullScale) {
    for (unsigned seed = 1; seed <= 2; ++seed) {
        FillDemoPersons(seed);
        ExpectSameAsReference("demo game seed " + std::to_string(seed));
    }
    FillFamilies(1, GameScaleShape);
    ExpectSameAsReference("generated game scale");
    // Every slot in use, with faulty links here and there.
    FamilyShape crowded = GameScaleShape;
    crowded.persons = PersonCount - 1;
    crowded.lastSlot = PersonCount - 1;
    crowded.generations = 7;
    crowded.oneSidedPercent = 25;
    crowded.rivalPercent = 4;
    crowded.faultPercent = 3;
    FillFamilies(99, crowded);
    ExpectSameAsReference("crowded");
}

// ---------------------------------------------------------------- beside the start-up

// Entries of KinshipMatrix that differ from ReferenceKinship (the first few
// are reported).
int MatrixDifferences(const std::string& what) {
    // Counts every differing entry but reports only the first five; the returned count includes
    // the unreported ones.
    int differences = 0;
    for (int32_t x = 0; x < PersonRows; ++x) {
        for (int32_t y = 0; y < PersonRows; ++y) {
            if (KinshipMatrix[x][y] != ReferenceKinship[x][y] && ++differences <= 5)
                ADD_FAILURE() << what << ": [" << x << "][" << y << "] is " << int{KinshipMatrix[x][y]}
                              << ", reference " << ReferenceKinship[x][y];
        }
    }
    return differences;
}

// The derivation the start-up starts and later waits for gives what the
// direct one gives, with a worker thread or without one and after one was
// abandoned half-way; it reads the links as they were when it started, and
// the spouse fields change only when it is waited for.
TEST(Kinship, StartedAndAwaitedSameAsReference) {
    // Each mode runs the same set: with a worker thread, with threads simulated away, and after a
    // first derivation was started and abandoned.
    const struct {
        const char* name;
        bool threads, abandonFirst;
    } modes[] = {
        {"worker thread", true, false},
        {"no worker thread", false, false},
        {"after an abandoned one", true, true},
    };
    const struct {
        const char* name;
        void (*fill)();
    } sets[] = {
        {"demo game", [] { FillDemoPersons(2); }},
        {"generated game scale", [] { FillFamilies(3, GameScaleShape); }},
    };
    for (const auto& set : sets) {
        set.fill();
        // The reference runs once per set, from the untouched links, and both its matrix and its
        // person rows serve every mode.
        memcpy(PersonsOnEntry, PersonTable, sizeof PersonTable);
        DeriveKinshipReference();
        memcpy(ReferencePersons, PersonTable, sizeof PersonTable);
        for (const auto& mode : modes) {
            const std::string what = std::string(set.name) + ", " + mode.name;
            // Each mode starts from the snapshot with a cleared matrix, so nothing carries over
            // from the previous mode.
            memcpy(PersonTable, PersonsOnEntry, sizeof PersonTable);
            memset(KinshipMatrix, 0, sizeof KinshipMatrix);
            SimulateNoThreads(!mode.threads);
            if (mode.abandonFirst) {
                StartKinshipDerivation();
                AbandonKinship();
                // Clearing again after the abandon means only the second derivation's output is
                // checked.
                memset(KinshipMatrix, 0, sizeof KinshipMatrix);
            }
            StartKinshipDerivation();
            // Edits made after the start, as the editor could make them.
            for (int32_t p = 1; p < PersonRows; ++p) {
                PersonTable[p][FatherId] = PersonTable[p][MotherId] = PersonTable[p][AdoptiveParentId] = 0;
                PersonTable[p][BirthYear] = 1;
            }
            int early = 0;
            // Counts the spouse fields that differ from the snapshot; any difference means they
            // changed before the wait.
            for (int32_t p = 0; p < PersonRows; ++p) early += PersonTable[p][SpouseId] != PersonsOnEntry[p][SpouseId];
            EXPECT_EQ(early, 0) << what << ": spouse fields changed before the wait";
            AwaitKinship();
            // A second wait with nothing pending must leave the table and the matrix as the first
            // one left them.
            AwaitKinship();  // nothing is owed any more
            // Putting the edited fields back leaves only the spouse fields to decide the
            // whole-table comparison with the reference rows.
            for (int32_t p = 1; p < PersonRows; ++p) {
                for (int field : {FatherId, MotherId, AdoptiveParentId, BirthYear})
                    PersonTable[p][field] = PersonsOnEntry[p][field];
            }
            EXPECT_EQ(memcmp(PersonTable, ReferencePersons, sizeof PersonTable), 0) << what << ": spouse fields";
            EXPECT_EQ(MatrixDifferences(what), 0) << what;
        }
        // The thread simulation is switched off after each set, so a later set or test starts from
        // the normal mode.
        SimulateNoThreads(0);
        // Stops after the first set with a failure, leaving the remaining sets unrun.
        if (HasFailure()) return;
    }
}

}  // namespace
