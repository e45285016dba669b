// The collector thread ("GC Thread"), deferred release, the decref list and the owner stack.
#include "runner/value/heap/gc_thread.h"
#include "runner/value/memory/memory_manager.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "runner/value/heap/array_holder.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/memory/collector_view.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/value_cell.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw::heap_detail {

// The thread never sleeps longer than this, whatever the frame rate.
constexpr int64_t kMaxWaitMicros = 40000;
// Sleep smoothing: the thread tends to wake a little before the next frame's work.
constexpr double kSleepShare = 0.7;
constexpr double kSleepSmoothing = 0.02;

template <typename T>
void GrowArray(T*& items, int32_t& capacity, int32_t needed) {
  if (needed <= capacity) return;
  int32_t cap = capacity ? capacity * 2 : 1;
  while (cap < needed) cap *= 2;
  auto* grown = static_cast<T*>(BW_REALLOC(items, sizeof(T) * cap));
  if (!grown) throw std::bad_alloc();
  items = grown;
  capacity = cap;
}

int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

GCDeferredRelease g_release;

// The thread itself; it lives until the process ends. At exit the owning process stops and
// joins it so that it does not run over globals being destroyed. The record is never destroyed:
// a child made by fork() inherits it with a condition variable that the parent's thread was
// waiting on, and destroying that would wait forever.
struct CollectorThread {
  std::thread thread;
  std::mutex lock;
  std::condition_variable wake;
  std::atomic<bool> terminate{false};
  bool started = false;
  pid_t owner = 0;
};

CollectorThread& Thread() {
  static CollectorThread* t = new CollectorThread();
  return *t;
}

// While a collection pass runs, a turn it submits does not wake the thread (GCThreadWakeHold):
// the thread finds it at its next timed look, within a frame's time, or when something waits for
// it. A wake is a system call that sends the sleeping thread's core an interrupt, several
// microseconds of the pass's budget and on a virtual machine often tens; and on a core the two
// threads share, a thread woken at once takes the core in the middle of the pass, whose deadline
// (a clock time) runs out on the thread's work. Main thread only.
int32_t g_wakeHolds = 0;
bool g_wakeOwed = false;

void Wake(CollectorThread& t) {
  g_wakeOwed = false;
  t.wake.notify_one();
}

void StopAtExit() {
  CollectorThread& t = Thread();
  if (!t.started || getpid() != t.owner) return;
  t.terminate = true;
  t.wake.notify_all();
  t.thread.join();
  t.started = false;
  t.terminate = false;
}

// Owner stack: main thread only.
VxObjectBase* g_rootsFixed[kFixedRoots] = {};
VxObjectBase** g_rootsBeyond = nullptr;
int32_t g_rootCount = 0;
int32_t g_rootsBeyondCapacity = 0;

void DestroyArrayHolders(GCDeferredRelease& r) {
  for (int32_t i = r.arrayFreeCount - 1; i >= 0; --i) {
    VxObjectBase* holder = r.arrayFree[i];
    if (!holder) {
      Value_ErrorConsolePrint("NULL array found in free list\n");
      continue;
    }
    if (!static_cast<GCArrayThing*>(holder)->array) {
      Value_ErrorConsolePrint("Array in free list is malformed\n");
    }
    delete holder;
  }
  r.arrayFreeCount = 0;
}

void RunReleaseTurn() {
  GCDeferredRelease& r = g_release;
  DestroyArrayHolders(r);
  VxObjectBase*** blocks = r.turnBlocks;
  for (int32_t i = r.turnStart, end = r.turnStart + r.turnCount; i < end; ++i) {
    VxObjectBase* object = blocks[i / GCDeferredRelease::kHandOverBlock][i % GCDeferredRelease::kHandOverBlock];
    ObjectPool_FreeToCollectorList(object, true, &r);
  }
  r.completion.fetch_add(1);
}

// Makes one block for a spare place, written through so that its pages are in before a pass
// first writes it. False when the memory is refused: that is not reported from this thread, the
// main thread then makes its own block and reports a refusal there. Written here rather than
// asked zero-filled: fresh zero pages are only mapped in by a first write, which is the work to
// keep off the main thread.
bool WarmSpareBlock(std::atomic<VxObjectBase**>& place) {
  constexpr size_t kBytes = sizeof(VxObjectBase*) * GCDeferredRelease::kHandOverBlock;
  auto* block = static_cast<VxObjectBase**>(MemoryManager::AllocBlock(kBytes, false));
  if (block == nullptr) return false;
  std::memset(block, 0, kBytes);
  place.store(block, std::memory_order_release);
  return true;
}

// Fills the hand-over list's empty spare places that are wanted, off the main thread.
void WarmSpareBlocks(GCDeferredRelease& r) {
  const int32_t wanted = std::min(r.spareWanted.load(std::memory_order_relaxed), GCDeferredRelease::kSpareBlocks);
  for (int32_t i = 0; i < wanted; ++i) {
    std::atomic<VxObjectBase**>& place = r.spareBlocks[i];
    if (place.load(std::memory_order_relaxed) == nullptr && !WarmSpareBlock(place)) return;
  }
}

void ThreadMain() {
  pthread_setname_np(pthread_self(), "GC Thread");
  CollectorThread& t = Thread();
  GCDeferredRelease& r = g_release;
  bool firstTurn = true;
  bool releasing = false;  // a turn has run: spare blocks are wanted
  int64_t previousStart = 0;
  int64_t sleepEstimate = 0;
  while (!t.terminate) {
    const int64_t now = NowMicros();
    const bool pending = r.completion.load() < r.request.load();
    int64_t deadline = -1;
    if (!firstTurn) {
      double fps = Value_RunnerGameSpeedFPS();
      if (!(fps > 1.0)) fps = 1.0;
      const int64_t period = static_cast<int64_t>(1000000.0 / fps);
      const int64_t elapsed = pending ? now - previousStart : period;
      deadline = now + std::min({elapsed, period, kMaxWaitMicros});
    }
    previousStart = now;
    if (pending) RunReleaseTurn();
    if (deadline >= 0) {
      const int64_t after = NowMicros();
      if (pending) r.collectionTime = after - now;
      const int64_t remaining = deadline - after;
      if (sleepEstimate > remaining * kSleepShare) {
        sleepEstimate = static_cast<int64_t>(remaining * kSleepShare);
      } else {
        sleepEstimate += static_cast<int64_t>((remaining - sleepEstimate) * kSleepSmoothing);
      }
      sleepEstimate = std::max<int64_t>(sleepEstimate, 0);
    }
    firstTurn = false;
    // After the turn's time is taken: the turn's figure stays the releases' own. Also at the
    // timed wakes between turns once the releases have begun: a sweep keeps its dead for one turn
    // at its end, and the blocks it fills meanwhile come from here as it takes them.
    releasing = releasing || pending;
    if (releasing) WarmSpareBlocks(r);
    std::unique_lock<std::mutex> guard(t.lock);
    // Woken early by new work or by the process ending.
    t.wake.wait_for(guard, std::chrono::microseconds(std::max<int64_t>(sleepEstimate, 1)), [&] {
      return t.terminate.load() || r.completion.load() < r.request.load();
    });
  }
}

}  // namespace bw::heap_detail

GCDeferredRelease* bw::Value_GCDeferredRelease() { return &bw::heap_detail::g_release; }

void bw::DeferredReleaseList_Push(RValue* slot, uint8_t tag) {
  GCDeferredRelease& r = bw::heap_detail::g_release;
  if (r.decrefCount == r.decrefCapacity) {
    int32_t cap = r.decrefCapacity;
    bw::heap_detail::GrowArray(r.decref, cap, r.decrefCount + 1);
    int32_t tagCap = r.decrefCapacity;
    bw::heap_detail::GrowArray(r.decrefTags, tagCap, r.decrefCount + 1);
    r.decrefCapacity = cap;
  }
  r.decref[r.decrefCount] = slot;
  r.decrefTags[r.decrefCount] = tag;
  ++r.decrefCount;
}

void bw::Value_DeferredReleasePushArrayHolder(GCDeferredRelease* list, VxObjectBase* holder) {
  heap_detail::GrowArray(list->arrayFree, list->arrayFreeCapacity, list->arrayFreeCount + 1);
  list->arrayFree[list->arrayFreeCount++] = holder;
}

void bw::Value_DeferredReleasePushCellBlock(GCDeferredRelease* list, void* block) {
  heap_detail::GrowArray(list->cellBlocks, list->cellBlockCapacity, list->cellBlockCount + 1);
  list->cellBlocks[list->cellBlockCount++] = block;
}

void bw::Value_DeferredReleaseHandOver(VxObjectBase* object) {
  GCDeferredRelease& r = heap_detail::g_release;
  constexpr int32_t kBlock = GCDeferredRelease::kHandOverBlock;
  const int32_t at = r.handOverStart + r.handOverCount;
  const int32_t block = at / kBlock;
  if (block == r.handOverBlockCount) {
    if (block == r.handOverBlockCapacity) {
      // A larger table, the blocks' addresses copied over; the old one is freed at once unless
      // the thread may be reading it.
      const int32_t cap = r.handOverBlockCapacity ? r.handOverBlockCapacity * 2 : 4;
      auto* table = static_cast<VxObjectBase***>(BW_ALLOC(sizeof(VxObjectBase**) * cap));
      if (!table) throw std::bad_alloc();
      for (int32_t b = 0; b < r.handOverBlockCount; ++b) table[b] = r.handOverBlocks[b];
      if (r.handOverBlocks != nullptr) {
        if (Value_GCThreadBusy()) {
          heap_detail::GrowArray(r.retiredTables, r.retiredTableCapacity, r.retiredTableCount + 1);
          r.retiredTables[r.retiredTableCount++] = r.handOverBlocks;
        } else {
          BW_FREE(r.handOverBlocks);
        }
      }
      r.handOverBlocks = table;
      r.handOverBlockCapacity = cap;
    }
    VxObjectBase** fresh = nullptr;
    for (std::atomic<VxObjectBase**>& place : r.spareBlocks) {
      if (place.load(std::memory_order_relaxed) == nullptr) continue;
      fresh = place.exchange(nullptr, std::memory_order_acquire);
      break;
    }
    // The list grew past its blocks: it may grow as far again before the thread's next turn.
    const int32_t wanted = r.spareWanted.load(std::memory_order_relaxed);
    if (wanted < GCDeferredRelease::kSpareBlocks) r.spareWanted.store(wanted + 1, std::memory_order_relaxed);
    if (fresh == nullptr) fresh = static_cast<VxObjectBase**>(BW_ALLOC(sizeof(VxObjectBase*) * kBlock));
    if (!fresh) throw std::bad_alloc();
    r.handOverBlocks[block] = fresh;
    ++r.handOverBlockCount;
  }
  r.handOverBlocks[block][at % kBlock] = object;
  ++r.handOverCount;
}

void bw::Value_DeferredReleaseHandOverAll(VxObjectBase* const* objects, int32_t count) {
  GCDeferredRelease& r = heap_detail::g_release;
  constexpr int32_t kBlock = GCDeferredRelease::kHandOverBlock;
  for (int32_t i = 0; i < count;) {
    const int32_t block = (r.handOverStart + r.handOverCount) / kBlock;
    // A new block (and maybe a larger table) is made by the single hand-over.
    if (block == r.handOverBlockCount) {
      Value_DeferredReleaseHandOver(objects[i++]);
      continue;
    }
    const int32_t at = (r.handOverStart + r.handOverCount) % kBlock;
    const int32_t n = std::min(count - i, kBlock - at);
    std::memcpy(r.handOverBlocks[block] + at, objects + i, sizeof(VxObjectBase*) * static_cast<size_t>(n));
    r.handOverCount += n;
    i += n;
  }
}

bool bw::GC_StartThread(int* errorCode) {
  namespace d = bw::heap_detail;
  d::CollectorThread& t = d::Thread();
  if (t.started) return true;
  try {
    t.thread = std::thread(d::ThreadMain);
  } catch (const std::system_error& e) {
    // Short of address space for the stack, or at the thread limit: the caller ends the launch.
    if (errorCode != nullptr) *errorCode = e.code().value();
    return false;
  }
  t.started = true;
  t.owner = getpid();
  static const bool registered = std::atexit(d::StopAtExit) == 0;
  (void)registered;
  return true;
}

bool bw::Value_GCThreadStarted() { return heap_detail::Thread().started; }

void bw::Value_GCStopThread() { heap_detail::StopAtExit(); }

bool bw::Value_GCThreadBusy() {
  const GCDeferredRelease& r = heap_detail::g_release;
  return r.completion.load() < r.request.load();
}

void bw::Value_GCWaitForThread() {
  namespace d = heap_detail;
  // A turn whose wake a pass holds back is waited for now: the thread must run it.
  if (d::g_wakeOwed) d::Wake(d::Thread());
  while (Value_GCThreadBusy()) std::this_thread::yield();
}

void bw::Value_GCReleaseEverythingHandedOver() {
  Value_GCWaitForThread();
  GC_ProcessDecrefList();
  if (heap_detail::g_release.handOverCount == 0) return;
  Value_GCSubmitTurn();
  Value_GCWaitForThread();
  GC_ProcessDecrefList();
}

bool bw::Value_GCSubmitTurn() {
  namespace d = heap_detail;
  GCDeferredRelease& r = d::g_release;
  // The objects of the last turn leave the list first (they would be released twice).
  if (r.turnCount != 0) GC_ProcessDecrefList();
  if (r.handOverCount == 0 && r.arrayFreeCount == 0) return false;
  r.turnCount = r.handOverCount;
  r.turnStart = r.handOverStart;
  r.turnBlocks = r.handOverBlocks;
  d::CollectorThread& t = d::Thread();
  if (!t.started) {
    // No thread (before the game data is in): the turn runs here.
    r.request.fetch_add(1);
    d::RunReleaseTurn();
    return true;
  }
  {
    std::lock_guard<std::mutex> guard(t.lock);
    r.request.fetch_add(1);
  }
  if (d::g_wakeHolds > 0) {
    d::g_wakeOwed = true;
  } else {
    d::Wake(t);
  }
  return true;
}

bool bw::Value_GCThreadWakeOwed() { return heap_detail::g_wakeOwed; }

bw::GCThreadWakeHold::GCThreadWakeHold() { ++heap_detail::g_wakeHolds; }

bw::GCThreadWakeHold::~GCThreadWakeHold() {
  namespace d = heap_detail;
  --d::g_wakeHolds;
}

void bw::GC_ProcessDecrefList() {
  GCDeferredRelease& r = bw::heap_detail::g_release;
  bw::Value_ObjectPoolsMergeCollectorLists(&r);
  for (int32_t i = r.decrefCount - 1; i >= 0; --i) {
    RValue* v = r.decref[i];
    const uint32_t k = v->Kind();
    if (k == KIND_ARRAY) {
      if (v->arr) bw::Value_ScriptArrayDropReference(v->arr);
    } else if (k == KIND_STRING) {
      RValue_Release(v);
    } else {
      bw::Value_ErrorConsolePrint("Invalid rval found in decref list\n");
    }
    v->i64 = 0;
    v->kind = KIND_UNSET;
    if (r.decrefTags[i]) ValueSlot_Free(v, &r);
  }
  for (int32_t i = 0; i < r.cellBlockCount; ++i) BW_FREE(r.cellBlocks[i]);
  r.cellBlockCount = 0;
  bw::Value_SlotPoolSpliceFree(r.cellHead, r.cellTail, r.cellCount);
  // Objects handed over while the turn ran wait for the next one where they are: the blocks the
  // turn emptied go to the end of the table, to be filled again.
  constexpr int32_t kBlock = GCDeferredRelease::kHandOverBlock;
  const int32_t taken = r.handOverStart + r.turnCount;
  std::rotate(r.handOverBlocks, r.handOverBlocks + taken / kBlock, r.handOverBlocks + r.handOverBlockCount);
  r.handOverCount -= r.turnCount;
  r.handOverStart = r.handOverCount == 0 ? 0 : taken % kBlock;
  r.turnCount = 0;
  for (int32_t i = 0; i < r.retiredTableCount; ++i) BW_FREE(r.retiredTables[i]);
  r.retiredTableCount = 0;
  r.cellHead = r.cellTail = nullptr;
  r.cellCount = 0;
  r.decrefCount = 0;
}

void bw::GC_Flush() {
  bw::GCCollector& gc = bw::g_gc;
  if (gc.multithreaded) {
    bw::Value_GCWaitForThread();
    GC_ProcessDecrefList();
  }
  gc.plannedGeneration = 0;
  gc.stepCounter = 0;
  // Variable ids are given afresh by the next launch: the cached "@@Dispose@@" id would name
  // another member.
  gc.disposeId = -1;
  // The next launch's heap is measured afresh from its first collection.
  gc.liveAfterWide = -1;
  gc.markedByWide = 0;
  for (GCGeneration& g : gc.generations) {
    const int32_t frame = g.lastCollectionFrame;
    GCGeneration_Reset(&g);
    g.lastCollectionFrame = frame;
  }
  bw::Value_GCClearMemberLog();
}

// Owner stack.

void bw::heap_detail::PushBeyondFixedRoots(VxObjectBase* object) {
  const int32_t beyond = g_rootCount - kFixedRoots;
  GrowArray(g_rootsBeyond, g_rootsBeyondCapacity, beyond + 1);
  g_rootsBeyond[beyond] = object;
  ++g_rootCount;
}

void bw::heap_detail::ClearRootsAfterOverPop() { g_rootCount = 0; }

VxObjectBase* bw::GCRoots_Top() {
  namespace d = bw::heap_detail;
  const int32_t top = d::g_rootCount - 1;
  if (top < 0) return nullptr;
  return top < d::kFixedRoots ? d::g_rootsFixed[top] : d::g_rootsBeyond[top - d::kFixedRoots];
}

int32_t bw::Value_GCRootsCount() { return heap_detail::g_rootCount; }

void bw::Value_GCRootsTruncate(int32_t count) {
  namespace d = heap_detail;
  if (count >= 0 && count < d::g_rootCount) d::g_rootCount = count;
}
