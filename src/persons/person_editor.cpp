// The person editor. Every change goes straight into the person tables; the
// screen keeps no copy, so there is nothing to confirm or undo. Each frame
// the fields are brought back into range and the current abilities follow
// the base abilities, so merely opening a person settles its record.
#include "persons/person_editor.h"

#include <cstdint>
#include <cstring>

#include "castlemap/castle_map.h"
#include "persons/pickers.h"
#include "persons/portrait.h"
#include "relations/kinship.h"
#include "shell/draw.h"
#include "shell/input_text.h"
#include "shell/shell.h"
#include "shell/value_editor.h"
#include "store/store.h"
#include "tables/person_items.h"
#include "tables/tables.h"

int32_t ListRebuildFlag;

// Where each item of PersonItems is drawn (the button, and the value on the
// same row), and whether a right click on it steps its value down instead of
// closing the screen (the five grades and the label lists of items 14..17).
struct ItemPlace {
    int X, Y;
    int ValueX;
    int Cycles;
};
static const ItemPlace ItemPlaces[PersonEditorItems] = {
    {10, 10, 40, 0},    {150, 10, 190, 0},  {10, 40, 60, 0},    {10, 60, 60, 0},    {10, 80, 60, 0},
    {10, 100, 60, 0},   {10, 120, 60, 0},   {110, 40, 160, 1},  {110, 60, 160, 1},  {110, 80, 160, 1},
    {110, 100, 160, 1}, {110, 120, 160, 1}, {10, 140, 60, 0},   {10, 170, 60, 1},   {110, 170, 160, 1},
    {10, 190, 60, 1},   {110, 190, 160, 1}, {10, 220, 60, 0},   {110, 220, 160, 0}, {10, 250, 60, 0},
    {110, 250, 160, 0}, {10, 270, 60, 0},   {110, 270, 160, 0}, {10, 300, 60, 0},   {10, 320, 60, 0},
    {10, 340, 60, 0},   {10, 360, 60, 0},   {10, 390, 60, 0},   {110, 390, 160, 0}, {300, 40, 350, 0},
    {300, 60, 0, 0},
};

static bool IsPersonSlot(int32_t id) { return id > 0 && id < PersonCount; }

// Draws the value of one item after its button. Whatever a file holds, a
// value that indexes a table or a label list is looked up only inside it,
// and shows nothing otherwise.
static void DrawItemValue(const PersonItemInfo& item, const ItemPlace& place, int32_t personId) {
    const int32_t* person = PersonTable[personId];
    const int x = place.ValueX, y = place.Y;
    switch (item.Kind) {
    case SurnameItem: PutName(BackBuffer, x, y, SurnameTable[personId]); break;
    case GivenNameItem: PutName(BackBuffer, x, y, GivenNameTable[personId]); break;
    case NumberItem:
    case PortraitItem: PutNumber(BackBuffer, x, y, person[item.Field]); break;
    case GradeItem: PutGrade(BackBuffer, x, y, person[item.Field]); break;
    case LabelItem: {
        const char* label = PersonItemValueLabel(item, person[item.Field]);
        if (label) PutText(BackBuffer, x, y, label);
        break;
    }
    case PersonLinkItem: {
        // Row 0 holds the dashes of "nobody"; rows past the persons are spare.
        const int32_t other = person[item.Field];
        if (other >= 0 && other < PersonCount) PutName(BackBuffer, x, y, FullNameTable[other]);
        break;
    }
    case CastleItem: {
        const int32_t castle = person[item.Field];
        if (castle >= 0 && castle < CastleRows) PutName(BackBuffer, x, y, CastleTable.Name[castle]);
        break;
    }
    case FormationItem: {
        const int32_t formation = person[item.Field];
        if (formation >= 0 && formation < FormationRows) PutName(BackBuffer, x, y, FormationTable.Name[formation]);
        break;
    }
    default: break;
    }
}

int DrawPersonEditor(int32_t personId, int userPerson) {
    int hovered = 0;
    ClearScreen();
    if (!IsPersonSlot(personId)) return 0;
    for (int i = 0; i < PersonEditorItems; ++i) {
        const PersonItemInfo& item = PersonItems[i];
        const ItemPlace& place = ItemPlaces[i];
        const int disabled = item.Identity && !userPerson ? ButtonGreyed : ButtonEnabled;
        if (TextButton(BackBuffer, place.X, place.Y, item.Label, disabled)) hovered = i + 1;
        DrawItemValue(item, place, personId);
    }
    return hovered;
}

// field + delta without overflow; the range rules then wrap or bound it.
static void StepField(int32_t personId, int field, int delta) {
    int32_t& value = PersonTable[personId][field];
    const int64_t next = (int64_t)value + delta;
    value = next > INT32_MAX ? INT32_MAX : next < INT32_MIN ? INT32_MIN : (int32_t)next;
}

void SettlePersonFields(int32_t personId) {
    if (IsPersonSlot(personId)) SettlePersonRow(PersonTable[personId]);
}

// A name item: a confirmed prompt replaces the name (an empty text empties
// it) and rebuilds the full name; a cancelled one keeps the name.
static void EditName(char (&cell)[PersonRows][NameCellBytes], int32_t personId) {
    char typed[InputTextCapacity];
    if (InputText(typed, 12) != 1 || QuitFlag) return;
    // The typed text is at most 11 bytes and its terminator, so it fits the
    // cell; the bytes behind the terminator stay as they were.
    memcpy(cell[personId], typed, strlen(typed) + 1);
    BuildFullName(personId);
}

// Carries out a left click on an item. Sub-screens run their own frames and
// return here; what they return is stored as it comes (a picker left with a
// right click gives 0, which clears the field), except when the window was
// closed meanwhile, as the program is then ending without acting.
static void RunItem(const PersonItemInfo& item, int32_t personId) {
    int32_t* person = PersonTable[personId];
    int32_t result = 0;
    switch (item.Kind) {
    case SurnameItem: EditName(SurnameTable, personId); return;
    case GivenNameItem: EditName(GivenNameTable, personId); return;
    case NumberItem:
        // The panel is given the field's value, which a cancel returns.
        result = EditValue(person[item.Field]);
        break;
    case GradeItem:
    case LabelItem: StepField(personId, item.Field, 1); return;
    case PersonLinkItem: result = PickPerson(item.Argument); break;
    case CastleItem: result = PickCastleOnMap(); break;
    case PortraitItem: result = PickPortrait(); break;
    case FormationItem: result = PickFormation(); break;
    case SkillsItem: EditSkills(); return;
    default: return;
    }
    if (!QuitFlag) person[item.Field] = result;
}

void EditPerson() {
    const int32_t personId = CurrentPersonId;
    if (!IsPersonSlot(personId)) return;
    // The editor changes person rows and its pickers show the kinship: the
    // start-up derivation must be finished by now.
    AwaitKinship();
    const int userPerson = IsUserPerson(personId) ? 1 : 0;
    // A user slot opened empty (birth year 0) that leaves with a birth year
    // has come into use: the person list, built before, must be made again
    // to show it. Any other change leaves the list as the user arranged it
    // until the next 人物編集.
    const bool enteredEmpty = userPerson && PersonTable[personId][BirthYear] == 0;

    bool closing = false;
    while (!closing && NextFrame()) {
        const int hovered = DrawPersonEditor(personId, userPerson);
        PresentFrame();
        if (InputEvent == InputRightButton) {
            if (hovered && ItemPlaces[hovered - 1].Cycles)
                StepField(personId, PersonItems[hovered - 1].Field, -1);
            else
                closing = true;
        } else if (InputEvent == InputLeftButton && hovered) {
            RunItem(PersonItems[hovered - 1], personId);
        }
        SettlePersonFields(personId);
        EndFrame();
    }
    if (enteredEmpty && PersonTable[personId][BirthYear] > 0) ListRebuildFlag = 1;
}
