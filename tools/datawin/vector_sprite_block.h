#pragma once
// Vector sprite data as the sprite chunk embeds it and as ".vxs" files hold it: timeline data
// (items placed frame by frame) and single-shape data, both as little-endian words. Shapes are
// given already triangulated. The sprite chunk writer puts the block version and frame entries
// in front of these bytes.

#include <cstdint>
#include <vector>

namespace bw::datawin {

// A 2D transform (x, y) -> (m[0]x + m[1]y + m[2], m[3]x + m[4]y + m[5]).
struct VectorMatrixDesc {
  float m[6] = {1, 0, 0, 0, 1, 0};
};

struct VectorFillDesc {
  int32_t type = 1;  // 1 solid, 2 gradient, 3 bitmap, others: an empty style
  uint32_t colour = 0;  // solid: red in bits 0-7, alpha in 24-31
  int32_t gradientKind = 0;  // 0 linear, 1 radial
  int32_t frameEntry = -1;   // gradient: written in shape data and from version 8
  std::vector<std::pair<int32_t, uint32_t>> stops;  // ratio 0-255, colour
  int32_t flags = 0;     // bitmap
  int32_t bitmapId = 0;  // bitmap: the id of a bitmap item
  VectorMatrixDesc matrix;
};

struct VectorMeshDesc {
  int32_t s0 = 0;
  int32_t fillStyle = -1;     // negative: no fill
  int32_t outlineStyle = -1;  // negative: no outline
  std::vector<float> fillPoints;       // x, y pairs
  std::vector<uint16_t> fillPairs;     // two values each
  std::vector<uint16_t> fillTriangles;  // three indices each
  std::vector<float> outlinePoints;
  std::vector<uint16_t> outlineTriangles;
  std::vector<uint16_t> fillEdges;  // two indices each
  std::vector<float> fillOffsets;   // x, y per fill point
  std::vector<uint16_t> outlineEdges;
  std::vector<float> outlineOffsets;
};

struct VectorSubShapeDesc {
  std::vector<VectorFillDesc> fills;
  std::vector<uint32_t> lineColours;
  std::vector<VectorMeshDesc> meshes;
};

struct VectorItemDesc {
  int32_t type = 1;  // 1 shape, 2 bitmap, others: nothing more
  int32_t id = 0;
  float bounds[4] = {0, 0, 0, 0};
  std::vector<VectorSubShapeDesc> subShapes;
  // Bitmap: format 0-9 (0 JPEG without tables, 1 JPEG, 2 JPEG with zlib alpha, 3 PNG, 4 GIF,
  // 5 and 8 colour-mapped, 6, 7 and 9 raw), size, and from version 8 a frame entry instead of
  // the blocks.
  int32_t format = 6, width = 0, height = 0, frameEntry = 0;
  std::vector<uint8_t> image, alpha, palette;
};

struct VectorPlacementDesc {
  int32_t w0 = 1;  // 0: not drawn
  int32_t item = 0, depth = 1, clipDepth = 0;
  int32_t multiply[4] = {256, 256, 256, 256};  // red, green, blue, alpha
  int32_t add[4] = {0, 0, 0, 0};
  int32_t extra[4] = {0, 0, 0, 0};  // twentieths
  VectorMatrixDesc matrix;          // twentieths of a pixel
};

struct VectorFrameDesc {
  int32_t left = 0, right = 0, top = 0, bottom = 0;  // twentieths
  std::vector<VectorPlacementDesc> placements;
};

struct VectorMasksDesc {
  int32_t width = 0, height = 0;
  std::vector<std::vector<uint8_t>> streams;  // run-length coded, one per mask
};

struct VectorDataDesc {
  int32_t version = 4;  // 4 with no tables writes the short header
  std::vector<uint8_t> tables;  // shared JPEG tables
  std::vector<VectorItemDesc> items;
  int32_t t0 = 0;
  int32_t left = 0, right = 0, top = 0, bottom = 0;  // twentieths
  std::vector<VectorFrameDesc> frames;
  VectorMasksDesc masks;
};

struct VectorShapeDesc {
  float left = 0, right = 0, top = 0, bottom = 0;
  std::vector<VectorSubShapeDesc> subShapes;
  VectorMasksDesc masks;
};

std::vector<uint8_t> VectorData_Write(const VectorDataDesc& data);
std::vector<uint8_t> VectorShape_Write(const VectorShapeDesc& shape);

}  // namespace bw::datawin
