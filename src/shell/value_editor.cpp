// The keypad panel.
#include "value_editor.h"

#include "draw.h"
#include "shell.h"

// One grid button: its position relative to the panel's top-left corner, its label, and the
// selection value DrawValuePanel returns when it is clicked.
struct PanelKey {
    int Column;  // offset from the panel's left edge
    int Row;     // offset from the panel's top edge
    const char* Label;
    int Button;
};

// The 4 x 4 grid; the sign button is drawn separately because its label
// shows the sign it would switch to.
static const PanelKey PanelKeys[] = {
    {30, 50, "１", 1},         {60, 50, "２", 2},         {90, 50, "３", 3},         {120, 50, "４", 4},
    {30, 80, "５", 5},         {60, 80, "６", 6},         {90, 80, "７", 7},         {120, 80, "８", 8},
    {30, 110, "９", 9},        {60, 110, "０", PanelDigit0},
    {30, 140, "戻す", PanelUndo}, {60, 140, "決定", PanelConfirm}, {90, 140, "中止", PanelCancel}, {120, 140, "消去", PanelClear},
};
// The sign button fills the gap the grid leaves after ０ in the third row.
constexpr int SignColumn = 90, SignRow = 110;

// These are the largest corner coordinates at which the whole square panel still fits on the
// screen.
constexpr int LargestPanelX = ScreenWidth - ValuePanelSize;
constexpr int LargestPanelY = ScreenHeight - ValuePanelSize;

// The corner sits up and left of the mouse, clamped to the screen. For example, a mouse at (10,
// 30) gives (-60, -15), which is clamped to (0, 0).
void ValuePanelPlace(int32_t mouseX, int32_t mouseY, int* panelX, int* panelY) {
    *panelX = Clamp(mouseX - 70, 0, LargestPanelX);
    *panelY = Clamp(mouseY - 45, 0, LargestPanelY);
}

// The panel is redrawn in full each frame. If the mouse is over several buttons, the last one
// checked wins, and the sign button is checked last.
int DrawValuePanel(int panelX, int panelY, int32_t magnitude, int negative) {
    int selection = 0;
    FillBox(BackBuffer, panelX, panelY, ValuePanelSize, ValuePanelSize,
            ColourRed(ScreenBackground), ColourGreen(ScreenBackground), ColourBlue(ScreenBackground));
    if (negative) PutText(BackBuffer, panelX + 20, panelY + 20, "-");
    PutNumber(BackBuffer, panelX + 30, panelY + 20, magnitude);
    for (const PanelKey& key : PanelKeys)
        if (TextButton(BackBuffer, panelX + key.Column, panelY + key.Row, key.Label, ButtonEnabled)) selection = key.Button;
    if (TextButton(BackBuffer, panelX + SignColumn, panelY + SignRow, negative ? "＋" : "－", ButtonEnabled)) selection = PanelSign;
    return selection;
}

// The selection a key gives directly, whatever the mouse is over; 0 for none.
static int KeySelection(int32_t event) {
    // Digit keys map to 1..9 by their offset from InputDigit0, so these key codes must be
    // consecutive.
    if (event >= InputDigit0 + 1 && event <= InputDigit9) return event - InputDigit0;  // digit keys 1..9
    if (event == InputDigit0) return PanelDigit0;
    if (event == InputMinus) return PanelSign;
    return 0;
}

int32_t EditValue(int32_t initial) {
    int panelX, panelY;
    ValuePanelPlace(MouseX, MouseY, &panelX, &panelY);

    // The panel starts empty; initial is only what a cancel gives back.
    int negative = 0;
    int32_t magnitude = 0;
    int digits = 0;

    while (NextFrame()) {
        int selection = DrawValuePanel(panelX, panelY, magnitude, negative);
        PresentFrame();

        // Only one input event is handled per frame.
        const int32_t event = InputEvent;
        const int keySelection = KeySelection(event);
        // A key's own selection replaces whatever button the mouse is over.
        if (keySelection) selection = keySelection;
        // A button under the mouse acts only on a left click, while a key acts wherever the mouse
        // is.
        if (keySelection || event == InputLeftButton) {
            if (selection >= 1 && selection <= 9) {
                magnitude = magnitude * 10 + selection;
                // Excess digits are dropped. For example, 123456 followed by 7 gives 1234567,
                // which the check turns back into 123456.
                if (++digits > ValuePanelMaxDigits) {
                    digits = ValuePanelMaxDigits;
                    magnitude /= 10;
                }
            } else if (selection == PanelDigit0) {
                // A leading zero is neither shown nor counted.
                if (magnitude > 0 && digits < ValuePanelMaxDigits) {
                    magnitude *= 10;
                    ++digits;
                }
            } else if (selection == PanelSign) {
                negative = !negative;
            } else if (selection == PanelConfirm) {
                return negative ? -magnitude : magnitude;
            } else if (selection == PanelCancel) {
                return initial;
            } else if (selection == PanelClear) {
                magnitude = 0;
                digits = 0;
            }
        }
        if (event == InputBackspace || (selection == PanelUndo && event == InputLeftButton)) {
            // Undoing the only digit 7 leaves 0 with no digits, and undoing on an empty panel
            // keeps it at 0.
            if (--digits <= 0) {
                magnitude = 0;
                digits = 0;
            } else {
                magnitude /= 10;
            }
        }
        // Enter or a right click confirms wherever the mouse is.
        if (event == InputEnter || event == InputRightButton) return negative ? -magnitude : magnitude;
        if (event == InputSpace) return initial;
        EndFrame();
    }
    return magnitude;
}
