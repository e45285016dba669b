#pragma once
// The collector's global state, shared by the collection pass, the barrier, the driver and the
// object classes' mark operations. Main thread only.

#include <cstdint>

#include "runner/value/heap/gc.h"

struct ScriptArray;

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
  // One bit per slot (words as the occupied bitset), set when a slot is given to an object while
  // a collection is under way: such an object may take a free slot inside the collected range,
  // and existed for none of the marking, so the sweep, the finaliser scan and the compaction
  // pass it (the nursery collection owns it). Cleared when a collection starts and when its
  // compaction begins (which moves and ages the objects made before as any others).
  uint32_t* fresh = nullptr;
  // One bit per slot (words as the occupied bitset), set while the slot holds an object a nursery
  // collection found unreachable and has yet to release (the release is spread over the frames
  // after it). Cleared when the slot is released. Such a slot stays fresh through a collection's
  // or a compaction's start, so no wider collection sweeps, finalises or moves its object.
  uint32_t* condemned = nullptr;
  int32_t* freeRanges = nullptr;  // pairs {first, last}, a stack from its end
  int32_t freeRangeInts = 0;
  int32_t freeRangeCapacity = 0;  // in ints
};

// An object whose members are marked a slice at a time waits again with the member entry index
// its walk paused at (memberIndex above 0) and its member table's change count then; an array
// holder whose elements are marked a slice at a time, with the element index (elementIndex above
// 0) and its array's reorder count then (in mapChanges: its members are all marked by then).
// restarts counts the walks begun again because the table or the array changed meanwhile.
struct GCWorkEntry {
  VxObjectBase* object;
  uint8_t valueFlag;
  uint8_t force;
  uint8_t restarts;
  int32_t memberIndex;
  uint32_t mapChanges;
  int32_t elementIndex;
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
  // The latest cycle number handed out (collections and nursery collections each take theirs):
  // objects are stamped with it when they are made, so that the cycles begun since are their age.
  uint32_t cycleCounter = 1;
  int32_t touched = 0;
  // The marking work of the collection under way so far (see GCGeneration::markingWork).
  int64_t markingWork = 0;
  bool ignoreGenerationOnce = false;
  // Member-granular marking: the object whose member walk may pause (set by the marking loop
  // around one visit), the members it may mark in this visit, and the entry index the walk
  // paused at (-1: it did not).
  const VxObjectBase* sliceObject = nullptr;
  int32_t memberSlice = 0;
  int32_t pausedMemberIndex = -1;
  // The same for an array holder's elements: the elements the visit may mark and the index the
  // walk paused at (-1: it did not).
  int32_t elementSlice = 0;
  int32_t pausedElementIndex = -1;

  uint32_t* bits = nullptr;
  int32_t bitWords = 0;
  // The bits the bitset holds: what marking passes to GCMarkTree as its bit count. The bitset
  // grows with the slot table (gc_slots.cpp), so it covers every slot.
  int32_t BitCount() const { return bitWords * 32; }

  // The collected generation's remembered set as it stood when the collection started (its
  // entries, taken over whole): marking takes them a few at a time under the budget and puts each
  // back into the generation's set (rootCursor is the next entry; at the capacity none are left).
  // An object freed meanwhile is blanked out.
  GCRememberedSet rememberedRoots{16};
  int32_t rootCursor = 16;
  int32_t rootsGeneration = 0;  // the generation whose set the roots came from

  // The member log (gc_member_log.cpp): container -> the ids of its members given a reference to
  // an object at least two generations younger. Collections of generation 1 and up take it over
  // whole when they start, as the remembered roots, and mark from its entries a few at a time
  // (memberLogCursor is the next; at the capacity none are left); each entry still holding a
  // younger reference goes back into the log.
  PointerMap memberLog{16};
  PointerMap memberLogRoots{16};
  int32_t memberLogCursor = 16;

  // While an object is promoted (its members walked to find what it refers to), the generation it
  // moves to: a member younger than that is remembered instead of marked. -1: none is.
  int32_t promotingTo = -1;
  VxObjectBase* promoting = nullptr;

  // The nursery collection (gc_nursery.cpp): while a collection marks over many frames, the
  // objects made since it began (fresh slots) are collected on their own, so that
  // what dies young does not wait for the wider collection. The slots they were given (a slot may
  // be listed twice once reused), whether a nursery collection is marking, the flag that marks a
  // waiting object (the wider collection's work list keeps VXOBJ_GC_WAITING meanwhile), and the
  // nursery collection's own work list.
  int32_t* nurserySlots = nullptr;
  int32_t nurseryCount = 0;
  int32_t nurseryCapacity = 0;
  // The slots of the nursery objects remembered in generation 0 (its roots there), so that a
  // nursery collection does not walk the whole remembered set for them.
  int32_t* nurseryRemembered = nullptr;
  int32_t nurseryRememberedCount = 0;
  int32_t nurseryRememberedCapacity = 0;
  bool inNursery = false;
  int32_t waitingFlag = VXOBJ_GC_WAITING;
  GCWorkList nurseryWork;
  uint64_t nurseryCollections = 0;
  // A nursery collection runs in steps under the passes' deadline (gc_nursery.cpp): which step it
  // is at, its cycle numbers (what it marks is stamped `nurseryMarked`, what it keeps
  // `nurseryListed`), the listed slots it judges (the first nurseryEnd; those listed since wait
  // for the next one), the next of them its look for finalisers or its walk looks at, how many
  // the walk has kept (moved to the front of the list), and whether an array holder is among the
  // condemned.
  int32_t nurseryStep = 0;  // GCNurseryStep
  uint32_t nurseryMarked = 0;
  uint32_t nurseryListed = 0;
  int32_t nurseryEnd = 0;
  int32_t nurseryNext = 0;
  int32_t nurseryKept = 0;
  bool nurseryHolder = false;
  // Slots listed in the nursery so far, and as of the last pass: each pass owes the nursery work in
  // proportion to the objects made since the one before, so it keeps up at any budget.
  uint64_t nurseryNoted = 0;
  uint64_t nurseryNotedAtPass = 0;
  // nurseryNoted when the last nursery collection began (or the collection, which starts the
  // nursery empty): the next begins once kNurseryTrigger more are listed.
  uint64_t nurseryNotedAtBegin = 0;
  // Set while the collection's next step (the compaction, its end) waits for the nursery
  // collection under way: no other begins until it has gone on.
  bool awaitingNursery = false;
  // The slots of the unreachable objects a nursery collection found and has yet to release:
  // entries from nurseryDeadNext on wait, and the nursery's own pass and each pass after it
  // release up to nurseryDeadShare of them (what was found, divided by the passes between the
  // last two nursery collections), so the releases are spread over the passes until the next
  // nursery collection (which releases what is left first).
  int32_t* nurseryDead = nullptr;
  int32_t nurseryDeadCount = 0;
  int32_t nurseryDeadCapacity = 0;
  int32_t nurseryDeadNext = 0;
  int32_t nurseryDeadShare = 0;
  int32_t passesSinceNursery = 0;
  // Objects that entered each generation (promoted into 1, aged by a compaction into the next)
  // since a collection covering it last began: dead ones among them wait for such a collection,
  // which the driver plans once they are many against what the last one found alive there
  // (touchedWhenCollected: the objects it marked).
  int32_t enteredSinceCollected[GC_GENERATION_COUNT] = {};
  int32_t touchedWhenCollected[GC_GENERATION_COUNT] = {};
  // Objects moved out of generation 0 since the last collection pass: each is work a later
  // collection of the older generations must do (mark it, or free it once it dies), so a pass
  // owes work in proportion (see the pacing in gc_collect.cpp) beyond what its time budget
  // allows, and a collection keeps up with any rate of stores.
  int32_t promotedSincePass = 0;
  // The registered objects when the last wide collection (of generation 3 or 4) ended, and what
  // it marked: what the heap has grown by since is, at most, what only such a collection frees
  // (Value_GCHeapGrowth). -1 before the first collection starts, which sets both to the registered
  // objects then.
  int32_t liveAfterWide = -1;
  int32_t markedByWide = 0;

  // The time the last pass spent before the wider collection's step (the release of the
  // nursery's dead, the nursery collection's step), in microseconds: what the benchmarks report
  // of the budget's split.
  int64_t passNurseryMicros = 0;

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
  // The slots of the word before sweepBase that a step out of time left unswept (a word of 32
  // dead objects takes tens of microseconds, more than a pass's slack after its deadline).
  uint32_t sweepWordLeft = 0;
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
  // The slots of the word before finaliserBase that a step out of time left unlooked at.
  uint32_t finaliserWordLeft = 0;
  bool finalisersRan = false;

  // Driver (GC_Collect).
  int32_t plannedGeneration = 0;
  int32_t stepCounter = 0;
  int32_t generationCollected = 0;
  bool requested = false;

  GCCollector();
};

extern GCCollector g_gc;

inline void Value_GCSetOccupied(GCSlotTable& t, int32_t slot) {
  t.occupied[slot >> 5] |= 1u << (slot & 31);
}
inline void Value_GCClearOccupied(GCSlotTable& t, int32_t slot) {
  t.occupied[slot >> 5] &= ~(1u << (slot & 31));
}

inline void Value_GCSetSlotGeneration(GCSlotTable& t, int32_t slot, int32_t generation) {
  t.generations[slot] = static_cast<uint8_t>(generation < 0 ? 0
                                             : generation >= GC_GENERATION_COUNT
                                                 ? GC_GENERATION_COUNT - 1
                                                 : generation);
}

// Whether the object sits in the slot its number names: what every step that writes a slot's
// bits or generation byte through the object's number relies on.
inline bool Value_GCHoldsInOwnSlot(const GCSlotTable& t, const VxObjectBase* object) {
  return object->gcSlot >= 0 && object->gcSlot < t.size && t.slots[object->gcSlot] == object;
}

inline bool Value_GCInCollectedRange(int32_t slot) {
  return slot >= g_gc.rangeFirst && slot < g_gc.rangeEnd;
}
inline bool Value_GCIsFresh(const GCSlotTable& t, int32_t slot) {
  return slot >= 0 && slot < t.size && (t.fresh[slot >> 5] >> (slot & 31) & 1u) != 0;
}
// Whether the collection under way owns the object in this slot: inside its range and made
// before it began (an object made since takes any free slot while it marks or sweeps).
inline bool Value_GCInCollectedSet(int32_t slot) {
  return Value_GCInCollectedRange(slot) && !Value_GCIsFresh(g_gc.table, slot);
}

// The member log (see GCCollector::memberLog). Logs member `id` of the container; false when the
// container's log has outgrown what is worth keeping (it is then dropped: the caller remembers
// the container whole).
bool Value_GCLogMember(VxObjectBase* container, int32_t id);
// Drops the container's log entry and its entry among the taken ones (before its release).
void Value_GCForgetLoggedMembers(VxObjectBase* container);
// At the start of a collection of generation 1 or up: the log's entries become the roots.
void Value_GCTakeOverMemberLog();
inline bool Value_GCLoggedMembersPending() { return g_gc.memberLogCursor < g_gc.memberLogRoots.capacity; }
// Marks the logged members of the next taken containers that lie outside the collected
// generations, until about `take` units of work are added to *units; false when none are left.
bool Value_GCTakeLoggedMembers(int32_t take, int64_t* units);
// Puts the taken entries not yet marked from back into the log (an abandoned collection).
void Value_GCReturnLoggedMembers();
// Empties the log (with the remembered sets, at the end of a launch).
void Value_GCClearMemberLog();
// Containers with a log entry, and whether the container's member `id` is logged (the entries
// the collection under way has taken but not yet marked from included).
int32_t Value_GCLoggedContainerCount();
bool Value_GCIsMemberLogged(VxObjectBase* container, int32_t id);

inline bool Value_GCRememberedRootsPending() { return g_gc.rootCursor < g_gc.rememberedRoots.capacity; }
// The capacity a generation's remembered set starts its next collection in: the roots come back
// into it as marking takes them, with the barrier's additions meanwhile, so a set already past
// half its growth threshold starts twice as large and does not grow (rehashing every entry in one
// go) in the middle of the collection.
inline int32_t Value_GCRememberedSetCapacityAtStart(const GCRememberedSet& set) {
  return set.count * 2 > set.growThreshold ? set.capacity * 2 : set.capacity;
}
// Whether a collector pass is under way (its clock is running).
bool Value_GCPassUnderWay();
// Puts the roots not yet taken back into their generation's set and ends the walk.
void Value_GCReturnRememberedRoots();

// Marks the members of the object's member table from entry index `from` on. During a visit of
// the marking loop to this object, stops after the visit's slice of members and records where.
void Value_GCMarkMembers(VxObjectBase* object, int32_t from);
// Marks the elements of the array that `holder` owns from index `from` on; during a visit of the
// marking loop to the holder, stops after the visit's slice of elements and records where. Not
// begun while the holder's member walk is paused in the same visit (its elements follow).
void Value_GCMarkElements(VxObjectBase* holder, const ScriptArray* array, int32_t from);

// Whether a collection is under way (marking, sweeping or compacting), when the objects made
// meanwhile form the nursery.
inline bool Value_GCNurseryOpen() {
  return g_gcPhase == GC_MARKING || g_gcPhase == GC_SWEEPING || g_gcPhase == GC_COMPACTING;
}
// Whether the object belongs to the nursery: made (in generation 0) while the collection now
// under way was, so its slot is fresh; while it compacts, made since the compaction began (what
// the compaction moves or ages has left the nursery).
inline bool Value_GCInNursery(const VxObjectBase* object) {
  return Value_GCNurseryOpen() && object->generation == 0 && Value_GCIsFresh(g_gc.table, object->gcSlot);
}
// Whether the slot holds an object a nursery collection found unreachable and has yet to release.
inline bool Value_GCIsNurseryDead(const GCSlotTable& t, int32_t slot) {
  return slot >= 0 && slot < t.size && t.condemned != nullptr &&
         (t.condemned[slot >> 5] >> (slot & 31) & 1u) != 0;
}
// Releases the next share of the objects a nursery collection left to release (all of them when
// `all`), handed to the collector thread as the nursery collection would hand them.
void Value_GCReleaseNurseryDead(bool all);
// Lists a slot just given to an object made while a collection marks.
void Value_GCNoteNurserySlot(int32_t slot);
// Lists the slot of a nursery object about to be remembered in generation 0 for the first time.
void Value_GCNoteNurseryRemembered(VxObjectBase* object);
// Objects listed in the nursery since the last nursery collection began after which a
// collection's pass begins the next: about a frame's objects at a thousand made a frame.
constexpr int32_t kNurseryTrigger = 1024;
// Objects handed over after which a pass gives them to the collector thread as a turn (a sweep
// ending gives its own at once): each turn costs the pass the processing of what the last one
// handed back, so a few nurseries' dead go together rather than a share at a time.
constexpr int32_t kTurnAtLeast = 4 * kNurseryTrigger;
// The steps of a nursery collection: marking what the roots, the remembered objects and the wider
// collection's work list reach of it, and what the unreachable objects with a finaliser to run
// hold (across passes, the barrier shading what is stored meanwhile), then the walk of the listed
// slots (promoting old enough survivors, condemning the rest).
enum GCNurseryStep : int32_t {
  GC_NURSERY_NONE = 0,
  GC_NURSERY_MARKING = 1,
  GC_NURSERY_WALKING = 2,
};
inline bool Value_GCNurseryUnderWay() { return g_gc.nurseryStep != GC_NURSERY_NONE; }
// Collects the nursery now, in full (a collection in steps under way is finished): marks what
// the roots, the remembered objects and the wider collection's work list reach of it, promotes
// old enough survivors and releases the rest over the passes after it. False when no collection
// is marking, sweeping or compacting.
bool Value_GCCollectNursery();
// One pass's share of the nursery's work: goes on with the nursery collection under way, or
// begins one when the nursery is full, until it ends (true) or the deadline passes with at least
// `owed` units done (false). True at once when there is nothing to do.
bool Value_GCStepNursery(int64_t deadline, int64_t owed);
// The work units a pass owes the nursery: in proportion to the objects listed since the last
// pass asked, and at least a share of the whole collection under way (or about to begin), so that
// it ends within a few passes however few objects are made meanwhile.
int64_t Value_GCNurseryOwed();
// While a nursery collection marks over several passes, a nursery object it may judge, stored
// since its roots were taken, is marked: it may be reachable from nothing the marking still walks.
void Value_GCShadeForNursery(VxObjectBase* stored);
// Whether the nursery collection under way has found the object unreachable (it has set it
// aside, or will condemn it when its walk reaches it): weak references to it read as gone.
bool Value_GCNurseryCondemns(const VxObjectBase* object);

// A survivor of this many collections begun since it was made moves from generation 0 to 1.
constexpr uint32_t kTenureAge = 4;

// What a release must do to the object itself before it goes (its weak references read as gone).
// A plain struct without weak references has nothing to prepare (its class does not replace the
// preparation, which only clears them): most of the dead are such, and the call through the
// object's class costs more than the rest of its release, its class's line a miss of its own.
inline void Value_GCPrepareRelease(VxObjectBase* o) {
  if (o->weakRefs != nullptr || o->objectKind != OBJECT_KIND_STRUCT) o->PrepareRelease();
}

// Releases an unreachable object found by a sweep (its remembered entries, its slot), handing it
// to the collector thread or freeing it here; array holders freed here are deleted by
// Value_GCDeleteReleasedHolders once every object of the sweep is released.
void Value_GCReleaseUnreachable(VxObjectBase* object, int32_t slot, bool handOver);
void Value_GCDeleteReleasedHolders();
// Marks from the work list until it is empty, without a deadline.
void Value_GCMarkUntilEmpty();
// Takes the newest waiting object off the work list and visits it (its members a slice at a time
// when `limited`); returns the work done in marking units.
int64_t Value_GCMarkNext(bool limited);
// The collector's clock, in microseconds.
int64_t Value_GCNowMicros();
// Puts `now` in the steady clock's place as the collector's clock (nullptr: the steady clock
// again). A pass's budget and its ceiling on owed work are read off this clock, so a test of how
// much a pass does gets the same answer however often the machine takes the core away.
void Value_GCSetClock(int64_t (*now)());
// Whether a pass has reached its deadline at `now` (on the collector's clock), the time its thread
// was held off the core during the pass not counted: the budget is the pass's own work.
bool Value_GCPastDeadline(int64_t now, int64_t deadline);
// Puts `now` in the place of the thread's processor clock (microseconds), which tells how long a
// pass's thread was held off the core. With the collector's clock replaced and this one not, no
// hold-up is counted (the two clocks would disagree).
void Value_GCSetProcessorClock(int64_t (*now)());

// Moves a survivor of a collection up to generation `to`: its slot's generation byte and the
// generation's slot range; its own remembered entry is dropped, and each younger object it refers
// to is remembered (the barrier did not record those while the two were of one generation).
void Value_GCPromote(VxObjectBase* object, int32_t to);

// How far the registered objects have grown since the last wide collection ended.
inline int32_t Value_GCHeapGrowth() {
  return g_gc.liveAfterWide < 0 ? 0 : g_gc.table.liveCount - g_gc.liveAfterWide;
}
// Whether the heap has outgrown the last wide collection by more than a sixteenth of what it
// marked (and more than a nursery): the driver's next collection is then a wide one.
bool Value_GCWideCollectionDue();
// How far the collections under way have fallen behind the mutator, from 0 (not at all) to 1:
// above 0 once the heap has outgrown the last wide collection by more than an eighth of what it
// marked (and by more than the nursery's trigger), 1 from three eighths on. A pass owes work
// beyond its budget in that proportion.
double Value_GCBehind();
inline bool Value_GCIsBehind() { return Value_GCBehind() > 0.0; }

// Empties the object's slot (free-range push, hint, live count); the table must exist.
void Value_GCReleaseSlot(int32_t slot);
// The same for each of `count` slots (a nursery's dead, released a share at a time).
void Value_GCReleaseSlots(const int32_t* slots, int32_t count);

}  // namespace bw
