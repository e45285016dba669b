/*
 * Switches instances of the current room off and on for the script functions registered at the
 * bottom. A request picks its instances by walking the room's lists, by an iterator or by one of
 * two snapshots, filters them on their state flags and hands them to Instance_Deactivate or
 * Instance_Activate. The snapshots live in two vectors shared by all requests, so a returned
 * reference shows new contents after the next call of the same function. While the activation
 * queue is not empty, flags and lists may disagree; the flags decide and both lists are searched.
 */
#include "runner/instance/instance_activation.h"

#include "runner/instance/game_group_families.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/instance_selection.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/instance/instance_ties.h"

namespace bw {
namespace {

constexpr uint32_t kGoing = INSTANCE_DESTROYED | INSTANCE_DESTROY_DEFERRED;
// With all three bits clear an instance is active. With just the deactivated bit set it may come
// back; a destroyed bit beside it makes IsExactlyDeactivated fail, so a dying instance is not
// revived.
constexpr uint32_t kStates = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED;

bool IsActive(const CInstance* inst) { return (inst->instanceFlags & kStates) == 0; }
bool IsExactlyDeactivated(const CInstance* inst) { return (inst->instanceFlags & kStates) == INSTANCE_DEACTIVATED; }
bool IsGoing(const CInstance* inst) { return (inst->instanceFlags & kGoing) != 0; }
bool ChangesPending() { return !g_pendingLists.activation.empty(); }

// The snapshots keep their storage between requests, so a request allocates only when the room
// holds more instances than ever before. They are rebuilt on every request: the room's purge
// and room changes move instances without telling anyone, and a kept list could then name an
// instance that is gone.
std::vector<CInstance*> g_active;
std::vector<CInstance*> g_deactivated;

// Appends without clearing, so a snapshot can gather two lists in turn; the caller empties the
// vector first.
void InstanceActivationCollect(std::vector<CInstance*>& out, CInstance* head, bool (*keep)(const CInstance*)) {
  for (CInstance* inst = head; inst != nullptr; inst = inst->roomNext)
    if (keep(inst)) out.push_back(inst);
}

// The region with its right and bottom edges; touching edges count as inside.
struct Region {
  float left, top, right, bottom;
  bool inside;
  // With inside set, anything not wholly outside is selected; with it clear, just what is wholly
  // outside. For a region from 0 to 640, a box whose left edge is 640 is not outside, since 640 >
  // 640 is false.
  bool BoxSelected(const CInstance* inst) const {
    const bool outside = inst->bboxTop > bottom || top > inst->bboxBottom || inst->bboxLeft > right ||
                         left > inst->bboxRight;
    return inside != outside;
  }
  bool PointSelected(float x, float y) const {
    const bool outside = y > bottom || top > y || x > right || x < left;
    return inside != outside;
  }
};

// The script passes left, top, width, height and the inside flag; width and height become edges
// here. Left 650 with width 100 gives a right edge of 750.
Region ReadRegion(const RValue* args) {
  Region r;
  r.left = Arg_GetFloat(args, 0);
  r.top = Arg_GetFloat(args, 1);
  r.right = r.left + Arg_GetFloat(args, 2);
  r.bottom = r.top + Arg_GetFloat(args, 3);
  r.inside = Arg_GetBool(args, 4);
  return r;
}

void DeactivateRegionOf(CInstance* head, const Region& region) {
  // The link to the next instance is read after the deactivation, so this walk relies on
  // Instance_Deactivate leaving the room's lists alone.
  for (CInstance* inst = head; inst != nullptr; inst = inst->roomNext) {
    if (!IsActive(inst)) continue;
    Instance_RefreshBoundingBox(inst, true);
    if (region.BoxSelected(inst)) Instance_Deactivate(inst);
  }
}

void F_instance_deactivate_all(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const bool notMe = Arg_GetBool(args, 0);
  // The state is tested again because the snapshot was taken before the first deactivation.
  for (CInstance* inst : Instance_ActivationActiveSnapshot())
    if (IsActive(inst)) Instance_Deactivate(inst);
  // The caller goes down with the others and is brought back here, unless it is no instance or is
  // being destroyed.
  if (notMe && bw::Value_IsInstanceObject(self) && !IsGoing(self)) Instance_Activate(self);
}

void F_instance_deactivate_object(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  const int32_t target = Arg_GetInt32(args, 0);
  InstanceIterator it;
  it.Begin(target, self, other, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current())
    if (IsActive(inst)) Instance_Deactivate(inst);
}

void F_instance_deactivate_region(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const Region region = ReadRegion(args);
  const bool notMe = Arg_GetBool(args, 5);
  if (g_currentRoom != nullptr) {
    DeactivateRegionOf(g_currentRoom->firstActive, region);
    // Instances activated this step that have not moved to the active list yet.
    if (ChangesPending()) DeactivateRegionOf(g_currentRoom->firstDeactivated, region);
  }
  // Unlike in the function for all instances, the caller may have been missed by the region, so
  // its deactivated flag is checked first.
  if (notMe && bw::Value_IsInstanceObject(self) && !IsGoing(self) && self->HasFlag(INSTANCE_DEACTIVATED))
    Instance_Activate(self);
}

void F_instance_activate_all(RValue&, CInstance*, CInstance*, int, RValue*) {
  for (CInstance* inst : Instance_ActivationDeactivatedSnapshot()) {
    if (!IsExactlyDeactivated(inst)) continue;
    // Appending is harmless to the loop, which runs over the snapshot and not over the queue. The
    // queued entry also makes later snapshots search both lists.
    g_pendingLists.activation.push_back(inst);
    Instance_SetDeactivated(inst, false);
  }
}

void F_instance_activate_object(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  Instance_ActivateTarget(self, other, Arg_GetInt32(args, 0));
}

void F_instance_activate_region(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const Region region = ReadRegion(args);
  for (CInstance* inst : Instance_ActivationDeactivatedSnapshot()) {
    bool selected;
    if (Sprite_Exists(inst->spriteIndex) || Sprite_Exists(inst->maskIndex)) {
      // The tree is left alone (false): the box is wanted just for the selection of an instance
      // that is still deactivated.
      Instance_RefreshBoundingBox(inst, false);
      selected = region.BoxSelected(inst);
    } else {
      selected = region.PointSelected(inst->x, inst->y);
    }
    if (selected && !IsGoing(inst) && inst->HasFlag(INSTANCE_DEACTIVATED)) Instance_Activate(inst);
  }
}

}  // namespace

// Without a current room the result is empty. Callers that change instances while looping must not
// ask for this snapshot again inside the loop, as that would refill the vector under them.
const std::vector<CInstance*>& Instance_ActivationActiveSnapshot() {
  g_active.clear();
  if (g_currentRoom != nullptr) {
    InstanceActivationCollect(g_active, g_currentRoom->firstActive, IsActive);
    if (ChangesPending()) InstanceActivationCollect(g_active, g_currentRoom->firstDeactivated, IsActive);
  }
  return g_active;
}

const std::vector<CInstance*>& Instance_ActivationDeactivatedSnapshot() {
  g_deactivated.clear();
  if (g_currentRoom != nullptr) {
    if (ChangesPending()) InstanceActivationCollect(g_deactivated, g_currentRoom->firstActive, IsExactlyDeactivated);
    InstanceActivationCollect(g_deactivated, g_currentRoom->firstDeactivated, IsExactlyDeactivated);
  }
  return g_deactivated;
}

}  // namespace bw

void bw::Instance_ActivateTarget(CInstance* self, CInstance* other, int32_t target) {
  // These two targets skip the test for the deactivated flag that the other targets make.
  if (target == -1 || target == -2) {
    CInstance* inst = target == -1 ? self : other;
    if (bw::Value_IsInstanceObject(inst) && !bw::IsGoing(inst)) bw::Instance_Activate(inst);
    return;
  }
  // Ids start at 100000, so smaller values are left for object indices and -3. An id that is not
  // found does nothing.
  if (target >= 100000) {
    CInstance* inst = bw::Base_InstanceIdMapFind(target);
    if (inst != nullptr && !bw::IsGoing(inst) && inst->HasFlag(bw::INSTANCE_DEACTIVATED)) bw::Instance_Activate(inst);
    return;
  }
  for (CInstance* inst : bw::Instance_ActivationDeactivatedSnapshot()) {
    if (!bw::IsExactlyDeactivated(inst)) continue;
    if (target == -3 || bw::Instance_IsOfObject(inst, target)) bw::Instance_Activate(inst);
  }
}

void bw::Instance_ActivationBuiltinsRegister() {
  // The last number matches the arguments the function reads: 6 for the region call, whose notme
  // flag is argument 5.
  Function_Add("instance_deactivate_all", bw::F_instance_deactivate_all, 1);
  Function_Add("instance_deactivate_object", bw::F_instance_deactivate_object, 1);
  Function_Add("instance_deactivate_region", bw::F_instance_deactivate_region, 6);
  Function_Add("instance_activate_all", bw::F_instance_activate_all, 0);
  Function_Add("instance_activate_object", bw::F_instance_activate_object, 1);
  Function_Add("instance_activate_region", bw::F_instance_activate_region, 5);
}
