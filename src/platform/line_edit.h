// A single-line text field's editing, for the Linux text dialog (internal to
// src/platform): the text in CP932 bytes, a caret, a selection, and a limit
// in bytes that input stops at. The caret and both ends of the selection
// always lie on character boundaries. No window system is involved, so the
// backend only feeds it keys and text.
#pragma once

constexpr int LineEditCapacity = 512;  // bytes, with the terminator

struct LineEdit {
    char Text[LineEditCapacity];  // CP932, terminated
    int Length;
    int Caret;   // byte offset
    int Anchor;  // the other end of the selection; equal to Caret when nothing is selected
    int Limit;   // at most this many bytes of text
};

// The keys the field acts on. With Select, the caret moves and the selection
// grows or shrinks with it; without, a move drops the selection.
enum LineEditKey : int {
    LineEditLeft,
    LineEditRight,
    LineEditHome,
    LineEditEnd,
    LineEditBackspace,  // the selection, else the character before the caret
    LineEditDelete,     // the selection, else the character after the caret
    LineEditSelectAll,
};

// An empty field taking at most limit bytes (cut to the capacity).
void LineEditStart(LineEdit* edit, int limit);
// Replaces the selection with text (CP932, byteCount bytes) at the caret and
// puts the caret after it. Only whole characters that fit the limit go in;
// line ends and other control characters are left out (a paste of several
// lines becomes one). Returns the bytes inserted.
int LineEditInsert(LineEdit* edit, const char* text, int byteCount);
void LineEditPress(LineEdit* edit, int key, int select);
// The selection as from <= to (equal when nothing is selected).
void LineEditSelection(const LineEdit* edit, int* from, int* to);
