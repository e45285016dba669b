#pragma once
// Inverse kinematics of the skeleton kit: an IK constraint turns one bone, or a parent and child
// pair, so that the chain reaches for a target bone, with a mix, a bend direction, softness and
// optional compress and stretch. Keyed by IK timelines.
//
// Invariants: a constraint's bones and target are bones of the same skeleton (looked up by the
// data's indexes); the solvers work from the pose of the last world transform (Bone::ax...), so
// Skeleton::UpdateWorldTransform runs them after the bones' own transforms, in `order`. Angles in
// degrees, softness in skeleton units.

#include <string>
#include <vector>

#include "runner/sprite/skeleton_kit_animation.h"

namespace bw::kit {

class Bone;
struct BoneData;
class Skeleton;

struct IkConstraintData {
  std::string name;
  int order = 0;  // lower first among the constraints; equal orders keep the data's order
  bool skinRequired = false;  // read from the text; the kit does not act on it
  std::vector<BoneData*> bones;  // one, or a parent and its child
  BoneData* target = nullptr;
  int bendDirection = 1;  // +1 or -1: which way the two-bone chain bends
  // compress and stretch let a one-bone chain shorten or lengthen to the target; uniform scales
  // both axes when it does.
  bool compress = false, stretch = false, uniform = false;
  // mix: 0 leaves the pose, 1 reaches fully; softness: the distance short of full reach over which
  // a two-bone chain slows down, so it does not snap straight.
  float mix = 1, softness = 0;
};

class IkConstraint {
 public:
  IkConstraint(IkConstraintData& data, Skeleton& skeleton);
  // Turns the bones toward the target (world transforms of the bones are recomputed).
  void Apply();
  void SetToSetupPose();

  static void ApplyOne(Bone& bone, float targetX, float targetY, bool compress, bool stretch,
                       bool uniform, float alpha);
  static void ApplyTwo(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection,
                       bool stretch, bool uniform, float softness, float alpha);

  IkConstraintData& data;
  std::vector<Bone*> bones;
  Bone* target;
  float mix, softness;
  int bendDirection;
  bool compress, stretch;
};

class IkConstraintTimeline : public Timeline {
 public:
  IkConstraintTimeline(int frameCount, int constraintIndex);
  void SetFrame(int frame, float time, float mix, float softness, int bendDirection,
                bool compress, bool stretch);
  void Apply(Skeleton& skeleton, float lastTime, float time, EventList* events, float alpha,
             MixBlend blend, MixDirection direction) const override;
  int constraintIndex;
};

}  // namespace bw::kit
