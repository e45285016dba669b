#pragma once
// Pixel-exact collision tests of a placed sprite against another placed sprite, a point, a
// rectangle, a segment, an ellipse or one tile. Each test samples room-space points inside the
// overlap of the two shapes' boxes, takes each point back into the sprite's own pixels through
// the inverse of the instance's placement (position, scale, rotation) and reads the frame's mask.
//
// Two rule sets exist. The edge-inclusive rules sample whole room positions and round the
// instance's position; the pixel-centre rules sample pixel centres and keep positions as they
// are. The game's options pick one for the whole run; the instance queries call the matching
// test. Every test stops at its first hit.

#include <cstdint>

#include "runner/sprite/sprite_mask.h"

// Four corners of an axis-aligned tile rectangle: top-left, top-right, bottom-right, bottom-left.
struct TilePoint {
  float x, y;
};
struct TileQuad {
  TilePoint corner[4];
};

namespace bw {

// What a pixel test reads of a sprite and one of its frames.
struct MaskSubject {
  MaskView mask;                       // bits == null: every pixel is solid
  float left = 0, top = 0, right = 0, bottom = 0;  // the sprite's box
  int32_t width = 1, height = 1;
  float xOrigin = 0, yOrigin = 0;
};

// Where an instance stands: position, scales and angle in degrees, and its room-space box.
struct MaskPlacement {
  float x = 0, y = 0, xscale = 1, yscale = 1, angle = 0;
  float box[4] = {0, 0, 0, 0};
};

bool Sprite_MaskCollidesWithSprite(const MaskSubject& a, const MaskPlacement& pa, const MaskSubject& b,
                                   const MaskPlacement& pb, double epsilon);
bool Sprite_MaskCollidesWithSpriteAtCentres(const MaskSubject& a, const MaskPlacement& pa,
                                     const MaskSubject& b, const MaskPlacement& pb,
                                     double epsilon);
bool Sprite_MaskCollidesWithPoint(const MaskSubject& s, const MaskPlacement& p, float px, float py);
bool Sprite_MaskCollidesWithPointAtCentres(const MaskSubject& s, const MaskPlacement& p, float px,
                                    float py);
bool Sprite_MaskCollidesWithRectangle(const MaskSubject& s, const MaskPlacement& p, const float rect[4]);
bool Sprite_MaskCollidesWithRectangleAtCentres(const MaskSubject& s, const MaskPlacement& p,
                                        const float rect[4], double epsilon);
bool Sprite_MaskCollidesWithLine(const MaskSubject& s, const MaskPlacement& p, float x1, float y1,
                                 float x2, float y2);
bool Sprite_MaskCollidesWithLineAtCentres(const MaskSubject& s, const MaskPlacement& p, float x1,
                                   float y1, float x2, float y2);
bool Sprite_MaskCollidesWithEllipse(const MaskSubject& s, const MaskPlacement& p, const float rect[4]);
// `precise` is whether the sprite's collision kind is the pixel kind (its range is then also
// kept inside the image).
bool Sprite_MaskCollidesWithTile(const MaskSubject& s, const MaskPlacement& p, bool precise,
                          const TileQuad& room, const TileQuad& image, const MaskSubject& tileset,
                          double epsilon);

// The pixel-centre sample grid over [lo, hi]: floor(lo) + 0.5, + 1.5, ... while below ceil(hi).
// Above -32768 the floor and ceiling are taken by truncating v + 32768 and 32768 - v in single
// precision, so a value within that sum's rounding of a whole number counts as that number.
float Sprite_CentreGridFloor(float v);
float Sprite_CentreGridCeil(float v);

// The tile tests read the tileset's first mask through the tile's corners in the tileset image;
// a tileset without a mask is solid.
bool TileMask_CollidesWithRectangle(const bw::MaskSubject& tileset, const TileQuad& room,
                                          const TileQuad& image, float left, float top, float right,
                                          float bottom);
bool TileMask_CollidesWithEllipse(const bw::MaskSubject& tileset, const TileQuad& room,
                                        const TileQuad& image, float left, float top, float right,
                                        float bottom);
bool TileMask_CollidesWithLine(const bw::MaskSubject& tileset, const TileQuad& room,
                                     const TileQuad& image, float x1, float y1, float x2, float y2);

// Geometric tests of an ellipse (its enclosing rectangle) or a segment against one tile's
// rectangle, for the tilemap queries.
bool Collision_EllipseHitsQuad(const TileQuad& quad, float x1, float y1, float x2, float y2);
bool Collision_LineHitsQuad(const TileQuad& quad, float x1, float y1, float x2, float y2);
}  // namespace bw
