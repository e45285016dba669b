#pragma once
// Handle (reference) values, kind 15: the payload is type code << 32 | index. Type codes carry
// their group in the high byte: 1 assets, 2 data structures, 4 live objects, 8 runtime resources.

#include <cstdint>

// The instance id counter: a new instance takes the counter plus 1, so an instance handle up to
// it names an id given out (runner/base/instance_id_map.h keeps the ids' map).
extern int32_t Instance_LastId;

namespace bw {

struct HandleTypeEntry {
  const char* name;
  uint32_t code;
};

constexpr int HANDLE_TYPE_COUNT = 32;

// Every handle kind, named once. An asset's kind is kHandleAssetGroup plus its asset type.
enum HandleKind : uint32_t {
  kHandleAssetGroup = 0x1000000,
  kHandleObject = 0x1000000,
  kHandleSprite = 0x1000001,
  kHandleSound = 0x1000002,
  kHandleRoom = 0x1000003,
  kHandlePath = 0x1000004,
  kHandleScript = 0x1000005,
  kHandleFont = 0x1000006,
  kHandleTimeline = 0x1000007,
  kHandleShader = 0x1000008,
  kHandleSequence = 0x1000009,
  kHandleAnimCurve = 0x100000A,
  kHandleParticleSystemResource = 0x100000B,
  kHandleTilemap = 0x100000C,
  kHandleTileset = 0x100000D,
  kHandleDataStructureGroup = 0x2000000,
  kHandleDsList = 0x2000001,
  kHandleDsMap = 0x2000002,
  kHandleDsGrid = 0x2000004,
  kHandleDsQueue = 0x2000008,
  kHandleDsStack = 0x2000010,
  kHandleDsPriority = 0x2000020,
  kHandleLiveObjectGroup = 0x4000000,
  kHandleInstance = 0x4000001,
  kHandleDbgRef = 0x4000002,
  kHandleParticleSystemInstance = 0x4000004,
  kHandleParticleEmitter = 0x4000008,
  kHandleParticleType = 0x4000010,
  kHandleResourceGroup = 0x8000000,
  kHandleBuffer = 0x8000001,
  kHandleVertexBuffer = 0x8000002,
  kHandleVertexFormat = 0x8000003,
  kHandleSurface = 0x8000004,
  kHandleTimeSource = 0x8000005,
  kHandleLayer = 0x8000006,
  kHandleFlexPanel = 0x8000007,
};

constexpr uint32_t ASSET_TYPE_INSTANCE = 14;         // compile-time asset type of an instance

}  // namespace bw

extern const bw::HandleTypeEntry HandleTypeTable[bw::HANDLE_TYPE_COUNT];

namespace bw {
// The code of the first entry named exactly `name`, or -1.
int64_t HandleType_FromName(const char* name);
// The entry's name, or "unknown".
const char* HandleType_Name(uint32_t code);

// The handle type code of a compile-time asset type.
inline uint32_t Value_HandleTypeFromAssetType(uint32_t assetType) {
  return assetType == ASSET_TYPE_INSTANCE ? kHandleInstance : kHandleAssetGroup + assetType;
}
inline uint32_t Value_RefTypeCode(int64_t payload) { return static_cast<uint32_t>(static_cast<uint64_t>(payload) >> 32); }
inline int32_t Value_RefIndex(int64_t payload) { return static_cast<int32_t>(payload); }

}  // namespace bw
