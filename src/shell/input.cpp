// Input of one frame: the keys and buttons down at this moment, reduced to
// one code, given once per press.
#include "shell.h"

int32_t InputEvent;
int32_t PreviousInput;

struct PolledKey {
    int VirtualKey;
    int32_t Code;
};

// Polling order: when several are down, the last one in this list wins.
// The numeric keypad, function keys and the other letters give nothing.
static const PolledKey PolledKeys[] = {
    {KeyLButton, InputLeftButton},
    {KeyRButton, InputRightButton},
    {KeyUp, InputUp},
    {KeyDown, InputDown},
    {KeyLeft, InputLeft},
    {KeyRight, InputRight},
    {KeySpace, InputSpace},
    {KeyControl, InputControl},
    {KeyEscape, InputEscape},
    {KeyReturn, InputEnter},
    {KeyBack, InputBackspace},
    {KeyDigit0 + 0, InputDigit0 + 0},
    {KeyDigit0 + 1, InputDigit0 + 1},
    {KeyDigit0 + 2, InputDigit0 + 2},
    {KeyDigit0 + 3, InputDigit0 + 3},
    {KeyDigit0 + 4, InputDigit0 + 4},
    {KeyDigit0 + 5, InputDigit0 + 5},
    {KeyDigit0 + 6, InputDigit0 + 6},
    {KeyDigit0 + 7, InputDigit0 + 7},
    {KeyDigit0 + 8, InputDigit0 + 8},
    {KeyDigit0 + 9, InputDigit0 + 9},
    {KeyOemMinus, InputMinus},
    {KeyLetterA + ('X' - 'A'), InputKeyX},
    {KeyLetterA + ('Z' - 'A'), InputKeyZ},
    {KeyLetterA + ('C' - 'A'), InputKeyC},
    {KeyLetterA + ('A' - 'A'), InputKeyA},
    {KeyLetterA + ('S' - 'A'), InputKeyS},
    {KeyLetterA + ('D' - 'A'), InputKeyD},
};

void PollInput() {
    InputEvent = InputNone;
    for (const PolledKey& key : PolledKeys)
        if (PlatformKeyDown(key.VirtualKey)) InputEvent = key.Code;

    // A code stands in the first frame it wins; while it keeps winning it
    // is suppressed.
    if (PreviousInput == InputNone || PreviousInput != InputEvent)
        PreviousInput = InputEvent;
    else
        InputEvent = InputNone;
}
