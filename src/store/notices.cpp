#include "store/notices.h"

#include <cstring>

// Appends text to the zero-terminated text in out (outSize bytes), whole or
// not at all.
static void AppendText(char* out, size_t outSize, const char* text) {
    const size_t used = strlen(out), length = strlen(text);
    if (used + length < outSize) memcpy(out + used, text, length + 1);
}

void ShowFileList(const char* text, const char* const* names, const int* files, int count) {
    char notice[256];
    notice[0] = 0;
    AppendText(notice, sizeof notice, text);
    int named = 0;
    for (int file = 0; file < count; ++file) {
        if (!files[file]) continue;
        if (named++ > 0) AppendText(notice, sizeof notice, "、");
        AppendText(notice, sizeof notice, names[file]);
    }
    if (named > 0) ShowStoreNotice(notice);
}
