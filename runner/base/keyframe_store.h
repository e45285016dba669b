#pragma once
// Keyframe stores: a track's (or a sequence's moments' and broadcast messages') keyframes in
// ascending frame order, each keyframe holding one key per channel in its channel map. The store
// answers the searches playback uses: the keyframes one step of the head crossed, the keyframe
// covering a position and a keyframe's effective length. Scripts see the list through the
// store's own "keyframes" member, an accessor over it. The stores and keyframes of each key class
// (which give them their script classes and that member), and the adding of a keyframe, which
// makes one of the store's key class, are runner/sequence/keyframe_kinds.h's.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "runner/base/sequence_objects.h"
#include "runner/value/heap/id_hash_map.h"

class CTrackKeyBase;

namespace bw {
// The stored hash of the sequence maps' integer keys: (key * 0x9E3779B1 + 1) & 0x7FFFFFFF, with
// 1 in place of 0 (which marks an empty slot) so that no key is lost.
struct SequenceKeyHash {
  static int32_t Of(int64_t key) {
    const auto h = static_cast<int32_t>((static_cast<uint32_t>(key) * 0x9E3779B1u + 1u) & 0x7FFFFFFFu);
    return h != 0 ? h : 1;
  }
};
using ChannelMapTable = RobinHoodIdMap<CTrackKeyBase*, SequenceKeyHash>;
}  // namespace bw
extern template class bw::RobinHoodIdMap<CTrackKeyBase*, bw::SequenceKeyHash>;

// A keyframe's channel -> key map. Walks visit the keys in slot order, which the hash fixes; the
// first key of a keyframe is the one in the lowest occupied slot.
class ChannelMap {
 public:
  explicit ChannelMap(int32_t capacity = 1);
  ChannelMap(ChannelMap&&) noexcept = default;
  ChannelMap& operator=(ChannelMap&&) noexcept = default;

  class Iterator {
   public:
    Iterator(const bw::ChannelMapTable* t, int32_t i) : t_(t), i_(i) { Skip(); }
    std::pair<int32_t, CTrackKeyBase*> operator*() const {
      const auto& e = t_->At(i_);
      return {static_cast<int32_t>(e.key), e.value};
    }
    Iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator!=(const Iterator& o) const { return i_ != o.i_; }

   private:
    void Skip() {
      while (i_ < t_->Capacity() && t_->At(i_).hash <= 0) ++i_;
    }
    const bw::ChannelMapTable* t_;
    int32_t i_;
  };
  Iterator begin() const { return Iterator(table_.get(), 0); }
  Iterator end() const { return Iterator(table_.get(), table_->Capacity()); }

  // A later key of the same channel replaces the earlier one.
  void Insert(int32_t channel, CTrackKeyBase* key) { table_->Insert(channel, key); }
  CTrackKeyBase* Find(int32_t channel) const { return table_->Find(channel); }
  int32_t Count() const { return table_->Count(); }
  int32_t Capacity() const { return table_->Capacity(); }
  // The key of the (n + 1)-th occupied slot in slot order, null past the last.
  CTrackKeyBase* NthInSlotOrder(int32_t n) const;
  CTrackKeyBase* First() const { return NthInSlotOrder(0); }
  // Empties the map and makes it again with the given capacity.
  void Reset(int32_t capacity);

 private:
  std::unique_ptr<bw::ChannelMapTable> table_;
};

// Object kind 15, script class "SequenceKeyframe".
class KeyframeBase : public CSequenceBaseClass {
 public:
  explicit KeyframeBase(int32_t type);
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  // Follows the keys' stamps (the keyframes of real and audio-effect keys follow their curves).
  void RefreshStamp() override;

  int32_t keyType;
  float frame = 0, length = 1;
  bool stretch = false, disabled = false;
  ChannelMap channelMap;
};

// Object kind 14, class "SequenceKeyframeStore", a plain extensible struct otherwise.
class IKeyframeStore : public CSequenceBaseClass {
 public:
  IKeyframeStore();

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void RefreshStamp() override;
  int32_t GetKeyframeCount() const { return static_cast<int32_t>(keyframes.size()); }
  // The key type number of the store's key class: the class of the keyframes added to it
  // (Sequence_AddKeyframe, runner/sequence/keyframe_kinds.h, which makes them).
  virtual int32_t KeyType() const = 0;

  // The keyframes one step of the head crossed, as up to two index ranges (first[i] .. last[i],
  // -1 for none) under a playback mode (0 once, 1 loop, 2 ping-pong). Length is the sequence's.
  bool FindKeyframesInRange(int32_t mode, float stepScale, float length, float from, float to,
                            float direction, int32_t first[2], int32_t last[2],
                            bool inclusiveEnds, bool wrapped) const;
  // One index range of the keyframes inside the window between a and b; for a backwards
  // window (a > b) outA receives the last index.
  bool FindKeyframesBetween(float a, float b, int32_t* outA, int32_t* outB, float direction,
                            bool inclusiveEnds, float end) const;
  // The keyframe that covers the position, -1 for none; the last keyframe also owns the
  // sequence's final position when its span ends there.
  int32_t FindKeyframeAt(float position, float end) const;
  // The keyframe's effective length (a stretched one lasts to the next keyframe or the end).
  float GetKeyframeLength(int32_t index, float end) const;

  KeyframeBase* At(int32_t i) const { return keyframes[static_cast<size_t>(i)]; }

  // Ascending frame order, no two with the same frame.
  std::vector<KeyframeBase*> keyframes;
};
