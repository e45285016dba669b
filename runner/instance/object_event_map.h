#pragma once
// ObjectEventMap: an object type's events keyed by (event type << 32) | subtype, the subtype
// widened with its sign. The map never frees the events it holds: objects share them with their
// descendants.

#include <cstdint>

#include "runner/value/heap/id_hash_map.h"

class CEvent;

// The table is a private base: every change of it goes through the map's own forms below, which
// keep the step slots.
class ObjectEventMap : private bw::RobinHoodIdMap<CEvent*, bw::IdHashMixed64> {
  using Base = bw::RobinHoodIdMap<CEvent*, bw::IdHashMixed64>;

 public:
  using Base::At;
  using Base::Capacity;
  using Base::Contains;
  using Base::Count;
  using Base::Entry;
  using Base::SlotAt;

  static int64_t Key(int32_t type, int32_t subtype) {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(type)) << 32) |
           static_cast<int64_t>(subtype);
  }
  static int32_t KeyType(int64_t key) { return static_cast<int32_t>(key >> 32); }
  static int32_t KeySubtype(int64_t key) { return static_cast<int32_t>(key); }

  // The map's answers, with the step events (the begin step, the step and the end step) also
  // kept in slots of their own: every frame dispatches them to every instance that has them (an
  // instance with all three whose step runs its parent's asks four times), so their lookup is an
  // index instead of a probe. Whether a key is held at all (a stored null against none) is the
  // table's to say.
  CEvent* Find(int64_t key, bool* found = nullptr) const {
    if (const uint64_t s = StepSlot(key); s < kStepSlots && found == nullptr) return step_[s];
    return Base::Find(key, found);
  }
  void Insert(int64_t key, CEvent* value) {
    Base::Insert(key, value);
    if (const uint64_t s = StepSlot(key); s < kStepSlots) step_[s] = value;
  }
  void Remove(int64_t key) {
    Base::Remove(key);
    if (const uint64_t s = StepSlot(key); s < kStepSlots) step_[s] = nullptr;
  }
  void Clear() {
    Base::Clear();
    for (CEvent*& e : step_) e = nullptr;
  }

 private:
  static constexpr int32_t kStepType = 3;
  static constexpr uint64_t kStepSlots = 3;
  // The step subtype of a key of the step type, or kStepSlots or more for any other key.
  static uint64_t StepSlot(int64_t key) {
    return static_cast<uint64_t>(key) - static_cast<uint64_t>(Key(kStepType, 0));
  }

  CEvent* step_[kStepSlots] = {};
};

extern template class bw::RobinHoodIdMap<CEvent*, bw::IdHashMixed64>;
