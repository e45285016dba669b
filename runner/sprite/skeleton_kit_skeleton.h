#pragma once
// A posed skeleton of the skeleton kit: bones with local pose and world transform, slots with
// colour, attachment and deform, the draw order and the skin. Posing and world transforms never
// allocate.
//
// Invariants: a Skeleton holds references into its SkeletonData (which must outlive it) and owns
// its bones, slots and constraints; bones[i] poses data.bones[i] and slots[i] data.slots[i], so
// indexes are shared with the data. One skeleton per instance, used on the main thread only; the
// y-down switch is process-wide, and the runner turns it on before it poses.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "runner/sprite/skeleton_kit_color.h"
#include "runner/sprite/skeleton_kit_data.h"

namespace bw::kit {

class IkConstraint;
class Skeleton;

class Bone {
 public:
  Bone(BoneData& data, Skeleton& skeleton, Bone* parent);

  // Whether world transforms use a downward y axis (the skeleton's scaleY is negated); one switch
  // for every skeleton.
  static void SetYDown(bool yDown);
  static bool IsYDown();

  // World transform from the local pose.
  void UpdateWorldTransform();
  void UpdateWorldTransformWith(float x, float y, float rotation, float scaleX, float scaleY,
                                float shearX, float shearY);
  void SetToSetupPose();

  float GetWorldRotationX() const;  // degrees
  float GetWorldRotationY() const;
  float GetWorldScaleX() const;
  float GetWorldScaleY() const;
  // World position to the bone's local coordinates, and back.
  void WorldToLocal(float worldX, float worldY, float* localX, float* localY) const;

  BoneData& data;
  Skeleton& skeleton;
  Bone* parent;
  std::vector<Bone*> children;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;  // local pose
  // The pose the last world transform used (the IK solvers start from it, not from the local
  // pose the animation left).
  float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
  // The world transform: world = [a b; c d] * local + (worldX, worldY), with the skeleton's
  // position and scale (and the y-down flip) folded in.
  float a = 1, b = 0, worldX = 0, c = 0, d = 1, worldY = 0;
  // False while the bone needs a skin (skinRequired) that the skeleton does not show, or its
  // parent is inactive: its world transform is then left as it was, and IK over it is skipped.
  bool active = true;
};

class Slot {
 public:
  Slot(SlotData& data, Bone& bone);
  Attachment* GetAttachment() const { return attachment; }
  // Shows the attachment (null: nothing); the deform is dropped unless the new attachment takes
  // the same deform keys.
  void SetAttachment(Attachment* attachment);
  void SetToSetupPose();

  SlotData& data;
  Bone& bone;
  Color color;
  Color darkColor{0, 0, 0, 0};
  bool hasDarkColor = false;
  // Shown attachment, owned by a skin of the data (through its shared_ptr); null shows nothing.
  Attachment* attachment = nullptr;
  int attachmentState = 0;  // used by the animation state while applying
  // What a deform timeline gave the attachment: the vertex positions themselves for an unweighted
  // attachment, offsets added to each bone's vertex for a weighted one; empty: the attachment's
  // own vertices.
  std::vector<float> deform;
};

class Skeleton {
 public:
  explicit Skeleton(SkeletonData& data);
  ~Skeleton();
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  // World transforms of every bone, then the IK constraints in their order (each re-poses the
  // bones below the ones it turned).
  void UpdateWorldTransform();
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();

  IkConstraint* FindIkConstraint(std::string_view name) const;
  Bone* GetRootBone() const { return bones.empty() ? nullptr : bones[0].get(); }
  Bone* FindBone(std::string_view name) const;
  Slot* FindSlot(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;

  // Skin changes: slots showing an attachment of the old skin take the new skin's attachment of
  // the same name; with no old skin, each slot shows its setup attachment from the new skin.
  void SetSkin(Skin* skin);
  bool SetSkinByName(std::string_view name);  // false, skin unchanged, when no skin has the name
  // The attachment of (slot, name) from the skin, else from the data's default skin.
  Attachment* GetAttachment(int slotIndex, std::string_view name) const;
  Attachment* GetAttachment(std::string_view slotName, std::string_view name) const;
  // Shows the named attachment (empty name: nothing); false when slot or attachment is missing.
  bool SetAttachment(std::string_view slotName, std::string_view name);
  void Update(float delta) { time += delta; }

  SkeletonData& data;
  std::vector<std::unique_ptr<Bone>> bones;
  std::vector<std::unique_ptr<Slot>> slots;
  std::vector<Slot*> drawOrder;  // the slots back to front; points into `slots`
  std::vector<std::unique_ptr<IkConstraint>> ikConstraints;  // in the data's order
  Skin* skin = nullptr;
  Color color;
  float time = 0;  // seconds, advanced by Update
  // Applied at the root of every world transform: the instance's scale and position.
  float scaleX = 1, scaleY = 1;
  float x = 0, y = 0;

 private:
  void UpdateActive();
  std::vector<IkConstraint*> ikOrder_;  // by constraint order
  std::vector<uint8_t> moved_;          // per bone, while re-posing below a constraint
};

}  // namespace bw::kit
