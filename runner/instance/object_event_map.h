#pragma once
// ObjectEventMap: an object type's events keyed by (event type << 32) | subtype, the subtype
// widened with its sign. The map never frees the events it holds: objects share them with their
// descendants.

#include <cstdint>

#include "runner/value/id_hash_map.h"

class CEvent;

class ObjectEventMap : public bw::RobinHoodIdMap<CEvent*, bw::IdHashMixed64> {
 public:
  static int64_t Key(int32_t type, int32_t subtype) {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(type)) << 32) |
           static_cast<int64_t>(subtype);
  }
  static int32_t KeyType(int64_t key) { return static_cast<int32_t>(key >> 32); }
  static int32_t KeySubtype(int64_t key) { return static_cast<int32_t>(key); }
};

extern template class bw::RobinHoodIdMap<CEvent*, bw::IdHashMixed64>;
