// Software surfaces shared by the Linux backends (internal to src/platform).
//
// soft_surface.cpp implements the surface, picture, font and drawing calls of
// platform.h over plain 32-bit pixel buffers; the backends add the window,
// the message queue and the dialogs. Pixels hold 0x00RRGGBB (the window
// system's 32-bit layout, SDL_PIXELFORMAT_XRGB8888 in memory), not the
// 0x00BBGGRR of MakeColour: read them through SoftReadPixel.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform.h"

struct PlatformSurface {
    int InUse;
    int Width;
    int Height;
    uint32_t* Pixels;  // Width * Height, row by row from the top
    FontHandle Font;
    uint32_t TextColour;
    int TransparentText;  // 0: each character cell is first filled with white
    uint32_t PenColour;
    // After SoftHandOver: the picture this surface gave away is in Keeper's
    // pixels (and Keeper->Kept points back here) until it is taken back.
    PlatformSurface* Keeper;
    PlatformSurface* Kept;
    // A picture whose file is checked but not yet read: its open file.
    FILE* PictureFile;
};

// Gives the picture of source to target, both of the same size, without
// copying it: they exchange pixel buffers, and source takes its picture back
// (one copy) only when it is read or partly drawn on before something draws
// over all of it. A frame is presented this way, and the next frame usually
// starts by drawing over the whole picture. Other sizes are copied.
void SoftHandOver(SurfaceHandle target, SurfaceHandle source);
// The pixels of a surface (0x00RRGGBB, row by row), brought up to date.
const uint32_t* SoftPixels(SurfaceHandle surface);
// Pixel at x, y as a colour (0x00BBGGRR); 0 outside the surface or for null.
uint32_t SoftReadPixel(SurfaceHandle surface, int x, int y);
// Writes the surface as an 8-bit RGB PNG file (a host path). 1 on success.
int SoftSavePng(SurfaceHandle surface, const char* hostPath);
// Number of surfaces (pictures included) held now, out of a fixed pool.
int SoftSurfacesInUse();
// Cell height of a font (0 for null), and the advance of byteCount bytes of
// text in it (every byte is half a cell wide).
int SoftFontHeight(FontHandle font);
int SoftTextWidth(FontHandle font, int byteCount);
