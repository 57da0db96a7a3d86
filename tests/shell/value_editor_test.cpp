// The keypad panel, driven through scripted frames.
#include "shell/value_editor.h"

#include "support/shell_fixture.h"

// The panel opens with the mouse at 300, 200, so its corner is 230, 155.
constexpr int OpenX = 300, OpenY = 200, PanelX = 230, PanelY = 155;

// Clicks 5 pixels inside the button whose corner is column, row from the panel's corner; for
// example, Button(60, 140) clicks at 295, 300.
static std::string Button(int column, int row) { return Click(PanelX + column + 5, PanelY + row + 5); }
static const std::string Enter = Key("return");
static const std::string Minus = Key("minus");
static const std::string Back = Key("back");
// Grab is a plain script line, not a key or a click; each one the editor runs adds one picture to
// Grabs.
static const std::string Grab = "grab\n";
// Undo drops the last digit, Clear zeroes the number, Sign toggles the sign and Zero types 0;
// Confirm closes the panel with the typed value and Cancel with the initial one.
static const std::string Undo = Button(30, 140), Confirm = Button(60, 140), Cancel = Button(90, 140),
                         Clear = Button(120, 140), Zero = Button(60, 110), Sign = Button(90, 110);

class ValueEditorTest : public HeadlessShell {
protected:
    void SetUp() override {
        HeadlessShell::SetUp();
        HeadlessSetCommandHook(GrabLine);  // pictures of BackBuffer into Grabs
        // The caller's picture, which stays around the panel.
        FillBox(BackBuffer, 0, 0, ScreenWidth, ScreenHeight, 90, 0, 0);
        // With the mouse at 300, 200, ValuePanelPlace puts the corner at 230, 155, which is where
        // PanelX and PanelY assume the panel is.
        MouseX = OpenX;
        MouseY = OpenY;
    }

    int32_t Run(int32_t initial, const std::string& script) {
        // A script that fails to parse fails the test; the check after EditValue catches errors
        // found while the script ran.
        EXPECT_TRUE(HeadlessSetScript(script.c_str())) << HeadlessScriptError();
        int32_t result = EditValue(initial);
        EXPECT_STREQ(HeadlessScriptError(), "");
        return result;
    }

    // True when the grabbed picture shows the number and the sign as the
    // drawing calls show them: "-" and the magnitude on the number line, the
    // sign button reading "＋" while negative and "－" while positive.
    bool Shows(SurfaceHandle grab, int32_t magnitude, int negative) {
        // The mouse is moved to 0, 0 during the reference drawing and restored afterwards, so the
        // place where the script left it cannot change that drawing.
        const int32_t mouseX = MouseX, mouseY = MouseY;
        MouseX = MouseY = 0;
        FillBox(BackBuffer, PanelX, PanelY, ValuePanelSize, ValuePanelSize, 208, 202, 192);
        if (negative) PutText(BackBuffer, PanelX + 20, PanelY + 20, "-");
        PutNumber(BackBuffer, PanelX + 30, PanelY + 20, magnitude);
        TextButton(BackBuffer, PanelX + 90, PanelY + 110, negative ? "＋" : "－", 0);
        MouseX = mouseX;
        MouseY = mouseY;
        // Only the number line (120 by 14 pixels) and the sign button (22 by 15) are compared; the
        // rest of the panel is not checked here.
        return SameRegion(grab, BackBuffer, PanelX + 1, PanelY + 20, 120, 14) &&
               SameRegion(grab, BackBuffer, PanelX + 90, PanelY + 110, 22, 15);
    }
};

TEST_F(ValueEditorTest, TypingSignAndConfirming) {
    const struct {
        const char* Name;
        int32_t Initial;
        std::string Script;
        int32_t Result;
    } cases[] = {
        {"1 2 3, minus, Enter", 0, Keys("123") + Minus + Enter, -123},
        {"a seventh digit is ignored", 0, Keys("1234567") + Enter, 123456},
        {"0 at zero gives no leading zero; after 5 it gives 50", 0, Keys("050") + Enter, 50},
        {"the ０ button likewise", 0, Zero + Keys("5") + Zero + Enter, 50},
        {"0 does not make a seventh digit", 0, Keys("1234560") + Enter, 123456},
        {"digit buttons", 0, Button(30, 50) + Button(120, 80) + Button(30, 110) + Enter, 189},
        {"Backspace drops the last digit", 0, Keys("123") + Back + Back + Enter, 1},
        {"Backspace past the first digit stays at 0", 0, Keys("123") + Back + Back + Back + Back + Keys("7") + Enter, 7},
        {"戻す drops the last digit", 0, Keys("123") + Undo + Enter, 12},
        {"消去 clears the number and keeps the sign", 0, Minus + Keys("45") + Clear + Keys("6") + Enter, -6},
        {"消去 on -45 then confirm gives 0", 0, Minus + Keys("45") + Clear + Enter, 0},
        {"the sign button toggles", 0, Keys("4") + Sign + Enter, -4},
        {"the sign button twice", 0, Keys("4") + Sign + Sign + Enter, 4},
        {"right click confirms", 0, Keys("42") + Key("rbutton"), 42},
        {"決定 confirms", 0, Keys("42") + Confirm, 42},
        {"Space returns the initial value", 0, Keys("42") + Key("space"), 0},
        {"中止 returns the initial value", 0, Keys("42") + Cancel, 0},
        {"a click beside the buttons does nothing", 0, Keys("3") + Click(PanelX + 5, PanelY + 5) + Enter, 3},
        {"keypad digits and Esc do nothing", 0, Key("0x61") + Key("escape") + Keys("5") + Enter, 5},
        // The caller passes the field's value: the panel still starts empty,
        // and only a cancel gives the value back.
        {"typing after a non-zero initial value starts afresh", -17, Keys("4") + Enter, 4},
        {"the sign starts positive whatever the initial value", -17, Keys("4") + Minus + Enter, -4},
        {"Space gives the initial value back", -17, Keys("4") + Key("space"), -17},
        {"中止 gives the initial value back", 150, Keys("99") + Cancel, 150},
        {"confirming with nothing typed gives 0", 150, Enter, 0},
        {"a right click with nothing typed gives 0", 1540, Key("rbutton"), 0},
        {"six digits after a six-digit initial value", 999999, Keys("1234567") + Enter, 123456},
    };
    for (const auto& c : cases) {
        // Set-up is rerun for each case, restoring the red fill and putting the mouse back at 300,
        // 200 after the previous case's clicks moved it.
        TearDown();
        SetUp();
        EXPECT_EQ(Run(c.Initial, c.Script), c.Result) << c.Name;
        EXPECT_EQ(QuitFlag, 0) << c.Name;
    }
}

TEST_F(ValueEditorTest, ShowsTheNumberAndTheSignButtonOverTheCallersPicture) {
    // Trace: 123 shows 123 and Minus makes it -123. Of 4567 only 4, 5 and 6 fit in six digits,
    // giving -123456. Minus then makes it positive, 0 is ignored as a seventh digit, and Clear
    // leaves 0, positive.
    const std::string script = Keys("123") + Grab + Minus + Grab + Keys("4567") + Grab + Minus + Keys("0") + Clear +
                               Grab + Enter;
    EXPECT_EQ(Run(0, script), 0);
    ASSERT_EQ(Grabs.size(), 4u);
    EXPECT_TRUE(Shows(Grabs[0], 123, 0));
    EXPECT_FALSE(Shows(Grabs[0], 123, 1));
    EXPECT_TRUE(Shows(Grabs[1], 123, 1));
    EXPECT_TRUE(Shows(Grabs[2], 123456, 1));
    EXPECT_TRUE(Shows(Grabs[3], 0, 0));
    // The caller's picture stays around the panel.
    EXPECT_EQ(HeadlessReadPixel(Grabs[0], 1, 1), MakeColour(90, 0, 0));
    EXPECT_EQ(HeadlessReadPixel(Grabs[0], PanelX - 1, PanelY + 50), MakeColour(90, 0, 0));
    EXPECT_EQ(HeadlessReadPixel(Grabs[0], PanelX + 5, PanelY + 5), ScreenBackground);
}

TEST_F(ValueEditorTest, StartsEmptyWhateverTheInitialValue) {
    // After one frame the panel shows 0, positive, not -4567, and the first digit typed replaces
    // it.
    EXPECT_EQ(Run(-4567, "frames 1\n" + Grab + Keys("8") + Grab + Enter), 8);
    ASSERT_EQ(Grabs.size(), 2u);
    EXPECT_TRUE(Shows(Grabs[0], 0, 0));
    EXPECT_TRUE(Shows(Grabs[1], 8, 0));
}

TEST_F(ValueEditorTest, ClosingTheWindowReturnsTheMagnitude) {
    // The script ends with the panel still open; QuitFlag is then 1 and EditValue returns 12, not
    // -12, although Minus was pressed.
    EXPECT_EQ(Run(0, Minus + Keys("12")), 12);
    EXPECT_EQ(QuitFlag, 1);
}

TEST(ValuePanelPlace, KeepsThePanelInsideThePicture) {
    const struct {
        int MouseX, MouseY, X, Y;
    } cases[] = {{630, 470, 470, 310}, {300, 200, 230, 155}, {0, 0, 0, 0}, {70, 45, 0, 0}, {65535, 65535, 470, 310}};
    for (const auto& c : cases) {
        int x, y;
        ValuePanelPlace(c.MouseX, c.MouseY, &x, &y);
        EXPECT_EQ(x, c.X) << c.MouseX;
        EXPECT_EQ(y, c.Y) << c.MouseY;
    }
}

TEST_F(ValueEditorTest, OpenedInTheCornerTheButtonsAreWhereThePanelIs) {
    MouseX = 630;
    MouseY = 470;
    // With the panel at 470, 310, the click at 535, 455 lands on 決定, so button hits follow the
    // placed panel rather than PanelX and PanelY.
    EXPECT_EQ(Run(0, Keys("7") + Click(470 + 60 + 5, 310 + 140 + 5)), 7);
}

TEST_F(ValueEditorTest, TheClickThatClosesThePanelIsNotTakenByTheScreenBelow) {
    // 決定 pressed and held for three frames, then released.
    const std::string script = Keys("8") + MoveTo(PanelX + 65, PanelY + 145) + "down lbutton\nframes 3\nup lbutton\nframes 2\n";
    EXPECT_EQ(Run(0, script), 8);
    // The screen below goes on with its own frames until the script ends.
    std::vector<int32_t> codes;
    // This loop stands in for the screen below; every code must be 0, so neither the held button
    // nor its release reaches that screen as a click.
    while (NextFrame()) {
        codes.push_back(InputEvent);
        PresentFrame();
        EndFrame();
    }
    EXPECT_GE(codes.size(), 3u);
    for (int32_t code : codes) EXPECT_EQ(code, 0);
}
