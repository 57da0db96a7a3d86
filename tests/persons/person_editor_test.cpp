// The person editor, run in this process on the headless backend with
// scripted input over a few hand-made persons.
#include "persons/person_editor.h"

#include "shell/value_editor.h"
#include "store/store.h"
#include "support/shell_fixture.h"
#include "tables/tables.h"

// ---------------------------------------------------------------- the screen's items

struct ItemSpot {
    const char* Label;
    int X, Y;       // the button
    int ValueX;     // the value, on the same row
};
// Items 1..31 (index 0 unused).
static const ItemSpot Items[] = {
    {"", 0, 0, 0},
    {"姓", 10, 10, 40},       {"名", 150, 10, 190},     {"軍采", 10, 40, 60},     {"武勇", 10, 60, 60},
    {"謀才", 10, 80, 60},     {"政治", 10, 100, 60},    {"武芸", 10, 120, 60},    {"足軽", 110, 40, 160},
    {"騎馬", 110, 60, 160},   {"弓兵", 110, 80, 160},   {"鉄砲", 110, 100, 160},  {"水軍", 110, 120, 160},
    {"体力", 10, 140, 60},    {"能力型", 10, 170, 60},  {"主傾向", 110, 170, 160}, {"欲型", 10, 190, 60},
    {"口調", 110, 190, 160},  {"義理", 10, 220, 60},    {"野心", 110, 220, 160},  {"生年", 10, 250, 60},
    {"没年", 110, 250, 160},  {"死因", 10, 270, 60},    {"性別", 110, 270, 160},  {"父親", 10, 300, 60},
    {"母親", 10, 320, 60},    {"義親", 10, 340, 60},    {"出身", 10, 360, 60},    {"通常絵", 10, 390, 60},
    {"合戦絵", 110, 390, 160}, {"陣形", 300, 40, 350},  {"技能", 300, 60, 0},
};
constexpr int SurnameNo = 1, GivenNameNo = 2, CommandNo = 3, ValorNo = 4, InfantryNo = 8, StaminaNo = 13, AbilityNo = 14, SpeechNo = 17, DutyNo = 18, BirthNo = 20, DeathNo = 21, DeathCauseNo = 22, SexNo = 23, FatherNo = 24, MotherNo = 25, AdoptiveNo = 26, OriginNo = 27, PortraitNo = 28, BattlePortraitNo = 29, FormationNo = 30;
static const int IdentityItems[] = {SurnameNo,    GivenNameNo, BirthNo,    DeathNo,    DeathCauseNo,
                                    SexNo,        FatherNo,    MotherNo,   AdoptiveNo, OriginNo};
static bool IsIdentityItem(int n) {
    for (int i : IdentityItems)
        if (i == n) return true;
    return false;
}

static int ItemMouseX(int n) { return Items[n].X + 5; }
static int ItemMouseY(int n) { return Items[n].Y + 5; }
static std::string ClickItem(int n, const char* button = "lbutton") {
    return Click(ItemMouseX(n), ItemMouseY(n), button);
}
static const std::string Enter = Key("return");
// A right click where the editor has nothing: it closes the editor, and
// leaves a picker that is open.
static const std::string RightClickAside = Click(630, 470, "rbutton");

// The keypad panel's 中止, for a panel opened by a click on item n.
static std::string PanelCancelOf(int n) {
    int panelX, panelY;
    ValuePanelPlace(ItemMouseX(n), ItemMouseY(n), &panelX, &panelY);
    return Click(panelX + 95, panelY + 145);
}

// ---------------------------------------------------------------- probes of the picture

// "grab": a copy of BackBuffer into Grabs; "probe N": how many pixels of
// item N's button box are the highlight colour.
static int HotPixels[32];

static int CountHotPixels(int n) {
    int count = 0;
    const int width = TextButtonWidth(Items[n].Label);
    for (int y = Items[n].Y; y < Items[n].Y + ButtonBoxHeight; ++y)
        for (int x = Items[n].X; x < Items[n].X + width; ++x)
            if (HeadlessReadPixel(BackBuffer, x, y) == HotBox) ++count;
    return count;
}

static int ProbeHook(const char* line) {
    if (GrabLine(line)) return 1;
    int n;
    if (sscanf(line, "probe %d", &n) == 1 && n >= 1 && n <= 31) {
        HotPixels[n] = CountHotPixels(n);
        return 1;
    }
    return 0;
}

// True when the region holds only the screen's background.
static bool Blank(SurfaceHandle picture, int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (HeadlessReadPixel(picture, column, row) != ScreenBackground) return false;
    return true;
}

// ---------------------------------------------------------------- persons

constexpr int GamePerson = 25;
constexpr int Father = 7, Mother = 8, Adoptive = 9;

static void SetName(char* cell, const char* text) {
    memset(cell, 0, NameCellBytes);
    strcpy(cell, text);
}

// A complete person record with every shown field inside its range.
static void MakePerson(int id, const char* surname, const char* given, int32_t birthYear) {
    int32_t* p = PersonTable[id];
    p[BirthYear] = birthYear;
    p[DeathYear] = birthYear ? birthYear + 60 : 0;
    p[BaseCommand] = 70;
    p[BaseValor] = 80;
    p[BaseStrategy] = 60;
    p[BasePolitics] = 50;
    p[BaseMartialArts] = 40;
    p[BaseStamina] = 200;
    p[BaseInfantryGrade] = 15;
    p[BaseCavalryGrade] = 0;
    p[BaseArcheryGrade] = 7;
    p[BaseGunGrade] = 3;
    p[BaseNavyGrade] = 1;
    p[AbilityType] = 0;
    p[MainTendency] = 9;
    p[DesireType] = 3;
    p[SpeechStyle] = 7;
    p[Duty] = 5;
    p[Ambition] = 6;
    p[FatherId] = Father;
    p[MotherId] = Mother;
    p[AdoptiveParentId] = Adoptive;
    p[OriginCastleId] = 3;
    p[Portrait] = 5;
    p[BattlePortrait] = 6;
    p[FormationId] = 2;
    SetName(SurnameTable[id], surname);
    SetName(GivenNameTable[id], given);
    BuildFullName(id);
}

class PersonEditorTest : public HeadlessShell {
protected:
    void SetUp() override {
        HeadlessShell::SetUp();
        HeadlessSetCommandHook(ProbeHook);
        memset(HotPixels, 0, sizeof HotPixels);
        // No game files here: the tables keep their blank state, with the
        // label tables filled (the missing files are told in message boxes).
        ResetGameData();
        for (int id : {Father, Mother, Adoptive}) MakePerson(id, "親", "者", 1500);
        for (int id : {GamePerson, 1400, 1499, 1500}) MakePerson(id, "山田", "太郎", 1540);
        SetName(CastleTable.Name[3], "甲府");
        SetName(FormationTable.Name[2], "鶴翼");
        ListRebuildFlag = 0;
    }

    // Runs the editor on the person until the script ends (the window then
    // closes) or the editor closes.
    void Run(int32_t id, const std::string& script) {
        ASSERT_TRUE(HeadlessSetScript(script.c_str())) << HeadlessScriptError();
        CurrentPersonId = id;
        EditPerson();
        EXPECT_STREQ(HeadlessScriptError(), "");
    }
};

// ---------------------------------------------------------------- identity items

TEST_F(PersonEditorTest, IdentityItemsAreHotOnlyForUserPersons) {
    for (int32_t id : {GamePerson, 1400, 1499, 1500}) {
        Restart();
        std::string script;
        for (int n = 1; n <= 31; ++n) script += MoveTo(ItemMouseX(n), ItemMouseY(n)) + "frames 1\nprobe " + std::to_string(n) + "\n";
        Run(id, script);
        const bool user = id >= 1400 && id < 1500;
        for (int n = 1; n <= 31; ++n) {
            const bool enabled = !IsIdentityItem(n) || user;
            if (enabled) {
                EXPECT_GT(HotPixels[n], 40) << "person " << id << " item " << Items[n].Label << " should be hot";
            } else {
                EXPECT_EQ(HotPixels[n], 0) << "person " << id << " item " << Items[n].Label << " should be grey";
            }
        }
    }
}

TEST_F(PersonEditorTest, IdentityItemsActOnlyForUserPersons) {
    // What a click on each identity item does to a user person; for the
    // others the same script must change nothing. The picker items are left
    // with a right click, which stores 0.
    const struct {
        int Item;
        std::string Script;
        int Field;  // -1: surname, -2: given name
        int32_t Before, After;
    } cases[] = {
        {SurnameNo, std::string(u8"text 川\n") + ClickItem(SurnameNo), -1, 0, 0},
        {GivenNameNo, std::string(u8"text 次郎\n") + ClickItem(GivenNameNo), -2, 0, 0},
        {BirthNo, ClickItem(BirthNo) + Keys("1234") + Enter, BirthYear, 1540, 1234},
        {DeathNo, ClickItem(DeathNo) + Keys("1300") + Enter, DeathYear, 1600, 1300},
        {DeathCauseNo, ClickItem(DeathCauseNo), DeathCause, 0, 1},
        {SexNo, ClickItem(SexNo), Sex, 0, 1},
        {FatherNo, ClickItem(FatherNo) + RightClickAside, FatherId, Father, 0},
        {MotherNo, ClickItem(MotherNo) + RightClickAside, MotherId, Mother, 0},
        {AdoptiveNo, ClickItem(AdoptiveNo) + RightClickAside, AdoptiveParentId, Adoptive, 0},
        {OriginNo, ClickItem(OriginNo) + RightClickAside, OriginCastleId, 3, 0},
    };
    for (int32_t id : {GamePerson, 1400, 1499, 1500}) {
        const bool user = id >= 1400 && id < 1500;
        for (const auto& c : cases) {
            Restart();
            Run(id, c.Script);
            const std::string what = "person " + std::to_string(id) + " item " + Items[c.Item].Label;
            if (c.Field == -1 || c.Field == -2) {
                EXPECT_EQ(HeadlessTextDialogCount(), user ? 1 : 0) << what;
                const char* expected = !user ? (c.Field == -1 ? "山田" : "太郎") : (c.Field == -1 ? "川" : "次郎");
                EXPECT_STREQ(c.Field == -1 ? SurnameTable[id] : GivenNameTable[id], expected) << what;
            } else {
                EXPECT_EQ(PersonTable[id][c.Field], user ? c.After : c.Before) << what;
            }
        }
    }
}

// ---------------------------------------------------------------- cycling items

TEST_F(PersonEditorTest, LeftClickStepsUpRightClickStepsDownAndWraps) {
    const struct {
        const char* Name;
        int Item;
        int Field, CurrentField;  // CurrentField -1: none
        int32_t Start;
        std::string Script;
        int32_t Result;
    } cases[] = {
        {"足軽 S+ left -> G", InfantryNo, BaseInfantryGrade, InfantryGrade, 15, ClickItem(InfantryNo), 0},
        {"足軽 G right -> S+", InfantryNo, BaseInfantryGrade, InfantryGrade, 0, ClickItem(InfantryNo, "rbutton"), 15},
        {"a right click on a cycling item does not close the screen", InfantryNo, BaseInfantryGrade, InfantryGrade,
         0, ClickItem(InfantryNo, "rbutton") + ClickItem(InfantryNo, "rbutton"), 14},
        {"能力型 凡将 right -> 謀将", AbilityNo, AbilityType, -1, 0, ClickItem(AbilityNo, "rbutton"), 8},
        // Two right clicks: the second steps only while the editor is open.
        {"主傾向 無し right -> 武芸 -> 政治", AbilityNo + 1, MainTendency, -1, 0,
         ClickItem(AbilityNo + 1, "rbutton") + ClickItem(AbilityNo + 1, "rbutton"), 8},
        {"欲型 普通 right -> 無欲 -> 名誉", AbilityNo + 2, DesireType, -1, 0,
         ClickItem(AbilityNo + 2, "rbutton") + ClickItem(AbilityNo + 2, "rbutton"), 2},
        {"口調 男(普通) right -> 女(冷静) -> 男(寡黙)", SpeechNo, SpeechStyle, -1, 0,
         ClickItem(SpeechNo, "rbutton") + ClickItem(SpeechNo, "rbutton"), 6},
        {"口調 last left -> first", SpeechNo, SpeechStyle, -1, 7, ClickItem(SpeechNo), 0},
        {"性別 toggles and comes back", SexNo, Sex, -1, 0, ClickItem(SexNo) + ClickItem(SexNo), 0},
        {"a right click on 性別 closes the screen", SexNo, Sex, -1, 0, ClickItem(SexNo, "rbutton") + ClickItem(SexNo), 0},
        {"a right click on 死因 closes the screen", DeathCauseNo, DeathCause, -1, 0,
         ClickItem(DeathCauseNo, "rbutton") + ClickItem(DeathCauseNo), 0},
    };
    for (const auto& c : cases) {
        Restart();
        PersonTable[1400][c.Field] = c.Start;
        Run(1400, c.Script);
        EXPECT_EQ(PersonTable[1400][c.Field], c.Result) << c.Name;
        if (c.CurrentField >= 0) {
            EXPECT_EQ(PersonTable[1400][c.CurrentField], c.Result) << c.Name;
        }
    }
}

// ---------------------------------------------------------------- numbers

TEST_F(PersonEditorTest, NumbersAreBroughtIntoRange) {
    const std::string Minus = Key("minus");
    const struct {
        const char* Name;
        int Item;
        int Field, CurrentField;
        std::string Typed;
        int32_t Result;
    } cases[] = {
        {"軍采 200 -> 150", CommandNo, BaseCommand, Command, Keys("200") + Enter, 150},
        {"軍采 -5 -> 0", CommandNo, BaseCommand, Command, Keys("5") + Minus + Enter, 0},
        {"体力 999 -> 350", StaminaNo, BaseStamina, Stamina, Keys("999") + Enter, 350},
        {"義理 20 -> 10", DutyNo, Duty, -1, Keys("20") + Enter, 10},
        {"生年 five digits -> 9999", BirthNo, BirthYear, -1, Keys("12345") + Enter, 9999},
        {"生年 confirmed with a right click and nothing typed -> 0", BirthNo, BirthYear, -1, Key("rbutton"), 0},
        {"中止 on 武勇 keeps it", ValorNo, BaseValor, Valor, Keys("12") + PanelCancelOf(ValorNo), 80},
        {"Space on 武勇 keeps it", ValorNo, BaseValor, Valor, Keys("12") + Key("space"), 80},
        {"中止 on 生年 keeps it", BirthNo, BirthYear, -1, Keys("1") + PanelCancelOf(BirthNo), 1540},
    };
    for (const auto& c : cases) {
        Restart();
        // The current values differ from the base ones, as in a file.
        PersonTable[1400][Valor] = 33;
        PersonTable[1400][Command] = 33;
        Run(1400, ClickItem(c.Item) + c.Typed);
        EXPECT_EQ(PersonTable[1400][c.Field], c.Result) << c.Name;
        if (c.CurrentField >= 0) {
            EXPECT_EQ(PersonTable[1400][c.CurrentField], c.Result) << c.Name;
        }
    }
}

TEST_F(PersonEditorTest, OpeningSettlesTheRecord) {
    // Out-of-range values as a file may hold them; no click at all.
    int32_t* p = PersonTable[GamePerson];
    p[BaseCommand] = 151;
    p[BaseStamina] = -1;
    p[BaseNavyGrade] = -1;
    p[BaseGunGrade] = 16;
    p[MainTendency] = INT32_MAX;
    p[DesireType] = INT32_MIN;
    p[Ambition] = 11;
    p[DeathYear] = 100000;
    p[DeathCause] = 2;
    p[Sex] = -1;
    p[Valor] = 1;
    Run(GamePerson, "frames 1\n");
    EXPECT_EQ(p[BaseCommand], 150);
    EXPECT_EQ(p[BaseStamina], 0);
    EXPECT_EQ(p[BaseNavyGrade], 15);
    EXPECT_EQ(p[BaseGunGrade], 0);
    EXPECT_EQ(p[MainTendency], 0);
    EXPECT_EQ(p[DesireType], 3);
    EXPECT_EQ(p[Ambition], 10);
    EXPECT_EQ(p[DeathYear], 9999);
    EXPECT_EQ(p[DeathCause], 0);
    EXPECT_EQ(p[Sex], -1);  // below the range: left as it is
    for (int f = 0; f < 11; ++f) EXPECT_EQ(p[Command + f], p[BaseCommand + f]) << "current field " << Command + f;
}

TEST_F(PersonEditorTest, StepsNeverOverflow) {
    // A click in the very first frame, before the fields are settled, on a
    // field at the end of the int32 range: it wraps like any value outside.
    const struct {
        int Item;
        int Field;
        int32_t Start;
        const char* Button;
        int32_t Result;
    } cases[] = {
        {InfantryNo, BaseInfantryGrade, INT32_MAX, "lbutton", 0},
        {InfantryNo, BaseInfantryGrade, INT32_MIN, "rbutton", 15},
        {AbilityNo, AbilityType, INT32_MIN, "rbutton", 8},
        {SexNo, Sex, INT32_MAX, "lbutton", 0},
        {SexNo, Sex, INT32_MIN, "lbutton", INT32_MIN + 1},
    };
    for (const auto& c : cases) {
        Restart();
        PersonTable[1400][c.Field] = c.Start;
        const std::string button = c.Button;
        Run(1400, MoveTo(ItemMouseX(c.Item), ItemMouseY(c.Item)) + "down " + button + "\nframes 1\nup " + button +
                      "\nframes 1\n");
        EXPECT_EQ(PersonTable[1400][c.Field], c.Result) << Items[c.Item].Label << " " << c.Start << " " << c.Button;
    }
}

TEST_F(PersonEditorTest, ClosingTheWindowInThePanelStoresNothing) {
    Run(1400, ClickItem(ValorNo) + Keys("12"));
    EXPECT_EQ(QuitFlag, 1);
    EXPECT_EQ(PersonTable[1400][BaseValor], 80);
}

// ---------------------------------------------------------------- names

TEST_F(PersonEditorTest, NamePromptKeepsTheNameOnCancel) {
    const struct {
        const char* Name;
        std::string Script;
        const char* Given;
        const char* Full;
    } cases[] = {
        {"cancel keeps the name", "cancel-text\n" + ClickItem(GivenNameNo), "太郎", "山田太郎"},
        {"OK with an empty text empties it", "text\n" + ClickItem(GivenNameNo), "", "山田"},
        {"OK with a name", std::string(u8"text 次郎\n") + ClickItem(GivenNameNo), "次郎", "山田次郎"},
        {"the name is cut to eleven bytes", std::string(u8"text 長い長い名前です\n") + ClickItem(GivenNameNo), "長い長い名", "山田長い長い名"},
    };
    for (const auto& c : cases) {
        Restart();
        Run(1400, c.Script);
        EXPECT_EQ(HeadlessTextDialogCount(), 1) << c.Name;
        EXPECT_STREQ(GivenNameTable[1400], c.Given) << c.Name;
        EXPECT_STREQ(FullNameTable[1400], c.Full) << c.Name;
        EXPECT_STREQ(SurnameTable[1400], "山田") << c.Name;
    }
}

// ---------------------------------------------------------------- values shown

// Values lie at least 45 pixels before the next button of their row.
constexpr int ValueWidth = 45;

// True when the picture shows the text as the editor draws a value at x, y
// and nothing else up to the width of the text (at least ValueWidth); or,
// with compareWidth, in the columns compareX..compareX+compareWidth-1 only.
static bool ShowsText(SurfaceHandle picture, int x, int y, const char* text, int compareX = 0, int compareWidth = 0) {
    int width = (int)strlen(text) * PixelsPerByte;
    if (width < ValueWidth) width = ValueWidth;
    FillBox(BackBuffer, x - 1, y - 1, width + 2, 16, 208, 202, 192);  // its border lies outside
    TextColour = ScreenInk;
    PutText(BackBuffer, x, y, text);
    if (compareWidth == 0) return SameRegion(picture, BackBuffer, x, y, width, 14);
    return SameRegion(picture, BackBuffer, compareX, y, compareWidth, 14);
}

TEST_F(PersonEditorTest, AnOutOfRangeAbilityTypeShowsNothingThenWraps) {
    PersonTable[GamePerson][AbilityType] = 12;
    Run(GamePerson, "frames 1\ngrab\nframes 1\ngrab\n" + RightClickAside);
    ASSERT_EQ(Grabs.size(), 2u);
    EXPECT_TRUE(Blank(Grabs[0], 60, 170, ValueWidth, 14));
    EXPECT_TRUE(ShowsText(Grabs[1], 60, 170, "凡将"));
    EXPECT_EQ(PersonTable[GamePerson][AbilityType], 0);
}

TEST_F(PersonEditorTest, ValuesOutsideTheirTablesShowNothing) {
    int32_t* p = PersonTable[GamePerson];
    p[FatherId] = PersonCount;      // a spare row
    p[MotherId] = -1;
    p[AdoptiveParentId] = 100000;
    p[OriginCastleId] = CastleRows;
    p[FormationId] = -7;
    p[BaseInfantryGrade] = 16;
    p[BaseCavalryGrade] = -1;
    p[AbilityType] = 9;
    p[MainTendency] = 10;
    p[DesireType] = -1;
    p[SpeechStyle] = 8;
    p[DeathCause] = 2;
    p[Sex] = -1;  // stays out of range: shown empty in every frame
    // Name cells filled to the end without a terminator.
    memset(SurnameTable[GamePerson], 'A', NameCellBytes);
    memset(GivenNameTable[GamePerson], 'B', NameCellBytes);
    Run(GamePerson, "frames 1\ngrab\nframes 1\ngrab\n" + RightClickAside);
    ASSERT_EQ(Grabs.size(), 2u);
    for (int n : {InfantryNo, InfantryNo + 1, AbilityNo, AbilityNo + 1, AbilityNo + 2, SpeechNo, DeathCauseNo, SexNo,
                  FatherNo, MotherNo, AdoptiveNo, OriginNo, FormationNo})
        EXPECT_TRUE(Blank(Grabs[0], Items[n].ValueX, Items[n].Y, ValueWidth, 14)) << Items[n].Label;
    EXPECT_TRUE(Blank(Grabs[1], Items[SexNo].ValueX, Items[SexNo].Y, ValueWidth, 14));
    // A name cell without a terminator shows its 32 bytes and no more. A
    // name that long runs over the next item: the surname is compared up to
    // the button of the given name, the given name past the surname's end.
    const std::string surname(32, 'A'), given(32, 'B');
    EXPECT_TRUE(ShowsText(Grabs[1], Items[SurnameNo].ValueX, 10, surname.c_str(), 40, 105));
    EXPECT_TRUE(ShowsText(Grabs[1], Items[GivenNameNo].ValueX, 10, given.c_str(), 270, 190 + 32 * 7 - 270));
}

TEST_F(PersonEditorTest, ShowsTheValuesOfAPerson) {
    PersonTable[1400][FatherId] = 0;
    Run(1400, "frames 1\ngrab\n" + RightClickAside);
    ASSERT_EQ(Grabs.size(), 1u);
    const struct {
        int Item;
        const char* Text;
    } cases[] = {
        {SurnameNo, "山田"},     {GivenNameNo, "太郎"},   {CommandNo, "70"},   {InfantryNo, "S+"},
        {InfantryNo + 1, "G"},   {AbilityNo, "凡将"},     {AbilityNo + 1, "武芸"}, {AbilityNo + 2, "無欲"},
        {SpeechNo, "女(冷静)"},  {DeathCauseNo, "病死"},  {SexNo, "男"},       {FatherNo, "－－－－－－－－"},
        {MotherNo, "親者"},      {OriginNo, "甲府"},      {PortraitNo, "5"},   {FormationNo, "鶴翼"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ShowsText(Grabs[0], Items[c.Item].ValueX, Items[c.Item].Y, c.Text)) << Items[c.Item].Label;
}

// The spare rows at the end of the castle and formation tables are inside
// their tables and show their names.
TEST_F(PersonEditorTest, SpareTableRowsShowTheirNames) {
    const struct {
        int Item, Field;
        int32_t Value;
        const char* Shown;
    } cases[] = {
        {OriginNo, OriginCastleId, CastleRowsInUse, "予備城"},
        {FormationNo, FormationId, FormationRowsInUse, "予備陣"},
        {FormationNo, FormationId, FormationRows - 1, "末尾陣"},
    };
    for (const auto& c : cases) {
        Restart();
        SetName(CastleTable.Name[CastleRowsInUse], "予備城");
        SetName(FormationTable.Name[FormationRowsInUse], "予備陣");
        SetName(FormationTable.Name[FormationRows - 1], "末尾陣");
        PersonTable[GamePerson][c.Field] = c.Value;
        Run(GamePerson, "frames 1\ngrab\n" + RightClickAside);
        ASSERT_EQ(Grabs.size(), 1u);
        EXPECT_TRUE(ShowsText(Grabs[0], Items[c.Item].ValueX, Items[c.Item].Y, c.Shown)) << c.Shown;
    }
}

// ---------------------------------------------------------------- leaving

TEST_F(PersonEditorTest, ListRebuildFlagWhenAnEmptyUserSlotComesIntoUse) {
    const struct {
        const char* Name;
        int32_t Birth;
        std::string Script;
        int32_t Flag;
    } cases[] = {
        {"an empty slot given a birth year", 0, ClickItem(BirthNo) + Keys("1560") + Enter + RightClickAside, 1},
        {"an empty slot left empty", 0, ClickItem(ValorNo) + Keys("5") + Enter + RightClickAside, 0},
        {"a person edited", 1540, ClickItem(BirthNo) + Keys("1560") + Enter + RightClickAside, 0},
        // The list keeps the person, as the user arranged it, until the next 人物編集.
        {"a person given birth year 0", 1540, ClickItem(BirthNo) + Keys("0") + Enter + RightClickAside, 0},
    };
    for (const auto& c : cases) {
        Restart();
        PersonTable[1400][BirthYear] = c.Birth;
        Run(1400, c.Script);
        EXPECT_EQ(ListRebuildFlag, c.Flag) << c.Name;
    }
}

TEST_F(PersonEditorTest, NotAPersonSlotOpensNothing) {
    for (int32_t id : {0, -1, PersonCount, PersonRows, 1 << 30}) {
        Restart();
        Run(id, "frames 2\n");
        EXPECT_EQ(HeadlessPresentCount(), 0) << id;
    }
}
