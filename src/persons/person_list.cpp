// The person list screen, its sort and search.
#include "persons/person_list.h"

#include <cstring>

#include "shell/draw.h"
#include "shell/input_text.h"
#include "shell/shell.h"
#include "tables/tables.h"
#include "text/text.h"

PersonListShown ShownPersonList;

// ---------------------------------------------------------------- layout

constexpr int HeaderY = 10;
constexpr int FirstRowY = 40;
constexpr int RowStep = 20;
constexpr int NameX = 20;
constexpr int NameHeaderX = 10;
constexpr int FooterY = 450;
constexpr int ViewButtonX = 110;
constexpr int FindNameX = 380, FindSkillX = 440, FindTacticX = 500;
constexpr int MaxPage = PersonListCapacity / PersonListRowsPerPage - 1;
constexpr uint32_t SmallNameInk = MakeColour(30, 30, 30);
constexpr int32_t NoSortKey = -1;
constexpr int32_t ShownAsDashes = 999;  // entry [2]..[4] value shown as dashes

// What a column shows for a person.
enum ColumnShows : int {
    ShowsNothing,
    ShowsNumber,      // PersonTable field
    ShowsFaction,     // FactionNameTable entry of the field
    ShowsCastle,      // castle name of the field
    ShowsStanding,    // StandingLabels entry
    ShowsRank,        // RankLabels entry
    ShowsGrade,       // GradeLabels entry
    ShowsLoyalty,     // affinity toward the loyalty target or superior
    ShowsRelation,    // entry [3] as text
    ShowsKinship,     // entry [4] as a KinshipLabel
    ShowsFriendship,  // entry [2] as a number
    ShowsSuperior,    // full name of SuperiorId
    ShowsSkill,       // SkillTable name of a PersonSkillTable slot, small
    ShowsFormation,   // FormationTable name of the field, small
};

struct ListColumn {
    const char* Header;
    int HeaderX;
    int ValueX;
    int32_t SortKey;  // NoSortKey: the header is plain text
    int Shows;
    int Field;        // PersonTable field, entry integer or skill slot
};

static const ListColumn View0[] = {
    {"所属", 160, 160, SortByFaction, ShowsFaction, FactionId},
    {"所在", 275, 275, SortByLocation, ShowsCastle, LocationCastleId},
    {"身分", 400, 400, SortByStanding, ShowsStanding, Standing},
    {"階級", 455, 455, SortByRank, ShowsRank, MilitaryRank},
    {"忠誠", 515, 520, SortByLoyalty, ShowsLoyalty, 0},
    {"奉行", 555, 0, SortByMagistrate, ShowsNothing, 0},
};
static const ListColumn View1[] = {
    {"行動", 160, 165, SortByAction, ShowsNumber, Action},
    {"体力", 200, 205, SortByStamina, ShowsNumber, Stamina},
    {"軍采", 240, 245, SortByCommand, ShowsNumber, Command},
    {"武勇", 280, 285, SortByCommand + 1, ShowsNumber, Valor},
    {"智謀", 320, 325, SortByCommand + 2, ShowsNumber, Strategy},
    {"政治", 360, 365, SortByCommand + 3, ShowsNumber, Politics},
    {"武芸", 400, 405, SortByMartialArts, ShowsNumber, MartialArts},
    {"足軽", 440, 450, SortByCommand + 4, ShowsGrade, InfantryGrade},
    {"騎馬", 480, 490, SortByCommand + 5, ShowsGrade, CavalryGrade},
    {"弓矢", 520, 530, SortByCommand + 6, ShowsGrade, ArcheryGrade},
    {"鉄砲", 560, 570, SortByCommand + 7, ShowsGrade, GunGrade},
    {"水軍", 600, 610, SortByCommand + 8, ShowsGrade, NavyGrade},
};
static const ListColumn View2[] = {
    {"関係", 160, 160, SortByRelation, ShowsRelation, 3},
    {"血縁", 210, 210, SortByKinship, ShowsKinship, 4},
    {"友好", 260, 270, SortByFriendship, ShowsFriendship, 2},
    {"上司", 310, 310, SortBySuperiorName, ShowsSuperior, SuperiorId},
    {"勲功", 425, 425, SortByMerit, ShowsNumber, Merit},
    {"出身", 465, 465, SortByOrigin, ShowsCastle, OriginCastleId},
    {"生年", 595, 595, SortByBirthYear, ShowsNumber, BirthYear},
};
static const ListColumn View3[] = {
    {"兵", 160, 165, SortByAction + 1, ShowsNumber, Troops},
    {"錬度", 220, 225, SortByAction + 2, ShowsNumber, Training},
    {"金", 280, 285, SortByAction + 3, ShowsNumber, Gold},
    {"兵糧", 340, 345, SortByAction + 4, ShowsNumber, Provisions},
    {"馬", 400, 405, SortByAction + 5, ShowsNumber, Horses},
    {"鉄砲", 460, 465, SortByAction + 6, ShowsNumber, Guns},
};
static const ListColumn View4[] = {
    {"特技１", 160, 165, NoSortKey, ShowsSkill, SpecialSkill1},
    {"特技２", 230, 235, NoSortKey, ShowsSkill, SpecialSkill1 + 1},
    {"特技３", 300, 305, NoSortKey, ShowsSkill, SpecialSkill1 + 2},
    {"特技４", 370, 375, NoSortKey, ShowsSkill, SpecialSkill1 + 3},
    {"特技５", 440, 445, NoSortKey, ShowsSkill, SpecialSkill1 + 4},
    {"特技６", 510, 515, NoSortKey, ShowsSkill, SpecialSkill1 + 5},
};
static const ListColumn View5[] = {
    {"戦術１", 160, 165, NoSortKey, ShowsSkill, Tactic1},
    {"戦術２", 230, 235, NoSortKey, ShowsSkill, Tactic1 + 1},
    {"戦術３", 300, 305, NoSortKey, ShowsSkill, Tactic1 + 2},
    {"戦術４", 370, 375, NoSortKey, ShowsSkill, Tactic1 + 3},
    {"戦術５", 440, 445, NoSortKey, ShowsSkill, Tactic1 + 4},
    {"陣形", 510, 515, SortByFormation, ShowsFormation, FormationId},
};

struct ListView {
    const ListColumn* Columns;
    int Count;
};
#define VIEW(columns) {columns, (int)(sizeof columns / sizeof columns[0])}
static const ListView Views[PersonListViews] = {VIEW(View0), VIEW(View1), VIEW(View2),
                                                VIEW(View3), VIEW(View4), VIEW(View5)};
#undef VIEW

// ---------------------------------------------------------------- the list

int32_t PersonListLength(const PersonListEntry* entries) {
    int32_t count = 0;
    while (count < PersonListCapacity && IsPersonIndex(entries[count][0])) ++count;
    return count;
}

int32_t BuildPersonList(PersonListEntry* entries) {
    memset(entries, 0, sizeof(PersonListEntry) * PersonListCapacity);
    int32_t count = 0;
    for (int32_t p = 1; p < PersonCount; ++p)
        if (PersonTable[p][BirthYear] != 0) entries[count++][0] = p;
    return (count - 1) / PersonListRowsPerPage;
}

// ---------------------------------------------------------------- drawing a row

static bool InRange(int32_t value, int32_t end) { return value >= 0 && value < end; }

// The AffinityMatrix column loyalty is measured toward: the loyalty target
// when above 0, else the superior. May lie outside the matrix.
static int32_t LoyaltyColumn(int32_t p) {
    const int32_t target = PersonTable[p][LoyaltyTargetId];
    return target > 0 ? target : PersonTable[p][SuperiorId];
}

constexpr int32_t StandingLabelCount = sizeof StandingLabels / sizeof StandingLabels[0];
constexpr int32_t RankLabelCount = sizeof RankLabels / sizeof RankLabels[0];

// A name cell in the small font: copied within its cell, as PutCell does.
static void PutSmallName(int x, int y, const char* cell) {
    char text[CellTextCapacity];
    CopyCellText(text, sizeof text, cell, NameCellBytes);
    PutTextStyled(BackBuffer, x, y, text, UseSmallFont, SmallNameInk);
}

// One value of a row. A value that indexes a table and lies outside it
// shows nothing; the spare rows at the end of the skill, formation and
// castle tables are rows like the others, read from the files, and show
// their names.
static void DrawValue(const ListColumn& column, const int32_t* entry, int y) {
    const int32_t p = entry[0];
    const int32_t* row = PersonTable[p];
    const int x = column.ValueX;
    switch (column.Shows) {
    case ShowsNumber: PutNumber(BackBuffer, x, y, row[column.Field]); break;
    case ShowsFaction:
        if (InRange(row[column.Field], FactionNames)) PutName(BackBuffer, x, y, FactionNameTable[row[column.Field]]);
        break;
    case ShowsCastle:
        if (InRange(row[column.Field], CastleRows)) PutName(BackBuffer, x, y, CastleTable.Name[row[column.Field]]);
        break;
    case ShowsStanding:
        if (InRange(row[column.Field], StandingLabelCount)) PutName(BackBuffer, x, y, StandingLabels[row[column.Field]]);
        break;
    case ShowsRank:
        if (InRange(row[column.Field], RankLabelCount)) PutName(BackBuffer, x, y, RankLabels[row[column.Field]]);
        break;
    case ShowsGrade: PutGrade(BackBuffer, x, y, row[column.Field]); break;
    case ShowsLoyalty: {
        const int32_t target = LoyaltyColumn(p);
        if (row[SuperiorId] == 0)
            PutText(BackBuffer, x, y, "---");
        else if (IsPersonRow(target))
            PutNumber(BackBuffer, x, y, AffinityMatrix[p][target]);
        break;
    }
    case ShowsRelation: {
        const int32_t code = entry[column.Field];
        if (code == 0) PutText(BackBuffer, x, y, "未知");
        else if (code == 1) PutText(BackBuffer, x, y, "見知り");
        else if (code == ShownAsDashes) PutText(BackBuffer, x, y, "－－");
        break;
    }
    case ShowsKinship: {
        const int32_t code = entry[column.Field];
        if (code == ShownAsDashes) PutText(BackBuffer, x, y, "－－");
        else if (InRange(code, KinshipCodes)) PutName(BackBuffer, x, y, KinshipLabel[code]);
        break;
    }
    case ShowsFriendship:
        if (entry[column.Field] >= ShownAsDashes) PutText(BackBuffer, x, y, "---");
        else PutNumber(BackBuffer, x, y, entry[column.Field]);
        break;
    case ShowsSuperior: {
        const int32_t superior = row[column.Field];
        if (superior <= 0) PutText(BackBuffer, x, y, "無し");
        else if (IsPersonRow(superior)) PutName(BackBuffer, x, y, FullNameTable[superior]);
        break;
    }
    case ShowsSkill: {
        const int32_t skill = PersonSkillTable[p][column.Field];
        if (InRange(skill, SkillRows)) PutSmallName(x, y, SkillTable.Name[skill]);
        break;
    }
    case ShowsFormation:
        if (InRange(row[column.Field], FormationRows)) PutSmallName(x, y, FormationTable.Name[row[column.Field]]);
        break;
    default: break;
    }
}

// The caller's last page, within the pages a full list can have.
static int32_t EffectiveLastPage(const BrowserPage* page) {
    return page->LastPage < 0 ? 0 : page->LastPage > MaxPage ? MaxPage : page->LastPage;
}

// A page below 0 becomes the last, one above the last becomes 0; views wrap
// the same way over 0..5. With keepPossiblePage, a page that some list can
// be on (0..MaxPage) stays as it is even beyond this list's last page: a
// page kept over a rebuild that shortened the list is shown, empty, until
// the user acts, as every other page change waits for an action.
static void WrapPageAndView(BrowserPage* page, int32_t* view, bool keepPossiblePage) {
    const int32_t lastPage = EffectiveLastPage(page);
    if (page->Page < 0) page->Page = lastPage;
    if (page->Page > lastPage && !(keepPossiblePage && page->Page <= MaxPage)) page->Page = 0;
    if (*view < 0) *view = PersonListViews - 1;
    if (*view >= PersonListViews) *view = 0;
}

int32_t DrawPersonList(const PersonListEntry* entries, const BrowserPage* pageState, int32_t view) {
    // Page and view as the screen takes them.
    BrowserPage wrapped = *pageState;
    WrapPageAndView(&wrapped, &view, true);
    const BrowserPage* page = &wrapped;
    int32_t selection = PersonListNothing;
    ClearScreen();

    // Headers.
    if (TextButton(BackBuffer, NameHeaderX, HeaderY, "姓名", ButtonEnabled)) selection = PersonListSort + SortByName;
    const ListView& shown = Views[view];
    for (int c = 0; c < shown.Count; ++c) {
        const ListColumn& column = shown.Columns[c];
        if (column.SortKey == NoSortKey)
            PutText(BackBuffer, column.HeaderX, HeaderY, column.Header);
        else if (TextButton(BackBuffer, column.HeaderX, HeaderY, column.Header, ButtonEnabled))
            selection = PersonListSort + column.SortKey;
    }

    // Rows of the page.
    const int first = page->Page * PersonListRowsPerPage;
    for (int i = 0; i < PersonListRowsPerPage; ++i) {
        const int index = first + i;
        if (index >= PersonListCapacity || !IsPersonIndex(entries[index][0])) break;
        const int y = FirstRowY + RowStep * i;
        if (NameButton(BackBuffer, NameX, y, FullNameTable[entries[index][0]], ButtonEnabled)) selection = PersonListRow + index;
        for (int c = 0; c < shown.Count; ++c) DrawValue(shown.Columns[c], entries[index], y);
    }

    // Footer.
    const int32_t lastPage = EffectiveLastPage(page);
    const int pageButton = DrawPageFooter(FooterY, lastPage == 0, page->Page + 1, lastPage + 1);
    if (pageButton == PreviousPageButton) selection = PersonListPrevious;
    if (pageButton == NextPageButton) selection = PersonListNext;
    if (TextButton(BackBuffer, ViewButtonX, FooterY, "表示項目(Z)", ButtonEnabled)) selection = PersonListNextView;
    if (TextButton(BackBuffer, FindNameX, FooterY, "姓名", ButtonEnabled)) selection = PersonListFind + FindByName;
    if (TextButton(BackBuffer, FindSkillX, FooterY, "特技", ButtonEnabled)) selection = PersonListFind + FindBySpecialSkill;
    if (TextButton(BackBuffer, FindTacticX, FooterY, "戦術", ButtonEnabled)) selection = PersonListFind + FindByTactic;
    return selection;
}

// ---------------------------------------------------------------- sorting

enum SortKind : int { SortUnknown, SortField, SortEntry, SortLoyalty, SortName, SortSuperiorName };

struct SortRule {
    int Kind;
    int Field;  // PersonTable field or entry integer
    bool Descending;
};

static const SortRule SortRules[PersonSortKeys] = {
    {SortName, 0, false},             // 0
    {SortUnknown, 0, false},          // 1
    {SortField, FactionId, true},     // 2
    {SortField, LocationCastleId, true},
    {SortField, Standing, true},
    {SortLoyalty, 0, true},           // 5
    {SortField, Command, true},       // 6
    {SortField, Valor, true},
    {SortField, Strategy, true},
    {SortField, Politics, true},
    {SortField, InfantryGrade, true},  // 10
    {SortField, CavalryGrade, true},
    {SortField, ArcheryGrade, true},
    {SortField, GunGrade, true},
    {SortField, NavyGrade, true},
    {SortField, MartialArts, true},   // 15
    {SortEntry, 3, true},             // 16 relation
    {SortEntry, 4, true},             // 17 kinship
    {SortEntry, 2, true},             // 18 friendship
    {SortUnknown, 0, false},          // 19
    {SortField, MilitaryRank, true},  // 20
    {SortField, Stamina, true},       // 21
    {SortField, Action, true},        // 22
    {SortField, Troops, true},
    {SortField, Training, true},
    {SortField, Gold, true},
    {SortField, Provisions, true},
    {SortField, Horses, true},
    {SortField, Guns, true},          // 28
    {SortSuperiorName, 0, false},     // 29
    {SortField, Merit, true},         // 30
    {SortField, OriginCastleId, false},
    {SortField, BirthYear, false},    // 32
    {SortField, FormationId, true},   // 33
    {SortField, ListSortKey, true},   // 34
};

// Scratch of the sort and the search: program-wide, never on the heap.
static int32_t SortOrder[PersonListCapacity];
static int32_t SortMerge[PersonListCapacity];
static int64_t SortNumber[PersonListCapacity];   // numeric keys, smaller first
static const char* SortText[PersonListCapacity];  // name keys, smaller first
static PersonListEntry Reordered[PersonListCapacity];
static bool Matches[PersonListCapacity];

// Byte-wise unsigned comparison of two name cells, never past the cell.
static int CompareNameCells(const char* a, const char* b) {
    for (int i = 0; i < NameCellBytes; ++i) {
        const unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

// The row a name key reads: an id outside the table sorts as row 0 would.
static int32_t NameRow(int32_t id) { return IsPersonRow(id) ? id : 0; }

static int64_t NumberKey(const SortRule& rule, const int32_t* entry) {
    const int32_t p = entry[0];
    int32_t value = 0;
    if (rule.Kind == SortField) {
        value = PersonTable[p][rule.Field];
    } else if (rule.Kind == SortEntry) {
        value = entry[rule.Field];
    } else if (rule.Kind == SortLoyalty) {
        // A column outside the matrix (and none at all) reads column 0.
        const int32_t column = LoyaltyColumn(p);
        value = AffinityMatrix[p][IsPersonRow(column) ? column : 0];
    }
    return rule.Descending ? -(int64_t)value : (int64_t)value;
}

// Strictly before: a's key is better than b's.
static bool KeyBefore(int32_t a, int32_t b, bool byText) {
    if (byText) return CompareNameCells(SortText[a], SortText[b]) < 0;
    return SortNumber[a] < SortNumber[b];
}

// A stable bottom-up merge sort of SortOrder[0..count) by key: its order is
// the one a selection scan gives that always takes the first remaining entry
// with the best key, in n log n steps instead of n squared.
static void MergeSortOrder(int32_t count, bool byText) {
    int32_t* from = SortOrder;
    int32_t* to = SortMerge;
    for (int32_t width = 1; width < count; width *= 2) {
        for (int32_t start = 0; start < count; start += 2 * width) {
            const int32_t middle = start + width < count ? start + width : count;
            const int32_t end = start + 2 * width < count ? start + 2 * width : count;
            int32_t left = start, right = middle, out = start;
            while (left < middle && right < end)
                to[out++] = KeyBefore(from[right], from[left], byText) ? from[right++] : from[left++];
            while (left < middle) to[out++] = from[left++];
            while (right < end) to[out++] = from[right++];
        }
        int32_t* swap = from;
        from = to;
        to = swap;
    }
    if (from != SortOrder) memcpy(SortOrder, from, sizeof(int32_t) * (size_t)count);
}

// Rewrites the first count entries in the order of SortOrder.
static void ApplyOrder(PersonListEntry* entries, int32_t count) {
    for (int32_t i = 0; i < count; ++i) memcpy(Reordered[i], entries[SortOrder[i]], sizeof(PersonListEntry));
    memcpy(entries, Reordered, sizeof(PersonListEntry) * (size_t)count);
}

void SortPersonList(PersonListEntry* entries, int32_t sortKey) {
    if (!InRange(sortKey, PersonSortKeys) || SortRules[sortKey].Kind == SortUnknown) return;
    const SortRule& rule = SortRules[sortKey];
    const int32_t count = PersonListLength(entries);
    const bool byText = rule.Kind == SortName || rule.Kind == SortSuperiorName;
    for (int32_t i = 0; i < count; ++i) {
        SortOrder[i] = i;
        const int32_t p = entries[i][0];
        if (rule.Kind == SortName)
            SortText[i] = FullNameTable[p];
        else if (rule.Kind == SortSuperiorName)
            SortText[i] = FullNameTable[NameRow(PersonTable[p][SuperiorId])];
        else
            SortNumber[i] = NumberKey(rule, entries[i]);
    }
    MergeSortOrder(count, byText);
    ApplyOrder(entries, count);
}

// ---------------------------------------------------------------- searching

static bool SkillNameMatches(const char* text, int32_t p, int firstSlot, int slots) {
    for (int s = firstSlot; s < firstSlot + slots; ++s) {
        const int32_t skill = PersonSkillTable[p][s];
        if (InRange(skill, SkillRows) && MatchText(text, SkillTable.Name[skill], NameCellBytes)) return true;
    }
    return false;
}

static bool PersonMatches(int32_t what, const char* text, int32_t p) {
    switch (what) {
    case FindByName: return MatchText(text, FullNameTable[p], NameCellBytes) != 0;
    case FindBySpecialSkill: return SkillNameMatches(text, p, SpecialSkill1, SpecialSkillCount);
    case FindByTactic: return SkillNameMatches(text, p, Tactic1, TacticCount);
    default: return false;
    }
}

// Moves the persons matching text to the front, in their order, the others
// following in theirs. An empty text matches nothing.
static void MovePersonMatchesToFront(PersonListEntry* entries, int32_t what, const char* text) {
    if (!text[0]) return;
    const int32_t count = PersonListLength(entries);
    int32_t matched = 0;
    for (int32_t i = 0; i < count; ++i) {
        Matches[i] = PersonMatches(what, text, entries[i][0]);
        if (Matches[i]) SortOrder[matched++] = i;
    }
    if (matched == 0) return;
    int32_t placed = matched;
    for (int32_t i = 0; i < count; ++i)
        if (!Matches[i]) SortOrder[placed++] = i;
    ApplyOrder(entries, count);
}

void FindInPersonList(PersonListEntry* entries, int32_t what) {
    // A cancelled prompt searches for nothing; the text starts empty so that
    // nothing earlier is ever searched for again.
    char text[PersonSearchLimit];
    text[0] = 0;
    if (InputText(text, PersonSearchLimit) != 1) return;
    text[PersonSearchLimit - 1] = 0;
    MovePersonMatchesToFront(entries, what, text);
}

// ---------------------------------------------------------------- the screen

static void RecordShown(const PersonListEntry* entries, const BrowserPage* page, int32_t view) {
    const int32_t count = PersonListLength(entries);
    const int32_t before = ShownPersonList.Count;
    ShownPersonList.Page = page->Page;
    ShownPersonList.LastPage = EffectiveLastPage(page);
    ShownPersonList.View = view;
    ShownPersonList.Count = count;
    for (int32_t i = 0; i < count; ++i) ShownPersonList.PersonIds[i] = entries[i][0];
    for (int32_t i = count; i < before && i < PersonListCapacity; ++i) ShownPersonList.PersonIds[i] = 0;
}

int32_t BrowsePersons(PersonListEntry* entries, BrowserPage* page, int32_t* view) {
    WrapPageAndView(page, view, true);
    ShownPersonList.Open = 1;
    int32_t chosen = 0;
    while (NextFrame()) {
        const int32_t selection = DrawPersonList(entries, page, *view);
        RecordShown(entries, page, *view);
        PresentFrame();

        if (InputEvent == InputRightButton) {
            if (selection != PersonListNextView) break;
            --*view;
        } else if (InputEvent == InputLeftButton) {
            if (selection >= PersonListRow) {
                chosen = entries[selection - PersonListRow][0];
                break;
            }
            if (selection >= PersonListSort)
                SortPersonList(entries, selection - PersonListSort);
            else if (selection >= PersonListFind)
                FindInPersonList(entries, selection - PersonListFind);
            else if (selection == PersonListPrevious)
                --page->Page;
            else if (selection == PersonListNext)
                ++page->Page;
            else if (selection == PersonListNextView)
                ++*view;
        } else if (InputEvent == InputLeft) {
            --page->Page;
        } else if (InputEvent == InputRight) {
            ++page->Page;
        }
        // The page and view wrap after an action only, so the first frames
        // show the page the caller kept.
        if (InputEvent != InputNone) WrapPageAndView(page, view, false);
        EndFrame();
    }
    ShownPersonList.Open = 0;
    return chosen;
}
