// Skins and the skeleton data's lookups (skeleton_kit_data.h). A skin keeps its attachments by
// slot index, then by name in insertion order; every lookup is a linear scan, used at load time
// and by script calls that name a slot, skin or animation.
#include "runner/sprite/skeleton_kit_data.h"

#include <algorithm>

#include "runner/sprite/skeleton_kit_animation.h"
#include "runner/sprite/skeleton_kit_ik.h"
#include "runner/sprite/skeleton_kit_skeleton.h"

namespace bw::kit {

void Skin::SetAttachment(int slotIndex, std::string_view name,
                         std::shared_ptr<Attachment> attachment) {
  if (slotIndex < 0) return;
  // Slots skipped over get empty lists: index 5 on an empty skin creates six.
  if (static_cast<size_t>(slotIndex) >= slots_.size()) slots_.resize(slotIndex + 1);
  for (Entry& entry : slots_[slotIndex]) {
    if (entry.name == name) {
      // Replacing in place keeps the entry's position and leaves one entry per name in a slot. The
      // skin's share of the old attachment is released, which destroys it if nothing else holds
      // it.
      entry.attachment = std::move(attachment);
      return;
    }
  }
  slots_[slotIndex].push_back(Entry{slotIndex, std::string(name), std::move(attachment)});
}

Attachment* Skin::GetAttachment(int slotIndex, std::string_view name) const {
  if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return nullptr;
  // The pointer returned carries no ownership, and an entry holding null looks the same as a
  // missing name.
  for (const Entry& entry : slots_[slotIndex])
    if (entry.name == name) return entry.attachment.get();
  return nullptr;
}

void Skin::AddSkin(const Skin& other) {
  for (BoneData* bone : other.bones)
    if (std::find(bones.begin(), bones.end(), bone) == bones.end()) bones.push_back(bone);
  // Attachments are shared, not cloned, and on a name clash within a slot the other skin's
  // attachment wins.
  for (const auto& list : other.slots_)
    for (const Entry& entry : list) SetAttachment(entry.slotIndex, entry.name, entry.attachment);
}

std::vector<Skin::Entry> Skin::Entries() const {
  std::vector<Entry> all;
  // The copies run in slot order and hold their own shares, so they stay valid if the skin changes
  // later.
  for (const auto& list : slots_) all.insert(all.end(), list.begin(), list.end());
  return all;
}

const std::vector<Skin::Entry>& Skin::SlotEntries(int slotIndex) const {
  // A static empty list gives the returned reference something lasting to refer to when the slot
  // has no list.
  static const std::vector<Entry> kNone;
  if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return kNone;
  return slots_[slotIndex];
}

void Skin::AttachAll(Skeleton& skeleton, const Skin& oldSkin) const {
  for (const auto& list : oldSkin.slots_) {
    for (const Entry& entry : list) {
      if (static_cast<size_t>(entry.slotIndex) >= skeleton.slots.size()) continue;
      Slot& slot = *skeleton.slots[entry.slotIndex];
      // Only slots still showing the old skin's attachment are switched, so anything set by other
      // means stays. If this skin has no entry of that name, the slot keeps the old attachment.
      if (slot.attachment != entry.attachment.get()) continue;
      if (Attachment* attachment = GetAttachment(entry.slotIndex, entry.name))
        slot.SetAttachment(attachment);
    }
  }
}

SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

namespace {
// Returns the list's raw pointer type; the first match wins, and the list keeps ownership.
template <typename List>
auto FindNamed(const List& list, std::string_view name) -> decltype(list[0].get()) {
  for (const auto& item : list)
    if (item->name == name) return item.get();
  return nullptr;
}
}  // namespace

BoneData* SkeletonData::FindBone(std::string_view name) const { return FindNamed(bones, name); }

SlotData* SkeletonData::FindSlot(std::string_view name) const { return FindNamed(slots, name); }

int SkeletonData::FindSlotIndex(std::string_view name) const {
  const SlotData* slot = FindSlot(name);
  // Returns the index stored in the slot data, not the position found. The -1 for an unknown name
  // can go straight to Skin: SetAttachment ignores it and GetAttachment returns null.
  return slot ? slot->index : -1;
}

Skin* SkeletonData::FindSkin(std::string_view name) const { return FindNamed(skins, name); }
EventData* SkeletonData::FindEvent(std::string_view name) const { return FindNamed(events, name); }
Animation* SkeletonData::FindAnimation(std::string_view name) const {
  return FindNamed(animations, name);
}
IkConstraintData* SkeletonData::FindIkConstraint(std::string_view name) const {
  return FindNamed(ikConstraints, name);
}

}  // namespace bw::kit
