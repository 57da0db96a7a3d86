// Drawing calls and the text button. Every screen is drawn from scratch each
// frame into BackBuffer with these immediate calls; a TextButton draws itself
// and reports in the same call whether the mouse is over it.
//
// Text is CP932 and measured in bytes; with LargeFont a byte is 7 pixels wide.
// Coordinates are pixels from the top-left corner; text is placed with the
// top-left of its cell at x, y on a transparent background.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "tables/tables.h"

// The look of every screen.
constexpr uint32_t ScreenBackground = MakeColour(208, 202, 192);
constexpr uint32_t ScreenInk = MakeColour(50, 50, 50);
constexpr uint32_t HotInk = MakeColour(255, 255, 255);
constexpr uint32_t HotBox = MakeColour(0, 0, 200);
constexpr uint32_t DisabledInk = MakeColour(100, 100, 100);

// Button height: the hot area is 15 rows, the highlight box 14, the
// underline sits on row y + 13. Width: 7 pixels per byte, at least 3 bytes.
constexpr int ButtonHotHeight = 15;
constexpr int ButtonBoxHeight = 14;
constexpr int ButtonUnderlineRow = 13;
constexpr int PixelsPerByte = 7;
constexpr int ButtonMinimumBytes = 3;

// Colour of PutText, PutNumber and enabled, unhovered buttons. Screens set
// it to ScreenInk at the start of every frame (NextFrame does).
extern uint32_t TextColour;

enum FontChoice : int { UseLargeFont = 0, UseSmallFont = 1 };

// Text in TextColour and the surface's current font.
void PutText(SurfaceHandle surface, int x, int y, const char* text);
// The value in decimal ("-" before negatives), as PutText.
void PutNumber(SurfaceHandle surface, int x, int y, int32_t value);
// Text in the given colour and font (UseLargeFont, UseSmallFont; any other
// value keeps the current font). LargeFont is selected again afterwards; the
// surface's text colour stays at the given colour.
void PutTextStyled(SurfaceHandle surface, int x, int y, const char* text, int font, uint32_t colour);
void PutNumberStyled(SurfaceHandle surface, int x, int y, int32_t value, int font, uint32_t colour);

// How a button is drawn: the disabled argument of TextButton and the cell
// buttons. Any value other than these draws as ButtonPlain.
enum ButtonState : int {
    ButtonEnabled = 0,  // underlined; white on a blue box under the mouse
    ButtonGreyed = 1,   // grey, never hot
    ButtonPlain = 2,    // plain text in TextColour, never hot
};

// A button: underlined text that turns white on a blue box under the mouse,
// drawn as disabled (a ButtonState) says. Returns 1 when the mouse is over an
// enabled button.
int TextButton(SurfaceHandle surface, int x, int y, const char* text, int disabled);
// Width in pixels of the button for this text.
int TextButtonWidth(const char* text);

// Filled rectangle covering x..x+width-1, y..y+height-1; its one-pixel border
// is drawn with the surface's current pen (that of the latest DrawLine, black
// before any).
void FillBox(SurfaceHandle surface, int x, int y, int width, int height, int red, int green, int blue);
// value kept within low..high: where a panel or a popup goes so that it stays
// on the screen. value may lie far outside int.
inline int Clamp(int64_t value, int low, int high) { return value < low ? low : value > high ? high : (int)value; }
// The whole BackBuffer in the screens' background colour, as every screen
// begins its frame (a FillBox, so its outline takes the current pen).
void ClearScreen();
// One-pixel line without its end point; its pen stays the surface's current pen.
void DrawLine(SurfaceHandle surface, int x1, int y1, int x2, int y2, uint32_t colour);
// Copies the source rectangle sx, sy, sourceWidth x sourceHeight, scaled to
// targetWidth x targetHeight, centred on the source-sized box whose top-left
// is dx, dy; black source pixels are transparent. Draws nothing when the
// source picture is missing.
void BlitImage(SurfaceHandle target, SurfaceHandle source, int dx, int dy, int sx, int sy,
               int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

// Text from a fixed cell of cellBytes bytes (a name cell of a table, a
// label) that may lack a terminator: drawn as PutText and TextButton would
// draw its text, never reading past the cell; a text longer than the cell
// holds is cut on a character boundary (see CopyCellText). Every screen
// draws table names through these.
constexpr int CellTextCapacity = 64;  // longest cell text drawn: 63 bytes
void PutCell(SurfaceHandle surface, int x, int y, const char* cell, int cellBytes);
int CellButton(SurfaceHandle surface, int x, int y, const char* cell, int cellBytes, int disabled);
// The label of a grade (0..15, see GradeLabels); nothing for any other value.
void PutGrade(SurfaceHandle surface, int x, int y, int32_t grade);

// The footer of a paged list on row y of BackBuffer: the page buttons "前項"
// and "次項" at the left, grey and never hot while the list has a single
// page, and the page indicator "－ page / last －" between them and the
// middle, numbers as shown (from 1); a last page of 0 shows "－ page －".
// Returns the page button under the mouse.
enum PageButtonHover : int { NoPageButton, PreviousPageButton, NextPageButton };
int DrawPageFooter(int y, bool singlePage, int32_t shownPage, int32_t shownLastPage);

// A name cell of NameCellBytes bytes, the common case.
inline void PutName(SurfaceHandle surface, int x, int y, const char* cell) { PutCell(surface, x, y, cell, NameCellBytes); }
inline int NameButton(SurfaceHandle surface, int x, int y, const char* cell, int disabled) {
    return CellButton(surface, x, y, cell, NameCellBytes, disabled);
}
