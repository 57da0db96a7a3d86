// The portrait picker: the 33 portrait pictures in three columns of eleven,
// the one under the mouse marked; a left click on a cell chooses it. The
// pictures are read each time the picker opens and released whatever the
// way out, so nothing is held between openings.
#include "persons/portrait.h"

#include "shell/draw.h"
#include "shell/shell.h"
#include "text/text.h"

constexpr int PortraitWidth = 28;
constexpr int PortraitHeight = 36;
constexpr int GridLeft = 20;
constexpr int GridTop = 20;
constexpr int GridStep = 40;
constexpr int GridRowsEnd = 460;  // a column is full when y reaches this
constexpr int MarkerSize = 32;    // the marker: the icon sheet's cell at 0, 0
constexpr int MarkerScaled = 48;  // drawn enlarged, centred on the portrait
// Only the top-left 28 x 36 pixels of a portrait are shown, and all 33 are
// held while the picker is open: a file that claims a larger picture than
// this is refused like a missing one, so that such files cannot fill the
// memory (33 pictures of the largest size a picture may have would take 4 GB).
constexpr int PortraitSideLimit = 512;

void LoadPortraits(SurfaceHandle pictures[PortraitCount]) {
    for (int k = 0; k < PortraitCount; ++k) {
        char path[128];
        JoinTextNumberLong(path, k < 10 ? "gdata\\g00\\ky0" : "gdata\\g00\\ky", k);
        JoinTextLong(path, path, "a.gdat");
        pictures[k] = PlatformLoadPictureWithin(path, PortraitSideLimit, PortraitSideLimit);
        if (!pictures[k]) {
            // "7ファイルが見つかりません": the index, then the words.
            char message[32];
            FormatDecimal(message, k);
            JoinText(message, message, "ファイルが見つかりません");
            PlatformMessageBox(message, "", MessageBoxOk);
        }
    }
}

void ReleasePortraits(SurfaceHandle pictures[PortraitCount]) {
    for (int k = 0; k < PortraitCount; ++k) {
        PlatformReleaseSurface(pictures[k]);
        pictures[k] = nullptr;
    }
}

int32_t DrawPortraitGrid(const SurfaceHandle pictures[PortraitCount]) {
    ClearScreen();
    int32_t hovered = 0;
    int x = GridLeft, y = GridTop;
    for (int k = 0; k < PortraitCount; ++k) {
        BlitImage(BackBuffer, pictures[k], x, y, 0, 0, PortraitWidth, PortraitHeight, PortraitWidth, PortraitHeight);
        if (x <= MouseX && MouseX < x + PortraitWidth && y <= MouseY && MouseY < y + PortraitHeight) {
            // The marker's 32 x 32 box at x - 2, y + 2 has the portrait's centre.
            BlitImage(BackBuffer, IconSheet, x - 2, y + 2, 0, 0, MarkerSize, MarkerSize, MarkerScaled, MarkerScaled);
            hovered = k + 1;
        }
        y += GridStep;
        if (y >= GridRowsEnd) {
            x += GridStep;
            y = GridTop;
        }
    }
    return hovered;
}

int32_t PickPortrait() {
    SurfaceHandle pictures[PortraitCount] = {};
    LoadPortraits(pictures);
    int32_t chosen = 0;
    while (NextFrame()) {
        const int32_t hovered = DrawPortraitGrid(pictures);
        PresentFrame();
        if (InputEvent == InputRightButton) break;
        if (InputEvent == InputLeftButton && hovered >= 1) {
            chosen = hovered;
            break;
        }
        EndFrame();
    }
    ReleasePortraits(pictures);
    return chosen;
}
