// Vector sprites filled from their data: sizes, boxes, origins and cull radii, gradient ramps,
// the bitmaps that come with the data, files, and damaged data refused.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/graphics/gpu_texture.h"
#include "tests/fixtures/runner/graphics/image_test_support.h"
#include "runner/graphics/texture_table.h"
#include "runner/async/async_request.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/async/async_map_test_support.h"
#include "runner/io/file_sandbox.h"
#include "runner/sprite/sprite.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"
#include "runner/sprite/sprite_runtime.h"
#include "runner/sprite/vector_sprite.h"
#include "tools/datawin/vector_sprite_block.h"

namespace bw::vector_sprite_load_test {

using namespace bw::datawin;

// Takes the box in whole pixels and stores it in twentieths, the unit ReadTimeline scales back by
// 0.05: a right edge of 30 is written as 600 and read as 30.0. The three empty frames are what the
// frameCount checks of 3 rest on.
VectorDataDesc Bounded(int32_t l, int32_t t, int32_t r, int32_t b) {
  VectorDataDesc d;
  d.left = l * 20, d.top = t * 20, d.right = r * 20, d.bottom = b * 20;
  d.frames = {VectorFrameDesc{}, VectorFrameDesc{}, VectorFrameDesc{}};
  return d;
}

// The pixels a texture of the table keeps, as 0xAABBGGRR words.
std::vector<uint32_t> TexturePixels(int32_t index) {
  const TextureEntry* e = GR_Texture_GetEntry(index);
  // A missing entry, texture or kept pixel block gives an empty list, so the size checks on ramps
  // and JPEGs fail before a pixel is indexed.
  if (e == nullptr || e->texture == nullptr || e->texture->pixelBlock == nullptr) return {};
  const GPUTexture* t = e->texture;
  std::vector<uint32_t> out(size_t(t->width) * size_t(t->height));
  std::memcpy(out.data(), t->pixelBlock, out.size() * 4);
  return out;
}

TEST(VectorSpriteLoad, SizeBoxOriginAndCullRadius) {
  const std::vector<uint8_t> bytes = VectorData_Write(Bounded(0, 0, 30, 40));
  CSprite s;
  ASSERT_TRUE(s.LoadVectorData(bytes.data(), bytes.size(), 0, 0));
  EXPECT_EQ(s.width, 30);
  EXPECT_EQ(s.height, 40);
  EXPECT_EQ(s.frameCount, 3);
  EXPECT_EQ(s.collisionKind, 0);
  // The farthest corner (30, 40) lies sqrt(900 + 1600) = 50 from the origin (0, 0).
  EXPECT_EQ(s.cullRadius, 50);
  EXPECT_EQ(s.bbox[2], 30.0f);
  EXPECT_EQ(s.bbox[3], 40.0f);
  EXPECT_TRUE(s.transparent);

  // A game-data sprite keeps its record's box and origin and its collision kind.
  const std::vector<uint8_t> wide = VectorData_Write(Bounded(0, 0, 64, 32));
  CSprite g;
  // Has to be set before the load, because Finish reads it to decide whether the box, origin and
  // collision kind may be overwritten. The 9, 9 passed below is then ignored.
  g.fromGameData = true;
  g.bbox[0] = 1, g.bbox[1] = 2, g.bbox[2] = 3, g.bbox[3] = 4;
  g.xOrigin = 3, g.yOrigin = 4;
  g.collisionKind = 2;
  ASSERT_TRUE(g.LoadVectorData(wide.data(), wide.size(), 9, 9));
  // The size still comes from the data: without masks Finish stores the timeline's right and
  // bottom edges, whoever owns the box.
  EXPECT_EQ(g.width, 64);
  EXPECT_EQ(g.height, 32);
  EXPECT_EQ(g.bbox[2], 3.0f);
  EXPECT_EQ(g.xOrigin, 3);
  EXPECT_EQ(g.collisionKind, 2);
  EXPECT_EQ(g.cullRadius, 2) << "from the record origin (3, 4) to the corner (1, 2): 2.83, truncated";

  // A shape sprite's radius is rounded up.
  VectorShapeDesc shape;
  // Shape bounds are floats used as they are, with no twentieths. The far corner gives sqrt(30.5²
  // + 40.5²) = 50.7, which rounds up to 51 where truncation would give 50. The width is right
  // minus left, 30, while a timeline takes its right edge alone.
  shape.left = 0.5f, shape.top = 0.5f, shape.right = 30.5f, shape.bottom = 40.5f;
  const std::vector<uint8_t> sb = VectorShape_Write(shape);
  CSprite k;
  ASSERT_TRUE(k.LoadVectorShape(sb.data(), sb.size(), 0, 0));
  EXPECT_EQ(k.cullRadius, 51);
  EXPECT_EQ(k.width, 30);
  EXPECT_EQ(k.frameCount, 1);
  // Null data is turned away before the old shape is freed, so k still holds the shape loaded
  // above.
  EXPECT_FALSE(k.LoadVectorShape(nullptr, 0, 0, 0));
}

TEST(VectorSpriteLoad, PreciseWhenMasksComeWithTheData) {
  VectorDataDesc d = Bounded(0, 0, 8, 2);
  d.masks.width = 9;
  d.masks.height = 3;
  d.masks.streams = {{0x8f}};  // 16 set bits: the 2 x 1-byte mask
  const std::vector<uint8_t> bytes = VectorData_Write(d);
  CSprite s;
  // Box edges are inclusive, so 0..8 by 0..2 is 9 columns and 3 rows. MasksFitBox counts 2 bytes a
  // row, 6 in all, and one run byte may cover up to 16, so this stream is long enough.
  ASSERT_TRUE(s.LoadVectorData(bytes.data(), bytes.size(), 0, 0));
  // With masks the sprite takes the mask's size, 9 x 3, instead of the timeline's 8 x 2.
  EXPECT_EQ(s.width, 9);
  EXPECT_EQ(s.height, 3);
  EXPECT_EQ(s.collisionKind, 1);
  // A stream far too short for the box is damaged: refused, and the sprite left without data.
  d = Bounded(0, 0, 640, 480);
  d.masks.width = 640;
  d.masks.height = 480;
  d.masks.streams = {{0x80}};
  const std::vector<uint8_t> shortStream = VectorData_Write(d);
  CSprite t;
  // Here the box needs 481 rows of 81 bytes, 38961 in all, against the 16 that one stream byte can
  // cover. Finish refuses after the records have already moved into the sprite, so LoadVectorData
  // has to free them again, which the null pointers below confirm.
  EXPECT_FALSE(t.LoadVectorData(shortStream.data(), shortStream.size(), 0, 0));
  EXPECT_EQ(t.vectorTimeline, nullptr);
  EXPECT_EQ(t.vectorItems, nullptr);
}

TEST(VectorGradient, ColourAtRatios) {
  VectorGradientFill g;
  EXPECT_EQ(VectorGradient_ColourAt(&g, 10), 0u) << "no stops";
  EXPECT_EQ(VectorGradient_ColourAt(nullptr, 10), 0u);
  g.stops = {{0, 0x00000000u}, {255, 0xffffffffu}};
  // A straight blend at 128 of 255 would be 0x80 a channel; the expected value is one lower, so
  // this line pins the rounding as well as the blend.
  EXPECT_EQ(VectorGradient_ColourAt(&g, 128), 0x7f7f7f7fu);
  EXPECT_EQ(VectorGradient_ColourAt(&g, 400), 0xffffffffu) << "clamped to 255";
  EXPECT_EQ(VectorGradient_ColourAt(&g, -5), 0u);
  g.stops = {{128, 0xff112233u}};
  // A single stop colours the whole range, before, at and after its own ratio.
  for (int32_t r : {0, 127, 128, 200, 255}) EXPECT_EQ(VectorGradient_ColourAt(&g, r), 0xff112233u) << r;
  // The first two stops share ratio 10, so the span between them has zero length and must not
  // upset the blend.
  g.stops = {{10, 0xff0000ffu}, {10, 0xffff0000u}, {20, 0xff00ff00u}};
  EXPECT_EQ(VectorGradient_ColourAt(&g, 10), 0xff0000ffu) << "equal ratios: t = 0";
  EXPECT_EQ(VectorGradient_ColourAt(&g, 30), 0xff00ff00u) << "past the last stop";
}

TEST(VectorGradient, RampsAreMadeAtLoad) {
  VectorDataDesc d = Bounded(0, 0, 10, 10);
  VectorItemDesc item;
  VectorSubShapeDesc sub;
  VectorFillDesc linear;
  linear.type = 2;
  linear.gradientKind = 0;
  linear.stops = {{128, 0xff336699u}};
  VectorFillDesc radial = linear;
  radial.gradientKind = 1;
  radial.stops = {{0, 0x00000000u}, {255, 0xffffffffu}};
  VectorFillDesc odd = linear;
  // MakeRamp knows kinds 0 and 1 only and returns early for others, so this fill loads but its
  // rampTexture stays -1.
  odd.gradientKind = 5;
  sub.fills = {linear, radial, odd};
  item.subShapes = {sub};
  d.items = {item};
  const std::vector<uint8_t> bytes = VectorData_Write(d);
  CSprite s;
  ASSERT_TRUE(s.LoadVectorData(bytes.data(), bytes.size(), 0, 0));
  const auto* shape = static_cast<const VectorShapeItem*>(s.vectorItems[0]);
  const auto& fills = shape->subShapes[0].fillStyles;
  // The fills keep the order they were written in, and type 2 is read as VectorGradientFill, which
  // is what makes these casts valid.
  const std::vector<uint32_t> ramp = TexturePixels(static_cast<const VectorGradientFill*>(fills[0].get())->rampTexture);
  ASSERT_EQ(ramp.size(), 256u);
  EXPECT_EQ(ramp[0], 0xff336699u);
  EXPECT_EQ(ramp[255], 0xff336699u);
  const std::vector<uint32_t> round = TexturePixels(static_cast<const VectorGradientFill*>(fills[1].get())->rampTexture);
  ASSERT_EQ(round.size(), 64u * 64u);
  EXPECT_EQ(round[0], 0xffffffffu) << "corner: ratio 360 clamped to 255";
  // Pixels lie row by row, 64 to a row, and MakeRamp measures distance from column 31, row 31.
  EXPECT_EQ(round[31 * 64 + 31], 0u) << "centre: ratio 0";
  EXPECT_EQ(static_cast<const VectorGradientFill*>(fills[2].get())->rampTexture, -1);
  s.Free();
  EXPECT_EQ(s.vectorItems, nullptr);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
  // compress takes n as the room available and writes back the length it used, so the buffer
  // starts at the worst case and is cut afterwards.
  uLongf n = compressBound(in.size());
  std::vector<uint8_t> out(n);
  compress(out.data(), &n, in.data(), in.size());
  out.resize(n);
  return out;
}

// Bitmap items with their pixels in the data, by format.
TEST(VectorFillTexture, FormatsDecodeIntoTextures) {
  struct Case {
    const char* what;
    VectorItemDesc item;
    uint32_t first;  // expected first pixel, 0 for no texture
  };
  auto item = [](int32_t format, int32_t w, int32_t h, std::vector<uint8_t> image,
                 std::vector<uint8_t> alpha, std::vector<uint8_t> palette) {
    VectorItemDesc i;
    i.type = 2;
    i.format = format, i.width = w, i.height = h;
    i.image = std::move(image), i.alpha = std::move(alpha), i.palette = std::move(palette);
    return i;
  };
  const std::vector<uint8_t> jpeg = bw::image_test_support::FlatJpeg(0, 0, 250);
  // Raw and palette pixels are stored blue, green, red, alpha: bytes 10, 20, 30, 40 become the
  // word 0x280a141e. In the colour-mapped case index 1 picks the second palette entry, 1, 2, 3, 4,
  // giving 0x04010203. The raw case that is too short has 4 bytes where 2 x 2 pixels need 16.
  std::vector<Case> cases = {
      {"raw", item(6, 1, 1, {10, 20, 30, 40}, {}, {}), 0x280a141eu},
      {"raw too short", item(7, 2, 2, {1, 2, 3, 4}, {}, {}), 0},
      {"colour-mapped", item(5, 1, 2, {1, 0, 0, 0, 0, 0, 0, 0}, {}, {9, 8, 7, 6, 1, 2, 3, 4}), 0x04010203u},
      {"colour-mapped index past the palette", item(8, 1, 1, {2, 0, 0, 0}, {}, {1, 2, 3, 4}), 0},
      {"format 10", item(10, 1, 1, {1, 2, 3, 4}, {}, {}), 0},
      {"jpeg", item(1, 0, 0, jpeg, {}, {}), 0},
      {"jpeg with alpha", item(2, 0, 0, jpeg, Deflate(std::vector<uint8_t>(8, 0x40)), {}), 0},
      {"broken png", item(3, 0, 0, {0x89, 'P', 'N', 'G'}, {}, {}), 0},
  };
  for (Case& c : cases) {
    VectorDataDesc d = Bounded(0, 0, 4, 4);
    // Below version 8 a bitmap item carries its image, alpha and palette blocks; from 8 on the
    // reader takes a frame entry instead and there would be nothing to decode.
    d.version = 7;
    d.items = {c.item};
    const std::vector<uint8_t> bytes = VectorData_Write(d);
    CSprite s;
    ASSERT_TRUE(s.LoadVectorData(bytes.data(), bytes.size(), 0, 0)) << c.what;
    const auto* b = static_cast<const VectorBitmapItem*>(s.vectorItems[0]);
    const std::string what = c.what;
    // The JPEG cases also have first = 0 yet do get a texture, so they must be picked out before
    // the test for no texture.
    if (what == "jpeg" || what == "jpeg with alpha") {
      ASSERT_GE(b->texture, 0) << c.what;
      // The item was written as 0 x 0, so the size can only come from decoding the image.
      EXPECT_EQ(b->width, 4) << "the decoded size";
      const std::vector<uint32_t> px = TexturePixels(b->texture);
      ASSERT_EQ(px.size(), 8u);
      // Bits 16 to 23 are blue. JPEG is lossy, so the 250 put in is checked only against a lower
      // limit.
      EXPECT_GT((px[0] >> 16) & 0xff, 200u) << c.what;
      // The alpha plane holds one byte for each of the 8 pixels, all 0x40; without a plane the
      // image is opaque.
      EXPECT_EQ(px[7] >> 24, what == "jpeg" ? 0xffu : 0x40u) << c.what;
    } else if (c.first == 0) {
      EXPECT_EQ(b->texture, -1) << c.what;
      EXPECT_EQ(b->gpuTexture, nullptr) << c.what;
    } else {
      ASSERT_GE(b->texture, 0) << c.what;
      EXPECT_EQ(TexturePixels(b->texture)[0], c.first) << c.what;
    }
  }
}

class VectorSpriteFile : public sprite_test::SpriteTest {};

TEST_F(VectorSpriteFile, ReadsFromTheSaveAreaOrTheGameFiles) {
  const std::vector<uint8_t> bytes = VectorData_Write(Bounded(0, 0, 12, 6));
  ASSERT_TRUE(LoadSave_WriteSaveFile("shape.vxs", bytes.data(), int32_t(bytes.size())));
  CSprite s;
  ASSERT_TRUE(s.LoadVectorFile("shape.vxs", 2, 3));
  // LoadVectorFile sets the kind only after the data has loaded, so the two failing loads below
  // stay Bitmap.
  EXPECT_EQ(s.kind, SpriteKind::Vector);
  EXPECT_EQ(s.width, 12);
  EXPECT_EQ(s.xOrigin, 2);
  CSprite missing;
  EXPECT_FALSE(missing.LoadVectorFile("nothing.vxs", 0, 0));
  EXPECT_EQ(missing.kind, SpriteKind::Bitmap);
  // Twelve bytes are three words, too few for the timeline's header, so parsing fails before any
  // record reaches the sprite.
  const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 12);
  ASSERT_TRUE(LoadSave_WriteSaveFile("cut.vxs", cut.data(), int32_t(cut.size())));
  CSprite damaged;
  EXPECT_FALSE(damaged.LoadVectorFile("cut.vxs", 0, 0));
  EXPECT_EQ(damaged.kind, SpriteKind::Bitmap);
  EXPECT_EQ(damaged.vectorTimeline, nullptr);
}

// The "status" of every image-loaded event posted so far, the list emptied.
std::vector<double> TakeImageLoadedStatuses() {
  std::vector<double> out;
  while (HTTP_REQ_CONTEXT* r = AsyncRequestList) {
    // The request is unlinked before it is cleaned up and deleted, so the list head never points
    // at freed memory.
    AsyncRequestList = r->m_pNext;
    // The process function tells what m_pUserData points to; the cast is valid only for requests
    // that match.
    if (r->m_Process == AsyncEventInfo_Process) {
      auto* info = static_cast<AsyncEventInfo*>(r->m_pUserData);
      double status = -99;
      if (info->subtype == 60 && testing_io::MapNumber(info->map, "status", &status))
        out.push_back(status);
    }
    if (r->m_Cleanup) r->m_Cleanup(r);
    delete r;
  }
  return out;
}

// Both adders load a ".vxs" file (its extension in any case) at once as a timeline sprite; a
// damaged one gives its slot back, and sprite_add_ext tells the game with status -4.
TEST_F(VectorSpriteFile, AddedVxsFilesLoadAtOnceAsTimelineSprites) {
  const std::vector<uint8_t> bytes = VectorData_Write(Bounded(0, 0, 12, 6));
  const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 12);
  ASSERT_TRUE(LoadSave_WriteSaveFile("ship.vxs", bytes.data(), int32_t(bytes.size())));
  ASSERT_TRUE(LoadSave_WriteSaveFile("SHIP.VXS", bytes.data(), int32_t(bytes.size())));
  ASSERT_TRUE(LoadSave_WriteSaveFile("cut.vxs", cut.data(), int32_t(cut.size())));
  // Drops events left from before, so that the statuses checked for a case are its own. Each case
  // then empties the list again.
  TakeImageLoadedStatuses();
  struct Case {
    const char* name;
    bool ext;
    bool loads;
  } cases[] = {{"ship.vxs", false, true}, {"SHIP.VXS", false, true}, {"cut.vxs", false, false},
               {"ship.vxs", true, true},  {"SHIP.VXS", true, true},  {"cut.vxs", true, false}};
  for (const Case& k : cases) {
    const std::string what = std::string(k.name) + (k.ext ? " (ext)" : "");
    // A successful add must land at this index, and a failed one must leave the table at this
    // size.
    const int32_t next = Sprite_TableSize();
    const int32_t index = k.ext ? Sprite_AddExt(k.name, 5, 2, 3, false)
                                : Sprite_Add(k.name, 5, true, true, false, 2, 3);
    if (!k.loads) {
      EXPECT_EQ(index, -1) << what;
      EXPECT_EQ(Sprite_TableSize(), next) << what;
      // Only the ext adder reports the failure, with exactly one event; the plain one answers with
      // -1 alone.
      EXPECT_EQ(TakeImageLoadedStatuses(), k.ext ? std::vector<double>{-4} : std::vector<double>{})
          << what;
      continue;
    }
    // Stops the test on a wrong index, since the sprite looked up with it is dereferenced below.
    ASSERT_EQ(index, next) << what;
    const CSprite* s = Sprite_Get(index);
    EXPECT_EQ(s->kind, SpriteKind::Vector) << what;
    EXPECT_EQ(s->frameCount, 3) << what << ": the timeline's, not the frame count asked for";
    EXPECT_EQ(s->width, 12) << what;
    EXPECT_EQ(s->xOrigin, 2) << what;
    EXPECT_EQ(s->yOrigin, 3) << what;
    EXPECT_NE(s->vectorTimeline, nullptr) << what;
    EXPECT_EQ(s->index, index) << what;
    EXPECT_EQ(Sprite_FindByName(("__newsprite" + std::to_string(index)).c_str()), index) << what;
    EXPECT_TRUE(TakeImageLoadedStatuses().empty()) << what << ": nothing is loaded later";
  }
}

}  // namespace bw::vector_sprite_load_test
