// The text dialog and the name fragment test.
#include "input_text.h"

#include <cstring>

#include "platform/host.h"
#include "platform/platform.h"

// Cleared at every call; filled only when the dialog is confirmed.
static char InputBuffer[InputTextCapacity];

int InputText(char* destination, int limit) {
    if (limit <= 0) limit = 3;
    if (limit > InputTextCapacity) limit = InputTextCapacity;
    InputBuffer[0] = 0;
    int confirmed = 0;
    if (PlatformTextDialog(InputBuffer, limit) == 1) {
        // Whatever the dialog returned (an edit control may hand back a text
        // without its terminator or ending in the first byte of a double-byte
        // character), keep it within the limit and never end it in half a
        // character.
        InputBuffer[limit - 1] = 0;
        InputBuffer[Cp932FitLength(InputBuffer, strlen(InputBuffer), (size_t)limit - 1)] = 0;
        confirmed = 1;
    } else {
        InputBuffer[0] = 0;
    }
    memcpy(destination, InputBuffer, strlen(InputBuffer) + 1);
    return confirmed;
}

// Offsets past 15 - n are not tried, apart from offset 0.
constexpr size_t MatchWindowBytes = 15;

int MatchText(const char* needle, const char* haystack, int haystackBytes) {
    if (!needle || !haystack || haystackBytes <= 0) return 0;
    const size_t n = strlen(needle);
    if (n == 0) return 0;
    // The haystack is never read past its terminator, nor past its cell when
    // a file filled the cell without one; a needle longer than the text
    // there does not match.
    const size_t length = strnlen(haystack, (size_t)haystackBytes);
    for (size_t offset = 0; offset == 0 || offset + n <= MatchWindowBytes; offset += 2) {
        if (offset + n > length) return 0;
        if (memcmp(haystack + offset, needle, n) == 0) return 1;
    }
    return 0;
}
