// Size and box of skeleton sprites: measured from the region and mesh attachments shown, by the
// first skin that shows any, and given in image coordinates whichever way the kit's y axis points.
#include "runner/sprite/skeleton_sprite_bounds.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_state.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"
#include "runner/sprite/sprite.h"

namespace bw::skeleton_sprite_bounds_test {

// One slot "s" on the root showing "a", whose kinds the skins below give.
std::string OneSlot(const std::string& skins) {
  return R"({"skeleton": {"spine": "4.0.64"}, "bones": [{"name": "root"}],
"slots": [{"name": "s", "bone": "root", "attachment": "a"}], "skins": [)" +
         skins + "]}";
}

const char* kHitBox =
    R"({"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]})";

// The default skin shows only a bounding box; the second skin's "a" is a region spanning
// (0, 0)..(10.4, 20.6).
const std::string kSecondSkin =
    OneSlot(std::string(R"({"name": "default", "attachments": {"s": {"a": )") + kHitBox +
            R"(}}},
{"name": "second", "attachments": {"s": {"a":
  {"path": "body", "x": 5.2, "y": 10.3, "width": 10.4, "height": 20.6}}}})");

// A mesh from (-3.7, -1.2) to (5.9, 7.8): each side is truncated toward zero.
const std::string kMesh = OneSlot(R"({"name": "default", "attachments": {"s": {"a":
  {"type": "mesh", "path": "body", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
   "triangles": [0, 1, 2, 2, 3, 0], "hull": 4, "width": 10, "height": 9,
   "vertices": [-3.7, -1.2, 5.9, -1.2, 5.9, 7.8, -3.7, 7.8]}}}})");

const std::string kNoImage =
    OneSlot(std::string(R"({"name": "default", "attachments": {"s": {"a": )") + kHitBox + "}}}");

// Keeps the kit's one y-axis switch as the test found it.
class YDownScope {
 public:
  explicit YDownScope(bool yDown) : previous_(kit::Bone::IsYDown()) { kit::Bone::SetYDown(yDown); }
  ~YDownScope() { kit::Bone::SetYDown(previous_); }

 private:
  bool previous_;
};

TEST(SkeletonSpriteBounds, BoundsAndSizeComeFromTheFirstSkinThatShowsAnImage) {
  YDownScope up(false);
  const struct {
    const char* what;
    std::string json;
    bool found;
    float box[4];
    int32_t width, height;
    const char* skinAfter;
  } cases[] = {
      // The body (-8..8 square) and the hand 20 units right of the root; the hit box is ignored.
      {"current skin", skeleton_test::kJson, true, {-8, -8, 22, 8}, 30, 16, "default"},
      {"second skin", kSecondSkin, true, {0, 0, 10, 20}, 10, 20, "second"},
      {"mesh", kMesh, true, {-3, -1, 5, 7}, 8, 8, "default"},
      {"no image in any skin", kNoImage, false, {1, 2, 3, 4}, 77, 77, "default"},
  };
  for (const auto& c : cases) {
    auto data = skeleton_test::Load(-1, c.json);
    ASSERT_TRUE(data->IsValid()) << c.what << ": " << data->GetError();
    SkeletonState forBounds(data.get()), forSize(data.get());
    float box[4] = {1, 2, 3, 4};
    EXPECT_EQ(CSprite::ComputeSkeletonBounds(forBounds.skeleton.get(), box), c.found) << c.what;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(box[i], c.box[i]) << c.what << " side " << i;
    EXPECT_STREQ(forBounds.GetSkinName(), c.skinAfter) << c.what;
    int32_t width = 77, height = 77;
    EXPECT_EQ(CSprite::ComputeSkeletonSize(forSize.skeleton.get(), &width, &height), c.found)
        << c.what;
    EXPECT_EQ(width, c.width) << c.what;
    EXPECT_EQ(height, c.height) << c.what;
  }
  float untouched[4] = {1, 2, 3, 4};
  EXPECT_FALSE(CSprite::ComputeSkeletonBounds(nullptr, untouched));
  EXPECT_FALSE(CSprite::ComputeAttachmentBounds(nullptr, untouched));
  EXPECT_EQ(untouched[0], 1);
}

// The full-image box is (left, top, right, bottom) with top above bottom in image coordinates,
// measured with the kit's y axis up or down; other modes keep the box as it was.
TEST(SkeletonSpriteBounds, FullImageBoxIsTheSameWhicheverWayTheKitsYAxisPoints) {
  const struct {
    int32_t mode;
    bool transparent, yDown, measured;
  } cases[] = {
      {1, true, false, true}, {1, true, true, true},   {0, false, false, true},
      {0, true, false, false}, {2, false, false, false},
  };
  for (const auto& c : cases) {
    YDownScope axis(c.yDown);
    CSprite sprite;
    sprite.kind = SpriteKind::Skeleton;
    sprite.skeleton = skeleton_test::Load(-1, kMesh).release();
    sprite.frameCount = INT32_MAX;
    sprite.bboxMode = c.mode;
    sprite.transparent = c.transparent;
    const float before[4] = {100, 100, 200, 200};
    std::copy(before, before + 4, sprite.bbox);
    sprite.ComputeBoundingBox();
    const float measured[4] = {-3, -7, 5, 1};
    const float* want = c.measured ? measured : before;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(sprite.bbox[i], want[i])
          << "mode " << c.mode << " transparent " << c.transparent << " y down " << c.yDown
          << " side " << i;
  }
  // A skeleton sprite without data keeps its box.
  CSprite empty;
  empty.kind = SpriteKind::Skeleton;
  empty.frameCount = INT32_MAX;
  empty.bboxMode = 1;
  empty.bbox[2] = 9;
  empty.ComputeBoundingBox();
  EXPECT_EQ(empty.bbox[2], 9);
}

TEST(SkeletonSpriteBounds, AnAdoptedRecordMakesASkeletonSpriteOfItsSize) {
  YDownScope up(false);
  CSprite sprite;
  SkeletonSpriteData* data = skeleton_test::Load(-1, kSecondSkin).release();
  Sprite_SkeletonSpriteAdopt(&sprite, data);
  EXPECT_EQ(sprite.skeleton, data);
  EXPECT_EQ(sprite.kind, SpriteKind::Skeleton);
  EXPECT_EQ(sprite.frameCount, INT32_MAX);
  EXPECT_EQ(sprite.width, 10);
  EXPECT_EQ(sprite.height, 20);
  EXPECT_EQ(sprite.bboxMode, 1);
  EXPECT_EQ(sprite.collisionKind, SpriteCollisionKind::BoundingBox);
  const float box[4] = {0, -20, 10, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sprite.bbox[i], box[i]) << i;
}

}  // namespace bw::skeleton_sprite_bounds_test
