// The castle map and the portrait picker end to end: the real program through
// the scripted runner on the demo game, from the main menu through the person
// list and the editor to the saved person file.
#include "demo_game.h"
#include "support/program_fixture.h"
#include "tables/tables.h"

constexpr int UserPerson = UserPersonFirst;

class CastleMapProgramTest : public RunnerTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RunnerTest::SetUp());
        MakeFolder(root);
        // Afterwards the person tables hold what the person files hold.
        ASSERT_EQ(WriteDemoGame(root.c_str(), 1), 1);
    }

    int32_t SavedField(int person, int field) {
        return IntAt("data/data00.dat", (size_t)person * PersonFields + field, -1);
    }

    // The castle of the demo game whose marker centre, with the view at 0, 0,
    // lies on no other castle's square and outside the edge zones.
    int32_t CastleToClick(int* x, int* y) {
        std::vector<char> bytes = ReadBytes(root + "/data/data15.dat");
        EXPECT_EQ(bytes.size(), sizeof CastleTableData::Param);
        static int32_t params[CastleRows][CastleParams];
        memcpy(params, bytes.data(), sizeof params);
        for (int c = 1; c < 350; ++c) {
            if (params[c][CastleState] <= 0) continue;
            const int cx = params[c][MapX] + 10, cy = params[c][MapY] + 10;
            if (cx < 40 || cx > 600 || cy < 40 || cy > 440) continue;
            bool alone = true;
            for (int d = 1; d < 350; ++d)
                if (d != c && params[d][CastleState] > 0 && cx >= params[d][MapX] && cx < params[d][MapX] + 20 &&
                    cy >= params[d][MapY] && cy < params[d][MapY] + 20)
                    alone = false;
            if (!alone) continue;
            *x = cx;
            *y = cy;
            return c;
        }
        return 0;
    }

    // Where the person list, in ascending order of the persons in use, shows
    // the person on its last page (reached with the Left arrow from page 0).
    void ListRowOf(int person, int* x, int* y) {
        int index = -1, count = 0;
        for (int p = 0; p < PersonCount; ++p) {
            if (PersonTable[p][BirthYear] <= 0) continue;
            if (p == person) index = count;
            ++count;
        }
        ASSERT_GE(index, 0);
        ASSERT_EQ(index / 20, (count - 1) / 20) << "the person is not on the last page";
        *x = 25;
        *y = 40 + 20 * (index % 20) + 5;
    }
};

TEST_F(CastleMapProgramTest, OriginAndPortraitsChosenInTheEditorAreSaved) {
    int castleX = 0, castleY = 0, rowX = 0, rowY = 0;
    const int32_t castle = CastleToClick(&castleX, &castleY);
    ASSERT_GT(castle, 0);
    ListRowOf(UserPerson, &rowX, &rowY);
    ASSERT_NE(PersonTable[UserPerson][OriginCastleId], castle);
    const std::string away = MoveTo(600, 460);
    const std::string script = "frames 1\n" + Click(40, 47) + "frames 1\n" + Key("left") + Click(rowX, rowY) +
                               // 出身, then the castle on the map
                               Click(20, 367) + "frames 1\n" + Click(castleX, castleY) +
                               // 通常絵: the second column, first row
                               Click(20, 397) + "frames 1\n" + Click(65, 25) +
                               // 合戦絵: left with a right click
                               Click(120, 397) + "frames 1\n" + Click(65, 25, "rbutton") +
                               // close the editor and the list, then 保存
                               away + Key("rbutton") + "frames 1\n" + Key("rbutton") + "frames 1\n" +
                               "answer yes\n" + Click(30, 107) + "frames 1\n";
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(Log.back(), "ok\tok\t" + std::string(u8"確認") + "\t" + u8"セーブしました");
    EXPECT_EQ(SavedField(UserPerson, OriginCastleId), castle);
    EXPECT_EQ(SavedField(UserPerson, Portrait), 12);
    EXPECT_EQ(SavedField(UserPerson, BattlePortrait), 0);
}
