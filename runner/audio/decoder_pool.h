#pragma once
// The decoder pool: decoding tasks for voices decoded while playing, run by worker threads or,
// one pass at a time, by the main thread.
namespace bw {
// One pass of every task on the calling (main) thread.
void DecoderPool_MainThreadPass();
// Stops the voices whose decoding failed, logging the task's message.
void DecoderPool_HandleFailedTasks();
}  // namespace bw
