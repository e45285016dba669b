// Posed skeletons of the skeleton kit (skeleton_kit_skeleton.h): bone world transforms in each
// transform mode, slots and their attachments, skins, and the per-frame world update with the IK
// constraints. The world update runs once a frame for every skeleton instance and allocates
// nothing (its scratch, moved_, is sized once at construction).
#include "runner/sprite/skeleton_kit_skeleton.h"

#include <algorithm>
#include <cmath>

#include "runner/sprite/skeleton_kit_ik.h"

namespace bw::kit {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegRad = kPi / 180.0f;
constexpr float kRadDeg = 180.0f / kPi;

// Process-wide: the runner turns it on before it poses a skeleton (drawing, collisions), since its
// room space is y down; the kit's own tests pose y up.
bool g_yDown = false;

float CosDeg(float degrees) { return std::cos(degrees * kDegRad); }
float SinDeg(float degrees) { return std::sin(degrees * kDegRad); }

bool IsVertexAttachment(const Attachment* attachment) {
  switch (attachment->type) {
    case AttachmentType::BoundingBox:
    case AttachmentType::Mesh:
    case AttachmentType::LinkedMesh:
    case AttachmentType::Path:
    case AttachmentType::Clipping:
      return true;
    default:
      return false;
  }
}

}  // namespace

Bone::Bone(BoneData& data, Skeleton& skeleton, Bone* parent)
    : data(data), skeleton(skeleton), parent(parent) {
  SetToSetupPose();
}

void Bone::SetYDown(bool yDown) { g_yDown = yDown; }
bool Bone::IsYDown() { return g_yDown; }

void Bone::UpdateWorldTransform() {
  UpdateWorldTransformWith(x, y, rotation, scaleX, scaleY, shearX, shearY);
}

void Bone::UpdateWorldTransformWith(float px, float py, float prot, float psx, float psy,
                                    float pshx, float pshy) {
  ax = px;
  ay = py;
  arotation = prot;
  ascaleX = psx;
  ascaleY = psy;
  ashearX = pshx;
  ashearY = pshy;
  const float sx = skeleton.scaleX;
  const float sy = skeleton.scaleY * (g_yDown ? -1.0f : 1.0f);

  if (parent == nullptr) {
    const float rotationY = prot + 90 + pshy;
    a = CosDeg(prot + pshx) * psx * sx;
    b = CosDeg(rotationY) * psy * sx;
    c = SinDeg(prot + pshx) * psx * sy;
    d = SinDeg(rotationY) * psy * sy;
    worldX = px * sx + skeleton.x;
    worldY = py * sy + skeleton.y;
    return;
  }

  float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
  worldX = pa * px + pb * py + parent->worldX;
  worldY = pc * px + pd * py + parent->worldY;

  switch (data.transformMode) {
    case TransformMode::Normal: {
      const float rotationY = prot + 90 + pshy;
      const float la = CosDeg(prot + pshx) * psx, lb = CosDeg(rotationY) * psy;
      const float lc = SinDeg(prot + pshx) * psx, ld = SinDeg(rotationY) * psy;
      a = pa * la + pb * lc;
      b = pa * lb + pb * ld;
      c = pc * la + pd * lc;
      d = pc * lb + pd * ld;
      return;
    }
    case TransformMode::OnlyTranslation: {
      const float rotationY = prot + 90 + pshy;
      a = CosDeg(prot + pshx) * psx;
      b = CosDeg(rotationY) * psy;
      c = SinDeg(prot + pshx) * psx;
      d = SinDeg(rotationY) * psy;
      break;
    }
    case TransformMode::NoRotationOrReflection: {
      float s = pa * pa + pc * pc, prx;
      if (s > 0.0001f) {
        s = std::fabs(pa * pd - pb * pc) / s;
        pa /= sx;
        pc /= sy;
        pb = pc * s;
        pd = pa * s;
        prx = std::atan2(pc, pa) * kRadDeg;
      } else {
        pa = 0;
        pc = 0;
        prx = 90 - std::atan2(pd, pb) * kRadDeg;
      }
      const float rx = prot + pshx - prx, ry = prot + pshy - prx + 90;
      const float la = CosDeg(rx) * psx, lb = CosDeg(ry) * psy;
      const float lc = SinDeg(rx) * psx, ld = SinDeg(ry) * psy;
      a = pa * la - pb * lc;
      b = pa * lb - pb * ld;
      c = pc * la + pd * lc;
      d = pc * lb + pd * ld;
      break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
      // The parent's rotation is kept but its scale is taken out: its axes, turned by the bone's
      // rotation, are normalised to unit length (the reflection kept or dropped by the mode).
      const float cosine = CosDeg(prot), sine = SinDeg(prot);
      float za = (pa * cosine + pb * sine) / sx;
      float zc = (pc * cosine + pd * sine) / sy;
      float s = std::sqrt(za * za + zc * zc);
      if (s > 0.00001f) s = 1 / s;
      za *= s;
      zc *= s;
      s = std::sqrt(za * za + zc * zc);
      if (data.transformMode == TransformMode::NoScale &&
          (pa * pd - pb * pc < 0) != ((sx < 0) != (sy < 0)))
        s = -s;
      const float r = kPi / 2 + std::atan2(zc, za);
      const float zb = std::cos(r) * s, zd = std::sin(r) * s;
      const float la = CosDeg(pshx) * psx, lb = CosDeg(90 + pshy) * psy;
      const float lc = SinDeg(pshx) * psx, ld = SinDeg(90 + pshy) * psy;
      a = za * la + zb * lc;
      b = za * lb + zb * ld;
      c = zc * la + zd * lc;
      d = zc * lb + zd * ld;
      break;
    }
  }
  a *= sx;
  b *= sx;
  c *= sy;
  d *= sy;
}

void Bone::SetToSetupPose() {
  x = data.x;
  y = data.y;
  rotation = data.rotation;
  scaleX = data.scaleX;
  scaleY = data.scaleY;
  shearX = data.shearX;
  shearY = data.shearY;
}

float Bone::GetWorldRotationX() const { return std::atan2(c, a) * kRadDeg; }
float Bone::GetWorldRotationY() const { return std::atan2(d, b) * kRadDeg; }
float Bone::GetWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::GetWorldScaleY() const { return std::sqrt(b * b + d * d); }

void Bone::WorldToLocal(float wx, float wy, float* localX, float* localY) const {
  const float det = a * d - b * c;
  const float invDet = det != 0 ? 1 / det : 0;
  const float px = wx - worldX, py = wy - worldY;
  *localX = px * d * invDet - py * b * invDet;
  *localY = py * a * invDet - px * c * invDet;
}

Slot::Slot(SlotData& data, Bone& bone) : data(data), bone(bone) {
  color = data.color;
  darkColor = data.darkColor;
  hasDarkColor = data.hasDarkColor;
}

// The deform stays only when both attachments take the same deform keys (a linked mesh and its
// parent): a deform sized for other vertices must not be read with these.
void Slot::SetAttachment(Attachment* newAttachment) {
  if (newAttachment == attachment) return;
  if (newAttachment == nullptr || attachment == nullptr || !IsVertexAttachment(newAttachment) ||
      !IsVertexAttachment(attachment) ||
      static_cast<VertexAttachment*>(newAttachment)->deformAttachment !=
          static_cast<VertexAttachment*>(attachment)->deformAttachment) {
    deform.clear();
  }
  attachment = newAttachment;
}

void Slot::SetToSetupPose() {
  color = data.color;
  if (hasDarkColor) darkColor = data.darkColor;
  if (data.attachmentName.empty()) {
    SetAttachment(nullptr);
  } else {
    attachment = nullptr;
    SetAttachment(bone.skeleton.GetAttachment(data.index, data.attachmentName));
  }
}

Skeleton::Skeleton(SkeletonData& skeletonData) : data(skeletonData) {
  bones.reserve(data.bones.size());
  for (const auto& boneData : data.bones) {
    Bone* parent = nullptr;
    if (boneData->parent != nullptr) parent = bones[boneData->parent->index].get();
    bones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
    if (parent) parent->children.push_back(bones.back().get());
  }
  slots.reserve(data.slots.size());
  drawOrder.reserve(data.slots.size());
  for (const auto& slotData : data.slots) {
    Bone& bone = *bones[slotData->boneData->index];
    slots.push_back(std::make_unique<Slot>(*slotData, bone));
    drawOrder.push_back(slots.back().get());
  }
  for (const auto& ik : data.ikConstraints)
    ikConstraints.push_back(std::make_unique<IkConstraint>(*ik, *this));
  for (const auto& ik : ikConstraints) ikOrder_.push_back(ik.get());
  // By order; equal orders keep the data's order.
  for (size_t i = 1; i < ikOrder_.size(); ++i)
    for (size_t j = i; j > 0 && ikOrder_[j]->data.order < ikOrder_[j - 1]->data.order; --j)
      std::swap(ikOrder_[j], ikOrder_[j - 1]);
  moved_.assign(bones.size(), 0);
  UpdateActive();
  for (auto& slot : slots) slot->SetToSetupPose();
}

Skeleton::~Skeleton() = default;

// Parents come before children in `bones`, so one pass settles every bone's parent first.
void Skeleton::UpdateActive() {
  for (auto& bone : bones) {
    bool active = !bone->data.skinRequired;
    if (!active && skin != nullptr) {
      for (BoneData* required : skin->bones)
        if (required == &bone->data) active = true;
    }
    // A bone is active only when its parent is.
    if (bone->parent && !bone->parent->active) active = false;
    bone->active = active;
  }
}

void Skeleton::UpdateWorldTransform() {
  for (auto& bone : bones)
    if (bone->active) bone->UpdateWorldTransform();
  for (IkConstraint* ik : ikOrder_) {
    bool active = ik->target->active;
    for (const Bone* bone : ik->bones) active = active && bone->active;
    if (!active || ik->mix == 0) continue;
    ik->Apply();
    // Bones below the turned ones follow them (parents come before children).
    std::fill(moved_.begin(), moved_.end(), 0);
    size_t first = bones.size();
    for (const Bone* bone : ik->bones) {
      moved_[bone->data.index] = 1;
      first = std::min(first, static_cast<size_t>(bone->data.index));
    }
    for (size_t i = first + 1; i < bones.size(); ++i) {
      Bone& bone = *bones[i];
      if (moved_[i] || bone.parent == nullptr || !moved_[bone.parent->data.index]) continue;
      moved_[i] = 1;
      if (bone.active) bone.UpdateWorldTransform();
    }
  }
}

IkConstraint* Skeleton::FindIkConstraint(std::string_view name) const {
  for (const auto& ik : ikConstraints)
    if (ik->data.name == name) return ik.get();
  return nullptr;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (auto& bone : bones) bone->SetToSetupPose();
  for (auto& ik : ikConstraints) ik->SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots.size(); ++i) {
    drawOrder[i] = slots[i].get();
    slots[i]->SetToSetupPose();
  }
}

Bone* Skeleton::FindBone(std::string_view name) const {
  for (const auto& bone : bones)
    if (bone->data.name == name) return bone.get();
  return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) const {
  for (const auto& slot : slots)
    if (slot->data.name == name) return slot.get();
  return nullptr;
}

int Skeleton::FindSlotIndex(std::string_view name) const {
  const Slot* slot = FindSlot(name);
  return slot ? slot->data.index : -1;
}

// Null keeps what the slots show (the attachments stay owned by the skins that hold them); the
// active bones are settled again, since skin-required bones follow the skin.
void Skeleton::SetSkin(Skin* newSkin) {
  if (newSkin == skin) return;
  if (newSkin != nullptr) {
    if (skin != nullptr) {
      newSkin->AttachAll(*this, *skin);
    } else {
      for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = *slots[i];
        if (slot.data.attachmentName.empty()) continue;
        if (Attachment* attachment =
                newSkin->GetAttachment(static_cast<int>(i), slot.data.attachmentName))
          slot.SetAttachment(attachment);
      }
    }
  }
  skin = newSkin;
  UpdateActive();
}

bool Skeleton::SetSkinByName(std::string_view name) {
  Skin* found = data.FindSkin(name);
  if (found == nullptr) return false;
  SetSkin(found);
  return true;
}

// A linear search of the skin's slot entries, then the default skin's: for skin changes and
// script calls, not per frame.
Attachment* Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
  if (name.empty()) return nullptr;
  if (skin != nullptr) {
    if (Attachment* attachment = skin->GetAttachment(slotIndex, name)) return attachment;
  }
  if (data.defaultSkin != nullptr) return data.defaultSkin->GetAttachment(slotIndex, name);
  return nullptr;
}

Attachment* Skeleton::GetAttachment(std::string_view slotName, std::string_view name) const {
  const int index = data.FindSlotIndex(slotName);
  return index < 0 ? nullptr : GetAttachment(index, name);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view name) {
  Slot* slot = FindSlot(slotName);
  if (slot == nullptr) return false;
  if (name.empty()) {
    slot->SetAttachment(nullptr);
    return true;
  }
  Attachment* attachment = GetAttachment(slot->data.index, name);
  if (attachment == nullptr) return false;
  slot->SetAttachment(attachment);
  return true;
}

}  // namespace bw::kit
