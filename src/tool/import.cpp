// import: a table written by export (and perhaps reworked in a spreadsheet
// program) back into the person files. Every cell is checked first; any
// error is reported with the others and nothing is written. Only values that
// differ from the files are taken, so an unchanged name keeps its cell's
// bytes as they were.
#include <cstdlib>
#include <cstring>

#include "platform/cp932.h"
#include "platform/host.h"
#include "tables/person_items.h"
#include "text/text.h"
#include "tool/columns.h"
#include "tool/csv.h"
#include "tool/tool.h"

// The largest table read: far above any export of 2000 persons.
constexpr size_t ImportCapacity = 32u << 20;
static char ImportText[ImportCapacity + 1];
static CsvReader Reader;

// The errors found, in the order found; only the first ErrorCapacity are kept.
constexpr int ErrorCapacity = 2000;
constexpr int ErrorLineBytes = 256;
static char ErrorLines[ErrorCapacity][ErrorLineBytes];
static int ErrorCount;

// What the import did to each person: the record it came from, and which of
// its values it changed (by source: names, fields, skills).
struct PersonMarks {
    int Record;                          // 0: not in the table
    bool NameChanged[2];                 // surname, given name
    int NameColumn[2];                   // the column of each name
    bool FieldChanged[PersonFields];
    int FieldColumn[PersonFields];
    bool EditorItemChanged;              // an item the person editor shows
};
static PersonMarks Marks[PersonRows];

// Column of each cell of the table: index into ToolColumns, -1 for a column
// that is ignored (a display column, an empty heading).
static int CellColumn[CsvCellCapacity];
static int HeadingCount;
static int NumberCell;

// A cell's text as CP932, for messages and names: converted when the table is
// UTF-8. Returns the length; *lossless is false when a character has no CP932
// form.
static size_t CellCp932(const char* text, size_t length, char* out, size_t outSize, bool* lossless) {
    if (!Reader.Utf8) {
        const size_t copied = length < outSize - 1 ? length : outSize - 1;
        memcpy(out, text, copied);
        out[copied] = 0;
        if (lossless) *lossless = copied == length;
        return copied;
    }
    const size_t converted = Utf8ToCp932(text, length, out, outSize);
    if (lossless) {
        // Every character without a CP932 form becomes '?': more question
        // marks than the text had means a loss; a text that filled the buffer
        // was cut.
        size_t marksIn = 0, marksOut = 0;
        for (size_t i = 0; i < length; ++i) marksIn += text[i] == '?';
        for (size_t i = 0; i < converted; ++i) marksOut += out[i] == '?';
        *lossless = marksIn == marksOut && converted < outSize - 1;
    }
    return converted;
}

// One error line: row, column (letters and heading), value, the rule broken.
static void AddError(int record, int cell, const char* value, size_t valueBytes, const char* rule) {
    if (ErrorCount++ >= ErrorCapacity) return;
    char letters[8], shown[64];
    ColumnLetters(cell, letters);
    CellCp932(value, valueBytes, shown, sizeof shown, nullptr);
    const char* header = cell == NumberCell ? "番号" : CellColumn[cell] >= 0 ? ToolColumns[CellColumn[cell]].Header : "";
    snprintf(ErrorLines[ErrorCount - 1], ErrorLineBytes, "%d行目 %s列「%s」 値「%s」: %s", record, letters, header, shown,
             rule);
}

// A whole number in the int32 range, spaces around it allowed.
static bool ParseNumber(const char* text, size_t length, int32_t* value) {
    size_t at = 0, end = length;
    while (at < end && text[at] == ' ') ++at;
    while (end > at && text[end - 1] == ' ') --end;
    bool negative = false;
    if (at < end && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at >= end) return false;
    long long number = 0;
    for (; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        number = number * 10 + (text[at] - '0');
        if (number > 2147483648LL) return false;
    }
    if (negative) number = -number;
    if (number < INT32_MIN || number > INT32_MAX) return false;
    *value = (int32_t)number;
    return true;
}

// The heading row: each cell names a column; display columns and empty
// headings are passed over.
static bool ReadHeadings() {
    if (CsvNextRecord(&Reader) != 1) {
        WriteConsoleLine("見出し行がありません");
        return false;
    }
    NumberCell = -1;
    HeadingCount = Reader.CellCount;
    bool taken[ToolColumnCapacity] = {};
    for (int cell = 0; cell < CsvCellCapacity; ++cell) CellColumn[cell] = -1;
    for (int cell = 0; cell < HeadingCount; ++cell) {
        char heading[64];
        CellCp932(Reader.Cells[cell], Reader.CellBytes[cell], heading, sizeof heading, nullptr);
        // Spaces a hand-made heading may have around it do not count.
        char* start = heading;
        while (*start == ' ') ++start;
        size_t length = strlen(start);
        while (length > 0 && start[length - 1] == ' ') start[--length] = 0;
        if (length == 0) continue;
        const int column = FindToolColumn(start);
        if (column < 0) {
            AddError(Reader.Record, cell, Reader.Cells[cell], Reader.CellBytes[cell], "不明な見出しです");
            continue;
        }
        if (taken[column]) {
            AddError(Reader.Record, cell, Reader.Cells[cell], Reader.CellBytes[cell], "同じ見出しの列がほかにもあります");
            continue;
        }
        taken[column] = true;
        if (ToolColumns[column].Source == DisplaySource) continue;
        if (ToolColumns[column].Source == NumberSource) NumberCell = cell;
        CellColumn[cell] = column;
    }
    if (NumberCell < 0) {
        WriteConsoleLine("「番号」の列がありません");
        return false;
    }
    return true;
}

// The text export writes for a stored name cell, in the table's encoding.
static size_t ExportedName(const char* cell, char* out, size_t outSize) {
    const void* end = memchr(cell, 0, NameCellBytes);
    const size_t bytes = end ? (size_t)((const char*)end - cell) : (size_t)NameCellBytes;
    if (!Reader.Utf8) {
        memcpy(out, cell, bytes);
        out[bytes] = 0;
        return bytes;
    }
    return Cp932ToUtf8(cell, bytes, out, outSize);
}

// Whether text is whole CP932 characters (no lead byte without its trail).
static bool IsWholeCp932(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (IsCp932LeadByte((unsigned char)text[i]) && (++i >= length || !IsCp932TrailByte((unsigned char)text[i])))
            return false;
    return true;
}

static void TakeName(int record, int cell, int32_t p, int which) {
    char (*cells)[NameCellBytes] = which == 0 ? ToolAfter.Surnames : ToolAfter.GivenNames;
    const char* text = Reader.Cells[cell];
    const size_t length = Reader.CellBytes[cell];
    char exported[3 * NameCellBytes + 4];
    const size_t exportedBytes = ExportedName(cells[p], exported, sizeof exported);
    if (exportedBytes == length && memcmp(exported, text, length) == 0) return;  // unchanged: the cell stays as it is

    char name[4 * NameCellBytes];
    bool lossless = true;
    const size_t bytes = CellCp932(text, length, name, sizeof name, &lossless);
    if (!lossless || (!Reader.Utf8 && !IsWholeCp932(name, bytes))) {
        AddError(record, cell, text, length, "シフトJISで表せない文字があります");
        return;
    }
    if (bytes > NameCellBytes - 1) {
        char rule[96];
        snprintf(rule, sizeof rule, "名前は %d バイトまでです（%d バイト）", NameCellBytes - 1, (int)bytes);
        AddError(record, cell, text, length, rule);
        return;
    }
    // The text and its terminator replace the start of the cell; the bytes
    // after the terminator stay as they were, as when the editor sets a name.
    memcpy(cells[p], name, bytes + 1);
    Marks[p].NameChanged[which] = true;
    Marks[p].NameColumn[which] = cell;
    Marks[p].EditorItemChanged = true;
}

// Whether an entry is one of the person editor's items.
static bool IsEditorValue(const ToolColumn& column) {
    if (column.Source == SkillSource) return column.Index < ShownSkillSlots;
    if (column.Source != FieldSource) return false;
    for (const PersonItemInfo& item : PersonItems)
        if (item.Kind != SurnameItem && item.Kind != GivenNameItem && item.Kind != SkillsItem && item.Field == column.Index)
            return true;
    return false;
}

static void TakeNumber(int record, int cell, int32_t p) {
    const ToolColumn& column = ToolColumns[CellColumn[cell]];
    const char* text = Reader.Cells[cell];
    const size_t length = Reader.CellBytes[cell];
    int32_t value = 0;
    if (!ParseNumber(text, length, &value)) {
        AddError(record, cell, text, length, "整数（-2147483648〜2147483647）ではありません");
        return;
    }
    int32_t* target = ColumnCell(ToolAfter, column, p);
    if (*target == value) return;  // unchanged: no rule applies to what the files hold
    const ValueRule rule = ColumnRule(column);
    char why[128] = "";
    if (rule.Kind != NoRule && (value < rule.Low || value > rule.High)) {
        const char* what = rule.Kind == PersonRule ? "人物番号" : rule.Kind == TableRule ? "表の番号" : "値";
        snprintf(why, sizeof why, "%sは %ld〜%ld です", what, (long)rule.Low, (long)rule.High);
    } else if (rule.Kind == PersonRule && value == p) {
        snprintf(why, sizeof why, "本人を指すことはできません");
    }
    if (why[0]) {
        AddError(record, cell, text, length, why);
        return;
    }
    *target = value;
    if (column.Source == FieldSource) {
        Marks[p].FieldChanged[column.Index] = true;
        Marks[p].FieldColumn[column.Index] = cell;
    }
    if (IsEditorValue(column)) Marks[p].EditorItemChanged = true;
}

static void TakeRecord() {
    const int record = Reader.Record;
    if (NumberCell >= Reader.CellCount) {
        AddError(record, NumberCell, "", 0, "番号がありません");
        return;
    }
    int32_t p = 0;
    const char* numberText = Reader.Cells[NumberCell];
    const size_t numberBytes = Reader.CellBytes[NumberCell];
    if (!ParseNumber(numberText, numberBytes, &p) || p < 1 || p >= PersonCount) {
        AddError(record, NumberCell, numberText, numberBytes, "人物番号は 1〜1999 です");
        return;
    }
    if (Marks[p].Record) {
        char rule[64];
        snprintf(rule, sizeof rule, "同じ番号が %d 行目にもあります", Marks[p].Record);
        AddError(record, NumberCell, numberText, numberBytes, rule);
        return;
    }
    Marks[p].Record = record;
    for (int cell = 0; cell < HeadingCount; ++cell) {
        if (cell == NumberCell || CellColumn[cell] < 0) continue;
        if (cell >= Reader.CellCount) {
            // A row shorter than the headings: the cell is missing, which is
            // not the same as an empty name or a number.
            AddError(record, cell, "", 0, "セルがありません");
            continue;
        }
        const int source = ToolColumns[CellColumn[cell]].Source;
        if (source == SurnameSource || source == GivenNameSource)
            TakeName(record, cell, p, source == SurnameSource ? 0 : 1);
        else
            TakeNumber(record, cell, p);
    }
}

// Spouse links stay mutual, as the editor keeps them: a person given a spouse
// becomes that spouse's spouse, and a spouse left behind who still names the
// person names nobody. A spouse whose own spouse was set otherwise in the
// same table is an error.
static void LinkSpouses() {
    for (int32_t p = 1; p < PersonCount; ++p) {
        if (!Marks[p].FieldChanged[SpouseId]) continue;
        int32_t (*persons)[PersonFields] = ToolAfter.Persons;
        const int32_t spouse = persons[p][SpouseId];
        const int32_t former = ToolBefore.Persons[p][SpouseId];
        if (former > 0 && former < PersonCount && former != spouse && !Marks[former].FieldChanged[SpouseId] &&
            persons[former][SpouseId] == p)
            persons[former][SpouseId] = 0;
        if (spouse <= 0 || persons[p][BirthYear] <= 0 || persons[spouse][BirthYear] <= 0) continue;
        if (persons[spouse][SpouseId] == p) continue;
        if (Marks[spouse].FieldChanged[SpouseId]) {
            char rule[96], value[16];
            snprintf(rule, sizeof rule, "配偶者 %ld の配偶者も %ld にしてください（%ld）", (long)spouse, (long)p,
                     (long)persons[spouse][SpouseId]);
            snprintf(value, sizeof value, "%ld", (long)spouse);
            AddError(Marks[p].Record, Marks[p].FieldColumn[SpouseId], value, strlen(value), rule);
            continue;
        }
        const int32_t left = persons[spouse][SpouseId];
        if (left > 0 && left < PersonCount && left != p && !Marks[left].FieldChanged[SpouseId] &&
            persons[left][SpouseId] == spouse)
            persons[left][SpouseId] = 0;
        persons[spouse][SpouseId] = p;
    }
}

// A person changed in one of the editor's items is settled as the editor
// settles every person it shows: fields back into range, the current
// abilities following the base ones. Current abilities the table itself
// changed keep the table's values.
static void SettleChangedPersons() {
    for (int32_t p = 1; p < PersonCount; ++p) {
        if (!Marks[p].EditorItemChanged) continue;
        int32_t* person = ToolAfter.Persons[p];
        int32_t kept[BaseAbilityCount];
        for (int i = 0; i < BaseAbilityCount; ++i) kept[i] = person[BaseToCurrent[i][1]];
        SettlePersonRow(person);
        for (int i = 0; i < BaseAbilityCount; ++i)
            if (Marks[p].FieldChanged[BaseToCurrent[i][1]]) person[BaseToCurrent[i][1]] = kept[i];
    }
}

// A changed name must leave a full name that fits its cell, as every name
// the editor takes does.
static void CheckFullNames() {
    for (int32_t p = 1; p < PersonCount; ++p) {
        if (!Marks[p].NameChanged[0] && !Marks[p].NameChanged[1]) continue;
        char full[NameCellBytes];
        const int bytes = ComposeFullName(full, sizeof full, ToolAfter.Surnames[p], ToolAfter.GivenNames[p], NameCellBytes);
        if (bytes <= NameCellBytes - 1) continue;
        const int which = Marks[p].NameChanged[1] ? 1 : 0;
        const char* cell = which == 0 ? ToolAfter.Surnames[p] : ToolAfter.GivenNames[p];
        char rule[96], value[3 * NameCellBytes + 4];
        snprintf(rule, sizeof rule, "姓と名を合わせて %d バイトまでです（%d バイト）", NameCellBytes - 1, bytes);
        const size_t valueBytes = ExportedName(cell, value, sizeof value);
        AddError(Marks[p].Record, Marks[p].NameColumn[which], value, valueBytes, rule);
    }
}

const char* ImportError(int i) { return i >= 0 && i < ErrorCount && i < ErrorCapacity ? ErrorLines[i] : ""; }

// Reads the table at csvPath into ImportText. Returns its length, or -1 after
// saying why it cannot be read.
static long ReadTable(const char* csvPath) {
    const long length = ReadGameFile(csvPath, ImportText, ImportCapacity + 1);
    if (length < 0) {
        Say("%s を読めません", csvPath);
        return -1;
    }
    if ((size_t)length > ImportCapacity) {
        Say("%s が大きすぎます", csvPath);
        return -1;
    }
    ImportText[length] = 0;
    return length;
}

// Checks the table against ToolBefore and builds ToolAfter from it. Returns
// the number of errors (ErrorLines holds them), or -1 when the table cannot
// be read at all (already said).
int ApplyTable(const char* text, size_t length) {
    BuildToolColumns();
    memcpy(&ToolAfter, &ToolBefore, offsetof(PersonFileSet, Affinity));
    memset(Marks, 0, sizeof Marks);
    ErrorCount = 0;
    CsvRead(&Reader, text, length);
    if (!ReadHeadings()) return -1;
    int result;
    while ((result = CsvNextRecord(&Reader)) == 1) TakeRecord();
    if (result < 0) {
        Say("%d 行目のセルが多すぎるか長すぎます", Reader.Record);
        return -1;
    }
    if (ErrorCount == 0) {
        LinkSpouses();
        SettleChangedPersons();
        CheckFullNames();
    }
    return ErrorCount;
}

int ImportPersons(const char* csvPath, bool dryRun) {
    const long length = ReadTable(csvPath);
    if (length < 0) return ToolRefused;
    if (!ReadWholeSet(ToolDataFolder, &ToolBefore)) {
        WriteConsoleLine("人物ファイルを読めないため、何も書き込んでいません");
        return ToolRefused;
    }
    ReadNameTables();
    const int errors = ApplyTable(ImportText, (size_t)length);
    if (errors != 0) {
        for (int i = 0; i < errors && i < ErrorCapacity; ++i) WriteConsoleLine(ErrorLines[i]);
        if (errors > ErrorCapacity) Say("ほかに %d 件の誤りがあります", errors - ErrorCapacity);
        if (errors > 0) Say("%d 件の誤りがあるため、何も書き込んでいません", errors);
        else WriteConsoleLine("何も書き込んでいません");
        return ToolRefused;
    }
    // The affinity matrix is not in the table: the changed set keeps it.
    memcpy(ToolAfter.Affinity, ToolBefore.Affinity, sizeof ToolAfter.Affinity);
    int fields = 0;
    const int persons = ListDifferences(ToolBefore, ToolAfter, false, &fields);
    if (persons == 0) {
        WriteConsoleLine("変更はありません。何も書き込んでいません");
        return ToolOk;
    }
    Say("%d 人、%d 項目が変わります", persons, fields);
    if (dryRun) {
        WriteConsoleLine("--dry-run のため、書き込んでいません");
        return ToolOk;
    }
    return WriteChangedFiles();
}
