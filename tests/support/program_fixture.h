// Shared setup of the end-to-end tests that run the real program through the
// scripted runner: a fresh folder per test case, the files of a small game
// folder, the runner on a script with its log read back, and int32 fields
// read back from the files the program wrote. RUNNER_PATH is the runner,
// defined by the test target.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "store/person_files.h"
#include "support/shell_fixture.h"
#include "tables/tables.h"

// ---------------------------------------------------------------- the game folder

constexpr int ScenarioFileCount = 5;  // sdata00 .. sdata04

// The name and the size of each data file (GameFileMap): the six person
// files, then the reference and castle files. Scenario file n has the size
// of data file n.
inline const std::array<const char*, GameFileCount> GameFiles = [] {
    std::array<const char*, GameFileCount> names{};
    for (int n = 0; n < GameFileCount; ++n) names[n] = GameFileMap[n].Name;
    return names;
}();
inline const std::array<size_t, GameFileCount> GameFileBytes = [] {
    std::array<size_t, GameFileCount> sizes{};
    for (int n = 0; n < GameFileCount; ++n) sizes[n] = GameFileMap[n].Bytes;
    return sizes;
}();

// "/data/dataNN.dat" and "/sdata/sdata1/sdataNN.dat", to follow a folder.
inline std::string DataFile(int n) { return std::string("/data/") + GameFiles[n]; }
inline std::string ScenarioFile(int n) { return "/sdata/sdata1/sdata0" + std::to_string(n) + ".dat"; }

// The game's data\ and gdata\ folders under root, and with `scenario` its
// sdata\sdata1\ folder.
inline void MakeGameFolders(const std::string& root, bool scenario) {
    MakeFolder(root + "/data");
    MakeFolder(root + "/gdata");
    if (scenario) MakeFolder(root + "/sdata/sdata1");
}

// The reference and castle files data06 .. data16, all zeros at their sizes.
inline void WriteBlankReferenceFiles(const std::string& root) {
    size_t largest = 0;
    for (int n = 6; n < GameFileCount; ++n) largest = std::max(largest, GameFileBytes[n]);
    const std::vector<char> zeros(largest, 0);
    for (int n = 6; n < GameFileCount; ++n) WriteBytes(root + DataFile(n), zeros.data(), GameFileBytes[n]);
}

// The six person files as images for a test to fill: no persons, empty
// names, skills and items, affinity 50 everywhere.
struct PersonFileImages {
    std::vector<int32_t> Persons = std::vector<int32_t>((size_t)PersonRows * PersonFields, 0);
    std::vector<char> Surnames = std::vector<char>(sizeof SurnameTable, 0);
    std::vector<char> GivenNames = std::vector<char>(sizeof GivenNameTable, 0);
    std::vector<int32_t> Skills = std::vector<int32_t>((size_t)PersonRows * PersonSkillSlots, 0);
    std::vector<char> Items = std::vector<char>(sizeof PersonItemTable, 0);
    std::vector<int32_t> Affinity = std::vector<int32_t>((size_t)PersonRows * PersonRows, 50);

    int32_t& Field(int person, int field) { return Persons[(size_t)person * PersonFields + field]; }
    void Name(int person, const char* surname, const char* given) {
        strcpy(&Surnames[(size_t)person * NameCellBytes], surname);
        strcpy(&GivenNames[(size_t)person * NameCellBytes], given);
    }
    // The image of person file n (0..5), GameFileBytes[n] long.
    const void* Image(int n) const {
        const void* images[] = {Persons.data(), Surnames.data(), GivenNames.data(),
                                Skills.data(),  Items.data(),    Affinity.data()};
        return images[n];
    }
    // data00 .. data05 under root; with `bytes` not 0, each only that long.
    void Write(const std::string& root, size_t bytes = 0) const {
        for (int n = 0; n < 6; ++n) WriteBytes(root + DataFile(n), Image(n), bytes ? bytes : GameFileBytes[n]);
    }
};

// The map, the castle marker and the icon sheet: small one-colour pictures.
inline void WriteGamePictures(const std::string& root) {
    WriteBmp(root + "/gdata/tizu01.gdat", 64, 64, 0, 128, 0);
    WriteBmp(root + "/gdata/map0.gdat", 16, 16, 0, 0, 128);
    WriteBmp(root + "/gdata/etc00.gdat", 64, 32, 128, 0, 0);
}

// ---------------------------------------------------------------- the runner

// An empty folder of this name under the working directory, in *root.
inline void FreshFolder(const std::string& name, std::string* root) {
    char here[1024];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    *root = std::string(here) + "/" + name;
    ASSERT_EQ(std::system(("rm -rf '" + *root + "'").c_str()), 0);
}

// Runs the runner in root on the script (written to script.txt, the runner's
// output going to runner.out) with the options before the script's name.
// Returns its exit code, or -1 when it did not exit.
inline int RunRunner(const std::string& root, const std::string& script, const std::string& options) {
    MakeFolder(root);
    std::ofstream(root + "/script.txt") << script;
    const std::string command =
        "cd '" + root + "' && '" RUNNER_PATH "' " + options + " script.txt > runner.out 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of a text file (none when it cannot be read).
inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Int32 number `index` of a file, or `absent` when the file is shorter.
inline int32_t ReadInt32(const std::string& path, size_t index, int32_t absent) {
    const std::vector<char> bytes = ReadBytes(path);
    int32_t value = absent;
    if (bytes.size() >= (index + 1) * 4) memcpy(&value, &bytes[index * 4], 4);
    return value;
}

// A test case in a fresh folder named after it, which Run runs the runner in.
class RunnerTest : public ::testing::Test {
protected:
    std::string root;
    std::vector<std::string> Log;  // the message boxes the last run logged

    void SetUp() override { FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name(), &root); }

    // Runs the runner in root; returns its exit code and fills Log.
    int Run(const std::string& script, const std::string& options = "--log log.txt") {
        const int code = RunRunner(root, script, options);
        Log = ReadLines(root + "/log.txt");
        return code;
    }

    std::string RunnerOutput() {
        const std::vector<char> bytes = ReadBytes(root + "/runner.out");
        return std::string(bytes.begin(), bytes.end());
    }

    // Int32 number `index` of a file below root, or `absent`.
    int32_t IntAt(const std::string& relative, size_t index, int32_t absent = INT32_MIN) {
        return ReadInt32(root + "/" + relative, index, absent);
    }
};
