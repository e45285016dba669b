#pragma once
// Collision tests against a tilemap layer element, tile by tile: is there a tile under a point,
// a rectangle, an ellipse, a segment or an instance's box, and, when the tileset's sprite has
// per-pixel masks and precision is asked, is a mask pixel set there. On a hit the tilemap's
// reference is appended once to the list given, if any.

#include <cstdint>

class CInstance;
class CDS_List;
struct TileQuad;

// The four corners of a tile's rectangle in its tileset image (top-left, top-right, bottom-right,
// bottom-left), at (column x tile width, row x tile height) and the opposite corner; the tile
// word's mirror (bit 28), flip (bit 29) and rotate bits (from bit 30) permute the corners.
void Tile_BuildImageQuad(TileQuad& quad, int32_t row, int32_t column, int32_t tileWidth,
                         int32_t tileHeight, uint32_t word);

bool Tilemap_PointPlace(float x, float y, int32_t elementId, CDS_List* list);
bool Tilemap_CollisionRect(float x1, float y1, float x2, float y2, int32_t elementId,
                           CDS_List* list, bool precise);
bool Tilemap_CollisionEllipse(float x1, float y1, float x2, float y2, int32_t elementId,
                              CDS_List* list, bool precise);
bool Tilemap_CollisionLine(float x1, float y1, float x2, float y2, int32_t elementId,
                           CDS_List* list, bool precise);
bool Tilemap_InstancePlace(CInstance* inst, float x, float y, int32_t elementId, CDS_List* list,
                           bool precise);
