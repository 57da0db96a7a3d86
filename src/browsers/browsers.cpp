// Placeholder until the browsers land: offers nothing.
#include "browsers/browsers.h"

int32_t BrowseSkills(const BrowserEntry*, BrowserPage*) { return 0; }
int32_t BrowseFormations(const BrowserEntry*, BrowserPage*) { return 0; }
