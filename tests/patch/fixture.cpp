/*
 * Builds the rosterpatch test fixtures and the helpers that write, read back and check them.
 * MakeFixture fills two global PersonFileSet values, the defaults mostly with positive counters
 * and the user set with their negatives, so an element taken from the wrong set shows by its sign.
 * TableImage slices one table's bytes out of a set, and FixtureFolder turns both sets into file
 * images. WriteGameFolder lays those images out as defa/ and data/ files, and Snapshot reads a
 * folder back so a run's effect can be compared. MakeFixture must run before TableImage reads the
 * globals, which FixtureFolder does itself.
 */
#include "fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

PersonFileSet FixtureDefaults;
PersonFileSet FixtureUser;

// Fills the whole cell with filler first, so bytes past the terminator differ between the two
// sets; text must be shorter than NameCellBytes because the copy includes its terminator, e.g.
// "D5" in a 'd' cell gives 'D','5','\0' and then 'd' bytes.
static void SetName(char* cell, const char* text, char filler) {
    size_t length = strlen(text);
    memset(cell, filler, NameCellBytes);
    memcpy(cell, text, length + 1);
}

// A BirthYear of 0 or below marks a default slot as absent: slots 0 and 20 give 0, slot 21 gives
// -5, slots 12, 1399 and 1400 give 1560; any other slot gives 0 when p % 7 == 3 (p = 3) or else
// 1500 + p % 60 (p = 10 gives 1510).
static int DefaultBirthYear(int p) {
    if (p == 0 || p == 20) return 0;
    if (p == 21) return -5;
    if (p == 12 || p == 1399 || p == 1400) return 1560;
    return p % 7 == 3 ? 0 : 1500 + p % 60;
}

void MakeFixture() {
    for (int p = 0; p < PersonRows; ++p) {
        for (int k = 0; k < PersonFields; ++k) {
            FixtureDefaults.Persons[p][k] = p * 1000 + k + 1;
            FixtureUser.Persons[p][k] = -(p * 1000 + k + 1);
        }
        FixtureDefaults.Persons[p][BirthYear] = DefaultBirthYear(p);
        // Only slots 1 to UserPersonEnd - 1 hold a user person; slot 0 and the slots from
        // UserPersonEnd on get 0.
        FixtureUser.Persons[p][BirthYear] = p > 0 && p < UserPersonEnd ? 1400 + p % 60 : 0;
        for (int k = 0; k < PersonSkillSlots; ++k) {
            FixtureDefaults.Skills[p][k] = p * 100 + k + 1;
            FixtureUser.Skills[p][k] = -(p * 100 + k + 1);
        }
        for (int k = 0; k < PersonItemSlots; ++k) {
            FixtureDefaults.Items[p][k] = 500000 + p * 100 + k;
            FixtureUser.Items[p][k] = -(500000 + p * 100 + k);
        }
        for (int b = 0; b < PersonRows; ++b) {
            FixtureDefaults.Affinity[p][b] = p * 4096 + b + 1;
            FixtureUser.Affinity[p][b] = -(p * 4096 + b + 1);
        }
        // snprintf truncates to NameCellBytes - 1 characters, so SetName's copy with its
        // terminator always fits the cell.
        char text[NameCellBytes];
        snprintf(text, sizeof text, "D%d", p);
        SetName(FixtureDefaults.Surnames[p], text, 'd');
        snprintf(text, sizeof text, "Dg%d", p * 37);
        SetName(FixtureDefaults.GivenNames[p], text, 'd');
        snprintf(text, sizeof text, "UserSurname%d", p);
        SetName(FixtureUser.Surnames[p], text, 'u');
        snprintf(text, sizeof text, "U%d", p);
        SetName(FixtureUser.GivenNames[p], text, 'u');
    }
    // These run after the loop so they replace the generated names of the special slots.
    SetName(FixtureDefaults.Surnames[12], "佐々木", 'd');
    SetName(FixtureUser.Surnames[12], "長宗我部元親", 'u');
    SetName(FixtureDefaults.GivenNames[13], "", 'd');
    // No terminator anywhere in the cell, so a reader that looks for one finds the cell's end
    // instead.
    memset(FixtureDefaults.Surnames[1399], 'A', NameCellBytes);
}

std::string TableImage(const PersonFileSet& set, int file) {
    // Takes the table's bytes at PersonFiles[file].Offset inside the struct,
    // PersonFiles[file].Bytes long, as the file would hold them.
    const char* table = reinterpret_cast<const char*>(&set) + PersonFiles[file].Offset;
    return std::string(table, PersonFiles[file].Bytes);
}

GameFolder FixtureFolder() {
    MakeFixture();
    GameFolder folder;
    for (int file = 0; file < PersonFileCount; ++file) {
        folder.Defaults[file] = TableImage(FixtureDefaults, file);
        folder.User[file] = TableImage(FixtureUser, file);
    }
    return folder;
}

// A fixture that could not be written would let a test check the wrong
// files: stop the test program at once.
static void StopUnless(bool done, const std::string& what) {
    if (done) return;
    perror(("fixture: " + what).c_str());
    abort();
}

static void WriteWholeFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    StopUnless(file != nullptr, "cannot create " + path);
    // The short-write result is kept and checked only after fclose, so the file is closed in
    // either case.
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    StopUnless(fclose(file) == 0 && written, "cannot write " + path);
}

void WriteGameFolder(const std::string& folder, const GameFolder& content) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    StopUnless(!error, "cannot remove " + folder);
    for (const char* sub : {"/defa", "/data"}) {
        std::filesystem::create_directories(folder + sub, error);
        StopUnless(!error && std::filesystem::is_directory(folder + sub), "cannot make " + folder + sub);
    }
    for (int file = 0; file < PersonFileCount; ++file) {
        char name[32];
        snprintf(name, sizeof name, "data%02d.dat", file);
        // A missing flag leaves the file out entirely rather than writing it empty.
        if (!content.DefaultMissing[file]) WriteWholeFile(folder + "/defa/" + name, content.Defaults[file]);
        if (!content.UserMissing[file]) WriteWholeFile(folder + "/data/" + name, content.User[file]);
    }
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // An iteration error ends the walk silently with the entries found so far.
        if (error) break;
        // Stripping the folder prefix leaves a path that starts with '/', e.g. "/data/data00.dat".
        std::string relative = it->path().string().substr(folder.size());
        // The backup each refresh makes is the backup tests' business.
        if (relative == "/backup" || relative.rfind("/backup/", 0) == 0) continue;
        // Folders are recorded as "<folder>", so a new folder or one standing in for a file also
        // changes the snapshot.
        files[relative] = it->is_regular_file(error) ? ReadWholeFile(it->path().string()) : "<folder>";
    }
    return files;
}

// Cuts or zero-extends to exactly bytes, matching the rule that images shorter than the table
// count as zero-filled.
static std::string Padded(const std::string& image, size_t bytes) {
    std::string padded = image.substr(0, bytes);
    padded.resize(bytes, '\0');
    return padded;
}

std::string CheckRefreshed(int file, const std::string& defaultPersons, const std::string& defaults,
                           const std::string& before, const std::string& after) {
    const size_t tableBytes = PersonFiles[file].Bytes;
    const size_t rowBytes = tableBytes / PersonRows;
    if (after.size() != tableBytes)
        return "size " + std::to_string(after.size()) + " instead of " + std::to_string(tableBytes);
    const std::string persons = Padded(defaultPersons, PersonFiles[0].Bytes);
    const std::string from = Padded(defaults, tableBytes);
    const std::string old = Padded(before, tableBytes);
    for (int p = 0; p < PersonRows; ++p) {
        int32_t birthYear;
        // Reads slot p's 4-byte BirthYear from the default data00 image, at byte (p * PersonFields
        // + BirthYear) * 4.
        memcpy(&birthYear, persons.data() + (p * PersonFields + BirthYear) * 4, 4);
        const size_t row = p * rowBytes;
        size_t refreshed = 0;
        // refreshed is the number of leading bytes of the row that must come from the default; a
        // name counts up to and including its terminator, e.g. "佐々木" is 6 bytes and so 7, while a
        // cell with no terminator counts all NameCellBytes.
        if (p < GamePersonSlots && birthYear > 0) {
            switch (file) {
                case 0: refreshed = PersonFieldsInUse * 4; break;
                case 3: refreshed = PersonSkillSlotsInUse * 4; break;
                case 4: refreshed = PersonItemSlotsInUse * 4; break;
                case 5: refreshed = GamePersonSlots * 4; break;
                default:  // a name: up to and including its terminator, at most the cell
                    refreshed = strnlen(from.data() + row, NameCellBytes);
                    if (refreshed < NameCellBytes) ++refreshed;
            }
        }
        if (memcmp(after.data() + row, from.data() + row, refreshed) != 0)
            return "row " + std::to_string(p) + ": refreshed part differs from the default";
        // Every byte of the row past the refreshed part must be the user's from before.
        if (memcmp(after.data() + row + refreshed, old.data() + row + refreshed, rowBytes - refreshed) != 0)
            return "row " + std::to_string(p) + ": kept part differs from the user's";
    }
    return "";
}

// Each line, the last one included, ends with "\n".
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\n";
    return text;
}
