// Helpers shared by the host tests: whole-file reads and writes, and a
// fixture that gives each test a scratch folder of its own holding
// Data/SubDir.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host.h"

inline std::string Slurp(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return "<missing>";
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

inline void Put(const char* path, const std::string& bytes) {
    FILE* f = fopen(path, "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

class HostFiles : public ::testing::Test {
protected:
    // Each test has a folder of its own: the tests of this program may run
    // at the same time in the same working directory.
    void SetUp() override {
        std::string folder = std::string("case_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(0, system(("rm -rf " + folder + " && mkdir -p " + folder + "/Data/SubDir").c_str()));
        ASSERT_EQ(0, chdir(folder.c_str()));
    }
    void TearDown() override {
        SimulateWriteFailures(0);
        SimulateSetFault(0, SetFaultNone);
        SimulateTemporaryName(nullptr);
        chmod("Data/data04.dat", 0644);
        ASSERT_EQ(0, chdir(".."));
    }
};
