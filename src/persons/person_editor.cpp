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
#include "tables/tables.h"

int32_t ListRebuildFlag;

// What a left click on an item does, and how its value is shown.
enum ItemKind : int {
    SurnameItem,    // InputText into the surname, then the full name
    GivenNameItem,  // likewise for the given name
    NumberItem,     // EditValue
    GradeItem,      // +1, shown through GradeLabels
    LabelItem,      // +1, shown through one of the label lists below
    PersonItem,     // PickPerson(Argument), shown as a full name
    CastleItem,     // PickCastleOnMap, shown as a castle name
    PortraitItem,   // PickPortrait
    FormationItem,  // PickFormation, shown as a formation name
    SkillsItem,     // EditSkills; no value shown
};

// Label lists of the coded fields (Argument of a LabelItem).
enum LabelListId : int { AbilityTypeList, MainTendencyList, DesireTypeList, SpeechStyleList, DeathCauseList, SexList };

static const char* const AbilityTypeLabels[] = {"凡将", "猛将", "知将", "政治", "名将",
                                                "武芸", "忍者", "海賊", "謀将"};
static const char* const MainTendencyLabels[] = {"無し", "名声", "一能", "全能", "勢力",
                                                 "軍采", "武勇", "謀才", "政治", "武芸"};
static const char* const DesireTypeLabels[] = {"普通", "物欲", "名誉", "無欲"};
static const char* const SpeechStyleLabels[] = {"男(普通)", "女(普通)",   "男(粗野)", "女(男言葉)",
                                                "男(知的)", "女(高貴)", "男(寡黙)", "女(冷静)"};
static const char* const DeathCauseLabels[] = {"病死", "他"};
static const char* const SexLabels[] = {"男", "女"};

struct LabelList {
    const char* const* Labels;
    int Count;
};
#define LABEL_LIST(labels) {labels, (int)(sizeof labels / sizeof labels[0])}
static const LabelList LabelLists[] = {
    LABEL_LIST(AbilityTypeLabels), LABEL_LIST(MainTendencyLabels), LABEL_LIST(DesireTypeLabels),
    LABEL_LIST(SpeechStyleLabels), LABEL_LIST(DeathCauseLabels),   LABEL_LIST(SexLabels),
};
#undef LABEL_LIST

struct EditorItem {
    const char* Label;
    int X, Y;      // the button; the value is drawn on the same row
    int ValueX;
    int Kind;      // ItemKind
    int Field;     // PersonTable field (number, grade, label, person, castle, portrait, formation items)
    int Identity;  // 1: enabled for user persons only
    int Argument;  // PickPerson's argument, or the LabelListId of a LabelItem
    int Cycles;    // 1: a right click steps the value down instead of closing the screen
};

// Items 1..31 in drawing order (index + 1 is the item number).
static const EditorItem EditorItems[PersonEditorItems] = {
    {"姓", 10, 10, 40, SurnameItem, 0, 1, 0, 0},
    {"名", 150, 10, 190, GivenNameItem, 0, 1, 0, 0},
    {"軍采", 10, 40, 60, NumberItem, BaseCommand, 0, 0, 0},
    {"武勇", 10, 60, 60, NumberItem, BaseValor, 0, 0, 0},
    {"謀才", 10, 80, 60, NumberItem, BaseStrategy, 0, 0, 0},
    {"政治", 10, 100, 60, NumberItem, BasePolitics, 0, 0, 0},
    {"武芸", 10, 120, 60, NumberItem, BaseMartialArts, 0, 0, 0},
    {"足軽", 110, 40, 160, GradeItem, BaseInfantryGrade, 0, 0, 1},
    {"騎馬", 110, 60, 160, GradeItem, BaseCavalryGrade, 0, 0, 1},
    {"弓兵", 110, 80, 160, GradeItem, BaseArcheryGrade, 0, 0, 1},
    {"鉄砲", 110, 100, 160, GradeItem, BaseGunGrade, 0, 0, 1},
    {"水軍", 110, 120, 160, GradeItem, BaseNavyGrade, 0, 0, 1},
    {"体力", 10, 140, 60, NumberItem, BaseStamina, 0, 0, 0},
    {"能力型", 10, 170, 60, LabelItem, AbilityType, 0, AbilityTypeList, 1},
    {"主傾向", 110, 170, 160, LabelItem, MainTendency, 0, MainTendencyList, 1},
    {"欲型", 10, 190, 60, LabelItem, DesireType, 0, DesireTypeList, 1},
    {"口調", 110, 190, 160, LabelItem, SpeechStyle, 0, SpeechStyleList, 1},
    {"義理", 10, 220, 60, NumberItem, Duty, 0, 0, 0},
    {"野心", 110, 220, 160, NumberItem, Ambition, 0, 0, 0},
    {"生年", 10, 250, 60, NumberItem, BirthYear, 1, 0, 0},
    {"没年", 110, 250, 160, NumberItem, DeathYear, 1, 0, 0},
    {"死因", 10, 270, 60, LabelItem, DeathCause, 1, DeathCauseList, 0},
    {"性別", 110, 270, 160, LabelItem, Sex, 1, SexList, 0},
    {"父親", 10, 300, 60, PersonItem, FatherId, 1, 0, 0},
    {"母親", 10, 320, 60, PersonItem, MotherId, 1, 1, 0},
    {"義親", 10, 340, 60, PersonItem, AdoptiveParentId, 1, 99, 0},
    {"出身", 10, 360, 60, CastleItem, OriginCastleId, 1, 0, 0},
    {"通常絵", 10, 390, 60, PortraitItem, Portrait, 0, 0, 0},
    {"合戦絵", 110, 390, 160, PortraitItem, BattlePortrait, 0, 0, 0},
    {"陣形", 300, 40, 350, FormationItem, FormationId, 0, 0, 0},
    {"技能", 300, 60, 0, SkillsItem, 0, 0, 0, 0},
};

// The range of every field the editor changes, restored each frame: a
// bounded field is set to the bound it passed, a cyclic one wraps to the
// other end, a toggle goes to Low from above and is left alone below.
enum RangeKind : int { Bounded, Cyclic, Toggle };
struct FieldRange {
    int Field;
    int32_t Low, High;
    int Kind;
};
static const FieldRange FieldRanges[] = {
    {BaseCommand, 0, 150, Bounded},      {BaseValor, 0, 150, Bounded},        {BaseStrategy, 0, 150, Bounded},
    {BasePolitics, 0, 150, Bounded},     {BaseMartialArts, 0, 150, Bounded},  {BaseStamina, 0, 350, Bounded},
    {BaseInfantryGrade, 0, 15, Cyclic},  {BaseCavalryGrade, 0, 15, Cyclic},   {BaseArcheryGrade, 0, 15, Cyclic},
    {BaseGunGrade, 0, 15, Cyclic},       {BaseNavyGrade, 0, 15, Cyclic},      {AbilityType, 0, 8, Cyclic},
    {MainTendency, 0, 9, Cyclic},        {DesireType, 0, 3, Cyclic},          {SpeechStyle, 0, 7, Cyclic},
    {Duty, 0, 10, Bounded},              {Ambition, 0, 10, Bounded},          {BirthYear, 0, 9999, Bounded},
    {DeathYear, 0, 9999, Bounded},       {DeathCause, 0, 1, Toggle},          {Sex, 0, 1, Toggle},
};

// Base ability -> current ability.
static const int BaseToCurrent[][2] = {
    {BaseCommand, Command},           {BaseValor, Valor},           {BaseStrategy, Strategy},
    {BasePolitics, Politics},         {BaseInfantryGrade, InfantryGrade}, {BaseCavalryGrade, CavalryGrade},
    {BaseArcheryGrade, ArcheryGrade}, {BaseGunGrade, GunGrade},     {BaseNavyGrade, NavyGrade},
    {BaseMartialArts, MartialArts},   {BaseStamina, Stamina},
};

static bool IsPersonSlot(int32_t id) { return id > 0 && id < PersonCount; }

// Draws the value of one item after its button. Whatever a file holds, a
// value that indexes a table or a label list is looked up only inside it,
// and shows nothing otherwise.
static void DrawItemValue(const EditorItem& item, int32_t personId) {
    const int32_t* person = PersonTable[personId];
    const int x = item.ValueX, y = item.Y;
    switch (item.Kind) {
    case SurnameItem: PutName(BackBuffer, x, y, SurnameTable[personId]); break;
    case GivenNameItem: PutName(BackBuffer, x, y, GivenNameTable[personId]); break;
    case NumberItem:
    case PortraitItem: PutNumber(BackBuffer, x, y, person[item.Field]); break;
    case GradeItem: {
        const int32_t grade = person[item.Field];
        if (grade >= 0 && grade < (int32_t)(sizeof GradeLabels / sizeof GradeLabels[0]))
            PutCell(BackBuffer, x, y, GradeLabels[grade], (int)sizeof GradeLabels[grade]);
        break;
    }
    case LabelItem: {
        const LabelList& list = LabelLists[item.Argument];
        const int32_t value = person[item.Field];
        if (value >= 0 && value < list.Count) PutText(BackBuffer, x, y, list.Labels[value]);
        break;
    }
    case PersonItem: {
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
        const EditorItem& item = EditorItems[i];
        const int disabled = item.Identity && !userPerson ? ButtonGreyed : ButtonEnabled;
        if (TextButton(BackBuffer, item.X, item.Y, item.Label, disabled)) hovered = i + 1;
        DrawItemValue(item, personId);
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
    if (!IsPersonSlot(personId)) return;
    int32_t* person = PersonTable[personId];
    for (const FieldRange& range : FieldRanges) {
        int32_t& value = person[range.Field];
        if (value < range.Low) {
            if (range.Kind == Bounded) value = range.Low;
            if (range.Kind == Cyclic) value = range.High;
        } else if (value > range.High) {
            value = range.Kind == Bounded ? range.High : range.Low;
        }
    }
    for (const auto& pair : BaseToCurrent) person[pair[1]] = person[pair[0]];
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
static void RunItem(const EditorItem& item, int32_t personId) {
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
    case PersonItem: result = PickPerson(item.Argument); break;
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
            if (hovered && EditorItems[hovered - 1].Cycles)
                StepField(personId, EditorItems[hovered - 1].Field, -1);
            else
                closing = true;
        } else if (InputEvent == InputLeftButton && hovered) {
            RunItem(EditorItems[hovered - 1], personId);
        }
        SettlePersonFields(personId);
        EndFrame();
    }
    if (enteredEmpty && PersonTable[personId][BirthYear] > 0) ListRebuildFlag = 1;
}
