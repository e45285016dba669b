// The motion built-ins: setting or adding motion, moving towards a point, snapping, wrapping
// around the room, bouncing, moving to or out of contact, a random free spot, and
// move_and_collide, which moves by a vector in steps and slides along what it meets.

#include <cmath>
#include <vector>

#include "runner/instance/collision_builtins.h"
#include "runner/instance/contact_motion.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/instance_placement.h"
#include "runner/base/instance.h"
#include "runner/io/random_gen.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/value_compare.h"

namespace bw {
namespace {

// Implements the script-callable motion functions, from thin wrappers that read arguments and pass
// them to the instance motion code to routines that work here: wrapping, random placement and
// stepped sliding movement. Each handler acts on self, the calling instance, and new positions are
// written through Instance_SetPosition. The handlers are private to this file and become callable
// once Instance_MotionBuiltinsRegister has entered them by name.
bool MotionRequireInstance(const CInstance* self) {
  if (self != nullptr && self->objectKind == OBJECT_KIND_INSTANCE) return true;
  Runtime_ReportError("current self is not an instance");
  return false;
}

// Gives each handler the one signature that the function table expects; the name becomes F_ plus
// the script name, as used in the registration below.
#define BW_MOTION_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
#define BW_UNUSED (void)result, (void)other, (void)argc

BW_MOTION_BUILTIN(motion_set) {
  BW_UNUSED;
  if (!MotionRequireInstance(self)) return;
  bw::Instance_SetDirection(self, Arg_GetFloat(args, 0));
  bw::Instance_SetSpeed(self, Arg_GetFloat(args, 1));
}
BW_MOTION_BUILTIN(motion_add) {
  BW_UNUSED;
  if (!MotionRequireInstance(self)) return;
  bw::Instance_AddMotion(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}
BW_MOTION_BUILTIN(move_towards_point) {
  BW_UNUSED;
  bw::Instance_MoveTowardsPoint(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                            Arg_GetFloat(args, 2));
}
BW_MOTION_BUILTIN(move_snap) {
  BW_UNUSED;
  bw::Instance_MoveSnap(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}
// In this pair and in the outside and bounce pairs below, the solid and all variants differ only
// in the last flag: false for solid, true for all.
BW_MOTION_BUILTIN(move_contact_solid) {
  BW_UNUSED;
  bw::Instance_MoveContact(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), false);
}
BW_MOTION_BUILTIN(move_contact_all) {
  BW_UNUSED;
  bw::Instance_MoveContact(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), true);
}
BW_MOTION_BUILTIN(move_outside_solid) {
  BW_UNUSED;
  bw::Instance_MoveOutside(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), false);
}
BW_MOTION_BUILTIN(move_outside_all) {
  BW_UNUSED;
  bw::Instance_MoveOutside(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), true);
}
BW_MOTION_BUILTIN(move_bounce_solid) {
  BW_UNUSED;
  bw::Instance_MoveBounce(self, Arg_GetBool(args, 0), false);
}
BW_MOTION_BUILTIN(move_bounce_all) {
  BW_UNUSED;
  bw::Instance_MoveBounce(self, Arg_GetBool(args, 0), true);
}

// One axis of move_wrap: strict tests on the position, not the box.
float MotionWrap(float v, float size, float margin) {
  // Wrapping shifts by the room size plus both margins. With size 100 and margin 10, -15 becomes
  // 105 and 115 becomes -5, while exactly -10 or 110 stays put. One shift is made per test, not a
  // full modulo.
  if (v < -margin) v = size + v + 2 * margin;
  if (v > size + margin) v = v - size - 2 * margin;
  return v;
}

BW_MOTION_BUILTIN(move_wrap) {
  BW_UNUSED;
  const bool horizontal = Arg_GetBool(args, 0), vertical = Arg_GetBool(args, 1);
  const float margin = Arg_GetFloat(args, 2);
  CRoom* room = g_currentRoom;
  if (room == nullptr || !MotionRequireInstance(self)) return;
  float nx = self->x, ny = self->y;
  if (horizontal) nx = MotionWrap(nx, static_cast<float>(room->width), margin);
  if (vertical) ny = MotionWrap(ny, static_cast<float>(room->height), margin);
  bw::Instance_SetPosition(self, nx, ny);
}

// A value drawn from [lower, upper), snapped down to the grid; false for an empty range.
bool RandomAxis(int32_t lower, int32_t upper, int32_t snap, float* out) {
  if (upper <= lower) return false;
  int32_t v = lower + static_cast<int32_t>(Random_IntBelow(upper - lower));
  // Floor is used because integer division rounds towards zero: with a snap of 16, -5 goes to -16
  // rather than 0. A snap of zero or less leaves the value as drawn.
  if (snap > 0) v = static_cast<int32_t>(std::floor(static_cast<double>(v) / snap)) * snap;
  *out = static_cast<float>(v);
  return true;
}

BW_MOTION_BUILTIN(move_random) {
  BW_UNUSED;
  CRoom* room = g_currentRoom;
  if (room == nullptr || !MotionRequireInstance(self)) return;
  double xl = 0, xu = room->width, yl = 0, yu = room->height;
  if (Sprite_Exists(self->spriteIndex) || Sprite_Exists(self->maskIndex)) {
    Instance_RefreshBoundingBox(self, true);
    // The range is narrowed by how far the box reaches from the position. In a room 640 wide, with
    // x at 100 and a box from 84 to 116, x is drawn from 16 up to, but not including, 624. The box
    // must be refreshed first for these distances to hold.
    xl = std::nearbyint(self->x - self->bboxLeft);
    xu = std::nearbyint(room->width + self->x - self->bboxRight);
    yl = std::nearbyint(self->y - self->bboxTop);
    yu = std::nearbyint(room->height + self->y - self->bboxBottom);
  }
  const int32_t hsnap = Arg_GetInt32(args, 0), vsnap = Arg_GetInt32(args, 1);
  // The search is bounded, so a crowded room cannot hang the game; after 100 occupied spots the
  // instance stays where it was.
  for (int tries = 0; tries < 100; ++tries) {
    float nx, ny;
    // An empty range leaves the instance where it is.
    if (!RandomAxis(static_cast<int32_t>(xl), static_cast<int32_t>(xu), hsnap, &nx) ||
        !RandomAxis(static_cast<int32_t>(yl), static_cast<int32_t>(yu), vsnap, &ny))
      return;
    if (bw::Instance_PlaceFree(self, nx, ny)) {
      bw::Instance_SetPosition(self, nx, ny);
      return;
    }
  }
}

// An explicit undefined counts as omitted, which lets a script skip one optional argument and
// still pass a later one.
bool Given(const RValue* args, int argc, int i) {
  return i < argc && args[i].Kind() != KIND_UNDEFINED;
}

BW_MOTION_BUILTIN(move_and_collide) {
  if (!(self != nullptr && self->objectKind == OBJECT_KIND_INSTANCE)) {
    Runtime_ReportError("Error:: move_and_collide::current self is not an instance");
    return;
  }
  std::vector<int64_t> met;
  // The array is built in the destructor, so each return after this point still yields a result,
  // empty if nothing was met. It refers to met, which is declared earlier and therefore outlives
  // it.
  struct Finish {  // the result array holds every distinct reference met, in order
    RValue& result;
    std::vector<int64_t>& met;
    ~Finish() {
      ScriptArray* a = Value_ResultSetNewArray(result, static_cast<int32_t>(met.size()));
      for (size_t i = 0; i < met.size(); ++i)
        Value_InitRef(&a->elements[i], static_cast<uint32_t>(static_cast<uint64_t>(met[i]) >> 32),
                static_cast<int32_t>(met[i] & 0xFFFFFFFF));
    }
  } finish{result, met};
  // A linear search keeps the order of first contact and drops repeats, as the same obstacle is
  // often hit by several probes.
  auto add = [&met](int64_t payload) {
    for (int64_t m : met)
      if (m == payload) return;
    met.push_back(payload);
  };

  const float dx = Arg_GetFloat(args, 0), dy = Arg_GetFloat(args, 1);
  const int32_t iterations = argc >= 4 && Given(args, argc, 3) ? Arg_GetInt32(args, 3) : 4;
  float xoff = 0, yoff = 0, maxX = -1, maxY = -1;
  if (argc >= 6) {
    if (Given(args, argc, 4)) xoff = Arg_GetFloat(args, 4);
    if (Given(args, argc, 5)) yoff = Arg_GetFloat(args, 5);
  }
  if (argc >= 8) {
    if (Given(args, argc, 6)) maxX = Arg_GetFloat(args, 6);
    if (Given(args, argc, 7)) maxY = Arg_GetFloat(args, 7);
  }
  // A negative or omitted maximum means no limit on that axis, and limits count only when both
  // argument positions are present.
  const bool limitX = argc >= 8 && maxX >= 0, limitY = argc >= 8 && maxY >= 0;

  RValue target = args[2];
  if (target.Kind() == KIND_REAL) {
    // Script keywords arrive as numbers: -1 becomes the caller's id, -2 the other instance's id,
    // and -4, no target, ends the call without moving.
    if (target.real == -1) target.real = self->id;
    else if (target.real == -2 && other != nullptr) target.real = other->id;
    else if (target.real == -4) return;
  }
  // An instance that already overlaps the target does not move, and the overlap is not added to
  // the result.
  if (Instance_PlaceMeetingTarget(self, self->x, self->y, target) != -1) return;
  // Also guards the division by len further down, which would be zero for a zero vector.
  if (std::fabs(dx) < MathEpsilon && std::fabs(dy) < MathEpsilon) return;

  const float x0 = self->x, y0 = self->y;
  // Limits are measured from the starting position, not the current one, so they bound the total
  // displacement however many steps are made.
  auto clampX = [&](float v) {
    if (!limitX) return v;
    if (v < x0 - maxX) return x0 - maxX;
    return std::min(v, x0 + maxX);
  };
  auto clampY = [&](float v) {
    if (!limitY) return v;
    if (v < y0 - maxY) return y0 - maxY;
    return std::min(v, y0 + maxY);
  };
  const bool slide = !(xoff == 0 && yoff == 0);
  float sx = 0, sy = 0;
  if (slide) {
    const float l = std::sqrt(xoff * xoff + yoff * yoff);
    sx = xoff / l;
    sy = yoff / l;
  }
  const float len = std::sqrt(dx * dx + dy * dy);
  const float ux = dx / len, uy = dy / len;
  float remaining = len;
  if (iterations <= 0) return;
  const float step = len / static_cast<float>(iterations);
  // An exclusive bound for the deflection factor k, shrinking by one per completed step: with 4
  // iterations the first step may try k from 1 to 4, the last only k = 1.
  int32_t tries = iterations + 1;

  // Moves there when nothing is met; else notes what was met.
  auto tryAt = [&](float px, float py) {
    // Clamping comes before the test, so the spot that is checked is exactly the one that would be
    // taken.
    px = clampX(px);
    py = clampY(py);
    const int64_t hit = Instance_PlaceMeetingTarget(self, px, py, target);
    if (hit == -1) {
      bw::Instance_SetPosition(self, px, py);
      return true;
    }
    add(hit);
    return false;
  };

  for (int32_t i = 0; i < iterations; ++i) {
    const float x = self->x, y = self->y;
    float d = step;
    if (step > remaining) {
      if (remaining <= 0) return;
      d = remaining;
    }
    if (tryAt(x + d * ux, y + d * uy)) {
      remaining -= d;
      tries -= 1;
      continue;
    }
    if (tries <= 1) return;
    // This is d divided by the square root of two, so a sideways deflection with k = 1 is a 45
    // degree turn of length d. Larger k leans further sideways and reaches further.
    const float h = 0.70710677f * d;
    bool moved = false;
    for (int32_t k = 1; k < tries && !moved; ++k) {
      const float kf = static_cast<float>(k);
      if (slide) {
        moved = tryAt(x + h * (ux + kf * sx), y + h * (uy + kf * sy));
      } else {
        // Without a given slide direction both perpendiculars are tried. Moving right with d = 2,
        // k = 1 tries (1.41, -1.41) first and (1.41, 1.41) only if that is blocked, so the order
        // decides which way a tie goes.
        moved = tryAt(x + h * (ux + kf * uy), y + h * (uy - kf * ux)) ||
                tryAt(x + h * (ux - kf * uy), y + h * (uy + kf * ux));
      }
      // A deflected move is charged k steps of the distance: with a length of 8, d = 2 and k = 3,
      // only 2 remain.
      if (moved) remaining -= kf * d;
    }
    if (!moved) return;
    tries -= 1;
  }
}

#undef BW_MOTION_BUILTIN
#undef BW_UNUSED

}  // namespace

void Instance_MotionBuiltinsRegister() {
  Function_Add("motion_set", F_motion_set, 2);
  Function_Add("motion_add", F_motion_add, 2);
  Function_Add("move_towards_point", F_move_towards_point, 3);
  Function_Add("move_snap", F_move_snap, 2);
  Function_Add("move_contact_solid", F_move_contact_solid, 2);
  Function_Add("move_contact_all", F_move_contact_all, 2);
  Function_Add("move_outside_solid", F_move_outside_solid, 2);
  Function_Add("move_outside_all", F_move_outside_all, 2);
  Function_Add("move_bounce_solid", F_move_bounce_solid, 1);
  Function_Add("move_bounce_all", F_move_bounce_all, 1);
  Function_Add("move_wrap", F_move_wrap, 3);
  Function_Add("move_random", F_move_random, 2);
  Function_Add("move_and_collide", F_move_and_collide, 5);
}

}  // namespace bw
