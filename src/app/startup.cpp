// Start-up: the graphics, the game data, then the main menu.
#include "app/startup.h"

#include "app/main_menu.h"
#include "relations/kinship.h"
#include "shell/shell.h"
#include "store/store.h"

void StartUp() {
    MakeGraphics();
    ResetGameData();
    LoadCastleFiles();
    MainMenu();
    // The program ends: a derivation nobody needed is not finished.
    AbandonKinship();
}
