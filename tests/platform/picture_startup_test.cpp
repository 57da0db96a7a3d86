// Special files in the pictures' places, end to end: rosterdesk (the scripted
// runner) starts without waiting on a named pipe and tells each picture as
// missing, in the order it loads them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(PicturesAtStartUp, PipeFolderAndDeviceInThePicturesPlacesAreToldAsMissing) {
    ASSERT_EQ(std::system("rm -rf game && mkdir -p game/gdata/map0.gdat"), 0);
    ASSERT_EQ(mkfifo("game/gdata/tizu01.gdat", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "game/gdata/etc00.gdat"), 0);
    std::ofstream("game/script.txt") << "frames 1\n";
    // A start-up that waited on the pipe would be ended by timeout (124).
    int status = std::system("cd game && timeout 60 '" RUNNER_PATH "' --log log.txt script.txt > runner.out 2>&1");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::vector<std::string> log;
    std::ifstream file("game/log.txt");
    for (std::string line; std::getline(file, line);) log.push_back(line);
    const std::string missing = std::string("ok\tok\t\t") + u8"bmpファイルが見つかりません";
    ASSERT_GE(log.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(log[(size_t)i], missing) << i;
    for (size_t i = 3; i < log.size(); ++i) EXPECT_NE(log[i], missing) << i;
}

}  // namespace
