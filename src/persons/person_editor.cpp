// Placeholder until the person editor lands.
#include "persons/person_editor.h"

int32_t ListRebuildFlag;
void EditPerson() {}
