// Whole-process start-up, as a user meets it: rosterdesk in its headless form
// (the scripted runner with a script of one frame) started on the full-scale
// demo game folder, next to a process that only reads the same files with
// plain reads (cat into /dev/null) and a process that does nothing at all;
// and the same start-up going on to open the father picker.
// The kernel's first touch of the tables' pages, the dynamic loader and the
// picture decoding all count here, as they do for the user; in-process
// benchmarks, whose tables are already resident, miss them.
//
// Each case reports the child's peak resident memory (maxrss_mib). A child's
// peak counts what its parent held when it was started, so the demo game is
// written by the generator program, not in this process, which stays small.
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

// Runs a program to its end with its output thrown away; returns its peak
// resident memory in KiB, or -1 when it could not be run or failed; with
// cpuMs, also the CPU time it used (user and system, all its threads).
long RunChild(const std::vector<std::string>& arguments, double* cpuMs = nullptr) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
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

// The demo game in a temporary folder, the working directory of every child;
// removed again at exit. The generator writes it.
bool PrepareFolder() {
    static int ready = 0;
    if (!ready) {
        ready = -1;
        FILE* script = nullptr;
        const auto generate = [](const char* folder) { return RunChild({DEMOGEN_PATH, folder}) >= 0; };
        if (EnterDemoFolder("startup_bench", generate) && (script = fopen("one-frame.txt", "w"))) {
            fputs("frames 1\n", script);
            if (fclose(script) == 0 && (script = fopen("father-picker.txt", "w"))) {
                // 人物作成, then 父親 in the editor: the picker's person list.
                fputs("frames 1\n"
                      "move 40 77\ndown lbutton\nframes 1\nup lbutton\nframes 1\n"
                      "move 15 305\ndown lbutton\nframes 1\nup lbutton\nframes 1\n",
                      script);
                if (fclose(script) == 0) ready = 1;
            }
        }
    }
    return ready == 1;
}

void RunCase(benchmark::State& state, const std::vector<std::string>& arguments) {
    if (!PrepareFolder()) {
        state.SkipWithError("cannot prepare the game folder");
        return;
    }
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        double childCpu = 0;
        long kib = RunChild(arguments, &childCpu);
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

// Every file the editor reads at start-up.
std::vector<std::string> StartUpFiles() {
    std::vector<std::string> files;
    char name[32];
    for (int n = 0; n <= 16; ++n) {
        snprintf(name, sizeof name, "data/data%02d.dat", n);
        files.push_back(name);
    }
    for (const char* picture : {"gdata/tizu01.gdat", "gdata/map0.gdat", "gdata/etc00.gdat"}) files.push_back(picture);
    return files;
}

void TrivialProcess(benchmark::State& state) { RunCase(state, {"/bin/true"}); }

void PlainReadsOfItsFiles(benchmark::State& state) {
    std::vector<std::string> arguments = {"/bin/cat"};
    for (const std::string& file : StartUpFiles()) arguments.push_back(file);
    RunCase(state, arguments);
}

// The runner timed: the one built beside this program, or another build of it
// named by STARTUP_BENCH_RUNNER (to time two builds in one run).
std::string Runner() {
    const char* other = getenv("STARTUP_BENCH_RUNNER");
    return other && *other ? other : RUNNER_PATH;
}

void RosterdeskToFirstFrame(benchmark::State& state) { RunCase(state, {Runner(), "one-frame.txt"}); }

// The father picker opened right after the first frame: less the case
// above, what the user waits for from the menu to the picker's list,
// including any start-up work still owed then.
void RosterdeskToFatherPicker(benchmark::State& state) { RunCase(state, {Runner(), "father-picker.txt"}); }

}  // namespace

BENCHMARK(TrivialProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainReadsOfItsFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RosterdeskToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RosterdeskToFatherPicker)->Unit(benchmark::kMillisecond)->UseRealTime();
