// The "人物編集" flow: the person list, and the person editor on the person
// clicked, until the list is left.
#include "persons/edit_persons.h"

#include "persons/person_editor.h"
#include "persons/person_list.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "tables/tables.h"

constexpr int EditorReturnPauseMilliseconds = 30;

// The list of one visit of "人物編集": its order, page and view survive the
// trips to the editor and are made afresh at the next visit.
static PersonListEntry EditList[PersonListCapacity];

void EditPersons() {
    BrowserPage page;
    page.LastPage = BuildPersonList(EditList);
    page.Page = 0;
    int32_t view = 1;
    for (;;) {
        if (ListRebuildFlag) {
            // A birth year changed: the persons in use may differ. The order
            // goes back to ascending PersonId; page and view stay.
            page.LastPage = BuildPersonList(EditList);
            ListRebuildFlag = 0;
        }
        const int32_t chosen = BrowsePersons(EditList, &page, &view);
        if (chosen == 0) return;
        CurrentPersonId = chosen;
        EditPerson();
        if (QuitFlag) return;
        PlatformSleep(EditorReturnPauseMilliseconds);
    }
}
