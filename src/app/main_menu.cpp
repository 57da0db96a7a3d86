// The main menu.
#include "app/main_menu.h"

#include "persons/edit_persons.h"
#include "persons/person_editor.h"
#include "scenario/scenario.h"
#include "shell/draw.h"
#include "shell/shell.h"
#include "store/store.h"
#include "tables/tables.h"

// One menu button: its pixel row in column MenuColumn, its label, and the MainMenuAction that
// DrawMainMenu returns while the mouse is over it.
struct MenuEntry {
    int Row;
    const char* Label;
    int Action;
};

static const MenuEntry MenuEntries[] = {
    {40, "人物編集", MenuEditPersons},
    {70, "人物作成", MenuCreatePerson},
    {100, "保存", MenuSave},
    {130, "シナリオに反映", MenuApplyScenario},
};
constexpr int MenuColumn = 20;

// 人物作成 always opens the first user slot; it does not look for a free one.
static void CreatePerson() {
    CurrentPersonId = UserPersonFirst;
    EditPerson();
}

int DrawMainMenu() {
    int chosen = 0;
    ClearScreen();
    PutText(BackBuffer, 10, 10, "エディット");
    for (const MenuEntry& entry : MenuEntries)
        if (TextButton(BackBuffer, MenuColumn, entry.Row, entry.Label, ButtonEnabled) == 1) chosen = entry.Action;
    return chosen;
}

void MainMenu() {
    while (NextFrame()) {
        const int chosen = DrawMainMenu();
        PresentFrame();
        // The entry hovered in this frame's picture runs only on a left click; with no entry
        // hovered, chosen stays 0 and the default case does nothing.
        if (InputEvent == InputLeftButton) {
            switch (chosen) {
            case MenuEditPersons: EditPersons(); break;
            case MenuCreatePerson: CreatePerson(); break;
            case MenuSave: SavePersonFiles(); break;
            case MenuApplyScenario: ApplyToScenario(); break;
            default: break;
            }
        }
        EndFrame();
    }
}
