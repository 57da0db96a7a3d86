// The byte classes of Shift-JIS (code page 932), the one encoding of every
// text in the programs and their files. A lead byte starts a double-byte
// character; the byte after it is its trail byte. Header-only and free of
// window code, so every layer may use it.
#pragma once

inline bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool IsCp932TrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
