// Placeholder until the pickers land.
#include "persons/pickers.h"

int32_t PickPerson(int32_t) { return 0; }
int32_t PickFormation() { return 0; }
void EditSkills() {}
int32_t PickSkill(int32_t) { return 0; }
