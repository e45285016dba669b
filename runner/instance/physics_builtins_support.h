#pragma once
// What the physics built-in families share: the current world and the calling instance's body
// with their standard reports, and the walk over a target's usable instances.

#include "runner/base/instance.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_world.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"

namespace bw::physics_builtins {

inline constexpr const char* kNoWorld = "The current room does not have a physics world representation";
inline constexpr const char* kNoBody = "The instance does not have an associated physics representation";

// The current world, or null after reporting kNoWorld.
inline PhysicsWorld* WorldOrReport() {
  PhysicsWorld* w = Instance_PhysicsWorldCurrent();
  if (w == nullptr) Runtime_ReportError("%s", kNoWorld);
  return w;
}
// The calling instance's body, or null after reporting kNoBody.
inline PhysicsBody* BodyOrReport(CInstance* self) {
  PhysicsBody* b = self != nullptr && self->objectKind == OBJECT_KIND_INSTANCE ? self->physicsBody : nullptr;
  if (b == nullptr || b->body == nullptr) {
    Runtime_ReportError("%s", kNoBody);
    return nullptr;
  }
  return b;
}
// Calls fn for every instance of the target that is not destroyed, deactivated or pending
// destruction.
template <typename Fn>
void ForEachUsable(int32_t target, CInstance* self, CInstance* other, Fn fn) {
  InstanceIterator it;
  it.Begin(target, self, other, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current()) {
    if (inst->HasFlag(INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED)) continue;
    fn(inst);
  }
}

}  // namespace bw::physics_builtins

#define BW_PHYSICS_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
#define BW_PHYSICS_UNUSED (void)result, (void)self, (void)other, (void)argc, (void)args
