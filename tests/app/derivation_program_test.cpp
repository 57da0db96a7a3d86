// The kinship derivation as rosterdesk runs it, beside the rest of the
// start-up, end to end through the scripted runner: whatever looks at its
// results, however early, sees the whole matrix and the spouse links that
// the plain reference derivation gives on the same person file.
#include <cstring>

#include "demo_game.h"
#include "relations/family_gen.h"
#include "relations/kinship_reference.h"
#include "support/program_fixture.h"
#include "tables/tables.h"

namespace {

const std::string SaveEntry = Click(30, 107), ApplyEntry = Click(60, 137);

// The demo game's own persons, or generated families written over them.
struct PersonSet {
    const char* Name;
    unsigned DemoSeed;
    uint32_t FamilySeed;  // 0: the demo's own persons
    bool Crowded;         // every slot in use
};
const PersonSet Sets[] = {
    {"demo seed 1", 1, 0, false},
    {"demo seed 2", 2, 0, false},
    {"generated, game scale", 1, 5, false},
    {"generated, every slot", 1, 99, true},
};

int32_t Loaded[PersonRows][PersonFields];  // data00 as written for the program

class DerivationProgramTest : public RunnerTest {
protected:
    std::vector<char> scenarioPersons;  // sdata00 as written
    int32_t userPerson = 0;             // a user person whose spouse link only the derivation makes
    int32_t spouses[PersonRows] = {};   // every spouse field after the reference derivation

    // The demo game folder with the set's persons, and what the reference
    // derivation makes of them (ReferenceKinship, spouses).
    void MakeGame(const PersonSet& set) {
        ASSERT_EQ(WriteDemoGame(root.c_str(), set.DemoSeed), 1);
        if (set.FamilySeed) {
            FamilyShape shape = GameScaleShape;
            if (set.Crowded) {
                shape.persons = PersonCount - 1;
                shape.lastSlot = PersonCount - 1;
                shape.generations = 7;
                shape.faultPercent = 3;
            }
            FillFamilies(set.FamilySeed, shape);
        }
        ClaimUserPersonOnOneSide();
        memcpy(Loaded, PersonTable, sizeof PersonTable);
        scenarioPersons = ReadBytes(root + ScenarioFile(0));
        ASSERT_EQ(scenarioPersons.size(), sizeof PersonTable);

        DeriveKinshipReference();
        for (int32_t p = 0; p < PersonRows; ++p) spouses[p] = PersonTable[p][SpouseId];
        ASSERT_NE(spouses[userPerson], Loaded[userPerson][SpouseId]) << "the claim is not made mutual";
    }

    // A game person nobody claims names a user person nobody claims, who
    // names nobody: the user person's spouse link comes only from the
    // derivation, and the scenario application carries user persons' links.
    void ClaimUserPersonOnOneSide() {
        bool claimed[PersonRows] = {};
        for (int32_t p = 1; p < PersonCount; ++p) {
            const int32_t s = PersonTable[p][SpouseId];
            if (IsPersonIndex(s)) claimed[s] = true;
        }
        const auto free = [&](int32_t p) {
            return !claimed[p] && PersonTable[p][SpouseId] == 0 && PersonTable[p][BirthYear] > 0;
        };
        userPerson = 0;
        for (int32_t p = UserPersonFirst; p < UserPersonEnd && !userPerson; ++p)
            if (free(p)) userPerson = p;
        if (!userPerson) {
            userPerson = UserPersonFirst;
            memset(PersonTable[userPerson], 0, sizeof PersonTable[userPerson]);
            PersonTable[userPerson][BirthYear] = 1550;
        }
        int32_t gamePerson = 0;
        for (int32_t p = 1; p < UserPersonFirst && !gamePerson; ++p)
            if (free(p)) gamePerson = p;
        ASSERT_NE(gamePerson, 0);
        PersonTable[gamePerson][SpouseId] = userPerson;
        WriteBytes(root + DataFile(0), PersonTable, sizeof PersonTable);
    }

    // Puts back the files a case may have written.
    void RestoreFiles() {
        WriteBytes(root + DataFile(0), Loaded, sizeof Loaded);
        WriteBytes(root + ScenarioFile(0), scenarioPersons.data(), scenarioPersons.size());
    }

    void ExpectSpouses(const std::string& file, const std::string& what) {
        const std::vector<char> bytes = ReadBytes(root + file);
        ASSERT_EQ(bytes.size(), sizeof PersonTable) << what;
        int wrong = 0;
        for (int32_t p = 0; p < PersonRows; ++p) {
            int32_t spouse;
            memcpy(&spouse, &bytes[((size_t)p * PersonFields + SpouseId) * sizeof(int32_t)], sizeof spouse);
            if (spouse != spouses[p] && ++wrong <= 5)
                ADD_FAILURE() << what << ": person " << p << " has spouse " << spouse << ", reference " << spouses[p];
        }
    }

    // The dumped matrix, in its int32 layout, against the reference.
    void ExpectKinship(const std::string& file, const std::string& what) {
        const std::vector<char> bytes = ReadBytes(root + file);
        ASSERT_EQ(bytes.size(), sizeof ReferenceKinship) << what;
        if (memcmp(bytes.data(), ReferenceKinship, bytes.size()) == 0) return;
        const int32_t* codes = (const int32_t*)bytes.data();
        int wrong = 0;
        for (size_t i = 0; i < (size_t)PersonRows * PersonRows && wrong < 5; ++i) {
            if (codes[i] == (&ReferenceKinship[0][0])[i]) continue;
            ++wrong;
            ADD_FAILURE() << what << ": [" << i / PersonRows << "][" << i % PersonRows << "] is " << codes[i]
                          << ", reference " << (&ReferenceKinship[0][0])[i];
        }
    }

    int32_t ScenarioSpouseOf(int32_t p) { return IntAt(ScenarioFile(0).substr(1), (size_t)p * PersonFields + SpouseId); }
};

// Dumps and a save made in the first frame, while the derivation may still
// be running, and a save made after a dump has waited for it.
TEST_F(DerivationProgramTest, FirstFrameDumpsAndSavesSeeTheWholeDerivation) {
    for (const PersonSet& set : Sets) {
        SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeGame(set));
        const std::string dumps = "dump kinship kinship.bin\ndump persons persons.bin\n";
        const struct {
            const char* Name;
            std::string Script;
            bool Saves;
        } cases[] = {
            {"dumps in the first frame", "frames 1\n" + dumps, false},
            {"save in the first frame", "frames 1\nanswer yes\n" + SaveEntry + dumps, true},
            {"save after the derivation", "frames 1\n" + dumps + "answer yes\n" + SaveEntry, true},
        };
        for (const auto& c : cases) {
            const std::string what = std::string(set.Name) + ", " + c.Name;
            RestoreFiles();
            ASSERT_EQ(Run(c.Script), 0) << what << RunnerOutput();
            ExpectKinship("/kinship.bin", what);
            ExpectSpouses("/persons.bin", what);
            if (c.Saves) ExpectSpouses(DataFile(0), what + " (data00.dat)");
            if (HasFailure()) return;
        }
    }
}

// シナリオに反映 in the first frame carries the spouse links made mutual.
TEST_F(DerivationProgramTest, ApplyingInTheFirstFrameCarriesTheDerivedSpouseLinks) {
    for (const PersonSet& set : {Sets[0], Sets[2]}) {
        SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeGame(set));
        ASSERT_EQ(Run("frames 1\nanswer yes\n" + ApplyEntry + "frames 1\n"), 0) << set.Name << RunnerOutput();
        EXPECT_EQ(ScenarioSpouseOf(userPerson), spouses[userPerson]) << set.Name << ", person " << userPerson;
    }
}

}  // namespace
