// rostertool: run in the game's folder; `rostertool --help` lists the
// commands, `rostertool --version` prints the program's name and version.
#include <cstring>

#include "platform/host.h"
#include "roster_version.h"
#include "tool/tool.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        WriteConsoleLine("rostertool " ROSTER_VERSION);
        return ToolOk;
    }
    return RunTool(argc, argv);
}
