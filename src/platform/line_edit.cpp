// Editing of a single-line CP932 text field.
#include "line_edit.h"

#include <cstring>

static int IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Width in bytes of the character at the offset (a lead byte at the very end
// counts as one byte, so that a damaged text still moves on).
static int WidthAt(const LineEdit* edit, int at) {
    return IsLeadByte((unsigned char)edit->Text[at]) && at + 1 < edit->Length ? 2 : 1;
}

// The boundary before the offset: characters are read from the start, since a
// trail byte may look like a lead byte.
static int PreviousBoundary(const LineEdit* edit, int at) {
    int previous = 0;
    for (int i = 0; i < at;) {
        previous = i;
        i += WidthAt(edit, i);
    }
    return previous;
}

static int NextBoundary(const LineEdit* edit, int at) {
    return at < edit->Length ? at + WidthAt(edit, at) : at;
}

void LineEditStart(LineEdit* edit, int limit) {
    memset(edit, 0, sizeof *edit);
    edit->Limit = limit < 0 ? 0 : limit > LineEditCapacity - 1 ? LineEditCapacity - 1 : limit;
}

void LineEditSelection(const LineEdit* edit, int* from, int* to) {
    *from = edit->Caret < edit->Anchor ? edit->Caret : edit->Anchor;
    *to = edit->Caret < edit->Anchor ? edit->Anchor : edit->Caret;
}

static void RemoveRange(LineEdit* edit, int from, int to) {
    memmove(edit->Text + from, edit->Text + to, (size_t)(edit->Length - to + 1));
    edit->Length -= to - from;
    edit->Caret = edit->Anchor = from;
}

int LineEditInsert(LineEdit* edit, const char* text, int byteCount) {
    int from, to;
    LineEditSelection(edit, &from, &to);
    RemoveRange(edit, from, to);
    int inserted = 0;
    for (int at = 0; at < byteCount;) {
        int width = IsLeadByte((unsigned char)text[at]) && at + 1 < byteCount ? 2 : 1;
        if (width == 1 && (unsigned char)text[at] < 0x20) {
            ++at;
            continue;
        }
        if (edit->Length + width > edit->Limit) break;
        char* place = edit->Text + edit->Caret;
        memmove(place + width, place, (size_t)(edit->Length - edit->Caret + 1));
        memcpy(place, text + at, (size_t)width);
        edit->Length += width;
        edit->Caret += width;
        inserted += width;
        at += width;
    }
    edit->Anchor = edit->Caret;
    return inserted;
}

void LineEditPress(LineEdit* edit, int key, int select) {
    int from, to;
    LineEditSelection(edit, &from, &to);
    int caret = edit->Caret;
    switch (key) {
    case LineEditLeft:
        // Without Select, a selection collapses to its start.
        caret = !select && from != to ? from : PreviousBoundary(edit, caret);
        break;
    case LineEditRight: caret = !select && from != to ? to : NextBoundary(edit, caret); break;
    case LineEditHome: caret = 0; break;
    case LineEditEnd: caret = edit->Length; break;
    case LineEditBackspace:
        if (from == to) from = PreviousBoundary(edit, from);
        RemoveRange(edit, from, to);
        return;
    case LineEditDelete:
        if (from == to) to = NextBoundary(edit, to);
        RemoveRange(edit, from, to);
        return;
    case LineEditSelectAll:
        edit->Anchor = 0;
        edit->Caret = edit->Length;
        return;
    default: return;
    }
    edit->Caret = caret;
    if (!select) edit->Anchor = caret;
}
