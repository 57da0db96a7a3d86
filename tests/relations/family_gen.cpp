/*
 * Fills the global PersonTable with a family tree drawn from a seeded splitmix64 generator, so one
 * seed and shape always give one table. Persons take shuffled slots and are split into generations
 * of equal size. Each person after the first generation gets parents from a couple of the previous
 * generation, mostly of their own clan, plus a birth year after theirs and sometimes an adoptive
 * parent. Each generation then marries within itself. Afterwards some unmarried persons name a
 * married one as spouse, and when faultPercent is above zero, chosen persons get broken fields and
 * rows 0, 2000 and 2001 may get links.
 */
#include "relations/family_gen.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "tables/tables.h"

// 1450 persons over slots 1 to 1499 leave 49 slots empty. Six generations of ceil(1450 / 6) = 242
// leave 240 for the last. With faultPercent 0 the fill stops before any faults.
const FamilyShape GameScaleShape = {
    /*persons*/ 1450, /*firstSlot*/ 1, /*lastSlot*/ 1499, /*generations*/ 6, /*clans*/ 40,
    /*adoptivePercent*/ 6, /*marriedPercent*/ 75, /*oneSidedPercent*/ 15, /*rivalPercent*/ 1,
    /*sameSexPercent*/ 1, /*faultPercent*/ 0,
};

namespace {

// splitmix64: small, fast and the same on every platform.
struct Rng {
    uint64_t state;
    uint32_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // A non-positive n gives 0 without drawing, so it does not advance the state.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // p of 0 or below never succeeds, and p of 100 or above always does.
    bool Percent(int p) { return Below(100) < p; }
    // On an empty vector this indexes v[0], so callers must pass a non-empty one.
    template <class T> const T& Pick(const std::vector<T>& v) { return v[Below(static_cast<int>(v.size()))]; }
};

struct Couple {
    // The Sex-0 partner goes first; two partners of the same sex keep the seeker first.
    int32_t first, second;  // the male partner first when there is one
    int clan;
    // 0 means no child born yet.
    int32_t lastChildBorn;
};

constexpr int LinkFields[4] = {FatherId, MotherId, SpouseId, AdoptiveParentId};
constexpr int32_t OutOfRange[] = {-1, -2, -2001, INT32_MIN, 2002, 2003, 4000, INT32_MAX};

// With oneSidedPercent chance, only one partner, chosen by coin flip, names the other; otherwise
// both do.
void SetSpouses(Rng& rng, int oneSidedPercent, int32_t a, int32_t b) {
    if (rng.Percent(oneSidedPercent)) {
        if (rng.Below(2) == 0) PersonTable[a][SpouseId] = b;
        else PersonTable[b][SpouseId] = a;
    } else {
        PersonTable[a][SpouseId] = b;
        PersonTable[b][SpouseId] = a;
    }
}

}  // namespace

void FillFamilies(uint32_t seed, const FamilyShape& shape) {
    // Slots never drawn stay all zero, and 0 serves as "no link", as the partner search shows.
    memset(PersonTable, 0, sizeof PersonTable);
    Rng rng{seed * 0x2545F4914F6CDD1Dull + 7};

    std::vector<int32_t> slots;
    for (int32_t s = shape.firstSlot; s <= shape.lastSlot; ++s) slots.push_back(s);
    // Fisher–Yates shuffle from the back: each step swaps the last of the first k slots with any
    // of them.
    for (size_t k = slots.size(); k > 1; --k) std::swap(slots[k - 1], slots[rng.Below(static_cast<int>(k))]);
    int count = std::min(shape.persons, static_cast<int>(slots.size()));
    std::vector<int32_t> people(slots.begin(), slots.begin() + count);

    int generations = std::max(1, shape.generations);
    int clans = std::max(1, shape.clans);
    // Ceiling division can leave the last generations short or empty: 10 persons in 4 generations
    // give 3, 3, 3 and 1. A non-empty generation never follows an empty one.
    int perGeneration = (count + generations - 1) / generations;
    std::vector<int> generationOf(PersonRows, -1), clanOf(PersonRows, 0);
    std::vector<std::vector<int32_t>> members(generations);
    std::vector<Couple> previous, current;
    std::vector<bool> married(PersonRows, false);

    for (int g = 0; g < generations; ++g) {
        int from = g * perGeneration, to = std::min(count, (g + 1) * perGeneration);
        for (int n = from; n < to; ++n) {
            int32_t p = people[n];
            generationOf[p] = g;
            members[g].push_back(p);
            PersonTable[p][Sex] = rng.Below(2);
            int clan = rng.Below(clans);
            // This year stands only when there is no couple to descend from: in generation 0, or
            // after a generation that formed no couples.
            int32_t born = 1400 + 25 * g + rng.Below(20);
            if (!previous.empty()) {
                std::vector<size_t> ofClan;
                for (size_t c = 0; c < previous.size(); ++c) {
                    if (previous[c].clan == clan) ofClan.push_back(c);
                }
                // There is an 85% chance of a couple of the drawn clan when one exists, otherwise
                // any couple; the child then takes that couple's clan.
                size_t c = (!ofClan.empty() && rng.Percent(85)) ? rng.Pick(ofClan)
                                                                 : static_cast<size_t>(rng.Below(static_cast<int>(previous.size())));
                Couple& parents = previous[c];
                clan = parents.clan;
                // A roll of 0–3 links the mother only, 4–11 the father only, and 12–99 both.
                int roll = rng.Below(100);
                if (roll >= 4) PersonTable[p][FatherId] = parents.first;    // 4%: mother only
                if (roll < 4 || roll >= 12) PersonTable[p][MotherId] = parents.second;  // 8%: father only
                // Both parents' years count even when one link is left out. Parents born 1405 and
                // 1410 give 1427 to 1446.
                born = std::max(PersonTable[parents.first][BirthYear], PersonTable[parents.second][BirthYear]) + 17 +
                       rng.Below(20);
                if (parents.lastChildBorn != 0 && rng.Percent(15)) born = parents.lastChildBorn;  // same-year sibling
                parents.lastChildBorn = born;
            }
            clanOf[p] = clan;
            PersonTable[p][BirthYear] = born;
            if (g > 0 && rng.Percent(shape.adoptivePercent)) {
                // When g is 2 or more, a third of adoptions reach two generations back. The
                // earlier generation is never empty here, so Pick has members.
                int back = (g >= 2 && rng.Below(3) == 0) ? 2 : 1;
                PersonTable[p][AdoptiveParentId] = rng.Pick(members[g - back]);
            }
        }

        // Marriages within the generation, preferring another clan.
        std::vector<int32_t> order = members[g];
        for (size_t k = order.size(); k > 1; --k) std::swap(order[k - 1], order[rng.Below(static_cast<int>(k))]);
        current.clear();
        for (size_t x = 0; x < order.size(); ++x) {
            int32_t p = order[x];
            if (married[p] || !rng.Percent(shape.marriedPercent)) continue;
            bool sameSex = rng.Percent(shape.sameSexPercent);
            int32_t partner = 0;
            // The first later unmarried person of the wished sex wins. One of the same clan is
            // taken only on a 20% roll, drawn only for same-clan candidates.
            for (size_t y = x + 1; y < order.size() && partner == 0; ++y) {
                int32_t q = order[y];
                bool sexFits = (PersonTable[q][Sex] == PersonTable[p][Sex]) == sameSex;
                if (!married[q] && sexFits && (clanOf[q] != clanOf[p] || rng.Percent(20))) partner = q;
            }
            if (partner == 0) continue;
            married[p] = married[partner] = true;
            SetSpouses(rng, shape.oneSidedPercent, p, partner);
            bool pFirst = PersonTable[p][Sex] == 0 || PersonTable[partner][Sex] != 0;
            // The couple keeps the seeker's clan, whichever partner goes first.
            current.push_back({pFirst ? p : partner, pFirst ? partner : p, clanOf[p], 0});
        }
        // This generation's couples become the parents for the next; the older list is cleared at
        // the next generation's start.
        previous.swap(current);
    }

    // Rivals: someone who names a person already married to another.
    std::vector<int32_t> spouses;
    for (int32_t p : people) {
        if (married[p]) spouses.push_back(p);
    }
    if (!spouses.empty()) {
        for (int32_t p : people) {
            // These persons held no spouse before, so each rival points at someone who never
            // points back.
            if (!married[p] && rng.Percent(shape.rivalPercent)) PersonTable[p][SpouseId] = rng.Pick(spouses);
        }
    }

    if (shape.faultPercent <= 0 || people.empty()) return;

    // Faults of every kind a file can hold.
    for (int32_t p : people) {
        if (!rng.Percent(shape.faultPercent)) continue;
        // A link field is drawn for every faulted person; cases 3, 4, 6 and 7 use it.
        int field = LinkFields[rng.Below(4)];
        switch (rng.Below(10)) {
            case 0: PersonTable[p][BirthYear] = 0; break;
            case 1: PersonTable[p][BirthYear] = -1 - rng.Below(100); break;
            case 2: PersonTable[p][Sex] = rng.Below(2) == 0 ? 2 : -1; break;
            case 3: PersonTable[p][field] = OutOfRange[rng.Below(8)]; break;
            case 4: PersonTable[p][field] = p; break;
            case 5: {  // a parent link to someone of a later generation: often a cycle
                int g = generationOf[p];
                // In the last generation, or before an empty one, this case writes nothing.
                if (g + 1 < generations && !members[g + 1].empty()) {
                    PersonTable[p][rng.Below(2) == 0 ? FatherId : AdoptiveParentId] = rng.Pick(members[g + 1]);
                }
                break;
            }
            case 6: PersonTable[p][field] = 2000 + rng.Below(2); break;
            // Any id from 1 to PersonCount - 1, whether or not a person holds it.
            case 7: PersonTable[p][field] = 1 + rng.Below(PersonCount - 1); break;  // anyone, in use or not
            case 8: PersonTable[p][BirthYear] = PersonTable[rng.Pick(people)][BirthYear]; break;
            case 9: PersonTable[p][SpouseId] = rng.Pick(people); break;
        }
    }
    // The spare rows and row 0 holding links too.
    if (rng.Percent(50)) {
        for (int32_t row : {0, 2000, 2001}) {
            for (int field : LinkFields) {
                // Each link field of these rows gets a random person 60% of the time, and every
                // row gets a year from 1450 to 1549 and a sex.
                if (rng.Percent(60)) PersonTable[row][field] = rng.Pick(people);
            }
            PersonTable[row][BirthYear] = 1450 + rng.Below(100);
            PersonTable[row][Sex] = rng.Below(2);
        }
    }
}
