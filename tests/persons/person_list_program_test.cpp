// The person list in the real program, through the scripted runner: what
// "dump personlist" tells a script about the open list.
#include "support/program_fixture.h"
#include "tables/tables.h"

constexpr int Persons = 25;

// The first five numbers of a dump, then the PersonIds listed.
struct ListDump {
    int32_t Open = -1, Page = -1, LastPage = -1, View = -1, Count = -1;
    std::vector<int32_t> Ids;
};

static ListDump ReadDump(const std::string& path) {
    ListDump dump;
    const std::vector<char> bytes = ReadBytes(path);
    if (bytes.size() != (5 + 2000) * sizeof(int32_t)) {
        ADD_FAILURE() << path << " holds " << bytes.size() << " bytes";
        return dump;
    }
    std::vector<int32_t> ints(bytes.size() / sizeof(int32_t));
    memcpy(ints.data(), bytes.data(), bytes.size());
    dump.Open = ints[0];
    dump.Page = ints[1];
    dump.LastPage = ints[2];
    dump.View = ints[3];
    dump.Count = ints[4];
    for (int i = 0; i < dump.Count && i < 2000; ++i) dump.Ids.push_back(ints[5 + i]);
    for (int i = dump.Count > 0 ? dump.Count : 0; i < 2000; ++i)
        if (ints[5 + i] != 0) ADD_FAILURE() << path << ": PersonId " << ints[5 + i] << " after the list";
    return dump;
}

TEST(PersonListProgramTest, DumpShowsTheListPageAndView) {
    std::string root;
    ASSERT_NO_FATAL_FAILURE(FreshFolder("list_game", &root));
    MakeGameFolders(root, false);
    // Persons 1..25, person p born 1600 - p; everything else blank.
    PersonFileImages files;
    for (int p = 1; p <= Persons; ++p) files.Field(p, BirthYear) = 1600 - p;
    files.Write(root);
    WriteBlankReferenceFiles(root);

    // 人物編集; the list as it opens; view 2, sorted by 生年, page 2; then
    // back to the menu.
    const std::string script = "frames 1\n" + Click(40, 47) + "frames 1\ndump personlist open.bin\n" +
                               Click(115, 455) + Click(600, 15) + Click(75, 455) +
                               "dump personlist sorted.bin\n" + Click(600, 300, "rbutton") +
                               "frames 1\ndump personlist closed.bin\n";
    const int code = RunRunner(root, script, "");
    ASSERT_NE(code, -1) << "the runner did not exit";
    const std::vector<char> output = ReadBytes(root + "/runner.out");
    ASSERT_EQ(code, 0) << std::string(output.begin(), output.end());

    std::vector<int32_t> ascending, byBirth;
    for (int p = 1; p <= Persons; ++p) ascending.push_back(p);
    for (int p = Persons; p >= 1; --p) byBirth.push_back(p);

    const ListDump open = ReadDump(root + "/open.bin");
    EXPECT_EQ(open.Open, 1);
    EXPECT_EQ(open.Page, 0);
    EXPECT_EQ(open.LastPage, 1);
    EXPECT_EQ(open.View, 1);
    EXPECT_EQ(open.Ids, ascending);

    const ListDump sorted = ReadDump(root + "/sorted.bin");
    EXPECT_EQ(sorted.Open, 1);
    EXPECT_EQ(sorted.Page, 1);
    EXPECT_EQ(sorted.View, 2);
    EXPECT_EQ(sorted.Ids, byBirth);

    const ListDump closed = ReadDump(root + "/closed.bin");
    EXPECT_EQ(closed.Open, 0);
    EXPECT_EQ(closed.Ids, byBirth);  // the last frame the list drew
}
