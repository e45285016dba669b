#pragma once
// The records of vector sprites. A timeline sprite (kind 1) holds items (shapes and bitmaps)
// placed frame by frame; a shape sprite (kind 3) holds one shape. Shapes arrive already
// triangulated: every fill and outline is a triangle list with optional anti-aliasing fringes.
// The sprite owns every record; ramp and bitmap textures made at load are freed with it.
//
// Invariants the readers establish, which the drawing relies on without checking again: every
// triangle corner and fringe edge names a point (or offset) of its own mesh, every mesh style
// index is below its sub-shape's style counts (or negative: none), and every drawn placement's
// (w0 != 0) item index names an item. Coordinates are in the sprite's pixels; boxes are stored
// left, right, top, bottom. Records are read once at load and then only read, on the main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/graphics/matrix4.h"

struct GPUTexture;

struct VectorPoint {
  float x = 0, y = 0;
};
struct VectorTriangle {
  uint16_t a = 0, b = 0, c = 0;
};
// A pair of 16-bit values: an anti-aliasing edge between two points, or the stored pair that
// follows each fill point.
struct VectorEdge {
  uint16_t a = 0, b = 0;
};

struct VectorGradientStop {
  int32_t ratio = 0;  // 0-255
  uint32_t colour = 0;
};

// A fill style: 1 solid, 2 gradient, 3 bitmap. Any other stored type reads as no style.
struct VectorFillStyle {
  explicit VectorFillStyle(int32_t t) : type(t) {}
  virtual ~VectorFillStyle() = default;
  int32_t type;
};
struct VectorSolidFill : VectorFillStyle {
  VectorSolidFill() : VectorFillStyle(1) {}
  uint32_t colour = 0;  // red in bits 0-7, alpha in 24-31
};
struct VectorGradientFill : VectorFillStyle {
  VectorGradientFill() : VectorFillStyle(2) {}
  ~VectorGradientFill() override;  // frees the ramp texture
  int32_t gradientKind = 0;         // 0 linear, 1 radial
  int32_t frameEntry = -1;          // index into the sprite's frame entries, -1 none
  Matrix4 matrix{};
  std::vector<VectorGradientStop> stops;
  int32_t rampTexture = -1;
  GPUTexture* rampGPUTexture = nullptr;
};
struct VectorBitmapFill : VectorFillStyle {
  VectorBitmapFill() : VectorFillStyle(3) {}
  int32_t flags = 0;
  int32_t bitmapId = 0;
  int32_t itemIndex = -1;  // position of the bitmap item with that id, -1 none
  Matrix4 matrix{};
};

// One triangulated piece of a sub-shape: its fill and its outline with their fringes.
struct VectorMesh {
  std::vector<VectorPoint> fillPoints;
  std::vector<VectorEdge> fillPairs;  // stored, not drawn
  std::vector<VectorTriangle> fillTriangles;
  std::vector<VectorPoint> outlinePoints;
  std::vector<VectorTriangle> outlineTriangles;
  std::vector<VectorEdge> fillEdges;  // anti-aliasing fringe edges
  std::vector<VectorPoint> fillOffsets;  // outward offset of each fill point's fringe copy
  std::vector<VectorEdge> outlineEdges;
  std::vector<VectorPoint> outlineOffsets;
  int32_t s0 = 0;           // stored, not drawn
  int32_t fillStyle = -1;   // index into the sub-shape's fill styles, negative none
  int32_t outlineStyle = -1;  // index into the sub-shape's line colours, negative none
};

struct VectorSubShape {
  std::vector<VectorMesh> meshes;
  std::vector<std::unique_ptr<VectorFillStyle>> fillStyles;  // null: an empty style
  std::vector<uint32_t> lineColours;
};

// An item of a timeline sprite: 1 shape, 2 bitmap; an item of any other stored type is an empty
// record of type 0.
struct VectorItem {
  explicit VectorItem(int32_t t) : type(t) {}
  virtual ~VectorItem() = default;
  int32_t type;
  int32_t id = 0;
};
struct VectorShapeItem : VectorItem {
  VectorShapeItem() : VectorItem(1) {}
  std::vector<VectorSubShape> subShapes;
  float bounds[4] = {0, 0, 0, 0};  // as stored
};
struct VectorBitmapItem : VectorItem {
  VectorBitmapItem() : VectorItem(2) {}
  ~VectorBitmapItem() override;  // frees its own texture
  int32_t texture = -1;
  GPUTexture* gpuTexture = nullptr;
  int32_t frameEntry = -1;  // -1: the item has its own texture
  int32_t width = 0, height = 0;
};

struct VectorPlacement {
  int32_t w0 = 0;  // 0: not drawn
  int32_t itemIndex = 0;
  int32_t depth = 0;
  int32_t clipDepth = 0;  // above 0: a mask up to that depth
  int32_t multiply[4] = {0, 0, 0, 0};   // red, green, blue, alpha
  int32_t add[4] = {0, 0, 0, 0};
  int32_t fringeAdd[4] = {0, 0, 0, 0};  // for the outer vertices of fringes
  float extra[4] = {0, 0, 0, 0};        // stored, not drawn
  Matrix4 matrix{};
};

struct VectorFrame {
  std::vector<VectorPlacement> placements;
  float left = 0, right = 0, top = 0, bottom = 0;
};

// The frames of a timeline sprite with the box of the whole animation (the sprite's box).
struct VectorTimeline {
  std::vector<VectorFrame> frames;
  int32_t t0 = 0;
  float left = 0, right = 0, top = 0, bottom = 0;
  int32_t frameCount = 0;
};

struct VectorShapeData {
  std::vector<VectorSubShape> subShapes;
  float left = 0, right = 0, top = 0, bottom = 0;
};

// A run-length-coded collision mask as stored after the frames.
struct VectorMaskStream {
  uint32_t length = 0;
  const uint8_t* bytes = nullptr;
};

// What a reader finds in a block of vector data before anything is made on the device. The
// bitmap blocks and mask streams point into the data read.
struct VectorBitmapBlocks {
  int32_t itemIndex = -1;
  int32_t format = 0;
  uint32_t imageLength = 0, alphaLength = 0, paletteLength = 0;
  const uint8_t* image = nullptr;
  const uint8_t* alpha = nullptr;
  const uint8_t* palette = nullptr;
};
struct VectorDataContents {
  int32_t version = 4;
  const uint8_t* tables = nullptr;
  uint32_t tablesLength = 0;
  std::vector<std::unique_ptr<VectorItem>> items;
  std::vector<VectorBitmapBlocks> bitmaps;  // items whose pixels come with the data
  std::unique_ptr<VectorTimeline> timeline;
  std::unique_ptr<VectorShapeData> shape;
  uint32_t maskWidth = 0, maskHeight = 0;
  std::vector<VectorMaskStream> masks;
};

namespace bw {

// Reads timeline (kind-1) data. False with a reason when a count, length or index does not fit
// the bytes given; nothing is read outside them.
bool Sprite_VectorDataParse(const uint8_t* data, size_t size, VectorDataContents* out,
                      std::string* error);
// Reads single-shape (kind-3) data, likewise.
bool Sprite_VectorShapeParse(const uint8_t* data, size_t size, VectorDataContents* out,
                       std::string* error);

// A gradient's colour at a ratio (0-255): stops blended in integer arithmetic.
uint32_t VectorGradient_ColourAt(const VectorGradientFill* gradient, int32_t ratio);
}  // namespace bw
