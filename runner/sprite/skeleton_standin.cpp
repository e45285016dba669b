// Stand-in until runner/sprite builds the skeleton runtime (see skeleton_standin.h).
#include "runner/sprite/skeleton_standin.h"

namespace bw {
// The single definition behind the header's extern; it starts out null.
CInstance* g_skeletonBoundsInstance = nullptr;
}  // namespace bw

// The false result leaves box unwritten, so a caller must not read its four floats afterwards.
bool SkeletonState::ComputeBounds(float*, float, float, float, float, float, float) {
  return false;
}
bool SkeletonState::UpdatePose(float, float, float, float, float, float) { return false; }
bool SkeletonState::CollidesWithPoint(float, const CInstance*, float, float) { return false; }
bool SkeletonState::CollidesWithRect(float, const CInstance*, float, float, float, float) {
  return false;
}
bool SkeletonState::CollidesWithEllipse(float, const CInstance*, float, float, float, float) {
  return false;
}
bool SkeletonState::CollidesWithLine(float, const CInstance*, float, float, float, float) {
  return false;
}
bool SkeletonState::CollidesWithSpriteMask(float, const CInstance*, const CSprite*, float,
                                           const CInstance*) {
  return false;
}
// Neither skeleton is read, so other is never dereferenced here.
bool SkeletonState::CollidesWithSkeleton(float, float, float, float, float, float, SkeletonState*,
                                         float, float, float, float, float, float) {
  return false;
}
// The implicit copy constructor carries over both frame values and the data pointer, so clone and
// source share one SkeletonData. The source must not be null, and the caller owns the new state.
SkeletonState* SkeletonState_Clone(SkeletonState* source) { return new SkeletonState(*source); }
int32_t Skeleton_LoadErrorCount() { return 0; }
// A literal with static lifetime: never null, and not the caller's to free.
const char* Skeleton_LastLoadError() { return ""; }
