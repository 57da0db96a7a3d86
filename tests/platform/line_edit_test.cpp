// Editing in the Linux text dialog's field: caret moves, selection,
// deletion, insertion at the caret and the byte limit, over single- and
// double-byte CP932 text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/line_edit.h"

namespace {

// Runs the steps, separated by spaces, on a field of the limit:
//   +TEXT  insert TEXT      <  Left      >  Right     ^  Home    $  End
//   B  Backspace   D  Delete   A  select all
// A move prefixed with s selects ("s<", "s$"). Returns the text, with "|" at
// the caret and "[" "]" around a selection.
std::string Edit(const char* steps, int limit) {
    LineEdit edit;
    LineEditStart(&edit, limit);
    std::string all = steps;
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(' ', at);
        if (end == std::string::npos) end = all.size();
        std::string step = all.substr(at, end - at);
        at = end + 1;
        if (step.empty()) continue;
        if (step[0] == '+') {
            LineEditInsert(&edit, step.c_str() + 1, (int)step.size() - 1);
            continue;
        }
        int select = step[0] == 's';
        switch (step[select]) {
        case '<': LineEditPress(&edit, LineEditLeft, select); break;
        case '>': LineEditPress(&edit, LineEditRight, select); break;
        case '^': LineEditPress(&edit, LineEditHome, select); break;
        case '$': LineEditPress(&edit, LineEditEnd, select); break;
        case 'B': LineEditPress(&edit, LineEditBackspace, 0); break;
        case 'D': LineEditPress(&edit, LineEditDelete, 0); break;
        case 'A': LineEditPress(&edit, LineEditSelectAll, 0); break;
        default: ADD_FAILURE() << "unknown step " << step;
        }
    }
    EXPECT_EQ((int)strlen(edit.Text), edit.Length);
    EXPECT_LE(edit.Length, limit);
    int from, to;
    LineEditSelection(&edit, &from, &to);
    std::string shown(edit.Text, (size_t)edit.Length);
    if (from == to) return shown.insert((size_t)edit.Caret, "|");
    shown.insert((size_t)to, "]");
    shown.insert((size_t)from, "[");
    return shown;
}

TEST(LineEdit, StepsGiveTheTextCaretAndSelection) {
    struct Case {
        const char* Steps;
        int Limit;
        const char* Expected;
    } cases[] = {
        // Caret moves and deletion at the caret.
        {"+abcdef ^ > D +X", 11, "aX|cdef"},
        {"+abcdef $ B < < +Y", 11, "abcY|de"},
        {"+ab < < < B", 11, "|ab"},           // nothing before the start
        {"+ab > D", 11, "ab|"},               // nothing after the end
        {"+abc ^ $", 11, "abc|"},
        // Double-byte characters move and go as one, even when their second
        // byte looks like a lead byte ("ソ" is 83 5C, "表" 95 5C).
        {"+山田太郎 < < B", 11, "山|太郎"},
        {"+表ソ表 < D", 11, "表ソ|"},
        {"+表ソa < < < > D", 11, "表|a"},
        // Selection: shift moves select, typing replaces, a plain move drops it.
        {"+abcdef < s< s< +Z", 11, "abcZ|f"},
        {"+abcdef ^ s> s> D", 11, "|cdef"},
        {"+abcdef A B", 11, "|"},
        {"+abcdef A <", 11, "|abcdef"},
        {"+abcdef A >", 11, "abcdef|"},
        {"+abcdef < < s^", 11, "[abcd]ef"},
        {"+山田 s<", 11, "山[田]"},
        // The limit stops input at the caret, whole characters only.
        {"+0123456789abc", 11, "0123456789a|"},
        {"+abcdef ^ +0123456789", 11, "01234|abcdef"},
        {"+abcdefghij +山", 11, "abcdefghij|"},   // one byte left: no half character
        {"+abcdefghi +山田", 11, "abcdefghi山|"},
        {"+0123456789a A +山田", 11, "山田|"},   // a selection makes room first
        // Line ends and other control characters of a paste are left out.
        {"+a\r\nb\tc", 11, "abc|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Steps);
        EXPECT_EQ(Edit(c.Steps, c.Limit), c.Expected);
    }
}

TEST(LineEdit, LimitIsKeptWithinTheCapacity) {
    LineEdit edit;
    LineEditStart(&edit, 100000);
    char text[LineEditCapacity * 2];
    memset(text, 'x', sizeof text);
    EXPECT_EQ(LineEditInsert(&edit, text, (int)sizeof text), LineEditCapacity - 1);
    EXPECT_EQ(edit.Text[LineEditCapacity - 1], 0);
    LineEditStart(&edit, -5);
    EXPECT_EQ(LineEditInsert(&edit, "a", 1), 0);
}

}  // namespace
