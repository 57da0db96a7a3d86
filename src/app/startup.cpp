// Start-up: the graphics, the game data, then the main menu; and the
// question before the window closes on unsaved changes.
#include "app/startup.h"

#include "app/main_menu.h"
#include "relations/kinship.h"
#include "shell/shell.h"
#include "store/store.h"

void StartUp() {
    MakeGraphics();
    ResetGameData();
    // What the start-up made of the files is the state they hold; only
    // changes after this point are the user's.
    RememberPersonTablesAsSaved();
    LoadCastleFiles();
    MainMenu();
    // The program ends: a derivation nobody needed is not finished.
    AbandonKinship();
    AwaitRememberedTables();
}

intptr_t ProgramWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A refused close is simply not passed on: the window stays, and the
    // screen that was open goes on with its next frame.
    if (message == MessageClose && PersonTablesChanged() &&
        PlatformMessageBox("保存せずに終了しますか？", "確認", MessageBoxYesNo) != AnswerYes)
        return 0;
    return MainWindowProc(message, wParam, lParam);
}
