// The vector data readers against data written by the data file writer: every field lands where
// it belongs, the version decides which words are present, and damaged data is refused.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/sprite/vector_sprite.h"
#include "tools/datawin/vector_sprite_block.h"

namespace bw::vector_sprite_reader_test {

using namespace bw::datawin;

// One solid triangle with an outline, a fringe and every optional array filled.
VectorMeshDesc TriangleMesh() {
  // The sprite and shape tests share this mesh, and their expected counts follow from it. Points
  // and offsets are flat x, y lists, so six numbers make three points and fillPoints[1] reads back
  // as (200, 0).
  VectorMeshDesc m;
  m.s0 = 7;
  m.fillStyle = 0;
  m.outlineStyle = 0;
  m.fillPoints = {0, 0, 200, 0, 0, 200};
  m.fillPairs = {1, 2};
  m.fillTriangles = {0, 1, 2};
  m.outlinePoints = {0, 0, 10, 0, 0, 10};
  // Wound the other way from the fill triangle, so the first corner reads as 2 here and 0 there; a
  // reader that swapped the two lists would fail the test.
  m.outlineTriangles = {2, 1, 0};
  // Edges are pairs of point indices, so two numbers make one edge. Both must stay below the point
  // count of 3, as the damage test shows by writing a 9 here.
  m.fillEdges = {0, 1};
  m.fillOffsets = {-1, -1, 1, -1, -1, 1};
  m.outlineEdges = {1, 2};
  m.outlineOffsets = {0, 1, 0, 1, 0, 1};
  return m;
}

// Builds the smallest sprite that still reaches every record kind the tests look at: one shape,
// one placement and two frames. The version is only stored here; the writer decides from it which
// words to leave out, so callers get the same description at each version.
VectorDataDesc OneShapeSprite(int32_t version) {
  VectorDataDesc d;
  d.version = version;
  VectorItemDesc shape;
  shape.type = 1;
  shape.id = 5;
  shape.bounds[0] = 1, shape.bounds[1] = 2, shape.bounds[2] = 3, shape.bounds[3] = 4;
  VectorSubShapeDesc sub;
  VectorFillDesc solid;
  solid.colour = 0xff0000ffu;
  VectorFillDesc gradient;
  gradient.type = 2;
  gradient.gradientKind = 1;
  gradient.frameEntry = 3;
  gradient.matrix.m[2] = 9;
  gradient.stops = {{0, 0x00000000u}, {255, 0xffffffffu}};
  VectorFillDesc empty;
  empty.type = 4;
  // The order matters, since tests cast fillStyles[0] to a solid fill and fillStyles[1] to a
  // gradient without looking at a type. Three styles make 2 the last valid fillStyle, and the
  // single line colour makes 0 the only valid outlineStyle.
  sub.fills = {solid, gradient, empty};
  sub.lineColours = {0xff00ff00u};
  sub.meshes = {TriangleMesh()};
  shape.subShapes = {sub};
  d.items = {shape};
  // Written in twentieths of a pixel: 1280 / 20 = 64 and 640 / 20 = 32 are the values expected
  // back. The frame below scales the same way, 20 to 1 and 80 to 4.
  d.left = 0, d.right = 1280, d.top = 0, d.bottom = 640;
  VectorFrameDesc f;
  f.left = 20, f.right = 40, f.top = 60, f.bottom = 80;
  VectorPlacementDesc p;
  p.item = 0;
  p.depth = 3;
  p.clipDepth = 0;
  // Eight different values, so a channel read from the wrong place or in the wrong order shows up
  // in the comparison.
  p.multiply[0] = 1, p.multiply[1] = 2, p.multiply[2] = 3, p.multiply[3] = 4;
  p.add[0] = 5, p.add[1] = 6, p.add[2] = 7, p.add[3] = 8;
  // This word is scaled on reading, 100 / 20 = 5, while the matrix written next to it comes back
  // as it is, 400 staying 400.
  p.extra[0] = 100;
  p.matrix.m[2] = 400, p.matrix.m[5] = -20;
  f.placements = {p};
  // The second frame has no placements, which checks that an empty frame is still counted and
  // reads as an empty list.
  d.frames = {f, VectorFrameDesc{}};
  return d;
}

bool Parse(const std::vector<uint8_t>& bytes, VectorDataContents* out, std::string* error) {
  return Sprite_VectorDataParse(bytes.data(), bytes.size(), out, error);
}

// Checks field by field what OneShapeSprite put in, at version 8. ASSERT is used wherever a later
// line indexes or dereferences the result, so a short or missing list ends the test instead of
// being read out of range.
TEST(VectorDataReader, ReadsWhatTheWriterWrote) {
  VectorDataDesc d = OneShapeSprite(8);
  d.masks.width = 64;
  d.masks.height = 32;
  d.masks.streams = {{0xff, 0x7f, 0x01}};
  const std::vector<uint8_t> bytes = VectorData_Write(d);
  VectorDataContents c;
  std::string error;
  ASSERT_TRUE(Parse(bytes, &c, &error)) << error;
  EXPECT_EQ(c.version, 8);
  ASSERT_EQ(c.items.size(), 1u);
  // The static_cast below is only valid for a shape record, so the type has to be settled first.
  ASSERT_EQ(c.items[0]->type, 1);
  const auto* shape = static_cast<const VectorShapeItem*>(c.items[0].get());
  EXPECT_EQ(shape->id, 5);
  EXPECT_EQ(shape->bounds[3], 4.0f);
  ASSERT_EQ(shape->subShapes.size(), 1u);
  const VectorSubShape& sub = shape->subShapes[0];
  ASSERT_EQ(sub.fillStyles.size(), 3u);
  EXPECT_EQ(static_cast<const VectorSolidFill*>(sub.fillStyles[0].get())->colour, 0xff0000ffu);
  const auto* g = static_cast<const VectorGradientFill*>(sub.fillStyles[1].get());
  EXPECT_EQ(g->gradientKind, 1);
  EXPECT_EQ(g->frameEntry, 3);
  EXPECT_EQ(g->matrix.m[12], 9.0f) << "word 2 is the x translation";
  ASSERT_EQ(g->stops.size(), 2u);
  EXPECT_EQ(g->stops[1].ratio, 255);
  EXPECT_EQ(sub.fillStyles[2], nullptr) << "a type-4 style is empty";
  EXPECT_EQ(sub.lineColours, std::vector<uint32_t>{0xff00ff00u});
  ASSERT_EQ(sub.meshes.size(), 1u);
  const VectorMesh& m = sub.meshes[0];
  EXPECT_EQ(m.s0, 7);
  EXPECT_EQ(m.fillPoints.size(), 3u);
  EXPECT_EQ(m.fillPoints[1].x, 200.0f);
  EXPECT_EQ(m.fillTriangles[0].c, 2);
  EXPECT_EQ(m.outlineTriangles[0].a, 2);
  EXPECT_EQ(m.fillOffsets.size(), 3u);
  EXPECT_EQ(m.outlineEdges.size(), 1u);
  EXPECT_EQ(m.outlineOffsets[2].y, 1.0f);

  ASSERT_NE(c.timeline, nullptr);
  const VectorTimeline& t = *c.timeline;
  EXPECT_EQ(t.frameCount, 2);
  EXPECT_EQ(t.right, 64.0f) << "twentieths become pixels";
  EXPECT_EQ(t.bottom, 32.0f);
  ASSERT_EQ(t.frames[0].placements.size(), 1u);
  EXPECT_EQ(t.frames[0].left, 1.0f);
  EXPECT_EQ(t.frames[0].bottom, 4.0f);
  const VectorPlacement& p = t.frames[0].placements[0];
  EXPECT_EQ(p.depth, 3);
  EXPECT_EQ(p.multiply[0], 1);
  EXPECT_EQ(p.multiply[3], 4);
  EXPECT_EQ(p.add[2], 7);
  // The add written was 5, 6, 7, 8. The fringe copy keeps the last three and has 0 in place of the
  // 5, while p.add itself still holds what was written.
  const int32_t fringe[4] = {0, 6, 7, 8};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.fringeAdd[i], fringe[i]) << "fringe red add is 0";
  EXPECT_EQ(p.extra[0], 5.0f);
  EXPECT_EQ(p.matrix.m[12], 400.0f) << "placement matrices stay in twentieths";
  EXPECT_EQ(p.matrix.m[13], -20.0f);
  EXPECT_EQ(p.matrix.m[0], 1.0f);
  EXPECT_TRUE(t.frames[1].placements.empty());
  EXPECT_EQ(c.maskWidth, 64u);
  ASSERT_EQ(c.masks.size(), 1u);
  EXPECT_EQ(c.masks[0].length, 3u);
  EXPECT_EQ(c.masks[0].bytes[1], 0x7f);
}

// The version decides the optional words: mesh counts, gradient frame entries, bitmap blocks.
TEST(VectorDataReader, VersionSelectsTheOptionalWords) {
  struct Case {
    int32_t version;
    size_t fillEdges, outlineEdges;
    int32_t gradientEntry;
  };
  // Each row gives the version, fill edge count, outline edge count and gradient entry. Fill edges
  // appear at 5 and outline edges at 6. The description holds one edge of each and an entry of 3
  // throughout, so a 0 or a -1 means the word was absent at that version.
  for (const Case c : {Case{4, 0, 0, -1}, Case{5, 1, 0, -1}, Case{6, 1, 1, -1}, Case{8, 1, 1, 3}}) {
    const std::vector<uint8_t> bytes = VectorData_Write(OneShapeSprite(c.version));
    VectorDataContents out;
    std::string error;
    ASSERT_TRUE(Parse(bytes, &out, &error)) << c.version << ": " << error;
    const auto* shape = static_cast<const VectorShapeItem*>(out.items[0].get());
    const VectorMesh& m = shape->subShapes[0].meshes[0];
    EXPECT_EQ(m.fillEdges.size(), c.fillEdges) << c.version;
    EXPECT_EQ(m.outlineEdges.size(), c.outlineEdges) << c.version;
    const auto* g = static_cast<const VectorGradientFill*>(shape->subShapes[0].fillStyles[1].get());
    EXPECT_EQ(g->frameEntry, c.gradientEntry) << c.version;
  }
  // A header word of 0: no tables and version 4.
  const std::vector<uint8_t> bytes = VectorData_Write(OneShapeSprite(4));
  uint32_t header;
  std::memcpy(&header, bytes.data(), 4);
  EXPECT_EQ(header, 0u);
}

TEST(VectorDataReader, BitmapItemsAndFills) {
  // The two versions lie on either side of a change in where a bitmap's pixels are: at 7 its bytes
  // come with the data and are listed in c.bitmaps, at 8 the item carries only a frame entry.
  for (int32_t version : {7, 8}) {
    VectorDataDesc d;
    d.version = version;
    d.tables = {1, 2, 3, 4, 5};
    VectorItemDesc other;
    // An unknown type still takes its place in the item list. The bitmap after it is therefore
    // item 1, which is the index the fill has to resolve to.
    other.type = 9;
    other.id = 40;
    VectorItemDesc bitmap;
    bitmap.type = 2;
    bitmap.id = 41;
    bitmap.format = 6;
    bitmap.width = 1;
    bitmap.height = 1;
    bitmap.frameEntry = 2;
    bitmap.image = {1, 2, 3, 4};
    bitmap.alpha = {9};
    bitmap.palette = {};
    VectorItemDesc shape;
    shape.id = 42;
    VectorSubShapeDesc sub;
    VectorFillDesc fill;
    fill.type = 3;
    fill.flags = 2;
    fill.bitmapId = 41;
    // No item has id 99. Such a fill does not make the parse fail; it reads back with an item
    // index of -1, while id 41 resolves to 1.
    VectorFillDesc missing = fill;
    missing.bitmapId = 99;
    sub.fills = {fill, missing};
    shape.subShapes = {sub};
    d.items = {other, bitmap, shape};
    const std::vector<uint8_t> bytes = VectorData_Write(d);
    VectorDataContents c;
    std::string error;
    ASSERT_TRUE(Parse(bytes, &c, &error)) << error;
    ASSERT_EQ(c.items.size(), 3u);
    EXPECT_EQ(c.items[0]->type, 0) << "an unknown item is an empty record";
    EXPECT_EQ(c.tablesLength, 5u);
    EXPECT_EQ(c.tables[4], 5);
    const auto* b = static_cast<const VectorBitmapItem*>(c.items[1].get());
    // Parsing creates no texture. The item's destructor frees one only when the index is 0 or
    // more, so this test runs without a device.
    EXPECT_EQ(b->texture, -1);
    if (version >= 8) {
      EXPECT_EQ(b->frameEntry, 2);
      EXPECT_TRUE(c.bitmaps.empty());
    } else {
      EXPECT_EQ(b->frameEntry, -1);
      ASSERT_EQ(c.bitmaps.size(), 1u);
      EXPECT_EQ(c.bitmaps[0].itemIndex, 1);
      EXPECT_EQ(c.bitmaps[0].imageLength, 4u);
      EXPECT_EQ(c.bitmaps[0].image[3], 4);
      EXPECT_EQ(c.bitmaps[0].alpha[0], 9);
    }
    const auto* s = static_cast<const VectorShapeItem*>(c.items[2].get());
    EXPECT_EQ(static_cast<const VectorBitmapFill*>(s->subShapes[0].fillStyles[0].get())->itemIndex, 1);
    EXPECT_EQ(static_cast<const VectorBitmapFill*>(s->subShapes[0].fillStyles[1].get())->itemIndex, -1);
  }
}

// Shape data stands alone, with no item list or timeline in its description. Its bounds are
// already in pixels and are not divided: 30.5 is written and 30.5 comes back.
TEST(VectorShapeReader, ReadsShapeDataWithEveryOptionalWord) {
  VectorShapeDesc d;
  d.left = 0.5f, d.right = 30.5f, d.top = 0.5f, d.bottom = 40.5f;
  VectorSubShapeDesc sub;
  VectorFillDesc gradient;
  gradient.type = 2;
  // Zero is a real entry here, different from the -1 that stands for an absent word, so reading
  // back 0 proves the word was present.
  gradient.frameEntry = 0;
  gradient.stops = {{128, 0xff00ff00u}};
  VectorFillDesc bitmap;
  bitmap.type = 3;
  sub.fills = {gradient, bitmap};
  sub.lineColours = {1};
  sub.meshes = {TriangleMesh()};
  d.subShapes = {sub};
  d.masks.width = 31;
  d.masks.height = 41;
  // Streams of different lengths show that each has its own length and that the second starts
  // where the first ends.
  d.masks.streams = {{0x80}, {0x00, 0x01}};
  const std::vector<uint8_t> bytes = VectorShape_Write(d);
  VectorDataContents c;
  std::string error;
  ASSERT_TRUE(Sprite_VectorShapeParse(bytes.data(), bytes.size(), &c, &error)) << error;
  ASSERT_NE(c.shape, nullptr);
  EXPECT_EQ(c.shape->right, 30.5f);
  const VectorSubShape& s = c.shape->subShapes[0];
  EXPECT_EQ(static_cast<const VectorGradientFill*>(s.fillStyles[0].get())->frameEntry, 0);
  EXPECT_EQ(static_cast<const VectorBitmapFill*>(s.fillStyles[1].get())->itemIndex, -1);
  EXPECT_EQ(s.meshes[0].outlineOffsets.size(), 3u);
  ASSERT_EQ(c.masks.size(), 2u);
  EXPECT_EQ(c.masks[1].length, 2u);
  EXPECT_EQ(c.maskHeight, 41u);
}

// Damaged data: every cut of a good block, and counts or indices that name what is not there,
// are refused with a reason; nothing is read past the end (the sanitizer builds check that).
TEST(VectorDataReader, RefusesDamagedData) {
  const std::vector<uint8_t> good = VectorData_Write(OneShapeSprite(8));
  // Cuts at each multiple of four bytes, from nothing at all up to just short of the whole block.
  // Every cut must fail and also give a reason.
  for (size_t n = 0; n < good.size(); n += 4) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    VectorDataContents c;
    std::string error;
    EXPECT_FALSE(Parse(cut, &c, &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
  VectorDataContents none;
  std::string error;
  EXPECT_FALSE(Sprite_VectorDataParse(nullptr, 0, &none, &error));

  struct Damage {
    const char* what;
    void (*change)(VectorDataDesc*);
    const char* reason;
  };
  // Each change breaks one index and leaves the rest valid. Most are the first value out of range:
  // corner 3 of points 0 to 2, style 3 of styles 0 to 2, colour 1 and item 1 where only 0 exists.
  const Damage damages[] = {
      {"triangle corner", [](VectorDataDesc* d) { d->items[0].subShapes[0].meshes[0].fillTriangles[2] = 3; },
       "triangle"},
      {"fringe edge", [](VectorDataDesc* d) { d->items[0].subShapes[0].meshes[0].fillEdges[1] = 9; }, "fringe"},
      {"fill style", [](VectorDataDesc* d) { d->items[0].subShapes[0].meshes[0].fillStyle = 3; }, "style"},
      {"line colour", [](VectorDataDesc* d) { d->items[0].subShapes[0].meshes[0].outlineStyle = 1; }, "style"},
      {"placement item", [](VectorDataDesc* d) { d->frames[0].placements[0].item = 1; }, "item"},
  };
  for (const Damage& dmg : damages) {
    // A fresh description each time keeps one damage from carrying over into the next case.
    VectorDataDesc d = OneShapeSprite(8);
    dmg.change(&d);
    VectorDataContents c;
    std::string why;
    EXPECT_FALSE(Parse(VectorData_Write(d), &c, &why)) << dmg.what;
    // Looking for the word in the reason shows that the intended check refused the data, not some
    // other one on the way.
    EXPECT_NE(why.find(dmg.reason), std::string::npos) << dmg.what << ": " << why;
  }
  // A placement that is not drawn may name anything.
  VectorDataDesc hidden = OneShapeSprite(8);
  // The placement item case above is refused with w0 at its default. With w0 at 0 even item 77 of
  // a one-item list is accepted.
  hidden.frames[0].placements[0].w0 = 0;
  hidden.frames[0].placements[0].item = 77;
  VectorDataContents c;
  EXPECT_TRUE(Parse(VectorData_Write(hidden), &c, &error)) << error;

  // Counts far beyond the data are refused before anything is allocated for them.
  std::vector<uint8_t> huge = good;
  // The largest positive int32, so the count cannot be refused merely for being negative; it has
  // to be compared with the data that is left.
  const uint32_t big = 0x7fffffffu;
  std::memcpy(huge.data() + 8, &big, 4);  // the item count, after the header and version
  EXPECT_FALSE(Parse(huge, &c, &error));
  EXPECT_NE(error.find("item count"), std::string::npos) << error;
}

}  // namespace bw::vector_sprite_reader_test
