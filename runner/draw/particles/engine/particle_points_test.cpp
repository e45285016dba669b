// Shape particles drawn as points draw the pixels they draw as quads: every scene below is drawn
// twice on a real context, once as the runner chooses (points wherever a particle fits one) and
// once with points off, and the two pictures are compared pixel for pixel, on the back buffer
// and on a surface, under transforms, views and states that keep squares square and under ones
// that do not (where every particle stays a quad).

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl_work_handoff.h"
#include "runner/base/draw_depth.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/point_run.h"
#include "runner/graphics/point_sprites.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/io/random_gen.h"

namespace bw::particle_points_test {

namespace dts = device_test_support;
constexpr int32_t kSize = 96;

// A type drawing the shape upright, still, in one colour and alpha.
int32_t Type(int32_t shape, float size, uint32_t colour = 0xFFFFFF, float alpha = 1, bool additive = false) {
  const int32_t t = PartType_Create();
  Draw_PartTypeSetShape(t, shape);
  Draw_PartTypeSetSize(t, 3, size, size, 0, 0);
  Draw_PartTypeSetColour(t, kPartColourOne, &colour, 1);
  Draw_PartTypeSetAlpha1(t, alpha);
  Draw_PartTypeSetBlend(t, additive);
  return t;
}

struct Scene {
  const char* what;
  std::function<void(int32_t system)> fill;
};

// What is set around the system's draw, and whether particles may be points under it.
struct Setting {
  const char* what;
  std::function<void()> before;
  bool allowsPoints;
};

class ParticlePoints : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(dts::OpenDevice(kSize, kSize));
    EmbeddedImages_Register(Graphics_BuiltinImagesTable());
    Particles_CreateShapeTextures();
  }
  static void TearDownTestSuite() {
    Draw_ParticlesFreeShapeTextures();
    dts::CloseDevice();
  }
  void SetUp() override {
    PartSystem_DestroyAll();
    PartType_FreeAll();
    Random_SetSeed(7);
    Draw_SetDepth(0);
    system_ = PartSystem_Create(-1, true, nullptr);
  }
  void TearDown() override {
    Graphics_PointSpritesEnabled() = true;
    PartSystem_DestroyAll();
    PartType_FreeAll();
  }

  // The system drawn under the setting on a black frame, or on a black surface when `onSurface`,
  // with points allowed or not; the picture read back and the points the draw added.
  std::vector<uint32_t> Picture(const Setting& setting, bool onSurface, bool points, int64_t* added) {
    Graphics_PointSpritesEnabled() = points;
    std::vector<uint32_t> pixels(static_cast<size_t>(kSize) * kSize, 0xdeadbeefu);
    dts::BeginBlackFrame(kSize);
    int32_t surface = -1;
    if (onSurface) {
      surface = Surface_Create(kSize, kSize, -1, 6);
      EXPECT_TRUE(Surface_PushTarget(0, surface, -1));
      Graphics::Clear(0xff000000u, 1, 0, 1);
    }
    GR_SetTextureInterpolation(true);
    setting.before();
    const int64_t before = Graphics_PointSpritesAdded();
    PartSystem_Draw(system_, 0xFFFFFF, 1);
    *added = Graphics_PointSpritesAdded() - before;
    Graphics::FlushBatch();
    Matrix4 identity;
    Graphics_MatrixIdentity(&identity);
    Graphics::SetMatrix(kMatrixWorld, &identity);
    if (onSurface) {
      EXPECT_TRUE(Surface_PopTarget());
      EXPECT_TRUE(Graphics_SurfaceReadPixels(surface, false, reinterpret_cast<uint8_t*>(pixels.data()),
                                     static_cast<int32_t>(pixels.size() * 4)));
      Surface_Free(surface, true);
    } else {
      pixels = dts::BackBufferSquare(kSize);
    }
    GR_EndFrame(false);
    return pixels;
  }

  // Draws the scene under the setting both ways and expects the same pixels; the points the
  // chosen way drew.
  int64_t ExpectSame(const Scene& scene, const Setting& setting, bool onSurface) {
    PartSystem_Clear(system_, false);
    PartType_FreeAll();
    scene.fill(system_);
    int64_t points = 0, none = 0;
    const std::vector<uint32_t> chosen = Picture(setting, onSurface, true, &points);
    const std::vector<uint32_t> quads = Picture(setting, onSurface, false, &none);
    EXPECT_EQ(none, 0);
    int32_t differing = 0, firstX = -1, firstY = -1;
    uint32_t was = 0, now = 0;
    int32_t lit = 0;
    int32_t most = 0;
    for (int32_t i = 0; i < kSize * kSize; ++i) {
      if ((quads[i] & 0xFFFFFFu) != 0) ++lit;
      if (chosen[i] == quads[i]) continue;
      for (int k = 0; k < 32; k += 8) most = std::max(most, std::abs(int32_t((chosen[i] >> k) & 0xff) - int32_t((quads[i] >> k) & 0xff)));
      if (differing++ == 0) firstX = i % kSize, firstY = i / kSize, was = quads[i], now = chosen[i];
    }
    EXPECT_EQ(differing, 0) << scene.what << ", " << setting.what << (onSurface ? ", on a surface" : "")
                            << ": first at (" << firstX << ", " << firstY << ") quad " << std::hex << was
                            << " point " << now << std::dec << " most " << most << " lit " << lit;
    // A scene that lights nothing would compare nothing.
    EXPECT_GT(lit, 0) << scene.what << ", " << setting.what;
    return points;
  }

  int32_t system_ = -1;
};

void SetWorld(const Matrix4& m) { Graphics::SetMatrix(kMatrixWorld, &m); }

Matrix4 Scaled(float sx, float sy, float ox, float oy) {
  Matrix4 m;
  Graphics_MatrixIdentity(&m);
  m.m[0] = sx, m.m[5] = sy, m.m[12] = ox, m.m[13] = oy;
  return m;
}

const Scene kScenes[] = {
    {"every shape", [](int32_t s) {
       for (int32_t shape = 0; shape < kParticleShapeCount; ++shape)
         Particles_Create(s, 10.0f + 18.0f * static_cast<float>(shape % 5), 12.0f + 24.0f * static_cast<float>(shape / 5),
                              Type(shape, 0.25f), 1);
     }},
    {"sides of one to thirty-seven pixels, odd ones with edges through pixel centres", [](int32_t s) {
       const float sides[] = {1, 2, 3, 4, 5, 7, 9.5f, 12.25f, 21, 37};
       float x = 4;
       for (const float side : sides) {
         Particles_Create(s, x + 0.75f, 30.6f, Type(2, side / 64), 1);
         Particles_Create(s, x + 0.2f, 70.3f, Type(10, side / 64), 1);
         x += side / 2 + 5;
       }
     }},
    {"colours and alpha, overlapping", [](int32_t s) {
       const uint32_t colours[] = {0x3060FF, 0xFF8020, 0x20FF90, 0xFFFFFF, 0x808080};
       for (int32_t k = 0; k < 5; ++k) {
         const int32_t t = Type(k % 2 ? 1 : 7, 0.4f, colours[k], 0.3f + 0.15f * static_cast<float>(k));
         Particles_Create(s, 25.0f + 11.0f * static_cast<float>(k), 30.0f + 7.0f * static_cast<float>(k % 3), t, 1);
       }
     }},
    {"additive between normal", [](int32_t s) {
       for (int32_t k = 0; k < 6; ++k) {
         const int32_t t = Type(k % 3 == 0 ? 8 : 11, 0.5f, k % 2 ? 0x40A0FF : 0xFF6040, 0.8f, k % 2 == 1);
         Particles_Create(s, 20.0f + 10.0f * static_cast<float>(k), 48.0f + 3.0f * static_cast<float>(k % 2), t, 1);
       }
     }},
    {"turned, stretched and mirrored beside upright", [](int32_t s) {
       const int32_t turned = Type(11, 0.5f);
       Draw_PartTypeSetOrientation(turned, 30, 30, 0, 0, false);
       const int32_t stretched = Type(10, 0.4f);
       Draw_PartTypeSetScale(stretched, 1.5f, 0.75f);
       const int32_t mirrored = Type(12, 0.4f);
       Draw_PartTypeSetScale(mirrored, -1, 1);
       Particles_Create(s, 24, 24, turned, 1);
       Particles_Create(s, 70, 24, stretched, 1);
       Particles_Create(s, 24, 70, mirrored, 1);
       Particles_Create(s, 70, 70, Type(11, 0.5f, 0xFFC0A0, 0.9f), 1);
     }},
    {"at and past the view's edges", [](int32_t s) {
       const int32_t t = Type(1, 0.25f, 0xFFFFFF, 0.7f);
       const float at[][2] = {{0, 40}, {-7, 50}, {95, 40}, {101, 50}, {40, 0}, {50, -6}, {40, 96}, {50, 103},
                              {-30, -30}, {48, 48}, {8, 8}, {88, 88}};
       for (const auto& p : at) Particles_Create(s, p[0], p[1], t, 1);
     }},
    {"beyond the edges among points, some overlapping the squares after them", [](int32_t s) {
       // One type, each particle of a random colour, so that the order of two overlapping
       // squares shows.
       const int32_t t = Type(2, 0.125f, 0xFFFFFF, 0.6f);
       const uint32_t bounds[6] = {0, 255, 0, 255, 0, 255};
       Draw_PartTypeSetColour(t, kPartColourRgb, bounds, 6);
       const auto at = [&](float x, float y) { Particles_Create(s, x, y, t, 1); };
       for (int32_t k = 0; k < 8; ++k) {
         const float along = 8.0f + 10.0f * static_cast<float>(k);
         at(-2, along);             // beyond the left edge, reaching two pixels in
         at(30.0f + 3.0f * static_cast<float>(k), 40);  // far from every edge
         at(2, along + 3);          // over the square beyond the edge
         at(98, along), at(93, along - 3);
         at(along, -3), at(along + 2, 1);
         at(along, 99), at(along - 1, 94);
         at(-3, -2);                // beyond a corner, each one over the last
       }
     }},
    {"larger than the view", [](int32_t s) {
       Particles_Create(s, 48, 48, Type(6, 4.5f, 0xFFFFFF, 0.5f), 1);
       Particles_Create(s, 48, 48, Type(9, 0.3f), 1);
       Particles_Create(s, 20, 70, Type(2, 0.2f), 1);
     }},
};

TEST_F(ParticlePoints, PointsDrawTheQuadsPixels) {
  const Setting settings[] = {
      {"plain", [] {}, true},
      {"scaled twice over", [] { SetWorld(Scaled(2, 2, -40, -40)); }, true},
      {"mirrored across", [] { SetWorld(Scaled(-1, 1, kSize, 0)); }, true},
      {"mirrored down", [] { SetWorld(Scaled(1, -1, 0, kSize)); }, true},
      {"a view of half the port", [] { GR_SetViewArea(10, 6, kSize / 2.0f, kSize / 2.0f, 0); }, true},
      {"nearest sampling (the square alone)", [] { GR_SetTextureInterpolation(false); }, true},
      {"alpha test", [] {
         Graphics_RenderStates().SetRenderState(kRsAlphaTestEnable, 1);
         Graphics_RenderStates().SetRenderState(kRsAlphaTestRef, 60);
       }, true},
      {"stretched", [] { SetWorld(Scaled(2, 1, -30, 0)); }, false},
      {"turned", [] {
         Matrix4 turn;
         Matrix_BuildRotationZ(&turn, 20);
         SetWorld(turn);
       }, false},
      {"a viewport inside the target, the scissor on it", [] {
         GR_SetViewArea(0, 0, 64, 64, 0);
         Graphics_DeviceSetViewport(12, 8, 64, 64, 0, 1);
         Graphics_DeviceSetScissorRect(12, 8, 76, 72);
       }, true},
      {"a viewport inside the target, the scissor over all of it", [] {
         GR_SetViewArea(0, 0, 64, 64, 0);
         Graphics_DeviceSetViewport(12, 8, 64, 64, 0, 1);
         Graphics_DeviceSetScissorRect(0, 0, kSize, kSize);
       }, true},
      {"a view wider than the port", [] { GR_SetViewArea(0, 0, kSize * 1.5f, kSize, 0); }, false},
      {"culled faces", [] { Graphics_RenderStates().SetRenderState(kRsCullMode, 2); }, false},
  };
  for (const Setting& setting : settings) {
    for (const bool onSurface : {false, true}) {
      int64_t points = 0;
      for (const Scene& scene : kScenes) points += ExpectSame(scene, setting, onSurface);
      if (setting.allowsPoints) {
        EXPECT_GT(points, 0) << setting.what;
      } else {
        EXPECT_EQ(points, 0) << setting.what;
      }
    }
  }
}

// Which particles become points: upright squares whose centre lies inside the view, of a side
// the device can draw, of an image sampled linearly or of one colour; one wholly outside is not
// drawn at all; every other stays a quad.
TEST_F(ParticlePoints, OnlyUprightSquaresCentredInTheViewBecomePoints) {
  struct Case {
    const char* what;
    int32_t shape;
    float x, y, size, xscale, yscale, angle;
    bool nearest, point;
  } cases[] = {
      {"upright inside", 1, 48, 48, 0.25f, 1, 1, 0, false, true},
      {"a pixel wide", 1, 48, 48, 1 / 64.0f, 1, 1, 0, false, true},
      {"under a pixel", 1, 48, 48, 0.5f / 64, 1, 1, 0, false, false},
      {"touching the edge from inside", 1, 8, 48, 0.25f, 1, 1, 0, false, true},
      {"reaching past the edge, the centre inside", 1, 7, 48, 0.25f, 1, 1, 0, false, true},
      {"reaching past the bottom corner, the centre inside", 1, 90, 93, 0.25f, 1, 1, 0, false, true},
      {"centre outside, reaching in", 1, -1, 48, 0.25f, 1, 1, 0, false, false},
      {"wholly outside, its edge on the view's", 1, -8, 48, 0.25f, 1, 1, 0, false, false},
      {"turned", 1, 48, 48, 0.25f, 1, 1, 45, false, false},
      {"turned a whole turn", 1, 48, 48, 0.25f, 1, 1, 360, false, false},
      {"stretched", 1, 48, 48, 0.25f, 2, 1, 0, false, false},
      {"mirrored", 1, 48, 48, 0.25f, -1, -1, 0, false, false},
      {"a disk sampled nearest", 1, 48, 48, 0.25f, 1, 1, 0, true, false},
      {"the square sampled nearest", 2, 48, 48, 0.25f, 1, 1, 0, true, true},
  };
  for (const Case& c : cases) {
    PartSystem_Clear(system_, false);
    PartType_FreeAll();
    const int32_t t = Type(c.shape, c.size);
    Draw_PartTypeSetScale(t, c.xscale, c.yscale);
    Draw_PartTypeSetOrientation(t, c.angle, c.angle, 0, 0, false);
    Particles_Create(system_, c.x, c.y, t, 1);
    int64_t added = 0;
    const bool nearest = c.nearest;
    Picture({"", [nearest] { GR_SetTextureInterpolation(!nearest); }, true}, false, true, &added);
    EXPECT_EQ(added, c.point ? 1 : 0) << c.what;
  }
}

}  // namespace bw::particle_points_test

namespace bw::particle_points_test {

// Squares beyond the viewport's edge among points that do not reach them are drawn after the
// points, so that the points stay one device draw; the pictures above show the order kept where
// they do reach them.
TEST_F(ParticlePoints, QuadsBeyondTheEdgeDoNotCutTheRunOfPoints) {
  const int32_t t = Type(2, 0.125f);
  for (int32_t k = 0; k < 40; ++k) {
    Particles_Create(system_, 30.0f + static_cast<float>(k), 48, t, 1);
    Particles_Create(system_, -2, 4.0f + 2.0f * static_cast<float>(k), t, 1);
  }
  const int64_t held = PointRun::Held();
  dts::BeginBlackFrame(kSize);
  bw::Graphics_FrameBatchCount() = 0;
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  Graphics::FlushBatch();
  EXPECT_EQ(PointRun::Held() - held, 40);
  EXPECT_EQ(bw::Graphics_FrameBatchCount(), 2) << "the points, then the quads";
  GR_EndFrame(false);
}

}  // namespace bw::particle_points_test

namespace bw::particle_points_test {

// A frame of many primitives is handed to the device in shares while it is built: overlapping
// squares of random colours, blended over the ones before (so that their order shows), as points
// and as quads, in more device draws than one, draw the pixels they draw when the frame goes to
// the device whole.
TEST_F(ParticlePoints, AFrameHandedOverInSharesDrawsThePixelsOfOneHandedWhole) {
  const int32_t t = Type(2, 0.125f, 0xFFFFFF, 0.6f);
  const uint32_t bounds[6] = {0, 255, 0, 255, 0, 255};
  Draw_PartTypeSetColour(t, kPartColourRgb, bounds, 6);
  PartEmitter_SetRegion(system_, PartEmitter_Create(system_), 4, kSize - 4, 4, kSize - 4, kRegionRectangle,
                            kDistLinear);
  PartEmitter_Burst(system_, 0, t, 40000);
  const int64_t share = GlWorkHandoff_Share();
  for (const bool points : {true, false}) {
    GlWorkHandoff_Share() = 0;
    int64_t added = 0;
    const int64_t before = GlWorkHandoff_Starts();
    const std::vector<uint32_t> whole = Picture({"", [] {}, true}, false, points, &added);
    EXPECT_EQ(GlWorkHandoff_Starts(), before) << "never told to start";
    GlWorkHandoff_Share() = 64;
    const std::vector<uint32_t> shared = Picture({"", [] {}, true}, false, points, &added);
    // The squares take more than one batch, points or quads.
    EXPECT_GE(GlWorkHandoff_Starts() - before, 2) << (points ? "points" : "quads");
    int32_t differing = 0, lit = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
      if ((whole[i] & 0xFFFFFFu) != 0) ++lit;
      if (whole[i] != shared[i]) ++differing;
    }
    EXPECT_EQ(differing, 0) << (points ? "points" : "quads");
    EXPECT_GT(lit, kSize * kSize / 2);
  }
  GlWorkHandoff_Share() = share;
}

}  // namespace bw::particle_points_test
