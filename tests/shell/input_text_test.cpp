// The text dialog's result and the name fragment test.
#include "shell/input_text.h"

#include "support/shell_fixture.h"

// The first byte of "か" (CP932 82 A9): a double-byte character cut in two.
static const std::string HalfKa = std::string("か").substr(0, 1);

TEST(InputText, ResultCutToTheLimit) {
    enum Answer { NoAnswer, Ok, Cancel, Raw };
    const struct {
        const char* Name;
        Answer Queued;  // Raw: the dialog writes the bytes of Typed as they are
        std::string Typed;
        int Limit;
        const char* Result;
        int Confirmed;
    } cases[] = {
        {"fourteen letters with limit 12 give eleven", Ok, "abcdefghijklmn", 12, "abcdefghijk", 1},
        {"a double-byte character across the limit is left out", Ok, "あいうえおかき", 12, "あいうえお", 1},
        {"five full-width and one half-width fit 11 bytes", Ok, "あいうえおx", 12, "あいうえおx", 1},
        {"limit 0 is taken as 3", Ok, "abcdef", 0, "ab", 1},
        {"a negative limit is taken as 3", Ok, "abcdef", -4, "ab", 1},
        {"OK with an empty field", Ok, "", 12, "", 1},
        {"cancel", Cancel, "", 12, "", 0},
        {"a dialog that gets no answer is cancelled", NoAnswer, "", 12, "", 0},
        // What the dialog itself hands back uncut: the cut is InputText's own.
        {"a text filling the buffer without a terminator is cut to limit - 1", Raw, "abcdefghijklmn", 12,
         "abcdefghijk", 1},
        {"a lead byte left alone before the terminator is dropped", Raw, "あいうえお" + HalfKa + std::string(1, 0),
         12, "あいうえお", 1},
        {"a double-byte character across an unterminated end is dropped", Raw, "あいうえおか", 12, "あいうえお", 1},
        {"the same with limit 0 taken as 3", Raw, "aあ", 0, "a", 1},
    };
    for (const auto& c : cases) {
        HeadlessReset();
        if (c.Queued == Ok || c.Queued == Cancel) HeadlessQueueText(c.Typed.c_str(), c.Queued == Ok);
        if (c.Queued == Raw) HeadlessQueueRawText(c.Typed.data(), (int)c.Typed.size());
        char destination[64];
        memset(destination, 'Z', sizeof destination);
        EXPECT_EQ(InputText(destination, c.Limit), c.Confirmed) << c.Name;
        EXPECT_STREQ(destination, c.Result) << c.Name;
        EXPECT_EQ(HeadlessTextDialogCount(), 1) << c.Name;
        // Nothing is written behind the result.
        EXPECT_EQ(destination[strlen(c.Result) + 1], 'Z') << c.Name;
    }
}

TEST(InputText, EachCallStartsEmpty) {
    HeadlessReset();
    char destination[12];
    HeadlessQueueText("abc", 1);
    EXPECT_EQ(InputText(destination, 12), 1);
    EXPECT_STREQ(destination, "abc");
    HeadlessQueueText("xyz", 0);
    EXPECT_EQ(InputText(destination, 12), 0);
    EXPECT_STREQ(destination, "");
}

TEST(MatchText, EvenOffsetsWithinTheFirst15Bytes) {
    const struct {
        const char* Needle;
        const char* Haystack;
        int Match;
    } cases[] = {
        {"い", "あいうえお", 1},
        {"うえ", "あいうえお", 1},
        {"あ", "あいうえお", 1},
        {"お", "あいうえお", 1},
        {"か", "あいうえお", 0},
        // Offset 1 is never tried.
        {"b", "ab", 0},
        {"a", "ab", 1},
        // A 2-byte needle is found at offsets 0..12 only.
        {"き", "あいうえおかきく", 1},
        {"く", "あいうえおかきく", 0},
        // Offset 0 is always tried, however long the needle.
        {"あいうえおかきく", "あいうえおかきく", 1},
        {"いうえおかきく", "あいうえおかきく", 0},
        {"", "あいうえお", 0},
        {"", "", 0},
        {"a", "", 0},
        {"abc", "ab", 0},
        // Exact bytes: case and width differ.
        {"A", "abc", 0},
        {"ａ", "abc", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchText(c.Needle, c.Haystack), c.Match) << c.Needle << " in " << c.Haystack;
}

TEST(MatchText, NeverReadsPastTheEndOfTheName) {
    // A name cell that held a longer name before: the old bytes behind the
    // terminator are not part of the name.
    char cell[32] = "ab";
    memcpy(cell + 4, "xy", 2);
    EXPECT_EQ(MatchText("xy", cell), 0);
    // A haystack of exactly its own size (no spare bytes).
    static const char shortName[] = "a";
    EXPECT_EQ(MatchText("a", shortName), 1);
    EXPECT_EQ(MatchText("aa", shortName), 0);
}
