// Placeholder until the person list lands.
#include "persons/person_list.h"

int32_t BrowsePersons(PersonListEntry*, BrowserPage*, int32_t*) { return 0; }
int32_t BuildPersonList(PersonListEntry* entries) {
    entries[0][0] = 0;
    return 0;
}
void EditPersons() {}
