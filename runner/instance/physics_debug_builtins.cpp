// The debug-drawing built-ins and the ray cast.

#include <cfloat>

#include "runner/instance/physics_builtins.h"
#include "runner/instance/physics_builtins_support.h"
#include "runner/instance/physics_debug_render.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

namespace bw {

using namespace physics_builtins;

namespace {

// Draws the calling instance's physics shapes and casts a ray against chosen targets. The ray cast
// gathers target ids, walks the instances of each target and asks their bodies for a fraction and
// a normal along the ray. AppendHit turns a hit into a struct and adds it to the result array,
// either as each hit is found or once at the end for the nearest. Nothing is written to the result
// without a hit, so a miss leaves it as it was passed in.
struct PhysicsDebugHit {
  CInstance* inst = nullptr;
  b2Vec2 normal{0, 0};
  float fraction = 0;
};

void AppendHit(RValue& result, CInstance* self, const PhysicsDebugHit& hit, double x1, double y1, double x2, double y2) {
  RValue record;
  record.flags = 0;
  RValue_InitNewStruct(&record);
  Struct_InitPlain(record.obj);
  // The struct is rooted while its fields are filled and until the result array holds it; the pop
  // at the end must stay paired with this push.
  GCRoots_Push(record.obj);
  record.obj->SetReal("normalX", hit.normal.x, 0);
  record.obj->SetReal("normalY", hit.normal.y, 0);
  // The hit point is interpolated from the caller's own coordinates, so no scale is involved: x1 =
  // 100, x2 = 300 and fraction 0.25 give 150.
  record.obj->SetReal("hitpointX", (x2 - x1) * hit.fraction + x1, 0);
  record.obj->SetReal("hitpointY", (y2 - y1) * hit.fraction + y1, 0);
  record.obj->SetReal("fraction", hit.fraction, 0);
  record.obj->SetReal("instance", hit.inst->id, 0);
  // The first hit goes to index 0 because the result is not an array yet; later hits go to the
  // current length, which appends.
  const int32_t index = result.Kind() == KIND_ARRAY && result.arr != nullptr ? result.arr->length : 0;
  RValue_SetIndexed(&result, &record, self, index);
  GCRoots_Pop(1);
}

}  // namespace

BW_PHYSICS_BUILTIN(physics_draw_debug) {
  BW_PHYSICS_UNUSED;
  PhysicsWorld* w = WorldOrReport();
  if (w == nullptr || self == nullptr || self->objectKind != OBJECT_KIND_INSTANCE) return;
  Instance_PhysicsBodyDrawDebug(w, self);
}

BW_PHYSICS_BUILTIN(physics_raycast) {
  BW_PHYSICS_UNUSED;
  if (Instance_PhysicsWorldCurrent() == nullptr) {
    Runtime_ReportError("physics_raycast() %s", kNoWorld);
    return;
  }
  if (argc < 5) {
    Runtime_ReportError("physics_raycast() :: must have at least 5 parameters");
    return;
  }
  const double x1 = Arg_GetReal(args, 0), y1 = Arg_GetReal(args, 1);
  const double x2 = Arg_GetReal(args, 2), y2 = Arg_GetReal(args, 3);
  // The two optional arguments keep their defaults, nearest hit only and fraction 1, when they are
  // absent or passed as undefined.
  const bool allHits = argc >= 6 && args[5].Kind() != KIND_UNDEFINED && Arg_GetBool(args, 5);
  const float maxFraction =
      argc >= 7 && args[6].Kind() != KIND_UNDEFINED ? static_cast<float>(Arg_GetReal(args, 6)) : 1.0f;
  std::vector<int32_t> targets;
  if (args[4].Kind() == KIND_ARRAY) {
    if (const ScriptArray* a = args[4].arr)
      for (int32_t i = 0; i < a->length; ++i) targets.push_back(Arg_GetInt32(a->elements, i));
  } else {
    targets.push_back(Arg_GetInt32(args, 4));
  }
  double best = DBL_MAX;
  PhysicsDebugHit closest;
  for (int32_t target : targets) {
    InstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current()) {
      if (inst->objectKind != OBJECT_KIND_INSTANCE) break;
      constexpr uint32_t kGone = INSTANCE_DESTROYED | INSTANCE_DESTROY_DEFERRED;
      if ((inst->instanceFlags & kGone) == kGone) break;
      if (inst->physicsBody == nullptr || inst->physicsBody->body == nullptr) continue;
      PhysicsDebugHit hit{inst};
      if (!inst->physicsBody->RayCast(static_cast<float>(x1), static_cast<float>(y1),
                                      static_cast<float>(x2), static_cast<float>(y2), maxFraction,
                                      &hit.normal, &hit.fraction))
        continue;
      // In all-hits mode best stays at DBL_MAX, so hits come out in walk order, not by distance.
      // In nearest mode a tie keeps the earlier hit.
      if (hit.fraction >= best) continue;
      if (allHits) {
        AppendHit(result, self, hit, x1, y1, x2, y2);
      } else {
        best = hit.fraction;
        closest = hit;
      }
    }
  }
  if (!allHits && closest.inst != nullptr) AppendHit(result, self, closest, x1, y1, x2, y2);
}

}  // namespace bw
