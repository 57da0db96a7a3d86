// Worker threads on Windows.
#include <windows.h>

#include "host.h"

namespace {

constexpr int WorkerSlots = 4;

}  // namespace

struct HostThread {
    HANDLE Handle;
    int Used;  // touched only by the thread that starts and joins
    void (*Work)(void*);
    void* Argument;
};

static HostThread Workers[WorkerSlots];
static int NoThreads;

static DWORD WINAPI RunWork(LPVOID slot) {
    HostThread* thread = (HostThread*)slot;
    thread->Work(thread->Argument);
    return 0;
}

HostThreadHandle HostStartThread(void (*work)(void*), void* argument) {
    if (!work || NoThreads) return nullptr;
    for (HostThread& slot : Workers) {
        if (slot.Used) continue;
        slot.Work = work;
        slot.Argument = argument;
        // The work keeps no per-thread state of the C run-time (no errno, no
        // strtok, no locale), so a plain system thread serves.
        slot.Handle = CreateThread(nullptr, 0, RunWork, &slot, 0, nullptr);
        if (!slot.Handle) return nullptr;
        slot.Used = 1;
        return &slot;
    }
    return nullptr;
}

void HostJoinThread(HostThreadHandle thread) {
    if (!thread || !thread->Used) return;
    WaitForSingleObject(thread->Handle, INFINITE);
    CloseHandle(thread->Handle);
    thread->Used = 0;
}

void SimulateNoThreads(int on) { NoThreads = on != 0; }
