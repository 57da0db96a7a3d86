// The items of the person editor without their screen: label, what kind of
// value each holds, the field it edits, and the range rules that keep the
// edited fields valid. The editor draws and runs them; rostertool heads its
// columns with the same labels and checks imported values by the same rules.
#pragma once

#include <cstdint>

#include "tables/tables.h"

// What an item holds, and how a click on it changes it.
enum PersonItemKind : int {
    SurnameItem,     // text typed into the surname, then the full name
    GivenNameItem,   // likewise for the given name
    NumberItem,      // a number typed on the keypad panel
    GradeItem,       // +1/-1, shown through GradeLabels
    LabelItem,       // +1 (-1), shown through one of the label lists below
    PersonLinkItem,  // a person picked from a list, shown as a full name
    CastleItem,      // a castle picked on the map, shown as a castle name
    PortraitItem,    // a portrait number 0..PortraitCount
    FormationItem,   // a formation picked from a list, shown as its name
    SkillsItem,      // the skills panel; no value of its own
};

// The grades 0..15 as shown: "G", "G+", "F" .. "S+" (GradeLabels holds the
// same texts once the store has filled its label tables).
constexpr int GradeCount = 16;
extern const char* const GradeTexts[GradeCount];

// Label lists of the coded fields (Argument of a LabelItem).
enum LabelListId : int { AbilityTypeList, MainTendencyList, DesireTypeList, SpeechStyleList, DeathCauseList, SexList };

struct LabelList {
    const char* const* Labels;
    int Count;
};
extern const LabelList PersonLabelLists[];

struct PersonItemInfo {
    const char* Label;
    int Kind;      // PersonItemKind
    int Field;     // PersonTable field (all kinds but the names and the skills)
    int Identity;  // 1: only user persons may change it in the editor
    int Argument;  // the parent picker's argument, or the LabelListId of a LabelItem
};

// The editor's items 1..31 in its order (index + 1 is the item number).
constexpr int PersonEditorItems = 31;
extern const PersonItemInfo PersonItems[PersonEditorItems];

// The number of portraits a portrait item chooses from (1..PortraitCount; 0
// is none).
constexpr int PortraitCount = 33;

// The range rules: a bounded field is set to the bound it passed, a cyclic
// one wraps to the other end, a toggle goes to Low from above and is left
// alone below.
enum RangeKind : int { Bounded, Cyclic, Toggle };
struct FieldRange {
    int Field;
    int32_t Low, High;
    int Kind;  // RangeKind
};
constexpr int PersonFieldRangeCount = 21;
extern const FieldRange PersonFieldRanges[PersonFieldRangeCount];
// The range rule of a PersonTable field, or null when it has none.
const FieldRange* FindFieldRange(int field);

// The eleven base abilities and the current abilities that follow them.
constexpr int BaseAbilityCount = 11;
extern const int BaseToCurrent[BaseAbilityCount][2];

// What the editor does to a person's row in every frame it shows the
// person: every ranged field brought back into range, then the current
// abilities set to the base ones. person is a whole PersonTable row.
void SettlePersonRow(int32_t* person);

// The label a value of a grade or label item is shown with, or null when the
// value lies outside its list (the screen then shows nothing).
const char* PersonItemValueLabel(const PersonItemInfo& item, int32_t value);

// The labels of the skill slots 0..13 as the skills panel arranges them
// ("特技１".."特技６", "戦術１".."戦術５", "秘技１".."秘技３").
constexpr int ShownSkillSlots = SpecialSkillCount + TacticCount + SecretArtCount;
extern const char* const SkillSlotLabels[ShownSkillSlots];
