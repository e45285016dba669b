#pragma once
// What the last collector pass spent its time on, for the benchmarks that look for the passes
// over budget: the clock at the end of each of its stages, from its start, and what it owed.
// The stages are written only while `on` is set (a few clock reads a pass more); the running
// figures at the end (the part under way and its units) always, a store at each clock read.
#include <cstdint>

namespace bw {

// The part of a pass whose clock read ends a stretch.
enum GCPassSite : int32_t {
  GC_SITE_OTHER,
  GC_SITE_MARK,
  GC_SITE_FINALISERS,
  GC_SITE_SWEEP,
  GC_SITE_COMPACT,
  GC_SITE_NURSERY,
  GC_SITE_START,  // the start of a collection and its roots
  GC_SITE_COUNT
};

struct GCPassTrace {
  bool on = false;
  int32_t phaseBefore = 0;
  int32_t phaseAfter = 0;
  // Microseconds from the pass's start: after the release of the nursery's dead and the turn,
  // after the nursery's step, after the start of a collection and its roots, at the pass's last
  // clock read inside a step, and at its end.
  int64_t released = 0;
  int64_t nursery = 0;
  int64_t rooted = 0;
  int64_t lastRead = 0;
  int64_t end = 0;
  // The deadline from the start, the work the pass owed (marking, slots, the nursery), and the
  // longest stretch between two clock reads inside this pass.
  int64_t deadline = 0;
  int64_t markOwed = 0;
  int64_t slotOwed = 0;
  int64_t nurseryOwed = 0;
  int64_t longestStretch = 0;
  // How long the pass's thread was held off the core, as the pass last looked (its deadline moved
  // by as much).
  int64_t heldUp = 0;
  // Where the longest stretch ended, the work units it held and the marking's work list then; and
  // the running figures the steps write for it.
  int32_t stretchSite = 0;
  int64_t stretchUnits = 0;
  int32_t stretchWorkCount = 0;
  int32_t site = 0;
  int64_t units = 0;
  int64_t unitsAtRead = 0;
};

GCPassTrace& Value_GCPassTrace();

}  // namespace bw
