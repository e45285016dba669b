#pragma once
// Stand-in until runner/room builds the layers: the layer and element records, the building of
// a started room's layers (nothing is built) and what the layer effect built-ins reach of them.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/value/rvalue.h"

struct CRoom;
class CInstance;
class IBuffer;

// A room's layers (CRoom::firstLayer, ascending depth) and their elements, with the fields
// room_get_info reads. Nothing builds them yet; tests fill them.
namespace bw {
struct RoomLayerEffectParam {
  std::string name;
  int32_t type = 1;              // 1 float, 2 integer, 3 byte flag, 4 text
  std::vector<double> numbers;   // values of types 1 to 3 (and of unknown types: their count)
  std::vector<std::string> texts;  // values of type 4
};
struct RoomLayerEffectInfo {
  std::string typeName;
  bool singleLayerOnly = false;
  std::vector<RoomLayerEffectParam> params;
};
}  // namespace bw
struct LayerElement {
  int32_t kind = 0;  // 1 background, 2 instance, 3 old tiles, 4 sprite, 5 tilemap, 6 particle
                     // system, 7 tile, 8 sequence, 9 text
  int32_t id = 0;
  bool hasName = false;
  std::string name;
  // The asset the element shows (sprite, tileset, particle system id, sequence, font) or, for
  // an instance element, the instance id.
  int32_t asset = -1;
  bool visible = true, htiled = false, vtiled = false, stretch = false, wrap = false;
  int32_t speedType = 0, blend = 0xFFFFFF, width = 0, height = 0, dataMask = 0;
  int32_t xo = 0, yo = 0;
  uint32_t alignment = 0;  // horizontal in the low byte, vertical in the next
  float x = 0, y = 0, xscale = 1, yscale = 1, angle = 0, alpha = 1;
  float imageIndex = 0, imageSpeed = 1, headPosition = 0;
  float xorigin = 0, yorigin = 0, charSpacing = 0, lineSpacing = 0;
  float frameWidth = 0, frameHeight = 0;
  std::string text;
  std::vector<uint8_t> tileData;  // run-length coded tile words
  bool foreground = false;
  float animationFrame = 0;          // tilemaps
  std::vector<uint32_t> cells;       // a tilemap's tile words, row by row (width x height)
  uint32_t tileMask = 0xFFFFFFFFu;
  LayerElement* next = nullptr;
};
struct RoomLayer {
  int32_t id = 0;
  int32_t depth = 0;
  float xoffset = 0, yoffset = 0, hspeed = 0, vspeed = 0;
  bool visible = true;
  std::string name;
  RValue beginScript{}, endScript{}, effect{};  // real 0 until set
  bool effectEnabled = false, effectToBeEnabled = false;
  const bw::RoomLayerEffectInfo* effectInfo = nullptr;
  int32_t shaderIndex = -1;
  bool autoCreated = false;
  LayerElement* firstElement = nullptr;
  RoomLayer* next = nullptr;
  // Stores an effect value on the layer (undefined clears it).
  void SetEffect(const RValue& value);
  // The layer's values and its background, tilemap, sprite and tile elements in a saved game
  // state (room_layer_state.cpp).
  void SaveState(IBuffer* buffer);
};

namespace bw {
// Builds the layers of a started room; ends those of a room left.
void RoomLayers_BuildForRoom(CRoom* room);
void RoomLayers_EndRoom(CRoom* room);
}  // namespace bw

// The room the layer built-ins act on: the current room.
CRoom* Layer_GetTargetRoom();
// First in depth order, case ignored; null when none (or without a room).
RoomLayer* RoomLayers_FindLayerByName(CRoom* room, const char* name);
RoomLayer* RoomLayers_FindLayerById(CRoom* room, int32_t id);
// Whether the current room has that layer; an instance joins or leaves its layer (only its
// on-a-layer flag 0x400 is kept until instance elements are built).
bool RoomLayer_Exists(int32_t layerId);
void RoomLayer_RemoveInstance(CInstance* inst);
void RoomLayer_AddInstance(CInstance* inst, int32_t layerId);
namespace bw {
// Test support: a new layer placed in the room's list by depth.
RoomLayer* RoomLayers_AddForTests(CRoom* room, int32_t id, const char* name, int32_t depth);
// Every layer of the room freed with its elements.
void RoomLayers_DestroyAll(CRoom* room);
// An instance put on a layer: the one its layer id names or one at its depth / the given one
// (only its on-a-layer flag is kept); its element refiled after an activation change (nothing).
void RoomLayers_AddInstance(CRoom* room, CInstance* inst);
void RoomLayers_AddInstanceToLayer(CRoom* room, RoomLayer* layer, CInstance* inst);
void RoomLayers_RefreshInstanceElement(CRoom* room, CInstance* inst);
// A layer written by RoomLayer::SaveState read back and filed in the room by depth; false when
// the state ends early.
bool RoomLayers_ReadLayerState(CRoom* room, IBuffer* buffer);
}  // namespace bw
