// rostertool's table in-process: the round trip, every rule an imported cell
// is checked by, what spreadsheet programs do to a table, and the editor's
// rules for names, spouses and abilities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tables/person_items.h"
#include "tool/columns.h"
#include "tool/tool.h"

namespace {

// A small roster in ToolBefore: persons 1, 2 (married), 3 (a name cell
// without a terminator, bytes after a terminator), 4 (odd values, out of the
// editor's ranges), 1400 (a user person). Slot 5 is empty.
void MakeRoster() {
    memset(&ToolBefore, 0, offsetof(PersonFileSet, Affinity));
    auto person = [](int32_t p, const char* surname, const char* given, int32_t birth) {
        strcpy(ToolBefore.Surnames[p], surname);
        strcpy(ToolBefore.GivenNames[p], given);
        ToolBefore.Persons[p][BirthYear] = birth;
        for (int i = 0; i < BaseAbilityCount; ++i) ToolBefore.Persons[p][BaseToCurrent[i][0]] = 5 + i;
        for (int i = 0; i < BaseAbilityCount; ++i) ToolBefore.Persons[p][BaseToCurrent[i][1]] = 5 + i;
    };
    person(1, "北口", "市介", 1500);
    person(2, "鶴木", "お松", 1505);
    person(3, "", "", 1510);
    person(4, "谷江", "常正", 1520);
    person(1400, "新田", "太郎", 1550);
    ToolBefore.Persons[1][SpouseId] = 2;
    ToolBefore.Persons[2][SpouseId] = 1;
    memset(ToolBefore.Surnames[3], 'A', NameCellBytes);           // no terminator
    memcpy(ToolBefore.GivenNames[3], "Ko\0junk-after-nul", 18);   // bytes after the terminator
    memcpy(ToolBefore.GivenNames[2] + 6, "xyz", 3);
    int32_t* odd = ToolBefore.Persons[4];
    odd[20] = INT32_MIN;
    odd[100] = INT32_MAX;
    odd[AbilityType] = -3;
    odd[BaseCommand] = 400;
    odd[FatherId] = 5000;
    ToolBefore.Skills[4][0] = -1;
    ToolBefore.Skills[4][21] = 77;
    ToolBefore.Items[4][11] = -9;
    strcpy(ToolBefore.Surnames[5], "－－－－－");
}

bool SameTables(const PersonFileSet& a, const PersonFileSet& b) {
    return memcmp(&a, &b, offsetof(PersonFileSet, Affinity)) == 0;
}

int Apply(const std::string& table) { return ApplyTable(table.data(), table.size()); }

// Export, then import of what was exported, changes nothing, in both
// encodings and for the persons in use or every slot.
TEST(ToolTable, ExportThenImportChangesNoByte) {
    struct Case {
        bool AllSlots, Cp932;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        MakeRoster();
        int persons = 0;
        const size_t length = ExportTable(ToolBefore, c.AllSlots, c.Cp932, &persons);
        ASSERT_GT(length, 0u);
        EXPECT_EQ(persons, c.AllSlots ? PersonCount - 1 : 5);
        EXPECT_EQ(Apply(std::string(ExportedText(), length)), 0) << ImportError(0);
        EXPECT_TRUE(SameTables(ToolBefore, ToolAfter)) << "all " << c.AllSlots << " cp932 " << c.Cp932;
    }
}

TEST(ToolTable, ExportWritesAByteOrderMarkHeadingsAndCrlf) {
    MakeRoster();
    int persons = 0;
    const std::string text(ExportedText(), ExportTable(ToolBefore, false, false, &persons));
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    // UTF-8 headings: 番号,姓,名,軍采 in the editor's order.
    EXPECT_EQ(text.substr(3, 22), "\xE7\x95\xAA\xE5\x8F\xB7,\xE5\xA7\x93,\xE5\x90\x8D,\xE8\xBB\x8D\xE9\x87\x87,");
    EXPECT_NE(text.find("\r\n1,"), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    // Values exactly as stored, no clamping.
    EXPECT_NE(text.find(",-2147483648,"), std::string::npos);
    EXPECT_NE(text.find(",400,"), std::string::npos);
}

struct ErrorCase {
    const char* Table;  // CP932
    const char* Error;  // the first error line
};

// Each rule an imported cell is checked by: the one error line (row, column,
// value, rule) and nothing taken.
TEST(ToolTable, EveryRuleBrokenGivesItsErrorLine) {
    const ErrorCase cases[] = {
        {"番号,軍采\r\n1,abc\r\n", "2行目 B列「軍采」 値「abc」: 整数（-2147483648～2147483647）ではありません"},
        {"番号,20\r\n1,2147483648\r\n", "2行目 B列「20」 値「2147483648」: 整数（-2147483648～2147483647）ではありません"},
        {"番号,軍采\r\n1,\r\n", "2行目 B列「軍采」 値「」: 整数（-2147483648～2147483647）ではありません"},
        {"番号,軍采\r\n1,151\r\n", "2行目 B列「軍采」 値「151」: 値は 0～150 です"},
        {"番号,体力\r\n1,-1\r\n", "2行目 B列「体力」 値「-1」: 値は 0～350 です"},
        {"番号,足軽\r\n1,16\r\n", "2行目 B列「足軽」 値「16」: 値は 0～15 です"},
        {"番号,能力型\r\n1,9\r\n", "2行目 B列「能力型」 値「9」: 値は 0～8 です"},
        {"番号,義理\r\n1,11\r\n", "2行目 B列「義理」 値「11」: 値は 0～10 です"},
        {"番号,生年\r\n1,10000\r\n", "2行目 B列「生年」 値「10000」: 値は 0～9999 です"},
        {"番号,性別\r\n1,2\r\n", "2行目 B列「性別」 値「2」: 値は 0～1 です"},
        {"番号,通常絵\r\n1,34\r\n", "2行目 B列「通常絵」 値「34」: 値は 0～33 です"},
        {"番号,父親\r\n1,2000\r\n", "2行目 B列「父親」 値「2000」: 人物番号は 0～1999 です"},
        {"番号,母親\r\n1,1\r\n", "2行目 B列「母親」 値「1」: 本人を指すことはできません"},
        {"番号,84\r\n1,-1\r\n", "2行目 B列「84」 値「-1」: 人物番号は 0～1999 です"},
        {"番号,出身\r\n1,350\r\n", "2行目 B列「出身」 値「350」: 表の番号は 0～349 です"},
        {"番号,陣形\r\n1,50\r\n", "2行目 B列「陣形」 値「50」: 表の番号は 0～49 です"},
        {"番号,秘技３\r\n1,300\r\n", "2行目 B列「秘技３」 値「300」: 表の番号は 0～299 です"},
        {"番号,所持品4\r\n1,200\r\n", "2行目 B列「所持品4」 値「200」: 表の番号は 0～199 です"},
        {"番号,姓\r\n1,ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ\r\n",
         "2行目 B列「姓」 値「ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ」: 名前は 31 バイトまでです（32 バイト）"},
        {"番号,姓\r\n1,あいうえおかきくけこさしすせ\r\n",
         "2行目 B列「姓」 値「あいうえおかきくけこさしすせ」: 姓と名を合わせて 31 バイトまでです（32 バイト）"},
        {"番号,名\r\n3,K\r\n", "2行目 B列「名」 値「K」: 姓と名を合わせて 31 バイトまでです（33 バイト）"},
        {"番号,名\r\n1,\x81\r\n", "2行目 B列「名」 値「\x81」: シフトJISで表せない文字があります"},
        {"番号,軍采\r\n0,1\r\n", "2行目 A列「番号」 値「0」: 人物番号は 1～1999 です"},
        {"軍采,番号\r\n1,2000\r\n", "2行目 B列「番号」 値「2000」: 人物番号は 1～1999 です"},
        {"番号,軍采\r\nx,1\r\n", "2行目 A列「番号」 値「x」: 人物番号は 1～1999 です"},
        {"番号,軍采\r\n1,10\r\n1,11\r\n", "3行目 A列「番号」 値「1」: 同じ番号が 2 行目にもあります"},
        {"番号,軍采,武勇\r\n1,10\r\n", "2行目 C列「武勇」 値「」: セルがありません"},
        {"番号,軍将\r\n1,10\r\n", "1行目 B列「」 値「軍将」: 不明な見出しです"},
        {"番号,軍采,軍采\r\n1,10,10\r\n", "1行目 C列「」 値「軍采」: 同じ見出しの列がほかにもあります"},
        {"番号,84\r\n1,4\r\n4,2\r\n", "2行目 B列「84」 値「4」: 配偶者 4 の配偶者も 1 にしてください（2）"},
    };
    for (const ErrorCase& c : cases) {
        MakeRoster();
        EXPECT_EQ(Apply(c.Table), 1) << c.Table;
        EXPECT_STREQ(ImportError(0), c.Error);
    }
}

// The rules apply to changed values only: a value the files already hold,
// however odd, is taken back as it is.
TEST(ToolTable, UnchangedOddValuesPass) {
    MakeRoster();
    EXPECT_EQ(Apply("番号,軍采,能力型,父親,特技１,20\r\n4,400,-3,5000,-1,-2147483648\r\n"), 0) << ImportError(0);
    EXPECT_TRUE(SameTables(ToolBefore, ToolAfter));
}

TEST(ToolTable, AllErrorsAreReportedTogether) {
    MakeRoster();
    EXPECT_EQ(Apply("番号,軍采,武勇\r\n1,151,x\r\n2,0,-5\r\n"), 3);
    EXPECT_STREQ(ImportError(0), "2行目 B列「軍采」 値「151」: 値は 0～150 です");
    EXPECT_STREQ(ImportError(1), "2行目 C列「武勇」 値「x」: 整数（-2147483648～2147483647）ではありません");
    EXPECT_STREQ(ImportError(2), "3行目 C列「武勇」 値「-5」: 値は 0～150 です");
}

TEST(ToolTable, ATableWithoutNumbersIsRefused) {
    MakeRoster();
    EXPECT_EQ(Apply("姓,名\r\n北口,市介\r\n"), -1);
    EXPECT_EQ(Apply(""), -1);
}

// What spreadsheet programs do to a table: each variant sets 軍采 of 1 to
// 100 and the given name of 2 to a name with a comma and a line end.
TEST(ToolTable, SpreadsheetQuirksReadTheSame) {
    const std::string wanted = "新,之\r\n";
    const char* const variants[] = {
        // UTF-8 with a mark, CRLF, quoted name.
        "\xEF\xBB\xBF\xE7\x95\xAA\xE5\x8F\xB7,\xE8\xBB\x8D\xE9\x87\x87,\xE5\x90\x8D\r\n"
        "1,100,\xE5\xB8\x82\xE4\xBB\x8B\r\n2,5,\"\xE6\x96\xB0,\xE4\xB9\x8B\r\n\"\r\n",
        // UTF-8 without the mark, LF only, every cell quoted, empty lines at the end.
        "\"\xE7\x95\xAA\xE5\x8F\xB7\",\"\xE8\xBB\x8D\xE9\x87\x87\",\"\xE5\x90\x8D\"\n"
        "\"1\",\"100\",\"\xE5\xB8\x82\xE4\xBB\x8B\"\n\"2\",\"5\",\"\xE6\x96\xB0,\xE4\xB9\x8B\r\n\"\n\n\n",
        // Shift-JIS, columns reordered, rows in another order, empty rows of commas.
        "名,軍采,番号\r\n\"新,之\r\n\",5,2\r\n,,\r\n市介,100,1\r\n,,\r\n",
        // Lone CRs, spaces around numbers, no line end at the very end.
        "番号,軍采,名\r1, 100 ,市介\r2,5,\"新,之\r\n\"",
        // A subset: only person 2's row, then person 1 in a second table below is not needed.
        "番号,名,軍采\r\n2,\"新,之\r\n\",5\r\n1,市介,100\r\n",
    };
    for (const char* variant : variants) {
        MakeRoster();
        ASSERT_EQ(Apply(variant), 0) << ImportError(0);
        EXPECT_EQ(ToolAfter.Persons[1][BaseCommand], 100);
        EXPECT_EQ(std::string(ToolAfter.GivenNames[2]), wanted);
        EXPECT_STREQ(ToolAfter.GivenNames[1], "市介");
    }
}

// The editor's rules: a person changed in an editor item is settled (its
// current abilities follow the base ones, every field back in range), a
// name replaces the start of its cell only, spouse links stay mutual.
TEST(ToolTable, ChangesFollowTheEditorsRules) {
    MakeRoster();
    ASSERT_EQ(Apply("番号,軍采\r\n4,100\r\n"), 0) << ImportError(0);
    EXPECT_EQ(ToolAfter.Persons[4][Command], 100);
    EXPECT_EQ(ToolAfter.Persons[4][AbilityType], 8);    // -3 wraps as in the editor
    EXPECT_EQ(ToolAfter.Persons[4][FatherId], 5000);    // not a ranged field: kept
    EXPECT_EQ(ToolAfter.Persons[4][20], INT32_MIN);

    // A carried field alone does not settle the person.
    MakeRoster();
    ASSERT_EQ(Apply("番号,20\r\n4,7\r\n"), 0) << ImportError(0);
    EXPECT_EQ(ToolAfter.Persons[4][AbilityType], -3);

    // A shorter name keeps the cell's bytes after its terminator.
    MakeRoster();
    ASSERT_EQ(Apply("番号,名\r\n2,K\r\n"), 0) << ImportError(0);
    EXPECT_EQ(memcmp(ToolAfter.GivenNames[2], "K\0\x8F\xBC\0\0xyz", 9), 0);

    // A new spouse: both sides linked, the former spouse released.
    MakeRoster();
    ASSERT_EQ(Apply("番号,84\r\n1,4\r\n"), 0) << ImportError(0);
    EXPECT_EQ(ToolAfter.Persons[1][SpouseId], 4);
    EXPECT_EQ(ToolAfter.Persons[4][SpouseId], 1);
    EXPECT_EQ(ToolAfter.Persons[2][SpouseId], 0);
}

TEST(ToolTable, DifferencesCountNamesByTheirText) {
    MakeRoster();
    memcpy(&ToolAfter, &ToolBefore, offsetof(PersonFileSet, Affinity));
    memcpy(ToolAfter.GivenNames[3] + 3, "other", 5);  // after the terminator: no difference
    EXPECT_EQ(PersonDifferences(ToolBefore, ToolAfter, 3, true), 0);
    ToolAfter.GivenNames[3][0] = 'X';
    ToolAfter.Persons[3][101] = 1;
    ToolAfter.Affinity[3][7] = 1;
    EXPECT_EQ(PersonDifferences(ToolBefore, ToolAfter, 3, true), 3);
    ToolAfter.Affinity[3][7] = 0;
}

}  // namespace
