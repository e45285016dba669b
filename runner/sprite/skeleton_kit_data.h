#pragma once
// Setup data of the skeleton kit, shared read-only by every skeleton made from it: bones, slots,
// skins (attachments per slot and name), events and animations, with lookups by name.
//
// Invariants: the data owns everything it lists (unique_ptr), and every pointer between its
// records (a bone's parent, a slot's bone, a skin's bones) points into the same data, so a
// SkeletonData must outlive every Skeleton and AnimationState made from it. Indexes are positions
// in the data's vectors. Units: lengths and positions in skeleton units (the JSON's, y up before
// Bone::SetYDown), angles in degrees, times in seconds. The lookups are linear scans by name:
// they are for loading and script calls, not per frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner/sprite/skeleton_kit_attachments.h"
#include "runner/sprite/skeleton_kit_color.h"

namespace bw::kit {

class Animation;
class Skeleton;
struct IkConstraintData;

// Which of its parent's world transform a bone inherits: everything, only the position, or all
// but rotation and reflection or scale (the bone keeps its own).
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale,
                           NoScaleOrReflection };
enum class BlendMode { Normal = 0, Additive = 1, Multiply = 2, Screen = 3 };

struct BoneData {
  int index = 0;  // position in SkeletonData::bones; a parent's index is always lower
  std::string name;
  BoneData* parent = nullptr;  // null for a root; the reader finds parents only among earlier bones
  float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  TransformMode transformMode = TransformMode::Normal;
  bool skinRequired = false;  // active only while the skin lists the bone (Skin::bones)
  Color color{0.61f, 0.61f, 0.61f, 1};  // an editor's display colour; not drawn
};

struct SlotData {
  int index = 0;
  std::string name;
  BoneData* boneData = nullptr;
  Color color;
  Color darkColor{0, 0, 0, 0};
  bool hasDarkColor = false;
  std::string attachmentName;  // setup attachment; empty: none
  BlendMode blendMode = BlendMode::Normal;
};

// An event's defaults, which each key of an event timeline may override.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  std::string audioPath;
  float volume = 1, balance = 0;
};

// One key of an event timeline: the event data and the values this key gives.
struct Event {
  const EventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  bool hasString = false;  // the key gave its own string
  float volume = 1, balance = 0;
};

class Skin {
 public:
  struct Entry {
    int slotIndex;
    std::string name;
    std::shared_ptr<Attachment> attachment;
  };

  explicit Skin(std::string_view name) : name(name) {}
  // Adds or replaces the attachment of (slot, name).
  void SetAttachment(int slotIndex, std::string_view name, std::shared_ptr<Attachment> attachment);
  Attachment* GetAttachment(int slotIndex, std::string_view name) const;
  // Every attachment and bone of `other` joins this skin (attachments are shared); skins list no
  // constraints.
  void AddSkin(const Skin& other);
  // Every (slot index, name, attachment) entry, grouped by slot index.
  std::vector<Entry> Entries() const;
  // Entries of one slot (empty when none).
  const std::vector<Entry>& SlotEntries(int slotIndex) const;
  // Slots of the skeleton that show an attachment of `oldSkin` take this skin's attachment of
  // the same name (a skin change keeps what the animation keyed).
  void AttachAll(Skeleton& skeleton, const Skin& oldSkin) const;

  std::string name;
  std::vector<BoneData*> bones;  // bones that need this skin to be active

 private:
  std::vector<std::vector<Entry>> slots_;  // by slot index
};

class SkeletonData {
 public:
  SkeletonData();
  ~SkeletonData();
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  BoneData* FindBone(std::string_view name) const;
  SlotData* FindSlot(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;
  Skin* FindSkin(std::string_view name) const;
  EventData* FindEvent(std::string_view name) const;
  Animation* FindAnimation(std::string_view name) const;
  IkConstraintData* FindIkConstraint(std::string_view name) const;

  std::string name, version, hash, imagesPath, audioPath;
  float x = 0, y = 0, width = 0, height = 0, fps = 30;
  std::vector<std::unique_ptr<BoneData>> bones;  // parents before children
  std::vector<std::unique_ptr<SlotData>> slots;  // setup draw order
  std::vector<std::unique_ptr<Skin>> skins;
  Skin* defaultSkin = nullptr;
  std::vector<std::unique_ptr<EventData>> events;
  std::vector<std::unique_ptr<Animation>> animations;
  std::vector<std::unique_ptr<IkConstraintData>> ikConstraints;
};

}  // namespace bw::kit
