// Every screen under random data: the global tables filled with random
// bytes, values far outside every table (negative ones, INT32_MIN and
// INT32_MAX among them) and name cells without terminators; each screen then
// run on the headless backend with a random script of mouse moves, clicks,
// keys, typed texts and answers (never a Yes), in many seeded rounds. No
// screen may read or write out of bounds (the sanitizer build checks every
// access), crash, keep a picture it loaded, return what it never offered,
// write a table it does not own, or write a file: the game folder is the
// same byte for byte afterwards.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>

#include "app/main_menu.h"
#include "browsers/browsers.h"
#include "castlemap/castle_map.h"
#include "demo_game.h"
#include "persons/edit_persons.h"
#include "persons/person_editor.h"
#include "persons/person_list.h"
#include "persons/pickers.h"
#include "persons/portrait.h"
#include "shell/value_editor.h"
#include "store/person_files.h"
#include "support/shell_fixture.h"
#include "tables/tables.h"

namespace {

// Each round fills every table afresh and runs every screen once or more;
// twenty take about half a minute in the sanitizer build.
constexpr int Rounds = 20;
constexpr uint64_t FirstSeed = 1700;

// ---------------------------------------------------------------- random values

struct Random {
    uint64_t State;
};
uint64_t Next(Random& r) {  // splitmix64
    uint64_t z = (r.State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
int32_t Below(Random& r, int32_t n) { return n > 0 ? (int32_t)(Next(r) % (uint64_t)n) : 0; }
bool Chance(Random& r, int percent) { return Below(r, 100) < percent; }

// The sizes of every table and label list, and the extremes, each ±1: the
// values at which a missing range check reads outside.
const int32_t Bounds[] = {0,   1,   2,   5,   6,   7,   8,    9,    10,   15,   16,        33,
                          34,  40,  49,  50,  52,  80,  99,   150,  200,  202,  300,       302,
                          349, 350, 352, 400, 1399, 1400, 1499, 1500, 1999, 2000, 2001, 2002,
                          9999, 10000, 65535};
const int32_t Extremes[] = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, -1, -2, -100000};

// How far a round strays from sound data: 0 mostly values in range (so
// lists fill and the screens lead deep), 1 a mixture, 2 mostly wild.
int32_t RandomValue(Random& r, int wildness) {
    const int roll = Below(r, 100);
    const int small = wildness == 0 ? 70 : wildness == 1 ? 40 : 15;
    if (roll < small) return Below(r, 20) - 1;
    if (roll < small + 20) {
        const int32_t bound = Bounds[Below(r, (int32_t)(sizeof Bounds / sizeof Bounds[0]))];
        return (int32_t)((uint32_t)bound + (uint32_t)(Below(r, 3) - 1)) * (Chance(r, 15) ? -1 : 1);
    }
    if (roll < small + 30) return Extremes[Below(r, (int32_t)(sizeof Extremes / sizeof Extremes[0]))];
    return (int32_t)(uint32_t)Next(r);
}

// Small tables value by value; the three 16 MB matrices from a pool of such
// values, which is quicker and as varied.
void FillInts(int32_t* ints, size_t count, Random& r, int wildness) {
    if (count < 1000000) {
        for (size_t i = 0; i < count; ++i) ints[i] = RandomValue(r, wildness);
        return;
    }
    static int32_t pool[4096];
    for (int32_t& value : pool) value = RandomValue(r, wildness);
    for (size_t i = 0; i + 1 < count; i += 2) {
        const uint64_t pick = Next(r);
        ints[i] = pool[pick & 4095];
        ints[i + 1] = pool[(pick >> 32) & 4095];
    }
    ints[count - 1] = pool[Next(r) & 4095];
}

// A cell of text: often without a terminator, with random bytes, or ending
// in the first byte of a double-byte character; else a short text.
void FillCell(char* cell, size_t bytes, Random& r, int wildness) {
    const int roll = Below(r, 100);
    if (roll < 10 * wildness + 10) {
        for (size_t i = 0; i < bytes; ++i) cell[i] = (char)(1 + Below(r, 255));  // no terminator
        return;
    }
    memset(cell, 0, bytes);
    const size_t length = (size_t)Below(r, (int32_t)bytes);
    for (size_t i = 0; i < length; ++i) {
        if (roll < 50) {
            cell[i] = (char)(1 + Below(r, 255));
        } else if (i + 1 < length) {
            cell[i++] = (char)(0x88 + Below(r, 0x10));  // a kanji's two bytes
            cell[i] = (char)(0x40 + Below(r, 0x3F));
        } else {
            cell[i] = (char)(Chance(r, 50) ? 0x82 : 'a');  // last: a lone lead byte or a letter
        }
    }
}
void FillCells(char* cells, size_t count, size_t cellBytes, Random& r, int wildness) {
    for (size_t i = 0; i < count; ++i) FillCell(cells + i * cellBytes, cellBytes, r, wildness);
}
#define FILL_INTS(table) FillInts((int32_t*)(table), sizeof(table) / sizeof(int32_t), r, wildness)
#define FILL_CELLS(table) \
    FillCells((char*)(table), sizeof(table) / sizeof((table)[0]), sizeof((table)[0]), r, wildness)

// Every table a screen reads.
void FillTables(Random& r, int wildness) {
    FILL_INTS(PersonTable);
    FILL_CELLS(SurnameTable);
    FILL_CELLS(GivenNameTable);
    FILL_CELLS(FullNameTable);
    FILL_INTS(PersonSkillTable);
    FILL_INTS(PersonItemTable);
    FILL_INTS(AffinityMatrix);
    // Any byte at all: codes far beyond the labels as well.
    uint8_t* codes = &KinshipMatrix[0][0];
    for (size_t i = 0; i < sizeof KinshipMatrix; i += sizeof(uint64_t)) {
        const uint64_t eight = Next(r);
        memcpy(codes + i, &eight, sizeof KinshipMatrix - i < sizeof eight ? sizeof KinshipMatrix - i : sizeof eight);
    }
    KinshipMatrixWritten = 1;
    FILL_CELLS(KinshipLabel);
    FILL_CELLS(SkillTable.Name);
    FILL_INTS(SkillTable.Param);
    FILL_CELLS(ItemTable.Name);
    FILL_INTS(ItemTable.Param);
    FILL_CELLS(EffectTable.Name);
    FILL_INTS(EffectTable.Param);
    FILL_CELLS(FormationTable.Name);
    FILL_INTS(FormationTable.Param);
    FILL_CELLS(CastleTable.Name);
    FILL_INTS(CastleTable.Param);
    FILL_INTS(CastleMatrix);
    FILL_CELLS(FactionNameTable);
    FILL_CELLS(GradeLabels);
    FILL_CELLS(StandingLabels);
    FILL_CELLS(RankLabels);
    ListRebuildFlag = Below(r, 2);
    // The map view is the picker's own state and always within its limits.
    MapScrollX = Below(r, MapScrollXLimit + 1);
    MapScrollY = Below(r, MapScrollYLimit + 1);
}

// ---------------------------------------------------------------- random scripts

const char* const Keys[] = {"left", "right", "up", "down", "return", "back", "escape", "space", "minus",
                            "control", "z", "x", "0", "1", "2", "5", "9"};
const char* const Texts[] = {"", "a", "abcdefghijklmnopqrstuvwxyz0123456789", u8"武田", u8"信玄",
                             u8"あいうえおかきくけこさしすせそ", u8"－－－", "%s%n", u8"ｱｲｳ"};

// Points on the buttons of every screen, group by group, so that random
// clicks lead from the menu into the list, the editor and its pickers.
void HotSpot(Random& r, int* x, int* y) {
    static const int EditorItems[][2] = {
        {10, 10},  {150, 10},  {10, 40},  {10, 60},  {10, 80},  {10, 100}, {10, 120}, {110, 40},
        {110, 60}, {110, 80},  {110, 100}, {110, 120}, {10, 140}, {10, 170}, {110, 170}, {10, 190},
        {110, 190}, {10, 220}, {110, 220}, {10, 250}, {110, 250}, {10, 270}, {110, 270}, {10, 300},
        {10, 320}, {10, 340},  {10, 360}, {10, 390}, {110, 390}, {300, 40}, {300, 60}};
    static const int ListColumns[] = {10, 160, 200, 240, 275, 310, 360, 400, 425, 440, 465, 520, 555, 595};
    static const int FooterColumns[] = {20, 70, 110, 380, 440, 500};
    switch (Below(r, 8)) {
    case 0: *x = 25; *y = 40 + 30 * Below(r, 4) + 5; break;  // the main menu
    case 1: {
        const int* item = EditorItems[Below(r, (int32_t)(sizeof EditorItems / sizeof EditorItems[0]))];
        *x = item[0] + 5;
        *y = item[1] + 5;
        break;
    }
    case 2: *x = 25; *y = 40 + 20 * Below(r, 20) + 5; break;  // a list row
    case 3:  // the list's headers and footer, the browsers' page buttons
        if (Chance(r, 50)) {
            *x = ListColumns[Below(r, (int32_t)(sizeof ListColumns / sizeof ListColumns[0]))] + 5;
            *y = 15;
        } else {
            *x = FooterColumns[Below(r, (int32_t)(sizeof FooterColumns / sizeof FooterColumns[0]))] + 5;
            *y = 455;
        }
        break;
    case 4: *x = 30 + 150 * Below(r, 3) + 5; *y = 60 + 20 * Below(r, 6) + 5; break;   // the skills panel
    case 5: *x = 30 + 160 * Below(r, 4) + 5; *y = 40 + 20 * Below(r, 20) + 5; break;  // the skill list
    case 6: *x = 15 + 5; *y = 40 + 20 * Below(r, 20) + 5; break;                      // the formation list
    default: *x = 20 + 40 * Below(r, 3) + 10; *y = 20 + 40 * Below(r, 11) + 10; break;  // the portraits
    }
}

// Mouse moves, most onto buttons, clicks and keys, now
// and then a text for the next prompt, a cancel, an answer other than Yes.
std::string RandomScript(Random& r, int steps) {
    std::string script;
    for (int i = 0; i < steps; ++i) {
        const int roll = Below(r, 100);
        if (roll < 30) {
            int x = Below(r, ScreenWidth), y = Below(r, ScreenHeight);
            if (Chance(r, 60)) HotSpot(r, &x, &y);
            if (Chance(r, 3)) x = Below(r, 65536);
            if (Chance(r, 3)) y = Below(r, 65536);
            script += MoveTo(x, y);
        } else if (roll < 62) {
            script += Key("lbutton");
        } else if (roll < 67) {
            script += Key("rbutton");
        } else if (roll < 85) {
            script += Key(Keys[Below(r, (int32_t)(sizeof Keys / sizeof Keys[0]))]);
        } else if (roll < 89) {
            script += "down lbutton\nframes " + std::to_string(1 + Below(r, 4)) + "\nup lbutton\nframes 1\n";
        } else if (roll < 94) {
            script += std::string("text ") + Texts[Below(r, (int32_t)(sizeof Texts / sizeof Texts[0]))] + "\n";
        } else if (roll < 96) {
            script += "cancel-text\n";
        } else {
            script += "answer no\n";  // what any box may take: No, or OK for an OK box
        }
    }
    return script;
}

// ---------------------------------------------------------------- the game folder

// Every file under a folder with its bytes.
std::map<std::string, std::vector<char>> FilesUnder(const std::string& folder) {
    std::map<std::string, std::vector<char>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = ReadBytes(entry.path().string());
    return files;
}

// ---------------------------------------------------------------- the screens

PersonListEntry People[PersonListCapacity];
BrowserEntry Entries[SkillListCapacity];
BrowserPage Page;

// A list handed to a screen: mostly ids of table rows, ended by a 0 or by
// whatever ends it. A caller keeps the page within the list and sets the
// last page from its length; SoundPage says whether this one did, or
// handed over whatever it had.
bool SoundPage;
void FillEntries(int32_t* entries, int count, int perPage, Random& r, int wildness) {
    const int length = Below(r, count + 1);
    for (int i = 0; i < count; ++i) {
        int32_t* entry = entries + (size_t)i * BrowserEntryInts;
        for (int k = 0; k < BrowserEntryInts; ++k) entry[k] = RandomValue(r, wildness);
        if (i < length && Chance(r, 90)) entry[0] = 1 + Below(r, PersonCount - 1);
        if (i == length) entry[0] = 0;
    }
    int listed = 0;
    while (listed < count && entries[(size_t)listed * BrowserEntryInts] > 0) ++listed;
    SoundPage = Chance(r, 70);
    Page.LastPage = SoundPage ? (listed > 0 ? (listed - 1) / perPage : 0) : RandomValue(r, 2);
    Page.Page = SoundPage ? Below(r, Page.LastPage + 1) : RandomValue(r, 2);
}

bool Listed(const int32_t* entries, int count, int32_t id) {
    for (int i = 0; i < count; ++i) {
        const int32_t here = entries[(size_t)i * BrowserEntryInts];
        if (here <= 0) return false;
        if (here == id) return true;
    }
    return false;
}

// The person tables as a screen found them, to see what it wrote.
struct PersonTablesCopy {
    int32_t Person[PersonRows][PersonFields];
    char Surname[PersonRows][NameCellBytes];
    char GivenName[PersonRows][NameCellBytes];
    int32_t Skill[PersonRows][PersonSkillSlots];
    int32_t Item[PersonRows][PersonItemSlots];
};
PersonTablesCopy Before;
void KeepPersonTables() {
    memcpy(Before.Person, PersonTable, sizeof PersonTable);
    memcpy(Before.Surname, SurnameTable, sizeof SurnameTable);
    memcpy(Before.GivenName, GivenNameTable, sizeof GivenNameTable);
    memcpy(Before.Skill, PersonSkillTable, sizeof PersonSkillTable);
    memcpy(Before.Item, PersonItemTable, sizeof PersonItemTable);
}
// The rows of the person tables that differ from the copy.
std::vector<int> ChangedPersonRows() {
    std::vector<int> rows;
    for (int p = 0; p < PersonRows; ++p)
        if (memcmp(Before.Person[p], PersonTable[p], sizeof PersonTable[p]) ||
            memcmp(Before.Surname[p], SurnameTable[p], NameCellBytes) ||
            memcmp(Before.GivenName[p], GivenNameTable[p], NameCellBytes) ||
            memcmp(Before.Skill[p], PersonSkillTable[p], sizeof PersonSkillTable[p]) ||
            memcmp(Before.Item[p], PersonItemTable[p], sizeof PersonItemTable[p]))
            rows.push_back(p);
    return rows;
}
bool NothingWritten() { return ChangedPersonRows().empty(); }
bool OnlyRowWritten(int32_t p) {
    const std::vector<int> rows = ChangedPersonRows();
    return rows.empty() || (rows.size() == 1 && rows[0] == p);
}

// Often a user person, whose identity items are enabled.
int32_t RandomPersonId(Random& r) {
    const int roll = Below(r, 100);
    if (roll < 30) return UserPersonFirst + Below(r, UserPersonEnd - UserPersonFirst);
    return roll < 75 ? 1 + Below(r, PersonCount - 1) : RandomValue(r, 2);
}

// One screen: sets up what its caller would, runs it, checks what it
// returned and wrote. The text names the case in a failure.
struct Screen {
    const char* Name;
    void (*Run)(Random& r, int wildness, const std::string& where);
};

const Screen Screens[] = {
    {"main menu", [](Random&, int, const std::string&) { MainMenu(); }},
    {"人物編集", [](Random&, int, const std::string&) { EditPersons(); }},
    {"person list",
     [](Random& r, int wildness, const std::string& where) {
         FillEntries(&People[0][0], PersonListCapacity, PersonListRowsPerPage, r, wildness);
         int32_t view = Chance(r, 70) ? Below(r, PersonListViews) : RandomValue(r, 2);
         KeepPersonTables();
         const int32_t chosen = BrowsePersons(People, &Page, &view);
         EXPECT_TRUE(chosen == 0 ||
                     (IsPersonIndex(chosen) && (!SoundPage || Listed(&People[0][0], PersonListCapacity, chosen))))
             << where << chosen;
         EXPECT_TRUE(NothingWritten()) << where;
     }},
    {"person editor",
     [](Random& r, int, const std::string& where) {
         CurrentPersonId = RandomPersonId(r);
         const int32_t edited = CurrentPersonId;
         KeepPersonTables();
         EditPerson();
         EXPECT_TRUE(OnlyRowWritten(edited >= 1 && edited < PersonCount ? edited : -1)) << where << edited;
     }},
    {"parent picker",
     [](Random& r, int, const std::string& where) {
         CurrentPersonId = RandomPersonId(r);
         const int32_t sexes[] = {0, 1, AnySex, RandomValue(r, 2)};
         const int32_t sex = sexes[Below(r, 4)];
         KeepPersonTables();
         const int32_t chosen = PickPerson(sex);
         EXPECT_TRUE(chosen == 0 || (IsPersonIndex(chosen) && chosen < PersonCount && chosen != CurrentPersonId &&
                                     PersonTable[chosen][BirthYear] > 0 &&
                                     (sex == AnySex || PersonTable[chosen][Sex] == sex)))
             << where << chosen;
         EXPECT_TRUE(NothingWritten()) << where;
     }},
    {"formation picker",
     [](Random&, int, const std::string& where) {
         KeepPersonTables();
         const int32_t chosen = PickFormation();
         EXPECT_TRUE(chosen == 0 ||
                     (chosen > 0 && chosen < FormationRowsInUse && FormationTable.Param[chosen][UnitPriority] > 0))
             << where << chosen;
         EXPECT_TRUE(NothingWritten()) << where;
     }},
    {"skills panel",
     [](Random& r, int, const std::string& where) {
         CurrentPersonId = RandomPersonId(r);
         const int32_t edited = CurrentPersonId;
         KeepPersonTables();
         EditSkills();
         EXPECT_TRUE(OnlyRowWritten(edited >= 0 && edited < PersonRows ? edited : -1)) << where << edited;
         for (int slot = SkillsPanelSlots; slot < PersonSkillSlots && edited >= 0 && edited < PersonRows; ++slot) {
             EXPECT_EQ(PersonSkillTable[edited][slot], Before.Skill[edited][slot]) << where << slot;
         }
     }},
    {"skill picker",
     [](Random& r, int, const std::string& where) {
         const int32_t category = Chance(r, 80) ? Below(r, 3) : RandomValue(r, 2);
         KeepPersonTables();
         const int32_t chosen = PickSkill(category);
         EXPECT_TRUE(chosen == 0 || (chosen > 0 && chosen < SkillRowsInUse &&
                                     SkillTable.Param[chosen][SkillRank] != 0 &&
                                     SkillTable.Param[chosen][SkillEffect1] > 0))
             << where << chosen;
         EXPECT_TRUE(NothingWritten()) << where;
     }},
    {"skill list",
     [](Random& r, int wildness, const std::string& where) {
         FillEntries(&Entries[0][0], SkillListCapacity, SkillsPerPage, r, wildness);
         for (auto& entry : Entries)
             if (entry[0] > 0 && Chance(r, 90)) entry[0] = 1 + (entry[0] - 1) % (SkillRows - 1);
         KeepPersonTables();
         const int32_t chosen = BrowseSkills(Entries, &Page);
         EXPECT_TRUE(chosen == 0 ||
                     (chosen > 0 && chosen < SkillRows &&
                      (!SoundPage || Listed(&Entries[0][0], SkillListCapacity, chosen))))
             << where << chosen;
         EXPECT_TRUE(NothingWritten()) << where;
     }},
    {"formation list",
     [](Random& r, int wildness, const std::string& where) {
         FillEntries(&Entries[0][0], FormationListCapacity, FormationsPerPage, r, wildness);
         for (int i = 0; i < FormationListCapacity; ++i) {
             if (Entries[i][0] > 0 && Chance(r, 90)) Entries[i][0] = 1 + (Entries[i][0] - 1) % (FormationRows - 1);
             if (Chance(r, 50)) Entries[i][1] = 0;
         }
         KeepPersonTables();
         const int32_t chosen = BrowseFormations(Entries, &Page);
         bool enabled = false;
         for (int i = 0; i < FormationListCapacity && Entries[i][0] > 0; ++i)
             if (Entries[i][0] == chosen && Entries[i][1] == 0) enabled = true;
         EXPECT_TRUE(chosen == 0 || (chosen > 0 && chosen < FormationRows && (!SoundPage || enabled)))
             << where << chosen;
         EXPECT_TRUE(NothingWritten()) << where;
     }},
    {"portraits",
     [](Random&, int, const std::string& where) {
         KeepPersonTables();
         const int32_t chosen = PickPortrait();
         EXPECT_TRUE(chosen >= 0 && chosen <= PortraitCount) << where << chosen;
         EXPECT_TRUE(NothingWritten()) << where;
     }},
    {"castle map",
     [](Random&, int, const std::string& where) {
         KeepPersonTables();
         const int32_t chosen = PickCastleOnMap();
         EXPECT_TRUE(chosen == 0 || (chosen > 0 && chosen < 350 && CastleTable.Param[chosen][CastleState] > 0))
             << where << chosen;
         EXPECT_TRUE(MapScrollX >= 0 && MapScrollX <= MapScrollXLimit && MapScrollY >= 0 &&
                     MapScrollY <= MapScrollYLimit)
             << where;
         EXPECT_TRUE(NothingWritten()) << where;
     }},
    {"keypad",
     [](Random& r, int, const std::string& where) {
         const int32_t initial = RandomValue(r, 2);
         const int32_t value = EditValue(initial);
         EXPECT_TRUE(value == initial || (value >= -999999 && value <= 999999)) << where << value;
     }},
};

// ---------------------------------------------------------------- the test

class RandomScreensTest : public ::testing::Test {
protected:
    static std::string Here, Game;

    // One demo game folder for all rounds: the pictures and portraits the
    // screens load, and the person and scenario files that must stay as
    // they are.
    static void SetUpTestSuite() {
        char here[1024];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        Here = here;
        Game = Here + "/random_game";
        ASSERT_EQ(std::system(("rm -rf '" + Game + "'").c_str()), 0);
        MakeFolder(Game);
        ASSERT_EQ(WriteDemoGame(Game.c_str(), 3), 1);
        // One portrait missing and one cut short: the picker tells of them
        // and draws without them.
        ASSERT_EQ(std::remove((Game + "/gdata/g00/ky05a.gdat").c_str()), 0);
        ASSERT_EQ(truncate((Game + "/gdata/g00/ky06a.gdat").c_str(), 100), 0);
    }

    void SetUp() override { ASSERT_EQ(chdir(Game.c_str()), 0); }
    void TearDown() override {
        ReleaseGraphics();
        HeadlessReset();
        ASSERT_EQ(chdir(Here.c_str()), 0);
    }

    // A fresh main window with the program's graphics, as at start-up.
    static void OpenWindow() {
        HeadlessReset();
        ResetShellState();
        ASSERT_TRUE(PlatformRegisterWindowClass("random", MainWindowProc));
        ASSERT_TRUE(PlatformCreateMainWindow(0, 0, ScreenWidth, ScreenHeight));
        MakeGraphics();
        ASSERT_NE(BackBuffer, nullptr);
    }
};
std::string RandomScreensTest::Here, RandomScreensTest::Game;

TEST_F(RandomScreensTest, EveryScreenSurvivesRandomTablesAndInputAndWritesNoFile) {
    const auto filesBefore = FilesUnder(".");
    ASSERT_GT(filesBefore.size(), 40u);

    // What a run that loads nothing leaves held once its window is gone.
    OpenWindow();
    ASSERT_EQ(HeadlessSetScript("frames 1\n"), 1);
    while (NextFrame()) {
        PresentFrame();
        EndFrame();
    }
    ReleaseGraphics();
    const int surfacesLeft = HeadlessSurfacesInUse();

    for (int round = 0; round < Rounds; ++round) {
        const uint64_t seed = FirstSeed + (uint64_t)round;
        Random r = {seed};
        const int wildness = round % 3;
        FillTables(r, wildness);
        for (const Screen& screen : Screens) {
            const std::string where = std::string(screen.Name) + ", seed " + std::to_string(seed) + ": ";
            OpenWindow();
            // A prompt may hand back a text without its terminator, or one
            // ending in half a character.
            for (int t = Below(r, 3); t > 0; --t) {
                char raw[64];
                for (char& c : raw) c = (char)(1 + Below(r, 255));
                HeadlessQueueRawText(raw, 1 + Below(r, (int32_t)sizeof raw));
            }
            ASSERT_EQ(HeadlessSetScript(RandomScript(r, 40 + Below(r, 80)).c_str()), 1) << where;
            // A screen that returns is opened again, as its caller would,
            // until the script runs out.
            for (int opened = 0; opened < 100 && !QuitFlag; ++opened) screen.Run(r, wildness, where);
            // Then nothing a screen loaded is still held.
            while (NextFrame()) {
                PresentFrame();
                EndFrame();
            }
            ReleaseGraphics();
            EXPECT_STREQ(HeadlessScriptError(), "") << where;
            EXPECT_EQ(HeadlessSurfacesInUse(), surfacesLeft) << where;
            for (int i = 0; i < HeadlessMessageBoxCount(); ++i) {
                const HeadlessMessageBoxRecord* box = HeadlessMessageBoxAt(i);
                EXPECT_TRUE(box == nullptr || box->Answer != AnswerYes) << where;
            }
            if (HasFatalFailure()) return;
        }
    }

    // Nothing was saved or applied, so no file changed, came or went.
    EXPECT_TRUE(FilesUnder(".") == filesBefore);
}

// The same through the real program: the person, reference and castle
// files written from random tables, then rosterdesk started on them through
// the scripted runner (start-up, full names, kinship derivation) and driven
// by a random script. It must end normally (a sanitizer report ends it with
// another code), answer no question Yes and change no file.
TEST(RandomProgramTest, RunsOnRandomFilesAndWritesNothing) {
    char here[1024];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const std::string game = std::string(here) + "/random_files_game";
    ASSERT_EQ(std::system(("rm -rf '" + game + "'").c_str()), 0);
    MakeFolder(game);
    ASSERT_EQ(WriteDemoGame(game.c_str(), 5), 1);
    for (int round = 0; round < 6; ++round) {
        const uint64_t seed = FirstSeed + 100 + (uint64_t)round;
        Random r = {seed};
        FillTables(r, round % 3);
        for (const GameFile& file : GameFileMap) WriteBytes(game + "/data/" + file.Name, file.Table, file.Bytes);
        std::ofstream(game + "/script.txt") << "frames 1\n" + RandomScript(r, 300);
        const auto before = FilesUnder(game);
        const std::string command =
            "cd '" + game + "' && '" RUNNER_PATH "' --log ../random_files.log script.txt > ../random_files.out 2>&1";
        const int status = std::system(command.c_str());
        const std::vector<char> output = ReadBytes(std::string(here) + "/random_files.out");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "seed " << seed << ": " << std::string(output.begin(), output.end());
        std::ifstream log(std::string(here) + "/random_files.log");
        for (std::string line; std::getline(log, line);)
            EXPECT_EQ(line.find("\tyes\t"), std::string::npos) << "seed " << seed << ": " << line;
        EXPECT_TRUE(FilesUnder(game) == before) << "seed " << seed;
    }
}

}  // namespace
