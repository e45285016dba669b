#pragma once
// Stand-in until runner/sprite builds the skeleton runtime: a skeleton reports no bounds, no
// pose change and no hit, and no skeletal sprites load, so none report errors.

#include <cstdint>
#include <vector>

class CInstance;
struct CSprite;

struct SkeletonData {
  int dummy = 0;
  std::vector<int32_t> atlasTextures;  // texture index of each atlas page, -1 for an invalid one
};

class SkeletonState {
 public:
  explicit SkeletonState(SkeletonData* data) : data(data) {}
  SkeletonData* data;
  float framePosition = 0;
  float animationFrames = 0;  // length of the current animation in frames
  bool ComputeBounds(float box[4], float frame, float x, float y, float xs, float ys, float angle);
  bool UpdatePose(float frame, float x, float y, float xs, float ys, float angle);
  bool CollidesWithPoint(float frame, const CInstance* inst, float px, float py);
  bool CollidesWithRect(float frame, const CInstance* inst, float x1, float y1, float x2, float y2);
  bool CollidesWithEllipse(float frame, const CInstance* inst, float x1, float y1, float x2,
                           float y2);
  bool CollidesWithLine(float frame, const CInstance* inst, float x1, float y1, float x2, float y2);
  bool CollidesWithSpriteMask(float frame, const CInstance* inst, const CSprite* other,
                              float oframe, const CInstance* otherInst);
  bool CollidesWithSkeleton(float frame, float x, float y, float xs, float ys, float angle,
                            SkeletonState* other, float oframe, float ox, float oy, float oxs,
                            float oys, float oangle);
};
SkeletonState* SkeletonState_Clone(SkeletonState* source);
namespace bw {
extern CInstance* g_skeletonBoundsInstance;
}
// Errors counted while skeletal sprites loaded, and the last.
int32_t Skeleton_LoadErrorCount();
const char* Skeleton_LastLoadError();
