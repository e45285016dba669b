// The member log: which members of an old object were given a reference to a much younger one.
//
// A store of a young object into an older container is recorded for the collections of the
// generations in between. Recording the container makes each of them walk it whole, every member
// looked at: a store into an object of a thousand members costs those collections a thousand
// members. When the store names the member it wrote, the log keeps that member's id instead, and
// those collections mark only the logged members' values. An id is looked up again when it is
// taken, so a member removed or rebound since needs nothing: the value it held is no longer the
// container's. A container whose log would grow past a share of its members is remembered whole
// as before, which then costs less.
#include <algorithm>
#include <new>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

struct LoggedMembers {
  int32_t count;
  int32_t capacity;
  int32_t ids[1];  // capacity entries
};

constexpr int32_t kFirstCapacity = 4;
// A container's log is worth keeping up to this many members, or an eighth of its members when
// that is more; past it a walk of the whole container costs about what the log would. Never past
// the ceiling: a container's logged members are marked in one go, and a longer log would stretch
// the interval between two looks at the clock (a whole walk is marked a slice at a time).
constexpr int32_t kLoggedFloor = 16;
constexpr int32_t kLoggedCeiling = 256;

size_t BytesFor(int32_t capacity) {
  return sizeof(LoggedMembers) + sizeof(int32_t) * static_cast<size_t>(capacity - 1);
}

LoggedMembers* NewRecord() {
  auto* r = static_cast<LoggedMembers*>(BW_ALLOC(BytesFor(kFirstCapacity)));
  if (!r) throw std::bad_alloc();
  r->count = 0;
  r->capacity = kFirstCapacity;
  return r;
}

int32_t LimitFor(const VxObjectBase* container) {
  const int32_t members = container->map ? container->map->count : 0;
  return std::clamp(members / 8, kLoggedFloor, kLoggedCeiling);
}

// Adds id to the record (once); false when the container's log has outgrown its limit.
bool AddId(LoggedMembers*& r, int32_t id, int32_t limit) {
  for (int32_t i = 0; i < r->count; ++i) {
    if (r->ids[i] == id) return true;
  }
  if (r->count >= limit) return false;
  if (r->count == r->capacity) {
    const int32_t cap = std::min(r->capacity * 2, std::max(limit, r->capacity + 1));
    auto* grown = static_cast<LoggedMembers*>(BW_REALLOC(r, BytesFor(cap)));
    if (!grown) throw std::bad_alloc();
    r = grown;
    r->capacity = cap;
  }
  r->ids[r->count++] = id;
  return true;
}

// The generations between the container's and the stored object's are told to walk the whole
// container (the barrier's rule without a member).
void RememberWhole(VxObjectBase* container) {
  GCCollector& gc = g_gc;
  const int32_t top = std::min(container->generation, GC_GENERATION_COUNT);
  for (int32_t k = 1; k < top; ++k) GCGeneration_Remember(&gc.generations[k], container);
}

// Whether the value refers to an object younger than the container: only such a member needs
// its log entry.
bool HoldsYounger(const RValue* v, const VxObjectBase* container) {
  const uint32_t k = v->Kind();
  const VxObjectBase* o = nullptr;
  if (k == KIND_OBJECT || k == KIND_ACCESSOR) {
    o = v->obj;
  } else if (k == KIND_ARRAY && v->arr != nullptr) {
    o = v->arr->owner;
  }
  return o != nullptr && o->generation < container->generation;
}

void Drop(PointerMap& log, VxObjectBase* container) {
  if (void* r = log.Find(container)) {
    BW_FREE(r);
    log.Remove(container);
  }
}

// Merges the taken record's ids into the log's record of the container (made meanwhile by the
// barrier, or none): the record is the log's afterwards, or freed.
void Merge(VxObjectBase* container, LoggedMembers* taken) {
  GCCollector& gc = g_gc;
  auto* current = static_cast<LoggedMembers*>(gc.memberLog.Find(container));
  if (current == nullptr) {
    gc.memberLog.Insert(container, taken);
    return;
  }
  const int32_t limit = LimitFor(container);
  bool fits = true;
  for (int32_t i = 0; i < taken->count && fits; ++i) fits = AddId(current, taken->ids[i], limit);
  BW_FREE(taken);
  if (fits) {
    // The record may have moved as it grew.
    gc.memberLog.Insert(container, current);
    return;
  }
  BW_FREE(current);
  gc.memberLog.Remove(container);
  RememberWhole(container);
}

}  // namespace
}  // namespace bw

bool bw::Value_GCLogMember(VxObjectBase* container, int32_t id) {
  GCCollector& gc = g_gc;
  auto* r = static_cast<bw::LoggedMembers*>(gc.memberLog.Find(container));
  const bool fresh = r == nullptr;
  if (fresh) r = bw::NewRecord();
  if (!bw::AddId(r, id, bw::LimitFor(container))) {
    BW_FREE(r);
    if (!fresh) gc.memberLog.Remove(container);
    return false;
  }
  // The record may have moved as it grew.
  gc.memberLog.Insert(container, r);
  // The flag makes every release of the container forget it (GC_ForgetObject, the sweep).
  container->flags |= VXOBJ_GC_REMEMBERED;
  return true;
}

void bw::Value_GCForgetLoggedMembers(VxObjectBase* container) {
  GCCollector& gc = g_gc;
  bw::Drop(gc.memberLog, container);
  if (bw::Value_GCLoggedMembersPending()) {
    if (void* r = gc.memberLogRoots.Find(container)) {
      BW_FREE(r);
      gc.memberLogRoots.Blank(container);
    }
  }
}

void bw::Value_GCTakeOverMemberLog() {
  GCCollector& gc = g_gc;
  Value_GCReturnLoggedMembers();
  PointerMap& log = gc.memberLog;
  PointerMap& roots = gc.memberLogRoots;
  // What comes back is at most what was taken: a log that emptied after a burst starts smaller.
  int32_t capacity = log.capacity;
  while (capacity > 16 && capacity / 4 > log.count) capacity /= 2;
  log.HandEntriesTo(&roots, capacity);
  gc.memberLogCursor = 0;
}

bool bw::Value_GCTakeLoggedMembers(int32_t take, int64_t* units) {
  GCCollector& gc = g_gc;
  if (!bw::Value_GCLoggedMembersPending()) return false;
  PointerMap& roots = gc.memberLogRoots;
  const int64_t stopAt = *units + take;
  int32_t i = gc.memberLogCursor;
  for (; i < roots.capacity && *units < stopAt; ++i) {
    PointerMapEntry& e = roots.entries[i];
    if (e.hash <= 0 || e.key == nullptr) continue;
    auto* container = static_cast<VxObjectBase*>(e.key);
    auto* r = static_cast<bw::LoggedMembers*>(e.value);
    e.key = e.value = nullptr;
    // A container inside the collected generations is marked through what refers to it, or
    // dies: marking from its members would keep what it holds alive with it.
    const bool outside = container->generation > gc.markingGeneration;
    const PropertyMap* map = container->map;
    int32_t kept = 0;
    for (int32_t j = 0; j < r->count; ++j) {
      const RValue* cell = map != nullptr ? map->Find(r->ids[j]) : nullptr;
      if (cell == nullptr || !bw::HoldsYounger(cell, container)) continue;
      if (outside) GC_MarkValue(cell, container);
      r->ids[kept++] = r->ids[j];
    }
    *units += 1 + r->count;
    r->count = kept;
    if (kept == 0) {
      BW_FREE(r);
    } else {
      bw::Merge(container, r);
    }
  }
  gc.memberLogCursor = i;
  return true;
}

void bw::Value_GCReturnLoggedMembers() {
  GCCollector& gc = g_gc;
  PointerMap& roots = gc.memberLogRoots;
  for (int32_t i = gc.memberLogCursor; i < roots.capacity; ++i) {
    PointerMapEntry& e = roots.entries[i];
    if (e.hash <= 0 || e.key == nullptr) continue;
    bw::Merge(static_cast<VxObjectBase*>(e.key),
                                static_cast<bw::LoggedMembers*>(e.value));
    e.key = e.value = nullptr;
  }
  gc.memberLogCursor = roots.capacity;
}

void bw::Value_GCClearMemberLog() {
  GCCollector& gc = g_gc;
  Value_GCReturnLoggedMembers();
  PointerMap& log = gc.memberLog;
  for (int32_t i = 0; i < log.capacity; ++i) {
    if (log.entries[i].hash > 0) BW_FREE(log.entries[i].value);
  }
  bw::Value_FreePointerEntries(log.entries, log.capacity);
  log.capacity = 16;
  log.Reset();
}

int32_t bw::Value_GCLoggedContainerCount() { return g_gc.memberLog.count; }

bool bw::Value_GCIsMemberLogged(VxObjectBase* container, int32_t id) {
  GCCollector& gc = g_gc;
  for (PointerMap* log : {&gc.memberLog, &gc.memberLogRoots}) {
    if (log == &gc.memberLogRoots && !bw::Value_GCLoggedMembersPending()) continue;
    const auto* r = static_cast<const bw::LoggedMembers*>(log->Find(container));
    if (r == nullptr) continue;
    for (int32_t i = 0; i < r->count; ++i) {
      if (r->ids[i] == id) return true;
    }
  }
  return false;
}
