#pragma once
// The collector's global state, shared by the collection pass, the barrier, the driver and the
// object classes' mark operations. Main thread only.

#include <cstdint>

#include "runner/value/gc.h"

namespace bw {

struct GCSlotTable {
  VxObjectBase** slots = nullptr;
  int32_t size = 0;
  int32_t liveCount = 0;
  int32_t hint = 0;
  // One bit per slot, set while the slot holds an object: the sweep and the finaliser scan visit
  // only words with occupied, unmarked slots, so empty stretches cost a word test per 32 slots.
  uint32_t* occupied = nullptr;
  // One byte per slot (the bitset's words times 32): the generation of the slot's object as the
  // collector last set it (registration, compaction). Never above the object's own generation, so
  // a byte above the collected generation lets the sweep, the finaliser scan and the compaction
  // pass an older object without touching it.
  uint8_t* generations = nullptr;
  int32_t* freeRanges = nullptr;  // pairs {first, last}, a stack from its end
  int32_t freeRangeInts = 0;
  int32_t freeRangeCapacity = 0;  // in ints
};

// An object whose members are marked a slice at a time waits again with the member entry index
// its walk paused at (memberIndex above 0) and its member table's change count then; restarts
// counts the walks begun again because the table changed meanwhile.
struct GCWorkEntry {
  VxObjectBase* object;
  uint8_t valueFlag;
  uint8_t force;
  uint8_t restarts;
  int32_t memberIndex;
  uint32_t mapChanges;
};

// Objects waiting to be marked: a stack, entries 0..count-1 pending (scan stays 0).
struct GCWorkList {
  GCWorkEntry* entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t scan = 0;
};

struct GCCollector {
  GCSlotTable table;
  GCGeneration generations[GC_GENERATION_COUNT];
  GCWorkList work;

  int32_t collectingGeneration = 0;
  int32_t markingGeneration = 5;  // 5: nothing being marked
  int32_t rangeFirst = 0;
  int32_t rangeEnd = 0;
  uint32_t markCycle = 1;
  int32_t touched = 0;
  bool ignoreGenerationOnce = false;
  // Member-granular marking: the object whose member walk may pause (set by the marking loop
  // around one visit), the members it may mark in this visit, and the entry index the walk
  // paused at (-1: it did not).
  const VxObjectBase* sliceObject = nullptr;
  int32_t memberSlice = 0;
  int32_t pausedMemberIndex = -1;

  uint32_t* bits = nullptr;
  int32_t bitWords = 0;

  // The collected generation's remembered set as it stood when the collection started (its
  // entries, taken over whole): marking takes them a few at a time under the budget and puts each
  // back into the generation's set (rootCursor is the next entry; at the capacity none are left).
  // An object freed meanwhile is blanked out.
  GCRememberedSet rememberedRoots{16};
  int32_t rootCursor = 16;
  int32_t rootsGeneration = 0;  // the generation whose set the roots came from

  bool statsValid = false;
  int64_t targetFrameTime = 100;  // microseconds: keeps each frame's pause under budget
  bool multithreaded = true;
  bool sweepMultithreaded = true;
  bool enabled = true;
  int32_t disposeId = -1;
  int32_t allocGeneration = 0;
  int32_t droppedGeneration = -1;  // highest generation that lost a reference

  // Array holders emptied by an immediate sweep; deleted when the sweep ends, because objects
  // swept after them may still drop references to their arrays.
  VxObjectBase** sweptHolders = nullptr;
  int32_t sweptHolderCount = 0;
  int32_t sweptHolderCapacity = 0;

  // The sweep and compaction steps: the next bitset word to sweep, what the sweep has seen so
  // far, and the next slot to compact with the last slot filled.
  int32_t sweepBase = 0;
  int32_t sweepLiveAtStart = 0;
  int32_t sweepOccupiedSeen = 0;
  int32_t sweepMarkedSeen = 0;
  bool sweepHandOver = false;
  int32_t compactNext = 0;
  int32_t compactEnd = -1;
  int32_t compactLastPlaced = -1;

  // The finaliser scan after marking, also in steps: the next bitset word to scan and whether a
  // finaliser ran in this collection (which then ends without a sweep).
  int32_t finaliserBase = 0;
  bool finalisersRan = false;

  // Driver (GC_Collect).
  int32_t plannedGeneration = 0;
  int32_t stepCounter = 0;
  int32_t generationCollected = 0;
  bool requested = false;

  GCCollector();
};

extern GCCollector g_gc;

inline void GC_SetOccupied(GCSlotTable& t, int32_t slot) {
  t.occupied[slot >> 5] |= 1u << (slot & 31);
}
inline void GC_ClearOccupied(GCSlotTable& t, int32_t slot) {
  t.occupied[slot >> 5] &= ~(1u << (slot & 31));
}

inline void GC_SetSlotGeneration(GCSlotTable& t, int32_t slot, int32_t generation) {
  t.generations[slot] = static_cast<uint8_t>(generation < 0 ? 0
                                             : generation >= GC_GENERATION_COUNT
                                                 ? GC_GENERATION_COUNT - 1
                                                 : generation);
}

inline bool GC_InCollectedRange(int32_t slot) {
  return slot >= g_gc.rangeFirst && slot < g_gc.rangeEnd;
}

inline bool GC_RememberedRootsPending() { return g_gc.rootCursor < g_gc.rememberedRoots.capacity; }
// Puts the roots not yet taken back into their generation's set and ends the walk.
void GC_ReturnRememberedRoots();

// Marks the members of the object's member table from entry index `from` on. During a visit of
// the marking loop to this object, stops after the visit's slice of members and records where.
void GC_MarkMembers(VxObjectBase* object, int32_t from);

// Empties the object's slot (free-range push, hint, live count); the table must exist.
void GC_ReleaseSlot(int32_t slot);

}  // namespace bw
