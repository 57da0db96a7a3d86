// Drawing calls and the text button. Nothing is cached between calls: each
// call sets the colour it needs, FillBox makes its brush afresh and DrawLine
// its pen.
#include "draw.h"

#include <cstring>

#include "shell.h"
#include "text/text.h"

// Starts as ScreenInk, and NextFrame sets it back to ScreenInk at the start of every frame, so a
// colour a screen sets lasts only until the next frame.
uint32_t TextColour = ScreenInk;

void ClearScreen() {
    FillBox(BackBuffer, 0, 0, ScreenWidth, ScreenHeight, ColourRed(ScreenBackground), ColourGreen(ScreenBackground),
            ColourBlue(ScreenBackground));
}

void PutCell(SurfaceHandle surface, int x, int y, const char* cell, int cellBytes) {
    char text[CellTextCapacity];
    // The cell is copied into a terminated buffer first, so a cell filled to its last byte without
    // a terminator is never read past cellBytes.
    CopyCellText(text, sizeof text, cell, cellBytes);
    PutText(surface, x, y, text);
}

int CellButton(SurfaceHandle surface, int x, int y, const char* cell, int cellBytes, int disabled) {
    char text[CellTextCapacity];
    CopyCellText(text, sizeof text, cell, cellBytes);
    return TextButton(surface, x, y, text, disabled);
}

void PutGrade(SurfaceHandle surface, int x, int y, int32_t grade) {
    // The bounds check keeps an out-of-range grade from indexing past GradeLabels; each label is
    // passed with its own cell size.
    if (grade >= 0 && grade < (int32_t)(sizeof GradeLabels / sizeof GradeLabels[0]))
        PutCell(surface, x, y, GradeLabels[grade], (int)sizeof GradeLabels[grade]);
}

int DrawPageFooter(int y, bool singlePage, int32_t shownPage, int32_t shownLastPage) {
    // A single page greys both buttons, and a greyed TextButton never reports hot, so hover then
    // stays NoPageButton.
    const int disabled = singlePage ? ButtonGreyed : ButtonEnabled;
    int hover = NoPageButton;
    if (TextButton(BackBuffer, 20, y, "前項", disabled)) hover = PreviousPageButton;
    if (TextButton(BackBuffer, 70, y, "次項", disabled)) hover = NextPageButton;
    // Without a last page the indicator is three pieces starting at x 290; with one it is five
    // pieces starting 20 pixels further left at 270.
    if (shownLastPage == 0) {
        PutText(BackBuffer, 290, y, "－");
        PutNumber(BackBuffer, 310, y, shownPage);
        PutText(BackBuffer, 330, y, "－");
    } else {
        PutText(BackBuffer, 270, y, "－");
        PutNumber(BackBuffer, 290, y, shownPage);
        PutText(BackBuffer, 310, y, "/");
        PutNumber(BackBuffer, 330, y, shownLastPage);
        PutText(BackBuffer, 350, y, "－");
    }
    return hover;
}

void PutText(SurfaceHandle surface, int x, int y, const char* text) {
    PlatformSetTextColour(surface, TextColour);
    PlatformTextOut(surface, x, y, text, (int)strlen(text));
}

void PutNumber(SurfaceHandle surface, int x, int y, int32_t value) {
    // Twelve bytes hold the longest int32_t, "-2147483648" (11 characters), plus the terminator.
    char text[12];
    FormatDecimal(text, value);
    PutText(surface, x, y, text);
}

void PutTextStyled(SurfaceHandle surface, int x, int y, const char* text, int font, uint32_t colour) {
    // Only these two values select a font; any other value draws in the surface's current font.
    if (font == UseLargeFont) PlatformSelectFont(surface, LargeFont);
    if (font == UseSmallFont) PlatformSelectFont(surface, SmallFont);
    PlatformSetTransparentText(surface);
    PlatformSetTextColour(surface, colour);
    PlatformTextOut(surface, x, y, text, (int)strlen(text));
    // Selecting LargeFont again after the small font keeps the other drawing calls measuring 7
    // pixels per byte.
    if (font == UseSmallFont) PlatformSelectFont(surface, LargeFont);
}

void PutNumberStyled(SurfaceHandle surface, int x, int y, int32_t value, int font, uint32_t colour) {
    char text[12];
    FormatDecimal(text, value);
    PutTextStyled(surface, x, y, text, font, colour);
}

int TextButtonWidth(const char* text) {
    int bytes = (int)strlen(text);
    // For example, "前項" is 4 bytes, giving 28 pixels, while "OK" is 2 bytes and is raised to the
    // 3-byte minimum, giving 21 pixels.
    return PixelsPerByte * (bytes > ButtonMinimumBytes ? bytes : ButtonMinimumBytes);
}

int TextButton(SurfaceHandle surface, int x, int y, const char* text, int disabled) {
    const int width = TextButtonWidth(text);
    // The hot area is one row taller than the highlight box it covers.
    const bool over = x <= MouseX && MouseX < x + width && y <= MouseY && MouseY < y + ButtonHotHeight;
    int hot = 0;
    if (over && disabled == ButtonEnabled) {
        PlatformSetTextColour(surface, HotInk);
        FillBox(surface, x, y, width, ButtonBoxHeight, ColourRed(HotBox), ColourGreen(HotBox), ColourBlue(HotBox));
        hot = 1;
    } else {
        PlatformSetTextColour(surface, TextColour);
    }
    // This runs after the hover branch, so grey replaces whatever ink was chosen there.
    if (disabled == ButtonGreyed) PlatformSetTextColour(surface, DisabledInk);
    PlatformTextOut(surface, x, y, text, (int)strlen(text));
    if (disabled == ButtonEnabled) DrawLine(surface, x, y + ButtonUnderlineRow, x + width, y + ButtonUnderlineRow, TextColour);
    // Resets the surface to TextColour so later PlatformTextOut calls on it do not keep HotInk or
    // DisabledInk.
    PlatformSetTextColour(surface, TextColour);
    return hot;
}

void FillBox(SurfaceHandle surface, int x, int y, int width, int height, int red, int green, int blue) {
    PlatformFillRectangle(surface, x, y, x + width, y + height, MakeColour(red, green, blue));
}

void DrawLine(SurfaceHandle surface, int x1, int y1, int x2, int y2, uint32_t colour) {
    PlatformDrawLine(surface, x1, y1, x2, y2, colour);
}

// Moves a destination coordinate so that the scaled copy is centred on the
// source-sized box at that coordinate (truncating halves).
static int CentreOffset(int position, int sourceSize, int targetSize) {
    // With a source 32 wide and a target 24 wide, dx moves right by 4. With the sizes swapped it
    // moves left by 4. An odd difference such as 33 against 24 gives 4, because the half is
    // truncated.
    if (sourceSize > targetSize) return position + (sourceSize - targetSize) / 2;
    if (sourceSize < targetSize) return position - (targetSize - sourceSize) / 2;
    return position;
}

void BlitImage(SurfaceHandle target, SurfaceHandle source, int dx, int dy, int sx, int sy,
               int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
    // A picture that failed to load leaves its place as the screen drew it.
    if (!source) return;
    dx = CentreOffset(dx, sourceWidth, targetWidth);
    dy = CentreOffset(dy, sourceHeight, targetHeight);
    PlatformTransparentBlit(target, dx, dy, targetWidth, targetHeight, source, sx, sy, sourceWidth, sourceHeight);
}
