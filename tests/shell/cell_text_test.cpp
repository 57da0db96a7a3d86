// Text from fixed cells that a file may fill with no terminator: the bounded
// copies, the cell drawing calls and the name fragment test never read past
// the cell. Under the sanitizer build the cells are exact-size heap blocks,
// so one byte read beyond them aborts the test.
#include <cstring>
#include <memory>
#include <string>

#include "shell/input_text.h"
#include "support/shell_fixture.h"
#include "text/text.h"

namespace {

// A heap block of exactly NameCellBytes bytes holding text with no terminator
// (text is repeated or cut to fill the cell).
std::unique_ptr<char[]> FullCell(const std::string& text) {
    std::unique_ptr<char[]> cell(new char[NameCellBytes]);
    for (int i = 0; i < NameCellBytes; ++i) cell[i] = text[i % text.size()];
    return cell;
}

TEST(CopyCellText, CutsAFullCellOnACharacterBoundary) {
    const struct {
        const char* Name;
        std::string Fill;   // repeated over the 32 bytes of the cell
        int OutSize;
        std::string Expected;
    } cases[] = {
        {"SingleBytesWholeCell", "A", 64, std::string(32, 'A')},
        {"SingleBytesCutToOut", "A", 32, std::string(31, 'A')},
        {"DoubleBytesWholeCell", "漢", 64, std::string(32, ' ')},  // filled in below
        {"DoubleBytesOddRoom", "漢", 32, std::string(30, ' ')},
        // A lead byte in the cell's last byte has its trail outside the cell.
        {"LeadByteAtTheEnd", "A漢", 64, std::string()},
        {"NoRoom", "A", 1, ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<char[]> cell = FullCell(c.Fill);
        std::string expected = c.Expected;
        if (c.Fill == "漢") {
            expected.clear();
            while (expected.size() + 2 <= std::min<size_t>(32, c.OutSize - 1)) expected += "漢";
        }
        if (c.Fill == "A漢") expected = std::string(cell.get(), 31);  // "A漢" ten times and "A"; the last lead is cut
        std::string out(c.OutSize + 8, 'Q');
        int length = CopyCellText(&out[0], c.OutSize, cell.get(), NameCellBytes);
        EXPECT_EQ(std::string(out.c_str()), expected) << c.Name;
        EXPECT_EQ(length, (int)expected.size()) << c.Name;
        EXPECT_EQ(out[c.OutSize], 'Q') << c.Name << ": wrote past out";
    }
}

TEST(CopyCellText, StopsAtTheTerminatorAndTakesNull) {
    char cell[NameCellBytes] = "織田";
    memcpy(cell + 6, "stale", 5);
    char out[NameCellBytes];
    EXPECT_EQ(CopyCellText(out, sizeof out, cell, NameCellBytes), 4);
    EXPECT_STREQ(out, "織田");
    EXPECT_EQ(CopyCellText(out, sizeof out, nullptr, NameCellBytes), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(CopyCellText(out, 0, cell, NameCellBytes), 0);  // nothing written
}

TEST(CopyCellBytes, TakesExactlyTheFirstBytes) {
    std::unique_ptr<char[]> cell = FullCell("AB漢");
    char out[8];
    memset(out, 'Q', sizeof out);
    EXPECT_EQ(CopyCellBytes(out, sizeof out, cell.get(), NameCellBytes, 2), 2);
    EXPECT_STREQ(out, "AB");
    // The first two bytes of a faction name are its first character.
    std::unique_ptr<char[]> kanji = FullCell("武田");
    EXPECT_EQ(CopyCellBytes(out, sizeof out, kanji.get(), NameCellBytes, 2), 2);
    EXPECT_STREQ(out, "武");
    // Never more than the cell, the text or the room.
    EXPECT_EQ(CopyCellBytes(out, sizeof out, kanji.get(), 1, 2), 1);
    EXPECT_EQ(CopyCellBytes(out, 2, kanji.get(), NameCellBytes, 2), 1);
    char shortText[NameCellBytes] = "A";
    EXPECT_EQ(CopyCellBytes(out, sizeof out, shortText, NameCellBytes, 2), 1);
    EXPECT_STREQ(out, "A");
}

// MatchText on a full cell without a terminator: needles of many lengths at
// offset 0 and beyond; the comparison never leaves the cell.
TEST(MatchText, FullCellWithoutTerminator) {
    std::unique_ptr<char[]> cell = FullCell("0123456789abcdefghijklmnopqrstuv");
    const std::string text(cell.get(), NameCellBytes);
    const struct {
        int Offset, Bytes, Match;
    } cases[] = {
        {0, 0, 0},  {0, 1, 1},   {0, 2, 1},  {0, 9, 1},  {0, 15, 1},  {0, 16, 1},  {0, 17, 1}, {0, 32, 1},
        {2, 1, 1},  {2, 9, 1},   {2, 13, 1}, {2, 14, 0}, {4, 11, 1},  {6, 9, 1},   {6, 10, 0},
        // A needle that ends exactly at byte 15 at a non-zero offset, and one byte further.
        {14, 1, 1}, {13, 2, 0},  {12, 2, 1}, {12, 3, 1}, {12, 4, 0},  {16, 1, 0},
        // Odd offsets are never tried.
        {1, 1, 0},  {3, 2, 0},
    };
    for (const auto& c : cases) {
        std::string needle = text.substr(c.Offset, c.Bytes);
        EXPECT_EQ(MatchText(needle.c_str(), cell.get()), c.Match) << c.Bytes << " bytes at offset " << c.Offset;
    }
    // Longer than the cell: no match, and no read past it.
    EXPECT_EQ(MatchText((text + "w").c_str(), cell.get()), 0);
}

// The cell drawing calls on a cell without a terminator draw the cell's text
// as PutText draws the same text terminated.
class CellDrawTest : public HeadlessShell {};

TEST_F(CellDrawTest, DrawsAFullCellWithinTheCell) {
    std::unique_ptr<char[]> cell = FullCell("ABCDEFGH");
    char terminated[NameCellBytes + 1];
    memcpy(terminated, cell.get(), NameCellBytes);
    terminated[NameCellBytes] = 0;

    FillBox(BackBuffer, 0, 0, ScreenWidth, ScreenHeight, 208, 202, 192);
    PutText(BackBuffer, 10, 10, terminated);
    TextButton(BackBuffer, 10, 40, terminated, 0);
    std::vector<uint32_t> expected(ScreenWidth * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) expected[y * ScreenWidth + x] = HeadlessReadPixel(BackBuffer, x, y);

    FillBox(BackBuffer, 0, 0, ScreenWidth, ScreenHeight, 208, 202, 192);
    PutName(BackBuffer, 10, 10, cell.get());
    EXPECT_EQ(NameButton(BackBuffer, 10, 40, cell.get(), 0), 0);
    // The box's border takes the pen of the last underline: compare inside it.
    int differences = 0;
    for (int y = 1; y < ScreenHeight - 1; ++y)
        for (int x = 1; x < ScreenWidth - 1; ++x) differences += expected[y * ScreenWidth + x] != HeadlessReadPixel(BackBuffer, x, y);
    EXPECT_EQ(differences, 0);

    // The hot area is as wide as the text's 32 bytes.
    MouseX = 10 + 32 * PixelsPerByte - 1;
    MouseY = 45;
    EXPECT_EQ(NameButton(BackBuffer, 10, 40, cell.get(), 0), 1);
    MouseX = 10 + 32 * PixelsPerByte + 1;
    EXPECT_EQ(NameButton(BackBuffer, 10, 40, cell.get(), 0), 0);
}

}  // namespace
