#pragma once
// The process's main thread: the one that runs the static initialisers and the start-up. The
// collector, the memory pools and the data structures may only be changed on it; other threads
// that try get the thread-safety line on the error console.

#include <cstdint>

namespace bw {
namespace value {
constexpr uint32_t kMainThreadMarker = 0x1337C0DE;
extern thread_local constinit uint32_t t_marker;
}  // namespace value
// True on the main thread. Inline: the write barrier tests it on every reference store.
inline bool Value_RunnerIsMainThread() {
  return value::t_marker == value::kMainThreadMarker;
}
// Marks the calling thread as the main thread (the start-up sequence's thread).
void Value_MainThreadMark();

// Writes the thread-safety error when the calling thread is not the main thread.
void Value_CheckMainThread(const char* operation);
}  // namespace bw
