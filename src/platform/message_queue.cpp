/*
 * A ring buffer of window messages: QueuePost appends at Head + Count modulo the limit, QueueTake
 * removes at Head, and a posted quit is only a flag with its code, handed out once every queued
 * message is taken.
 */
#include "message_queue.h"

void QueuePost(MessageQueue* queue, uint32_t message, uintptr_t wParam, intptr_t lParam, MouseMoveMerging merging) {
    if (merging == MergeMouseMoves && queue->Count > 0 && message == MessageMouseMove) {
        // The newest message sits at Head + Count - 1; Head 250 and Count 10 give slot 3.
        PlatformMessage& last = queue->Slots[(queue->Head + queue->Count - 1) % MessageQueueLimit];
        if (last.Message == MessageMouseMove) {
            // Only the position is replaced; the waiting move keeps its WParam.
            last.LParam = lParam;
            return;
        }
    }
    if (queue->Count >= MessageQueueLimit) return;
    PlatformMessage& m = queue->Slots[(queue->Head + queue->Count) % MessageQueueLimit];
    m.Message = message;
    m.WParam = wParam;
    m.LParam = lParam;
    ++queue->Count;
}

void QueuePostQuit(MessageQueue* queue, int exitCode) {
    queue->QuitPosted = 1;
    queue->QuitCode = exitCode;
}

int QueuePending(const MessageQueue* queue) { return queue->Count > 0 || queue->QuitPosted; }

int QueueTake(MessageQueue* queue, int windowExists, PlatformMessage* message) {
    if (queue->Count > 0) {
        *message = queue->Slots[queue->Head];
        queue->Head = (queue->Head + 1) % MessageQueueLimit;
        --queue->Count;
        return 1;
    }
    if (queue->QuitPosted || !windowExists) {
        int code = queue->QuitPosted ? queue->QuitCode : 0;
        // Clearing the flag reports a posted quit once; later takes give quit only when no window
        // exists.
        queue->QuitPosted = 0;
        message->Message = MessageQuit;
        message->WParam = (uintptr_t)code;
        message->LParam = 0;
        return 0;
    }
    return -1;
}
