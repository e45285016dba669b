#pragma once
// Room layers and their typed elements: the layer record, the element header and one record
// per element kind, the layer's own values (its defaults, script and effect values and the
// collector proxy that keeps them alive: layer_script_values.cpp), the layer target room and the
// lookups in a room's layers (layer_lookups.cpp). The pools, the routines that add, move and
// remove layers and elements, and the instances on layers are runner/layers; layers built from
// room data, copied and instantiated are runner/room/layer_room_data.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/vx_object.h"

struct CRoom;
class CInstance;
class IBuffer;
struct RoomLayer;

enum LayerElementKind : int32_t {
  kElementBackground = 1,
  kElementInstance = 2,
  kElementOldTiles = 3,  // reserved: nothing makes one
  kElementSprite = 4,
  kElementTilemap = 5,
  kElementParticleSystem = 6,
  kElementTile = 7,
  kElementSequence = 8,
  kElementText = 9,
};

// The header every element kind shares. Names either point into the game data image (room
// data) or are owned copies (ownsName).
struct LayerElement {
  int32_t kind = 0;
  int32_t id = -1;
  bool instantiated = false;
  bool ownsName = false;
  const char* name = nullptr;
  RoomLayer* layer = nullptr;
  LayerElement* next = nullptr;
  LayerElement* prev = nullptr;
};

struct BackgroundData {
  bool visible = true, foreground = false;
  int32_t sprite = -1;
  bool htiled = false, vtiled = false;
  float xscale = 1, yscale = 1;
  bool stretch = false;
  uint32_t blend = 0xFFFFFFFFu;
  float alpha = 1, imageIndex = 0, imageSpeed = 1;
  int32_t speedType = 0;  // 1: image speed per game frame; otherwise per second
};

struct BackgroundElement : LayerElement {
  BackgroundData* data = nullptr;  // owned
};

struct InstanceElement : LayerElement {
  int32_t instanceId = -1;
  CInstance* instance = nullptr;  // null while unbound
};

struct OldTilesElement : LayerElement {};

struct SpriteElement : LayerElement {
  int32_t sprite = -1;
  float headPosition = 0, headDirection = 1, imageIndex = 0, imageSpeed = 1;
  int32_t speedType = 0;
  float xscale = 1, yscale = 1, angle = 0;
  uint32_t blend = 0xFFFFFFFFu;
  float alpha = 1, x = 0, y = 0;
};

// The most cells a tilemap holds (256 MB of words): larger sizes from data are damaged, from
// scripts refused.
constexpr int64_t kMaxTilemapCells = int64_t{1} << 26;

// A grid of tile words. Cells either lie run-length coded in the game data image (`packed`,
// with the bytes left up to the end of its chunk) or are the element's own block (`cells`).
struct TilemapElement : LayerElement {
  int32_t tileset = -1;
  float x = 0, y = 0;
  int32_t width = 0, height = 0;
  float frame = 0;
  uint32_t* cells = nullptr;  // owned, width x height words, row-major
  const uint8_t* packed = nullptr;
  uint32_t packedLength = 0;
  uint32_t mask = 0x7FFFFFFFu;

  bool HasCells() const { return cells != nullptr || packed != nullptr; }
};

struct ParticleSystemElement : LayerElement {
  int32_t system = -1, asset = -1;
  float xscale = 1, yscale = 1, angle = 0;
  uint32_t blend = 0xFFFFFFu;
  float alpha = 1, x = 0, y = 0;
};

struct TileElement : LayerElement {
  bool visible = false;
  int32_t sprite = -1;
  float x = 0, y = 0;
  int32_t width = 0, height = 0;
  float xscale = 1, yscale = 1, reserved = 0;
  uint32_t blend = 0xFFFFFFFFu;
  float alpha = 1;
  int32_t left = 0, top = 0;
};

struct SequenceElement : LayerElement {
  int32_t sequence = -1, instance = -1;
  float speedScale = 1;
  int32_t speedType = 0;
  float xscale = 1, yscale = 1, angle = 0;
  uint32_t blend = 0xFFFFFFFFu;
  float alpha = 1, x = 0, y = 0, headPosition = 0;
  uint64_t changeFlags = 0;
};

struct TextElement : LayerElement {
  float x = 0, y = 0;
  int32_t font = -1;
  float xscale = 1, yscale = 1, angle = 0;
  uint32_t blend = 0xFFFFFFu;
  float alpha = 1, xorigin = 0, yorigin = 0;
  const char* text = nullptr;
  bool ownsText = false;
  uint32_t alignment = 0;  // horizontal in bits 0-7, vertical in bits 8-15
  float charSpacing = 0, lineSpacing = 0, frameWidth = -1, frameHeight = -1;
  bool wrap = false;
};

// The effect a layer starts with, read from room data.
struct LayerEffectParam {
  std::string name;
  int32_t type = 1;  // 1 floats, 4 texts
  std::vector<float> numbers;
  std::vector<std::string> texts;
};
struct LayerEffectInfo {
  std::string typeName;
  bool singleLayerOnly = true;
  std::vector<LayerEffectParam> params;
};

// Keeps the objects a layer's script and effect values hold alive for the collector.
class Layer_GCProxy : public VxObjectBase {
 public:
  explicit Layer_GCProxy(RoomLayer* layer);
  ~Layer_GCProxy() override = default;
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;
  RoomLayer* layer;
};
namespace bw {
void LayerProxy_Release(Layer_GCProxy* proxy);
}  // namespace bw

struct RoomLayer {
  int32_t id = -1;
  int32_t depth = 0;
  float xoffset = 0, yoffset = 0, hspeed = 0, vspeed = 0;
  bool visible = true;
  bool destroying = false;
  int32_t savedViewport[4] = {0, 0, 0, 0};
  int32_t savedCamera = -1;
  // The saved camera's view rectangle and angle (x, y, width, height, angle): the pass points
  // that camera at the port area, and the camera must look where it did once the layer is drawn.
  float savedCameraArea[5] = {0, 0, 0, 0, 0};
  bool autoCreated = false;
  int32_t drawPassBits = 1;  // 1 ordinary, 2 view-port space ("gui_layer"), 4 "gui_gui_layer"
  const char* name = nullptr;
  bool ownsName = false;
  RValue beginScript, endScript;  // real -1: none
  bool effectEnabled = true, effectToBeEnabled = true;
  RValue effect;  // undefined: none
  LayerEffectInfo* effectInfo = nullptr;  // owned
  int32_t shaderIndex = -1;
  int32_t particleSystem = -1;
  LayerElement* firstElement = nullptr;
  LayerElement* lastElement = nullptr;
  int32_t elementCount = 0;
  RoomLayer* next = nullptr;
  RoomLayer* prev = nullptr;
  Layer_GCProxy* proxy = nullptr;

  RoomLayer();
  // The defaults of a pooled layer (values released, owned parts freed by the caller first).
  void Reset();

  // ---- script values (layer_script_values.cpp) ----
  // Script values: numbers, methods and script references; anything else is reported with the
  // built-in's name. The effect value is stored without a check.
  void SetBeginScript(const RValue& value, const char* builtinName = "layer_script_begin");
  void SetEndScript(const RValue& value, const char* builtinName = "layer_script_end");
  void SetEffect(const RValue& value);
  bool HasBeginScript() const;
  bool HasEndScript() const;
};

// ---- the layer target room and the lookups in a room's layers (layer_lookups.cpp) ----
// The room index the layer built-ins act on (-1: the current room).
extern int32_t LayerTargetRoom;
namespace bw {
// The room LayerTargetRoom names: the current room for -1; otherwise the room the rooms answer
// for it (Base_LayerTargetHooks), or the current room when they answer none.
CRoom* Layer_GetTargetRoom();
RoomLayer* RoomLayers_FindLayerById(CRoom* room, int32_t id);
RoomLayer* RoomLayers_FindLayerByName(CRoom* room, const char* name);
RoomLayer* RoomLayers_FindLayerAtDepth(CRoom* room, int32_t depth, bool autoOnly);
// Through the room's element-id map, answering at once for the element found last.
LayerElement* RoomLayers_FindElement(CRoom* room, int32_t elementId, RoomLayer** layerOut);

// ---- the shared layer-script instance (layer_script_values.cpp) ----
// The instance layer scripts run with, while one is held; runner/room makes it when a layer
// first has a script (Room_LayerScriptEnsure, runner/room/layer_script_instance.h) and hands it here.
CInstance* Base_LayerScriptInstance();
void Base_LayerScriptHold(CInstance* instance);
void Base_LayerScriptForget();

class ChunkView;
// What the layer target room asks of the rooms, a floor above: runner/room fills it at start-up
// (Room_RoomsFillLayerHooks, from Main_RunnerFillRuntimeHooks).
struct LayerTargetHooks {
  // The room a target index other than -1 names: the live room of a persistent room, else the
  // room asset; null for none. Empty: every target is the current room.
  CRoom* (*roomOf)(int32_t index) = nullptr;
};
LayerTargetHooks& Base_LayerTargetHooks();
}  // namespace bw
