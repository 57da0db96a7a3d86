// rosterdemo-gen [--force] <folder> [seed]: writes a demo game folder and
// lists what it wrote.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "demo_game.h"

static void PrintUsage(FILE* to) {
    fprintf(to,
            "usage: rosterdemo-gen [--force] <folder> [seed]\n"
            "Writes a demo game folder (about 47 MB) and lists its files.\n"
            "A folder that exists and is not empty is refused (exit code 3), so that\n"
            "no one's game folder is overwritten by a slip; --force writes into it.\n"
            "A folder whose name begins with '-' is given as ./-name.\n");
}

static int Usage() {
    PrintUsage(stderr);
    return 2;
}

// True when folder names something other than an empty folder (a plain file
// in its place counts too).
static bool Taken(const char* folder) {
    std::error_code error;
    const std::filesystem::path path(folder);
    if (!std::filesystem::exists(path, error)) return false;
    if (!std::filesystem::is_directory(path, error)) return true;
    return !std::filesystem::is_empty(path, error) || error;
}

int main(int argc, char** argv) {
    // Arguments beginning with '-' are options, wherever they stand; an
    // option is never taken for the folder to write.
    const char* folder = nullptr;
    const char* seedText = nullptr;
    bool force = false, refused = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        if (strcmp(argument, "--force") == 0)
            force = true;
        else if (argument[0] == '-' || !argument[0] || (folder && seedText))
            refused = true;
        else if (!folder)
            folder = argument;
        else
            seedText = argument;
    }
    // --help anywhere wins, so an argument is refused only after all were seen.
    if (refused || !folder) return Usage();
    unsigned seed = 1;
    if (seedText) {
        char* end = nullptr;
        unsigned long value = strtoul(seedText, &end, 10);
        if (*end || value > 0xFFFFFFFFul) return Usage();
        seed = (unsigned)value;
    }
    if (!force && Taken(folder)) {
        fprintf(stderr, "rosterdemo-gen: %s exists and is not an empty folder; nothing written (--force writes into it)\n",
                folder);
        return 3;
    }
    if (!WriteDemoGame(folder, seed)) return 1;

    std::vector<std::string> lines;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::string path = std::filesystem::relative(it->path(), folder, error).generic_string();
        lines.push_back(path + " " + std::to_string(it->file_size(error)));
    }
    std::sort(lines.begin(), lines.end());
    printf("wrote %zu files under %s (seed %u):\n", lines.size(), folder, seed);
    for (const std::string& line : lines) printf("  %s\n", line.c_str());
    return 0;
}
