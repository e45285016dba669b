#pragma once
// Test support for skeleton sprites: a small skeleton (a root bone, an arm bone, a 16 x 16 body
// region on the root, a 4 x 4 hand region on the arm, a square bounding box, two skins, an event
// and three animations) with its one-page atlas, and its payload as the game data file stores it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/sprite/skeleton_scrambler.h"
#include "runner/sprite/skeleton_sprite_data.h"

namespace bw::skeleton_test {

// The body covers (-8, -8)..(8, 8) around the root; the hit box the same square; the hand is a
// 4 x 4 square on the arm bone, 20 units right of the root. "walk" turns the arm from 0 to 90
// degrees over one second and fires "step" at 0.5 s; "run" moves the arm 10 units right over
// one second; "still" keys nothing but the body colour.
inline const char* kJson = R"({
"skeleton": {"hash": "t", "spine": "4.0.64", "x": -8, "y": -8, "width": 16, "height": 16},
"bones": [
  {"name": "root"},
  {"name": "arm", "parent": "root", "length": 10, "x": 20}
],
"slots": [
  {"name": "body", "bone": "root", "attachment": "body"},
  {"name": "hand", "bone": "arm", "attachment": "hand"},
  {"name": "hit", "bone": "root", "attachment": "hit"}
],
"skins": [
  {"name": "default", "attachments": {
    "body": {"body": {"width": 16, "height": 16}, "hand": {"width": 16, "height": 16}},
    "hand": {"hand": {"width": 4, "height": 4}, "body": {"width": 4, "height": 4}},
    "hit": {"hit": {"type": "boundingbox", "vertexCount": 4,
                    "vertices": [-8, -8, 8, -8, 8, 8, -8, 8]}}
  }},
  {"name": "alt", "attachments": {
    "hand": {"hand": {"name": "body", "width": 4, "height": 4}, "ring": {"width": 4, "height": 4}}
  }}
],
"events": {"step": {"int": 3, "float": 1.5, "string": "left"}},
"animations": {
  "walk": {
    "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
    "events": [{"time": 0.5, "name": "step"}]
  },
  "run": {
    "bones": {"arm": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 10}]}}
  },
  "still": {
    "slots": {"body": {"rgba": [{"time": 0, "color": "ffffffff"}]}}
  }
}
})";

inline const char* kAtlas =
    "page.png\n"
    "size: 32,32\n"
    "format: RGBA8888\n"
    "filter: Nearest,Nearest\n"
    "repeat: none\n"
    "body\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 16, 16\n"
    "  orig: 16, 16\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "hand\n"
    "  rotate: false\n"
    "  xy: 16, 0\n"
    "  size: 4, 4\n"
    "  orig: 4, 4\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "ring\n"
    "  rotate: false\n"
    "  xy: 16, 4\n"
    "  size: 4, 4\n"
    "  orig: 4, 4\n"
    "  offset: 0, 0\n"
    "  index: -1\n";

// The payload of the single-page form: the scrambled skeleton text, then the scrambled atlas.
inline std::vector<uint8_t> Payload(const std::string& json, const std::string& atlas) {
  std::vector<uint8_t> out(json.begin(), json.end());
  Skeleton_Scramble(out.data(), out.size());
  std::vector<uint8_t> a(atlas.begin(), atlas.end());
  Skeleton_Scramble(a.data(), a.size());
  out.insert(out.end(), a.begin(), a.end());
  return out;
}

// The test skeleton read from its payload, drawing from the given texture.
inline std::unique_ptr<SkeletonSpriteData> Load(int32_t texture = -1,
                                                const std::string& json = kJson,
                                                const std::string& atlas = kAtlas) {
  auto data = std::make_unique<SkeletonSpriteData>();
  const std::vector<uint8_t> payload = Payload(json, atlas);
  data->LoadFromChunk(payload.data(), payload.size(), static_cast<int32_t>(json.size()),
                      static_cast<int32_t>(atlas.size()), texture, 32, 32);
  return data;
}

}  // namespace bw::skeleton_test
