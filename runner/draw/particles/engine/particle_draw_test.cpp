// Drawing particle systems on a real context, read back as pixels: every built-in shape, colour
// and alpha with the system's and the caller's tint, draw order, additive blending, local and
// global space, a data file's own shape images, and sprite particles' animation.

#include "runner/draw/particles/engine/particle_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/base/draw_depth.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/random_gen.h"
#include "runner/base/game_data_view.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::particle_draw_test {

constexpr int32_t kSize = 64;

class ParticleDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
    EmbeddedImages_Register(Graphics_BuiltinImagesTable());
    Particles_CreateShapeTextures();
  }
  static void TearDownTestSuite() {
    Draw_ParticlesFreeShapeTextures();
    Sprite_TableClear();
    device_test_support::CloseDevice();
  }
  void SetUp() override {
    PartSystem_DestroyAll();
    PartType_FreeAll();
    Random_SetSeed(5);
    Draw_SetDepth(0);
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
    system_ = PartSystem_Create(-1, true, nullptr);
  }
  void TearDown() override {
    GR_EndFrame(false);
    PartSystem_DestroyAll();
    PartType_FreeAll();
  }
  // A type drawing the shape, still, no wiggle, one colour.
  static int32_t ShapeType(int32_t shape, uint32_t colour = 0xFFFFFF, float size = 1) {
    const int32_t t = PartType_Create();
    Draw_PartTypeSetShape(t, shape);
    Draw_PartTypeSetSize(t, 3, size, size, 0, 0);
    Draw_PartTypeSetColour(t, kPartColourOne, &colour, 1);
    return t;
  }
  void Add(float x, float y, int32_t type) { Particles_Create(system_, x, y, type, 1); }
  static uint32_t Pixel(int32_t x, int32_t y) { return device_test_support::BackBufferPixel(x, y); }
  static uint32_t Red(uint32_t p) { return p & 0xFF; }
  int32_t system_ = -1;
};

// Each shape drawn white at size 1 over the whole target: a point that its image lights, and
// one it leaves dark (-1: none).
TEST_F(ParticleDraw, EveryShapeDrawsItsImage) {
  struct Case {
    int32_t shape;
    int32_t litX, litY, darkX, darkY;
  } cases[] = {
      {0, 31, 31, 20, 20},   // pixel
      {1, 32, 32, 2, 2},     // disk
      {2, 1, 1, -1, -1},     // square
      {3, 5, 31, 32, 10},    // line
      {4, 32, 32, 2, 2},     // star
      {5, 60, 31, 32, 32},   // circle
      {6, 53, 31, 32, 32},   // ring
      {7, 32, 32, 1, 1},     // sphere
      {8, 32, 32, 1, 1},     // flare
      {9, 32, 32, 10, 10},   // spark
      {10, 32, 32, 1, 1},    // explosion
      {11, 32, 32, 1, 1},    // cloud
      {12, 32, 32, 1, 1},    // smoke
      {13, 32, 32, 44, 39},  // snow
  };
  for (const Case& c : cases) {
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    Particles_Clear(system_);
    Add(32, 32, ShapeType(c.shape));
    PartSystem_Draw(system_, 0xFFFFFF, 1);
    EXPECT_GE(Red(Pixel(c.litX, c.litY)), 40u) << "shape " << c.shape;
    if (c.darkX >= 0) {
      EXPECT_LE(Red(Pixel(c.darkX, c.darkY)), 8u) << "shape " << c.shape;
    }
  }
}

// The colour is the system's times the particle's times the caller's; alpha likewise.
// The built-in shape textures are made when first asked for: none before start-up offers them
// or after they are freed, and each, asked first early or after others, is the shape's 64 by 64
// image, the same texture on every later ask.
TEST_F(ParticleDraw, ShapeTexturesAreMadeWhenFirstAskedFor) {
  Draw_ParticlesFreeShapeTextures();
  EXPECT_EQ(Draw_ParticleShapeTexture(0), nullptr);
  Particles_CreateShapeTextures();
  EXPECT_EQ(Draw_ParticleShapeTexture(-1), nullptr);
  EXPECT_EQ(Draw_ParticleShapeTexture(kParticleShapeCount), nullptr);
  const int32_t order[kParticleShapeCount] = {13, 0, 7, 1, 12, 2, 11, 3, 10, 4, 9, 5, 8, 6};
  for (const int32_t shape : order) {
    GPUTexture* t = Draw_ParticleShapeTexture(shape);
    ASSERT_NE(t, nullptr) << shape;
    EXPECT_EQ(t->width, 64) << shape;
    EXPECT_EQ(t->height, 64) << shape;
    EXPECT_EQ(Draw_ParticleShapeTexture(shape), t) << shape;
  }
  Draw_ParticlesFreeShapeTextures();
  EXPECT_EQ(Draw_ParticleShapeTexture(4), nullptr);
  Particles_CreateShapeTextures();
}

TEST_F(ParticleDraw, ColourAndAlphaAreTinted) {
  struct Case {
    uint32_t particle, system, given;
    float particleAlpha, systemAlpha, givenAlpha;
    uint32_t red, green;
  } cases[] = {
      {0x0000FF, 0xFFFFFF, 0xFFFFFF, 1, 1, 1, 255, 0},
      {0x00FFFF, 0x0000FF, 0xFFFFFF, 1, 1, 1, 255, 0},
      {0xFFFFFF, 0x808080, 0xFFFFFF, 1, 1, 1, 128, 128},
      {0xFFFFFF, 0xFFFFFF, 0x00FF00, 1, 1, 1, 0, 255},
      {0x0000FF, 0xFFFFFF, 0xFFFFFF, 0.5f, 1, 1, 127, 0},
      {0x0000FF, 0xFFFFFF, 0xFFFFFF, 1, 0.5f, 0.5f, 63, 0},
  };
  for (const Case& c : cases) {
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    Particles_Clear(system_);
    const int32_t t = ShapeType(2, c.particle);
    Draw_PartTypeSetAlpha1(t, c.particleAlpha);
    Add(32, 32, t);
    Draw_PartSystemSetColour(system_, c.system, c.systemAlpha);
    PartSystem_Draw(system_, c.given, c.givenAlpha);
    const uint32_t p = Pixel(32, 32);
    EXPECT_NEAR(Red(p), c.red, 2) << std::hex << c.particle << " " << c.system;
    EXPECT_NEAR((p >> 8) & 0xFF, c.green, 2) << std::hex << c.particle << " " << c.system;
  }
}

// A data file's own "pt_shape_" image takes the place of the built-in shape, about its centre.
TEST_F(ParticleDraw, TheDataFilesShapeImageComesFirst) {
  const std::vector<uint32_t> red(64 * 64, 0xFF0000FFu);
  const int32_t texture = GR_Texture_CreateFromData(64, 64, reinterpret_cast<const uint8_t*>(red.data()),
                                                         static_cast<uint32_t>(red.size() * 4), 6);
  // An embedded image chunk of one image, "game_pt_shape_disk", on the whole texture.
  uint8_t image[72] = {'E', 'M', 'B', 'I'};
  const uint32_t body[4] = {1, 1, 24, 44};
  std::memcpy(image + 8, body, sizeof body);
  std::memcpy(image + 24, "game_pt_shape_disk", 19);
  const TexturePageEntry entry{0, 0, 64, 64, 0, 0, 64, 64, 64, 64, static_cast<int16_t>(texture)};
  std::memcpy(image + 44, &entry, sizeof entry);
  ASSERT_TRUE(Graphics_EmbeddedTexturesLoadChunk(ChunkView(image, sizeof image, 8, 16, "EMBI")));
  Particles_FindShapeTextures();
  EXPECT_NE(Draw_ParticleShapeEntry(1), nullptr);
  EXPECT_EQ(Draw_ParticleShapeEntry(2), nullptr);
  Add(32, 32, ShapeType(1));
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  EXPECT_EQ(Pixel(1, 1), 0xFF0000FFu) << "the whole red image, where the built-in disk is dark";
  EXPECT_EQ(Pixel(62, 62), 0xFF0000FFu);
  Graphics_EmbeddedTexturesClear();
  Particles_FindShapeTextures();
  EXPECT_EQ(Draw_ParticleShapeEntry(1), nullptr);
}

TEST_F(ParticleDraw, OrderDecidesWhichParticleIsOnTop) {
  Add(32, 32, ShapeType(2, 0x0000FF, 0.25f));
  Add(32, 32, ShapeType(2, 0x00FF00, 0.25f));
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  EXPECT_EQ(Pixel(32, 32), 0xFF00FF00u) << "old to new: the newest on top";
  Draw_PartSystemSetOldToNew(system_, false);
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  EXPECT_EQ(Pixel(32, 32), 0xFF0000FFu) << "new to old: the oldest on top";
  EXPECT_EQ(Pixel(10, 10), 0xFF000000u) << "a quarter-size square covers 16 pixels";
}

TEST_F(ParticleDraw, AdditiveParticlesAddAndTheBlendIsRestored) {
  const int32_t glow = ShapeType(2, 0x404040, 0.25f);
  Draw_PartTypeSetBlend(glow, true);
  const int32_t src = Graphics_RenderStates().GetRenderState(kRsSrcBlend);
  const int32_t dst = Graphics_RenderStates().GetRenderState(kRsDestBlend);
  Add(32, 32, glow);
  Add(32, 32, glow);
  Add(8, 8, ShapeType(2, 0x404040, 0.125f));
  Add(8, 8, ShapeType(2, 0x404040, 0.125f));
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  EXPECT_EQ(Pixel(32, 32), 0xFF808080u);
  EXPECT_EQ(Pixel(8, 8), 0xFF404040u) << "ordinary particles after additive ones blend normally";
  Particles_Clear(system_);
  Add(32, 32, glow);
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsSrcBlend), src);
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsDestBlend), dst) << "restored after an additive pass";
}

// A local-space system adds its position and follows the world matrix; a global-space system
// draws its particles where they are.
TEST_F(ParticleDraw, LocalAndGlobalSpace) {
  Add(8, 32, ShapeType(2, 0xFFFFFF, 0.125f));
  Draw_PartSystemSetPosition(system_, 20, 0);
  Matrix4 world, saved;
  Graphics::GetMatrix(kMatrixWorld, &saved);
  Graphics_MatrixIdentity(&world);
  world.m[12] = 20;
  Graphics::SetMatrix(kMatrixWorld, &world);
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  EXPECT_EQ(Red(Pixel(48, 32)), 255u) << "8 + 20 + 20";
  EXPECT_EQ(Red(Pixel(8, 32)), 0u);
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  Draw_PartSystemSetGlobalSpace(system_, true);
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  EXPECT_EQ(Red(Pixel(8, 32)), 255u);
  Matrix4 after;
  Graphics::GetMatrix(kMatrixWorld, &after);
  EXPECT_EQ(after.m[12], 20) << "the world matrix comes back";
  Graphics::SetMatrix(kMatrixWorld, &saved);
}

TEST_F(ParticleDraw, DrawItTurnsAboutTheSystemsPosition) {
  // A thin horizontal bar to the right of the system's position, turned a quarter.
  const int32_t t = ShapeType(2);
  Draw_PartTypeSetSize(t, 1, 0.125f, 0.125f, 0, 0);
  Draw_PartTypeSetScale(t, 2, 0.25f);
  Add(16, 0, t);
  Draw_PartSystemSetPosition(system_, 32, 32);
  Draw_PartSystemSetAngle(system_, 90);
  Draw_PartSystemDrawIt(system_);
  EXPECT_EQ(Red(Pixel(48, 32)), 0u) << "not where it lies unturned";
  EXPECT_EQ(Red(Pixel(32, 16)), 255u) << "a quarter turn up about (32, 32)";
  EXPECT_NE(Draw_PartSystemGet(system_)->transform[0], 1) << "the transform is recorded";
}

// A stretched animation spreads the frames over the life; otherwise each draw advances a frame.
TEST_F(ParticleDraw, SpriteParticlesAnimate) {
  CSprite* sprite = Sprite_Get(Sprite_AddNew());
  sprite->frameCount = 5;
  const int32_t stretched = PartType_Create(), stepped = PartType_Create();
  Draw_PartTypeSetLife(stretched, 10, 10);
  Draw_PartTypeSetSprite(stretched, sprite->index, true, true, false);
  Draw_PartTypeSetSprite(stepped, sprite->index, true, false, false);
  Draw_PartTypeSetSubimage(stepped, 1);
  Add(0, 0, stretched);
  Add(0, 0, stepped);
  for (int i = 0; i < 5; ++i) PartSystem_Update(system_);
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  PartSystem_Draw(system_, 0xFFFFFF, 1);
  const PartEmitter* e = Draw_PartEmitterGet(system_, 0);
  EXPECT_FLOAT_EQ(e->particles[0].frame, 2.5f);
  EXPECT_FLOAT_EQ(e->particles[1].frame, 3.0f) << "subimage 1 and two draws";
}

}  // namespace bw::particle_draw_test
