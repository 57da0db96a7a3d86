// Text typed into the modal "入力" dialog, and the fragment test the person
// search uses on names.
#pragma once

// Shows the dialog over the main window and waits until it is closed.
// Returns 1 when the dialog was confirmed (OK, also with an empty field): the
// destination then holds the typed text, at most limit - 1 bytes (cut on a
// character boundary) and a terminator. Returns 0 when it was cancelled or
// could not be shown: the destination then holds the empty string, so a
// caller that ignores the result reads a cancel as an empty text. A limit of
// 0 or less is taken as 3, one above InputTextCapacity as InputTextCapacity.
// The destination must hold limit bytes.
int InputText(char* destination, int limit);
constexpr int InputTextCapacity = 256;

// 1 when the needle occurs in the haystack starting at an even byte offset
// and lying wholly within the first 15 bytes (offset 0 is always tried, for
// a needle of any length), else 0. An empty needle matches nothing. Bytes
// are compared exactly. The haystack is a cell of haystackBytes bytes (a
// name cell by default) and is read neither past its terminator nor past
// the cell.
int MatchText(const char* needle, const char* haystack, int haystackBytes = 32);
