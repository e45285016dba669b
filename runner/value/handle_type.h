#pragma once
// Handle (reference) values, kind 15: the payload is type code << 32 | index. Type codes carry
// their group in the high byte: 1 assets, 2 data structures, 4 live objects, 8 runtime resources.

#include <cstdint>

namespace bw {

struct HandleTypeEntry {
  const char* name;
  uint32_t code;
};

constexpr int HANDLE_TYPE_COUNT = 32;
constexpr uint32_t HANDLE_INSTANCE = 0x4000001;
constexpr uint32_t HANDLE_ASSET_BASE = 0x1000000;  // + asset type (0 object ... 13 tileset)
constexpr uint32_t HANDLE_SCRIPT = 0x1000005;
constexpr uint32_t ASSET_TYPE_INSTANCE = 14;         // compile-time asset type of an instance

}  // namespace bw

extern const bw::HandleTypeEntry HandleTypeTable[bw::HANDLE_TYPE_COUNT];

// The code of the first entry named exactly `name`, or -1.
int64_t HandleType_FromName(const char* name);
// The entry's name, or "unknown".
const char* HandleType_Name(uint32_t code);

namespace bw {

// The handle type code of a compile-time asset type.
inline uint32_t HandleType_FromAssetType(uint32_t assetType) {
  return assetType == ASSET_TYPE_INSTANCE ? HANDLE_INSTANCE : HANDLE_ASSET_BASE + assetType;
}
inline uint32_t RefTypeCode(int64_t payload) { return static_cast<uint32_t>(static_cast<uint64_t>(payload) >> 32); }
inline int32_t RefIndex(int64_t payload) { return static_cast<int32_t>(payload); }

}  // namespace bw
