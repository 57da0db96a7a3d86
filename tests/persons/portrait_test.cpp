// The portrait picker on a folder of 33 one-colour portraits and an icon
// sheet, driven through scripted frames.
#include "persons/portrait.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/shell_fixture.h"

constexpr uint32_t MarkerColour = MakeColour(200, 0, 200);

// Portrait k is one colour of its own, never black (which is transparent).
static uint32_t PortraitColour(int k) { return MakeColour(20 + 6 * k, 100, 240 - 5 * k); }

static std::string PortraitPath(int k) {
    char name[64];
    snprintf(name, sizeof name, "gdata/g00/ky%02da.gdat", k);
    return name;
}

// The top-left corner of portrait k's cell.
static int CellX(int k) { return 20 + 40 * (k / 11); }
static int CellY(int k) { return 20 + 40 * (k % 11); }

class PortraitTest : public HeadlessShell {
protected:
    int BoxesAtStart = 0;
    int SurfacesAtStart = 0;

    void SetUp() override {
        MakeFolder("gdata/g00");
        for (int k = 0; k < PortraitCount; ++k) {
            const uint32_t c = PortraitColour(k);
            WriteBmp(PortraitPath(k), 28, 36, (uint8_t)ColourRed(c), (uint8_t)ColourGreen(c), (uint8_t)ColourBlue(c));
        }
        WriteBmp("gdata/etc00.gdat", 64, 288, ColourRed(MarkerColour), ColourGreen(MarkerColour), ColourBlue(MarkerColour));
        HeadlessShell::SetUp();
        BoxesAtStart = HeadlessMessageBoxCount();
        SurfacesAtStart = HeadlessSurfacesInUse();
    }

    // Runs the picker; buttons left down by an earlier run (it returns in the
    // frame a button went down) are released first.
    int32_t Pick(const std::string& script) {
        HeadlessSetKey(KeyLButton, 0);
        HeadlessSetKey(KeyRButton, 0);
        PreviousInput = 0;
        EXPECT_TRUE(HeadlessSetScript(script.c_str())) << HeadlessScriptError();
        const int32_t result = PickPortrait();
        EXPECT_STREQ(HeadlessScriptError(), "");
        return result;
    }

    std::vector<std::string> NewMessages() {
        std::vector<std::string> texts;
        for (int i = BoxesAtStart; i < HeadlessMessageBoxCount(); ++i) {
            const HeadlessMessageBoxRecord* box = HeadlessMessageBoxAt(i);
            texts.push_back(std::string(box->Text) + "|" + box->Caption);
        }
        return texts;
    }

    uint32_t Pixel(int x, int y) { return HeadlessReadPixel(BackBuffer, x, y); }
};

TEST_F(PortraitTest, ALeftClickOnACellChoosesItsNumber) {
    const struct {
        const char* Name;
        std::string Script;
        int32_t Result;
    } cases[] = {
        {"first cell, its top-left pixel", Click(20, 20), 1},
        {"second column, first row", Click(65, 25), 12},
        {"last cell, its bottom-right pixel", Click(127, 455), 33},
        {"first column, last row", Click(30, 430), 11},
        {"between two pictures nothing, then a picture", Click(50, 25) + Click(65, 25), 12},
        {"just right of a picture is not on it", Click(48, 25) + Key("rbutton"), 0},
        {"just below a picture is not on it", Click(25, 56) + Key("rbutton"), 0},
        {"right of the grid", Click(300, 100) + Click(25, 25), 1},
        {"a right click on a picture returns 0", Click(65, 25, "rbutton"), 0},
        {"closing the window returns 0", MoveTo(65, 25) + "close\n", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pick(c.Script), c.Result) << c.Name;
        EXPECT_EQ(NewMessages(), std::vector<std::string>{}) << c.Name;
    }
}

TEST_F(PortraitTest, ShowsTheGridAndMarksThePortraitUnderTheMouse) {
    EXPECT_EQ(Pick(MoveTo(65, 25) + "frames 1\n" + Key("rbutton")), 0);
    for (int k = 0; k < PortraitCount; ++k) {
        if (k == 11) continue;
        EXPECT_EQ(Pixel(CellX(k) + 14, CellY(k) + 18), PortraitColour(k)) << k;
        EXPECT_EQ(Pixel(CellX(k) + 27, CellY(k) + 35), PortraitColour(k)) << k;
    }
    // The marker on cell 11 (60, 20): 48 x 48 at 50..97, 14..61, under the
    // portrait drawn after it (60, 60).
    EXPECT_EQ(Pixel(74, 38), MarkerColour);
    EXPECT_EQ(Pixel(50, 14), MarkerColour);
    EXPECT_EQ(Pixel(97, 59), MarkerColour);
    EXPECT_EQ(Pixel(49, 30), ScreenBackground);
    EXPECT_EQ(Pixel(98, 30), ScreenBackground);
    EXPECT_EQ(Pixel(70, 61), PortraitColour(12));
    EXPECT_EQ(Pixel(300, 300), ScreenBackground);
}

TEST_F(PortraitTest, AMissingPortraitIsToldOncePerOpeningAndCanStillBeChosen) {
    ASSERT_EQ(remove(PortraitPath(5).c_str()), 0);
    const std::string told = std::string("5ファイルが見つかりません") + "|";
    EXPECT_EQ(Pick(MoveTo(300, 300) + "frames 3\n" + Click(CellX(5) + 14, CellY(5) + 18)), 6);
    EXPECT_EQ(NewMessages(), std::vector<std::string>{told});
    EXPECT_EQ(Pick(MoveTo(300, 300) + "frames 1\n" + Key("rbutton")), 0);
    EXPECT_EQ(NewMessages(), (std::vector<std::string>{told, told}));
    // The sixth cell is empty; its neighbours are there.
    EXPECT_EQ(Pixel(CellX(5) + 14, CellY(5) + 18), ScreenBackground);
    EXPECT_EQ(Pixel(CellX(4) + 14, CellY(4) + 18), PortraitColour(4));
    EXPECT_EQ(Pixel(CellX(6) + 14, CellY(6) + 18), PortraitColour(6));
}

TEST_F(PortraitTest, MessagesNameTheIndexOfEachMissingFile) {
    for (int k : {0, 9, 10, 32}) ASSERT_EQ(remove(PortraitPath(k).c_str()), 0);
    EXPECT_EQ(Pick(Key("rbutton")), 0);
    EXPECT_EQ(NewMessages(),
              (std::vector<std::string>{"0ファイルが見つかりません|", "9ファイルが見つかりません|",
                                        "10ファイルが見つかりません|", "32ファイルが見つかりません|"}));
}

// The surface pool is fixed: a picker that kept its pictures would soon
// leave none to load into. Every way out releases all of them.
TEST_F(PortraitTest, EveryWayOutReleasesAllPictures) {
    ASSERT_EQ(remove(PortraitPath(20).c_str()), 0);
    const std::string ways[] = {Click(65, 25), Key("rbutton"), Click(50, 25) + Key("rbutton"), Click(20 + 80, 20)};
    for (int round = 0; round < 12; ++round) {
        Pick(ways[round % 4]);
        EXPECT_EQ(HeadlessSurfacesInUse(), SurfacesAtStart) << round;
    }
    EXPECT_EQ(HeadlessMessageBoxCount() - BoxesAtStart, 12);  // only ky20a's, once per opening

    // Closing the window releases the shell's graphics too; nothing else stays.
    int graphics = 0;
    for (SurfaceHandle s : {BackBuffer, MapPicture, Map0Picture, IconSheet}) graphics += s ? 1 : 0;
    EXPECT_EQ(Pick(MoveTo(65, 25) + "frames 2\nclose\n"), 0);
    EXPECT_EQ(QuitFlag, 1);
    EXPECT_EQ(HeadlessSurfacesInUse(), SurfacesAtStart - graphics);
}

// An 8-bit run-length coded BMP that claims width x height pixels, every row
// filled with runs of palette colour 1: a small file for a huge picture.
static void WriteRunsBmp(const std::string& path, int width, int height, uint32_t colour) {
    std::vector<uint8_t> file(54 + 256 * 4, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = (uint8_t)(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(10, (uint32_t)file.size());
    put32(14, 40);
    put32(18, (uint32_t)width);
    put32(22, (uint32_t)height);
    file[26] = 1;
    file[28] = 8;
    put32(30, 1);  // run-length coded, 8 bits
    file[54 + 4] = (unsigned char)ColourBlue(colour);  // palette entry 1: blue, green, red
    file[54 + 5] = (unsigned char)ColourGreen(colour);
    file[54 + 6] = (unsigned char)ColourRed(colour);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 255) {
            file.push_back((uint8_t)std::min(255, width - x));
            file.push_back(1);
        }
        file.push_back(0);
        file.push_back(0);
    }
    put32(2, (uint32_t)file.size());
    WriteBytes(path, file.data(), file.size());
}

// The peak memory of this process so far, in bytes; -1 where it cannot be told.
static long long PeakMemory() {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long long kilobytes = -1;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmHWM: %lld kB", &kilobytes) == 1) break;
    fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

// 33 portraits of about 270 KB that each claim 8192 x 4096 pixels (128 MB
// decoded) must not take the memory of the pictures they claim: a portrait
// larger than the program could ever show is refused like a missing one.
TEST_F(PortraitTest, PortraitsClaimingHugePicturesAreRefusedAndTakeNoMemory) {
    const struct {
        int Width, Height;
        bool Shown;
    } sizes[] = {{8192, 4096, false}, {512, 512, true}, {513, 36, false}, {28, 513, false}, {28, 36, true}};
    std::vector<std::string> refused;
    for (int k = 0; k < PortraitCount; ++k) {
        const auto& size = sizes[k < 5 ? k : 0];
        WriteRunsBmp(PortraitPath(k), size.Width, size.Height, PortraitColour(k));
        if (!size.Shown) refused.push_back(std::to_string(k) + "ファイルが見つかりません|");
    }
    // Lets the peak memory count from here.
    if (FILE* clear = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", clear);
        fclose(clear);
    }

    EXPECT_EQ(Pick(MoveTo(300, 300) + "frames 2\n" + Key("rbutton")), 0);

    EXPECT_EQ(NewMessages(), refused);
    EXPECT_EQ(Pixel(CellX(1) + 14, CellY(1) + 18), PortraitColour(1));
    EXPECT_EQ(Pixel(CellX(4) + 14, CellY(4) + 18), PortraitColour(4));
    EXPECT_EQ(Pixel(CellX(0) + 14, CellY(0) + 18), ScreenBackground);
    EXPECT_EQ(Pixel(CellX(2) + 14, CellY(2) + 18), ScreenBackground);
    EXPECT_EQ(HeadlessSurfacesInUse(), SurfacesAtStart);
    const long long peak = PeakMemory();
    if (peak >= 0) {
        EXPECT_LT(peak, 300LL << 20);
    }
}
