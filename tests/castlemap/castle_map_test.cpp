// The castle map picker, driven through scripted frames on a map picture and
// icon sheet made in memory, with castles placed by hand.
#include "castlemap/castle_map.h"

#include <climits>

#include "support/shell_fixture.h"
#include "tables/tables.h"

constexpr uint32_t MarkerColour = MakeColour(0, 150, 0);
constexpr uint32_t HighlightColour = MakeColour(200, 0, 200);
constexpr uint32_t LandRoute = MakeColour(255, 255, 255);
constexpr uint32_t SeaRoute = MakeColour(105, 205, 255);
constexpr int MapWidth = 3200, MapHeight = 1280, Block = 32;

// The map picture: a colour for every 32 x 32 block, never the background
// nor a route or marker colour.
static uint32_t MapColour(int x, int y) { return MakeColour(1 + (x / Block) % 100, 1 + (y / Block) % 40, 60); }

// A box in exactly one colour: the pen FillBox outlines with is set first.
static void FillExact(SurfaceHandle surface, int x, int y, int width, int height, uint32_t colour) {
    DrawLine(surface, 0, 0, 0, 0, colour);
    FillBox(surface, x, y, width, height, ColourRed(colour), ColourGreen(colour), ColourBlue(colour));
}

// MapScrollX and MapScrollY at the moments the script says "record".
static std::vector<int32_t> Recorded, RecordedY;
static int RecordHook(const char* line) {
    if (strcmp(line, "record") != 0) return 0;
    Recorded.push_back(MapScrollX);
    RecordedY.push_back(MapScrollY);
    return 1;
}
static const std::string Record = "frames 1\nrecord\n";

static std::string Repeat(const std::string& step, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += step;
    return script;
}

class CastleMapTest : public HeadlessShell {
protected:
    void SetUp() override {
        HeadlessShell::SetUp();
        HeadlessSetCommandHook(RecordHook);
        Recorded.clear();
        RecordedY.clear();
        // The pictures are the shell's, released with the graphics.
        PlatformReleaseSurface(MapPicture);
        PlatformReleaseSurface(IconSheet);
        MapPicture = PlatformCreateSurface(MapWidth, MapHeight);
        for (int x = 0; x < MapWidth; x += Block)
            for (int y = 0; y < MapHeight; y += Block) FillExact(MapPicture, x, y, Block, Block, MapColour(x, y));
        IconSheet = PlatformCreateSurface(64, 288);
        FillExact(IconSheet, 0, 0, 32, 32, HighlightColour);
        FillExact(IconSheet, 0, 256, 20, 20, MarkerColour);

        memset(&CastleTable, 0, sizeof CastleTable);
        memset(CastleMatrix, 0, sizeof CastleMatrix);
        memset(FactionNameTable, 0, sizeof FactionNameTable);
        memset(FullNameTable, 0, sizeof FullNameTable);
        MapScrollX = MapScrollY = 0;
    }

    // A castle at a screen position for the view MapScrollX, MapScrollY.
    static void PlaceCastle(int castle, int state, int64_t screenX, int64_t screenY) {
        CastleTable.Param[castle][CastleState] = state;
        CastleTable.Param[castle][MapX] = (int32_t)(screenX + MapScrollX);
        CastleTable.Param[castle][MapY] = (int32_t)(screenY + MapScrollY);
    }

    // Runs the picker; keys left down by an earlier run (it returns in the
    // frame a button went down) are released first.
    int32_t Pick(const std::string& script) {
        for (int key : {KeyLButton, KeyRButton, KeyLeft, KeyRight, KeyUp, KeyDown}) HeadlessSetKey(key, 0);
        PreviousInput = 0;
        EXPECT_TRUE(HeadlessSetScript(script.c_str())) << HeadlessScriptError();
        const int32_t result = PickCastleOnMap();
        EXPECT_STREQ(HeadlessScriptError(), "");
        return result;
    }

    uint32_t Pixel(int x, int y) { return HeadlessReadPixel(BackBuffer, x, y); }
    uint32_t MapAt(int x, int y) { return MapColour(x + MapScrollX, y + MapScrollY); }

    // True when BackBuffer shows text at x, y on the screen background, as
    // PutText draws it.
    bool ShowsText(int x, int y, const char* text) {
        const int width = PixelsPerByte * (int)strlen(text);
        SurfaceHandle expected = PlatformCreateSurface(ScreenWidth, ScreenHeight);
        PlatformSelectFont(expected, LargeFont);
        PlatformSetTransparentText(expected);
        FillExact(expected, x, y, width, 14, ScreenBackground);
        PutText(expected, x, y, text);
        const bool same = SameRegion(BackBuffer, expected, x, y, width, 14);
        PlatformReleaseSurface(expected);
        return same;
    }
    bool Blank(int x, int y, int width, int height) {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                if (Pixel(column, row) != ScreenBackground) return false;
        return true;
    }
};

// Castles 3 and 4 overlap; 7 is in state 2; 9's marker lies in the left edge
// zone; 12 is an empty slot. The view starts at 64, 0.
TEST_F(CastleMapTest, ChoosingACastle) {
    const struct {
        const char* Name;
        std::string Script;
        int32_t Result;
    } cases[] = {
        {"where two markers overlap, the higher index", Click(112, 108), 4},
        {"the lower one alone", Click(101, 101), 3},
        {"the marker's far edges are inside", Click(119, 103), 3},
        {"a castle in state 2 has no marker but is chosen", Click(305, 205), 7},
        {"a marker inside the edge zone chooses and does not scroll", Click(10, 305), 9},
        {"an empty slot is not offered", Click(405, 305) + Click(405, 305, "rbutton"), 0},
        {"a click between castles does nothing", Click(200, 400) + Click(101, 101), 3},
        {"just beside a marker is not on it", Click(120, 101) + Click(101, 101, "rbutton"), 0},
        {"right click on a castle cancels", Click(101, 101, "rbutton"), 0},
        {"closing the window", MoveTo(101, 101) + "close\n", 0},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        MapScrollX = 64;
        PlaceCastle(3, 1, 100, 100);
        PlaceCastle(4, 1, 110, 104);
        PlaceCastle(7, 2, 300, 200);
        PlaceCastle(9, 1, 4, 300);
        PlaceCastle(12, 0, 400, 300);
        EXPECT_EQ(Pick(c.Script), c.Result) << c.Name;
        EXPECT_EQ(MapScrollX, 64) << c.Name;
        EXPECT_EQ(MapScrollY, 0) << c.Name;
    }
}

TEST_F(CastleMapTest, HighlightsEveryCastleUnderTheMouseAndDescribesTheLast) {
    PlaceCastle(3, 1, 100, 100);
    PlaceCastle(4, 1, 110, 104);
    strcpy(CastleTable.Name[3], "三の城");
    strcpy(CastleTable.Name[4], "四の城");
    CastleTable.Param[4][OwnerFactionId] = 2;
    CastleTable.Param[4][LordId] = 17;
    strcpy(FactionNameTable[2], "武田家");
    strcpy(FullNameTable[17], "武田信玄");
    EXPECT_EQ(Pick(MoveTo(112, 108) + "frames 1\n" + Key("rbutton")), 0);
    // Castle 3's highlight covers 86..133, castle 4's 96..143 by 90..137.
    EXPECT_EQ(Pixel(87, 87), HighlightColour);
    EXPECT_EQ(Pixel(140, 92), HighlightColour);
    EXPECT_EQ(Pixel(85, 87), MapAt(85, 87));
    // Castle 4's box: x 110 - 85, y 104 + 30, as the mouse is in the upper half.
    const int x = 25, y = 134;
    EXPECT_EQ(Pixel(x + 1, y + 1), ScreenBackground);
    EXPECT_EQ(Pixel(x + 168, y + 78), ScreenBackground);
    EXPECT_TRUE(ShowsText(x + 10, y + 10, "四の城"));
    EXPECT_TRUE(ShowsText(x + 10, y + 25, "武田家"));
    EXPECT_TRUE(ShowsText(x + 10, y + 40, "直轄"));
    EXPECT_TRUE(ShowsText(x + 10, y + 55, "城主"));
    EXPECT_TRUE(ShowsText(x + 45, y + 55, "武田信玄"));

    CastleTable.Param[4][JurisdictionId] = 17;
    EXPECT_EQ(Pick(MoveTo(112, 108) + "frames 1\n" + Key("rbutton")), 0);
    EXPECT_TRUE(ShowsText(x + 10, y + 40, "管轄"));
    EXPECT_TRUE(ShowsText(x + 45, y + 40, "武田信玄"));
}

TEST_F(CastleMapTest, TheBoxOpensBelowInTheUpperHalfAndAboveInTheLower) {
    PlaceCastle(5, 1, 200, 230);
    const struct {
        int MouseY, BoxY;
    } cases[] = {{239, 260}, {240, 140}};
    for (const auto& c : cases) {
        EXPECT_EQ(Pick(MoveTo(205, c.MouseY) + "frames 1\n" + Key("rbutton")), 0);
        EXPECT_EQ(Pixel(120, c.BoxY + 1), ScreenBackground) << c.MouseY;
        EXPECT_EQ(Pixel(120, c.BoxY - 2), MapAt(120, c.BoxY - 2)) << c.MouseY;
    }
}

// DrawCastleInfo keeps the box on the screen whatever the castle's position.
TEST_F(CastleMapTest, TheBoxIsKeptOnTheScreen) {
    MapScrollX = 96;
    MapScrollY = 64;
    const struct {
        int64_t ScreenX, ScreenY;
        int MouseY;
        int BoxX, BoxY;
    } cases[] = {
        {200, 200, 100, 115, 230},
        {2, 2, 10, 0, 32},
        {630, 470, 300, 470, 380},
        {300, 380, 100, 215, 390},
        {300, 50, 300, 215, 0},
        {(int64_t)INT32_MAX - 96, (int64_t)INT32_MAX - 64, 0, 470, 390},
        {(int64_t)INT32_MIN - 96, (int64_t)INT32_MIN - 64, 300, 0, 0},
    };
    for (const auto& c : cases) {
        PlaceCastle(6, 1, c.ScreenX, c.ScreenY);
        MouseY = c.MouseY;
        DrawCastleMap();
        DrawCastleInfo(6);
        EXPECT_EQ(Pixel(c.BoxX + 1, c.BoxY + 1), ScreenBackground) << c.ScreenX << "," << c.ScreenY;
        EXPECT_EQ(Pixel(c.BoxX + 168, c.BoxY + 78), ScreenBackground) << c.ScreenX << "," << c.ScreenY;
        if (c.BoxX > 0) {
            EXPECT_NE(Pixel(c.BoxX - 2, c.BoxY + 40), ScreenBackground) << c.ScreenX;
        }
        if (c.BoxY > 0) {
            EXPECT_NE(Pixel(c.BoxX + 40, c.BoxY - 2), ScreenBackground) << c.ScreenY;
        }
    }
}

TEST_F(CastleMapTest, EdgeZonesScrollAndAHeldButtonRepeats) {
    MapScrollX = 160;
    MapScrollY = 64;
    PlaceCastle(3, 1, 100, 100);
    // Held in the left edge zone: 32 pixels a frame down to 0.
    const std::string held = MoveTo(10, 300) + "down lbutton\n" + Repeat(Record, 7) + "up lbutton\nframes 1\n";
    EXPECT_EQ(Pick(held + Key("rbutton")), 0);
    EXPECT_EQ(Recorded, (std::vector<int32_t>{128, 96, 64, 32, 0, 0, 0}));
    EXPECT_EQ(MapScrollY, 64);

    // A click in the lower right corner moves both ways, once.
    EXPECT_EQ(Pick(Click(620, 470) + "frames 3\n" + Key("rbutton")), 0);
    EXPECT_EQ(MapScrollX, 32);
    EXPECT_EQ(MapScrollY, 96);
    // The upper edge.
    EXPECT_EQ(Pick(Click(300, 5) + Key("rbutton")), 0);
    EXPECT_EQ(MapScrollX, 32);
    EXPECT_EQ(MapScrollY, 64);
}

// The edge zones end exactly at 32 pixels from each edge: a click on the
// zone's last pixel scrolls, on the next one inward it does not.
TEST_F(CastleMapTest, EdgeZonesEndAtTheirBoundaries) {
    const struct {
        int X, Y;
        int32_t ScrollX, ScrollY;
    } cases[] = {
        {31, 300, 128, 64}, {32, 300, 160, 64}, {607, 300, 160, 64}, {608, 300, 192, 64},
        {300, 31, 160, 32}, {300, 32, 160, 64}, {300, 447, 160, 64}, {300, 448, 160, 96},
    };
    for (const auto& c : cases) {
        MapScrollX = 160;
        MapScrollY = 64;
        EXPECT_EQ(Pick(Click(c.X, c.Y) + Key("rbutton")), 0);
        EXPECT_EQ(MapScrollX, c.ScrollX) << "a click at " << c.X << "," << c.Y;
        EXPECT_EQ(MapScrollY, c.ScrollY) << "a click at " << c.X << "," << c.Y;
    }
}

TEST_F(CastleMapTest, HeldElsewhereThenMovedOntoACastleChoosesIt) {
    PlaceCastle(3, 1, 100, 100);
    EXPECT_EQ(Pick(MoveTo(300, 300) + "down lbutton\nframes 3\n" + MoveTo(105, 105) + "frames 1\nup lbutton\n"), 3);
    EXPECT_EQ(MapScrollX, 0);
    EXPECT_EQ(MapScrollY, 0);
}

TEST_F(CastleMapTest, ArrowKeysScrollWithinTheMap) {
    const std::string right = Key("right"), down = Key("down");
    EXPECT_EQ(Pick(Repeat(right, 80) + "record\n" + Repeat(right, 3) + Repeat(down, 25) + "record\n" +
                   Repeat(down, 2) + Key("rbutton")),
              0);
    ASSERT_EQ(Recorded.size(), 2u);
    EXPECT_EQ(Recorded[0], 2560);
    EXPECT_EQ(RecordedY[0], 0);
    EXPECT_EQ(RecordedY[1], 800);
    EXPECT_EQ(MapScrollX, 2560);
    EXPECT_EQ(MapScrollY, 800);
    // The far corner of the view is the far corner of the map picture.
    EXPECT_EQ(Pixel(639, 479), MapColour(3199, 1279));

    EXPECT_EQ(Pick(Key("left") + Key("up") + Key("up") + Key("rbutton")), 0);
    EXPECT_EQ(MapScrollX, 2528);
    EXPECT_EQ(MapScrollY, 736);
    // A held arrow repeats every frame.
    EXPECT_EQ(Pick("down left\nframes 5\nup left\nframes 1\n" + Key("rbutton")), 0);
    EXPECT_EQ(MapScrollX, 2368);
    EXPECT_EQ(Pick(Repeat(Key("left"), 80) + Repeat(Key("up"), 30) + Key("rbutton")), 0);
    EXPECT_EQ(MapScrollX, 0);
    EXPECT_EQ(MapScrollY, 0);
}

TEST_F(CastleMapTest, ReopensWhereItWasLeft) {
    EXPECT_EQ(Pick(Repeat(Key("right"), 3) + Repeat(Key("down"), 2) + Key("rbutton")), 0);
    EXPECT_EQ(MapScrollX, 96);
    EXPECT_EQ(MapScrollY, 64);
    FillExact(BackBuffer, 0, 0, ScreenWidth, ScreenHeight, MakeColour(0, 0, 90));
    EXPECT_EQ(Pick(Key("rbutton")), 0);
    EXPECT_EQ(Pixel(0, 0), MapColour(96, 64));
    EXPECT_EQ(Pixel(639, 479), MapColour(96 + 639, 64 + 479));
}

TEST_F(CastleMapTest, RoutesStartAtShownCastlesAndMarkersComeAfter) {
    MapScrollX = 32;
    PlaceCastle(1, 1, 100, 100);
    PlaceCastle(2, 1, 300, 100);
    PlaceCastle(5, 2, 100, 300);
    PlaceCastle(6, 1, 300, 300);
    CastleMatrix[1][2] = 2;   // sea route: light blue
    CastleMatrix[1][5] = 1;   // to a castle in state 2: drawn
    CastleMatrix[5][6] = 1;   // from a castle in state 2: not drawn
    CastleMatrix[2][6] = -1;  // not a route
    CastleMatrix[6][2] = 7;   // any other positive value: white
    DrawCastleMap();
    EXPECT_EQ(Pixel(200, 110), SeaRoute);
    EXPECT_EQ(Pixel(110, 200), LandRoute);
    EXPECT_EQ(Pixel(200, 310), MapAt(200, 310));
    EXPECT_EQ(Pixel(310, 200), LandRoute);
    // Markers over the route ends; none for the castle in state 2.
    EXPECT_EQ(Pixel(110, 110), MarkerColour);
    EXPECT_EQ(Pixel(319, 119), MarkerColour);
    EXPECT_EQ(Pixel(320, 119), MapAt(320, 119));
    EXPECT_EQ(Pixel(104, 304), MapAt(104, 304));
}

// Routes that cannot reach the screen are skipped, yet the box is still
// outlined in the colour of the last route, as if every route were drawn.
TEST_F(CastleMapTest, SkippedRoutesLeaveTheOutlineColourOfTheLastRoute) {
    const struct {
        const char* Name;
        int64_t FarX;  // screen x of castle 9, the end of the last route
        int32_t LastValue;
        uint32_t Outline;
    } cases[] = {
        {"last route on the screen, land", 400, 1, LandRoute},
        {"last route on the screen, sea", 400, 2, SeaRoute},
        {"last route off the screen, land", 3000, 1, LandRoute},
        {"last route off the screen, sea", 3000, 2, SeaRoute},
    };
    for (const auto& c : cases) {
        PlaceCastle(3, 1, 100, 100);
        PlaceCastle(4, 1, 300, 100);
        PlaceCastle(8, 1, 2000, 300);
        PlaceCastle(9, 1, c.FarX, 300);
        CastleMatrix[3][4] = c.LastValue == 1 ? 2 : 1;  // on the screen, the other colour
        CastleMatrix[8][9] = c.LastValue;
        EXPECT_EQ(Pick(MoveTo(105, 105) + "frames 1\n" + Key("rbutton")), 0) << c.Name;
        // The box of castle 3: x 15, y 130; its top row is the outline.
        EXPECT_EQ(Pixel(60, 130), c.Outline) << c.Name;
        EXPECT_EQ(Pixel(60, 131), ScreenBackground) << c.Name;
    }
}

// Castles far off the map, routes to them and a view outside the picture
// draw what reaches the screen and nothing else.
TEST_F(CastleMapTest, PositionsOfAnySizeAreDrawnClipped) {
    PlaceCastle(1, 1, 100, 100);
    CastleTable.Param[7][CastleState] = 1;
    CastleTable.Param[7][MapX] = INT32_MAX;
    CastleTable.Param[7][MapY] = 100;
    CastleTable.Param[8][CastleState] = 1;
    CastleTable.Param[8][MapX] = INT32_MIN;
    CastleTable.Param[8][MapY] = INT32_MIN;
    CastleTable.Param[9][CastleState] = 1;
    CastleTable.Param[9][MapX] = -5000;
    CastleTable.Param[9][MapY] = INT32_MAX;
    CastleMatrix[1][7] = 1;  // to the far right along y 110
    CastleMatrix[8][1] = 1;  // from the far upper left along the diagonal
    CastleMatrix[9][8] = 1;  // nowhere near the screen
    CastleMatrix[7][9] = 2;
    MapScrollX = MapScrollY = 0;
    MouseX = MouseY = 0;
    for (int view : {0, 2560}) {
        MapScrollX = view;
        DrawCastleMap();
        DrawCastleInfo(7);
        DrawCastleInfo(8);
        DrawCastleInfo(9);
    }
    MapScrollX = 0;
    DrawCastleMap();
    EXPECT_EQ(Pixel(500, 110), LandRoute);
    EXPECT_EQ(Pixel(50, 50), LandRoute);
    EXPECT_EQ(Pixel(50, 51), MapAt(50, 51));
    int32_t candidates[CastleCandidateLimit];
    const int count = BuildCastleCandidates(candidates);
    MouseX = 639;
    MouseY = 479;
    EXPECT_EQ(DrawCastleMapFrame(candidates, count), 0);
}

// Where the map picture does not reach, the screen shows its background,
// not whatever the previous screen left.
TEST_F(CastleMapTest, WhereThereIsNoMapTheBackgroundShows) {
    const uint32_t previous = MakeColour(0, 0, 90);
    const struct {
        const char* Name;
        int Width, Height;  // 0: no map picture
        uint32_t AtTopLeft;
    } cases[] = {
        {"no map picture", 0, 0, ScreenBackground},
        {"a small map picture", 100, 50, MakeColour(200, 0, 0)},
    };
    for (const auto& c : cases) {
        PlatformReleaseSurface(MapPicture);
        MapPicture = nullptr;
        if (c.Width) {
            MapPicture = PlatformCreateSurface(c.Width, c.Height);
            FillExact(MapPicture, 0, 0, c.Width, c.Height, MakeColour(200, 0, 0));
        }
        FillExact(BackBuffer, 0, 0, ScreenWidth, ScreenHeight, previous);
        PlaceCastle(3, 1, 300, 300);
        EXPECT_EQ(Pick(MoveTo(500, 400) + "frames 1\n" + Key("rbutton")), 0) << c.Name;
        EXPECT_EQ(Pixel(0, 0), c.AtTopLeft) << c.Name;
        EXPECT_EQ(Pixel(120, 30), ScreenBackground) << c.Name;
        EXPECT_EQ(Pixel(639, 479), ScreenBackground) << c.Name;
        EXPECT_EQ(Pixel(639, 0), ScreenBackground) << c.Name;
        EXPECT_EQ(Pixel(300, 300), MarkerColour) << c.Name;
    }
}

// The marker shows exactly the first two bytes of the owner's name cell; an
// owner outside the faction table, or a lord or jurisdiction outside the
// person rows, shows nothing.
TEST_F(CastleMapTest, OwnerLetterAndNamesReadOnlyWhatTheTablesHold) {
    MapScrollX = 64;
    PlaceCastle(3, 1, 100, 100);
    const int letterX = 103, letterY = 103;
    auto markerWith = [&](int32_t owner) {
        CastleTable.Param[3][OwnerFactionId] = owner;
        DrawCastleMap();
        SurfaceHandle copy = PlatformCreateSurface(ScreenWidth, ScreenHeight);
        PlatformCopy(copy, 0, 0, ScreenWidth, ScreenHeight, BackBuffer, 0, 0);
        return copy;
    };
    // Faction 0, no owner, holds its usual dashes: its marker has no letter
    // all the same, like those of owners outside the table below.
    strcpy(FactionNameTable[0], "－－－－－－－－");
    strcpy(FactionNameTable[1], "武");
    SurfaceHandle one = markerWith(1);
    SurfaceHandle none = markerWith(0);
    EXPECT_FALSE(SameRegion(one, none, letterX, letterY, 14, 14));

    const struct {
        const char* Name;
        int32_t Owner;
        const char* Cell;  // filled into FactionNameTable[5]; nullptr: 32 bytes without a terminator
        bool Letter;
    } cases[] = {
        {"two characters: the first", 5, "武田", true},
        {"a cell without a terminator", 5, nullptr, true},
        {"owner 400 is outside the table", 400, "", false},
        {"a negative owner", -1, "", false},
        {"the largest owner", INT32_MAX, "", false},
    };
    for (const auto& c : cases) {
        if (c.Cell)
            strcpy(FactionNameTable[5], c.Cell);
        else
            for (int i = 0; i < NameCellBytes; i += 2) memcpy(FactionNameTable[5] + i, "武", 2);
        SurfaceHandle shown = markerWith(c.Owner);
        EXPECT_TRUE(SameRegion(shown, c.Letter ? one : none, letterX - 3, letterY - 3, 40, 20)) << c.Name;
        PlatformReleaseSurface(shown);

        // The box draws the names it can find and leaves the rest empty.
        CastleTable.Param[3][LordId] = c.Letter ? PersonRows : -3;
        CastleTable.Param[3][JurisdictionId] = c.Letter ? INT32_MAX : PersonRows;
        MouseY = 100;
        DrawCastleInfo(3);
        EXPECT_TRUE(Blank(15 + 45, 130 + 55, 112, 14)) << c.Name;
        EXPECT_TRUE(Blank(15 + 45, 130 + 40, 112, 14)) << c.Name;
        if (!c.Letter) {
            EXPECT_TRUE(Blank(15 + 10, 130 + 25, 150, 14)) << c.Name;
        }
    }
    PlatformReleaseSurface(one);
    PlatformReleaseSurface(none);

    // The box of a castle without an owner: faction 0's name, and neither
    // 管轄 nor 直轄 whatever its jurisdiction holds.
    for (int32_t jurisdiction : {0, 17}) {
        CastleTable.Param[3][OwnerFactionId] = 0;
        CastleTable.Param[3][JurisdictionId] = jurisdiction;
        DrawCastleInfo(3);
        EXPECT_TRUE(ShowsText(15 + 10, 130 + 25, "－－－－－－－－")) << jurisdiction;
        EXPECT_TRUE(Blank(15 + 10, 130 + 40, 150, 14)) << jurisdiction;
    }
}
