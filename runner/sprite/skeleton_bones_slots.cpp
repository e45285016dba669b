// Bones and slots of a skeleton state for scripts: bone setup data and pose through ds_maps, slot
// colour, alpha and attachment, and the slot list. Room-space values are corrected for the
// instance's rotation, which drawing applies only to finished vertices.
//
// Script calls, main thread only. A bone the skeleton lacks, or a ds_map that does not exist,
// gives false and changes nothing; keys absent from a map passed in leave the matching value as
// it is.
#include <algorithm>
#include <cmath>

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "runner/ds/ds_tables.h"
#include "runner/base/instance.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

// Stores the number of the map's entry for the key into *out when the key is present.
bool DsMap_ReadFloat(CDS_Dictionary* map, const char* key, float* out) {
  // The null test sits in the lookup itself, so a missing map and a missing key end in the same
  // false return.
  const DsMapEntry* e = map != nullptr ? map->FindText(key) : nullptr;
  // Leaving *out alone here is what lets the setters pass the bone's own field as the target: an
  // absent key keeps the present value.
  if (e == nullptr) return false;
  *out = static_cast<float>(bw::RValue_ToReal(&e->value));
  return true;
}

// (wx, wy) rotated about (X, Y) by `degrees` of image angle taken negatively.
void Rotate(double degrees, double X, double Y, double wx, double wy, double* ox, double* oy) {
  // The sign is flipped because room y grows downwards. With 90 degrees, c is 0 and s is -1, so a
  // point one to the right of (X, Y) lands at (X, Y - 1), one above it on screen.
  const double a = -degrees * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  *ox = c * (wx - X) - s * (wy - Y) + X;
  *oy = s * (wx - X) + c * (wy - Y) + Y;
}

}  // namespace
}  // namespace bw

bool SkeletonState::GetBoneData(const char* bone, int32_t map) {
  bw::DsLock lock;
  bw::kit::Bone* b = skeleton != nullptr && bone != nullptr ? skeleton->FindBone(bone) : nullptr;
  CDS_Dictionary* m = bw::DsMap_Get(map);
  if (b == nullptr || m == nullptr) return false;
  const bw::kit::BoneData& d = b->data;
  // Cleared only after both lookups have succeeded, so a failed call leaves the script's map as it
  // was.
  m->Clear();
  m->AddKeyValue("length", d.length, nullptr);
  m->AddKeyValue("x", d.x, nullptr);
  m->AddKeyValue("y", d.y, nullptr);
  m->AddKeyValue("angle", d.rotation, nullptr);
  m->AddKeyValue("xscale", d.scaleX, nullptr);
  m->AddKeyValue("yscale", d.scaleY, nullptr);
  // A root bone still gets the key, with an empty text. GetBoneState differs: it leaves the key
  // out for a root.
  m->AddKeyValue("parent", 0, d.parent != nullptr ? d.parent->name.c_str() : "");
  return true;
}

// Takes the keys GetBoneData writes, except "parent", which is not read: the hierarchy cannot be
// changed this way.
bool SkeletonState::SetBoneData(const char* bone, int32_t map) {
  bw::DsLock lock;
  bw::kit::Bone* b = skeleton != nullptr && bone != nullptr ? skeleton->FindBone(bone) : nullptr;
  CDS_Dictionary* m = bw::DsMap_Get(map);
  if (b == nullptr || m == nullptr) return false;
  // Setup data belongs to the sprite: every instance of it sees the change.
  bw::kit::BoneData& d = b->data;
  bw::DsMap_ReadFloat(m, "length", &d.length);
  bw::DsMap_ReadFloat(m, "x", &d.x);
  bw::DsMap_ReadFloat(m, "y", &d.y);
  bw::DsMap_ReadFloat(m, "angle", &d.rotation);
  bw::DsMap_ReadFloat(m, "xscale", &d.scaleX);
  bw::DsMap_ReadFloat(m, "yscale", &d.scaleY);
  return true;
}

// Mixes two spaces in one map: x, y, angle and the scales are the bone's local pose, while the
// world keys are turned by the instance's image angle about the skeleton's position.
bool SkeletonState::GetBoneState(CInstance* inst, const char* bone, int32_t map) {
  bw::DsLock lock;
  bw::kit::Bone* b = skeleton != nullptr && bone != nullptr ? skeleton->FindBone(bone) : nullptr;
  CDS_Dictionary* m = bw::DsMap_Get(map);
  if (b == nullptr || m == nullptr) return false;
  // Without an instance the angle is 0, which makes Rotate return the point unchanged.
  const double imageAngle = inst != nullptr ? inst->angle : 0.0;
  double wx, wy;
  bw::Rotate(imageAngle, skeleton->x, skeleton->y, b->worldX,
                                          b->worldY, &wx, &wy);
  m->Clear();
  m->AddKeyValue("x", b->x, nullptr);
  m->AddKeyValue("y", b->y, nullptr);
  m->AddKeyValue("angle", b->rotation, nullptr);
  m->AddKeyValue("xscale", b->scaleX, nullptr);
  m->AddKeyValue("yscale", b->scaleY, nullptr);
  m->AddKeyValue("worldX", wx, nullptr);
  m->AddKeyValue("worldY", wy, nullptr);
  // Rotate turns positions by the negative image angle, so directions must lose the same angle to
  // stay in step with worldX and worldY.
  m->AddKeyValue("worldAngleX", b->GetWorldRotationX() - imageAngle, nullptr);
  m->AddKeyValue("worldAngleY", b->GetWorldRotationY() - imageAngle, nullptr);
  m->AddKeyValue("worldScaleX", b->GetWorldScaleX(), nullptr);
  m->AddKeyValue("worldScaleY", b->GetWorldScaleY(), nullptr);
  m->AddKeyValue("appliedAngle", b->arotation, nullptr);
  if (b->parent != nullptr) m->AddKeyValue("parent", 0, b->parent->data.name.c_str());
  return true;
}

// Rotation and scale are written straight to the local pose. Position can come as local x and y or
// as worldX and worldY, and a world position that differs from the bone's present one wins.
bool SkeletonState::SetBoneState(CInstance* inst, const char* bone, int32_t map) {
  bw::DsLock lock;
  bw::kit::Bone* b = skeleton != nullptr && bone != nullptr ? skeleton->FindBone(bone) : nullptr;
  CDS_Dictionary* m = bw::DsMap_Get(map);
  if (b == nullptr || m == nullptr) return false;
  bw::DsMap_ReadFloat(m, "angle", &b->rotation);
  bw::DsMap_ReadFloat(m, "xscale", &b->scaleX);
  bw::DsMap_ReadFloat(m, "yscale", &b->scaleY);
  const double imageAngle = inst != nullptr ? inst->angle : 0.0;
  double wx, wy;
  bw::Rotate(imageAngle, skeleton->x, skeleton->y, b->worldX,
                                          b->worldY, &wx, &wy);
  // Seeded with the present room position, so a map that holds just one of the two world keys
  // moves the bone along that axis alone.
  float fx = static_cast<float>(wx), fy = static_cast<float>(wy);
  bw::DsMap_ReadFloat(m, "worldX", &fx);
  bw::DsMap_ReadFloat(m, "worldY", &fy);
  double ux, uy;
  // Undoes the image rotation, since b->worldX and b->worldY are kept without it.
  bw::Rotate(-imageAngle, skeleton->x, skeleton->y, fx, fy, &ux,
                                          &uy);
  // The tolerance absorbs the rounding of the trip through float and two rotations. A map filled
  // by GetBoneState with only "x" edited returns the same world position, so "x" is taken; if
  // worldX was moved by 5, the map's "x" and "y" are ignored.
  if (std::fabs(ux - b->worldX) <= 0.01 && std::fabs(uy - b->worldY) <= 0.01) {
    bw::DsMap_ReadFloat(m, "x", &b->x);
    bw::DsMap_ReadFloat(m, "y", &b->y);
  } else {
    const bw::kit::Bone* space = b->parent != nullptr ? b->parent : b;
    float lx, ly;
    // A child's x and y are relative to its parent, so the wanted world point has to go through
    // the parent's inverse transform before it is stored.
    space->WorldToLocal(static_cast<float>(ux), static_cast<float>(uy), &lx, &ly);
    b->x = lx;
    b->y = ly;
  }
  return true;
}

float SkeletonState::GetSlotAlpha(const char* slot) const {
  const bw::kit::Slot* s = skeleton != nullptr && slot != nullptr ? skeleton->FindSlot(slot) : nullptr;
  return s != nullptr ? s->color.a : 1.0f;
}

// Packs the colour with red in the low byte and the top byte set to 0xFF whatever the slot's
// alpha. For r 1, g 0.5, b 0 the result is 0xFF007FFF, since 127.5 is cut to 127.
uint32_t SkeletonState::GetSlotColour(const char* slot) const {
  const bw::kit::Slot* s = skeleton != nullptr && slot != nullptr ? skeleton->FindSlot(slot) : nullptr;
  if (s == nullptr) return 0xFFFFFFFFu;
  // A copy, so clamping does not alter the slot. It must come before the packing, where a channel
  // above 1 would spill into the neighbouring byte.
  bw::kit::Color c = s->color;
  c.Clamp();
  return 0xFF000000u | uint32_t(static_cast<int32_t>(c.b * 255)) << 16 |
         uint32_t(static_cast<int32_t>(c.g * 255)) << 8 | uint32_t(static_cast<int32_t>(c.r * 255));
}

// Unpacks the layout GetSlotColour makes. The top byte is ignored and the slot's own alpha is
// passed back in, so colour and alpha can be set independently.
void SkeletonState::SetSlotColour(const char* slot, uint32_t colour) {
  bw::kit::Slot* s = skeleton != nullptr && slot != nullptr ? skeleton->FindSlot(slot) : nullptr;
  if (s == nullptr) return;
  s->color.Set(static_cast<float>(colour & 0xFF) / 255.0f,
               static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
               static_cast<float>((colour >> 16) & 0xFF) / 255.0f, s->color.a);
  s->color.Clamp();
}

void SkeletonState::SetSlotAlpha(const char* slot, float alpha) {
  bw::kit::Slot* s = skeleton != nullptr && slot != nullptr ? skeleton->FindSlot(slot) : nullptr;
  if (s == nullptr) return;
  s->color.a = alpha;
  s->color.Clamp();
}

// The pointer belongs to the attachment's name string, so it must not be kept beyond the life of
// that attachment.
const char* SkeletonState::GetSlotAttachmentName(const char* slot) const {
  const bw::kit::Slot* s = skeleton != nullptr && slot != nullptr ? skeleton->FindSlot(slot) : nullptr;
  return s != nullptr && s->attachment != nullptr ? s->attachment->name.c_str() : "";
}

// Appends one entry per slot to what the list already holds. Each entry is the number of a newly
// created ds_map, stored as a plain real.
void SkeletonState::ListSlotStates(int32_t list) const {
  CDS_List* l = bw::DsList_Get(list);
  if (l == nullptr || skeleton == nullptr) return;
  for (const auto& s : skeleton->slots) {
    const char* attachment =
        s->attachment != nullptr ? s->attachment->name.c_str() : "(none)";
    // The triples are key, number and text. The values here are texts, so the numbers are just
    // fillers.
    const int32_t map =
        bw::DsMap_CreateFromTriples(3, "name", 0.0, s->data.name.c_str(), "bone", 0.0,
                                    s->bone.data.name.c_str(), "attachment", 0.0, attachment);
    RValue v;
    v.flags = 0;
    bw::RValue_InitReal(&v, map);
    l->Add(&v);
  }
}
