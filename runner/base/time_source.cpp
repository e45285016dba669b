/*
 * Runs trees of timers under three roots: the global one, the game one and one for delayed calls.
 * Ticking adds time to the sources, and a separate walk then calls back those that have reached
 * their period. Parents own their children, while the registry maps ids to sources without owning
 * them. Init has to run before a source can be created, and the roots are ticked before the event
 * phase hands their time down. Callbacks may create, reconfigure or destroy sources during the
 * walk, so serial numbers, a pending-destroy flag and parked callback data keep the running call's
 * source and data in place.
 */
#include "runner/base/time_source.h"

#include "runner/base/frame_timing.h"
#include "runner/value/memory/runtime_hooks.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/vx_object.h"

// Collector proxy (object kind 7) that keeps a time source's method callback alive: the source
// is not a collected object, so the method is reachable only through this proxy, which the
// global object container pins while the source holds it.
class TSCallback_GCProxy : public VxObjectBase {
 public:
  explicit TSCallback_GCProxy(const RValue* methodValue) : VxObjectBase(0, KIND_UNSET) {
    objectKind = OBJECT_KIND_CONTAINER;
    RegisterWithCollector();
    bw::RValue_CopyInit(&method, methodValue);
    // The proxy is already registered when the method goes in, so the new reference is reported to
    // the collector.
    if ((method.kind & KIND_MASK) == KIND_OBJECT && method.obj != nullptr)
      bw::GC_WriteBarrier(this, method.obj);
  }
  // Both release paths below end in "delete this", so the method's reference is given back here
  // for either of them.
  ~TSCallback_GCProxy() override { bw::RValue_ReleaseIfRefNoThrow(&method); }

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override {
    if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
    bw::GC_MarkValue(&method, this);
    return true;
  }
  void ReleaseAndDelete(bool keepMap) override {
    PrepareRelease();
    ReleaseSlots(keepMap, nullptr);
    delete this;
  }
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override {
    ReleaseSlots(keepMap, list);
    delete this;
  }

  RValue method;
};

namespace bw {
namespace {

// Init restarts this at 0, so the roots take 0, 1 and 2 and the first source made after them gets
// 3.
int32_t g_nextId = 0;
// Not restarted by Init. It tells a source from a later one that was allocated at the same
// address.
uint64_t g_nextSerial = 1;
CTimeSource* g_roots[3] = {nullptr, nullptr, nullptr};
// Holds the global and game roots and the sources made by TimeSource_Create. Delayed calls and
// their root are absent, so TimeSource_Find reports their ids as unknown.
std::unordered_map<int32_t, CTimeSource*> g_registry;

constexpr double kMinSecondsPeriod = 0.000001;
// Periods past the int64 range are stored as the largest double below 2^63.
constexpr double kMaxStoredPeriod = 9.223372036854775e18;
// The same bound as an integer, 2^63 - 1024, since doubles just below 2^63 lie 1024 apart.
constexpr int64_t kClippedPeriod = INT64_C(9223372036854774784);

bool IsConfigurable(const CTimeSource* s) {
  return s->kind == TS_KIND_CONFIGURABLE || s->kind == TS_KIND_SELF_DESTRUCTING;
}
// The kind number decides whether the downcast is valid; the three roots give null.
CConfigurableTimeSource* AsConfigurable(CTimeSource* s) {
  return IsConfigurable(s) ? static_cast<CConfigurableTimeSource*>(s) : nullptr;
}

void PrintIndexError(int32_t id) {
  Value_MainConsolePrintf("Error: Index %d does not correspond to an existing time source\n", id);
}

void UnregisterSubtree(CTimeSource* s) {
  // The built-in roots keep their entries, so they can still be found after their trees are
  // emptied. Erasing an id that has no entry, such as a delayed call's, does nothing.
  if (s->id != TIME_SOURCE_GLOBAL && s->id != TIME_SOURCE_GAME) g_registry.erase(s->id);
  for (CTimeSource* c : s->children) UnregisterSubtree(c);
}

// Applies fn to the source and every descendant.
template <typename Fn>
void ForSubtree(CTimeSource* s, Fn&& fn) {
  fn(s);
  for (CTimeSource* c : s->children) ForSubtree(c, fn);
}

// Index of the child in the live children, searching from the hint first (the usual case is
// that nothing moved).
size_t FindLiveChild(const std::vector<CTimeSource*>& children, CTimeSource* source,
                     uint64_t serial, size_t hint) {
  // The address is compared first and the serial read only on a match, because the source may have
  // been deleted since the snapshot. Once its address is found among the live children it can be
  // dereferenced, and the serial then shows whether it is the same source. The child count is the
  // answer for "gone".
  if (hint < children.size() && children[hint] == source && source->serial == serial) return hint;
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == source && source->serial == serial) return i;
  return children.size();
}

}  // namespace
}  // namespace bw

// ---- CTimeSource -------------------------------------------------------------------------------

CTimeSource::CTimeSource()
    : id(bw::g_nextId++), serial(bw::g_nextSerial++) {}

// Deletes the whole subtree but leaves the registry alone. Whoever deletes registered sources has
// to unregister them first or clear the registry.
CTimeSource::~CTimeSource() {
  for (CTimeSource* c : children) delete c;
}

void CTimeSource::RemoveChild(CTimeSource* child) {
  // A root returns itself from GetParent, so GetParent()->RemoveChild(s) deletes an ordinary
  // source but merely empties a root. The swap leaves the child list empty while the destructors
  // run.
  if (child == this) {
    std::vector<CTimeSource*> doomed;
    doomed.swap(children);
    for (CTimeSource* c : doomed) delete c;
    return;
  }
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i] == child) {
      children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
      delete child;
      return;
    }
  }
}

CTimeSource* CTimeSource::GetParent() { return this; }

void CTimeSource::Tick(int64_t delta) { accumulator += delta; }

CTimeSource* CTimeSource::FindRunningCallback() {
  for (CTimeSource* c : children)
    if (CTimeSource* hit = c->FindRunningCallback()) return hit;
  return nullptr;
}

// A plain source has no pending flag and just passes the request down. Marked sources stay in the
// tree until a FireDue walk removes them.
void CTimeSource::MarkForDestroy(bool recursive) {
  if (!recursive) return;
  for (CTimeSource* c : children) c->MarkForDestroy(true);
}

void CTimeSource::TickChildren() {
  // Hands down all the time gathered since the last call, then clears it so that it is not counted
  // twice. No callback runs while ticking, so the child list holds still during the loop.
  const int64_t delta = accumulator;
  for (CTimeSource* c : children) c->Tick(delta);
  accumulator = 0;
}

void CTimeSource::FireDue() {
  // The snapshot lets callbacks create and destroy sources while the walk goes on; capacity is
  // kept between steps.
  walk_.clear();
  for (CTimeSource* c : children) walk_.push_back({c, c->serial});
  size_t hint = 0;
  for (size_t k = 0; k < walk_.size(); ++k) {
    const WalkEntry entry = walk_[k];
    size_t pos = bw::FindLiveChild(children, entry.source, entry.serial, hint);
    // Destroyed by an earlier callback of this walk. A source created during the walk is not in
    // the snapshot and waits for the next step.
    if (pos == children.size()) continue;
    // The roots are not children of anything, and both places that add children add configurable
    // sources, so the cast holds.
    auto* child = static_cast<CConfigurableTimeSource*>(entry.source);
    if (child->destroyPending) {
      RemoveChild(child);
      // The next sibling has slid into this position. With A, B, C and A removed at 0, B is now at
      // 0, so the hint stays; a child that remains moves it on by one instead.
      hint = pos;
      continue;
    }
    // At most one call per walk, even when the elapsed time covers several periods.
    if (child->state == TS_STATE_ACTIVE && child->elapsed >= child->period) child->Fire();
    // Descendants are walked whatever this source's state is: a paused parent does not hold back
    // an active child.
    child->FireDue();
    if (child->destroyPending) {
      // Callbacks may have added or removed siblings, so the position is looked up again before
      // the removal.
      pos = bw::FindLiveChild(children, entry.source, entry.serial, pos);
      if (pos != children.size()) {
        RemoveChild(child);
        hint = pos;
        continue;
      }
    }
    hint = pos + 1;
  }
}

// A search through the tree, which also reaches delayed calls, unlike a registry lookup.
CTimeSource* CTimeSource::FindById(int32_t wanted) {
  if (id == wanted) return this;
  for (CTimeSource* c : children)
    if (CTimeSource* hit = c->FindById(wanted)) return hit;
  return nullptr;
}

int32_t CTimeSource::CountDescendants() const {
  int32_t n = 0;
  for (const CTimeSource* c : children) n += 1 + c->CountDescendants();
  return n;
}

// ---- CStatefulTimeSource -----------------------------------------------------------------------

CStatefulTimeSource::CStatefulTimeSource() { kind = TS_KIND_STATEFUL; }

// Starts the descendants too, including those that were paused on their own.
void CStatefulTimeSource::Start() {
  state = TS_STATE_ACTIVE;
  for (CTimeSource* c : children) c->Start();
}

// ---- CConfigurableTimeSource -------------------------------------------------------------------

struct CallbackRunningScope {
  CConfigurableTimeSource* source;
  // Receives the callback's return value, which is dropped when the scope ends.
  RValue scratch;
  explicit CallbackRunningScope(CConfigurableTimeSource* s) : source(s) {
    source->callbackRunning = true;
    bw::Value_InitUndefined(&scratch);
    scratch.flags = 0;
  }
  // The flag is cleared before the parked data goes, and both steps touch the source. It therefore
  // has to outlive its callback, which is why the destroy calls mark a running source instead of
  // deleting it.
  ~CallbackRunningScope() {
    source->callbackRunning = false;
    source->ReleaseRetired();
    bw::RValue_ReleaseIfRefNoThrow(&scratch);
  }
  CallbackRunningScope(const CallbackRunningScope&) = delete;
  CallbackRunningScope& operator=(const CallbackRunningScope&) = delete;
};

// The parent is a plain back pointer. The caller adds the source to the parent's children, which
// is where ownership lies, and Configure must fill in period and callback before it is started.
CConfigurableTimeSource::CConfigurableTimeSource(CTimeSource* parentSource) : parent(parentSource) {
  kind = TS_KIND_CONFIGURABLE;
  state = TS_STATE_INITIAL;
  bw::Value_InitUndefined(&callbackValue);
  callbackValue.flags = 0;
}

CConfigurableTimeSource::~CConfigurableTimeSource() {
  parent = nullptr;
  // With the flag down, the two drops below let go of their data at once instead of parking it;
  // ReleaseRetired then clears what was parked earlier.
  callbackRunning = false;
  DropCallback();
  DropArguments();
  ReleaseRetired();
}

void CConfigurableTimeSource::ReleaseRetired() {
  if (retiredProxy_ != nullptr) {
    bw::GlobalObjectContainer_Remove(retiredProxy_);
    retiredProxy_ = nullptr;
  }
  if (retiredArguments_ != nullptr) {
    bw::GlobalObjectContainer_Remove(bw::Value_ScriptArrayOwnerOf(retiredArguments_));
    retiredArguments_ = nullptr;
  }
  retiredPointers_.clear();
}

void CConfigurableTimeSource::DropCallback() {
  // The first proxy dropped during a callback is parked, since the running call may still use it.
  // If method A reconfigures its source to B and then to C, A is parked until the call returns, B
  // is removed at once and C stays.
  if (callbackRunning && retiredProxy_ == nullptr && callbackProxy != nullptr) {
    retiredProxy_ = callbackProxy;
    callbackProxy = nullptr;
  }
  if (callbackProxy != nullptr) {
    bw::GlobalObjectContainer_Remove(callbackProxy);
    callbackProxy = nullptr;
  }
  bw::RValue_ReleaseIfRefNoThrow(&callbackValue);
  // Left undefined so that a second drop has nothing to release.
  bw::Value_InitUndefined(&callbackValue);
}

void CConfigurableTimeSource::DropArguments() {
  if (callbackRunning && retiredArguments_ == nullptr && arguments != nullptr) {
    retiredArguments_ = arguments;
    // The running call holds a pointer into this vector's buffer. Swapping moves the buffer over
    // without reallocating it, so the pointer stays good while new arguments are set.
    retiredPointers_.swap(argumentPointers);
    arguments = nullptr;
  }
  argumentPointers.clear();
  if (arguments != nullptr) {
    bw::GlobalObjectContainer_Remove(bw::Value_ScriptArrayOwnerOf(arguments));
    arguments = nullptr;
  }
}

CTimeSource* CConfigurableTimeSource::GetParent() { return parent; }

void CConfigurableTimeSource::Tick(int64_t delta) {
  accumulator = delta;
  if (state == TS_STATE_ACTIVE) {
    // Seconds sources count microseconds; frame sources count one per tick, whatever the delta.
    // The state gates this source's own count alone, and the children are ticked regardless.
    if (units == TS_UNITS_SECONDS) elapsed += delta;
    else if (units == TS_UNITS_FRAMES) elapsed += 1;
  }
  for (CTimeSource* c : children) c->Tick(delta);
  accumulator = 0;
}

CTimeSource* CConfigurableTimeSource::FindRunningCallback() {
  if (callbackRunning) return this;
  return CTimeSource::FindRunningCallback();
}

void CConfigurableTimeSource::MarkForDestroy(bool recursive) {
  destroyPending = true;
  CTimeSource::MarkForDestroy(recursive);
}

void CConfigurableTimeSource::Start() {
  // A source that used up its repetitions begins a new round. One that was paused still has some
  // left, or -1 for endless, and goes on from its elapsed time.
  if (repsRemaining == 0) {
    repsRemaining = repetitions;
    elapsed = 0;
  }
  CStatefulTimeSource::Start();
}

void CConfigurableTimeSource::Fire() {
  ++repsCompleted;
  // An endless source holds -1, which is neither counted down nor equal to 0, so it takes the
  // repeating branch below.
  if (repsRemaining > 0) --repsRemaining;
  if (repsRemaining != 0) {
    // Keeps the part beyond the last whole period. With a period of 1000000 and 2300000 elapsed,
    // 300000 remains and the two periods give one call. Configure stores at least 1, so the
    // remainder is defined.
    elapsed = elapsed < period ? elapsed - period : elapsed % period;
  } else {
    // Makes the remaining time read 0. The new state is set before the call, so a callback that
    // starts its own source again is not overruled afterwards.
    elapsed = period;
    if (kind == TS_KIND_SELF_DESTRUCTING) destroyPending = true;
    else state = TS_STATE_STOPPED;
  }
  // The callee is read from a local copy and the flag is cleared on every way out, so a callback
  // that reconfigures or destroys its own source, or throws, leaves the source consistent.
  RValue callee = callbackProxy != nullptr ? callbackProxy->method : callbackValue;
  CallbackRunningScope scope(this);
  // The global object is passed in both instance places, as a time source belongs to no instance.
  auto* global = reinterpret_cast<CInstance*>(bw::g_globalObject);
  bw::Method_Call(global, global, scope.scratch, static_cast<int>(argumentPointers.size()), callee,
                       argumentPointers.empty() ? nullptr : argumentPointers.data());
}

void CConfigurableTimeSource::SetCallback(const RValue* callback) {
  DropCallback();
  // A method goes into a pinned proxy and other callables are stored directly. Only one of the two
  // is filled, and Fire takes the proxy when there is one.
  if ((callback->kind & KIND_MASK) == KIND_OBJECT && callback->obj != nullptr &&
      callback->obj->objectKind == OBJECT_KIND_METHOD) {
    callbackProxy = new TSCallback_GCProxy(callback);
    bw::GlobalObjectContainer_Add(callbackProxy);
  } else {
    bw::RValue_CopyInit(&callbackValue, callback);
  }
}

void CConfigurableTimeSource::Configure(double periodArg, int32_t unitsArg, const RValue* callback,
                                        const RValue* argumentsArg, int64_t repetitionsArg,
                                        int32_t expiryArg) {
  if (unitsArg != TS_UNITS_SECONDS && unitsArg != TS_UNITS_FRAMES)
    bw::Runtime_ReportError("Illegal time source unit type: %d", unitsArg);

  // These branches just warn; the clipping itself happens further down, where the period is
  // stored. A frame period of 2.7 warns and becomes 2, and 0.5 warns and becomes 1.
  if (unitsArg == TS_UNITS_FRAMES) {
    if (periodArg < 1.0)
      bw::Value_MainConsolePrintf("Warning: Frame-based time source period was too low and will be clipped (min: 1).\n");
    else if (periodArg != std::trunc(periodArg))
      bw::Value_MainConsolePrintf("Warning: Non-integral period for a frame-based time source will be converted to an integer.\n");
  } else if (unitsArg == TS_UNITS_SECONDS) {
    if (periodArg < bw::kMinSecondsPeriod)
      bw::Value_MainConsolePrintf("Warning: Second-based time source period was too low and will be clipped (min: 1e-6).\n");
  } else {
    bw::Value_MainConsolePrintf("Error: Time source units were invalid and so the period could not be validated.\n");
    bw::Runtime_ReportError("Illegal time source unit type: %d", unitsArg);
  }

  if (!bw::RValue_IsCallableRef(callback))
    bw::Runtime_ReportError("Time source callback must be a method or function");

  ScriptArray* source = nullptr;
  if (argumentsArg != nullptr) {
    // An empty array may have no element storage, so a null pointer is refused only when the
    // length says there should be elements.
    if ((argumentsArg->kind & KIND_MASK) != KIND_ARRAY || argumentsArg->arr == nullptr ||
        (argumentsArg->arr->elements == nullptr && argumentsArg->arr->length > 0)) {
      bw::Runtime_ReportError("Time source callback arguments must be an array");
    } else {
      source = argumentsArg->arr;
    }
  }

  // -1 means endless. Zero is refused because zero repetitions left is how a finished source is
  // recognised.
  if (repetitionsArg == 0 || repetitionsArg < -1)
    bw::Runtime_ReportError("Illegal time source repetition value: %d", static_cast<int>(repetitionsArg));
  if (expiryArg != 0 && expiryArg != 1)
    bw::Runtime_ReportError("Illegal time source expiry type: %d", expiryArg);

  // A NaN period takes the minimum rather than reaching the integer conversion.
  double stored;
  if (unitsArg == TS_UNITS_SECONDS)
    stored = (periodArg > bw::kMinSecondsPeriod ? periodArg : bw::kMinSecondsPeriod) * 1000000.0;
  else
    stored = periodArg > 1.0 ? periodArg : 1.0;
  // Seconds are stored as whole microseconds, so 0.5 becomes 500000. The cast cuts off any
  // fraction that is left.
  period = stored > bw::kMaxStoredPeriod ? bw::kClippedPeriod : static_cast<int64_t>(stored);

  units = unitsArg;
  repetitions = repetitionsArg;
  expiryType = expiryArg;
  // The arguments have passed their checks by now, so a rejected call leaves the previous callback
  // and period in force.
  SetCallback(callback);

  DropArguments();
  if (source != nullptr) {
    // CopyRange moves one count from the source to the copy; the caller's value keeps its own.
    if (bw::g_arrayCopyOnWrite) ++source->refcount;
    arguments = bw::ScriptArray_CopyRange(source, ArrayOwnerStamp, 0, 0x7FFFFFFF);
    // The time source is not a collected object, so its copy of the arguments has to be pinned
    // until DropArguments or ReleaseRetired removes it.
    bw::GlobalObjectContainer_Add(bw::Value_ScriptArrayOwnerOf(arguments));
    argumentPointers.reserve(static_cast<size_t>(arguments->length));
    // These point into the copy's own elements, so they hold only while that array is kept and not
    // resized. Fire passes the list on as it is.
    for (int32_t i = 0; i < arguments->length; ++i) argumentPointers.push_back(&arguments->elements[i]);
  }

  // Descendants go back to the initial state but keep their elapsed time and counters. The lines
  // after this clear those for this source alone.
  bw::ForSubtree(this, [](CTimeSource* s) {
    if (s->kind != TS_KIND_BASE) static_cast<CStatefulTimeSource*>(s)->state = TS_STATE_INITIAL;
  });
  elapsed = 0;
  repsCompleted = 0;
  repsRemaining = repetitions;
}


void CConfigurableTimeSource::StopTree() {
  bw::ForSubtree(this, [](CTimeSource* s) {
    CConfigurableTimeSource* c = bw::AsConfigurable(s);
    // Sources not yet started are left alone, and so are finished ones, which keep a remaining
    // time of 0. The repetitions left are kept, so a later Start goes on with them.
    if (c != nullptr && c->state != TS_STATE_INITIAL && c->repsRemaining != 0) {
      c->state = TS_STATE_STOPPED;
      c->elapsed = 0;
    }
  });
}

void CConfigurableTimeSource::Reset() {
  bw::ForSubtree(this, [](CTimeSource* s) {
    CConfigurableTimeSource* c = bw::AsConfigurable(s);
    if (c == nullptr) return;
    // Unlike StopTree this applies from any state and also restores the repetition counters, as if
    // the source had just been configured.
    c->state = TS_STATE_INITIAL;
    c->repsRemaining = c->repetitions;
    c->elapsed = 0;
    c->repsCompleted = 0;
  });
}

CSelfDestructingTimeSource::CSelfDestructingTimeSource(CTimeSource* parentSource)
    : CConfigurableTimeSource(parentSource) {
  kind = TS_KIND_SELF_DESTRUCTING;
}

// ---- back end ----------------------------------------------------------------------------------

namespace bw {
namespace {

void SetSubtreeState(CTimeSource* root, int32_t from, int32_t to) {
  ForSubtree(root, [from, to](CTimeSource* s) {
    if (s->kind == TS_KIND_BASE) return;
    auto* st = static_cast<CStatefulTimeSource*>(s);
    // Changing just the sources in the "from" state means a resume does not start those that were
    // stopped or not yet started when the tree was paused.
    if (st->state == from) st->state = to;
  });
}

// The source for a state change: kinds 1 and 2 only.
CStatefulTimeSource* FindStateful(int32_t id) {
  CTimeSource* s = TimeSource_Find(id);
  if (s == nullptr) return nullptr;
  if (s->kind != TS_KIND_STATEFUL && s->kind != TS_KIND_CONFIGURABLE) {
    Value_MainConsolePrintf("Error: Cannot change the state of a stateless built-in time source\n");
    return nullptr;
  }
  return static_cast<CStatefulTimeSource*>(s);
}

// An unknown id is reported by TimeSource_Find; the refusal text is for a source that exists but
// is built in.
CConfigurableTimeSource* FindConfigurable(int32_t id, const char* refusal) {
  CTimeSource* s = TimeSource_Find(id);
  if (s == nullptr) return nullptr;
  CConfigurableTimeSource* c = AsConfigurable(s);
  if (c == nullptr && refusal != nullptr) Value_MainConsolePrintf("%s", refusal);
  return c;
}

// For the queries: kinds 2 and 3, silently -1 otherwise.
CConfigurableTimeSource* QuerySource(int32_t id) {
  CTimeSource* s = TimeSource_Find(id);
  return s == nullptr ? nullptr : AsConfigurable(s);
}

// Undoes the scaling done by Configure: 1500000 reads as 1.5 seconds, while frame counts pass
// unchanged.
double InUnits(const CConfigurableTimeSource* c, int64_t amount) {
  return c->units == TS_UNITS_SECONDS ? static_cast<double>(amount) / 1000000.0
                                      : static_cast<double>(amount);
}

}  // namespace
}  // namespace bw

void bw::Base_TimeSourcesInit() {
  if (bw::g_roots[0] != nullptr) return;
  bw::g_nextId = 0;
  // The order of creation gives each root the id of its slot. The game root is the stateful one,
  // so pause and resume accept it.
  bw::g_roots[0] = new CTimeSource();
  bw::g_roots[1] = new CStatefulTimeSource();
  bw::g_roots[2] = new CTimeSource();
  bw::g_registry[TIME_SOURCE_GLOBAL] = bw::g_roots[0];
  bw::g_registry[TIME_SOURCE_GAME] = bw::g_roots[1];
}

void bw::Base_TimeSourcesShutdown() {
  // Taken by reference so that the null reaches g_roots, which lets Init build the roots again.
  for (CTimeSource*& root : bw::g_roots) {
    delete root;
    root = nullptr;
  }
  bw::g_registry.clear();
}

CTimeSource* bw::Base_TimeSourceRoot(int32_t which) {
  return which >= 0 && which < 3 ? bw::g_roots[which] : nullptr;
}

CTimeSource* bw::TimeSource_Find(int32_t id) {
  auto it = bw::g_registry.find(id);
  if (it == bw::g_registry.end()) {
    bw::PrintIndexError(id);
    return nullptr;
  }
  return it->second;
}

void bw::TimeSource_Unregister(int32_t id) {
  if (id == TIME_SOURCE_GLOBAL || id == TIME_SOURCE_GAME) return;
  bw::g_registry.erase(id);
}

int32_t bw::TimeSource_Create(int32_t parentId, double period, int32_t units, const RValue* callback,
                                  const RValue* arguments, int64_t repetitions, int32_t expiryType) {
  CTimeSource* parent = TimeSource_Find(parentId);
  if (parent == nullptr) return -1;
  auto* source = new CConfigurableTimeSource(parent);
  parent->children.push_back(source);
  try {
    source->Configure(period, units, callback, arguments, repetitions, expiryType);
  } catch (...) {
    // A rejected configuration must not leave a half-made source in the tree, where starting
    // its parent would set it running.
    parent->RemoveChild(source);
    throw;
  }
  // Registered after Configure has succeeded, so a rejected source has no entry to take back. The
  // source is not running yet; TimeSource_Start does that.
  bw::g_registry[source->id] = source;
  return source->id;
}

int32_t bw::TimeSource_CallLater(double period, int32_t units, const RValue* callback, bool loop) {
  CTimeSource* root = bw::Base_TimeSourceRoot(2);
  if (root == nullptr) {
    bw::Value_MainConsolePrintf("Error: Failed to create the time source\n");
    return -1;
  }
  auto* source = new CSelfDestructingTimeSource(root);
  root->children.push_back(source);
  try {
    // A loop gets endless repetitions. Otherwise the single repetition ends in Fire, which marks
    // this kind for removal by the walk that called it.
    source->Configure(period, units, callback, nullptr, loop ? -1 : 1, 1);
  } catch (...) {
    root->RemoveChild(source);
    throw;
  }
  source->Start();
  return source->id;
}

void bw::TimeSource_CancelCall(int32_t id) {
  CTimeSource* root = bw::Base_TimeSourceRoot(2);
  // The root itself (id 2) is not a call, so the search starts at its children.
  CTimeSource* s = nullptr;
  if (root != nullptr)
    for (CTimeSource* c : root->children)
      if ((s = c->FindById(id)) != nullptr) break;
  if (s == nullptr) {
    bw::PrintIndexError(id);
    return;
  }
  CConfigurableTimeSource* c = bw::AsConfigurable(s);
  if (c == nullptr) {
    bw::Value_MainConsolePrintf("Error: Cannot destroy a built-in time source\n");
    return;
  }
  // A running source is still used when its callback returns, so it is only marked, and FireDue
  // removes it afterwards.
  if (c->callbackRunning) c->MarkForDestroy(false);
  else c->GetParent()->RemoveChild(c);
}

void bw::TimeSource_Destroy(int32_t id) {
  CTimeSource* s = TimeSource_Find(id);
  if (s == nullptr) return;
  CConfigurableTimeSource* c = bw::AsConfigurable(s);
  if (c == nullptr) {
    bw::Value_MainConsolePrintf("Error: Cannot destroy a built-in time source\n");
    return;
  }
  if (!c->children.empty()) {
    bw::Value_MainConsolePrintf("Error: Cannot destroy the time source (index %d) until its children have been destroyed\n", id);
    return;
  }
  // Done before the deletion and also when that is put off, so the id is unknown to later calls at
  // once.
  bw::UnregisterSubtree(c);
  if (c->callbackRunning) c->MarkForDestroy(false);
  else c->GetParent()->RemoveChild(c);
}

void bw::TimeSource_DestroyTree(int32_t id) {
  CTimeSource* s = TimeSource_Find(id);
  if (s == nullptr) return;
  bw::UnregisterSubtree(s);
  // One running callback anywhere in the tree puts off the whole removal, since deleting an
  // ancestor would delete the running source too. For a built-in root, either way removes its
  // descendants and keeps the root.
  if (s->FindRunningCallback() != nullptr) s->MarkForDestroy(true);
  else s->GetParent()->RemoveChild(s);
}

void bw::TimeSource_Start(int32_t id) {
  if (CStatefulTimeSource* s = bw::FindStateful(id)) s->Start();
}

void bw::TimeSource_Pause(int32_t id) {
  if (CStatefulTimeSource* s = bw::FindStateful(id))
    bw::SetSubtreeState(s, TS_STATE_ACTIVE, TS_STATE_PAUSED);
}

void bw::TimeSource_Resume(int32_t id) {
  if (CStatefulTimeSource* s = bw::FindStateful(id))
    bw::SetSubtreeState(s, TS_STATE_PAUSED, TS_STATE_ACTIVE);
}

void bw::TimeSource_Stop(int32_t id) {
  if (CConfigurableTimeSource* c = bw::FindConfigurable(
          id, "Error: Cannot stop a built-in time source\n"))
    c->StopTree();
}

void bw::TimeSource_Reset(int32_t id) {
  if (CConfigurableTimeSource* c = bw::FindConfigurable(
          id, "Error: Cannot reset a built-in time source\n"))
    c->Reset();
}

void bw::TimeSource_Reconfigure(int32_t id, double period, int32_t units, const RValue* callback,
                                    const RValue* arguments, int64_t repetitions, int32_t expiryType) {
  if (CConfigurableTimeSource* c = bw::FindConfigurable(
          id, "Error: Cannot reset a built-in time source\n"))
    c->Configure(period, units, callback, arguments, repetitions, expiryType);
}

double bw::TimeSource_GetParent(int32_t id) {
  CConfigurableTimeSource* c = bw::QuerySource(id);
  return c == nullptr || c->parent == nullptr ? -1.0 : static_cast<double>(c->parent->id);
}

double bw::TimeSource_GetPeriod(int32_t id) {
  CConfigurableTimeSource* c = bw::QuerySource(id);
  return c == nullptr ? -1.0 : bw::InUnits(c, c->period);
}

double bw::TimeSource_GetRepsCompleted(int32_t id) {
  CConfigurableTimeSource* c = bw::QuerySource(id);
  return c == nullptr ? -1.0 : static_cast<double>(c->repsCompleted);
}

double bw::TimeSource_GetRepsRemaining(int32_t id) {
  CConfigurableTimeSource* c = bw::QuerySource(id);
  return c == nullptr ? -1.0 : static_cast<double>(c->repsRemaining);
}

double bw::TimeSource_GetTimeRemaining(int32_t id) {
  CConfigurableTimeSource* c = bw::QuerySource(id);
  if (c == nullptr) return -1.0;
  // Elapsed time can be past the period between a tick and the firing walk, so the result is held
  // at 0.
  const int64_t left = c->period - c->elapsed;
  return bw::InUnits(c, left > 0 ? left : 0);
}

double bw::TimeSource_GetUnits(int32_t id) {
  CConfigurableTimeSource* c = bw::QuerySource(id);
  return c == nullptr ? -1.0 : static_cast<double>(c->units);
}

double bw::TimeSource_GetState(int32_t id) {
  CTimeSource* s = TimeSource_Find(id);
  // Answers for the game root as well, unlike the queries that go through QuerySource.
  if (s == nullptr || (s->kind != TS_KIND_STATEFUL && s->kind != TS_KIND_CONFIGURABLE)) return -1.0;
  return static_cast<double>(static_cast<CStatefulTimeSource*>(s)->state);
}

const std::vector<CTimeSource*>* bw::TimeSource_GetChildren(int32_t id) {
  CTimeSource* s = TimeSource_Find(id);
  // This is the live list, which changes as children are created or destroyed, so it should not be
  // kept across such calls.
  return s == nullptr ? nullptr : &s->children;
}

bool bw::TimeSource_Exists(int32_t id) {
  // Asks the registry directly, so an unknown id prints no error.
  return bw::g_registry.count(id) != 0;
}

int32_t bw::TimeSource_Count() {
  const int32_t calls = bw::g_roots[2] != nullptr ? bw::g_roots[2]->CountDescendants() : 0;
  // The 2 takes off the registered built-in roots. With three created sources and one waiting call
  // the result is 1 + 5 - 2 = 4.
  return calls + static_cast<int32_t>(bw::g_registry.size()) - 2;
}

void bw::TimeSource_DestroyAll() {
  for (CTimeSource* root : bw::g_roots) {
    if (root == nullptr) continue;
    bw::UnregisterSubtree(root);
    // Passing the root as its own child deletes its children and keeps the root for new sources.
    root->RemoveChild(root);
  }
}

double bw::Time_BpmToSeconds(double x) {
  // 120 beats per minute give 0.5 seconds. Zero, negative and NaN inputs fail the comparison and
  // give infinity.
  return x > 0 ? 60.0 / x : std::numeric_limits<double>::infinity();
}

double bw::Time_SecondsToBpm(double x) {
  // The same reciprocal serves this direction: 0.5 seconds give 120.
  return x > 0 ? 60.0 / x : std::numeric_limits<double>::infinity();
}

void bw::Base_TimeSourceTickRoots() {
  if (bw::g_roots[0] == nullptr) return;
  const int64_t elapsedMicros = bw::Base_FrameTime().delta;
  // A plain root just adds this to its accumulator, so several ticks before the next event phase
  // add up. The game root is left out because the event phase adds its time.
  bw::g_roots[0]->Tick(elapsedMicros);
  bw::g_roots[2]->Tick(elapsedMicros);
}

void bw::EventPhase_TimeSources() {
  if (bw::g_roots[0] == nullptr) return;
  // The sources under all three roots receive their time before the first callback runs, so a
  // callback that queries another tree sees it already advanced. A source started by a callback
  // gets its first tick in the next phase.
  bw::g_roots[0]->TickChildren();
  bw::g_roots[2]->TickChildren();
  bw::g_roots[1]->accumulator += bw::Base_FrameTime().delta;
  bw::g_roots[1]->TickChildren();
  bw::g_roots[0]->FireDue();
  bw::g_roots[2]->FireDue();
  bw::g_roots[1]->FireDue();
}
