// The person table's columns and the rules of their values.
#include "tool/columns.h"

#include <cstdio>
#include <cstring>

#include "tables/person_items.h"
#include "text/text.h"

// Filled in order by BuildToolColumns; ToolColumnCount is the number of entries in use and also
// tells that the table is already built.
ToolColumn ToolColumns[ToolColumnCapacity];
int ToolColumnCount;

// The text a display column's header adds to its value column's header.
static const char DisplaySuffix[] = "(表示)";

// Appends at ToolColumnCount and returns a reference to the new entry. A header of 24 bytes or
// more is cut to 23 bytes and terminated, on a byte boundary.
static ToolColumn& AddColumn(const char* header, int source, int index, int show, int argument) {
    ToolColumn& column = ToolColumns[ToolColumnCount++];
    // Every heading is a short label: none comes near the cell's size.
    size_t length = strlen(header);
    if (length >= sizeof column.Header) length = sizeof column.Header - 1;
    memcpy(column.Header, header, length);
    column.Header[length] = 0;
    column.Source = source;
    column.Index = index;
    column.Show = show;
    column.Argument = argument;
    return column;
}

// A value column, and its display column when its value shows a name.
static void AddValueColumn(const char* header, int source, int index, int show, int argument) {
    // Adds the value column; when the value shows a name, adds a display column right after it.
    // The display column keeps the same Index, Show and Argument, so ColumnDisplay can render the
    // value column's number. Its DisplaySource makes ColumnCell return null for it.
    AddColumn(header, source, index, show, argument);
    if (show == ShowNothing) return;
    // Sized for header plus suffix; AddColumn then cuts the joined text to 23 bytes.
    char display[2 * sizeof ToolColumn::Header];
    snprintf(display, sizeof display, "%s%s", header, DisplaySuffix);
    AddColumn(display, DisplaySource, index, show, argument);
}

// Item kinds not listed here get ShowNothing, so AddValueColumn gives them no display column.
static int ShowOfItem(const PersonItemInfo& item) {
    switch (item.Kind) {
    case GradeItem: return ShowGrade;
    case LabelItem: return ShowLabel;
    case PersonLinkItem: return ShowPerson;
    case CastleItem: return ShowCastle;
    case FormationItem: return ShowFormation;
    default: return ShowNothing;
    }
}

void FieldLabel(int source, int index, char* out) {
    if (source == FieldSource) {
        // Surname, given name and skills items are skipped because their Field does not name a
        // person field. The first other item with this Field gives the label.
        for (const PersonItemInfo& item : PersonItems)
            if (item.Kind != SurnameItem && item.Kind != GivenNameItem && item.Kind != SkillsItem && item.Field == index) {
                snprintf(out, sizeof ToolColumn::Header, "%s", item.Label);
                return;
            }
        // A field that no item shows is headed by its number, e.g. index 5 gives "5".
        snprintf(out, sizeof ToolColumn::Header, "%d", index);
    } else if (source == SkillSource) {
        // Shown skill slots use the editor's slot labels; later entries get "技能" plus the entry
        // number.
        if (index >= 0 && index < ShownSkillSlots)
            snprintf(out, sizeof ToolColumn::Header, "%s", SkillSlotLabels[index]);
        else
            snprintf(out, sizeof ToolColumn::Header, "技能%d", index);
    } else if (source == ItemSource) {
        snprintf(out, sizeof ToolColumn::Header, "所持品%d", index);
    } else if (source == SurnameSource) {
        // The name headers are taken from the first two PersonItems entries.
        snprintf(out, sizeof ToolColumn::Header, "%s", PersonItems[0].Label);
    } else if (source == GivenNameSource) {
        snprintf(out, sizeof ToolColumn::Header, "%s", PersonItems[1].Label);
    } else {
        // NumberSource, and any other source, gets "番号".
        snprintf(out, sizeof ToolColumn::Header, "番号");
    }
}

void BuildToolColumns() {
    // Returning once built keeps repeated callers (FindToolColumn, check) from appending
    // duplicates.
    if (ToolColumnCount > 0) return;
    char header[sizeof ToolColumn::Header];
    // The number column is always first, then the items in PersonItems order.
    FieldLabel(NumberSource, 0, header);
    AddColumn(header, NumberSource, 0, ShowNothing, 0);
    // Marks the fields an item already heads, so the loop below adds every other field exactly
    // once.
    bool shownField[PersonFields] = {};
    for (const PersonItemInfo& item : PersonItems) {
        switch (item.Kind) {
        case SurnameItem: AddColumn(item.Label, SurnameSource, 0, ShowNothing, 0); break;
        case GivenNameItem: AddColumn(item.Label, GivenNameSource, 0, ShowNothing, 0); break;
        // The skills item expands in place into one value and display pair per shown slot.
        case SkillsItem:
            for (int slot = 0; slot < ShownSkillSlots; ++slot)
                AddValueColumn(SkillSlotLabels[slot], SkillSource, slot, ShowSkill, 0);
            break;
        default:
            AddValueColumn(item.Label, FieldSource, item.Field, ShowOfItem(item), item.Argument);
            // Requires item.Field to lie in 0..PersonFields-1.
            shownField[item.Field] = true;
            break;
        }
    }
    for (int field = 0; field < PersonFields; ++field) {
        if (shownField[field]) continue;
        FieldLabel(FieldSource, field, header);
        AddValueColumn(header, FieldSource, field, ShowNothing, 0);
    }
    // Skill entries beyond the shown slots follow the fields, with no display column.
    for (int entry = ShownSkillSlots; entry < PersonSkillSlots; ++entry) {
        FieldLabel(SkillSource, entry, header);
        AddValueColumn(header, SkillSource, entry, ShowNothing, 0);
    }
    for (int entry = 0; entry < PersonItemSlots; ++entry) {
        FieldLabel(ItemSource, entry, header);
        // Only entries below ItemSlotCount get a display column naming the item.
        AddValueColumn(header, ItemSource, entry, entry < ItemSlotCount ? ShowItem : ShowNothing, 0);
    }
}

// Builds first, then compares headers byte for byte; the first match wins.
int FindToolColumn(const char* header) {
    BuildToolColumns();
    for (int i = 0; i < ToolColumnCount; ++i)
        if (strcmp(ToolColumns[i].Header, header) == 0) return i;
    return -1;
}

ValueRule ColumnRule(const ToolColumn& column) {
    // A hidden skill or item entry has no rule; a shown one must be a row in use.
    if (column.Source == SkillSource)
        return column.Index < ShownSkillSlots ? ValueRule{TableRule, 0, SkillRowsInUse - 1} : ValueRule{NoRule, 0, 0};
    if (column.Source == ItemSource)
        return column.Index < ItemSlotCount ? ValueRule{TableRule, 0, ItemRowsInUse - 1} : ValueRule{NoRule, 0, 0};
    // Number, names and display columns carry no rule.
    if (column.Source != FieldSource) return {NoRule, 0, 0};
    // An editor range rule takes precedence over the link and table cases below for the same
    // field.
    if (const FieldRange* range = FindFieldRange(column.Index)) return {RangeRule, range->Low, range->High};
    switch (column.Index) {
    case FatherId:
    case MotherId:
    case AdoptiveParentId:
    // A person link may be 0..PersonCount-1.
    case SpouseId: return {PersonRule, 0, PersonCount - 1};
    case OriginCastleId: return {TableRule, 0, CastleRowsInUse - 1};
    case FormationId: return {TableRule, 0, FormationRowsInUse - 1};
    case Portrait:
    // The high end is PortraitCount itself, inclusive.
    case BattlePortrait: return {RangeRule, 0, PortraitCount};
    default: return {NoRule, 0, 0};
    }
}

// Points into set for numeric sources; returns null for number, names and display. p must already
// be a valid person index.
int32_t* ColumnCell(PersonFileSet& set, const ToolColumn& column, int32_t p) {
    switch (column.Source) {
    case FieldSource: return &set.Persons[p][column.Index];
    case SkillSource: return &set.Skills[p][column.Index];
    case ItemSource: return &set.Items[p][column.Index];
    default: return nullptr;
    }
}

int32_t ColumnValue(const PersonFileSet& set, const ToolColumn& column, int32_t p) {
    // const_cast only reuses ColumnCell; the cell is read, not written.
    const int32_t* cell = ColumnCell(const_cast<PersonFileSet&>(set), column, p);
    // Columns with no cell read as 0.
    return cell ? *cell : 0;
}

void SetFullName(const PersonFileSet& set, int32_t p, char* out) {
    out[0] = 0;
    // Person 0 shows the dash row; a negative p or one at or above PersonCount leaves "".
    if (p == 0)
        strcpy(out, "－－－－－－－－");
    else if (p > 0 && p < PersonCount)
        ComposeFullName(out, NameCellBytes, set.Surnames[p], set.GivenNames[p], NameCellBytes);
}

void ColumnDisplay(const PersonFileSet& set, const ToolColumn& column, int32_t value, char* out) {
    out[0] = 0;
    switch (column.Show) {
    case ShowGrade:
    case ShowLabel: {
        // Builds a temporary item of the matching kind, with the column's Argument, so
        // PersonItemValueLabel can find the label; a null label leaves "".
        PersonItemInfo item = {"", column.Show == ShowGrade ? GradeItem : LabelItem, 0, 0, column.Argument};
        const char* label = PersonItemValueLabel(item, value);
        if (label) snprintf(out, NameCellBytes, "%s", label);
        break;
    }
    case ShowPerson: SetFullName(set, value, out); break;
    case ShowCastle:
        if (value >= 0 && value < CastleRowsInUse) CopyCellText(out, NameCellBytes, CastleTable.Name[value], NameCellBytes);
        break;
    case ShowFormation:
        if (value >= 0 && value < FormationRowsInUse)
            CopyCellText(out, NameCellBytes, FormationTable.Name[value], NameCellBytes);
        break;
    case ShowSkill:
        // Skill names are bounded by SkillRows, the table's full row count, not a rows-in-use
        // count.
        if (value >= 0 && value < SkillRows) CopyCellText(out, NameCellBytes, SkillTable.Name[value], NameCellBytes);
        break;
    case ShowItem:
        if (value >= 0 && value < ItemRowsInUse) CopyCellText(out, NameCellBytes, ItemTable.Name[value], NameCellBytes);
        break;
    default: break;
    }
}
