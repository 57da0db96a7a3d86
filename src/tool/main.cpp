// rostertool: run in the game's folder; `rostertool --help` lists the
// commands.
#include "tool/tool.h"

int main(int argc, char** argv) { return RunTool(argc, argv); }
