// One pass of a collection (GC_RunCollection): start, roots, budgeted marking, finalisers,
// sweep, remembered-set shift, compaction with promotion, statistics.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <time.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runner/value/heap/array_holder.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_pass_trace.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_colours.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/heap_hooks.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
VxObjectBase* g_collectorHeld[kHeldSlotCount] = {};
}  // namespace bw

namespace bw {
namespace {

uint64_t g_passCount = 0;

// Marking work between clock reads (an object visited and its members marked, each a likely cache
// miss): about a dozen small objects, a microsecond or two on a loaded machine, against a clock
// read of a few tens of nanoseconds.
constexpr int32_t kTimeCheckInterval = 24;
// Sweep and finaliser-scan work between clock reads: bitset words visited, objects looked at and
// released counting more. An object looked at or released misses the cache two or three times
// (its header, its map, the entry array): over a heap of a million objects 128 units took 25-50 us
// between two reads, as long as the slack a pass leaves after its deadline; 32 take a quarter.
constexpr int32_t kStepCheckInterval = 32;
constexpr int32_t kReleaseUnits = 8;
// An unmarked object looked at (its generation, a finaliser lookup): a likely cache miss.
constexpr int32_t kLookUnits = 2;
// Compaction work between clock reads: slots visited, objects moved or aged counting more (each
// touches its object, a likely cache miss); an object that stays where it is and keeps its
// generation is settled by its generation byte alone.
constexpr int32_t kCompactCheckInterval = 128;
constexpr int32_t kCompactTouchUnits = 8;
constexpr int32_t kCompactAhead = 16;

// Bits of the 32 slots from base (a multiple of 32) whose generation byte is at most g: the
// slots an unmarked object of which the collection may own. Older objects lie inside the range
// unmarked (marking does not enter them), and reading their bytes costs far less than reading
// each object.
uint32_t SlotsUpToGeneration(const GCSlotTable& t, int32_t base, int g) {
  const uint8_t* bytes = t.generations + base;
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(static_cast<char>(g));
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
  const uint32_t older =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(low, limit))) |
      (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(high, limit))) << 16);
  return ~older;
#else
  uint32_t young = 0;
  for (int i = 0; i < 32; ++i) young |= static_cast<uint32_t>(bytes[i] <= g) << i;
  return young;
#endif
}

// The unmarked objects of the next 32 slots from base (a multiple of 32) that the collection may
// own: the finaliser scan and the sweep look at each of them (their flags and generation, and for
// the finaliser scan their class; the sweep reads a plain struct's class no more).
// They died long ago and lie anywhere in the heap, so the scans fetch the next word's objects while
// they look at this word's, and the misses overlap instead of coming one after another.
void FetchUnmarkedAhead(const GCCollector& gc, int32_t base, int32_t end, int g, bool withClass) {
  const int32_t next = base + 32;
  if (next >= end) return;
  const GCSlotTable& t = gc.table;
  uint32_t candidates = t.occupied[next >> 5] & ~gc.bits[next >> 5] & ~t.fresh[next >> 5];
  if (candidates) candidates &= SlotsUpToGeneration(t, next, g);
  while (candidates) {
    const VxObjectBase* o = t.slots[next + __builtin_ctz(candidates)];
    candidates &= candidates - 1;
    if (o != nullptr) {
      if (withClass) __builtin_prefetch(o);
      __builtin_prefetch(&o->flags);
    }
  }
}

// The clock put in the steady clock's place, if any (the collector's thread reads it too).
std::atomic<int64_t (*)()> g_clock{nullptr};

int64_t ClockMicros() {
  if (int64_t (*now)() = g_clock.load(std::memory_order_relaxed); now != nullptr) [[unlikely]] return now();
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The longest stretch between two clock reads of a pass seen lately, in 1/256 us, and the last
// read of the pass under way (0 outside a pass). A pass can only cross its budget by a stretch
// that began before its stop and ended after it: whether the stretch was the pass's own work or
// the host taking the core (on a virtual machine 20-50 us at a time, a few hundred times a
// second), the stop keeps that far from the budget's end (DeadlineFrom). It is forgotten with
// the time that passes, a 512th a frame at 60 frames a second, so one long stretch holds the stop
// early for some seconds, not for good. Forgotten a 512th a pass instead, passes that come a few
// hundred microseconds apart (a benchmark's, a loading screen's) forgot within a second the
// hold-ups that come back several times a second (the scheduler's tick and a disk's completions
// on the pass's core, 30-130 us at times): their stops crept back towards a fifth of the budget,
// where those hold-ups crossed it (at a hundred stores a frame into a million objects, 76 passes
// over budget in 100,000 against 29 forgotten with time).
int64_t g_longestStretch = 0;
int64_t g_passLastRead = 0;
// The start of the last pass on the collector's clock (0: none yet, or the clock was replaced).
int64_t g_lastPassStart = 0;
constexpr int64_t kStretchForgetShare = 512;
constexpr int64_t kStretchForgetFrameMicros = 16667;

// What the longest stretch keeps of itself after `elapsed` microseconds since the last pass.
int64_t StretchAfter(int64_t longest, int64_t elapsed) {
  constexpr int64_t span = kStretchForgetShare * kStretchForgetFrameMicros;
  if (elapsed <= 0) return longest;
  if (elapsed >= span) return 0;
  // In 1/256 us, a hold-up of a millisecond is 2^18: the product stays far inside 64 bits.
  return longest - longest * elapsed / span;
}
GCPassTrace g_trace;

// The thread's processor clock, in microseconds, or -1 when it cannot be compared with the
// collector's clock (a test replaced that one alone).
std::atomic<int64_t (*)()> g_processorClock{nullptr};
int64_t ProcessorMicros() {
  if (int64_t (*now)() = g_processorClock.load(std::memory_order_relaxed); now != nullptr) return now();
  if (g_clock.load(std::memory_order_relaxed) != nullptr) return -1;
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return -1;
  return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// A pass whose thread the system held off the core (another program, an interrupt's thread)
// would, on the clock alone, stop with its work undone: the collections fall behind and later
// passes owe work past their budget. So when the clock reaches the deadline, the pass compares
// its time on the clock with its time on the processor; the difference moves its deadline (and
// the stop that keeps a hold-up's length before it), and the pass does its budget's work, as far
// as the budget's end (HeldUp::latest). The processor clock costs a system call (a few tenths of
// a microsecond): it is read at the pass's start and at most kHeldUpLooks times after. A hold-up
// that the processor clock counts (an interrupt, where the kernel does not keep interrupt time
// apart) still ends a pass at its deadline; the host of a virtual machine taking the core counts
// as time off it where the kernel keeps the host's time apart (steal time).
constexpr int32_t kHeldUpLooks = 4;
// Below this, the two clocks' rounding, not a hold-up.
constexpr int64_t kHeldUpSlack = 2;
// The time made up never runs past the budget's end, less a twentieth for the work after the
// last read: a pass held off the core for most of its budget has its frame late already, and
// working its whole budget after the hold-up made the frame later by as much again (a pass held
// 70 us at its start ended at 140 us, where stopping at the budget's end makes 95).
struct HeldUp {
  int64_t wallStart = 0;
  int64_t processorStart = -1;  // -1: no pass under way, or no processor clock
  int64_t micros = 0;           // held off the core so far, as last looked
  int32_t looks = 0;
  int64_t latest = INT64_MAX;   // the latest the deadline moves to
};
HeldUp g_heldUp;

bool PastDeadline(int64_t now, int64_t deadline) {
  HeldUp& h = g_heldUp;
  const auto moved = [&h, deadline] { return std::max(deadline, std::min(deadline + h.micros, h.latest)); };
  if (now <= moved()) return false;
  if (h.processorStart < 0 || h.looks >= kHeldUpLooks || now > h.latest) return true;
  ++h.looks;
  const int64_t ran = ProcessorMicros() - h.processorStart;
  const int64_t held = (now - h.wallStart) - ran;
  if (held <= h.micros + kHeldUpSlack) return true;
  h.micros = held;
  return now > moved();
}

int64_t GcCollectNowMicros() {
  const int64_t now = ClockMicros();
  if (g_passLastRead != 0) {
    g_longestStretch = std::max(g_longestStretch, (now - g_passLastRead) * 256);
    if (g_trace.on && now - g_passLastRead > g_trace.longestStretch) [[unlikely]] {
      g_trace.longestStretch = now - g_passLastRead;
      g_trace.stretchSite = g_trace.site;
      g_trace.stretchUnits = g_trace.units - g_trace.unitsAtRead;
      g_trace.stretchWorkCount = g_gc.work.count;
    }
    g_trace.unitsAtRead = g_trace.units;
    g_passLastRead = now;
  }
  return now;
}

// Opens the stretches' watch for one pass (from its first read, `start`) and closes it however
// the pass ends.
struct PassStretchWatch {
  PassStretchWatch(int64_t start, int64_t budget) : start_(start) {
    if (g_lastPassStart != 0) g_longestStretch = StretchAfter(g_longestStretch, start - g_lastPassStart);
    g_lastPassStart = start;
    longestBefore_ = g_longestStretch;
    g_passLastRead = start;
    g_heldUp = HeldUp{start, ProcessorMicros(), 0, 0, start + budget - budget / 20};
    if (g_trace.on) [[unlikely]] {
      g_trace = GCPassTrace{};
      g_trace.on = true;
      g_trace.phaseBefore = g_gcPhase;
    }
  }
  ~PassStretchWatch();
  // The trace's stage mark: the clock from the pass's start, when traced.
  void Mark(int64_t GCPassTrace::*stage) const {
    if (g_trace.on) [[unlikely]] g_trace.*stage = ClockMicros() - start_;
  }
  int64_t start_;
  int64_t longestBefore_;
  PassStretchWatch(const PassStretchWatch&) = delete;
  PassStretchWatch& operator=(const PassStretchWatch&) = delete;
};

// The step stops early by a fifth of the budget: the step's own work after its last clock read
// (ending the pass, the driver) must fit in the budget too, and so must an interrupt that lands
// between two reads. The scheduler's tick, the timers of other programs and, on a virtual machine,
// the host take the core for 15-60 us at a time, several hundred times a second (while marking a
// large heap mostly 20-60 us). A pass crosses its budget when one of L us begins in its last
// (stop + L - budget) us before it stops: at a fifth early, about one pass in two hundred on such
// a machine. So the stop keeps as far from the budget's end as the longest stretch between two
// reads seen lately, and a twentieth more for the work after the last read, once that is more
// than a fifth; never more than two fifths, so that a pass always has three fifths of its budget
// to work in. Stopping two fifths early, a pass once bought too little marking for a hundred
// stores a frame into a million live objects whenever the system took its core mid-pass: the
// collection fell behind and its passes owed work far past the budget. A pass held off the core
// makes up that time now (PastDeadline), and at two fifths the collections keep up (measured at a
// hundred stores a frame: the registered objects at most 1.20-1.26 of the reachable beside a load
// taking half the core, where three tenths without the make-up reached 1.34), while the passes
// over budget halve against three tenths (35 against 64 in twelve runs of 10,000 frames, quiet
// and beside that load). The collections take a few more passes.
int64_t DeadlineFrom(int64_t start, int64_t budget) {
  const int64_t stretch = (g_longestStretch + 255) / 256;
  const int64_t early = std::min(std::max(budget / 5, stretch + budget / 20), budget * 2 / 5);
  return start + budget - early;
}

// Pacing. The budget bounds a pass's whole work: the release of what the last nursery collection
// found dead, the nursery collection itself, then marking, the finaliser scan, the sweep and the
// compaction, all measured from the pass's start. At that pace a collection takes as many frames
// as its heap needs, and the objects that die meanwhile in the older generations wait for its end.
// Where the budget buys too little for the rate of stores into old objects (a slow or busy
// processor, a budget set near 0), the collections would fall behind, never finish, and the live
// count (and the process's memory) would grow without bound. So the heap's growth since the last
// wide collection (generation 3 or above) ended is watched: past a sixteenth of what that one
// marked, the driver makes the next collection a wide one (Value_GCWideCollectionDue); past an eighth,
// the collections have fallen behind (Value_GCBehind), and the passes owe work units in proportion to
// the objects promoted out of generation 0, a part of them rising with the growth to the whole
// at three eighths, done past the deadline if need be, up to a ceiling that keeps the frame under
// 2 ms. So a pass works past its budget only as far as the heap's growth calls for. The units are
// each step's own: marking counts objects and members, the sweep and the compaction count slots,
// which cost less. Promotions come in bursts (a nursery collection promotes a few frames' worth at
// once), so what they owe is spread: each pass takes an eighth of the promotions not yet taken (at
// least one), and the frames after a burst share its work instead of one frame doing it all. The
// owed work and the budget's overlap (a pass does whichever is more). The units per promotion are
// set so that the whole owed work alone keeps the registered objects within a fifth above the
// reachable ones at a hundred stores a frame into a million live objects.
// A collection starts owing nothing: what its predecessor left untaken was owed to that one; and
// while the heap keeps within the bound, promotions owe nothing and are not kept.
constexpr int64_t kMarkUnitsPerPromotion = 48;
constexpr int64_t kSlotUnitsPerPromotion = 192;
constexpr int64_t kPaceCeilingMicros = 1500;
constexpr int64_t kPaceSpread = 8;
struct Pace {
  int64_t markUnits = 0;
  int64_t slotUnits = 0;
  int64_t ceiling = 0;  // clock time past which no owed work is done
  int64_t untaken = 0;  // promotions whose work no pass has taken yet
};
Pace g_pace;

PassStretchWatch::~PassStretchWatch() {
  if (g_trace.on) [[unlikely]] {
    g_trace.phaseAfter = g_gcPhase;
    g_trace.lastRead = g_passLastRead - start_;
    g_trace.end = ClockMicros() - start_;
    g_trace.markOwed = g_pace.markUnits;
    g_trace.slotOwed = g_pace.slotUnits;
    g_trace.heldUp = g_heldUp.micros;
  }
  // A stretch that held a hold-up the pass made up for says nothing of where later passes must
  // stop: only what is left of it once the hold-up is taken out counts.
  if (g_heldUp.micros > 0 && g_longestStretch > longestBefore_) {
    g_longestStretch = std::max(longestBefore_, g_longestStretch - g_heldUp.micros * 256);
  }
  g_heldUp.processorStart = -1;
  g_heldUp.micros = 0;
  g_passLastRead = 0;
}

// Growth of the heap since the last wide collection past which the collections have fallen
// behind, an eighth of what that collection marked, and the further growth over which what the
// promotions owe rises to its whole, a quarter; each at least a nursery's worth (what a pass
// collects at once), so that a small heap's short-lived objects alone do not count.
constexpr int32_t kBehindFloor = kNurseryTrigger;

}  // namespace
}  // namespace bw

double bw::Value_GCBehind() {
  if (!Value_GCIsMarking()) return 0.0;
  const int32_t marked = g_gc.markedByWide;
  const int32_t from = std::max(bw::kBehindFloor, marked / 8);
  const int32_t ramp = std::max(bw::kBehindFloor, marked / 4);
  const int32_t excess = bw::Value_GCHeapGrowth() - from;
  return excess <= 0 ? 0.0 : std::min(1.0, static_cast<double>(excess) / ramp);
}

bool bw::Value_GCWideCollectionDue() {
  return bw::Value_GCHeapGrowth() > std::max(kNurseryTrigger, g_gc.markedByWide / 16);
}

namespace bw {
namespace {

// The pass's share of the promotions' work (see above), for a pass begun at `start`.
void SetPace(GCCollector& gc, int64_t start) {
  const double behind = Value_GCBehind();
  if (behind <= 0.0) {
    gc.promotedSincePass = 0;
    g_pace = Pace{};
    g_pace.ceiling = start;
    return;
  }
  g_pace.untaken += gc.promotedSincePass;
  gc.promotedSincePass = 0;
  const int64_t share = (g_pace.untaken + kPaceSpread - 1) / kPaceSpread;
  g_pace.untaken -= share;
  g_pace.markUnits = static_cast<int64_t>(static_cast<double>(share * kMarkUnitsPerPromotion) * behind);
  g_pace.slotUnits = static_cast<int64_t>(static_cast<double>(share * kSlotUnitsPerPromotion) * behind);
  g_pace.ceiling = start + kPaceCeilingMicros;
}

// Whether a step that has done `units` of work (with `owed` owed this pass) stops now.
bool GcCollectOutOfTime(int64_t units, int64_t owed, int64_t deadline) {
  g_trace.units = units;
  const int64_t now = GcCollectNowMicros();
  return PastDeadline(now, deadline) && (units >= owed || now > g_pace.ceiling);
}

// Clears the marks of the collected range's words. Only the finaliser scan, the sweep and the
// condemned test read marks, each inside the range alone; a mark set outside it (a forced root of
// an older generation, an object made meanwhile) is cleared by the first collection whose range
// covers it, when that one starts. Cleared whole, the bitset cost every start a pass over the
// whole table's words, most of them outside a young collection's range in a large heap.
void ClearRangeBits(GCCollector& gc) {
  const int32_t first = gc.rangeFirst >> 5;
  const int32_t end = std::min(gc.bitWords, (gc.rangeEnd + 31) >> 5);
  if (gc.bits != nullptr && first < end) {
    std::memset(gc.bits + first, 0, sizeof(uint32_t) * static_cast<size_t>(end - first));
  }
}

void DropWorkList(GCCollector& gc) {
  for (int32_t i = gc.work.scan; i < gc.work.count; ++i) {
    if (VxObjectBase* o = gc.work.entries[i].object) o->flags &= ~VXOBJ_GC_WAITING;
  }
  gc.work.count = 0;
  gc.work.scan = 0;
}

// What the nursery held becomes an object as any other: collected by this collection, or moved
// and aged by this compaction. The unreachable objects a nursery collection has yet to release
// stay fresh: they are the nursery's to release, and no collection may sweep or move them.
void ClearFresh(GCCollector& gc) {
  if (gc.table.fresh) {
    const int32_t words = (gc.table.size + 31) / 32;
    if (gc.nurseryDeadNext < gc.nurseryDeadCount) {
      std::memcpy(gc.table.fresh, gc.table.condemned, sizeof(uint32_t) * words);
    } else {
      std::memset(gc.table.fresh, 0, sizeof(uint32_t) * words);
    }
  }
}

// The largest remembered set whose new array is the last roots array cleared (8192 entries,
// 192 KiB, cleared in a few microseconds); a larger one is made anew, its pages zeroed as first
// touched.
constexpr int32_t kClearedRootsCapacity = 8192;

void StartCollection(GCCollector& gc, int g, int64_t now) {
  BW_ASSERT(!Value_GCNurseryUnderWay(), "no nursery collection outlives the collection it belongs to");
  gc.markCycle = ++gc.cycleCounter;
  g_pace.untaken = 0;
  if (gc.liveAfterWide < 0) gc.liveAfterWide = gc.markedByWide = gc.table.liveCount;
  ClearFresh(gc);
  gc.nurseryCount = 0;
  gc.nurseryNotedAtBegin = gc.nurseryNoted;
  gc.awaitingNursery = false;
  gc.nurseryRememberedCount = 0;
  gc.collectingGeneration = g;
  for (int k = 0; k <= g; ++k) gc.enteredSinceCollected[k] = 0;
  GCGeneration& gen = gc.generations[g];
  gen.traversalTime = 0;
  gen.collected = 0;
  int32_t lo = 2147483647;
  int32_t hi = -1;
  for (int k = 0; k <= g; ++k) {
    lo = std::min(lo, gc.generations[k].lowestSlot);
    hi = std::max(hi, gc.generations[k].highestSlot);
  }
  if (lo <= hi) {
    gc.rangeFirst = lo;
    gc.rangeEnd = hi + 1;
  } else {
    gc.rangeFirst = gc.rangeEnd = 0;
  }
  ClearRangeBits(gc);
  DropWorkList(gc);
  gc.finaliserBase = gc.rangeFirst & ~31;
  gc.finaliserWordLeft = 0;
  gc.finalisersRan = false;
  bw::g_gcPhase = GC_MARKING;
  gc.touched = 0;
  gc.markingWork = 0;
  gc.markingGeneration = g;
  // The remembered objects are roots; marking takes them a few at a time, so a set of a hundred
  // thousand objects does not land in this frame. The set's entries become the roots as they
  // stand (no copy) and the generation starts an empty set of the same capacity; each root is
  // remembered again as marking takes it (Value_GCReturnRememberedRoots puts back what is left when a
  // collection is abandoned).
  GCRememberedSet& set = gen.rememberedSet;
  GCRememberedSet& roots = gc.rememberedRoots;
  const int32_t capacity = Value_GCRememberedSetCapacityAtStart(set);
  if (capacity <= kClearedRootsCapacity) {
    // The last collection's roots array, cleared, when it is large enough (the collections of
    // the generations share it, each set taking it at the size it has): a new zeroed block from
    // the heap cost the young collections' starts 16-74 us (median), where clearing costs a few.
    const int32_t spare = roots.capacity;
    set.HandEntriesTo(&roots, spare >= capacity && spare <= kClearedRootsCapacity ? spare : capacity);
  } else {
    set.MoveEntriesTo(&roots);
    set.capacity = capacity;
    set.Reset();
  }
  gc.rootsGeneration = g;
  gc.rootCursor = 0;
  // The logged members are roots of every collection above the youngest (whose roots are the
  // stored objects themselves, remembered in generation 0).
  if (g >= 1) Value_GCTakeOverMemberLog();
  gen.oldestAge = 0;
  (void)now;
}

// Marks the next few remembered roots (see StartCollection); false when none are left. Their
// oldest age in the collected generation is gathered as they go.
constexpr int32_t kRootsPerTake = 16;
bool TakeRememberedRoots(GCCollector& gc, int g) {
  if (!Value_GCRememberedRootsPending()) return false;
  GCRememberedSet& roots = gc.rememberedRoots;
  GCGeneration& gen = gc.generations[g];
  const int32_t end = std::min(gc.rootCursor + kRootsPerTake, roots.capacity);
  for (int32_t i = gc.rootCursor; i < end; ++i) {
    const PointerMapEntry& e = roots.entries[i];
    if (e.hash <= 0 || e.key == nullptr) continue;
    auto* o = static_cast<VxObjectBase*>(e.key);
    GCRememberedSet_Insert(&gen.rememberedSet, o);
    GC_MarkObject(o, true, nullptr);
    if (o->generation == g) {
      gen.oldestAge = std::max(gen.oldestAge, static_cast<int32_t>(gc.markCycle - o->creationCycle));
    }
  }
  gc.rootCursor = end;
  return true;
}

void AddRoots(GCCollector& gc) {
  GCGeneration& gen = gc.generations[gc.collectingGeneration];
  GCRootList_Clear(&gen);
  for (VxObjectBase* held : bw::g_collectorHeld)
    if (held != nullptr) GCRootList_AddIfGeneration(&gen, held, true);
  for (int32_t i = 0; i < gen.roots.count; ++i) GC_MarkObject(gen.roots.items[i], true, nullptr);
  // Values that only a running interpreter stack holds are roots too; every pass marks them
  // again, since a run copies values onto its stack without the write barrier.
  if (Value_RuntimeHooks().interpreterMarkRoots != nullptr) Value_RuntimeHooks().interpreterMarkRoots();
}

// Members one visit of the marking loop marks before the object waits again: an object with
// thousands of members is marked across visits (and frames), so the deadline holds between
// members, not between objects. The same for the elements of a long array, which cost less each
// (no table entry to pass, and most hold numbers).
constexpr int32_t kMembersPerVisit = 64;
// An element counts as this fraction of a member against the loop's units.
constexpr int32_t kElementsPerUnit = 4;
// The fewest members a visit of the marking loop marks (see Mark).
constexpr int32_t kFewestMembersPerVisit = 8;

// Puts a paused object back on the work list at `below`, under the members its visit admitted:
// they are marked first, which keeps the list as short as a visit's slice.
void WaitAgainBelow(GCCollector& gc, int32_t below, const GCWorkEntry& entry) {
  GCWorkList& w = gc.work;
  if (w.count == w.capacity) {
    const int32_t cap = w.capacity ? w.capacity * 2 : 1;
    auto* grown = static_cast<GCWorkEntry*>(BW_REALLOC(w.entries, sizeof(GCWorkEntry) * cap));
    if (!grown) throw std::bad_alloc();
    w.entries = grown;
    w.capacity = cap;
  }
  std::memmove(w.entries + below + 1, w.entries + below,
               sizeof(GCWorkEntry) * static_cast<size_t>(w.count - below));
  w.entries[below] = entry;
  ++w.count;
}

// One visit of the marking loop to a waiting object: the whole object the first time (its
// member walk limited to a slice when `limited`), then further slices of its members. A member
// table that changed since the pause has moved its entries, so the walk begins again (members
// already marked cost a stamp test); a walk begun again twice is not paused again, so it ends.
// `slice` bounds a limited visit's members (and four times as many elements). Returns the work
// done, in the loop's units.
int64_t Visit(GCCollector& gc, const GCWorkEntry& entry, bool limited, int32_t slice = kMembersPerVisit) {
  VxObjectBase* o = entry.object;
  // Admitted before a nursery collection began: the nursery's now (see GC_MarkObject).
  if (!gc.inNursery && Value_GCInNursery(o)) {
    o->flags &= ~VXOBJ_GC_WAITING;
    return 1;
  }
  const int32_t below = gc.work.count;
  uint8_t restarts = entry.restarts;
  gc.sliceObject = o;
  gc.memberSlice = limited ? slice : 2147483647;
  gc.elementSlice = limited ? slice * kElementsPerUnit : 2147483647;
  gc.pausedMemberIndex = -1;
  gc.pausedElementIndex = -1;
  const ScriptArray* array = o->objectKind == OBJECT_KIND_ARRAY_HOLDER ? Value_ArrayHolderArrayOf(o) : nullptr;
  int32_t elementsFrom = 0;
  if (entry.elementIndex > 0) {
    // The members are marked; the elements go on where they paused, or from the first when the
    // array's elements moved meanwhile (a walk begun again twice is not paused again).
    elementsFrom = entry.elementIndex;
    if (array == nullptr || array->reorders != entry.mapChanges) {
      elementsFrom = 0;
      if (++restarts >= 2) gc.elementSlice = 2147483647;
    }
    if (array != nullptr) Value_GCMarkElements(o, array, elementsFrom);
  } else if (entry.memberIndex == 0) {
    if (entry.force) gc.ignoreGenerationOnce = true;
    o->GCMarkTree(gc.bits, gc.BitCount());
    gc.ignoreGenerationOnce = false;
  } else if (o->map) {
    int32_t from = entry.memberIndex;
    if (o->map->changes != entry.mapChanges) {
      from = 0;
      if (++restarts >= 2) gc.memberSlice = 2147483647;
    }
    Value_GCMarkMembers(o, from);
    // The members done, the elements begin in this visit.
    if (array != nullptr) Value_GCMarkElements(o, array, 0);
  }
  // What this visit admitted is visited next, the newest first. Reversed, the first of them (whose
  // header, member table and entry array have been on their way the longest, see GC_MarkObject)
  // comes first instead of the last, whose lines were only just asked for.
  if (gc.work.count - below > 1) std::reverse(gc.work.entries + below, gc.work.entries + gc.work.count);
  slice = gc.memberSlice;
  const int32_t elementSlice = gc.elementSlice;
  gc.sliceObject = nullptr;
  if (gc.pausedMemberIndex >= 0) {
    WaitAgainBelow(gc, below,
                   GCWorkEntry{o, entry.valueFlag, entry.force, restarts, gc.pausedMemberIndex,
                               o->map->changes, 0});
    return 1 + slice;
  }
  if (gc.pausedElementIndex >= 0) {
    WaitAgainBelow(gc, below,
                   GCWorkEntry{o, entry.valueFlag, entry.force, restarts, 0, array->reorders,
                               gc.pausedElementIndex});
    return 1 + elementSlice / kElementsPerUnit;
  }
  o->flags &= ~gc.waitingFlag;
  const int32_t elements = array != nullptr ? std::min(array->length - elementsFrom, elementSlice) : 0;
  return 1 + (o->map ? std::min(o->map->count, slice) : 0) + elements / kElementsPerUnit;
}

// The objects waiting just below the top of the list are visited next: their member tables
// were fetched when they were admitted (GC_MarkObject), so their entry arrays are fetched now
// (most were already, a few admissions after their own), and for the entries of a small table
// fetched a step earlier, the value cells they point at. Each visit then finds its object's
// members in cache instead of waiting on three misses in a row. A small visit (one member) takes
// a few tens of nanoseconds, a miss about a hundred: the fetches run several visits ahead.
// A small table's entry array is fetched whole (eight entries take two lines), since its walk
// reads every entry.
constexpr int32_t kEntriesAhead = 8;
constexpr int32_t kCellsAhead = 4;
constexpr int32_t kSmallTable = 16;
void PrefetchWaiting(const GCWorkList& work) {
  if (work.count > kEntriesAhead) {
    const VxObjectBase* o = work.entries[work.count - 1 - kEntriesAhead].object;
    if (o && o->map) {
      const PropertyMapEntry* e = o->map->entries;
      __builtin_prefetch(e);
      if (o->map->capacity <= kSmallTable) {
        const char* end = reinterpret_cast<const char*>(e + o->map->capacity);
        for (const char* line = reinterpret_cast<const char*>(e) + 64; line < end; line += 64) {
          __builtin_prefetch(line);
        }
      }
    }
  }
  if (work.count > kCellsAhead) {
    const VxObjectBase* o = work.entries[work.count - 1 - kCellsAhead].object;
    const PropertyMap* map = o ? o->map : nullptr;
    if (map && map->capacity <= kSmallTable) {
      const PropertyMapEntry* e = map->entries;
      for (int32_t i = 0; i < map->capacity; ++i) {
        if (e[i].hash > 0) __builtin_prefetch(e[i].slot);
      }
    }
  }
}

// Marks until the work list is empty (true) or the deadline passes (false). The list is a stack:
// taking the newest entry first keeps it as short as the deepest path's pending members, where
// taking the oldest first would hold a whole level of the heap (a million entries, and copies of
// them whenever it grows). Progress between clock reads counts the entries traversed weighted by
// the members they marked; an object's members are marked a slice per visit, so one object with
// thousands of members cannot stretch the interval between two reads. The deadline holds on
// every pass (objects made during a collection are not its to mark, so it always ends).
bool Mark(GCCollector& gc, bool force, int64_t start, int64_t deadline, int g) {
  int64_t units = 0;
  g_trace.site = GC_SITE_MARK;
  g_trace.unitsAtRead = 0;
  // The first read comes after the first visit: a pass whose earlier steps (the nursery's) used
  // up its budget marks next to nothing here.
  int64_t nextCheck = 1;
  GCWorkList& work = gc.work;
  for (;;) {
    if (work.count == 0) {
      // The remembered roots, then the logged members, feed the list whenever it runs dry; the
      // clock is read after the first of them is visited (or now, when none needed marking).
      if (TakeRememberedRoots(gc, g)) {
        units += kRootsPerTake;
      } else if (!Value_GCTakeLoggedMembers(kTimeCheckInterval, &units)) {
        break;
      }
      if (work.count > 0) continue;
    } else {
      PrefetchWaiting(work);
      // Taken by value: marking its members may grow (move) the list.
      const GCWorkEntry entry = work.entries[--work.count];
      // A visit marks no more members than are left before the next look at the clock (and at
      // least a few): a large object's slice of 64 members, each a likely miss, held three times
      // the work of the other stretches between two looks, and a long stretch at the pass's stop
      // crosses its budget.
      const int32_t slice =
          static_cast<int32_t>(std::clamp<int64_t>(nextCheck - units, kFewestMembersPerVisit, kMembersPerVisit));
      units += entry.object ? Visit(gc, entry, !force, slice) : 1;
    }
    if (!force && units >= nextCheck) {
      nextCheck = units + kTimeCheckInterval;
      if (GcCollectOutOfTime(units, g_pace.markUnits, deadline)) {
        gc.generations[g].traversalTime += GcCollectNowMicros() - start;
        gc.markingWork += units;
        return false;
      }
    }
  }
  gc.markingWork += units;
  work.count = 0;
  work.scan = 0;
  return true;
}

// The slots of the 32 from base whose objects the finaliser scan looks at: registered, unmarked,
// not made since the collection began, and of the collected generations.
uint32_t FinaliserCandidates(const GCCollector& gc, int32_t base, int g) {
  uint32_t candidates = gc.table.occupied[base >> 5] & ~gc.bits[base >> 5] & ~gc.table.fresh[base >> 5];
  if (candidates) candidates &= SlotsUpToGeneration(gc.table, base, g);
  return candidates;
}

// Whether a step with a deadline has run out of time, the clock read once every kStepCheckInterval
// units of its work.
bool StepOutOfTime(bool limited, int32_t units, int32_t& nextCheck, int64_t deadline) {
  if (!limited || units < nextCheck) return false;
  nextCheck = units + kStepCheckInterval;
  return GcCollectOutOfTime(units, g_pace.slotUnits, deadline);
}

// Runs the finalisers of a word's candidates from base. The clock is read inside the word too:
// a step out of time leaves the candidates not yet looked at in gc.finaliserWordLeft (false).
bool FinaliseWord(GCCollector& gc, int g, bool limited, int64_t deadline, int32_t base, int32_t end,
                  uint32_t candidates, int32_t& units, int32_t& nextCheck) {
  while (candidates) {
    if (StepOutOfTime(limited, units, nextCheck, deadline)) {
      gc.finaliserWordLeft = candidates;
      return false;
    }
    const int32_t s = base + __builtin_ctz(candidates);
    candidates &= candidates - 1;
    if (s < gc.rangeFirst || s >= end) continue;
    VxObjectBase* o = gc.table.slots[s];
    units += kLookUnits;
    if (!o || o->generation > g || (o->flags & VXOBJ_FINALISED)) continue;
    RValue* method = o->GetDisposeMethod();
    if (!method || method->Kind() == KIND_UNSET) continue;
    RValue result;
    result.i64 = 0;
    result.flags = 0;
    result.kind = KIND_UNDEFINED;
    o->flags |= VXOBJ_FINALISED;
    gc.finalisersRan = true;
    if (const auto call = bw::Value_HeapHooks().callMethod) call(o, &result, method);
    RValue_Release(&result);
    // A script ran: look at the clock before the next object.
    units = std::max(units, nextCheck);
  }
  return true;
}

// Runs the finalisers of unmarked objects, a bitset word at a time from gc.finaliserBase, until
// the range is done (true) or, when limited, the deadline passes (false); gc.finalisersRan tells
// whether any ran in this collection. Fully marked words and older objects cost a word test and a
// byte each: only the objects the collection would reclaim are looked at.
bool FinaliserStep(GCCollector& gc, int g, bool limited, int64_t deadline) {
  if (gc.disposeId < 0) gc.disposeId = Variable_FindId("@@Dispose@@");
  // No variable of that name yet: no object can hold a finaliser, so nothing is scanned.
  if (gc.disposeId < 0) return true;
  const int32_t end = std::min(gc.rangeEnd, gc.table.size);
  int32_t units = 0;
  g_trace.site = GC_SITE_FINALISERS;
  g_trace.unitsAtRead = 0;
  // The first read comes after the first word, as marking's after its first visit: a pass whose
  // earlier steps used up its budget scans next to nothing here.
  int32_t nextCheck = 1;
  if (const uint32_t left = gc.finaliserWordLeft) {
    // The word a step left part way: what it left, as the word reads now (an object a finaliser
    // freed meanwhile is gone from it).
    gc.finaliserWordLeft = 0;
    const int32_t base = gc.finaliserBase - 32;
    if (!FinaliseWord(gc, g, limited, deadline, base, end, FinaliserCandidates(gc, base, g) & left, units, nextCheck))
      return false;
  }
  for (int32_t base = gc.finaliserBase; base < end; base += 32) {
    const uint32_t candidates = FinaliserCandidates(gc, base, g);
    // Past this word before any finaliser runs: one that throws leaves no word to scan twice.
    gc.finaliserBase = base + 32;
    ++units;
    FetchUnmarkedAhead(gc, base, end, g, true);
    if (!FinaliseWord(gc, g, limited, deadline, base, end, candidates, units, nextCheck)) return false;
    if (StepOutOfTime(limited, units, nextCheck, deadline)) return false;
  }
  gc.finaliserBase = std::max(gc.finaliserBase, end);
  return true;
}

void KeepSweptHolder(GCCollector& gc, VxObjectBase* holder) {
  if (gc.sweptHolderCount == gc.sweptHolderCapacity) {
    const int32_t cap = gc.sweptHolderCapacity ? gc.sweptHolderCapacity * 2 : 16;
    auto* grown =
        static_cast<VxObjectBase**>(BW_REALLOC(gc.sweptHolders, sizeof(VxObjectBase*) * cap));
    if (!grown) throw std::bad_alloc();
    gc.sweptHolders = grown;
    gc.sweptHolderCapacity = cap;
  }
  gc.sweptHolders[gc.sweptHolderCount++] = holder;
}

// Deletes the holders an immediate sweep emptied, once every dead object has been released.
void DeleteSweptHolders(GCCollector& gc) {
  for (int32_t i = 0; i < gc.sweptHolderCount; ++i) delete gc.sweptHolders[i];
  gc.sweptHolderCount = 0;
}

// A young collection moves the generation-0 objects that have lived through kTenureAge
// collections into generation 1: most objects die within a few frames, and one that did not is
// likely to live long. Kept in generation 0, every young collection would mark it (and what
// refers to it from older objects) again, so that the young collections' work would grow with
// every long-lived object made since the last wide collection. Promotes the marked generation-0
// objects of the 32 slots from base that are old enough; returns the work done, in the sweep's
// units.
int32_t PromoteSurvivors(GCCollector& gc, int32_t base, uint32_t marked) {
  uint32_t young = marked & SlotsUpToGeneration(gc.table, base, 0);
  int32_t units = 0;
  while (young) {
    const int32_t s = base + __builtin_ctz(young);
    young &= young - 1;
    VxObjectBase* o = gc.table.slots[s];
    units += kLookUnits;
    if (!o || o->generation != 0 || gc.cycleCounter - o->creationCycle < kTenureAge) continue;
    Value_GCPromote(o, 1);
    units += kReleaseUnits;
  }
  return units;
}

}  // namespace
}  // namespace bw

void bw::Value_GCReleaseUnreachable(VxObjectBase* o, int32_t s, bool handOver) {
  GCCollector& gc = g_gc;
  if (o->flags & VXOBJ_GC_REMEMBERED) {
    const int top = std::min(o->generation, GC_GENERATION_COUNT - 1);
    for (int k = 0; k <= top; ++k) GCRememberedSet_Remove(&gc.generations[k], o);
    Value_GCForgetLoggedMembers(o);
    o->flags &= ~VXOBJ_GC_REMEMBERED;
  }
  if (handOver) {
    bw::Value_GCPrepareRelease(o);
    Value_GCReleaseSlot(s);
    o->gcSlot = -1;
    Value_DeferredReleaseHandOver(o);
  } else if (o->objectKind == OBJECT_KIND_ARRAY_HOLDER) {
    // Unreachable objects are found in slot order, not in reference order: a struct released
    // after this holder may still hold its array and drop a reference to the record.
    Value_GCReleaseSlot(s);
    o->gcSlot = -1;
    o->generation = 0;
    Value_ArrayHolderReleaseKeepingRecord(o);
    bw::KeepSweptHolder(gc, o);
  } else {
    o->FreeImmediately(true);
  }
}

void bw::Value_GCDeleteReleasedHolders() { bw::DeleteSweptHolders(g_gc); }

int64_t bw::Value_GCMarkNext(bool limited) {
  GCCollector& gc = g_gc;
  bw::PrefetchWaiting(gc.work);
  // Taken by value: marking its members may grow (move) the list.
  const GCWorkEntry entry = gc.work.entries[--gc.work.count];
  return entry.object ? bw::Visit(gc, entry, limited) : 1;
}

int64_t bw::Value_GCNowMicros() { return bw::GcCollectNowMicros(); }

bool bw::Value_GCPassUnderWay() { return bw::g_passLastRead != 0; }

bool bw::Value_GCPastDeadline(int64_t now, int64_t deadline) { return bw::PastDeadline(now, deadline); }

void bw::Value_GCSetProcessorClock(int64_t (*now)()) {
  bw::g_processorClock.store(now, std::memory_order_relaxed);
}

void bw::Value_GCSetClock(int64_t (*now)()) {
  bw::g_clock.store(now, std::memory_order_relaxed);
  // Stretches read on another clock say nothing of this one's, nor its times of the last pass.
  bw::g_longestStretch = 0;
  bw::g_lastPassStart = 0;
}

void bw::Value_GCMarkUntilEmpty() {
  GCCollector& gc = g_gc;
  GCWorkList& work = gc.work;
  while (work.count > 0) {
    const GCWorkEntry entry = work.entries[--work.count];
    if (entry.object) bw::Visit(gc, entry, false);
  }
}

namespace bw {
namespace {

void BeginSweep(GCCollector& gc, bool handOver) {
  gc.sweepHandOver = handOver;
  gc.sweepBase = gc.rangeFirst & ~31;
  gc.sweepWordLeft = 0;
  gc.sweepLiveAtStart = gc.table.liveCount;
  gc.sweepOccupiedSeen = 0;
  gc.sweepMarkedSeen = 0;
  g_gcPhase = GC_SWEEPING;
}

// A release here and now (not handed to the collector thread) reads its object's member table,
// then its entry array and value cells: the next objects of the word to release have their entry
// arrays and their member tables fetched while this one goes (their headers came with the word
// before, see FetchUnmarkedAhead). Both are still registered (a release that frees others
// empties their slots).
void FetchReleasesAhead(const GCSlotTable& t, int32_t base, uint32_t rest) {
  if (rest == 0) return;
  const VxObjectBase* next = t.slots[base + __builtin_ctz(rest)];
  rest &= rest - 1;
  if (rest != 0) {
    const VxObjectBase* after = t.slots[base + __builtin_ctz(rest)];
    if (after != nullptr && after->map != nullptr) {
      __builtin_prefetch(after->map);
      __builtin_prefetch(&after->map->entries);
    }
  }
  if (next != nullptr && next->map != nullptr) {
    const char* entries = reinterpret_cast<const char*>(next->map->entries);
    __builtin_prefetch(entries);
    __builtin_prefetch(entries + 64);
  }
}

// Releases a word's candidates from base. The clock is read inside the word too: a step out of
// time leaves the candidates not yet released in gc.sweepWordLeft (false).
bool SweepWord(GCCollector& gc, int g, bool limited, int64_t deadline, int32_t base, uint32_t candidates,
               int32_t& units, int32_t& nextCheck) {
  GCGeneration& gen = gc.generations[g];
  while (candidates) {
    if (StepOutOfTime(limited, units, nextCheck, deadline)) {
      gc.sweepWordLeft = candidates;
      return false;
    }
    const int32_t s = base + __builtin_ctz(candidates);
    candidates &= candidates - 1;
    if (!gc.sweepHandOver) FetchReleasesAhead(gc.table, base, candidates);
    VxObjectBase* o = gc.table.slots[s];
    units += kLookUnits;
    // A release above may have run a struct's dispose, which can free other objects.
    if (!o || o->generation > g) continue;
    if (o->gcSlot != s) {
      Value_ErrorConsolePrint("Entry in wrong slot - entry = %d, actual = %d\n", o->gcSlot, s);
      // Release the slot the object really occupies, not the one it believes it has.
      o->gcSlot = s;
    }
    Value_GCReleaseUnreachable(o, s, gc.sweepHandOver);
    ++gen.collected;
    units += kReleaseUnits;
  }
  return true;
}

// Reclaims unmarked objects of generations 0..g in the collected range, a bitset word at a time
// from gc.sweepBase, until the range is done (true) or, when limited, the deadline passes (false).
bool SweepStep(GCCollector& gc, int g, bool limited, int64_t deadline) {
  const int32_t end = std::min(gc.rangeEnd, gc.table.size);
  int32_t units = 0;
  g_trace.site = GC_SITE_SWEEP;
  g_trace.unitsAtRead = 0;
  int32_t nextCheck = 1;  // after the first word, as the finaliser scan
  // Slots of the word from base inside the collected range and not made since the collection
  // began (those are the nursery's).
  const auto occupiedOf = [&gc, end](int32_t base) {
    uint32_t inRange = 0xFFFFFFFFu;
    if (base < gc.rangeFirst) inRange &= 0xFFFFFFFFu << (gc.rangeFirst - base);
    if (base + 32 > end) inRange &= 0xFFFFFFFFu >> (base + 32 - end);
    return gc.table.occupied[base >> 5] & inRange & ~gc.table.fresh[base >> 5];
  };
  const auto candidatesOf = [&gc, g](int32_t base, uint32_t occupied) {
    uint32_t candidates = occupied & ~gc.bits[base >> 5];
    if (candidates) candidates &= SlotsUpToGeneration(gc.table, base, g);
    return candidates;
  };
  if (const uint32_t left = gc.sweepWordLeft) {
    // The word a step left part way: what it left, as the word reads now (an object a dispose
    // freed meanwhile is gone from it, a slot made again is fresh).
    gc.sweepWordLeft = 0;
    const int32_t base = gc.sweepBase - 32;
    if (!SweepWord(gc, g, limited, deadline, base, candidatesOf(base, occupiedOf(base)) & left, units, nextCheck))
      return false;
    if (gc.sweepOccupiedSeen >= gc.sweepLiveAtStart) {
      gc.sweepBase = end;
      return true;
    }
  }
  for (int32_t base = gc.sweepBase; base < end; base += 32) {
    const uint32_t occupied = occupiedOf(base);
    const uint32_t marked = gc.bits[base >> 5] & occupied;
    gc.sweepOccupiedSeen += __builtin_popcount(occupied);
    gc.sweepMarkedSeen += __builtin_popcount(marked);
    const uint32_t candidates = candidatesOf(base, occupied);
    // Past this word before any release: a release that throws leaves no word to sweep twice.
    gc.sweepBase = base + 32;
    ++units;
    if (g <= 1 && marked) units += PromoteSurvivors(gc, base, marked);
    FetchUnmarkedAhead(gc, base, end, g, false);
    if (!SweepWord(gc, g, limited, deadline, base, candidates, units, nextCheck)) return false;
    if (gc.sweepOccupiedSeen >= gc.sweepLiveAtStart) break;
    if (StepOutOfTime(limited, units, nextCheck, deadline)) return false;
  }
  gc.sweepBase = end;
  return true;
}

// Each younger generation's remembered objects join the next one's set. The larger of the two
// sets keeps its entries in place and takes the smaller one's, so the step costs the smaller
// set's size: a young set of a hundred thousand moving into an empty one costs nothing.
void ShiftRememberedSets(GCCollector& gc, int g) {
  for (int k = g - 2; k >= 0; --k) {
    GCRememberedSet& from = gc.generations[k].rememberedSet;
    GCRememberedSet& to = gc.generations[k + 1].rememberedSet;
    if (from.count > to.count) {
      std::swap(from.capacity, to.capacity);
      std::swap(from.count, to.count);
      std::swap(from.mask, to.mask);
      std::swap(from.growThreshold, to.growThreshold);
      std::swap(from.entries, to.entries);
    }
    for (int32_t i = 0; i < from.capacity && from.count > 0; ++i) {
      if (from.entries[i].hash <= 0) continue;
      GCRememberedSet_Insert(&to, static_cast<VxObjectBase*>(from.entries[i].key));
    }
    bw::Value_FreePointerEntries(from.entries, from.capacity);
    // Empty now: it starts again at the smallest size rather than keep (and later shrink, a walk
    // over every entry) the capacity it had.
    from.capacity = 16;
    from.Reset();
  }
}

// The compaction with promotion covers the slot span of generations 0..g, which stays closed to
// new objects until it ends.
void BeginCompaction(GCCollector& gc, int g) {
  int32_t lo = 2147483647;
  int32_t hi = -1;
  for (int k = 0; k <= g; ++k) {
    lo = std::min(lo, gc.generations[k].lowestSlot);
    hi = std::max(hi, gc.generations[k].highestSlot);
    gc.generations[k].lowestSlot = 2147483647;
    gc.generations[k].highestSlot = -1;
  }
  hi = std::min(hi, gc.table.size - 1);
  gc.compactNext = lo;
  gc.compactEnd = hi;
  gc.compactLastPlaced = lo - 1;
  if (lo <= hi) {
    gc.rangeFirst = lo;
    gc.rangeEnd = hi + 1;
  }
  ClearFresh(gc);
  g_gcPhase = GC_COMPACTING;
}

// Ages an object the compaction reaches (below the collected generation less one it moves up one)
// and settles it in slot `target` (its own, or a free one it moves to): the slot's generation byte
// and its generation's slot range.
void CompactSettle(GCCollector& gc, int g, VxObjectBase* o, int32_t from, int32_t target) {
  GCSlotTable& t = gc.table;
  int32_t generation = t.generations[from];
  if (target != from || generation < g - 1) {
    if (o->generation < g - 1) ++gc.enteredSinceCollected[++o->generation];
    generation = std::min(o->generation, GC_GENERATION_COUNT - 1);
    if (target != from) {
      t.slots[target] = o;
      t.slots[from] = nullptr;
      Value_GCSetOccupied(t, target);
      Value_GCClearOccupied(t, from);
      o->gcSlot = target;
    }
    Value_GCSetSlotGeneration(t, target, generation);
  }
  GCGeneration_WidenSlotRange(&gc.generations[generation], target);
}

// Closes the span's free slots with the objects from its top, and ages what it passes, until the
// span is done (true) or, when limited, the deadline passes (false). Two fingers meet: the low one
// (gc.compactNext) goes up the span, settling each object it finds where it is; at each free slot
// it finds, the high one (gc.compactEnd) comes down to the topmost object and moves it there. So
// the compaction moves as many objects as the span has free slots below its last object, not every
// object past the first free slot (after a sweep that freed slots all over a large heap, most of
// them); an object it settles in place costs its slot's generation byte alone, unless it ages.
// What lies between the fingers has yet to be reached (the barrier counts it as aged). Objects
// made since the compaction began stay where they are, in the nursery.
bool CompactStep(GCCollector& gc, int g, bool limited, int64_t deadline) {
  GCSlotTable& t = gc.table;
  int64_t units = 0;
  g_trace.site = GC_SITE_COMPACT;
  g_trace.unitsAtRead = 0;
  int64_t nextCheck = kCompactCheckInterval;
  while (gc.compactNext <= gc.compactEnd) {
    if (limited && units >= nextCheck) {
      nextCheck = units + kCompactCheckInterval;
      if (GcCollectOutOfTime(units, g_pace.slotUnits, deadline)) return false;
    }
    ++units;
    const int32_t s = gc.compactNext;
    VxObjectBase* o = t.slots[s];
    if (o != nullptr) {
      ++gc.compactNext;
      if (Value_GCIsFresh(t, s)) continue;
      // The settling rewrites the object's number from where it is found: an object found away
      // from the slot its number names leaves that slot's owner believing in a slot it lost.
      BW_ASSERT(o->gcSlot == s, "an object the compaction reaches sits in the slot its number names");
      // One that ages is touched: the next few that will be are fetched meanwhile.
      const int32_t ahead = s + kCompactAhead;
      if (ahead <= gc.compactEnd && t.generations[ahead] < g - 1) {
        if (const VxObjectBase* next = t.slots[ahead]) __builtin_prefetch(&next->generation, 1);
      }
      if (t.generations[s] < g - 1) units += kCompactTouchUnits;
      CompactSettle(gc, g, o, s, s);
      gc.compactLastPlaced = s;
      continue;
    }
    // A free slot: the topmost object of the span above it moves here. The high finger may come
    // down over tens of thousands of free slots (80,000-97,000 in one stretch at a hundred stores
    // a frame into a million objects, 44-124 us), so its walk stops for the clock like the rest
    // of the step, and the next look resumes it.
    bool walkPaused = false;
    while (gc.compactEnd > s && (t.slots[gc.compactEnd] == nullptr || Value_GCIsFresh(t, gc.compactEnd))) {
      --gc.compactEnd;
      if (limited && ++units >= nextCheck) {
        walkPaused = true;
        break;
      }
    }
    if (walkPaused) continue;
    if (gc.compactEnd <= s) break;
    const int32_t from = gc.compactEnd--;
    VxObjectBase* moved = t.slots[from];
    BW_ASSERT(moved->gcSlot == from, "an object the compaction reaches sits in the slot its number names");
    // The objects the high finger takes next are fetched while this one moves.
    if (from - kCompactAhead > s) {
      if (const VxObjectBase* next = t.slots[from - kCompactAhead]) __builtin_prefetch(&next->generation, 1);
    }
    units += kCompactTouchUnits;
    CompactSettle(gc, g, moved, from, s);
    gc.compactLastPlaced = s;
    ++gc.compactNext;
  }
  gc.compactNext = gc.compactEnd + 1;
  if (gc.compactEnd < 0) return true;
  t.freeRangeInts = 0;
  const int32_t from = std::max(gc.compactLastPlaced, 0);
  if (from <= t.size - 1 && t.freeRangeCapacity >= 2) {
    t.freeRanges[0] = from;
    t.freeRanges[1] = t.size - 1;
    t.freeRangeInts = 2;
  }
  return true;
}

void UpdateStatistics(GCCollector& gc, int g, int frame, int64_t start) {
  GCGeneration& gen = gc.generations[g];
  const int32_t touched = gc.touched;
  const int32_t collected = gen.collected;
  if (gen.lastCollectionFrame == -1) {
    gen.baselineTouched = touched;
    gen.baselineCollected = collected;
    gen.baselineGeneration = g;
  } else if (gen.lastCollectionFrame + 1 < frame) {
    gen.baselineGeneration = g;
    for (int k = g + 1; k < GC_GENERATION_COUNT; ++k) {
      if (gc.generations[k].lastCollectionFrame <= gen.lastCollectionFrame) continue;
      gen.baselineTouched = touched;
      gen.baselineYield =
          touched < 1 ? 4096.0f : static_cast<float>(collected) / static_cast<float>(touched);
      gen.previousOldestAge = gen.oldestAge;
      gen.baselineGeneration = k;
    }
  }
  gen.lastCollectionFrame = frame;
  gen.touched = touched;
  gen.traversalTime += GcCollectNowMicros() - start;
}

}  // namespace
namespace {

void EndCollection(GCCollector& gc, int g, int frame, int64_t start) {
  UpdateStatistics(gc, g, frame, start);
  gc.generations[g].markingWork = gc.markingWork;
  for (int k = 1; k <= g; ++k) gc.touchedWhenCollected[k] = gc.touched;
  if (g >= 3) {
    gc.liveAfterWide = gc.table.liveCount;
    gc.markedByWide = gc.touched;
  }
  gc.statsValid = true;
  g_gcPhase = GC_IDLE;
  gc.rangeFirst = gc.rangeEnd = 0;
}

// Whether the collection's next step waits for the nursery collection under way to end (a
// forced one ends it now). Meanwhile no other nursery collection begins, so the wait lasts as long
// as the one under way, which ends within a few passes whatever the budget.
bool WaitsForTheNursery(GCCollector& gc, bool force) {
  gc.awaitingNursery = false;
  if (!Value_GCNurseryUnderWay()) return false;
  if (force) {
    Value_GCCollectNursery();
    return false;
  }
  gc.awaitingNursery = true;
  return true;
}

// The sweep, then the remembered-set shift and the compaction, in steps under the deadline
// (without one when forced).
void FinishCollection(GCCollector& gc, int g, int frame, bool force, int64_t start,
                      int64_t deadline) {
  if (g_gcPhase == GC_SWEEPING) {
    if (!SweepStep(gc, g, !force, deadline)) return;
    Value_GCDeleteReleasedHolders();
    // The nursery collection under way ends before the compaction, which would age its dead
    // objects along with the living, and before the remembered sets shift (its own are generation
    // 0's): the sweep is done meanwhile, and a pass that finds it so goes on here. A forced
    // collection collects a full nursery first.
    if (WaitsForTheNursery(gc, force)) return;
    if (force && gc.nurseryCount >= kNurseryTrigger) Value_GCCollectNursery();
    // The turn goes now when the thread is idle, else with the first pass that finds it so.
    if (gc.sweepHandOver && !Value_GCThreadBusy() && !Value_GCSubmitTurn()) Value_GCDeferredRelease()->collectionTime = 0;
    if (g >= 2) ShiftRememberedSets(gc, g);
    const int32_t width = gc.rangeEnd - gc.rangeFirst;
    const int32_t markedSeen = gc.sweepMarkedSeen;
    if (!((markedSeen > 0 && width > 0 &&
           static_cast<double>(width) / static_cast<double>(markedSeen) > 2.0) ||
          g > 1)) {
      EndCollection(gc, g, frame, start);
      return;
    }
    BeginCompaction(gc, g);
  }
  if (!CompactStep(gc, g, !force, deadline)) return;
  // The nursery ends with the collection: one under way ends first.
  if (WaitsForTheNursery(gc, force)) return;
  EndCollection(gc, g, frame, start);
}

}  // namespace
}  // namespace bw

bool bw::Value_GCIsCondemned(const VxObjectBase* object) {
  const GCCollector& gc = g_gc;
  if (Value_GCNurseryCondemns(object)) return true;
  if (g_gcPhase != GC_SWEEPING || object == nullptr) return false;
  const int32_t s = object->gcSlot;
  // Below sweepBase the sweep is done, but for what a step left of the word just below it.
  const bool swept = s < gc.sweepBase && !(s >= gc.sweepBase - 32 && ((gc.sweepWordLeft >> (s & 31)) & 1u));
  if (s < gc.rangeFirst || s >= gc.rangeEnd || swept ||
      object->generation > gc.collectingGeneration || (s >> 5) >= gc.bitWords ||
      bw::Value_GCIsFresh(gc.table, s)) {
    return false;
  }
  return (gc.bits[s >> 5] & (1u << (s & 31))) == 0;
}

void bw::GC_RunCollection(int g, int frame, bool force) {
  bw::GCCollector& gc = bw::g_gc;
  ++bw::g_passCount;
  ++gc.passesSinceNursery;
  // A pass moves objects between generations: a cell handed out for writing before it names no
  // store the barrier meets after it.
  bw::g_slotForWrite = bw::GCMemberStore{};
  const bw::GCThreadWakeHold hold;
  // The budget covers the whole pass, the nursery's work included: each frame's collector work
  // stays within it whatever the nursery cost (see the pacing above).
  const int64_t start = bw::ClockMicros();
  const bw::PassStretchWatch watch(start, gc.targetFrameTime);
  const int64_t deadline = bw::DeadlineFrom(start, gc.targetFrameTime);
  // A forced collection finishes the nursery collection under way first (it runs to its end).
  if (force && bw::Value_GCNurseryUnderWay()) bw::Value_GCCollectNursery();
  // What the last nursery collection found unreachable is released a share a pass; a forced
  // collection releases all of it.
  bw::Value_GCReleaseNurseryDead(force);
  // What waits in the hand-over list (a sweep's dead the thread was too busy to take when the
  // sweep ended, the nursery's) goes once the thread is idle and it makes a turn; a sweep under
  // way keeps its dead for one turn.
  if (bw::g_gcPhase != bw::GC_SWEEPING && bw::Value_GCDeferredRelease()->handOverCount >= bw::kTurnAtLeast &&
      !bw::Value_GCThreadBusy())
    bw::Value_GCSubmitTurn();
  watch.Mark(&bw::GCPassTrace::released);
  // The nursery's share first: the collection under way goes on, or a full nursery begins one.
  // The wider collection's step follows whether it has ended or not (with what is left of the
  // budget, or what it owes): the two mark apart, and a nursery under way only holds back the
  // steps that would take its objects away (the compaction, the end).
  const int64_t nurseryOwed = bw::Value_GCNurseryOwed();
  if (bw::g_trace.on) [[unlikely]] {
    bw::g_trace.nurseryOwed = nurseryOwed;
    bw::g_trace.deadline = deadline - start;
  }
  if (bw::g_gcPhase == bw::GC_SWEEPING || bw::g_gcPhase == bw::GC_COMPACTING) {
    bw::g_trace.site = bw::GC_SITE_NURSERY;
    if (!force) bw::Value_GCStepNursery(deadline, nurseryOwed);
    gc.passNurseryMicros = bw::GcCollectNowMicros() - start;
    watch.Mark(&bw::GCPassTrace::nursery);
    bw::SetPace(gc, start);
    watch.Mark(&bw::GCPassTrace::rooted);
    bw::FinishCollection(gc, gc.collectingGeneration, frame, force, start, deadline);
    return;
  }
  const bool starting = bw::g_gcPhase != bw::GC_MARKING;
  if (starting && g > 4) return;
  bw::g_trace.site = bw::GC_SITE_NURSERY;
  if (!starting && !force) bw::Value_GCStepNursery(deadline, nurseryOwed);
  bw::g_trace.site = bw::GC_SITE_START;
  gc.passNurseryMicros = bw::GcCollectNowMicros() - start;
  watch.Mark(&bw::GCPassTrace::nursery);
  if (starting) bw::StartCollection(gc, g, start);
  bw::SetPace(gc, start);
  g = gc.collectingGeneration;

  bw::AddRoots(gc);
  watch.Mark(&bw::GCPassTrace::rooted);

  if (!bw::Mark(gc, force, start, deadline, g)) return;
  BW_ASSERT(bw::Value_GCMarkLeftNoGreyOrHiddenWhite(),
            "a finished mark leaves nothing waiting and no marked object holding a white one");
  if (!bw::FinaliserStep(gc, g, !force, deadline)) {
    gc.generations[g].traversalTime += bw::GcCollectNowMicros() - start;
    return;
  }

  // The sweep hands its dead to the collector thread without waiting for it: a thread still busy
  // with a turn takes them with its next one. Were the sweep to wait for an idle thread, a thread
  // given a turn every frame (a nursery's dead) would hold it back for good. A forced collection
  // frees its dead here, after the thread has finished.
  if (force) bw::Value_GCWaitForThread();
  if (!bw::Value_GCThreadBusy()) GC_ProcessDecrefList();

  gc.sweepMultithreaded = gc.multithreaded;
  gc.markingGeneration = 5;

  if (gc.finalisersRan) {
    bw::g_gcPhase = bw::GC_FINALISERS_RAN;
    gc.rangeFirst = gc.rangeEnd = 0;
    return;
  }

  bw::BeginSweep(gc, gc.sweepMultithreaded && !force);
  bw::FinishCollection(gc, g, frame, force, start, deadline);
}

namespace bw {
uint64_t Value_GCPassCount() { return g_passCount; }
GCPassTrace& Value_GCPassTrace() { return g_trace; }
}  // namespace bw
