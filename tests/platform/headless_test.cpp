// The headless backend: scripts, dialogs and a whole screen loop driven
// through the window-system calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace {

// Resets the headless backend both before and after each test, so every test starts with zero
// frame, present and dialog counts, and whatever a test leaves behind, such as the window picture,
// is released before the next one.
struct HeadlessFixture : testing::Test {
    void SetUp() override { HeadlessReset(); }
    void TearDown() override { HeadlessReset(); }
};

using Scripts = HeadlessFixture;

TEST_F(Scripts, LinesAreAcceptedOrRejectedWithTheirLineNumber) {
    struct Case {
        const char* Script;
        const char* Error;  // expected start of the error, "" when accepted
    } cases[] = {
        {"move 10 20\nframes 3\ndown lbutton\nup lbutton\nanswer yes\ntext 山田\ncancel-text\nclose\n", ""},
        {"# comment\n\n   \r\n  frames 1\r\ndown 0x41\ndown z\ndown 9\ndown minus\ntext\n", ""},
        {"frames 1\nmove 10\n", "line 2: move"},
        {"move 10 20 30", "line 1: move"},
        {"move -1 5", "line 1: move"},
        {"frames 0", "line 1: frames"},
        {"frames many", "line 1: frames"},
        {"\n\ndown nokey", "line 3: unknown key"},
        {"down 300", "line 1: unknown key"},
        {"up", "line 1: unknown key"},
        {"answer maybe", "line 1: answer"},
        {"close now", "line 1: close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        EXPECT_EQ(HeadlessSetScript(c.Script), c.Error[0] ? 0 : 1);
        // Only the prefix is compared, and for an accepted script the empty prefix matches
        // anything, so the next check is the one that requires an accepted script to leave the
        // error empty.
        EXPECT_EQ(std::string(HeadlessScriptError()).substr(0, strlen(c.Error)), c.Error);
        EXPECT_EQ(HeadlessScriptError()[0] == 0, c.Error[0] == 0);
    }
}

TEST_F(Scripts, MissingScriptFileIsAnError) {
    EXPECT_EQ(HeadlessLoadScript("no-such-script.txt"), 0);
    EXPECT_NE(HeadlessScriptError()[0], 0);
    // The file goes into the working directory. Loading it right after the failed load must also
    // clear the error that the failed load left behind.
    FILE* f = fopen("script.txt", "wb");
    fputs("frames 2\nclose\n", f);
    fclose(f);
    EXPECT_EQ(HeadlessLoadScript("script.txt"), 1);
    EXPECT_STREQ(HeadlessScriptError(), "");
}

// ---------------------------------------------------------------- a program

// A small program written against platform.h as the shell writes it: entry,
// window procedure, and one screen whose loop pumps a message or begins a
// frame, polls, draws, presents, acts and sleeps.
struct Program {
    // These are static because the window procedure is a free function with no object to hold
    // state. Each test reads them after the loop ends.
    static int MouseX, MouseY, Destroyed;
    static int RefuseClose, CloseRequests;  // a program that asks before closing and is told No
};
int Program::MouseX, Program::MouseY, Program::Destroyed, Program::RefuseClose, Program::CloseRequests;

// On a mouse move, x is in the low 16 bits of lParam and y in the next 16: "move 5 6" arrives as
// 0x00060005. Destroy posts the quit message that makes PlatformGetMessage return 0. Close either
// stops here or goes on to the default procedure, which ends the program in the "frames 2, close,
// frames 5" case after two frames.
intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case MessageMouseMove:
        Program::MouseX = (int)(lParam & 0xFFFF);
        Program::MouseY = (int)((lParam >> 16) & 0xFFFF);
        return 0;
    case MessageDestroy:
        ++Program::Destroyed;
        PlatformPostQuitMessage(0);
        return 0;
    case MessageClose:
        ++Program::CloseRequests;
        // Returning 0 skips the default handling, so the window stays open and the script goes on
        // after a refused "close".
        if (Program::RefuseClose) return 0;
        break;
    }
    return PlatformDefaultWindowProc(message, wParam, lParam);
}

// The colours are distinct, so reading one window pixel tells which drawing step put it there.
constexpr uint32_t Background = MakeColour(208, 202, 192);
constexpr uint32_t Hot = MakeColour(0, 0, 200);
constexpr uint32_t Cold = MakeColour(100, 100, 100);
constexpr uint32_t Accepted = MakeColour(0, 160, 0);
constexpr uint32_t Typed = MakeColour(200, 0, 0);

struct RunResult {
    int ExitCode;
    int Answer;      // last message box answer
    int KeyPresses;  // presses of A seen
    int HookFrames;  // frame count when the hook ran
    // The 12 bytes match the limit passed to PlatformTextDialog, so the dialog writes at most 11
    // characters plus the terminator.
    char Name[12];
};

// This is global because the command hook is a plain function pointer with no context argument.
RunResult Outcome;

// The hook claims only the line "note frame", returning 1 and recording the frame count at that
// point. It returns 0 for every other line. Because it follows "frames 2", the recorded count is
// 2.
int HookAtFrame(const char* line) {
    if (strcmp(line, "note frame") != 0) return 0;
    Outcome.HookFrames = HeadlessFrameCount();
    return 1;
}

// RefuseClose is not cleared here, so a test can set it before the call. The function returns 0 if
// the class or window can't be made; otherwise it returns the quit message's WParam.
int RunProgram() {
    Program::MouseX = Program::MouseY = Program::Destroyed = Program::CloseRequests = 0;
    if (!PlatformRegisterWindowClass("ウィンドウクラスネーム", WindowProc)) return 0;
    if (!PlatformCreateMainWindow(100, 100, 640, 480)) return 0;
    PlatformShowMainWindow();
    PlatformMessage message;
    // When the first message is already the quit, the program returns before making its surface
    // and font. Scripts without "frames", such as the empty one, end with zero frames this way.
    if (!PlatformGetMessage(&message)) return (int)message.WParam;
    PlatformDispatchMessage(&message);
    PlatformSetWindowTitle("エディタ");

    SurfaceHandle back = PlatformCreateSurface(640, 480);
    FontHandle font = PlatformCreateFont("ＭＳ ゴシック", 14);
    PlatformSelectFont(back, font);
    PlatformSetTransparentText(back);
    int previousLeft = 0, previousA = 0, accepted = 0;
    for (;;) {
        // Pending messages are all handled before the next frame, because "continue" loops back to
        // peek again. A frame is drawn only when the queue is empty.
        if (PlatformPeekMessage()) {
            if (!PlatformGetMessage(&message)) break;
            PlatformDispatchMessage(&message);
            continue;
        }
        PlatformInvalidateWindow();
        // BeginPaint starts a frame. As the key test shows, key states read after it follow the
        // script up to the next "frames" line.
        PlatformBeginPaint();
        int left = PlatformKeyDown(KeyLButton), keyA = PlatformKeyDown(KeyLetterA);
        // These are edge tests: a click or press counts only on the frame where the key goes from
        // up to down. "down a, frames 1, up a, frames 1, down a, frames 1" yields two presses.
        int click = left && !previousLeft, press = keyA && !previousA;
        previousLeft = left;
        previousA = keyA;

        // The hit area is x 20 to 61 and y 30 to 44. The scripted mouse at 30, 40 lies inside it,
        // so the button is drawn Hot.
        int over = Program::MouseX >= 20 && Program::MouseX < 62 && Program::MouseY >= 30 && Program::MouseY < 45;
        // This fill starts at 0, 0, so its outermost rows and columns take the selected pen. After
        // any line, that pen is the line's colour, which is why the test reads Typed at 0, 0.
        PlatformFillRectangle(back, 0, 0, 640, 480, Background);
        PlatformFillRectangle(back, 20, 30, 62, 44, over ? Hot : Cold);
        PlatformSetTextColour(back, MakeColour(255, 255, 255));
        // "保存" is 4 bytes, two full-width characters. At 7 px per byte they take 28 px, inside the
        // 42 px button; the test counts white pixels in columns 20 to 47.
        PlatformTextOut(back, 20, 30, "保存", 4);
        if (accepted) PlatformFillRectangle(back, 100, 100, 110, 110, Accepted);
        // The lines are 2 px apart, one per press counted so far. A press counted after this
        // frame's drawing shows no line until the next frame.
        for (int i = 0; i < Outcome.KeyPresses; ++i) PlatformDrawLine(back, 200, 200 + i * 2, 260, 200 + i * 2, Typed);
        PlatformPresent(back, 640, 480);
        PlatformEndPaint();

        // The dialogs run after presenting, so an answer changes the picture only from the next
        // frame on. The queued "answer yes" sets the accepted mark, and the text is cut to fit the
        // 12-byte Name.
        if (click && over) {
            Outcome.Answer = PlatformMessageBox("セーブしますか？", "確認", MessageBoxYesNo);
            if (Outcome.Answer == AnswerYes) accepted = 1;
            if (PlatformTextDialog(Outcome.Name, 12) != AnswerOk) strcpy(Outcome.Name, "none");
        }
        if (press) ++Outcome.KeyPresses;
        // The program sleeps 40 ms per frame; six frames give the expected 240 ms.
        PlatformSleep(40);
    }
    PlatformReleaseFont(font);
    PlatformReleaseSurface(back);
    return (int)message.WParam;
}

using ScreenLoop = HeadlessFixture;

TEST_F(ScreenLoop, ScriptDrivesClicksKeysAndAnswersThenUnwindsWithQuit) {
    // Outcome is global and reused, so it is cleared before each run.
    Outcome = RunResult{};
    HeadlessSetCommandHook(HookAtFrame);
    // The script has 2 + 1 + 1 + 1 + 1 frames, six in all. The click lands in frame 3, when "down
    // lbutton" is first seen.
    ASSERT_EQ(HeadlessSetScript("move 30 40\n"
                                "frames 2\n"
                                "note frame\n"
                                "answer yes\n"
                                "text ABCDEFGHIJKLMN\n"
                                "down lbutton\n"
                                "frames 1\n"
                                "up lbutton\n"
                                "down a\n"
                                "frames 1\n"
                                "up a\n"
                                "frames 1\n"
                                "down a\n"
                                "frames 1\n"),
              1);
    Outcome.ExitCode = RunProgram();

    EXPECT_EQ(Outcome.ExitCode, 0);
    EXPECT_STREQ(HeadlessScriptError(), "");
    EXPECT_EQ(Program::Destroyed, 1);
    EXPECT_FALSE(HeadlessWindowExists());
    EXPECT_STREQ(HeadlessWindowTitle(), "エディタ");
    EXPECT_EQ(HeadlessClientWidth(), 640);
    EXPECT_EQ(HeadlessClientHeight(), 480);

    // Six frames, each presented and followed by one 40 ms pause; the hook
    // ran after the first two.
    EXPECT_EQ(HeadlessFrameCount(), 6);
    EXPECT_EQ(HeadlessPresentCount(), 6);
    EXPECT_EQ(HeadlessSleptMilliseconds(), 6 * 40);
    EXPECT_EQ(Outcome.HookFrames, 2);

    ASSERT_EQ(HeadlessMessageBoxCount(), 1);
    const HeadlessMessageBoxRecord* box = HeadlessMessageBoxAt(0);
    EXPECT_STREQ(box->Text, "セーブしますか？");
    EXPECT_STREQ(box->Caption, "確認");
    EXPECT_EQ(box->Buttons, MessageBoxYesNo);
    EXPECT_EQ(box->Answer, AnswerYes);
    EXPECT_EQ(HeadlessTextDialogCount(), 1);
    EXPECT_STREQ(Outcome.Name, "ABCDEFGHIJK");  // cut to limit - 1 bytes
    EXPECT_EQ(Outcome.KeyPresses, 2);

    // The last picture: the button under the mouse, the accepted mark, and
    // one line: the second press of A came in the last frame, after drawing.
    EXPECT_EQ(HeadlessReadWindowPixel(0, 0), Typed) << "borders take the pen of the latest line";
    EXPECT_EQ(HeadlessReadWindowPixel(5, 5), Background);
    // At 21, 42 the pixel is inside the button rectangle (20..61 by 30..43) but off its border
    // rows and columns, so it shows the fill.
    EXPECT_EQ(HeadlessReadWindowPixel(21, 42), Hot);
    EXPECT_EQ(HeadlessReadWindowPixel(105, 105), Accepted);
    // Only the first line exists, at y 200; a second would be at 202.
    EXPECT_EQ(HeadlessReadWindowPixel(230, 200), Typed);
    EXPECT_EQ(HeadlessReadWindowPixel(230, 202), Background);
    int text = 0;
    for (int y = 30; y < 44; ++y)
        for (int x = 20; x < 48; ++x) text += HeadlessReadWindowPixel(x, y) == MakeColour(255, 255, 255);
    EXPECT_GT(text, 10) << "text drawn on the button";
}

// Every case must end with exit code 0 and one destroy. An unknown command stops the script with
// its error, yet the program still ends after the frames run before it.
TEST_F(ScreenLoop, EveryScriptEndsTheProgram) {
    struct Case {
        const char* Script;
        int Frames;
        const char* Error;
    } cases[] = {
        {"", 0, ""},
        {"frames 3", 3, ""},
        {"frames 2\nclose\nframes 5", 2, ""},
        {"frames 1\nunknown words here\nframes 5", 1, "line 2: unknown command \"unknown words here\""},
        {"answer no\nanswer no\nmove 1 1\nmove 2 2", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        HeadlessReset();
        Outcome = RunResult{};
        ASSERT_EQ(HeadlessSetScript(c.Script), 1);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(HeadlessFrameCount(), c.Frames);
        EXPECT_EQ(Program::Destroyed, 1);
        EXPECT_STREQ(HeadlessScriptError(), c.Error);
    }
}

// "close" is the close box, which a program may refuse: the script goes on.
// The end of the script destroys the window without asking, so even such a
// program ends.
TEST_F(ScreenLoop, TheEndOfTheScriptEndsAProgramThatRefusesToClose) {
    // This is set before the run and cleared after it, because no reset touches this static. It
    // would otherwise make later programs refuse to close.
    Program::RefuseClose = 1;
    ASSERT_EQ(HeadlessSetScript("frames 2\nclose\nframes 3\nclose\nframes 1"), 1);
    EXPECT_EQ(RunProgram(), 0);
    Program::RefuseClose = 0;
    // The frames are 2 + 3 + 1. Both "close" lines reached the procedure and were refused.
    EXPECT_EQ(HeadlessFrameCount(), 6);
    EXPECT_EQ(Program::CloseRequests, 2);
    EXPECT_EQ(Program::Destroyed, 1);
}

// This loop never calls BeginPaint. The ASSERT_LT makes the test fail rather than hang, and it
// shows the 200 scripted frames don't each arrive as a message.
TEST_F(ScreenLoop, WaitingForAMessageNeverBlocksForever) {
    // A plain message loop, which never paints, still comes to its end.
    ASSERT_EQ(HeadlessSetScript("frames 100\nmove 5 6\nframes 100"), 1);
    Program::Destroyed = 0;
    ASSERT_TRUE(PlatformRegisterWindowClass("c", WindowProc));
    ASSERT_TRUE(PlatformCreateMainWindow(0, 0, 640, 480));
    PlatformShowMainWindow();
    PlatformMessage message;
    int messages = 0;
    while (PlatformGetMessage(&message)) {
        PlatformDispatchMessage(&message);
        ASSERT_LT(++messages, 10);
    }
    // The loop ended on the quit message, after the window was destroyed at the end of the script.
    EXPECT_EQ(message.Message, MessageQuit);
    EXPECT_EQ(Program::MouseX, 5);
    EXPECT_EQ(Program::MouseY, 6);
    EXPECT_EQ(Program::Destroyed, 1);
}

// The window keeps the presented picture whatever is done with the back
// buffer afterwards, and the back buffer keeps it too until drawn on.
TEST_F(ScreenLoop, PresentedPictureStaysWhileTheBackBufferChanges) {
    constexpr uint32_t First = MakeColour(10, 20, 30), Second = MakeColour(40, 50, 60), Box = MakeColour(200, 0, 0);
    enum Then { Nothing, PartBox, WholeBox, WholeCopy, PresentAgain, DrawAndPresent, BlitFrom, Release };
    struct Case {
        const char* Name;
        Then Action;
        uint32_t BackCorner, BackMiddle;      // back buffer at 5, 5 and 320, 240 afterwards
        uint32_t WindowCorner, WindowMiddle;  // window picture
    } cases[] = {
        {"nothing", Nothing, First, First, First, First},
        {"a box on part of it", PartBox, First, Box, First, First},
        {"a box over all of it", WholeBox, Second, Second, First, First},
        {"a copy over all of it", WholeCopy, Second, Second, First, First},
        {"presented again", PresentAgain, First, First, First, First},
        {"drawn on and presented", DrawAndPresent, First, Box, First, Box},
        {"read by a copy", BlitFrom, First, First, First, First},
        {"released", Release, 0, 0, First, First},
    };
    // Each case starts from a reset backend with one 640 x 480 back buffer filled with First and
    // presented once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HeadlessReset();
        ASSERT_TRUE(PlatformRegisterWindowClass("c", WindowProc));
        ASSERT_TRUE(PlatformCreateMainWindow(0, 0, 640, 480));
        SurfaceHandle back = PlatformCreateSurface(640, 480);
        SurfaceHandle other = PlatformCreateSurface(640, 480);
        SurfaceHandle copy = PlatformCreateSurface(640, 480);
        PlatformFillRectangle(other, -1, -1, 641, 481, Second);
        PlatformFillRectangle(back, -1, -1, 641, 481, First);
        PlatformPresent(back, 640, 480);
        switch (c.Action) {
        case Nothing: break;
        case PartBox: PlatformFillRectangle(back, 300, 200, 340, 280, Box); break;
        case WholeBox: PlatformFillRectangle(back, -1, -1, 641, 481, Second); break;
        case WholeCopy: PlatformCopy(back, 0, 0, 640, 480, other, 0, 0); break;
        case PresentAgain: PlatformPresent(back, 640, 480); break;
        case DrawAndPresent:
            PlatformFillRectangle(back, 300, 200, 340, 280, Box);
            PlatformPresent(back, 640, 480);
            break;
        case BlitFrom:
            PlatformCopy(copy, 0, 0, 640, 480, back, 0, 0);
            EXPECT_EQ(HeadlessReadPixel(copy, 320, 240), First);
            break;
        case Release:
            // The handle is set to null so the reads and the fill below act on a null surface. A
            // read from a null surface returns 0, which the "released" case expects.
            PlatformReleaseSurface(back);
            back = nullptr;
            break;
        }
        EXPECT_EQ(HeadlessReadPixel(back, 5, 5), c.BackCorner);
        EXPECT_EQ(HeadlessReadPixel(back, 320, 240), c.BackMiddle);
        EXPECT_EQ(HeadlessReadWindowPixel(5, 5), c.WindowCorner);
        EXPECT_EQ(HeadlessReadWindowPixel(320, 240), c.WindowMiddle);
        // Drawing on the back buffer now still leaves the window alone.
        PlatformFillRectangle(back, -1, -1, 641, 481, Box);
        EXPECT_EQ(HeadlessReadWindowPixel(320, 240), c.WindowMiddle);
        PlatformReleaseSurface(copy);
        PlatformReleaseSurface(other);
        PlatformReleaseSurface(back);
        HeadlessReset();  // releases the window picture
        // The count is zero only after the reset, since the window picture is released by it
        // rather than by the surface calls above.
        EXPECT_EQ(HeadlessSurfacesInUse(), 0);
    }
}

// ---------------------------------------------------------------- dialogs

using Dialogs = HeadlessFixture;

// Queued answers are used first-in first-out. With the queue empty, a Yes/No box answers No and an
// Ok box answers Ok. Records are indexed from 0 to count − 1, and any other index gives null.
TEST_F(Dialogs, MessageBoxesTakeQueuedAnswersOrTheirDefault) {
    HeadlessQueueAnswer(AnswerYes);
    HeadlessQueueAnswer(AnswerOk);
    EXPECT_EQ(PlatformMessageBox("a", "確認", MessageBoxYesNo), AnswerYes);
    EXPECT_EQ(PlatformMessageBox("b", "", MessageBoxOk), AnswerOk);
    EXPECT_EQ(PlatformMessageBox("c", "", MessageBoxYesNo), AnswerNo);  // nothing queued
    EXPECT_EQ(PlatformMessageBox("d", "", MessageBoxOk), AnswerOk);
    EXPECT_EQ(HeadlessMessageBoxCount(), 4);
    EXPECT_EQ(HeadlessMessageBoxAt(2)->Answer, AnswerNo);
    EXPECT_EQ(HeadlessMessageBoxAt(4), nullptr);
    EXPECT_EQ(HeadlessMessageBoxAt(-1), nullptr);

    // Text longer than the record is cut on a character boundary.
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "あ";
    // With two-byte characters, "x" plus 127 of them is exactly 255 bytes, and "x" plus 31 of them
    // is 63 bytes, so both cuts fall on a character boundary.
    longText = "x" + longText;  // an odd start, so a plain cut would split a character
    PlatformMessageBox(longText.c_str(), longText.c_str(), MessageBoxOk);
    const HeadlessMessageBoxRecord* r = HeadlessMessageBoxAt(4);
    EXPECT_EQ(strlen(r->Text), 255u);
    EXPECT_EQ(strlen(r->Caption), 63u);
    EXPECT_EQ(std::string(r->Text), longText.substr(0, 255));
}

// The limit includes the terminator: limit 4 leaves 3 bytes, so "山" fits and the next two-byte
// character doesn't. Limit 1 leaves room only for the terminator.
TEST_F(Dialogs, TextDialogCutsOnCharacterBoundariesAndKeepsTheBufferOnCancel) {
    struct Case {
        const char* Queued;  // CP932; nullptr: cancel; "-": nothing queued
        int Limit;
        int Result;
        const char* Expected;
    } cases[] = {
        {"ABCDEFGHIJKLMN", 12, AnswerOk, "ABCDEFGHIJK"},
        {"山田太郎", 4, AnswerOk, "山"},     // 3 bytes allowed: the second character would be cut
        {"山田太郎", 12, AnswerOk, "山田太郎"},
        {"", 12, AnswerOk, ""},
        {"A", 1, AnswerOk, ""},
        {nullptr, 12, AnswerCancel, "untouched"},
        {"-", 12, AnswerCancel, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Queued ? c.Queued : "(cancel)") << " limit " << c.Limit);
        // Queueing with 0 makes the next dialog cancel. The "-" case queues nothing, which also
        // cancels, and both leave the buffer as it was.
        if (!c.Queued)
            HeadlessQueueText("ignored", 0);
        else if (strcmp(c.Queued, "-") != 0)
            HeadlessQueueText(c.Queued, 1);
        char buffer[32] = "untouched";
        EXPECT_EQ(PlatformTextDialog(buffer, c.Limit), c.Result);
        EXPECT_STREQ(buffer, c.Expected);
    }
    char buffer[4] = "xyz";
    // A zero limit or a null buffer returns 0 without writing anything.
    EXPECT_EQ(PlatformTextDialog(buffer, 0), 0);
    EXPECT_EQ(PlatformTextDialog(nullptr, 10), 0);
}

TEST_F(Dialogs, ScriptTextIsConvertedFromUtf8) {
    // The script is UTF-8 on disk; the dialog answers in CP932.
    ASSERT_EQ(HeadlessSetScript("text \xE5\xB1\xB1\xE7\x94\xB0 \xEF\xBD\xB1\ncancel-text\n"), 1);
    ASSERT_TRUE(PlatformRegisterWindowClass("c", WindowProc));
    ASSERT_TRUE(PlatformCreateMainWindow(0, 0, 640, 480));
    // The script has no "frames" line, so a single peek runs all of it and queues both dialog
    // replies.
    PlatformPeekMessage();  // runs the script up to its end
    char buffer[32] = "";
    EXPECT_EQ(PlatformTextDialog(buffer, 32), AnswerOk);
    EXPECT_STREQ(buffer, "山田 ｱ");
    EXPECT_EQ(PlatformTextDialog(buffer, 32), AnswerCancel);
    // The cancelled dialog also counts.
    EXPECT_EQ(HeadlessTextDialogCount(), 2);
}

// The script runs up to each "frames" line. The first peek applies both downs, and after
// BeginPaint the next peek applies "up lbutton". Key codes out of range read as 0.
TEST_F(Dialogs, KeysFollowTheScriptState) {
    ASSERT_EQ(HeadlessSetScript("down lbutton\ndown 0x41\nframes 1\nup lbutton\nframes 1"), 1);
    ASSERT_TRUE(PlatformRegisterWindowClass("c", WindowProc));
    ASSERT_TRUE(PlatformCreateMainWindow(0, 0, 640, 480));
    EXPECT_EQ(PlatformPeekMessage(), 0);
    EXPECT_EQ(PlatformKeyDown(KeyLButton), 1);
    EXPECT_EQ(PlatformKeyDown(KeyLetterA), 1);
    EXPECT_EQ(PlatformKeyDown(KeyRButton), 0);
    PlatformBeginPaint();
    EXPECT_EQ(PlatformPeekMessage(), 0);
    EXPECT_EQ(PlatformKeyDown(KeyLButton), 0);
    EXPECT_EQ(PlatformKeyDown(KeyLetterA), 1);
    EXPECT_EQ(PlatformKeyDown(-1), 0);
    EXPECT_EQ(PlatformKeyDown(1000), 0);
}

}  // namespace
