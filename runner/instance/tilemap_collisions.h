#pragma once
// Collision tests against a tilemap layer element, tile by tile: is there a tile under a point,
// a rectangle, an ellipse, a segment or an instance's box, and, when the tileset's sprite has
// per-pixel masks and precision is asked, is a mask pixel set there. On a hit the tilemap's
// reference is appended once to the list given, if any.

#include <cstdint>

class CInstance;
class CDS_List;
struct TileQuad;

namespace bw {
bool Tilemap_PointPlace(float x, float y, int32_t elementId, CDS_List* list);
bool Tilemap_CollisionRect(float x1, float y1, float x2, float y2, int32_t elementId,
                                   CDS_List* list, bool precise);
bool Tilemap_CollisionEllipse(float x1, float y1, float x2, float y2, int32_t elementId,
                                      CDS_List* list, bool precise);
bool Tilemap_CollisionLine(float x1, float y1, float x2, float y2, int32_t elementId,
                                   CDS_List* list, bool precise);
bool Tilemap_InstancePlace(CInstance* inst, float x, float y, int32_t elementId, CDS_List* list,
                                   bool precise);
}  // namespace bw
