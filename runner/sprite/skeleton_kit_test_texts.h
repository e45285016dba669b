#pragma once
// A small hand-written skeleton and its atlas for tests: three bones (root, body turned a quarter
// turn, arm on the body), a region, a mesh, a bounding box and a clipping polygon, two animations
// ("walk": the body turns and a "step" event fires; "jump": the body is held turned back, the
// mesh is deformed and the draw order changes) and a second skin.

namespace bw::kit_test {

inline constexpr char kAtlasText[] =
    "\n"
    "sheet.png\n"
    "size: 64, 32\n"
    "format: RGBA8888\n"
    "filter: Linear, Linear\n"
    "repeat: none\n"
    "body\n"
    "  bounds: 0, 0, 20, 10\n"
    "arm\n"
    "  bounds: 20, 0, 10, 10\n"
    "  rotate: 90\n"
    "\n"
    "second.png\n"
    "size: 16, 16\n"
    "hat\n"
    "  bounds: 0, 0, 16, 16\n";

inline constexpr char kSkeletonText[] = R"({
  "skeleton": { "hash": "h", "spine": "4.0.64", "x": -10, "y": -10, "width": 40, "height": 40 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "x": 10, "rotation": 90, "length": 10 },
    { "name": "arm", "parent": "body", "x": 5, "length": 20 }
  ],
  "slots": [
    { "name": "bodySlot", "bone": "body", "attachment": "body", "color": "ff8000ff" },
    { "name": "armSlot", "bone": "arm", "attachment": "armMesh", "dark": "102030" },
    { "name": "hitSlot", "bone": "root", "attachment": "hit", "blend": "additive" },
    { "name": "clipSlot", "bone": "root", "attachment": "clip" }
  ],
  "skins": [
    { "name": "default", "attachments": {
      "bodySlot": { "body": { "width": 20, "height": 10 } },
      "armSlot": { "armMesh": { "type": "mesh", "path": "arm",
        "uvs": [ 0, 1, 1, 1, 1, 0, 0, 0 ],
        "triangles": [ 0, 1, 2, 2, 3, 0 ],
        "vertices": [ 0, 0, 10, 0, 10, 10, 0, 10 ], "hull": 4, "width": 10, "height": 10 } },
      "hitSlot": { "hit": { "type": "boundingbox", "vertexCount": 4,
        "vertices": [ -5, -5, 5, -5, 5, 5, -5, 5 ] } },
      "clipSlot": { "clip": { "type": "clipping", "end": "clipSlot", "vertexCount": 3,
        "vertices": [ 0, 0, 100, 0, 0, 100 ] } }
    } },
    { "name": "fancy", "attachments": {
      "bodySlot": { "body": { "path": "hat", "width": 16, "height": 16 } }
    } }
  ],
  "events": { "step": { "int": 7, "float": 1.5, "string": "left" } },
  "animations": {
    "walk": {
      "bones": { "body": { "rotate": [ { "value": 0 }, { "time": 1, "value": 90 } ] } },
      "events": [ { "time": 0.5, "name": "step" } ]
    },
    "jump": {
      "bones": {
        "body": { "rotate": [ { "value": -90 }, { "time": 1, "value": -90 } ] },
        "root": { "translate": [ { "x": 0, "y": 0, "curve": [ 0.25, 0, 0.75, 0, 0.25, 0, 0.75, 100 ] },
                                 { "time": 1, "x": 0, "y": 100 } ] }
      },
      "slots": { "bodySlot": { "rgba": [ { "color": "ffffff00", "curve": "stepped" },
                                         { "time": 1, "color": "ffffffff" } ] },
                 "hitSlot": { "attachment": [ { "time": 0.5, "name": null } ] } },
      "deform": { "default": { "armSlot": { "armMesh": [ { "offset": 0, "vertices": [ 1, 2 ] } ] } } },
      "drawOrder": [ { "offsets": [ { "slot": "bodySlot", "offset": 1 } ] } ]
    }
  }
})";

}  // namespace bw::kit_test
