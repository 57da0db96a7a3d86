// The message queue of the Linux backends (internal to src/platform): the
// pending messages of the one main window, in order, and the quit message,
// which comes once the queue is empty. Without a window nothing can arrive
// any more, so a wait for a message then ends with the quit message too.
#pragma once

#include "platform.h"

constexpr int MessageQueueLimit = 256;  // pending messages; further ones are dropped

// What a posted mouse move does to a mouse move still waiting at the end of
// the queue. The desktop window keeps only the latest position, as the
// system's own queue does; the scripted backend keeps every move a script
// asks for.
enum MouseMoveMerging { KeepEveryMouseMove, MergeMouseMoves };

struct MessageQueue {
    PlatformMessage Slots[MessageQueueLimit];
    int Head;
    int Count;
    int QuitPosted;
    int QuitCode;
};

void QueuePost(MessageQueue* queue, uint32_t message, uintptr_t wParam, intptr_t lParam, MouseMoveMerging merging);
void QueuePostQuit(MessageQueue* queue, int exitCode);
// 1 when a message or the quit message waits.
int QueuePending(const MessageQueue* queue);
// Takes the next message: 1 with a queued message, 0 with the quit message
// (its exit code in WParam; 0 when the window is gone without one), -1 when
// nothing is there yet.
int QueueTake(MessageQueue* queue, int windowExists, PlatformMessage* message);
