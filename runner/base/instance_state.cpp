// CInstance's small state: alarms, the plain-draw flag, the depth a drawing call takes from its
// self, and the path and timeline record, made by its first setter.

#include "runner/base/instance.h"

#include "runner/base/draw_depth.h"

int32_t CInstance::GetAlarm(int32_t i) const {
  // The unsigned cast turns a negative index into a huge one, so a single comparison rejects both
  // ends; a rejected read gives -1.
  return static_cast<uint32_t>(i) < bw::kAlarmCount ? alarms[i] : -1;
}

void CInstance::SetAlarm(int32_t i, int32_t value) {
  if (static_cast<uint32_t>(i) < bw::kAlarmCount) alarms[i] = value;
}

void CInstance::UpdatePlainDrawFlag() {
  // All five comparisons are exact, so an xscale of 1.001 already clears the flag. The result is
  // stored, not derived on demand, so it goes stale until this runs again after one of these
  // fields changes.
  SetFlag(bw::INSTANCE_PLAIN_DRAW, xscale == 1.0f && yscale == 1.0f && angle == 0.0f &&
                                       blend == 0xFFFFFF && alpha == 1.0f);
}

float CInstance::GetDepthOrDefault(const VxObjectBase* obj) {
  // The kind test must come before the cast, which checks nothing itself; null and other kinds get
  // the current drawing depth.
  if (obj && obj->objectKind == 1) return static_cast<const CInstance*>(obj)->depth;
  return bw::Base_DrawGetDepth();
}

// ---- path and timeline record ----

PathTimelineState* CInstance::PathState() {
  // Every setter below comes through here, so even storing a default value allocates the record.
  if (!pathTimeline) pathTimeline = new PathTimelineState();
  return pathTimeline;
}

namespace bw {
namespace {
// Limits a value to 0 .. 1: 1.25 becomes 1 and -0.1 becomes 0. Only the two path positions pass
// through it.
float ClampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace
}  // namespace bw

void CInstance::SetPathIndex(int32_t v) { PathState()->pathIndex = v; }
void CInstance::SetPathPosition(float v) {
  PathState()->pathPosition = bw::ClampUnit(v);
}
void CInstance::SetPathPositionPrevious(float v) {
  PathState()->pathPositionPrevious = bw::ClampUnit(v);
}
void CInstance::SetPathSpeed(float v) { PathState()->pathSpeed = v; }
void CInstance::SetPathScale(float v) { PathState()->pathScale = v; }
void CInstance::SetPathOrientation(float v) { PathState()->pathOrientation = v; }
void CInstance::SetPathEndAction(int32_t v) { PathState()->pathEndAction = v; }
void CInstance::SetPathXStart(float v) { PathState()->pathXStart = v; }
void CInstance::SetPathYStart(float v) { PathState()->pathYStart = v; }
void CInstance::SetTimelineIndex(int32_t v) { PathState()->timelineIndex = v; }
void CInstance::SetTimelinePrevPosition(float v) { PathState()->timelinePrevPosition = v; }
void CInstance::SetTimelinePosition(float v) { PathState()->timelinePosition = v; }
void CInstance::SetTimelineSpeed(float v) { PathState()->timelineSpeed = v; }
