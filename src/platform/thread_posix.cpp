// Worker threads on POSIX systems (pthreads).
#include <pthread.h>

#include "host.h"

namespace {

// Fixed pool: at most four workers exist at once, and a fifth start returns null until one is
// joined.
constexpr int WorkerSlots = 4;

}  // namespace

struct HostThread {
    pthread_t Id;
    int Used;  // touched only by the thread that starts and joins
    void (*Work)(void*);
    void* Argument;
};

static HostThread Workers[WorkerSlots];
// Set by SimulateNoThreads; while nonzero, every start returns null as on a host without threads.
static int NoThreads;

static void* RunWork(void* slot) {
    HostThread* thread = (HostThread*)slot;
    thread->Work(thread->Argument);
    return nullptr;
}

HostThreadHandle HostStartThread(void (*work)(void*), void* argument) {
    if (!work || NoThreads) return nullptr;
    for (HostThread& slot : Workers) {
        if (slot.Used) continue;
        slot.Work = work;
        slot.Argument = argument;
        // Used is set only after creation succeeds, so a failed start leaves the slot free.
        if (pthread_create(&slot.Id, nullptr, RunWork, &slot) != 0) return nullptr;
        slot.Used = 1;
        return &slot;
    }
    return nullptr;
}

void HostJoinThread(HostThreadHandle thread) {
    // Null or already joined handles do nothing; joining frees the slot for reuse.
    if (!thread || !thread->Used) return;
    pthread_join(thread->Id, nullptr);
    thread->Used = 0;
}

void SimulateNoThreads(int on) { NoThreads = on != 0; }
