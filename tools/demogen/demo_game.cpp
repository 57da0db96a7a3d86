// Writing the demo game folder. The person files of every set are written
// from the editor's person tables, so what FillDemoPersons builds is exactly
// what the files hold.
#include "demo_game.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "demo_parts.h"
#include "platform/host.h"
#include "store/person_files.h"

int WriteDemoFile(const char* prefix, const char* name, const void* bytes, unsigned long size) {
    std::string path = std::string(prefix) + "\\" + name;
    WriteResult result = WriteGameFile(path.c_str(), bytes, size);
    if (result == WriteOk) return 1;
    fprintf(stderr, "rosterdemo: cannot write %s\n", path.c_str());
    return 0;
}

// The person files of one set: the five person tables, and the affinity
// matrix unless the set has none (the scenario).
static int WritePersonSet(const char* prefix, const char* stem, int withAffinity) {
    for (int k = 0; k < (withAffinity ? 6 : 5); ++k) {
        char name[40];
        snprintf(name, sizeof name, "%s%02d.dat", stem, k);
        if (!WriteDemoFile(prefix, name, GameFileMap[k].Table, GameFileMap[k].Bytes)) return 0;
    }
    return 1;
}

// The demo's reference and castle tables, in the order of their game files
// (data06 .. data16).
static const void* const DemoReferenceImages[GameFileCount - ReferenceFileFirst] = {
    DemoSkills.Name,  DemoSkills.Param,     DemoItems.Name,       DemoItems.Param,  DemoEffects.Name,
    DemoEffects.Param, DemoFormations.Name, DemoFormations.Param, DemoCastles.Name, DemoCastles.Param,
    DemoCastleMatrix,
};

static int WriteReferenceAndCastles(const char* prefix) {
    for (int k = ReferenceFileFirst; k < GameFileCount; ++k) {
        const std::string name = std::string("data\\") + GameFileMap[k].Name;
        if (!WriteDemoFile(prefix, name.c_str(), DemoReferenceImages[k - ReferenceFileFirst], GameFileMap[k].Bytes))
            return 0;
    }
    return 1;
}

// Creates the folders of the game under folder and gives the folder as a
// path relative to the working directory, the form game paths take.
static int PrepareFolders(const char* folder, std::string* prefix) {
    if (!folder || !folder[0]) {
        fprintf(stderr, "rosterdemo: no folder given\n");
        return 0;
    }
    static const char* const Folders[] = {"data", "defa", "sdata/sdata1", "gdata/g00"};
    std::error_code error;
    for (const char* sub : Folders) {
        std::filesystem::create_directories(std::filesystem::path(folder) / sub, error);
        if (error) {
            fprintf(stderr, "rosterdemo: cannot create %s/%s: %s\n", folder, sub, error.message().c_str());
            return 0;
        }
    }
    std::filesystem::path relative = std::filesystem::relative(folder, error);
    if (error || relative.empty()) {
        fprintf(stderr, "rosterdemo: cannot reach %s from the working directory\n", folder);
        return 0;
    }
    *prefix = relative.generic_string();
    return 1;
}

int WriteDemoGame(const char* folder, unsigned seed) {
    std::string prefix;
    if (!PrepareFolders(folder, &prefix)) return 0;
    const char* at = prefix.c_str();

    FillDemoPersons(seed);
    if (!WritePersonSet(at, "data\\data", 1) || !WriteReferenceAndCastles(at) || !WriteDemoPictures(at)) return 0;

    ApplyScenarioChanges(seed);
    if (!WritePersonSet(at, "sdata\\sdata1\\sdata", 0)) return 0;

    FillDemoPersons(seed);
    ApplyDefaultChanges(seed);
    if (!WritePersonSet(at, "defa\\data", 1)) return 0;

    FillDemoPersons(seed);  // leave the tables holding the data set
    return 1;
}
