#pragma once
// Deferred release: the collector thread ("GC Thread") frees what a sweep found dead.
//
// The main thread hands over unregistered, prepared objects (no slot, no weak references) and
// bumps `request`; the thread releases their members and bumps `completion`. Between the two the
// thread alone writes the lists below; the main thread reads them only when completion >= request.
// The thread never changes a string or array reference count: such values go back to the main
// thread on the decref list, released by GC_ProcessDecrefList.

#include <atomic>
#include <cstdint>

#include "runner/value/heap/vx_object.h"

struct GCDeferredRelease {
  // Hand-over list (main thread fills it during a sweep), in blocks of kHandOverBlock objects that
  // are kept from sweep to sweep: growing it never copies what it holds, so a sweep that hands
  // over more objects than any before does not stall its frame.
  static constexpr int32_t kHandOverBlock = 8192;
  VxObjectBase*** handOverBlocks = nullptr;
  int32_t handOverBlockCount = 0;
  int32_t handOverBlockCapacity = 0;
  int32_t handOverCount = 0;
  // Where in the first block the waiting objects begin: a turn takes the first turnCount of them,
  // and what was handed over meanwhile stays where it is, the blocks the turn emptied moving to
  // the table's end. Copied to the front instead, a sweep's hundreds of thousands of dead would
  // cost the pass that ends it a copy of each (hundreds of microseconds).
  int32_t handOverStart = 0;
  int32_t turnCount = 0;  // objects handed to the thread for the current turn
  int32_t turnStart = 0;  // where the turn's objects begin in its first block
  // The table of blocks the current turn reads: the list may go on filling while the thread runs
  // a turn, and a table that grows meanwhile is replaced, never moved under the thread. Replaced
  // tables wait here until the thread is idle again (GC_ProcessDecrefList frees them).
  VxObjectBase*** turnBlocks = nullptr;
  void** retiredTables = nullptr;
  int32_t retiredTableCount = 0;
  int32_t retiredTableCapacity = 0;

  // Blocks made and written through by the thread, for the list's next new blocks:
  // made on the main thread, a block's first writes took its fresh pages' faults inside the pass
  // that filled it (16 faults, tens to hundreds of microseconds of its budget), and a sweep or a
  // nursery's release may need more than one new block between two turns (a sweep keeps its dead
  // for one turn at its end). Up to eight places: with four, a wide sweep at a hundred stores a
  // frame still emptied them and its passes took the faults. The thread fills the first
  // spareWanted places after each turn and at its timed wakes; the main thread takes from them
  // (exchange), or makes its own when all are empty. Each place has one writer of blocks and one
  // of nulls. spareWanted starts at one and grows by one with each new block the list takes
  // (main thread only), so a game whose list never grows keeps one spare (64 KiB), not eight.
  static constexpr int32_t kSpareBlocks = 8;
  std::atomic<VxObjectBase**> spareBlocks[kSpareBlocks] = {};
  std::atomic<int32_t> spareWanted{1};

  // Array holders whose storage the thread destroys on its next turn.
  VxObjectBase** arrayFree = nullptr;  // GCArrayThing objects
  int32_t arrayFreeCount = 0;
  int32_t arrayFreeCapacity = 0;

  // Value cells holding strings or arrays; tag 1 when the cell belongs to the value-cell pool.
  RValue** decref = nullptr;
  uint8_t* decrefTags = nullptr;
  int32_t decrefCount = 0;
  int32_t decrefCapacity = 0;

  // Released pooled objects per kind, waiting to join the pools.
  VxObjectBase* kindHead[OBJECT_KIND_COUNT] = {};
  VxObjectBase* kindTail[OBJECT_KIND_COUNT] = {};

  // Member-cell blocks of released maps (property_map.h), freed once the decref list is done:
  // their string and array cells wait on it in place.
  void** cellBlocks = nullptr;
  int32_t cellBlockCount = 0;
  int32_t cellBlockCapacity = 0;

  // Released value cells, chained through their first 8 bytes.
  RValue* cellHead = nullptr;
  RValue* cellTail = nullptr;
  int64_t cellCount = 0;

  std::atomic<int32_t> request{0};
  std::atomic<int32_t> completion{0};
  std::atomic<int64_t> collectionTime{0};  // microseconds of the thread's last turn
};

namespace bw {
GCDeferredRelease* Value_GCDeferredRelease();

// Appends a value cell to the decref list (tag 1: a pool cell, 0: an array element).
void DeferredReleaseList_Push(RValue* slot, uint8_t tag);
// Creates and starts the collector thread unless it runs already. False when the system refuses
// the thread (no address space for its stack, thread limit): nothing is left half made, and
// errorCode (when given) receives the system's error number.
bool GC_StartThread(int* errorCode = nullptr);
void GC_ProcessDecrefList();
void GC_Flush();

// Appends an array holder to the list's holder array (destroyed on the thread's next turn).
void Value_DeferredReleasePushArrayHolder(GCDeferredRelease* list, VxObjectBase* holder);
// Appends a member-cell block to the list's blocks (freed by GC_ProcessDecrefList).
void Value_DeferredReleasePushCellBlock(GCDeferredRelease* list, void* block);
// Appends an object to the hand-over list (a sweep's or a nursery's dead). Safe while the thread
// runs a turn: the object goes with the next one (GC_ProcessDecrefList keeps it).
void Value_DeferredReleaseHandOver(VxObjectBase* object);
// The same for `count` objects, in order.
void Value_DeferredReleaseHandOverAll(VxObjectBase* const* objects, int32_t count);
// True while handed-over work is not finished.
bool Value_GCThreadBusy();
// Busy-waits until the thread has finished every request.
void Value_GCWaitForThread();
// Waits for the thread and runs the decref pass; objects handed over while its turn ran are then
// released by one more turn, so that nothing handed over is left waiting.
void Value_GCReleaseEverythingHandedOver();
// Gives the thread the hand-over list and array free list when either is non-empty; returns
// whether anything was handed over. The thread must be idle; what its last turn handed back is
// processed first (GC_ProcessDecrefList) when that has not been done. Without a running thread the
// turn runs here and now.
bool Value_GCSubmitTurn();
// Whether a turn submitted under a hold has not been woken for (tests).
bool Value_GCThreadWakeOwed();
// Held for a collection pass: a turn submitted meanwhile does not wake the thread, which finds it
// at its next timed look (within a frame's time) or when something waits for the thread: the wake
// would cost the pass a system call, and a thread woken at once would take a shared core in the
// middle of the pass.
struct GCThreadWakeHold {
  GCThreadWakeHold();
  ~GCThreadWakeHold();
  GCThreadWakeHold(const GCThreadWakeHold&) = delete;
  GCThreadWakeHold& operator=(const GCThreadWakeHold&) = delete;
};
// Whether the collector thread has been started.
bool Value_GCThreadStarted();
// Stops and joins the collector thread when this process started it (the end of a launch that
// cannot go on); a later GC_StartThread starts a new one.
void Value_GCStopThread();
// Owner-stack depth, and truncation back to a saved depth (try blocks restore it on a catch).
int32_t Value_GCRootsCount();
void Value_GCRootsTruncate(int32_t count);
}  // namespace bw
