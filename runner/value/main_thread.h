#pragma once
// The process's main thread: the one that runs the static initialisers and the start-up. The
// collector, the memory pools and the data structures may only be changed on it; other threads
// that try get the thread-safety line on the error console.

namespace bw {
// True on the main thread.
bool Runner_IsMainThread();
// Marks the calling thread as the main thread (the start-up sequence's thread).
void MainThread_Mark();
}  // namespace bw

// Writes the thread-safety error when the calling thread is not the main thread.
void CheckMainThread(const char* operation);
