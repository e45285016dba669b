#pragma once
// The room chunk ("ROOM"): one record per room with its views and stored instances.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct RoomView {
  bool visible = false;
  int32_t viewX = 0, viewY = 0, viewW = 640, viewH = 480;
  int32_t portX = 0, portY = 0, portW = 640, portH = 480;
  int32_t borderH = 0, borderV = 0, speedH = -1, speedV = -1, follow = -1;
};
// A stored instance record (48 bytes). Non-empty `bytes` are written instead of the fields.
struct RoomInstance {
  int32_t x = 0, y = 0, object = 0, id = 100001, creationCode = -1;
  float xscale = 1, yscale = 1, imageSpeed = 1;
  int32_t imageIndex = 0, colour = -1;
  float angle = 0;
  int32_t preCreationCode = -1;
  std::vector<uint8_t> bytes;
};
// A layer record of a room's layers list (read when the record version is 2 or more).
struct RoomLayerEffectParam {
  int32_t kind = 0;  // 0 number, 1 colour, 2 text
  std::string name, value;
};
struct RoomLayerSprite {  // a sprite element of an assets layer
  std::string name;
  int32_t sprite = 0, x = 0, y = 0;
  float xscale = 1, yscale = 1;
  uint32_t colour = 0xFFFFFFFF;
  float animationSpeed = 1;
  int32_t speedType = 0;
  float frameIndex = 0, angle = 0;
};
struct RoomLayerTile {  // a legacy tile of an assets layer
  int32_t x = 0, y = 0, sprite = 0, sourceX = 0, sourceY = 0, width = 0, height = 0;
  float xscale = 1, yscale = 1;
  uint32_t colour = 0xFFFFFFFF;
};
struct RoomLayerSequence {
  std::string name;
  int32_t sequence = 0, x = 0, y = 0;
  float xscale = 1, yscale = 1;
  uint32_t colour = 0xFFFFFFFF;
  float speed = 1;
  int32_t speedType = 0;
  float headPosition = 0, angle = 0;
};
struct RoomLayerParticleSystem {
  std::string name;
  int32_t system = 0, x = 0, y = 0;
  float xscale = 1, yscale = 1;
  uint32_t colour = 0xFFFFFFFF;
  float angle = 0;
};
struct RoomLayerText {
  std::string name;
  int32_t x = 0, y = 0, font = -1;
  float xscale = 1, yscale = 1, angle = 0;
  uint32_t colour = 0xFFFFFFFF;
  float xorigin = 0, yorigin = 0;
  std::string text;
  int32_t alignment = 0;
  float charSpacing = 0, lineSpacing = 0, frameWidth = -1, frameHeight = -1;
  bool wrap = false;
};
struct RoomLayer {
  std::string name;
  int32_t id = 0;
  int32_t type = 2;  // 1 background, 2 instances, 3 assets, 4 tiles, 6 effect
  int32_t depth = 0;
  float x = 0, y = 0, hspeed = 0, vspeed = 0;
  bool visible = true, effectEnabled = false;
  std::string effectType;  // empty: no initial effect
  std::vector<RoomLayerEffectParam> effectParams;
  // Background (type 1).
  bool bgVisible = true, bgForeground = false, bgHtiled = false, bgVtiled = false,
       bgStretch = false;
  int32_t bgSprite = -1, bgSpeedType = 0;
  uint32_t bgColour = 0xFFFFFFFF;
  float bgFirstFrame = 0, bgSpeed = 1;
  // Instances (type 2): the ids of the room's instance records on the layer.
  std::vector<int32_t> instanceIds;
  // Assets (type 3): the five element lists.
  std::vector<RoomLayerTile> tiles;
  std::vector<RoomLayerSprite> sprites;
  std::vector<RoomLayerSequence> sequences;
  std::vector<RoomLayerParticleSystem> particleSystems;
  std::vector<RoomLayerText> texts;
  // Tiles (type 4): the cells as run-length coded bytes, written as given.
  int32_t tileset = -1, tilesWide = 0, tilesHigh = 0;
  std::vector<uint8_t> tileData;
};
struct RoomRecord {
  std::string name;
  std::string caption;
  int32_t width = 640, height = 480, speed = 30;
  bool persistent = false;
  uint32_t colour = 0;
  bool showColour = true;
  int32_t creationCode = -1;
  uint16_t flags = 0;
  int16_t recordVersion = 1;
  std::vector<RoomView> views;
  std::vector<RoomInstance> instances;
  bool physics = false;
  float gravityX = 0, gravityY = 10, pixelsToMetres = 0.1f;
  // Entries of the old-format background and tile lists (null references; rooms of this
  // format must have none, so only tests of that rule set them).
  uint32_t oldBackgrounds = 0, oldTiles = 0;
  std::vector<RoomLayer> layers;
};
// Tile cells in the run-length form of a tile layer: runs of one word (up to 128) as a control
// byte with bit 7 set and the word, other words in literal groups of up to 127.
std::vector<uint8_t> EncodeTileRuns(const std::vector<uint32_t>& cells);
void WriteRoomChunk(Writer& w, const std::vector<RoomRecord>& rooms,
                    const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
