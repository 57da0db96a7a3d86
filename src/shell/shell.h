// The application shell of rosterdesk: the main window and its drawing
// resources, the frame pump every screen runs, and the input of one frame.
//
// There is no central message loop. Every screen runs its own loop, and
// screens nest like calls. The loop of a screen is always:
//
//     while (NextFrame()) {          // pump messages, begin a frame, poll input
//         ...draw into BackBuffer... // buttons report the mouse while drawn
//         PresentFrame();
//         ...act on InputEvent...    // may return, or run another screen
//         EndFrame();                // the frame pace
//     }
//     // QuitFlag is set: leave without acting or saving
//
// NextFrame returns 0 once the window has been closed; every open screen then
// returns to its caller, which sees QuitFlag and returns in turn.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int FramePauseMilliseconds = 40;

// ---------------------------------------------------------------- drawing resources
// Made by MakeGraphics (StartUp), released by ReleaseGraphics. A picture that
// could not be loaded stays null, and drawing from it draws nothing.

extern SurfaceHandle BackBuffer;   // 640x480; every screen draws into it
extern SurfaceHandle MapPicture;   // gdata\tizu01.gdat: the castle map
extern SurfaceHandle Map0Picture;  // gdata\map0.gdat: loaded and kept
extern SurfaceHandle IconSheet;    // gdata\etc00.gdat: icons and markers
extern FontHandle LargeFont;       // cell height 14: 7 pixels per byte
extern FontHandle SmallFont;       // cell height 10

// ---------------------------------------------------------------- frame state

extern int32_t QuitFlag;    // 1 once the quit message was taken; never cleared
extern int32_t FrameReady;  // 1 when this loop iteration is a frame
// The message record shared by the program entry and PumpFrame: after the
// program ends it holds the quit message with the exit code.
extern PlatformMessage LastMessage;

// ---------------------------------------------------------------- input

// The codes of InputEvent, in polling order: when several keys are down, the
// later one in this list wins.
enum InputCode : int32_t {
    InputNone = 0,  // nothing new this frame
    InputLeftButton = 1,
    InputRightButton = 2,
    InputUp = 3,
    InputDown = 4,
    InputLeft = 5,
    InputRight = 6,
    InputSpace = 7,
    InputControl = 8,
    InputEscape = 9,
    InputEnter = 10,
    InputBackspace = 11,
    InputDigit0 = 20,  // InputDigit0 + n: digit key n (0..9) of the main keyboard
    InputDigit9 = 29,
    InputMinus = 30,
    InputKeyX = 40,
    InputKeyZ = 41,
    InputKeyC = 42,
    InputKeyA = 43,
    InputKeyS = 44,
    InputKeyD = 45,
};
// PreviousInput := code + InputRepeat is a value no key gives, so a key held
// down counts as new again in the next frame.
constexpr int32_t InputRepeat = 100;

extern int32_t MouseX;         // client pixels, 0..65535, from the last mouse move
extern int32_t MouseY;
extern int32_t InputEvent;     // the code of this frame
extern int32_t PreviousInput;  // the winning code of the previous frame

// ---------------------------------------------------------------- start-up and frames

// The window title, BackBuffer, the three pictures (one message for each that
// is missing) and the two fonts. ReleaseGraphics undoes it.
void MakeGraphics();
// Releases the fonts, surfaces and pictures. Does nothing when they are
// already released, so it runs exactly once per MakeGraphics.
void ReleaseGraphics();

// Handles one pending message, or, when none is pending, begins a frame.
// Reports which through QuitFlag and FrameReady.
void PumpFrame();
// Copies BackBuffer to the window and ends the painting PumpFrame began.
void PresentFrame();
// The window procedure: records mouse moves; on destroy releases the graphics
// and posts the quit message.
intptr_t MainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Sets InputEvent from the keys and buttons down now. A code is given once,
// in the first frame in which it wins; it comes again only after the winner
// changed. A screen may set PreviousInput to code + InputRepeat so that a
// held key counts as new in the next frame.
void PollInput();

// The start of a screen's frame: pumps messages until a frame begins, then
// polls input and sets TextColour to the text colour of the screens.
// Returns 1 for a frame, 0 when QuitFlag is set (the screen must return).
int NextFrame();
// The end of a screen's frame: the frame pace.
void EndFrame();
