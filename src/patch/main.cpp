// rosterpatch: run in the game's folder, without arguments. Refreshes the
// game's persons in data\data00.dat..data05.dat from defa\data00.dat..data05.dat,
// prints "終了" and waits a second so that a console window opened just for
// the tool stays readable before it closes. "--help", "-h" or "/?" print the
// usage; "--version" prints the program's name and version; any other
// argument is refused with the usage and changes nothing.
#include <cstring>

#include "patch.h"
#include "platform/host.h"
#include "roster_version.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        WriteConsoleLine("rosterpatch " ROSTER_VERSION);
        return PatchDone;
    }
    return RunPatchProgram(argc, argv, 1000);
}
