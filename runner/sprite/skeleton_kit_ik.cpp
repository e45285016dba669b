// The IK solvers of the skeleton kit (skeleton_kit_ik.h): one bone turned toward the target, and
// the two-bone chain solved by the law of cosines (uniform parent scale) or by the quadratic of
// the scaled case, falling back to the nearest reachable angle. Called once a frame per constraint
// from Skeleton::UpdateWorldTransform; allocates nothing.
#include "runner/sprite/skeleton_kit_ik.h"

#include <algorithm>
#include <cmath>

#include "runner/sprite/skeleton_kit_data.h"
#include "runner/sprite/skeleton_kit_skeleton.h"

namespace bw::kit {

namespace {
constexpr float kIkPi = 3.14159265358979323846f;
constexpr float kIkRadDeg = 180.0f / kIkPi;
constexpr int kIkEntries = 6;  // time, mix, softness, bend direction, compress, stretch
}  // namespace

IkConstraint::IkConstraint(IkConstraintData& d, Skeleton& skeleton)
    : data(d),
      target(skeleton.bones[d.target->index].get()),
      mix(d.mix),
      softness(d.softness),
      bendDirection(d.bendDirection),
      compress(d.compress),
      stretch(d.stretch) {
  for (BoneData* bone : d.bones) bones.push_back(skeleton.bones[bone->index].get());
}

void IkConstraint::SetToSetupPose() {
  mix = data.mix;
  softness = data.softness;
  bendDirection = data.bendDirection;
  compress = data.compress;
  stretch = data.stretch;
}

void IkConstraint::Apply() {
  if (mix == 0) return;
  if (bones.size() == 1)
    ApplyOne(*bones[0], target->worldX, target->worldY, compress, stretch, data.uniform, mix);
  else if (bones.size() == 2)
    ApplyTwo(*bones[0], *bones[1], target->worldX, target->worldY, bendDirection, stretch,
             data.uniform, softness, mix);
}

void IkConstraint::ApplyOne(Bone& bone, float targetX, float targetY, bool compress, bool stretch,
                            bool uniform, float alpha) {
  const Bone* p = bone.parent;
  float pa = p ? p->a : 1, pb = p ? p->b : 0, pc = p ? p->c : 0, pd = p ? p->d : 1;
  const float pwx = p ? p->worldX : bone.skeleton.x, pwy = p ? p->worldY : bone.skeleton.y;
  // The target is taken into the parent's space (where the bone's own rotation is measured); the
  // turn is then the angle to it less the bone's current rotation and shear.
  float rotationIK = -bone.ashearX - bone.arotation, tx, ty;
  switch (bone.data.transformMode) {
    case TransformMode::OnlyTranslation:
      tx = targetX - bone.worldX;
      ty = targetY - bone.worldY;
      break;
    case TransformMode::NoRotationOrReflection: {
      const float denom = pa * pa + pc * pc;
      const float s = denom != 0 ? std::fabs(pa * pd - pb * pc) / denom : 0;
      const float sxk = bone.skeleton.scaleX;
      const float syk = bone.skeleton.scaleY * (Bone::IsYDown() ? -1.0f : 1.0f);
      const float sa = sxk != 0 ? pa / sxk : 0, sc = syk != 0 ? pc / syk : 0;
      pb = -sc * s * sxk;
      pd = sa * s * syk;
      rotationIK += std::atan2(sc, sa) * kIkRadDeg;
      [[fallthrough]];
    }
    default: {
      const float x = targetX - pwx, y = targetY - pwy;
      const float d = pa * pd - pb * pc;
      if (d == 0) return;
      tx = (x * pd - y * pb) / d - bone.ax;
      ty = (y * pa - x * pc) / d - bone.ay;
    }
  }
  rotationIK += std::atan2(ty, tx) * kIkRadDeg;
  // A mirrored bone points the other way along its own x axis; the turn is kept in -180..180 so
  // the mix goes the short way.
  if (bone.ascaleX < 0) rotationIK += 180;
  if (rotationIK > 180)
    rotationIK -= 360;
  else if (rotationIK < -180)
    rotationIK += 360;
  float sx = bone.ascaleX, sy = bone.ascaleY;
  if (compress || stretch) {
    if (bone.data.transformMode == TransformMode::NoScale ||
        bone.data.transformMode == TransformMode::NoScaleOrReflection) {
      tx = targetX - bone.worldX;
      ty = targetY - bone.worldY;
    }
    const float b = bone.data.length * sx, dd = std::sqrt(tx * tx + ty * ty);
    if (((compress && dd < b) || (stretch && dd > b)) && b > 0.0001f) {
      const float s = (dd / b - 1) * alpha + 1;
      sx *= s;
      if (uniform) sy *= s;
    }
  }
  bone.UpdateWorldTransformWith(bone.ax, bone.ay, bone.arotation + rotationIK * alpha, sx, sy,
                                bone.ashearX, bone.ashearY);
}

// A parent without a parent of its own is turned alone (ApplyOne) and the child only follows it:
// the chain then does not bend.
void IkConstraint::ApplyTwo(Bone& parent, Bone& child, float targetX, float targetY, int bendDir,
                            bool stretch, bool uniform, float softness, float alpha) {
  const Bone* pp = parent.parent;
  if (pp == nullptr) {
    ApplyOne(parent, targetX, targetY, false, stretch, uniform, alpha);
    child.UpdateWorldTransform();
    return;
  }
  float px = parent.ax, py = parent.ay, psx = parent.ascaleX, psy = parent.ascaleY;
  float sx = psx, sy = psy, csx = child.ascaleX;
  int os1, os2, s2;
  if (psx < 0) {
    psx = -psx;
    os1 = 180;
    s2 = -1;
  } else {
    os1 = 0;
    s2 = 1;
  }
  if (psy < 0) {
    psy = -psy;
    s2 = -s2;
  }
  if (csx < 0) {
    csx = -csx;
    os2 = 180;
  } else {
    os2 = 0;
  }
  float cx = child.ax, cy, cwx, cwy, a = parent.a, b = parent.b, c = parent.c, d = parent.d;
  const bool u = std::fabs(psx - psy) <= 0.0001f;
  if (!u || stretch) {
    cy = 0;
    cwx = a * cx + parent.worldX;
    cwy = c * cx + parent.worldY;
  } else {
    cy = child.ay;
    cwx = a * cx + b * cy + parent.worldX;
    cwy = c * cx + d * cy + parent.worldY;
  }
  a = pp->a;
  b = pp->b;
  c = pp->c;
  d = pp->d;
  const float det = a * d - b * c;
  if (det == 0) return;
  const float id = 1 / det;
  float x = cwx - pp->worldX, y = cwy - pp->worldY;
  const float dx = (x * d - y * b) * id - px, dy = (y * a - x * c) * id - py;
  const float l1 = std::sqrt(dx * dx + dy * dy);
  float l2 = child.data.length * csx, a1, a2;
  if (l1 < 0.0001f) {
    ApplyOne(parent, targetX, targetY, false, stretch, false, alpha);
    child.UpdateWorldTransformWith(cx, cy, 0, child.ascaleX, child.ascaleY, child.ashearX,
                                   child.ashearY);
    return;
  }
  x = targetX - pp->worldX;
  y = targetY - pp->worldY;
  float tx = (x * d - y * b) * id - px, ty = (y * a - x * c) * id - py;
  float dd = tx * tx + ty * ty;
  // Softness: within `softness` of full reach the target is pulled in along a quadratic ease, so
  // the chain straightens smoothly instead of snapping at full length.
  if (softness != 0) {
    softness *= psx * (csx + 1) * 0.5f;
    const float td = std::sqrt(dd), sd = td - l1 - l2 * psx + softness;
    if (sd > 0 && td > 0) {
      float p = std::min(1.0f, sd / (softness * 2)) - 1;
      p = (sd - softness * (1 - p * p)) / td;
      tx -= p * tx;
      ty -= p * ty;
      dd = tx * tx + ty * ty;
    }
  }
  bool solved = false;
  // Uniform parent scale: the law of cosines gives the child's bend; a target out of reach
  // straightens the chain (and stretches it when allowed). Otherwise the scaled chain's ellipse is
  // solved as a quadratic, and when that has no root the nearest or farthest reachable point is
  // taken, whichever the target is closer to.
  if (u) {
    l2 *= psx;
    float cosine = (dd - l1 * l1 - l2 * l2) / (2 * l1 * l2);
    if (!(cosine >= -1)) {
      cosine = -1;
      a2 = kIkPi * bendDir;
    } else if (cosine > 1) {
      cosine = 1;
      a2 = 0;
      if (stretch) {
        a = (std::sqrt(dd) / (l1 + l2) - 1) * alpha + 1;
        sx *= a;
        if (uniform) sy *= a;
      }
    } else {
      a2 = std::acos(cosine) * bendDir;
    }
    a = l1 + l2 * cosine;
    b = l2 * std::sin(a2);
    a1 = std::atan2(ty * a - tx * b, tx * a + ty * b);
    solved = true;
  } else {
    a = psx * l2;
    b = psy * l2;
    const float aa = a * a, bb = b * b, ta = std::atan2(ty, tx);
    c = bb * l1 * l1 + aa * dd - aa * bb;
    const float c1 = -2 * bb * l1, c2 = bb - aa;
    d = c1 * c1 - 4 * c2 * c;
    if (d >= 0 && c2 != 0) {
      float q = std::sqrt(d);
      if (c1 < 0) q = -q;
      q = -(c1 + q) * 0.5f;
      const float r0 = q / c2, r1 = q != 0 ? c / q : r0;
      const float r = std::fabs(r0) < std::fabs(r1) ? r0 : r1;
      if (r * r <= dd) {
        y = std::sqrt(dd - r * r) * bendDir;
        a1 = ta - std::atan2(y, r);
        a2 = std::atan2(y / psy, (r - l1) / psx);
        solved = true;
      }
    }
    if (!solved) {
      float minAngle = kIkPi, minX = l1 - a, minDist = minX * minX, minY = 0;
      float maxAngle = 0, maxX = l1 + a, maxDist = maxX * maxX, maxY = 0;
      c = aa != bb ? -a * l1 / (aa - bb) : 2;
      if (c >= -1 && c <= 1) {
        c = std::acos(c);
        x = a * std::cos(c) + l1;
        y = b * std::sin(c);
        d = x * x + y * y;
        if (d < minDist) {
          minAngle = c;
          minDist = d;
          minX = x;
          minY = y;
        }
        if (d > maxDist) {
          maxAngle = c;
          maxDist = d;
          maxX = x;
          maxY = y;
        }
      }
      if (dd <= (minDist + maxDist) * 0.5f) {
        a1 = ta - std::atan2(minY * bendDir, minX);
        a2 = minAngle * bendDir;
      } else {
        a1 = ta - std::atan2(maxY * bendDir, maxX);
        a2 = maxAngle * bendDir;
      }
    }
  }
  const float os = std::atan2(cy, cx) * s2;
  float rotation = parent.arotation;
  a1 = (a1 - os) * kIkRadDeg + os1 - rotation;
  if (a1 > 180)
    a1 -= 360;
  else if (a1 < -180)
    a1 += 360;
  parent.UpdateWorldTransformWith(px, py, rotation + a1 * alpha, sx, sy, 0, 0);
  rotation = child.arotation;
  a2 = ((a2 + os) * kIkRadDeg - child.ashearX) * s2 + os2 - rotation;
  if (a2 > 180)
    a2 -= 360;
  else if (a2 < -180)
    a2 += 360;
  child.UpdateWorldTransformWith(cx, cy, rotation + a2 * alpha, child.ascaleX, child.ascaleY,
                                 child.ashearX, child.ashearY);
}

IkConstraintTimeline::IkConstraintTimeline(int frameCount, int index)
    : Timeline(TimelineType::IkConstraint, kIkEntries, frameCount), constraintIndex(index) {
  // Property kind 14: after the animation's own kinds (skeleton_kit_animation.cpp), so an IK
  // constraint's timelines never share an id with a bone's or slot's.
  propertyIds.push_back(uint64_t(14) << 48 | static_cast<uint64_t>(index));
}

void IkConstraintTimeline::SetFrame(int frame, float time, float mix, float softness,
                                    int bendDirection, bool compress, bool stretch) {
  float* f = &frames[static_cast<size_t>(frame) * kIkEntries];
  f[0] = time;
  f[1] = mix;
  f[2] = softness;
  f[3] = static_cast<float>(bendDirection);
  f[4] = compress ? 1.0f : 0.0f;
  f[5] = stretch ? 1.0f : 0.0f;
}

void IkConstraintTimeline::Apply(Skeleton& skeleton, float, float time, EventList*, float alpha,
                                 MixBlend blend, MixDirection direction) const {
  IkConstraint& constraint = *skeleton.ikConstraints[constraintIndex];
  const IkConstraintData& setup = constraint.data;
  if (time < frames[0]) {
    if (blend == MixBlend::Setup) {
      constraint.SetToSetupPose();
    } else if (blend == MixBlend::First) {
      constraint.mix += (setup.mix - constraint.mix) * alpha;
      constraint.softness += (setup.softness - constraint.softness) * alpha;
      constraint.bendDirection = setup.bendDirection;
      constraint.compress = setup.compress;
      constraint.stretch = setup.stretch;
    }
    return;
  }
  const int i = Search(frames, time, kIkEntries);
  const float mix = CurveValue(time, i, 1), softness = CurveValue(time, i, 2);
  if (blend == MixBlend::Setup) {
    constraint.mix = setup.mix + (mix - setup.mix) * alpha;
    constraint.softness = setup.softness + (softness - setup.softness) * alpha;
    if (direction == MixDirection::Out) {
      constraint.bendDirection = setup.bendDirection;
      constraint.compress = setup.compress;
      constraint.stretch = setup.stretch;
      return;
    }
  } else {
    constraint.mix += (mix - constraint.mix) * alpha;
    constraint.softness += (softness - constraint.softness) * alpha;
    if (direction == MixDirection::Out) return;
  }
  constraint.bendDirection = frames[i + 3] < 0 ? -1 : 1;
  constraint.compress = frames[i + 4] != 0;
  constraint.stretch = frames[i + 5] != 0;
}

}  // namespace bw::kit
