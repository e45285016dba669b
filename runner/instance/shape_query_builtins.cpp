// Shape tests and distances: whether a point lies in a rectangle, circle or triangle, how a
// rectangle relates to another rectangle, a circle or a triangle, and how far the calling
// instance's bounding box is from a point or from other instances. All results are reals.

#include <algorithm>
#include <cmath>

#include "runner/instance/game_group_families.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_iterator.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

#define BW_SHAPE_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
#define BW_SHAPE_UNUSED (void)self, (void)other, (void)argc

// The triangle test: points on the edges P1-P2 and P1-P3 are inside, points on P2-P3 outside,
// and a degenerate triangle contains nothing.
bool PointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3) {
  const double ex = x2 - x1, ey = y2 - y1, fx = x3 - x1, fy = y3 - y1, gx = px - x1, gy = py - y1;
  const double ee = ex * ex + ey * ey, ef = ex * fx + ey * fy, eg = ex * gx + ey * gy;
  const double ff = fx * fx + fy * fy, fg = fx * gx + fy * gy;
  const double k = 1.0 / (ee * ff - ef * ef);
  const double u = (ee * fg - ef * eg) * k;
  const double v = (ff * eg - ef * fg) * k;
  return u >= 0 && v >= 0 && u + v < 1;
}

BW_SHAPE_BUILTIN(point_in_rectangle) {
  BW_SHAPE_UNUSED;
  const float px = Arg_GetFloat(args, 0), py = Arg_GetFloat(args, 1);
  const float x1 = Arg_GetFloat(args, 2), y1 = Arg_GetFloat(args, 3);
  const float x2 = Arg_GetFloat(args, 4), y2 = Arg_GetFloat(args, 5);
  Value_ResultSetReal(result, x1 <= px && px <= x2 && y1 <= py && py <= y2 ? 1 : 0);
}

BW_SHAPE_BUILTIN(point_in_circle) {
  BW_SHAPE_UNUSED;
  const float px = Arg_GetFloat(args, 0), py = Arg_GetFloat(args, 1);
  const float cx = Arg_GetFloat(args, 2), cy = Arg_GetFloat(args, 3), r = Arg_GetFloat(args, 4);
  const float dx = px - cx, dy = py - cy;
  Value_ResultSetReal(result, std::sqrt(dx * dx + dy * dy) <= r ? 1 : 0);
}

BW_SHAPE_BUILTIN(point_in_triangle) {
  BW_SHAPE_UNUSED;
  double a[8];
  for (int i = 0; i < 8; ++i) a[i] = Arg_GetReal(args, i);
  Value_ResultSetReal(result, PointInTriangle(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]) ? 1 : 0);
}

BW_SHAPE_BUILTIN(rectangle_in_rectangle) {
  BW_SHAPE_UNUSED;
  float s[4], d[4];
  for (int i = 0; i < 4; ++i) s[i] = Arg_GetFloat(args, i);
  for (int i = 0; i < 4; ++i) d[i] = Arg_GetFloat(args, 4 + i);
  const float sl = std::min(s[0], s[2]), sr = std::max(s[0], s[2]);
  const float st = std::min(s[1], s[3]), sb = std::max(s[1], s[3]);
  const float dl = std::min(d[0], d[2]), dr = std::max(d[0], d[2]);
  const float dt = std::min(d[1], d[3]), db = std::max(d[1], d[3]);
  auto inX = [&](float x) { return dl <= x && x <= dr; };
  auto inY = [&](float y) { return dt <= y && y <= db; };
  const int corners = (inX(sl) && inY(st)) + (inX(sr) && inY(st)) + (inX(sr) && inY(sb)) + (inX(sl) && inY(sb));
  double r = 0;
  if (corners == 4) {
    r = 1;
  } else if (sl <= dr && dl <= sr && st <= db && dt <= sb) {
    r = 2;
  }
  Value_ResultSetReal(result, r);
}

BW_SHAPE_BUILTIN(rectangle_in_circle) {
  BW_SHAPE_UNUSED;
  const float x1 = Arg_GetFloat(args, 0), y1 = Arg_GetFloat(args, 1);
  const float x2 = Arg_GetFloat(args, 2), y2 = Arg_GetFloat(args, 3);
  const float cx = Arg_GetFloat(args, 4), cy = Arg_GetFloat(args, 5), radius = Arg_GetFloat(args, 6);
  const float r2 = radius * radius;
  // The corners are taken as passed, the first being the top-left one.
  const float nx = std::min(x2, std::max(x1, cx)), ny = std::min(y2, std::max(y1, cy));
  auto d2 = [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy); };
  double r = 0;
  if (d2(nx, ny) <= r2) {
    const bool all = d2(x1, y1) <= r2 && d2(x2, y1) <= r2 && d2(x2, y2) <= r2 && d2(x1, y2) <= r2;
    r = all ? 1 : 2;
  }
  Value_ResultSetReal(result, r);
}

BW_SHAPE_BUILTIN(rectangle_in_triangle) {
  BW_SHAPE_UNUSED;
  double a[10];
  for (int i = 0; i < 10; ++i) a[i] = Arg_GetReal(args, i);
  const double rx1 = a[0], ry1 = a[1], rx2 = a[2], ry2 = a[3];
  const double t[6] = {a[4], a[5], a[6], a[7], a[8], a[9]};
  const double corners[4][2] = {{rx1, ry1}, {rx2, ry1}, {rx2, ry2}, {rx1, ry2}};
  int inside = 0;
  for (const auto& c : corners) inside += PointInTriangle(c[0], c[1], t[0], t[1], t[2], t[3], t[4], t[5]);
  if (inside == 4) {
    Value_ResultSetReal(result, 1);
    return;
  }
  if (inside > 0) {
    Value_ResultSetReal(result, 2);
    return;
  }
  // No corner inside: a separating-axis test in single precision; touching counts as separated.
  float tx[3], ty[3], cxs[4], cys[4];
  for (int i = 0; i < 3; ++i) {
    tx[i] = static_cast<float>(t[2 * i]);
    ty[i] = static_cast<float>(t[2 * i + 1]);
  }
  for (int i = 0; i < 4; ++i) {
    cxs[i] = static_cast<float>(corners[i][0]);
    cys[i] = static_cast<float>(corners[i][1]);
  }
  const float axes[5][2] = {{0, 1},
                            {1, 0},
                            {-(ty[1] - ty[0]), tx[1] - tx[0]},
                            {-(ty[2] - ty[1]), tx[2] - tx[1]},
                            {-(ty[0] - ty[2]), tx[0] - tx[2]}};
  for (const auto& axis : axes) {
    float tMin = tx[0] * axis[0] + ty[0] * axis[1], tMax = tMin;
    for (int i = 1; i < 3; ++i) {
      const float p = tx[i] * axis[0] + ty[i] * axis[1];
      tMin = std::min(tMin, p);
      tMax = std::max(tMax, p);
    }
    float rMin = cxs[0] * axis[0] + cys[0] * axis[1], rMax = rMin;
    for (int i = 1; i < 4; ++i) {
      const float p = cxs[i] * axis[0] + cys[i] * axis[1];
      rMin = std::min(rMin, p);
      rMax = std::max(rMax, p);
    }
    if (tMin >= rMax || rMin >= tMax) {
      Value_ResultSetReal(result, 0);
      return;
    }
  }
  Value_ResultSetReal(result, 2);
}

// The distances measure from the caller's bounding box, so they need self to be an instance.
bool ShapeQueryRequireInstance(const CInstance* self) {
  if (self != nullptr && self->objectKind == OBJECT_KIND_INSTANCE) return true;
  Runtime_ReportError("current self is not an instance");
  return false;
}

BW_SHAPE_BUILTIN(distance_to_point) {
  BW_SHAPE_UNUSED;
  Value_ResultSetReal(result, 0);
  const double x = Arg_GetReal(args, 0), y = Arg_GetReal(args, 1);
  if (!ShapeQueryRequireInstance(self)) return;
  Instance_RefreshBoundingBox(self, true);
  const double gx = x < self->bboxLeft ? x - self->bboxLeft : x > self->bboxRight ? x - self->bboxRight : 0;
  const double gy = y < self->bboxTop ? y - self->bboxTop : y > self->bboxBottom ? y - self->bboxBottom : 0;
  Value_ResultSetReal(result, std::sqrt(gx * gx + gy * gy));
}

BW_SHAPE_BUILTIN(distance_to_object) {
  BW_SHAPE_UNUSED;
  constexpr float kFar = 1000000;
  Value_ResultSetReal(result, kFar);
  const int32_t target = Arg_GetInt32(args, 0);
  if (!ShapeQueryRequireInstance(self)) return;
  float best = kFar;
  InstanceIterator it;
  it.Begin(target, self, other, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current()) {
    if (inst->HasFlag(INSTANCE_DESTROYED | INSTANCE_DESTROY_DEFERRED | INSTANCE_DEACTIVATED)) continue;
    float d = kFar;
    if (inst != self) {
      Instance_RefreshBoundingBox(self, true);
      Instance_RefreshBoundingBox(inst, true);
      const float gx = std::max({0.0f, inst->bboxLeft - self->bboxRight, self->bboxLeft - inst->bboxRight});
      const float gy = std::max({0.0f, inst->bboxTop - self->bboxBottom, self->bboxTop - inst->bboxBottom});
      d = std::sqrt(gx * gx + gy * gy);
    }
    best = std::min(best, d);
  }
  Value_ResultSetReal(result, best);
}

}  // namespace
}  // namespace bw

void bw::Instance_ShapeBuiltinsRegister() {
  Function_Add("point_in_rectangle", bw::F_point_in_rectangle, 6);
  Function_Add("point_in_circle", bw::F_point_in_circle, 5);
  Function_Add("point_in_triangle", bw::F_point_in_triangle, 8);
  Function_Add("rectangle_in_rectangle", bw::F_rectangle_in_rectangle, 8);
  Function_Add("rectangle_in_circle", bw::F_rectangle_in_circle, 7);
  Function_Add("rectangle_in_triangle", bw::F_rectangle_in_triangle, 10);
  Function_Add("distance_to_point", bw::F_distance_to_point, 2);
  Function_Add("distance_to_object", bw::F_distance_to_object, 1);
}
