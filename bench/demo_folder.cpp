// The temporary game folder shared by the benchmark programs.
#include "demo_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

char Folder[256];

void RemoveFolder() {
    std::error_code error;
    std::filesystem::remove_all(Folder, error);
}

}  // namespace

bool EnterDemoFolder(const char* name, bool (*fill)(const char* folder)) {
    static int made = 0;  // 1 made and filled, -1 failed
    if (!made) {
        made = -1;
        snprintf(Folder, sizeof Folder, "/tmp/%s_XXXXXX", name);
        if (mkdtemp(Folder)) {
            atexit(RemoveFolder);
            if (fill(Folder)) made = 1;
        }
    }
    return made == 1 && chdir(Folder) == 0;
}
