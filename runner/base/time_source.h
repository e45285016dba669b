#pragma once
// Time sources: timers that scripts arrange in trees. Each configurable source counts time in
// microseconds (seconds-based) or in update steps (frame-based) and calls its callback every time
// its period has passed, a given number of times or for ever. Children are owned by their parent.
//
// Three roots live for the whole run: the global source (id 0, credited with real time at the
// start of every frame), the game source (id 1, credited in each time-source phase with the time
// since the previous update-and-draw pass; it can be paused) and the hidden root of the sources
// made by call_later (id 2). Ids come from one counter every constructor advances, so the first
// script source gets id 3.
//
// Destruction of a source whose subtree has a running callback is deferred: the source is
// marked and removed at its parent's next FireDue walk, so the running source stays valid.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "runner/value/heap/rvalue.h"

struct ScriptArray;
class TSCallback_GCProxy;
struct CallbackRunningScope;

enum TimeSourceKind : int32_t {
  TS_KIND_BASE = 0,
  TS_KIND_STATEFUL = 1,
  TS_KIND_CONFIGURABLE = 2,
  TS_KIND_SELF_DESTRUCTING = 3,
};

enum TimeSourceState : int32_t {
  TS_STATE_INITIAL = 0,
  TS_STATE_ACTIVE = 1,
  TS_STATE_PAUSED = 2,
  TS_STATE_STOPPED = 3,
};

enum TimeSourceUnits : int32_t { TS_UNITS_SECONDS = 0, TS_UNITS_FRAMES = 1 };

class CTimeSource {
 public:
  CTimeSource();
  CTimeSource(const CTimeSource&) = delete;
  CTimeSource& operator=(const CTimeSource&) = delete;
  virtual ~CTimeSource();

  // Deletes that child and erases it; passing the source itself deletes all its children.
  virtual void RemoveChild(CTimeSource* child);
  // The base form is its own parent.
  virtual CTimeSource* GetParent();
  virtual void Tick(int64_t delta);
  virtual CTimeSource* FindRunningCallback();
  virtual void MarkForDestroy(bool recursive);
  virtual void Start() {}
  virtual void Fire() {}

  // Passes the accumulator to every child's Tick and clears it.
  void TickChildren();
  // Fires due children and removes the ones marked for destruction, recursively.
  void FireDue();
  // The source with that id in this subtree (this one included), or null.
  CTimeSource* FindById(int32_t id);
  // Number of sources in the subtree below this one.
  int32_t CountDescendants() const;

  int64_t accumulator = 0;  // also the delta being passed down during a tick
  std::vector<CTimeSource*> children;
  int32_t kind = TS_KIND_BASE;
  int32_t id;
  uint64_t serial;  // never reused: tells a live child from a deleted one at the same address

 protected:
  // FireDue's snapshot of the children, kept to avoid an allocation per step.
  struct WalkEntry {
    CTimeSource* source;
    uint64_t serial;
  };
  std::vector<WalkEntry> walk_;
};

class CStatefulTimeSource : public CTimeSource {
 public:
  CStatefulTimeSource();
  void Start() override;

  int32_t state = TS_STATE_ACTIVE;
};

class CConfigurableTimeSource : public CStatefulTimeSource {
 public:
  explicit CConfigurableTimeSource(CTimeSource* parentSource);
  ~CConfigurableTimeSource() override;

  CTimeSource* GetParent() override;
  void Tick(int64_t delta) override;
  CTimeSource* FindRunningCallback() override;
  void MarkForDestroy(bool recursive) override;
  void Start() override;
  void Fire() override;

  // Checks and stores a configuration (errors go through the runtime error path and the
  // configuration carries on when the report returns), then resets to the initial state.
  void Configure(double period, int32_t units, const RValue* callback, const RValue* arguments,
                 int64_t repetitions, int32_t expiryType);
  void SetCallback(const RValue* callback);
  void StopTree();
  void Reset();

  int64_t elapsed = 0;  // microseconds or steps in the current period
  int64_t period = 1;
  bool destroyPending = false;
  CTimeSource* parent;
  TSCallback_GCProxy* callbackProxy = nullptr;  // a method callback
  RValue callbackValue;                          // any other callable value (counted copy)
  ScriptArray* arguments = nullptr;              // copy held in the global object container
  std::vector<RValue*> argumentPointers;
  int32_t units = TS_UNITS_SECONDS;
  int64_t repetitions = 1;  // -1 for ever
  int64_t repsRemaining = 1;
  int64_t repsCompleted = 0;
  int32_t expiryType = 1;
  bool callbackRunning = false;

 private:
  void DropArguments();
  void DropCallback();
  // Releases what a reconfiguration during the callback set aside.
  void ReleaseRetired();

  // A callback that reconfigures its own source must keep running on the callee and arguments
  // it was called with; they are set aside here until it returns.
  TSCallback_GCProxy* retiredProxy_ = nullptr;
  ScriptArray* retiredArguments_ = nullptr;
  std::vector<RValue*> retiredPointers_;

  friend struct CallbackRunningScope;
};

class CSelfDestructingTimeSource : public CConfigurableTimeSource {
 public:
  explicit CSelfDestructingTimeSource(CTimeSource* parentSource);
};

// ---- back end of the time-source built-ins -----------------------------------------------------

constexpr int32_t TIME_SOURCE_GLOBAL = 0;
constexpr int32_t TIME_SOURCE_GAME = 1;

namespace bw {
// Makes the three roots (once per run; again after Base_TimeSourcesShutdown).
void Base_TimeSourcesInit();
// Deletes the roots and everything under them and empties the registry.
void Base_TimeSourcesShutdown();
CTimeSource* Base_TimeSourceRoot(int32_t which);  // 0 global, 1 game, 2 call_later
// The registered source of that id; prints the index error and gives null otherwise.
CTimeSource* TimeSource_Find(int32_t id);
void TimeSource_Unregister(int32_t id);

int32_t TimeSource_Create(int32_t parentId, double period, int32_t units, const RValue* callback,
                              const RValue* arguments, int64_t repetitions, int32_t expiryType);
int32_t TimeSource_CallLater(double period, int32_t units, const RValue* callback, bool loop);
void TimeSource_CancelCall(int32_t id);
void TimeSource_Destroy(int32_t id);
void TimeSource_DestroyTree(int32_t id);
void TimeSource_Start(int32_t id);
void TimeSource_Pause(int32_t id);
void TimeSource_Resume(int32_t id);
void TimeSource_Stop(int32_t id);
void TimeSource_Reset(int32_t id);
void TimeSource_Reconfigure(int32_t id, double period, int32_t units, const RValue* callback,
                                const RValue* arguments, int64_t repetitions, int32_t expiryType);
double TimeSource_GetParent(int32_t id);
double TimeSource_GetPeriod(int32_t id);
double TimeSource_GetRepsCompleted(int32_t id);
double TimeSource_GetRepsRemaining(int32_t id);
double TimeSource_GetTimeRemaining(int32_t id);
double TimeSource_GetUnits(int32_t id);
double TimeSource_GetState(int32_t id);
// Null when the id is not registered.
const std::vector<CTimeSource*>* TimeSource_GetChildren(int32_t id);
bool TimeSource_Exists(int32_t id);
int32_t TimeSource_Count();
// Deletes every child of the three roots.
void TimeSource_DestroyAll();
double Time_BpmToSeconds(double x);
double Time_SecondsToBpm(double x);

// The frame's clock step: credits the global and call_later roots with the frame's delta
// (Base_FrameTime(), frame_timing.h). Runs every frame, paused or not; the update's phase below credits
// the game root with the same delta.
void Base_TimeSourceTickRoots();
// The per-step time-source phase.
void EventPhase_TimeSources();
}  // namespace bw
