// The attribute pickers the person editor opens: parents, formation, and the
// skills panel with its skill picker. A picker decides what may be chosen
// and in which order, runs a list screen, and returns what it returns: a
// row id, or 0 when the user leaves with a right click (the caller stores
// that 0 too, which clears the field).
#pragma once

#include <cstdint>

#include "browsers/browsers.h"
#include "persons/person_list.h"

// sex 0: the father item, 1: the mother item, 99: the adoptive-parent item.
// Returns a PersonId, or 0 when the user leaves without a choice.
int32_t PickPerson(int32_t sex);
// Returns a formation index 0..49 (0 when the user leaves without a choice).
int32_t PickFormation();
// The skills panel of CurrentPersonId; writes its PersonSkillTable row.
void EditSkills();
// Returns a SkillTable row id for a slot of the given category, or 0.
int32_t PickSkill(int32_t slotCategory);

// The item of PickPerson's sex argument that takes anyone in use.
constexpr int32_t AnySex = 99;

// Which slots a skill may go into.
enum SkillSlotCategory : int32_t {
    SpecialSkillSlots = 0,  // 特技: skills of type 0
    TacticSlots = 1,        // 戦術: types 1 and 4
    SecretArtSlots = 2,     // 秘技: type 2
};

// The lists the pickers hand to their screens. Each clears every entry of
// its array (PersonListCapacity, FormationListCapacity, SkillListCapacity
// entries), fills one entry per candidate in the order shown and returns
// how many it listed; the entry after the last stays 0 and ends the list.
//
// Parent candidates of CurrentPersonId: persons in use other than itself
// whose Sex is exactly sex; for AnySex anyone in use except its children
// (persons whose FatherId, MotherId or AdoptiveParentId is the edited
// person), persons whose SpouseId is the edited person, and the person its
// own SpouseId names. [2], [3], [4] hold the edited person's affinity,
// acquaintance and kinship toward the candidate.
int32_t ListParentCandidates(int32_t sex, PersonListEntry* entries);
// Formations 1..49 whose unit 0 has a priority above 0, in row order.
int32_t ListFormations(BrowserEntry* entries);
// Skills for a slot category: listing group 11 first down to 0, row order
// within a group; only ranked skills with a first effect, of a type the
// category takes, and none of the skills that are never offered.
int32_t ListSkills(int32_t slotCategory, BrowserEntry* entries);

// The skills panel: one frame's picture into BackBuffer; returns the
// PersonSkillTable slot under the mouse, or -1 when none.
constexpr int SkillsPanelSlots = SpecialSkillCount + TacticCount + SecretArtCount;
int DrawSkillsPanel();
// The category of a PersonSkillTable slot 0..13.
int32_t SkillSlotCategoryOf(int slot);
