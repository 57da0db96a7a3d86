// The plain selection scan the person list's sort must agree with, for the
// differential tests and as the benchmark's baseline: up to 2000 rounds, each
// taking the first remaining person as the running candidate, replacing it
// only by a later remaining person whose key is strictly better, and moving
// it to the output. Quadratic, and written from the column table alone.
#pragma once

#include <cstdint>
#include <cstring>

#include "persons/person_list.h"
#include "tables/tables.h"

namespace reference {

enum { ComparesNothing = 0, ComparesNumber = 1, ComparesName = 2 };

// What a key compares: a number (*field the PersonTable field, when it is
// one; larger first unless *smallerFirst), a name, or nothing (no such key).
inline int KeyKind(int32_t key, int* field, bool* smallerFirst) {
    // -1: not a plain field; -2: no such key.
    static const int Fields[PersonSortKeys] = {
        -1, -2, FactionId, LocationCastleId, Standing, -1, Command, Valor, Strategy, Politics,
        InfantryGrade, CavalryGrade, ArcheryGrade, GunGrade, NavyGrade, MartialArts, -1, -1, -1, -2,
        MilitaryRank, Stamina, Action, Troops, Training, Gold, Provisions, Horses, Guns, -1,
        Merit, OriginCastleId, BirthYear, FormationId, ListSortKey};
    *smallerFirst = key == 31 || key == 32;
    if (key < 0 || key >= PersonSortKeys || Fields[key] == -2) return ComparesNothing;
    *field = Fields[key];
    return key == 0 || key == 29 ? ComparesName : ComparesNumber;
}

inline int32_t NumberOf(const int32_t* entry, int32_t key, int field) {
    const int32_t* row = PersonTable[entry[0]];
    switch (key) {
    case 5: {
        int32_t column = row[LoyaltyTargetId] > 0 ? row[LoyaltyTargetId] : row[SuperiorId];
        if (column < 0 || column >= PersonRows) column = 0;
        return AffinityMatrix[entry[0]][column];
    }
    case 16: return entry[3];
    case 17: return entry[4];
    case 18: return entry[2];
    default: return row[field];
    }
}

inline const char* NameOf(const int32_t* entry, int32_t key) {
    if (key == 0) return FullNameTable[entry[0]];
    int32_t superior = PersonTable[entry[0]][SuperiorId];
    if (superior < 0 || superior >= PersonRows) superior = 0;
    return FullNameTable[superior];
}

// True when a's key is strictly better than b's.
inline bool Better(const int32_t* a, const int32_t* b, int32_t key) {
    int field = 0;
    bool smallerFirst = false;
    const int kind = KeyKind(key, &field, &smallerFirst);
    if (kind == ComparesName) return strncmp(NameOf(a, key), NameOf(b, key), NameCellBytes) < 0;
    const int32_t x = NumberOf(a, key, field), y = NumberOf(b, key, field);
    return smallerFirst ? x < y : x > y;
}

inline void SelectionSort(PersonListEntry* entries, int32_t key) {
    int field = 0;
    bool smallerFirst = false;
    if (KeyKind(key, &field, &smallerFirst) == ComparesNothing) return;
    static PersonListEntry output[PersonListCapacity];
    static bool taken[PersonListCapacity];
    memset(taken, 0, sizeof taken);
    memset(output, 0, sizeof output);
    int placed = 0;
    for (int round = 0; round < PersonListCapacity; ++round) {
        int candidate = -1;
        for (int i = 0; i < PersonListCapacity; ++i) {
            if (taken[i] || !IsPersonIndex(entries[i][0])) continue;
            if (candidate < 0 || Better(entries[i], entries[candidate], key)) candidate = i;
        }
        if (candidate < 0) break;
        taken[candidate] = true;
        memcpy(output[placed++], entries[candidate], sizeof(PersonListEntry));
    }
    memcpy(entries, output, sizeof output);
}

}  // namespace reference
