// Text helpers that compose a display string or a game path from a text and a
// second text or a number. Text is CP932, measured in bytes. The result is
// assembled in a working buffer first, so the destination may be one of the
// inputs. The short forms hold at most 31 bytes of result, the long forms 127;
// the destination must hold the result.
#pragma once

#include <cstdint>

void JoinText(char* destination, const char* first, const char* second);
void JoinTextNumber(char* destination, const char* text, int32_t value);
void JoinTextLong(char* destination, const char* first, const char* second);
void JoinTextNumberLong(char* destination, const char* text, int32_t value);

// Writes value in decimal, with a hyphen-minus before negative values, into
// out (at least 12 bytes). Returns the length.
int FormatDecimal(char* out, int32_t value);

// Text held in a fixed cell (a name cell of a table, a label) may fill the
// whole cell with no terminator when a file put it there. These copy such a
// cell without reading past it.
//
// CopyCellText copies the text of the cell (up to its terminator, or all
// cellBytes bytes when it has none) into out, at most outSize - 1 bytes, cut
// on a character boundary: a double-byte character that does not fit whole,
// and a lead byte whose trail byte lies outside the text, are left out.
// Always terminates out (when outSize > 0). Returns the bytes copied.
int CopyCellText(char* out, int outSize, const char* cell, int cellBytes);
// Exactly the first count bytes of the cell (fewer when its text is shorter
// or count exceeds the cell or out), whatever characters they cut; always
// terminates out (when outSize > 0). Returns the bytes copied.
int CopyCellBytes(char* out, int outSize, const char* cell, int cellBytes, int count);

// The full name shown for a person: the surname cell's text followed directly
// by the given name cell's text (both cells cellBytes long, terminated or
// not), cut to outSize - 1 bytes on a character boundary: the surname first,
// the given name gets what remains. Returns the length of the full name
// before any cut, so a caller can tell that it was cut.
int ComposeFullName(char* out, int outSize, const char* surnameCell, const char* givenCell, int cellBytes);
