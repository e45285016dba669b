#include "runner/value/memory/nursery.h"

#include <cstdint>
#include <mutex>

#include "runner/value/memory/memory_manager.h"

namespace bw {
namespace {

// Results are rounded up to 8 bytes so that a value taken after an odd-length text is aligned.
constexpr size_t kGrain = 8;

struct State {
  uint8_t* base = nullptr;  // the base block
  size_t baseSize = 0;
  uint8_t* chain = nullptr;  // further chunks; each begins with a pointer to the previous one
  uint8_t* bump = nullptr;
  size_t remaining = 0;
  size_t lastChunkSize = 0;
  void* last = nullptr;
};

State g_state;
std::recursive_mutex* g_mutex = nullptr;
std::once_flag g_mutexOnce;

std::recursive_mutex& Mutex() {
  std::call_once(g_mutexOnce, [] { g_mutex = new std::recursive_mutex(); });
  return *g_mutex;
}

}  // namespace
}  // namespace bw

void* bw::Nursery_Alloc(size_t size) {
  using bw::Mutex;
  using bw::g_state;
  using bw::kGrain;
  std::lock_guard<std::recursive_mutex> guard(Mutex());
  const size_t n = (size + kGrain - 1) & ~(kGrain - 1);
  if (n > g_state.remaining) {
    size_t chunk = g_state.lastChunkSize * 3 / 2;
    if (chunk < n * 3 / 2) chunk = n * 3 / 2;
    chunk = (chunk + kGrain - 1) & ~(kGrain - 1);
    uint8_t* block = static_cast<uint8_t*>(BW_ALLOC(chunk + sizeof(void*)));
    if (block == nullptr) return nullptr;
    *reinterpret_cast<uint8_t**>(block) = g_state.chain;
    g_state.chain = block;
    g_state.bump = block + sizeof(void*);
    g_state.lastChunkSize = chunk;
    g_state.remaining = chunk;
  }
  void* result = g_state.bump;
  g_state.bump += n;
  g_state.remaining -= n;
  g_state.last = result;
  return result;
}

void bw::Nursery_FreeLast(void* p) {
  using bw::Mutex;
  using bw::g_state;
  std::lock_guard<std::recursive_mutex> guard(Mutex());
  if (p == nullptr || p != g_state.last) return;
  const size_t n = static_cast<size_t>(g_state.bump - static_cast<uint8_t*>(p));
  g_state.bump = static_cast<uint8_t*>(p);
  g_state.remaining += n;
  g_state.last = nullptr;
}

void bw::Nursery_Reset() {
  using bw::Mutex;
  using bw::g_state;
  std::lock_guard<std::recursive_mutex> guard(Mutex());
  while (g_state.chain != nullptr) {
    uint8_t* previous = *reinterpret_cast<uint8_t**>(g_state.chain);
    MemoryManager::Free(g_state.chain);
    g_state.chain = previous;
  }
  if (g_state.lastChunkSize != 0 && g_state.baseSize != g_state.lastChunkSize) {
    MemoryManager::Free(g_state.base);
    g_state.base = static_cast<uint8_t*>(BW_ALLOC(g_state.lastChunkSize));
    g_state.baseSize = g_state.base == nullptr ? 0 : g_state.lastChunkSize;
  }
  g_state.bump = g_state.base;
  g_state.remaining = g_state.baseSize;
  g_state.last = nullptr;
}

void bw::NurseryMutex_Unlock() {
  using bw::g_mutex;
  if (g_mutex != nullptr) g_mutex->unlock();
}
