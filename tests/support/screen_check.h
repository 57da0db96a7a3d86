// Checks of what a screen drew: a second picture on which a test draws what
// a region should show, compared pixel by pixel with BackBuffer.
#pragma once

#include "support/shell_fixture.h"

// A picture of the screen's size in the screen background (its outermost
// pixels hold the border of the fill: compare inside them), with the large
// font and transparent text, as BackBuffer is drawn.
inline SurfaceHandle BlankPicture() {
    SurfaceHandle picture = PlatformCreateSurface(ScreenWidth, ScreenHeight);
    PlatformSelectFont(picture, LargeFont);
    PlatformSetTransparentText(picture);
    FillBox(picture, 0, 0, ScreenWidth, ScreenHeight, ColourRed(ScreenBackground), ColourGreen(ScreenBackground),
            ColourBlue(ScreenBackground));
    return picture;
}

// Holds a BlankPicture for one check.
struct ExpectedPicture {
    SurfaceHandle Picture = BlankPicture();
    ~ExpectedPicture() { PlatformReleaseSurface(Picture); }
    // True when BackBuffer shows in the region what this picture shows.
    bool SameAsScreen(int x, int y, int width, int height) const {
        return SameRegion(BackBuffer, Picture, x, y, width, height);
    }
};
