// The castle map picker: a 640 x 480 view onto the map picture with the
// routes between castles and their markers; the castle under the mouse is
// highlighted and described in a box, a left click chooses it, a right click
// cancels, and the view scrolls from the edge zones and the arrow keys.
//
// Castle positions come from the castle file and may hold anything, so every
// screen position is worked out in 64 bits and only what can reach the
// screen is handed to the drawing calls.
#include "castlemap/castle_map.h"

#include "shell/draw.h"
#include "shell/shell.h"
#include "tables/tables.h"
#include "text/text.h"

int32_t MapScrollX;
int32_t MapScrollY;

constexpr int CastleFirst = 1;
constexpr int CastleEnd = 350;  // castles 1..349 are on the map

constexpr int MarkerSize = 20;  // the marker: the icon sheet's cell at 0, 256
constexpr int MarkerSheetX = 0;
constexpr int MarkerSheetY = 256;
constexpr int MarkerCentre = 10;
constexpr int LetterOffset = 3;   // the owner's character inside the marker
constexpr int HighlightSize = 32; // the highlight: the sheet's cell at 0, 0, enlarged
constexpr int HighlightScaled = 48;
constexpr int HighlightOffset = 6;
// A marker and its letter are drawn only within this distance of the screen:
// their pixels (a glyph may overhang its cell a little) stay well inside it.
constexpr int MarkerReach = 64;

constexpr uint32_t LandRouteColour = MakeColour(255, 255, 255);
constexpr uint32_t SeaRouteColour = MakeColour(105, 205, 255);
constexpr int32_t SeaRoute = 2;
constexpr int RouteBlock = 16;
static_assert(CastleRows % RouteBlock == 0, "a matrix row is whole blocks");

constexpr int InfoWidth = 170;
constexpr int InfoHeight = 80;
constexpr int InfoLeftOfMarker = 85;
constexpr int InfoBelow = 30;
constexpr int InfoAbove = 90;
constexpr int InfoXLimit = 470;
constexpr int InfoYLimit = 390;
constexpr int InfoNameColumn = 45;

constexpr int EdgeZone = 32;

// Lines are handed to the window system only within this box, whose
// coordinates every backend draws exactly; a longer route is cut to it.
constexpr double LineLimit = (double)(1 << 26);

static int64_t ScreenX(int castle) { return (int64_t)CastleTable.Param[castle][MapX] - MapScrollX; }
static int64_t ScreenY(int castle) { return (int64_t)CastleTable.Param[castle][MapY] - MapScrollY; }

// Cuts the segment to the box -LineLimit..LineLimit in both directions
// (parametric clipping). Returns 0 when nothing of it lies inside.
static int ClipToLineBox(double* x1, double* y1, double* x2, double* y2) {
    const double dx = *x2 - *x1, dy = *y2 - *y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*x1 + LineLimit, LineLimit - *x1, *y1 + LineLimit, LineLimit - *y1};
    double enter = 0, leave = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return 0;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0 && t > enter) enter = t;
        if (p[i] > 0 && t < leave) leave = t;
    }
    if (enter > leave) return 0;
    const double fromX = *x1, fromY = *y1;
    *x1 = fromX + enter * dx;
    *y1 = fromY + enter * dy;
    *x2 = fromX + leave * dx;
    *y2 = fromY + leave * dy;
    return 1;
}

// Draws the route between two marker centres (screen coordinates). A line
// none of whose pixels can reach the screen is not drawn; returns 1 when it
// was handed to DrawLine.
static int DrawRoute(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
    // The pixels of a line lie within the box of its two end points.
    if ((x1 > x2 ? x1 : x2) < 0 || (x1 < x2 ? x1 : x2) >= ScreenWidth) return 0;
    if ((y1 > y2 ? y1 : y2) < 0 || (y1 < y2 ? y1 : y2) >= ScreenHeight) return 0;
    const int64_t limit = (int64_t)LineLimit;
    if (x1 < -limit || x1 > limit || y1 < -limit || y1 > limit || x2 < -limit || x2 > limit || y2 < -limit ||
        y2 > limit) {
        double fx1 = (double)x1, fy1 = (double)y1, fx2 = (double)x2, fy2 = (double)y2;
        if (!ClipToLineBox(&fx1, &fy1, &fx2, &fy2)) return 0;
        x1 = (int64_t)fx1;
        y1 = (int64_t)fy1;
        x2 = (int64_t)fx2;
        y2 = (int64_t)fy2;
    }
    DrawLine(BackBuffer, (int)x1, (int)y1, (int)x2, (int)y2, colour);
    return 1;
}

// The map picture at the view position; where it does not reach (a missing
// or small picture) the screen shows its background, not the last screen.
static void DrawMapPicture() {
    int width, height;
    PlatformSurfaceSize(MapPicture, &width, &height);
    if (MapScrollX < 0 || MapScrollY < 0 || (int64_t)MapScrollX + ScreenWidth > width ||
        (int64_t)MapScrollY + ScreenHeight > height) {
        // One pixel larger all round, so the box's outline falls off the screen.
        FillBox(BackBuffer, -1, -1, ScreenWidth + 2, ScreenHeight + 2,
                ColourRed(ScreenBackground), ColourGreen(ScreenBackground), ColourBlue(ScreenBackground));
    }
    PlatformCopy(BackBuffer, 0, 0, ScreenWidth, ScreenHeight, MapPicture, MapScrollX, MapScrollY);
}

void DrawCastleMap() {
    DrawMapPicture();

    // Routes from every castle shown on the map, to any castle. A route that
    // cannot reach the screen is skipped, but its colour is still the pen a
    // later FillBox outlines with, as if it had been drawn.
    int penOwed = 0;
    uint32_t penColour = 0;
    for (int a = CastleFirst; a < CastleEnd; ++a) {
        if (CastleTable.Param[a][CastleState] != 1) continue;
        const int32_t* routes = CastleMatrix[a];
        const int64_t ax = ScreenX(a) + MarkerCentre, ay = ScreenY(a) + MarkerCentre;
        // A castle has a few routes among hundreds of entries: the row is
        // read a block at a time and only blocks holding a value are looked
        // into, so rows without routes cost almost nothing.
        for (int block = 0; block < CastleRows; block += RouteBlock) {
            int32_t any = 0;
            for (int k = 0; k < RouteBlock; ++k) any |= routes[block + k];
            if (any == 0) continue;
            for (int b = block; b < block + RouteBlock; ++b) {
                if (b < CastleFirst || b >= CastleEnd || routes[b] <= 0) continue;
                const uint32_t colour = routes[b] == SeaRoute ? SeaRouteColour : LandRouteColour;
                if (DrawRoute(ax, ay, ScreenX(b) + MarkerCentre, ScreenY(b) + MarkerCentre, colour)) {
                    penOwed = 0;
                } else {
                    penOwed = 1;
                    penColour = colour;
                }
            }
        }
    }
    // A line without length draws nothing and leaves its pen selected.
    if (penOwed) DrawLine(BackBuffer, 0, 0, 0, 0, penColour);

    // Markers over the routes, each with the first character of its owner.
    for (int c = CastleFirst; c < CastleEnd; ++c) {
        if (CastleTable.Param[c][CastleState] != 1) continue;
        const int64_t sx = ScreenX(c), sy = ScreenY(c);
        if (sx < -MarkerReach || sx > ScreenWidth + MarkerReach || sy < -MarkerReach || sy > ScreenHeight + MarkerReach)
            continue;
        BlitImage(BackBuffer, IconSheet, (int)sx, (int)sy, MarkerSheetX, MarkerSheetY, MarkerSize, MarkerSize,
                  MarkerSize, MarkerSize);
        const int32_t owner = CastleTable.Param[c][OwnerFactionId];
        if (owner > 0 && owner < FactionNames) {
            // Exactly the first two bytes: one double-byte character.
            char letter[3];
            CopyCellBytes(letter, sizeof letter, FactionNameTable[owner], NameCellBytes, 2);
            PutText(BackBuffer, (int)sx + LetterOffset, (int)sy + LetterOffset, letter);
        }
    }
}

void DrawCastleInfo(int32_t castle) {
    if (castle < 0 || castle >= CastleRows) return;
    const int64_t below = MouseY < ScreenHeight / 2 ? InfoBelow : -InfoAbove;
    const int x = Clamp(ScreenX(castle) - InfoLeftOfMarker, 0, InfoXLimit);
    const int y = Clamp(ScreenY(castle) + below, 0, InfoYLimit);
    FillBox(BackBuffer, x, y, InfoWidth, InfoHeight,
            ColourRed(ScreenBackground), ColourGreen(ScreenBackground), ColourBlue(ScreenBackground));
    PutName(BackBuffer, x + 10, y + 10, CastleTable.Name[castle]);

    const int32_t owner = CastleTable.Param[castle][OwnerFactionId];
    if (owner >= 0 && owner < FactionNames) PutName(BackBuffer, x + 10, y + 25, FactionNameTable[owner]);
    if (owner > 0) {
        const int32_t jurisdiction = CastleTable.Param[castle][JurisdictionId];
        if (jurisdiction > 0) {
            PutText(BackBuffer, x + 10, y + 40, "管轄");
            if (IsPersonRow(jurisdiction)) PutName(BackBuffer, x + InfoNameColumn, y + 40, FullNameTable[jurisdiction]);
        } else {
            PutText(BackBuffer, x + 10, y + 40, "直轄");
        }
    }
    PutText(BackBuffer, x + 10, y + 55, "城主");
    const int32_t lord = CastleTable.Param[castle][LordId];
    if (IsPersonRow(lord)) PutName(BackBuffer, x + InfoNameColumn, y + 55, FullNameTable[lord]);
}

void ScrollCastleMap() {
    int64_t x = MapScrollX, y = MapScrollY;
    switch (InputEvent) {
    case InputLeftButton:
        // A click not on a castle; a corner moves both ways.
        PreviousInput = InputLeftButton + InputRepeat;
        if (MouseX >= 0 && MouseX < EdgeZone) x -= MapScrollStep;
        if (MouseX >= ScreenWidth - EdgeZone && MouseX < ScreenWidth) x += MapScrollStep;
        if (MouseY >= 0 && MouseY < EdgeZone) y -= MapScrollStep;
        if (MouseY >= ScreenHeight - EdgeZone && MouseY < ScreenHeight) y += MapScrollStep;
        break;
    case InputLeft: PreviousInput = InputLeft + InputRepeat; x -= MapScrollStep; break;
    case InputRight: PreviousInput = InputRight + InputRepeat; x += MapScrollStep; break;
    case InputUp: PreviousInput = InputUp + InputRepeat; y -= MapScrollStep; break;
    case InputDown: PreviousInput = InputDown + InputRepeat; y += MapScrollStep; break;
    default: break;
    }
    MapScrollX = Clamp(x, 0, MapScrollXLimit);
    MapScrollY = Clamp(y, 0, MapScrollYLimit);
}

int BuildCastleCandidates(int32_t candidates[CastleCandidateLimit]) {
    int count = 0;
    for (int c = CastleFirst; c < CastleEnd && count < CastleCandidateLimit; ++c)
        if (CastleTable.Param[c][CastleState] > 0) candidates[count++] = c;
    return count;
}

int32_t DrawCastleMapFrame(const int32_t* candidates, int count) {
    TextColour = ScreenInk;
    DrawCastleMap();
    // Every candidate under the mouse is highlighted; the last one wins.
    int32_t hovered = 0;
    for (int i = 0; i < count; ++i) {
        const int32_t c = candidates[i];
        if (c < CastleFirst || c >= CastleEnd) continue;
        const int64_t sx = ScreenX(c), sy = ScreenY(c);
        if (MouseX < sx || MouseX >= sx + MarkerSize || MouseY < sy || MouseY >= sy + MarkerSize) continue;
        BlitImage(BackBuffer, IconSheet, (int)sx - HighlightOffset, (int)sy - HighlightOffset, 0, 0, HighlightSize,
                  HighlightSize, HighlightScaled, HighlightScaled);
        hovered = c;
    }
    if (hovered) DrawCastleInfo(hovered);
    return hovered;
}

int32_t PickCastleOnMap() {
    int32_t candidates[CastleCandidateLimit];
    const int count = BuildCastleCandidates(candidates);
    while (NextFrame()) {
        const int32_t hovered = DrawCastleMapFrame(candidates, count);
        PresentFrame();
        if (InputEvent == InputRightButton) return 0;
        if (InputEvent == InputLeftButton && hovered > 0) return hovered;
        ScrollCastleMap();
        EndFrame();
    }
    return 0;
}
