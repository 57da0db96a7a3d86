// Comma-separated text as spreadsheet programs write and read it: cells
// quoted when they hold a comma, a quote or a line end (a quote inside
// doubled), records ended by CRLF.
#pragma once

#include <cstddef>

// Output being built in a caller's buffer. Once anything did not fit,
// Overflow is set and nothing more is added.
struct CsvWriter {
    char* Data;
    size_t Capacity;
    size_t Length;
    bool Overflow;
    bool Cp932;  // cells are given in CP932; false: converted to UTF-8
};

constexpr size_t CsvCellTextBytes = 128;

void CsvBegin(CsvWriter* out, char* buffer, size_t capacity, bool cp932);
// Adds one cell of CP932 text of byteCount bytes, after a comma unless it is
// the first cell of its record. Text converted to UTF-8 is cut to its first
// CsvCellTextBytes bytes (names and labels are far shorter).
void CsvCell(CsvWriter* out, const char* text, size_t byteCount, bool firstInRecord);
void CsvNumber(CsvWriter* out, long value, bool firstInRecord);
void CsvEndRecord(CsvWriter* out);

// Reading: the text is scanned record by record. Cells are copied, unquoted,
// into the reader's own cell text.
constexpr int CsvCellCapacity = 1024;        // cells in one record
constexpr size_t CsvRecordTextBytes = 1 << 20;  // text of one record

struct CsvReader {
    const char* Text;
    size_t Length;
    size_t At;
    int Record;  // number of the record last read (1 for the first)
    bool Utf8;   // the text is UTF-8 (a byte-order mark, or valid UTF-8 throughout)
    int CellCount;
    const char* Cells[CsvCellCapacity];
    size_t CellBytes[CsvCellCapacity];
    char CellText[CsvRecordTextBytes];
};

// Starts reading text: skips a UTF-8 byte-order mark and tells UTF-8 from
// Shift-JIS.
void CsvRead(CsvReader* in, const char* text, size_t length);
// Reads the next record that holds anything but empty cells. Returns 1 with
// the cells in Cells/CellBytes (each also terminated), 0 at the end of the
// text, -1 when a record has more cells or text than the reader holds.
int CsvNextRecord(CsvReader* in);

// Whether text is valid UTF-8 throughout.
bool IsValidUtf8(const char* text, size_t length);

// The spreadsheet name of a column (0 -> "A", 26 -> "AA") into out (8 bytes).
void ColumnLetters(int column, char* out);
