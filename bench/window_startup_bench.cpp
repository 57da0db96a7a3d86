// The desktop rosterdesk started as a user starts it, on the full-scale demo
// game folder, timed from exec to its first frame on the screen (the probe
// library ends it there), next to a process that only reads the same files.
// Needs a display (run it under Xvfb); without one the cases report errors.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo_folder.h"

extern char** environ;

namespace {

// Runs a program to its end with its output thrown away, with extra
// environment entries; returns its peak resident memory in KiB, or -1 when
// it could not be run or failed; with cpuMs, also the CPU time it used (user
// and system, all its threads).
long RunChild(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {},
              double* cpuMs = nullptr) {
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (const std::string& entry : extraEnvironment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    if (cpuMs)
        *cpuMs = (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return usage.ru_maxrss;
}

bool PrepareFolder() {
    static int ready = 0;
    if (!ready) {
        const auto generate = [](const char* folder) { return RunChild({DEMOGEN_PATH, folder}) >= 0; };
        ready = EnterDemoFolder("window_startup_bench", generate) ? 1 : -1;
    }
    return ready == 1;
}

void RunCase(benchmark::State& state, const std::vector<std::string>& arguments,
             const std::vector<std::string>& extraEnvironment = {}) {
    if (!getenv("DISPLAY")) {
        state.SkipWithError("no display (run it under Xvfb)");
        return;
    }
    if (!PrepareFolder()) {
        state.SkipWithError("cannot prepare the game folder");
        return;
    }
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        double childCpu = 0;
        long kib = RunChild(arguments, extraEnvironment, &childCpu);
        if (kib < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        if (kib > peak) peak = kib;
        cpu += childCpu;
    }
    state.counters["maxrss_mib"] = (double)peak / 1024.0;
    // The child's own CPU time per run: less disturbed by other load on the
    // machine than the wall time.
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void PlainReadsOfItsFiles(benchmark::State& state) {
    std::vector<std::string> arguments = {"/bin/cat"};
    char name[32];
    for (int n = 0; n <= 16; ++n) {
        snprintf(name, sizeof name, "data/data%02d.dat", n);
        arguments.push_back(name);
    }
    for (const char* picture : {"gdata/tizu01.gdat", "gdata/map0.gdat", "gdata/etc00.gdat"}) arguments.push_back(picture);
    RunCase(state, arguments);
}

// The program timed: the one built beside this program, or another build of
// it named by STARTUP_BENCH_ROSTERDESK (to time two builds in one run).
void DesktopWindowToFirstFrame(benchmark::State& state) {
    const char* other = getenv("STARTUP_BENCH_ROSTERDESK");
    RunCase(state, {other && *other ? other : ROSTERDESK_PATH}, {std::string("LD_PRELOAD=") + PROBE_PATH});
}

}  // namespace

BENCHMARK(PlainReadsOfItsFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DesktopWindowToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
