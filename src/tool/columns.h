// The columns of rostertool's person table: the person's number, the names
// and the person editor's items under the editor's own labels and in its
// order, then every other field of the person files headed by its number.
// Where the screens show a value by name (a grade, a label, a person, a
// castle, a formation, a skill) a display column follows the value; display
// columns are written by export and ignored by import.
//
// Headers are CP932 text. The rules an imported value must keep are the
// editor's range rules and the bounds of the tables a value refers to.
#pragma once

#include <cstdint>

#include "store/person_files.h"

// Which cell of a person a column holds.
enum ColumnSource : int {
    NumberSource,     // the person's number (slot)
    SurnameSource,    // SurnameTable cell
    GivenNameSource,  // GivenNameTable cell
    FieldSource,      // PersonTable field Index
    SkillSource,      // PersonSkillTable entry Index
    ItemSource,       // PersonItemTable entry Index
    DisplaySource,    // the display text of the column before it
};

// How a value is shown by name (display columns) and which table it refers to.
enum ColumnShow : int {
    ShowNothing,
    ShowGrade,      // GradeTexts
    ShowLabel,      // a label list of the editor (Argument)
    ShowPerson,     // the full name of a person
    ShowCastle,     // CastleTable name
    ShowFormation,  // FormationTable name
    ShowSkill,      // SkillTable name
    ShowItem,       // ItemTable name
};

struct ToolColumn {
    char Header[24];  // CP932
    int Source;       // ColumnSource
    int Index;        // field or entry
    int Show;         // ColumnShow
    int Argument;     // LabelListId of ShowLabel
};

constexpr int ToolColumnCapacity = 256;
extern ToolColumn ToolColumns[ToolColumnCapacity];
extern int ToolColumnCount;

// Fills ToolColumns (once; later calls do nothing).
void BuildToolColumns();

// What an imported value of a column must keep.
enum RuleKind : int {
    NoRule,
    RangeRule,       // an editor range rule: Low..High
    PersonRule,      // a person number Low..High, not the person itself
    TableRule,       // a row of a table: Low..High
};
struct ValueRule {
    int Kind;  // RuleKind
    int32_t Low, High;
};
// The rule of a value column.
ValueRule ColumnRule(const ToolColumn& column);

// The value of a numeric column (field, skill or item) of person p.
int32_t ColumnValue(const PersonFileSet& set, const ToolColumn& column, int32_t p);
int32_t* ColumnCell(PersonFileSet& set, const ToolColumn& column, int32_t p);

// The display text (CP932) of value as column shows it, into out (at least
// NameCellBytes bytes); "" when the value shows no name. Person names come
// from set.
void ColumnDisplay(const PersonFileSet& set, const ToolColumn& column, int32_t value, char* out);

// The full name of person p of a set, cut to a name cell as the screens show
// it ("－－－－－－－－" for 0, "" outside 1..1999), into out (NameCellBytes).
void SetFullName(const PersonFileSet& set, int32_t p, char* out);

// The column whose header is text (CP932), or -1.
int FindToolColumn(const char* header);

// The label under which a person field, a skill entry or an item entry is
// shown (the header of its value column), into out (24 bytes).
void FieldLabel(int source, int index, char* out);
