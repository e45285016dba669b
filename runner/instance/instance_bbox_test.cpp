/*
 * Checks how an instance's bounding box is computed and how points, rectangles, ellipses, lines
 * and other instances are tested against it. A typical test registers a sprite through the
 * fixture, makes an instance, gives it the sprite directly or through its object, and compares the
 * box or the hit result with values worked out by hand. The global g_integerCollisionMode changes
 * both the box and the overlap rules, so boxes computed before a switch have to be recomputed.
 * Instance tests called with refresh false rely on boxes that were computed beforehand.
 */
#include "runner/instance/instance_bbox.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runner/base/instance.h"
#include "tests/fixtures/runner/instance/instance_test_fixture.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/instance_motion.h"
#include "runner/base/frame_state.h"
#include "runner/sprite/sprite.h"
#include "tests/fixtures/runner/sprite/sprite_mask_test_support.h"
#include "runner/base/profiler.h"
#include "runner/instance/instance_ties.h"

namespace bw::instance_test {

using InstanceBBox = InstanceTest;

TEST_F(InstanceBBox, BoxFollowsMaskPositionAndMode) {
  Sprite(1, 32, 32);
  Object(1, uint32_t{OBJECT_SOLID} | OBJECT_MAY_ENTER_TREES, 1);
  CInstance* inst = Make(10.4f, 20.6f, 1);
  EXPECT_TRUE(Instance_ComputeBoundingBox(inst, true));
  EXPECT_FLOAT_EQ(inst->bboxLeft, 10.4f);
  EXPECT_FLOAT_EQ(inst->bboxTop, 20.6f);
  EXPECT_FLOAT_EQ(inst->bboxRight, 42.4f);
  EXPECT_FLOAT_EQ(inst->bboxBottom, 52.6f);
  EXPECT_FALSE(inst->HasFlag(INSTANCE_BBOX_DIRTY));
  EXPECT_TRUE(inst->HasFlag(INSTANCE_IN_COLLISION_TREE));
  EXPECT_EQ(CollisionTrees_Get(0)->Count(), 1);

  // The dirty flag is already clear here, yet the direct call recomputes the box. In integer mode
  // the edges are whole pixels and the far edge is the last covered one: 10.4 gives 10, 32 columns
  // end at 41; 20.6 gives 21, and 32 rows end at 52.
  g_integerCollisionMode = true;
  Instance_ComputeBoundingBox(inst, true);
  EXPECT_EQ(inst->bboxLeft, 10.0f);
  EXPECT_EQ(inst->bboxTop, 21.0f);
  EXPECT_EQ(inst->bboxRight, 41.0f);
  EXPECT_EQ(inst->bboxBottom, 52.0f);
}

// The 10 x 20 sprite has its origin at (5, 10), the centre, so its box around (100, 100) is
// symmetric. Scaled by -2, the left edge lands at 100 + 10 = 110 and the right at 100 - 10 = 90,
// which must be exchanged to keep left below right.
TEST_F(InstanceBBox, ScaleOriginAndRotation) {
  Sprite(1, 10, 20, 1, 5, 10);
  CInstance* inst = Make(100, 100);
  Instance_SetSpriteIndex(inst, 1);

  bw::Instance_SetImageXScale(inst, -2);  // mirrored: edges swap back into order
  Instance_ComputeBoundingBox(inst, false);
  EXPECT_FLOAT_EQ(inst->bboxLeft, 90);
  EXPECT_FLOAT_EQ(inst->bboxRight, 110);
  EXPECT_FLOAT_EQ(inst->bboxTop, 90);
  EXPECT_FLOAT_EQ(inst->bboxBottom, 110);

  // The scale goes back to 1 first because the stretched sprite is 20 x 20, and a quarter turn of
  // a square would not show the exchange of extents. Unscaled, the half extents 5 and 10 become 10
  // and 5.
  bw::Instance_SetImageXScale(inst, 1);
  bw::Instance_SetImageAngle(inst, 90);  // a quarter turn swaps the extents
  Instance_ComputeBoundingBox(inst, false);
  EXPECT_NEAR(inst->bboxLeft, 90, 1e-4);
  EXPECT_NEAR(inst->bboxRight, 110, 1e-4);
  EXPECT_NEAR(inst->bboxTop, 95, 1e-4);
  EXPECT_NEAR(inst->bboxBottom, 105, 1e-4);
}

TEST_F(InstanceBBox, ProfilerTimesBoxesAndInstanceTestsOnlyWhenOn) {
  CInstance* a = Make(0, 0);
  CInstance* b = Make(0, 0, -1, 100002);
  Profiler::Init(nullptr, 0);
  Instance_ComputeBoundingBox(a, false);
  // With refresh false the instance test computes no box of its own, so the single box call
  // counted below comes from the direct call.
  Instance_CollidesWithInstance(a, b, false);
  EXPECT_EQ(Profiler::Get().entries.size(), 1u) << "nothing is recorded while off";
  Profiler::SetActive(true);
  Profiler::BeginFrame();
  Instance_ComputeBoundingBox(a, false);
  Instance_CollidesWithInstance(a, b, false);
  Profiler::EndFrame();
  EXPECT_EQ(Profiler::CallsOf(kProfileEngine, kEngineSectionComputeBoundingBox), 1);
  EXPECT_EQ(Profiler::CallsOf(kProfileEngine, kEngineSectionCollisionInstance), 1);
  EXPECT_TRUE(Profiler::Get().stack.empty()) << "every section opened was closed";
  Profiler::Shutdown();
}

TEST_F(InstanceBBox, MissingSpriteGivesPointBox) {
  CInstance* inst = Make(7, 8);
  // Set by hand so that the check below proves the computation clears the flag, rather than that
  // it was never set.
  inst->instanceFlags |= INSTANCE_PRECISE_MASK;
  EXPECT_FALSE(Instance_ComputeBoundingBox(inst, true));
  EXPECT_EQ(inst->bboxLeft, 7.0f);
  EXPECT_EQ(inst->bboxRight, 7.0f);
  EXPECT_EQ(inst->bboxTop, 8.0f);
  EXPECT_FALSE(inst->HasFlag(INSTANCE_PRECISE_MASK));
  EXPECT_FALSE(inst->HasFlag(INSTANCE_IN_COLLISION_TREE));
}

TEST_F(InstanceBBox, InvalidBoundIsReportedAndLeavesTheTree) {
  Sprite(1, 4, 4);
  Object(3, uint32_t{OBJECT_COLLIDES} | OBJECT_MAY_ENTER_TREES, 1);
  CInstance* inst = Make(0, 0, 3, 100005);
  // Only x is spoiled; y stays 0, so the expected message has finite top and bottom values (0 and
  // 4) beside the nan left and right.
  inst->x = NAN;
  std::string text = ReportedError([&] { Instance_ComputeBoundingBox(inst, true); });
  EXPECT_NE(text, "<none>");
  // The helper may return just a marker that an error was reported; the exact text is compared
  // only when it is available.
  if (text != "<reported>") {
    EXPECT_EQ(text,
              "Attempting to set Instance id 100005 with Object Index 3 (oThing) with invalid "
              "bound top 0.000000 bottom 4.000000 left nan right nan\n");
  }
  EXPECT_FALSE(inst->HasFlag(INSTANCE_IN_COLLISION_TREE));
  EXPECT_EQ(CollisionTrees_Get(0)->Count(), 0);
}

TEST_F(InstanceBBox, PointAndRectangleTests) {
  Sprite(1, 10, 10);
  CInstance* inst = Make(10, 10);
  Instance_SetSpriteIndex(inst, 1);
  struct Case {
    const char* what;
    bool integer;
    float x1, y1, x2, y2;  // x2 NaN: a point test
    bool want;
  };
  const float N = NAN;
  // The box spans 10 to 20. Points use a half-open range: 10 hits, 20 misses. In integer mode the
  // last column is 19 and still takes in 19.5. A rectangle ending at 10.3 overlaps by 0.3 and
  // misses, one ending at 10.7 overlaps by 0.7 and hits, while integer mode accepts the 0.3
  // overlap.
  const Case cases[] = {
      {"point inside", false, 15, 15, N, N, true},
      {"point on right edge", false, 20, 15, N, N, false},
      {"point on left edge", false, 10, 15, N, N, true},
      {"point at integer right edge", true, 19.5f, 15, N, N, true},
      {"rect overlapping", false, 0, 0, 12, 12, true},
      {"rect overlapping under half a pixel", false, 0, 0, 10.3f, 30, false},
      {"rect overlapping over half a pixel", false, 0, 0, 10.7f, 30, true},
      {"rect reversed corners", false, 12, 12, 0, 0, true},
      {"rect beside", false, 21, 0, 30, 30, false},
      {"rect thin overlap in integer mode", true, 0, 0, 10.3f, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_integerCollisionMode = c.integer;
    // Switching the global mode marks no instance, so the flag is set here to make the next test
    // recompute the box; otherwise a box from the previous case's mode would be used.
    inst->instanceFlags |= INSTANCE_BBOX_DIRTY;
    bool got = std::isnan(c.x2)
                   ? Instance_CollidesWithPoint(inst, c.x1, c.y1, false)
                   : Instance_CollidesWithRectangle(inst, c.x1, c.y1, c.x2, c.y2, false);
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(InstanceBBox, EllipseAndLineTests) {
  Sprite(1, 10, 10);
  CInstance* inst = Make(10, 10);
  Instance_SetSpriteIndex(inst, 1);
  struct Case {
    const char* what;
    bool ellipse;
    float x1, y1, x2, y2;
    bool want;
  };
  // The box spans 10 to 20 on both axes. The line from (0, 5) to (30, 8) is at y 6 to 7 over the
  // box, above its top; the one from (0, 25) to (30, 21) stays below y 22 there, under its bottom.
  // The line from (5, 15) to (15, 5) meets the box only at the corner (10, 10), and that touch
  // counts as a hit.
  const Case cases[] = {
      {"ellipse around the box", true, 0, 0, 30, 30, true},
      {"ellipse whose box only grazes a corner", true, 20.5f, 20.5f, 40, 40, false},
      {"ellipse reaching the corner", true, 15, 15, 25, 25, true},
      {"degenerate ellipse is a rectangle test: under half a pixel wide", true, 15, 0, 15.2f, 30,
       false},
      {"degenerate ellipse is a rectangle test", true, 0, 15, 30, 15.2f, false},
      {"flat ellipse across the box", true, 0, 14, 30, 16, true},
      {"line through", false, 0, 0, 30, 30, true},
      {"line passing above", false, 0, 5, 30, 8, false},
      {"line passing below", false, 0, 25, 30, 21, false},
      {"line crossing a corner", false, 5, 15, 15, 5, true},
      {"vertical line inside", false, 15, 0, 15, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool got = c.ellipse ? Instance_CollidesWithEllipse(inst, c.x1, c.y1, c.x2, c.y2, false)
                         : Instance_CollidesWithLine(inst, c.x1, c.y1, c.x2, c.y2, false);
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(InstanceBBox, ExcludedInstancesCollideWithNothing) {
  Sprite(1, 10, 10);
  Sprite(2, 10, 10, 0);  // no frames
  CInstance* a = Make(0, 0);
  CInstance* b = Make(5, 5, -1, 100002);
  Instance_SetSpriteIndex(a, 1);
  Instance_SetSpriteIndex(b, 1);
  // Shows first that the pair does collide, so each miss below is due to the exclusion and not to
  // the placement.
  EXPECT_TRUE(Instance_CollidesWithInstance(a, b, true));
  EXPECT_FALSE(Instance_CollidesWithInstance(a, a, true));
  for (uint32_t f : {INSTANCE_DESTROYED, INSTANCE_DESTROY_DEFERRED}) {
    b->instanceFlags |= f;
    EXPECT_FALSE(Instance_CollidesWithInstance(a, b, true));
    EXPECT_FALSE(Instance_CollidesWithPoint(b, 7, 7, false));
    EXPECT_FALSE(Instance_CollidesWithRectangle(b, 0, 0, 20, 20, false));
    // Clearing the flag isolates the two cases from each other and leaves b intact for the check
    // of the sprite without frames.
    b->instanceFlags &= ~f;
  }
  Instance_SetSpriteIndex(b, 2);
  EXPECT_FALSE(Instance_CollidesWithInstance(a, b, true));
  EXPECT_FALSE(Instance_CollidesWithPoint(b, 7, 7, false));
}

TEST_F(InstanceBBox, InstanceOverlapRules) {
  Sprite(1, 10, 10);
  CInstance* a = Make(0, 0);
  CInstance* b = Make(0, 0, -1, 100002);
  Instance_SetSpriteIndex(a, 1);
  Instance_SetSpriteIndex(b, 1);
  struct Case {
    const char* what;
    bool integer;
    float bx;
    bool want;
  };
  // Instance a starts at 0 and is 10 wide. At 10 the box rule gives 10 >= 10 + 0, apart. At 9.7
  // the boxes are not apart by that rule, but the 0.3 overlap is still refused. In integer mode a
  // ends at column 9: 9.4 becomes 9 and 9 >= 9 + 1 fails, so they meet; 9.5 becomes 10 and they
  // are apart.
  const Case cases[] = {
      {"touching edges", false, 10, false},
      {"overlap under half a pixel", false, 9.7f, false},
      {"overlap of a pixel", false, 9, true},
      {"integer mode: shared column", true, 9.4f, true},
      {"integer mode: ties round to even", true, 9.5f, false},
      {"integer mode: adjacent", true, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_integerCollisionMode = c.integer;
    // Only b is moved, so a has to be marked by hand to pick up the new mode.
    a->instanceFlags |= INSTANCE_BBOX_DIRTY;
    bw::Instance_SetPosition(b, c.bx, 0);
    EXPECT_EQ(Instance_CollidesWithInstance(a, b, true), c.want);
    EXPECT_EQ(Instance_CollidesWithInstance(b, a, true), c.want);
  }
}

TEST_F(InstanceBBox, RotatedRectangleMaskRefinesTheBox) {
  Sprite(1, 20, 2, 1, 10, 1, 2);  // a thin bar, rotated-rectangle mask
  CInstance* bar = Make(50, 50);
  Instance_SetSpriteIndex(bar, 1);
  // The bar's half extents 10 and 1 give a box reaching about 7.8 either side of 50, so (43, 43)
  // lies inside it. That point is about 9.9 from the bar's long axis, whose half thickness is 1.
  // Positive angles turn the bar's right end upwards, which is why (55, 45) lies on it.
  bw::Instance_SetImageAngle(bar, 45);
  // Inside the diagonal bar's box but far from the bar itself.
  EXPECT_FALSE(Instance_CollidesWithPoint(bar, 43, 43, false));
  EXPECT_TRUE(Instance_CollidesWithPoint(bar, 50, 50, false));
  EXPECT_TRUE(Instance_CollidesWithPoint(bar, 55, 45, false));
  EXPECT_FALSE(Instance_CollidesWithRectangle(bar, 42, 42, 44, 44, false));
  EXPECT_TRUE(Instance_CollidesWithLine(bar, 40, 50, 60, 50, false));
  EXPECT_FALSE(Instance_CollidesWithLine(bar, 42, 43, 44, 41, false));

  OrientedRect r = OrientedRect_FromInstance(bar);
  EXPECT_TRUE(r.IntersectsEllipse(50, 50, 2, 1));
  // IntersectsEllipse rescales the rectangle's x coordinates in place, so a fresh rectangle is
  // needed before each call.
  r = OrientedRect_FromInstance(bar);
  EXPECT_FALSE(r.IntersectsEllipse(43, 43, 1, 1));
}

TEST_F(InstanceBBox, PreciseTestsUseThePixelMask) {
  // 4 × 4 mask with only the top-left pixel set.
  CSprite* s = Sprite(1, 4, 4, 1, 0, 0, 1);
  std::vector<uint8_t> topLeft(16, 0);
  topLeft[0] = 1;
  Sprite_SetTestMask(s, topLeft);
  CInstance* inst = Make(0, 0);
  Instance_SetSpriteIndex(inst, 1);
  EXPECT_TRUE(Instance_CollidesWithPoint(inst, 0.5f, 0.5f, true));
  EXPECT_FALSE(Instance_CollidesWithPoint(inst, 2.5f, 2.5f, true));
  // The same point as the line before, without precise: the box alone decides, so the unset pixel
  // no longer matters.
  EXPECT_TRUE(Instance_CollidesWithPoint(inst, 2.5f, 2.5f, false));
  EXPECT_TRUE(inst->HasFlag(INSTANCE_PRECISE_MASK));
  EXPECT_FALSE(Instance_CollidesWithRectangle(inst, 2, 2, 4, 4, true));
  EXPECT_TRUE(Instance_CollidesWithRectangle(inst, 0, 0, 4, 4, true));

  CInstance* other = Make(2, 2, -1, 100002);
  Sprite(2, 2, 2);
  Instance_SetSpriteIndex(other, 2);
  // Sprite 2 covers pixels 2 and 3 on both axes, inside inst's box but clear of its one solid
  // pixel. No precise argument is passed; inst's own mask makes the test pixel-based. Moved to (0,
  // 0), it covers the solid pixel.
  EXPECT_FALSE(Instance_CollidesWithInstance(inst, other, true));
  bw::Instance_SetPosition(other, 0, 0);
  EXPECT_TRUE(Instance_CollidesWithInstance(inst, other, true));
}

TEST_F(InstanceBBox, PreciseRuleSetFollowsTheOption) {
  // 2 x 1, only pixel 0 solid, at (10, 0). The point 10.7 lies on pixel 0 under the pixel-centre
  // rules; the edge-inclusive rules round it to 11, which is pixel 1.
  CSprite* s = Sprite(1, 2, 1, 1, 0, 0, 1);
  Sprite_SetTestMask(s, {1, 0});
  CInstance* inst = Make(10, 0);
  Instance_SetSpriteIndex(inst, 1);
  struct Case {
    bool edgeRules;
    float px;
    bool hit;
  } cases[] = {{true, 10.7f, false}, {false, 10.7f, true}, {true, 10.4f, true},
               {false, 11.2f, false}};
  for (const Case& c : cases) {
    g_integerCollisionMode = c.edgeRules;
    // The box depends on the mode, so it is recomputed for each case. With edge rules it runs from
    // 10 to 11, so 10.7 is within it and the miss comes from the mask.
    Instance_ComputeBoundingBox(inst, false);
    EXPECT_EQ(Instance_CollidesWithPoint(inst, c.px, 0.2f, true), c.hit)
        << c.edgeRules << " " << c.px;
  }
}

TEST_F(InstanceBBox, PreciseTestsBetweenRotatedAndScaledSprites) {
  // Two 16 x 16 discs, origin at the centre: one rotated 30 degrees and scaled 1.5, the other
  // rotated 45 degrees and mirrored. Their boxes overlap in every placement below; their discs
  // (radii 12 and 8) meet only while the centres are less than 20 apart.
  std::vector<uint8_t> disc(16 * 16);
  // A pixel is solid when its centre is within 8 of (8, 8). Pixel (0, 0) gives 56.25 + 56.25 =
  // 112.5, over 64, and stays empty; pixel (0, 7) gives 56.5 and is set.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      disc[y * 16 + x] = (x + 0.5f - 8) * (x + 0.5f - 8) + (y + 0.5f - 8) * (y + 0.5f - 8) <= 64;
  Sprite_SetTestMask(Sprite(1, 16, 16, 1, 8, 8, 1), disc);
  CInstance* a = Make(100, 100);
  CInstance* b = Make(100, 100, -1, 100002);
  Instance_SetSpriteIndex(a, 1);
  Instance_SetSpriteIndex(b, 1);
  bw::Instance_SetImageAngle(a, 30);
  bw::Instance_SetImageXScale(a, 1.5f);
  bw::Instance_SetImageYScale(a, 1.5f);
  bw::Instance_SetImageAngle(b, 45);
  bw::Instance_SetImageXScale(b, -1);
  // Centre distances are 17, 18 and about 18.4 for the hits, and 23, 22.6 and 21.4 for the misses.
  // Staying more than a pixel away from 20 keeps the jagged edges of the pixel discs from deciding
  // a case.
  struct Case {
    float dx, dy;
    bool hit;
  } cases[] = {{17, 0, true}, {0, -18, true}, {13, 13, true}, {23, 0, false}, {16, 16, false},
               {-21, 4, false}};
  for (bool edgeRules : {true, false}) {
    g_integerCollisionMode = edgeRules;
    for (const Case& c : cases) {
      bw::Instance_SetPosition(b, 100 + c.dx, 100 + c.dy);
      // Both boxes are computed by hand because the tests below pass refresh false; a never moves,
      // but its box changes with the mode.
      Instance_ComputeBoundingBox(a, false);
      Instance_ComputeBoundingBox(b, false);
      EXPECT_EQ(Instance_CollidesWithInstance(a, b, false), c.hit)
          << edgeRules << " " << c.dx << "," << c.dy;
      EXPECT_EQ(Instance_CollidesWithInstance(b, a, false), c.hit)
          << edgeRules << " " << c.dx << "," << c.dy;
    }
  }
}

TEST_F(InstanceBBox, EachFrameReadsItsOwnMaskWrapped) {
  // Three frames of 3 x 1, frame k solid only at pixel k; separate masks.
  CSprite* s = Sprite(1, 3, 1, 3, 0, 0, 1);
  s->runtimeMasks = new SpriteMask[3];
  s->runtimeMaskCount = 3;
  // A row of three pixels fits in one byte with the leftmost pixel in the highest bit, so frames
  // 0, 1 and 2 hold 0x80, 0x40 and 0x20.
  for (int k = 0; k < 3; ++k) {
    s->runtimeMasks[k].byteSize = 1;
    s->runtimeMasks[k].bits = new uint8_t[1]{static_cast<uint8_t>(0x80 >> k)};
  }
  s->hasRuntimeMasks = true;
  s->separateMasks = true;
  CInstance* inst = Make(0, 0);
  Instance_SetSpriteIndex(inst, 1);
  // The frame drops its fraction and wraps over three masks: 4 reads mask 1 and 2.7 reads mask 2.
  // Negative frames wrap upwards, -1 to 2 and -3 to 0, which a plain C++ remainder would not do
  // for -1.
  struct Case {
    float frame;
    int32_t pixel;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 1}, {-1, 2}, {-3, 0}, {2.7f, 2}};
  for (const Case& c : cases) {
    inst->imageIndex = c.frame;
    // Probing all three pixels shows that the chosen mask is the only one read, not merely that
    // its pixel is solid.
    for (int32_t x = 0; x < 3; ++x)
      EXPECT_EQ(Instance_CollidesWithPoint(inst, x + 0.5f, 0.5f, true), x == c.pixel)
          << c.frame << " " << x;
  }
}

TEST_F(InstanceBBox, FrameDeltaIsConsumedOnce) {
  CInstance* inst = Make(0, 0);
  inst->imageIndex = 2;
  inst->frameDelta = 0.5f;
  // Without consume the pending delta is neither added nor cleared. The next call adds it, 2 +
  // 0.5, and clears it, so the third returns plain 2 again.
  EXPECT_EQ(Instance_GetCollisionFrame(inst, false), 2.0f);
  EXPECT_EQ(Instance_GetCollisionFrame(inst, true), 2.5f);
  EXPECT_EQ(Instance_GetCollisionFrame(inst, true), 2.0f);
  CSprite* skel = Sprite(4, 8, 8, 1, 0, 0, 3);
  (void)skel;
  // With this sprite as the mask the collision frame is 0, although imageIndex is still 2.
  Instance_SetMaskIndex(inst, 4);
  EXPECT_EQ(Instance_GetCollisionFrame(inst, true), 0.0f);
}

}  // namespace bw::instance_test
