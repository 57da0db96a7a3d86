// The parent, formation and skill pickers and the skills panel.
#include "persons/pickers.h"

#include <cstring>

#include "relations/kinship.h"
#include "shell/draw.h"
#include "shell/shell.h"

namespace {

// The lists live for one call of their picker; they are kept here rather
// than on the stack because the person list is large and screens nest.
PersonListEntry ParentList[PersonListCapacity];
BrowserEntry FormationList[FormationListCapacity];
BrowserEntry SkillList[SkillListCapacity];

// Skills that are never offered for a slot, whatever their fields.
constexpr int32_t UnofferedSkills[] = {19, 62, 63, 65, 187, 201, 202, 203};
constexpr int32_t HighestListGroup = 11;

int32_t LastPageFor(int32_t count, int32_t perPage) { return count > 0 ? (count - 1) / perPage : 0; }

bool IsUnofferedSkill(int32_t skill) {
    for (int32_t unoffered : UnofferedSkills)
        if (skill == unoffered) return true;
    return false;
}

bool TypeFitsCategory(int32_t type, int32_t category) {
    switch (category) {
    case SpecialSkillSlots: return type == 0;
    case TacticSlots: return type == 1 || type == 4;
    case SecretArtSlots: return type == 2;
    default: return false;
    }
}

// Whether p is a child, an adopted child or a spouse of the edited person,
// who cannot become its adoptive parent.
bool IsCloseFamily(int32_t edited, int32_t p) {
    const int32_t* candidate = PersonTable[p];
    if (candidate[FatherId] == edited || candidate[MotherId] == edited || candidate[AdoptiveParentId] == edited ||
        candidate[SpouseId] == edited)
        return true;
    return PersonTable[edited][SpouseId] == p;
}

struct PanelSlot {
    int X, Y;
    int Slot;  // PersonSkillTable slot
};

// The 14 slots in three columns under their headings.
constexpr PanelSlot PanelSlots[SkillsPanelSlots] = {
    {30, 60, SpecialSkill1},      {30, 80, SpecialSkill1 + 1},  {30, 100, SpecialSkill1 + 2},
    {30, 120, SpecialSkill1 + 3}, {30, 140, SpecialSkill1 + 4}, {30, 160, SpecialSkill1 + 5},
    {180, 60, Tactic1},           {180, 80, Tactic1 + 1},       {180, 100, Tactic1 + 2},
    {180, 120, Tactic1 + 3},      {180, 140, Tactic1 + 4},
    {330, 60, SecretArt1},        {330, 80, SecretArt1 + 1},    {330, 100, SecretArt1 + 2},
};

}  // namespace

int32_t ListParentCandidates(int32_t sex, PersonListEntry* entries) {
    memset(entries, 0, sizeof(PersonListEntry) * PersonListCapacity);
    const int32_t edited = CurrentPersonId;
    AwaitKinship();
    // Relations are read only for a person row; without one they stay 0.
    const bool editedIsPerson = IsPersonIndex(edited);
    int32_t count = 0;
    for (int32_t p = 1; p < PersonCount; ++p) {
        if (p == edited || !IsSlotInUse(p)) continue;
        if (sex == AnySex) {
            if (editedIsPerson && IsCloseFamily(edited, p)) continue;
        } else if (PersonTable[p][Sex] != sex) {
            continue;
        }
        int32_t* entry = entries[count++];
        entry[0] = p;
        if (editedIsPerson) {
            entry[2] = AffinityMatrix[edited][p];
            entry[3] = AcquaintanceOf(edited, p);
            entry[4] = KinshipMatrix[edited][p];
        }
    }
    return count;
}

int32_t PickPerson(int32_t sex) {
    const int32_t count = ListParentCandidates(sex, ParentList);
    BrowserPage page = {0, LastPageFor(count, PersonListRowsPerPage)};
    int32_t view = 1;
    return BrowsePersons(ParentList, &page, &view);
}

int32_t ListFormations(BrowserEntry* entries) {
    memset(entries, 0, sizeof(BrowserEntry) * FormationListCapacity);
    int32_t count = 0;
    for (int32_t f = 1; f < FormationRowsInUse; ++f)
        if (FormationTable.Param[f][UnitPriority] > 0) entries[count++][0] = f;
    return count;
}

int32_t PickFormation() {
    const int32_t count = ListFormations(FormationList);
    // Every listed formation can be reached: the pages run to the last one.
    BrowserPage page = {0, LastPageFor(count, FormationsPerPage)};
    const int32_t chosen = BrowseFormations(FormationList, &page);
    return chosen < 0 ? 0 : chosen > FormationRowsInUse - 1 ? FormationRowsInUse - 1 : chosen;
}

int32_t ListSkills(int32_t slotCategory, BrowserEntry* entries) {
    memset(entries, 0, sizeof(BrowserEntry) * SkillListCapacity);
    int32_t count = 0;
    for (int32_t group = HighestListGroup; group >= 0; --group) {
        for (int32_t s = 1; s < SkillRowsInUse; ++s) {
            const int32_t* skill = SkillTable.Param[s];
            if (skill[SkillListGroup] != group || skill[SkillEffect1] <= 0 || skill[SkillRank] == 0) continue;
            if (IsUnofferedSkill(s) || !TypeFitsCategory(skill[SkillType], slotCategory)) continue;
            entries[count++][0] = s;
        }
    }
    return count;
}

int32_t PickSkill(int32_t slotCategory) {
    const int32_t count = ListSkills(slotCategory, SkillList);
    BrowserPage page = {0, LastPageFor(count, SkillsPerPage)};
    return BrowseSkills(SkillList, &page);
}

int32_t SkillSlotCategoryOf(int slot) {
    if (slot >= SecretArt1) return SecretArtSlots;
    if (slot >= Tactic1) return TacticSlots;
    return SpecialSkillSlots;
}

int DrawSkillsPanel() {
    int hovered = -1;
    ClearScreen();
    const int32_t person = CurrentPersonId;
    if (!IsPersonRow(person)) return hovered;
    PutName(BackBuffer, 40, 10, SurnameTable[person]);
    PutName(BackBuffer, 140, 10, GivenNameTable[person]);
    PutText(BackBuffer, 30, 40, "特技");
    PutText(BackBuffer, 180, 40, "戦術");
    PutText(BackBuffer, 330, 40, "秘技");
    for (const PanelSlot& place : PanelSlots) {
        const int32_t skill = PersonSkillTable[person][place.Slot];
        // A slot holding no row of the skill table shows no name, but stays a
        // button so that it can be set again.
        const int over = skill >= 0 && skill < SkillRows ? NameButton(BackBuffer, place.X, place.Y, SkillTable.Name[skill], ButtonEnabled)
                                                         : TextButton(BackBuffer, place.X, place.Y, "", ButtonEnabled);
        if (over) hovered = place.Slot;
    }
    return hovered;
}

void EditSkills() {
    while (NextFrame()) {
        const int slot = DrawSkillsPanel();
        PresentFrame();
        if (InputEvent == InputRightButton || !IsPersonRow(CurrentPersonId)) return;
        if (InputEvent == InputLeftButton && slot >= 0) {
            const int32_t chosen = PickSkill(SkillSlotCategoryOf(slot));
            // Closing the window inside the browser changes nothing.
            if (QuitFlag) return;
            PersonSkillTable[CurrentPersonId][slot] = chosen;
        }
        EndFrame();
    }
}
