// A keyframe's channel map (runner/base/keyframe_store.h): its table, made and made again, and the
// walk of its keys in slot order.
#include <algorithm>
#include <memory>

#include "runner/base/keyframe_store.h"
#include "runner/value/heap/id_hash_map_impl.h"

template class bw::RobinHoodIdMap<CTrackKeyBase*, bw::SequenceKeyHash>;

ChannelMap::ChannelMap(int32_t capacity)
    : table_(std::make_unique<bw::ChannelMapTable>(std::max(capacity, 1))) {}

CTrackKeyBase* ChannelMap::NthInSlotOrder(int32_t n) const {
  if (n < 0) return nullptr;
  for (const auto& [channel, key] : *this) {
    if (n-- == 0) return key;
  }
  return nullptr;
}

void ChannelMap::Reset(int32_t capacity) {
  table_ = std::make_unique<bw::ChannelMapTable>(std::max(capacity, 1));
}
