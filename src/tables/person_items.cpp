// The person editor's items, label lists and range rules.
#include "tables/person_items.h"

// Each label list holds exactly High + 1 labels of its field's range in PersonFieldRanges. For
// example, nine ability types match AbilityType 0..8. A settled row therefore always has a label.
static const char* const AbilityTypeLabels[] = {"凡将", "猛将", "知将", "政治", "名将",
                                                "武芸", "忍者", "海賊", "謀将"};
static const char* const MainTendencyLabels[] = {"無し", "名声", "一能", "全能", "勢力",
                                                 "軍采", "武勇", "謀才", "政治", "武芸"};
static const char* const DesireTypeLabels[] = {"普通", "物欲", "名誉", "無欲"};
static const char* const SpeechStyleLabels[] = {"男(普通)", "女(普通)",   "男(粗野)", "女(男言葉)",
                                                "男(知的)", "女(高貴)", "男(寡黙)", "女(冷静)"};
static const char* const DeathCauseLabels[] = {"病死", "他"};
static const char* const SexLabels[] = {"男", "女"};

// The count comes from the array's own size, so adding a label to a list needs no other edit here.
#define LABEL_LIST(labels) {labels, (int)(sizeof labels / sizeof labels[0])}
// The entries must stay in LabelListId order, because PersonItemValueLabel indexes this array with
// a LabelItem's Argument.
const LabelList PersonLabelLists[] = {
    LABEL_LIST(AbilityTypeLabels), LABEL_LIST(MainTendencyLabels), LABEL_LIST(DesireTypeLabels),
    LABEL_LIST(SpeechStyleLabels), LABEL_LIST(DeathCauseLabels),   LABEL_LIST(SexLabels),
};
#undef LABEL_LIST

const char* const GradeTexts[GradeCount] = {"G", "G+", "F", "F+", "E", "E+", "D", "D+",
                                            "C", "C+", "B", "B+", "A", "A+", "S", "S+"};

// Identity 1 marks items only user persons may change. For PersonLinkItem, Argument is passed to
// the parent picker as it stands.
const PersonItemInfo PersonItems[PersonEditorItems] = {
    {"姓", SurnameItem, 0, 1, 0},
    {"名", GivenNameItem, 0, 1, 0},
    {"軍采", NumberItem, BaseCommand, 0, 0},
    {"武勇", NumberItem, BaseValor, 0, 0},
    {"謀才", NumberItem, BaseStrategy, 0, 0},
    {"政治", NumberItem, BasePolitics, 0, 0},
    {"武芸", NumberItem, BaseMartialArts, 0, 0},
    {"足軽", GradeItem, BaseInfantryGrade, 0, 0},
    {"騎馬", GradeItem, BaseCavalryGrade, 0, 0},
    {"弓兵", GradeItem, BaseArcheryGrade, 0, 0},
    {"鉄砲", GradeItem, BaseGunGrade, 0, 0},
    {"水軍", GradeItem, BaseNavyGrade, 0, 0},
    {"体力", NumberItem, BaseStamina, 0, 0},
    {"能力型", LabelItem, AbilityType, 0, AbilityTypeList},
    {"主傾向", LabelItem, MainTendency, 0, MainTendencyList},
    {"欲型", LabelItem, DesireType, 0, DesireTypeList},
    {"口調", LabelItem, SpeechStyle, 0, SpeechStyleList},
    {"義理", NumberItem, Duty, 0, 0},
    {"野心", NumberItem, Ambition, 0, 0},
    {"生年", NumberItem, BirthYear, 1, 0},
    {"没年", NumberItem, DeathYear, 1, 0},
    {"死因", LabelItem, DeathCause, 1, DeathCauseList},
    {"性別", LabelItem, Sex, 1, SexList},
    {"父親", PersonLinkItem, FatherId, 1, 0},
    {"母親", PersonLinkItem, MotherId, 1, 1},
    {"義親", PersonLinkItem, AdoptiveParentId, 1, 99},
    {"出身", CastleItem, OriginCastleId, 1, 0},
    {"通常絵", PortraitItem, Portrait, 0, 0},
    {"合戦絵", PortraitItem, BattlePortrait, 0, 0},
    {"陣形", FormationItem, FormationId, 0, 0},
    {"技能", SkillsItem, 0, 0, 0},
};

// Each field should appear at most once, because FindFieldRange returns the first match.
const FieldRange PersonFieldRanges[PersonFieldRangeCount] = {
    {BaseCommand, 0, 150, Bounded},      {BaseValor, 0, 150, Bounded},        {BaseStrategy, 0, 150, Bounded},
    {BasePolitics, 0, 150, Bounded},     {BaseMartialArts, 0, 150, Bounded},  {BaseStamina, 0, 350, Bounded},
    {BaseInfantryGrade, 0, 15, Cyclic},  {BaseCavalryGrade, 0, 15, Cyclic},   {BaseArcheryGrade, 0, 15, Cyclic},
    {BaseGunGrade, 0, 15, Cyclic},       {BaseNavyGrade, 0, 15, Cyclic},      {AbilityType, 0, 8, Cyclic},
    {MainTendency, 0, 9, Cyclic},        {DesireType, 0, 3, Cyclic},          {SpeechStyle, 0, 7, Cyclic},
    {Duty, 0, 10, Bounded},              {Ambition, 0, 10, Bounded},          {BirthYear, 0, 9999, Bounded},
    {DeathYear, 0, 9999, Bounded},       {DeathCause, 0, 1, Toggle},          {Sex, 0, 1, Toggle},
};

// Pairs of base field and current field. SettlePersonRow copies column 0 into column 1.
const int BaseToCurrent[BaseAbilityCount][2] = {
    {BaseCommand, Command},           {BaseValor, Valor},                 {BaseStrategy, Strategy},
    {BasePolitics, Politics},         {BaseInfantryGrade, InfantryGrade}, {BaseCavalryGrade, CavalryGrade},
    {BaseArcheryGrade, ArcheryGrade}, {BaseGunGrade, GunGrade},           {BaseNavyGrade, NavyGrade},
    {BaseMartialArts, MartialArts},   {BaseStamina, Stamina},
};

const char* const SkillSlotLabels[ShownSkillSlots] = {
    "特技１", "特技２", "特技３", "特技４", "特技５", "特技６", "戦術１",
    "戦術２", "戦術３", "戦術４", "戦術５", "秘技１", "秘技２", "秘技３",
};

// A linear search over the 21 rules, returning a pointer into the static table.
const FieldRange* FindFieldRange(int field) {
    for (const FieldRange& range : PersonFieldRanges)
        if (range.Field == field) return &range;
    return nullptr;
}

// Rules run in table order on the whole row in place. Only fields named in PersonFieldRanges are
// touched before the copy.
void SettlePersonRow(int32_t* person) {
    for (const FieldRange& range : PersonFieldRanges) {
        int32_t& value = person[range.Field];
        // Below Low, a Bounded field rises to Low and a Cyclic one wraps to High. A Toggle is left
        // as it is, so Sex -1 stays -1.
        if (value < range.Low) {
            if (range.Kind == Bounded) value = range.Low;
            if (range.Kind == Cyclic) value = range.High;
        } else if (value > range.High) {
            // Above High, only Bounded clamps to High; Cyclic and Toggle go to Low. For example,
            // BaseInfantryGrade 16 becomes 0 and BaseCommand 151 becomes 150.
            value = range.Kind == Bounded ? range.High : range.Low;
        }
    }
    // The copy comes after the range pass, so the current abilities receive the settled base
    // values, never an out-of-range one.
    for (const auto& pair : BaseToCurrent) person[pair[1]] = person[pair[0]];
}

const char* PersonItemValueLabel(const PersonItemInfo& item, int32_t value) {
    if (item.Kind == GradeItem) {
        // Grades use the constant GradeTexts rather than GradeLabels, so they show even before the
        // store fills its label tables.
        if (value >= 0 && value < GradeCount) return GradeTexts[value];
        return nullptr;
    }
    // Every other kind has no shown label here.
    if (item.Kind != LabelItem) return nullptr;
    const LabelList& list = PersonLabelLists[item.Argument];
    // Out-of-list values give null. For example, Sex 2 against SexList's count of 2 returns null.
    return value >= 0 && value < list.Count ? list.Labels[value] : nullptr;
}
