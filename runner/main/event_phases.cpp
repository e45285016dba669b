/*
 * Runs the step, alarm, timeline, room, view and mouse events of the current room's instances.
 * Most phases take a stamp and pass Instance_PhaseForEachListed an event number, a Run function
 * and a pointer to the data that function needs. The Run function decides whether the event is due
 * for one instance and performs it through Instance_PerformEventCatching. Timelines need no event
 * list and walk the room's active instances instead. For the view events, EventPhase_Other first
 * turns the views into regions, which the callbacks compare with each instance's extent.
 */
#include "runner/main/event_phases.h"

#include <algorithm>
#include <vector>

#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/graphics/camera_registry.h"
#include "runner/graphics/view_camera.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/object_types.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/profiler.h"
#include "runner/instance/timelines.h"
#include "runner/base/instance.h"

namespace bw {
namespace {

constexpr int kProfilerCategory = 6;
constexpr int kProfileStep = 4, kProfileAlarms = 8, kProfileOther = 10;

// Ties a profiler section to a scope, so the section is also closed on an early return, such as
// the one in EventPhase_Other when views are off.
class ProfiledPhase {
 public:
  // The switch is read once and kept. If an event turned the profiler on or off during the phase,
  // testing g_profilerOn again in the destructor would leave a begin without its end, or the
  // reverse.
  explicit ProfiledPhase(int id) : id_(id), on_(g_profilerOn) {
    if (on_) Profiler::BeginSection(kProfilerCategory, id_);
  }
  ~ProfiledPhase() {
    if (on_) Profiler::EndSection();
  }
  // A copy would end the same section a second time.
  ProfiledPhase(const ProfiledPhase&) = delete;
  ProfiledPhase& operator=(const ProfiledPhase&) = delete;

 private:
  int id_;
  bool on_;
};

// The extent of an instance: its bounding box when its sprite or mask exists, else its position
// as a box of no size.
struct Extent {
  float left, top, right, bottom;
  bool hasSprite;
};

Extent InstanceExtent(CInstance* inst) {
  if (Sprite_Get(inst->spriteIndex) != nullptr || Sprite_Get(inst->maskIndex) != nullptr) {
    // The stored box is stale while this flag is set, so it has to be recomputed before its edges
    // are read.
    if (inst->HasFlag(INSTANCE_BBOX_DIRTY)) Instance_ComputeBoundingBox(inst, true);
    return {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom, true};
  }
  return {inst->x, inst->y, inst->x, inst->y, false};
}

struct Point {
  float x, y;
};

// A view's region: its bounding rectangle and, with a camera, the quadrilateral R0..R3.
struct ViewRegion {
  bool visible = false;
  bool hasQuad = false;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  Point corner[4] = {};
  Point edge[4] = {};
};

// An invisible view returns at once and is skipped by the caller. A visible view without a camera
// keeps the 0 x 0 rectangle at the origin and has no quadrilateral.
ViewRegion MakeViewRegion(const RoomView& view) {
  ViewRegion r;
  r.visible = view.visible;
  if (!view.visible) return r;
  ViewCamera* camera = CameraRegistry::GetCamera(view.cameraId);
  if (camera == nullptr) return r;
  // The matrix read below is out of date while the camera is dirty.
  if (camera->dirty) camera->RebuildFromRect();
  const float* m = camera->inverseViewProjection.m;
  // The inverse matrix leads from clip space back to the room: O is where the centre of the view
  // lands, X and Y are the steps to its right and upper clip edges. With O (50,50), X (50,0) and Y
  // (0,50) the corners become (0,100), (100,100), (100,0) and (0,0). Their order round the shape
  // fixes the sign that EdgeCross returns, so it must not change on its own.
  const Point X{m[0], m[1]}, Y{m[4], m[5]}, O{m[12], m[13]};
  r.corner[0] = {O.x + Y.x - X.x, O.y + Y.y - X.y};
  r.corner[1] = {O.x + Y.x + X.x, O.y + Y.y + X.y};
  r.corner[2] = {O.x + X.x - Y.x, O.y + X.y - Y.y};
  r.corner[3] = {O.x - X.x - Y.x, O.y - X.y - Y.y};
  float minX = r.corner[0].x, maxX = minX, minY = r.corner[0].y, maxY = minY;
  for (const Point& c : r.corner) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  // The casts cut towards zero, so 100.9 becomes 100 and -20.7 becomes -20. Only the rectangle is
  // rounded; corners and edges keep their fractions.
  r.minX = static_cast<float>(static_cast<int32_t>(minX));
  r.maxX = static_cast<float>(static_cast<int32_t>(maxX));
  r.minY = static_cast<float>(static_cast<int32_t>(minY));
  r.maxY = static_cast<float>(static_cast<int32_t>(maxY));
  for (int k = 0; k < 4; ++k) {
    const Point& a = r.corner[k];
    // The modulo closes the shape: edge 3 runs from corner 3 back to corner 0.
    const Point& b = r.corner[(k + 1) % 4];
    r.edge[k] = {b.x - a.x, b.y - a.y};
  }
  r.hasQuad = true;
  return r;
}

// Below 0: the point is on the inner side of edge k.
float EdgeCross(const ViewRegion& r, int k, float px, float py) {
  // With corner 0 at (0,100) and edge 0 as (100,0), the point (50,50) gives (50 - 100) * 100 - 50
  // * 0 = -5000, on the inner side.
  return (py - r.corner[k].y) * r.edge[k].x - (px - r.corner[k].x) * r.edge[k].y;
}

// The comparisons are strict, so an extent that only touches the rectangle does not miss it.
bool MissesRect(const ViewRegion& r, const Extent& e) {
  return e.right < r.minX || e.left > r.maxX || e.bottom < r.minY || e.top > r.maxY;
}

// Some edge has all four corners of the extent on its outer side or on it.
bool OutsideQuad(const ViewRegion& r, const Extent& e) {
  // This finds a gap along the edges of a turned view, while MissesRect finds one along the room's
  // axes. RunOutsideView needs both, since either can miss what the other sees.
  for (int k = 0; k < 4; ++k) {
    if (EdgeCross(r, k, e.left, e.top) >= 0 && EdgeCross(r, k, e.right, e.top) >= 0 &&
        EdgeCross(r, k, e.right, e.bottom) >= 0 && EdgeCross(r, k, e.left, e.bottom) >= 0)
      return true;
  }
  return false;
}

// No corner of the extent lies on the outer side of any edge.
bool InsideQuad(const ViewRegion& r, const Extent& e) {
  // Uses > where OutsideQuad uses >=, so a corner lying exactly on an edge still counts as inside.
  for (int k = 0; k < 4; ++k) {
    if (EdgeCross(r, k, e.left, e.top) > 0 || EdgeCross(r, k, e.right, e.top) > 0 ||
        EdgeCross(r, k, e.right, e.bottom) > 0 || EdgeCross(r, k, e.left, e.bottom) > 0)
      return false;
  }
  return true;
}

// Passed to the callbacks as their user pointer. The room size stays the same for the whole phase;
// region and number are set again before each view's pass.
struct OtherPhaseState {
  float width, height;
  const ViewRegion* region;
  int32_t number;
};

void RunOutsideRoom(CInstance* inst, void* user) {
  const auto* s = static_cast<const OtherPhaseState*>(user);
  const Extent e = InstanceExtent(inst);
  const bool outside = e.right < 0 || e.left > s->width || e.bottom < 0 || e.top > s->height;
  // The flag makes this fire once per passage: it holds the result of the last test, and the event
  // runs only on the change from inside to outside. The value stored afterwards is the one found
  // before the event, so an instance that its own event moves back in is still marked outside
  // until the next test.
  if (outside && !inst->HasFlag(INSTANCE_OUTSIDE_ROOM)) Instance_PerformEventCatching(inst, inst, 7, 0);
  inst->SetFlag(INSTANCE_OUTSIDE_ROOM, outside);
}

void RunBoundary(CInstance* inst, void* user) {
  if (inst->HasFlag(INSTANCE_TREE_A)) return;  // on a non-world layer
  const auto* s = static_cast<const OtherPhaseState*>(user);
  const Extent e = InstanceExtent(inst);
  // Nothing is remembered here, so the event repeats on every pass while the extent reaches past
  // an edge, also when it lies wholly outside the room.
  if (e.left < 0 || e.right > s->width || e.top < 0 || e.bottom > s->height)
    Instance_PerformEventCatching(inst, inst, 7, 1);
}

void RunOutsideView(CInstance* inst, void* user) {
  if (inst->HasFlag(INSTANCE_TREE_A)) return;
  const auto* s = static_cast<const OtherPhaseState*>(user);
  const Extent e = InstanceExtent(inst);
  const ViewRegion& r = *s->region;
  // Without a camera hasQuad is false and the rectangle alone decides, as the corners and edges
  // are then all zero.
  const bool outside = MissesRect(r, e) || (r.hasQuad && OutsideQuad(r, e));
  if (outside) Instance_PerformEventCatching(inst, inst, 7, s->number);
}

void RunViewBoundary(CInstance* inst, void* user) {
  if (inst->HasFlag(INSTANCE_TREE_A)) return;
  const auto* s = static_cast<const OtherPhaseState*>(user);
  const Extent e = InstanceExtent(inst);
  // An extent without sprite or mask is a single point and is left out of view boundary events.
  if (!e.hasSprite) return;
  const ViewRegion& r = *s->region;
  if (MissesRect(r, e)) return;
  bool fires;
  if (!r.hasQuad) {
    // Fires unless the extent lies strictly within the rectangle. Those wholly beyond it have
    // already returned above.
    fires = !(e.left > r.minX && e.right < r.maxX && e.top > r.minY && e.bottom < r.maxY);
  } else {
    // What is left is partly in and partly out: neither beyond one edge nor within all four.
    fires = !OutsideQuad(r, e) && !InsideQuad(r, e);
  }
  if (fires) Instance_PerformEventCatching(inst, inst, 7, s->number);
}

void RunStep(CInstance* inst, void* user) {
  const int32_t number = *static_cast<const int32_t*>(user);
  Instance_PerformEventCatching(inst, inst, 3, number);
}

void RunAlarm(CInstance* inst, void* user) {
  const int32_t i = *static_cast<const int32_t*>(user);
  const int32_t value = inst->GetAlarm(i);
  // A negative value means the alarm is not running.
  if (value < 0) return;
  // The new value is stored before the event runs, so an alarm that the event sets again keeps its
  // setting. From 2 it goes to 1, from 1 to 0 and fires, and from 0 to -1 without firing.
  inst->SetAlarm(i, value - 1);
  if (inst->GetAlarm(i) == 0) Instance_PerformEventCatching(inst, inst, 2, i);
}

void RunMouseEvent(CInstance* inst, void* user) {
  Instance_PerformEventCatching(inst, inst, 6, *static_cast<const int32_t*>(user));
}

void RunTimeline(CInstance* inst) {
  PathTimelineState* st = inst->pathTimeline;
  if (st == nullptr || st->timelineIndex < 0) return;
  const int32_t index = st->timelineIndex;
  const CTimeLine* timeline = Timeline_Get(index);
  if (timeline == nullptr || timeline->GetMomentCount() == 0) return;
  // Position and speed are copied because a moment can change both while the loops below still
  // need the values the step began with.
  const float p = st->timelinePosition;
  const float s = st->timelineSpeed;
  if (s >= 0) {
    // Forward play covers the steps from p up to but not including p + s, so a moment on the
    // border runs in one step only. At speed 0 the range runs from the previous position to p,
    // which plays the moments passed when the position was set by hand.
    const int32_t from = timeline->FirstMomentAtOrAfter(s == 0 ? st->timelinePrevPosition : p);
    const int32_t to = timeline->FirstMomentAtOrAfter(s == 0 ? p : p + s);
    for (int32_t m = from; m < to; ++m) Instance_PerformTimelineMoment(inst, inst, index, m);
  } else {
    // Played backwards the moments passed are those with steps in (P + S, P].
    const int32_t from = timeline->LastMomentAtOrBefore(p);
    const int32_t to = timeline->LastMomentAtOrBefore(p + s);
    // From 10 at speed -1, from is the last moment at or before 10 and to is the last at or before
    // 9, so only a moment at step 10 runs.
    for (int32_t m = from; m > to; --m) Instance_PerformTimelineMoment(inst, inst, index, m);
  }
  st = inst->pathTimeline;  // a moment may have changed the state
  if (st == nullptr) return;
  // The position advances only if no moment has changed it. Started at 1 and set to 7 by a moment,
  // it stays 7 rather than becoming 2.
  if (st->timelinePosition == p) st->timelinePosition = p + s;
  st->timelinePrevPosition = p;
  if (!inst->HasFlag(INSTANCE_TIMELINE_LOOP)) return;
  // Looked up again because the moments may have altered or removed the timeline.
  const CTimeLine* now = Timeline_Get(index);
  if (now == nullptr || now->GetMomentCount() == 0) return;
  const float last = static_cast<float>(now->GetMomentTime(now->GetMomentCount() - 1));
  if (s >= 0) {
    // The test is strict so that the last moment still gets its turn: with the last at 10,
    // position 10 is kept and 11 goes back to 0. Any excess is dropped, not carried into the next
    // round.
    if (st->timelinePosition > last) st->timelinePosition = 0;
  } else if (st->timelinePosition < 0) {
    st->timelinePosition = last;
  }
}

}  // namespace

bool Main_TimelinesAnyRunning() {
  if (g_currentRoom == nullptr) return false;
  for (CInstance* inst = g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext) {
    // The running flag alone is not enough; a timeline must also be set. The pointer is tested
    // before the index is read through it.
    if (inst->HasFlag(INSTANCE_TIMELINE_RUNNING) && inst->pathTimeline != nullptr &&
        inst->pathTimeline->timelineIndex >= 0)
      return true;
  }
  return false;
}

void IO_PerformMouseEvent(int32_t number) {
  Instance_PhaseForEachListed(6, number, Instance_PhaseTakeStamp(), &RunMouseEvent, &number);
}

}  // namespace bw

void bw::EventPhase_Step(int32_t number) {
  bw::ProfiledPhase timed(bw::kProfileStep);
  bw::Instance_PhaseForEachListed(3, number, bw::Instance_PhaseTakeStamp(), &bw::RunStep, &number);
}

void bw::EventPhase_Alarms() {
  bw::ProfiledPhase timed(bw::kProfileAlarms);
  // One stamp serves all alarm numbers, so an instance created by an alarm 0 event is not counted
  // down for alarm 1 in the same phase.
  const int64_t stamp = bw::Instance_PhaseTakeStamp();
  for (int32_t i = 0; i < bw::kAlarmCount; ++i)
    bw::Instance_PhaseForEachListed(2, i, stamp, &bw::RunAlarm, &i);
}

void bw::EventPhase_Timelines() {
  CRoom* room = bw::g_currentRoom;
  const int64_t stamp = bw::Instance_PhaseTakeStamp();
  if (room == nullptr) return;
  for (CInstance* inst = room->firstActive; inst != nullptr;) {
    // Read before the moments run, since they may take this instance off the list and change its
    // link.
    CInstance* next = inst->roomNext;
    if (!bw::Instance_PhaseSkips(inst, stamp) && inst->HasFlag(bw::INSTANCE_TIMELINE_RUNNING))
      bw::RunTimeline(inst);
    inst = next;
  }
}

void bw::EventPhase_Other() {
  CRoom* room = bw::g_currentRoom;
  if (room == nullptr) return;
  bw::ProfiledPhase timed(bw::kProfileOther);
  bw::OtherPhaseState state{static_cast<float>(room->width), static_cast<float>(room->height),
                             nullptr, 0};
  // Each of these two passes takes its own stamp, so an instance created by an outside-room event
  // can already be visited by the boundary pass.
  bw::Instance_PhaseForEachListed(7, 0, bw::Instance_PhaseTakeStamp(), &bw::RunOutsideRoom, &state);
  bw::Instance_PhaseForEachListed(7, 1, bw::Instance_PhaseTakeStamp(), &bw::RunBoundary, &state);
  if (!room->viewsEnabled) return;
  bw::ViewRegion regions[8];
  // All the regions are worked out before the first view event, so an event that moves a camera
  // does not alter the tests for the remaining views in this phase.
  for (int j = 0; j < 8; ++j) regions[j] = bw::MakeViewRegion(room->views[j]);
  const int64_t outsideStamp = bw::Instance_PhaseTakeStamp();
  for (int j = 0; j < 8; ++j) {
    if (!regions[j].visible) continue;
    state.region = &regions[j];
    // View 3 raises event 43 here and 53 in the loop below.
    state.number = 40 + j;
    bw::Instance_PhaseForEachListed(7, 40 + j, outsideStamp, &bw::RunOutsideView, &state);
  }
  // A fresh stamp for the second group, so instances created by outside-view events can take part
  // in the boundary tests.
  const int64_t boundaryStamp = bw::Instance_PhaseTakeStamp();
  for (int j = 0; j < 8; ++j) {
    if (!regions[j].visible) continue;
    state.region = &regions[j];
    state.number = 50 + j;
    bw::Instance_PhaseForEachListed(7, 50 + j, boundaryStamp, &bw::RunViewBoundary, &state);
  }
}
