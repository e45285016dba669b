#pragma once
// The collector: generational, incremental, tracing; objects only (strings and arrays are
// reference counted, arrays reached through their holder object).
//
// Every VxObjectBase is registered in one slot table. Five generations, 0 youngest to 4 (objects
// made while the game data loads); a collection of generation g covers generations 0..g and its
// marking is spread over frames under a per-frame deadline (100 microseconds by default).
// Marking uses a mark cycle stamp per object plus a bitset over the collected slot range; the
// work list holds objects admitted but not yet traversed (flag VXOBJ_GC_WAITING).
//
// Barrier rule (GC_WriteBarrier, after a reference to `stored` was put into `container`):
//  - while marking, an eligible stored object (in the collected range, unmarked, not older than
//    the collecting generation) is queued when the container is already marked or lies outside
//    the collected range: a marked object never points at an unqueued white one;
//  - a pointer from an older to a younger generation records the stored object in the
//    remembered set of its own generation and the container in those strictly between, so a
//    young collection finds it without scanning old objects; when the store names the member it
//    wrote, that member goes into the member log instead of the container into those sets, and
//    the collections in between mark only the logged members (gc_member_log.cpp).
//
// Objects made during an incremental collection may take free slots inside the collected range,
// marked fresh there: the sweep only ever reclaims objects that existed when the collection
// started (the nursery collection takes care of the fresh ones).

#include <cstdint>

#include "runner/value/memory/main_thread.h"
#include "runner/value/heap/pointer_map.h"
#include "runner/value/heap/vx_object.h"

struct RValue;
class VxObjectBase;

constexpr int GC_GENERATION_COUNT = 5;

using GCRememberedSet = PointerMap;

struct GCRootList {
  VxObjectBase** items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};

struct GCGeneration {
  GCRememberedSet rememberedSet{16};
  GCRootList roots;
  int32_t number = 0;
  int32_t lowestSlot = 2147483647;
  int32_t highestSlot = -1;
  int32_t lastCollectionFrame = -1;
  int32_t baselineTouched = 0;
  int32_t baselineCollected = 0;
  int32_t touched = 0;
  int32_t collected = 0;
  float baselineYield = 4096.0f;
  int32_t previousOldestAge = 0;
  int32_t oldestAge = 0;
  int32_t baselineGeneration = 0;
  int64_t traversalTime = 0;  // microseconds
  // The marking work (objects visited and members marked) of the last collection of this
  // generation, whole: what it costs to collect the generation again, in units the clock does
  // not move.
  int64_t markingWork = -1;  // -1: not collected yet
};

namespace bw {
// Registration (every object constructor and the pooled allocation).
int GC_RegisterObject(VxObjectBase* object);
// The generation given to new objects: 4 while the game data file loads, 0 afterwards.
int GC_GetAllocGeneration();

// After marking, the sweep and then the compaction with promotion run in steps under the same
// per-frame deadline; the collected slot range stays closed to new objects until they end.
enum GCPhase : int32_t {
  GC_IDLE = 0,
  GC_MARKING = 1,
  GC_FINALISERS_RAN = 2,
  GC_SWEEPING = 3,
  GC_COMPACTING = 4,
};
// The collector's phase. Kept outside the collector's record so the barrier's test is inline.
extern int32_t g_gcPhase;
// The barrier's work when its inline test does not settle it. `cell` and `id` name the member
// the store wrote when the caller knows it (null and -1 otherwise): the barrier then logs that
// member of an old container rather than have younger collections walk the whole container.
void Value_WriteBarrierSlow(VxObjectBase* container, VxObjectBase* stored, const RValue* cell, int32_t id);
// The member store under way (Value_MemberAssignSlow sets it around its copy), for the barrier the
// copy reaches without the member: the barrier takes it for a store into this container.
struct GCMemberStore {
  const VxObjectBase* container = nullptr;
  const RValue* cell = nullptr;
  int32_t id = -1;
};
extern thread_local GCMemberStore g_memberStore;
// The member cell last handed out for writing (VxObjectBase::GetVarSlotForWrite): native code
// fills the cell, then calls the barrier with the container alone. The barrier takes it (once)
// for the member the store wrote only when the cell is still that member's and holds the stored
// object, so a stale entry (a cell asked for and never written, a later store elsewhere) logs
// nothing; each collector pass clears it. One barrier call per reference written, as the rule
// above says: a call made for two members at once would have the second go unrecorded.
extern thread_local GCMemberStore g_slotForWrite;

// Write barrier and dropped-reference note (see the barrier rule above). While no collection is
// under way, a store into a container no older than the stored object needs nothing, which the
// inline test settles; during one, the nursery's roots and the compaction's ageing (a container
// it has yet to age is older than it looks) need the slow path.
inline void GC_WriteBarrier(VxObjectBase* container, VxObjectBase* stored) {
  if (bw::Value_RunnerIsMainThread() &&
      (container == nullptr || stored == nullptr ||
       (bw::g_gcPhase == bw::GC_IDLE && container->generation <= stored->generation))) {
    return;
  }
  bw::Value_WriteBarrierSlow(container, stored, nullptr, -1);
}
// The same after a store into member `id` of the container, whose cell is `cell`.
inline void Value_GCWriteBarrierMember(VxObjectBase* container, int32_t id, const RValue* cell, VxObjectBase* stored) {
  if (bw::Value_RunnerIsMainThread() &&
      (container == nullptr || stored == nullptr ||
       (bw::g_gcPhase == bw::GC_IDLE && container->generation <= stored->generation))) {
    return;
  }
  bw::Value_WriteBarrierSlow(container, stored, cell, id);
}
void GC_NoteDroppedReference(VxObjectBase* object);

// Marking primitives.
void GC_MarkObject(VxObjectBase* object, bool force, VxObjectBase* container);
void GC_MarkValue(const RValue* value, VxObjectBase* container);
void GC_MarkValueNoParent(const RValue* value);

// Removes an object from the remembered sets of generations 0..its own (before a release
// outside a collection).
void GC_ForgetObject(VxObjectBase* object);

// One pass of a collection of generations 0..g.
void GC_RunCollection(int g, int frame, bool force);
// One collection step of the frame driver; generation -1 chooses automatically.
void GC_Collect(int generation);
// A forced full collection, then the collector thread's pending work is finished.
void GC_CollectAll();
// At the end of a launch (shutdown, game change): finishes the collector thread's work, takes the
// global object out of the remembered sets and forgets the runtime's roots (the global object,
// the shared object and method prototypes, the cached id of "length"); the next launch makes them
// again.
void GC_DropRuntimeRoots();

// Objects that an owner above the runtime holds outside any object (the shared self of the layer
// scripts, the camera scripts' self, the instances' shared prototype): each owner writes its own
// slot as it takes or lets go of its object, and every collector pass marks the held ones as
// roots. Null: nothing held.
enum CollectorHeldSlot { kHeldLayerScript, kHeldCameraScript, kHeldInstancePrototype, kHeldSlotCount };
extern VxObjectBase* g_collectorHeld[kHeldSlotCount];
// Generation records and their small operations.
GCGeneration* Value_GCGetGeneration(int k);
void GCGeneration_WidenSlotRange(GCGeneration* generation, int32_t slot);
void GCRootList_AddIfGeneration(GCGeneration* generation, VxObjectBase* object, bool force);
void GCRootList_Clear(GCGeneration* generation);
void GCGeneration_Remember(GCGeneration* generation, VxObjectBase* object);
void GCRememberedSet_Insert(GCRememberedSet* set, VxObjectBase* object);
void GCRememberedSet_Remove(GCGeneration* generation, VxObjectBase* object);
void GCGeneration_Reset(GCGeneration* generation);
}  // namespace bw

// The owner stack: the container that value copies pass to the write barrier. Not a root set.
// Main thread only. Compiled code pushes and pops it around every store of a reference, so a push
// and a pop are a store and a count change inline; only a stack deeper than its fixed first part
// leaves the line.
//
// The first kFixedRoots entries live in a fixed array and the rest in a growable one, entry i at
// g_rootsBeyond[i - kFixedRoots]: an inline push then reads only the count, where a single growable
// array made it read the capacity and the array's address as well, after each store before it.
namespace bw::heap_detail {
constexpr int32_t kFixedRoots = 256;
extern VxObjectBase* g_rootsFixed[kFixedRoots];
extern VxObjectBase** g_rootsBeyond;
extern int32_t g_rootCount;
extern int32_t g_rootsBeyondCapacity;
// Pushes an entry past the fixed part, growing that part's array (at least doubling); throws
// std::bad_alloc when there is no room.
void PushBeyondFixedRoots(VxObjectBase* object);
// Empties the stack after a pop of more entries than it held.
[[gnu::cold]] void ClearRootsAfterOverPop();
}  // namespace bw::heap_detail
namespace bw {
inline void GCRoots_Push(VxObjectBase* object) {
  namespace d = bw::heap_detail;
  // Unsigned, so the index needs no sign extension (the count is never negative).
  const uint32_t count = static_cast<uint32_t>(d::g_rootCount);
  if (count >= static_cast<uint32_t>(d::kFixedRoots)) [[unlikely]]
    return d::PushBeyondFixedRoots(object);
  // Indexed by the new count, so the old one needs no register of its own.
  const uint32_t next = count + 1;
  d::g_rootCount = static_cast<int32_t>(next);
  d::g_rootsFixed[next - 1] = object;
}
// Pops n entries; popping more than the stack holds leaves it empty.
inline void GCRoots_Pop(int n) {
  namespace d = bw::heap_detail;
  // One subtraction in memory and a branch on its sign, two instructions: with the correction
  // inline the compiler makes it a conditional move, which takes five (the count loaded into a
  // register, a zero in another, the subtraction, the move and the store).
  if ((d::g_rootCount -= n) < 0) [[unlikely]]
    d::ClearRootsAfterOverPop();
}
inline void GCRoots_PopOne() { GCRoots_Pop(1); }
VxObjectBase* GCRoots_Top();

// Driver controls behind the gc_* built-ins, the loader and the debug overlay.
void Value_GCSetAllocGeneration(int generation);
void Value_GCSetTargetFrameTime(int64_t microseconds);  // negative becomes 0
int64_t Value_GCGetTargetFrameTime();
void Value_GCSetEnabled(bool enabled);
bool Value_GCIsEnabled();
void Value_GCSetMultithreadedRelease(bool on);  // takes effect at the next sweep
bool Value_GCIsMultithreadedRelease();
void Value_GCRequestCollection();  // gc_collect: the next step runs a forced collection of gen 3
// Collector passes begun so far (calls of GC_RunCollection): something that keeps an address
// the collector may free, without keeping the object alive, compares it to know no pass ran.
uint64_t Value_GCPassCount();
// True while a collection is under way: marking, or the sweep and compaction steps after it.
bool Value_GCIsMarking();
// True while a finished marking has found the object unreachable and the sweep has not yet
// released it: what still refers to it without keeping it alive (weak references) must not hand
// it out.
bool Value_GCIsCondemned(const VxObjectBase* object);
// Finds objects by addresses that arrive from outside (such as the IDE's) without touching any
// address that is not a registered object: keyOf(object) gives the address a registered,
// uncondemned object answers to (null: none), and found[i] gets the first object in slot order
// whose address is keys[i], null when none. `keys` is sorted ascending; one walk of the slot table
// answers them all.
void Value_GCFindRegisteredObjects(const void* (*keyOf)(const VxObjectBase* object), const uintptr_t* keys, int32_t count,
                              VxObjectBase** found);

struct GCStats {
  bool valid;
  int32_t objectsTouched;
  int32_t objectsCollected;
  int64_t traversalTime;
  int64_t collectionTime;
  int32_t gcFrame;
  int32_t generationCollected;
  int32_t objectsInGeneration[GC_GENERATION_COUNT];
};
GCStats Value_GCGetStats();

// Objects currently registered.
int32_t Value_GCLiveObjectCount();

}  // namespace bw
