#pragma once
// Nine-slice settings of a sprite, a script object with six properties, and the drawing that
// cuts a bitmap frame into a 3 x 3 grid: corners at natural size, edges and centre stretched,
// repeated, mirrored, shown once or hidden. Tiled regions are built once into a vertex cache
// kept in the object and redrawn from it until the size, frame, sprite or settings change.

#include <cstdint>

#include "runner/value/heap/vx_object.h"

struct CSprite;

// Tile modes of the five regions (edges and centre).
enum NineSliceTileMode : int32_t {
  kNineSliceStretch = 0,
  kNineSliceRepeat = 1,
  kNineSliceMirror = 2,
  kNineSliceOnce = 3,
  kNineSliceHidden = 4,
};

// Nine-slice settings: object kind 20, script class "NineSlice".
class CNineSliceData : public VxObjectBase {
 public:
  CNineSliceData();
  ~CNineSliceData() override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  // Draws frame `frame` of a bitmap sprite to fill width x height (negative values mirror);
  // unless stretched, the sprite's origin scaled to the drawn size lands on (x, y), else the
  // top-left corner does. Angle in degrees, colour 0xBBGGRR, alpha 0..1.
  void Render(float x, float y, float width, float height, float angle, int32_t colour,
              float alpha, int32_t frame, CSprite* sprite, bool stretched);
  void BuildCache(float width, float height, int32_t frame, CSprite* sprite);
  void RenderCached(float x, float y, float angle, int32_t colour, float alpha, CSprite* sprite,
                    bool stretched);
  void AddCacheVertex(float x, float y, float u, float v);

  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = false;
  // Left, top, right and bottom edges, then the centre.
  int32_t tileModes[5] = {0, 0, 0, 0, 0};
  bool cacheDirty = true;
  float cachedWidth = 0, cachedHeight = 0;
  int32_t cachedSprite = 0;  // the `index` of the sprite the cache was built for
  int32_t cachedFrame = 0;
  float cachedXOffset = 0, cachedYOffset = 0;  // the origin offsets of that build
  int32_t cacheCapacity = 0;
  int32_t cacheCount = 0;                // vertices, three per triangle
  float* cachePositions = nullptr;       // x, y pairs relative to the drawing point
  float* cacheTexCoords = nullptr;       // u, v pairs of the same vertices
};

namespace bw {
void Sprite_NineSliceForgetPrototype();  // test support: drops the shared prototype of a past test
}
