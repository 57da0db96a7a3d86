// diff: the persons and fields in which two person sets differ, and the
// preview of what rosterpatch would change.
#include <cstring>

#include "patch/patch.h"
#include "platform/host.h"
#include "text/text.h"
#include "tool/columns.h"
#include "tool/tool.h"

// A value as shown in a change line: the number, and its name in brackets
// where the screens show one.
static void ShowValue(const PersonFileSet& set, int source, int index, int32_t value, char* out, size_t outSize) {
    // The number is written first, and a matching display column appends its name in brackets: 5
    // with a display name of X becomes "5(X)", while an empty display leaves the bare number.
    int length = snprintf(out, outSize, "%ld", (long)value);
    for (int c = 0; c < ToolColumnCount; ++c) {
        const ToolColumn& column = ToolColumns[c];
        // A display column is found by sharing the value's index and by the source of the column
        // just before it. The first such column ends the search.
        if (column.Source != DisplaySource || column.Index != index || ToolColumns[c - 1].Source != source) continue;
        char display[NameCellBytes];
        ColumnDisplay(set, column, value, display);
        if (display[0]) snprintf(out + length, outSize - (size_t)length, "(%s)", display);
        return;
    }
}

// The text of a name cell, as the editor shows it.
static void NameText(const char* cell, char* out) { CopyCellText(out, NameCellBytes, cell, NameCellBytes); }

// Only the bytes before the terminator count (the whole cell when there is none), so bytes left
// after a terminator never show as a difference, as export writes a name.
static bool SameName(const char* a, const char* b) {
    const void* endA = memchr(a, 0, NameCellBytes);
    const void* endB = memchr(b, 0, NameCellBytes);
    const size_t lengthA = endA ? (size_t)((const char*)endA - a) : NameCellBytes;
    const size_t lengthB = endB ? (size_t)((const char*)endB - b) : NameCellBytes;
    return lengthA == lengthB && memcmp(a, b, lengthA) == 0;
}

// The person's heading line, before its first difference.
static void PersonHeading(const PersonFileSet& from, const PersonFileSet& to, int32_t p, bool* shown, bool quiet) {
    // The heading is printed at most once per person. In quiet mode this only records that it
    // would have been shown.
    if (*shown || quiet) {
        *shown = true;
        return;
    }
    *shown = true;
    char before[NameCellBytes], after[NameCellBytes];
    SetFullName(from, p, before);
    SetFullName(to, p, after);
    if (strcmp(before, after) == 0)
        Say("%d %s", (int)p, before);
    else
        Say("%d %s → %s", (int)p, before, after);
}

// BuildToolColumns must run before ToolColumns is read. The result is the number of differing
// fields, with each differing affinity entry counting as one.
int PersonDifferences(const PersonFileSet& from, const PersonFileSet& to, int32_t p, bool quiet) {
    BuildToolColumns();
    int count = 0;
    bool shown = false;
    // In the table's order: the names and the editor's items first.
    for (int c = 0; c < ToolColumnCount; ++c) {
        const ToolColumn& column = ToolColumns[c];
        // Number and display columns hold no stored value of their own, so they are never
        // compared.
        if (column.Source == NumberSource || column.Source == DisplaySource) continue;
        char old[64], now[64];
        if (column.Source == SurnameSource || column.Source == GivenNameSource) {
            const bool surname = column.Source == SurnameSource;
            const char* a = surname ? from.Surnames[p] : from.GivenNames[p];
            const char* b = surname ? to.Surnames[p] : to.GivenNames[p];
            if (SameName(a, b)) continue;
            NameText(a, old);
            NameText(b, now);
        } else {
            const int32_t a = ColumnValue(from, column, p), b = ColumnValue(to, column, p);
            if (a == b) continue;
            ShowValue(from, column.Source, column.Index, a, old, sizeof old);
            ShowValue(to, column.Source, column.Index, b, now, sizeof now);
        }
        ++count;
        // The heading is said before the first change line, so it always comes above the person's
        // changes.
        PersonHeading(from, to, p, &shown, quiet);
        if (!quiet) Say("  %s: %s → %s", column.Header, old, now);
    }
    int affinity = 0;
    // Every entry of row p that differs adds one, so a person whose affinity changed towards three
    // persons adds 3 to the count.
    for (int32_t q = 0; q < PersonRows; ++q) affinity += from.Affinity[p][q] != to.Affinity[p][q];
    if (affinity > 0) {
        count += affinity;
        PersonHeading(from, to, p, &shown, quiet);
        if (!quiet) Say("  相性: %d 人に対する値", affinity);
    }
    return count;
}

int ListDifferences(const PersonFileSet& from, const PersonFileSet& to, bool quiet, int* fields) {
    int persons = 0;
    *fields = 0;
    for (int32_t p = 0; p < PersonRows; ++p) {
        const int count = PersonDifferences(from, to, p, quiet);
        // A person counts once here however many fields differ.
        persons += count > 0;
        *fields += count;
    }
    return persons;
}

int DiffPersons(const char* fromFolder, const char* toFolder, bool summaryOnly) {
    const PersonFileSet* after = &ToolAfter;
    if (!fromFolder && !toFolder) {
        // What rosterpatch would do: the same reading of both sets and the
        // same merge, on copies in memory.
        if (LoadDefaults() + LoadUserData() > 0) {
            // A nonzero sum from the two loads refuses the comparison before anything is merged.
            WriteConsoleLine("ファイルが足りないため、比べられません");
            return ToolRefused;
        }
        // ToolBefore is copied before MergeDefaults changes UserSet in place, so it keeps the
        // unmerged set and UserSet becomes the merged result compared against it.
        memcpy(&ToolBefore, &UserSet, sizeof ToolBefore);
        MergeDefaults();
        after = &UserSet;
    } else {
        // A folder not given defaults to the data folder for the old set and to "defa" for the new
        // one.
        if (!ReadWholeSet(fromFolder ? fromFolder : ToolDataFolder, &ToolBefore) ||
            !ReadWholeSet(toFolder ? toFolder : "defa", &ToolAfter)) {
            WriteConsoleLine("ファイルが足りないため、比べられません");
            return ToolRefused;
        }
    }
    // The name tables are read before listing so that ShowValue can add names.
    ReadNameTables();
    int fields = 0;
    // summaryOnly is passed as quiet, which leaves only the totals line.
    const int persons = ListDifferences(ToolBefore, *after, summaryOnly, &fields);
    if (persons == 0)
        WriteConsoleLine("違いはありません");
    else
        Say("%d 人、%d 項目が異なります", persons, fields);
    // Finding differences is not a failure.
    return ToolOk;
}
