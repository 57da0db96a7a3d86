// export: the persons as a table for a spreadsheet program.
#include <cstring>

#include "platform/host.h"
#include "tool/columns.h"
#include "tool/csv.h"
#include "tool/tool.h"

// The text of a whole table: 2000 persons of about 150 cells stay far below.
constexpr size_t ExportCapacity = 32u << 20;
static char ExportText[ExportCapacity];

// The bytes of a name cell's text: up to its terminator, or the whole cell
// when it has none. Exported as they are, so an unchanged name compares equal
// on import whatever the cell holds.
static size_t NameBytes(const char* cell) {
    const void* end = memchr(cell, 0, NameCellBytes);
    return end ? (size_t)((const char*)end - cell) : (size_t)NameCellBytes;
}

// Writes one person's record.
static void PersonRecord(CsvWriter* out, const PersonFileSet& set, int32_t p) {
    for (int c = 0; c < ToolColumnCount; ++c) {
        const ToolColumn& column = ToolColumns[c];
        const bool first = c == 0;
        switch (column.Source) {
        case NumberSource: CsvNumber(out, p, first); break;
        case SurnameSource: CsvCell(out, set.Surnames[p], NameBytes(set.Surnames[p]), first); break;
        case GivenNameSource: CsvCell(out, set.GivenNames[p], NameBytes(set.GivenNames[p]), first); break;
        case DisplaySource: {
            // The value column is the one before it.
            char display[NameCellBytes];
            ColumnDisplay(set, column, ColumnValue(set, ToolColumns[c - 1], p), display);
            CsvCell(out, display, strlen(display), first);
            break;
        }
        default: CsvNumber(out, ColumnValue(set, column, p), first); break;
        }
    }
    CsvEndRecord(out);
}

// Reads the reference and castle tables for the names beside the numbers;
// a table whose file is missing shows no names.
void ReadNameTables() {
    ReadGameTableFiles(ToolDataFolder, ReferenceFileFirst, CastleFileFirst);
    ReadGameTableFiles(ToolDataFolder, CastleFileFirst, GameFileCount);
}

// Writes the table of a set into ExportText. Returns its length, or 0 when it
// did not fit.
size_t ExportTable(const PersonFileSet& set, bool allSlots, bool cp932, int* persons) {
    BuildToolColumns();
    CsvWriter out;
    CsvBegin(&out, ExportText, sizeof ExportText, cp932);
    // Spreadsheet programs on Windows take a file with this mark for UTF-8.
    if (!cp932) {
        memcpy(ExportText, "\xEF\xBB\xBF", 3);
        out.Length = 3;
    }
    for (int c = 0; c < ToolColumnCount; ++c)
        CsvCell(&out, ToolColumns[c].Header, strlen(ToolColumns[c].Header), c == 0);
    CsvEndRecord(&out);
    *persons = 0;
    for (int32_t p = 1; p < PersonCount; ++p) {
        if (!allSlots && set.Persons[p][BirthYear] <= 0) continue;
        PersonRecord(&out, set, p);
        ++*persons;
    }
    return out.Overflow ? 0 : out.Length;
}

const char* ExportedText() { return ExportText; }

int ExportPersons(const char* csvPath, bool allSlots, bool cp932) {
    if (!ReadWholeSet(ToolDataFolder, &ToolBefore)) {
        WriteConsoleLine("人物ファイルを読めないため、書き出しませんでした");
        return ToolRefused;
    }
    ReadNameTables();
    int persons = 0;
    const size_t length = ExportTable(ToolBefore, allSlots, cp932, &persons);
    if (length == 0) {
        WriteConsoleLine("表が大きすぎるため、書き出しませんでした");
        return ToolRefused;
    }
    const WriteResult result = WriteGameFile(csvPath, ExportText, length);
    if (result != WriteOk) {
        Say("%s に書き込めませんでした", csvPath);
        return ToolWriteFailed;
    }
    Say("%d 人を %s に書き出しました", persons, csvPath);
    return ToolOk;
}
