// backups and restore: not in this version yet; both refuse and change
// nothing.
#include "platform/host.h"
#include "tool/tool.h"

int RunBackupsCommand() {
    WriteConsoleLine("backups はこの版ではまだ使えません");
    return ToolRefused;
}

int RunRestoreCommand(const char*) {
    WriteConsoleLine("restore はこの版ではまだ使えません。何も変更していません");
    return ToolRefused;
}
