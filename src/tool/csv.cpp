// Writing and reading comma-separated text.
#include "tool/csv.h"

#include <cstdio>
#include <cstring>

#include "platform/host.h"

void CsvBegin(CsvWriter* out, char* buffer, size_t capacity, bool cp932) {
    out->Data = buffer;
    out->Capacity = capacity;
    out->Length = 0;
    out->Overflow = false;
    out->Cp932 = cp932;
}

static void Put(CsvWriter* out, const char* bytes, size_t count) {
    if (out->Overflow) return;
    if (out->Capacity - out->Length < count) {
        out->Overflow = true;
        return;
    }
    memcpy(out->Data + out->Length, bytes, count);
    out->Length += count;
}

void CsvCell(CsvWriter* out, const char* text, size_t byteCount, bool firstInRecord) {
    if (!firstInRecord) Put(out, ",", 1);
    // UTF-8 takes at most three bytes for a CP932 character of two bytes, and
    // one for one of one byte. Cells are names, labels and numbers: at most
    // CsvCellTextBytes bytes.
    char converted[3 * CsvCellTextBytes / 2 + 4];
    const char* cell = text;
    size_t length = byteCount;
    // Bytes below 0x80 are the same characters in both encodings, so the
    // numbers that make up most cells are written as they are.
    bool ascii = true;
    for (size_t i = 0; i < byteCount && ascii; ++i) ascii = (unsigned char)text[i] < 0x80;
    if (!out->Cp932 && !ascii) {
        if (byteCount > CsvCellTextBytes) byteCount = CsvCellTextBytes;
        length = Cp932ToUtf8(text, byteCount, converted, sizeof converted);
        cell = converted;
    }
    bool quote = false;
    for (size_t i = 0; i < length; ++i)
        if (cell[i] == ',' || cell[i] == '"' || cell[i] == '\r' || cell[i] == '\n') quote = true;
    if (!quote) {
        Put(out, cell, length);
        return;
    }
    Put(out, "\"", 1);
    for (size_t i = 0; i < length; ++i) {
        if (cell[i] == '"') Put(out, "\"", 1);
        Put(out, cell + i, 1);
    }
    Put(out, "\"", 1);
}

void CsvNumber(CsvWriter* out, long value, bool firstInRecord) {
    char number[24];
    int length = snprintf(number, sizeof number, "%ld", (long)value);
    CsvCell(out, number, (size_t)length, firstInRecord);
}

void CsvEndRecord(CsvWriter* out) { Put(out, "\r\n", 2); }

bool IsValidUtf8(const char* text, size_t length) {
    const unsigned char* bytes = (const unsigned char*)text;
    size_t i = 0;
    while (i < length) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t follow;
        if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if ((c & 0xF0) == 0xE0)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        if (length - i <= follow) return false;
        for (size_t k = 1; k <= follow; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        i += follow + 1;
    }
    return true;
}

void CsvRead(CsvReader* in, const char* text, size_t length) {
    in->Text = text;
    in->Length = length;
    in->At = 0;
    in->Record = 0;
    in->CellCount = 0;
    in->Utf8 = false;
    if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        in->At = 3;
        in->Utf8 = true;
    } else {
        in->Utf8 = IsValidUtf8(text, length);
    }
}

// Reads one record from in->At. Returns 1, 0 at the end, -1 when too large.
static int ReadOneRecord(CsvReader* in) {
    in->CellCount = 0;
    if (in->At >= in->Length) return 0;
    ++in->Record;
    size_t used = 0;
    const char* text = in->Text;
    for (;;) {
        if (in->CellCount >= CsvCellCapacity || used >= CsvRecordTextBytes) return -1;
        char* cell = in->CellText + used;
        size_t length = 0;
        bool quoted = in->At < in->Length && text[in->At] == '"';
        if (quoted) ++in->At;
        // Quoted text runs to the closing quote ("" is one quote); text after
        // it up to the comma or line end is kept as a spreadsheet would.
        while (in->At < in->Length) {
            char c = text[in->At];
            if (quoted) {
                if (c == '"') {
                    if (in->At + 1 < in->Length && text[in->At + 1] == '"') {
                        in->At += 2;
                    } else {
                        ++in->At;
                        quoted = false;
                        continue;
                    }
                } else {
                    ++in->At;
                }
            } else {
                if (c == ',' || c == '\r' || c == '\n') break;
                ++in->At;
            }
            if (used + length + 1 >= CsvRecordTextBytes) return -1;
            cell[length++] = c;
        }
        cell[length] = 0;
        in->Cells[in->CellCount] = cell;
        in->CellBytes[in->CellCount] = length;
        ++in->CellCount;
        used += length + 1;
        if (in->At >= in->Length) return 1;
        char c = text[in->At++];
        if (c == ',') continue;
        // A line end: CRLF, LF or a lone CR.
        if (c == '\r' && in->At < in->Length && text[in->At] == '\n') ++in->At;
        return 1;
    }
}

int CsvNextRecord(CsvReader* in) {
    for (;;) {
        int result = ReadOneRecord(in);
        if (result <= 0) return result;
        for (int i = 0; i < in->CellCount; ++i)
            if (in->CellBytes[i] > 0) return 1;
    }
}

void ColumnLetters(int column, char* out) {
    char reversed[8];
    int count = 0;
    int n = column + 1;
    while (n > 0 && count < 7) {
        reversed[count++] = (char)('A' + (n - 1) % 26);
        n = (n - 1) / 26;
    }
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    out[count] = 0;
}
