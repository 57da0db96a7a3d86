// The attribute pickers the person editor opens: parents, formation, and the
// skills panel with its skill picker.
#pragma once

#include <cstdint>

// sex 0: the father item, 1: the mother item, 99: the adoptive-parent item.
// Returns a PersonId, or 0 when the user leaves without a choice.
int32_t PickPerson(int32_t sex);
// Returns a formation index 0..49 (0 when the user leaves without a choice).
int32_t PickFormation();
// The skills panel of CurrentPersonId; writes its PersonSkillTable row.
void EditSkills();
// Returns a SkillTable row id for a slot of the given category, or 0.
int32_t PickSkill(int32_t slotCategory);
