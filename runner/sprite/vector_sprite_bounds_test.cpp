// Boxes of vector sprites: the automatic and full-image boxes come from the timeline or the
// shape, never from pixels, and a frame's bounds from that frame of the timeline.

#include <gtest/gtest.h>

#include <vector>

#include "runner/graphics/texture_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/vector_sprite.h"
#include "tools/datawin/vector_sprite_block.h"

namespace bw::vector_sprite_bounds_test {

using namespace bw::datawin;
using Box = std::vector<float>;

Box Of(const float b[4]) { return Box(b, b + 4); }

// A timeline of three frames, the whole at (2, 1)-(30, 20), frame 1 at (4, 3)-(10, 9).
std::vector<uint8_t> Timeline() {
  VectorDataDesc d;
  d.left = 2 * 20, d.top = 1 * 20, d.right = 30 * 20, d.bottom = 20 * 20;
  d.frames.resize(3);
  d.frames[1].left = 4 * 20, d.frames[1].top = 3 * 20;
  d.frames[1].right = 10 * 20, d.frames[1].bottom = 9 * 20;
  return VectorData_Write(d);
}

std::vector<uint8_t> Shape() {
  VectorShapeDesc d;
  d.left = 0.5f, d.top = 1.5f, d.right = 12.5f, d.bottom = 6.5f;
  return VectorShape_Write(d);
}

// A game-data sprite of the kind, which keeps its record's box (7, 7, 8, 8) when it is read.
void Load(CSprite* s, int32_t kind) {
  s->fromGameData = true;
  s->kind = kind;
  s->bbox[0] = s->bbox[1] = 7;
  s->bbox[2] = s->bbox[3] = 8;
  const std::vector<uint8_t> bytes = kind == SpriteKind::Vector ? Timeline() : Shape();
  ASSERT_TRUE(kind == SpriteKind::Vector ? s->LoadVectorData(bytes.data(), bytes.size(), 0, 0)
                                         : s->LoadVectorShape(bytes.data(), bytes.size(), 0, 0));
  ASSERT_EQ(Of(s->bbox), (Box{7, 7, 8, 8}));
}

TEST(VectorSpriteBounds, ComputedBoxesComeFromTheTimelineOrTheShape) {
  struct Case {
    const char* what;
    int32_t kind, mode;
    bool transparent;
    Box expected;
  } cases[] = {
      {"timeline, automatic", SpriteKind::Vector, 0, true, {2, 1, 30, 20}},
      {"timeline, full image", SpriteKind::Vector, 1, true, {2, 1, 30, 20}},
      {"timeline, opaque", SpriteKind::Vector, 0, false, {2, 1, 30, 20}},
      {"timeline, manual", SpriteKind::Vector, 2, true, {7, 7, 8, 8}},
      {"shape, automatic", SpriteKind::VectorShape, 0, true, {0.5f, 1.5f, 12.5f, 6.5f}},
      {"shape, full image", SpriteKind::VectorShape, 1, true, {0.5f, 1.5f, 12.5f, 6.5f}},
      {"shape, manual", SpriteKind::VectorShape, 2, true, {7, 7, 8, 8}},
  };
  for (const Case& k : cases) {
    CSprite s;
    Load(&s, k.kind);
    s.bboxMode = k.mode;
    s.transparent = k.transparent;
    s.ComputeBoundingBox();
    EXPECT_EQ(Of(s.bbox), k.expected) << k.what;
  }
  // A vector sprite without its data has only its size to go by.
  CSprite bare;
  bare.kind = SpriteKind::Vector;
  bare.width = 32, bare.height = 16, bare.frameCount = 1;
  bare.bboxMode = 1;
  bare.ComputeBoundingBox();
  EXPECT_EQ(Of(bare.bbox), (Box{0, 0, 31, 15}));
}

TEST(VectorSpriteBounds, FrameBoundsComeFromTheFrameOrTheShape) {
  CSprite timeline;
  Load(&timeline, SpriteKind::Vector);
  // The frame entries that the fills draw from do not stand for the frames.
  TexturePageEntry entry{};
  entry.targetWidth = entry.width = 99;
  const TexturePageEntry* entries[] = {&entry, &entry, &entry};
  timeline.frames = entries;
  struct Case {
    int32_t frame;
    Box expected;
  } cases[] = {{1, {4, 3, 10, 9}}, {0, {0, 0, 0, 0}}, {3, {0, 0, 0, 0}}, {-1, {0, 0, 0, 0}}};
  float box[4];
  for (const Case& k : cases) {
    timeline.GetFrameBounds(box, k.frame);
    EXPECT_EQ(Of(box), k.expected) << k.frame;
  }
  timeline.frames = nullptr;

  CSprite shape;
  Load(&shape, SpriteKind::VectorShape);
  shape.GetFrameBounds(box, 0);
  EXPECT_EQ(Of(box), (Box{0.5f, 1.5f, 12.5f, 6.5f}));
  shape.GetFrameBounds(box, 1);
  EXPECT_EQ(Of(box), (Box{0, 0, 0, 0})) << "a shape sprite has one frame";
}

}  // namespace bw::vector_sprite_bounds_test
