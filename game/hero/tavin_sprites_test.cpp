// The hero's sheets and sprites on a real graphics device: the characters loaded from the built-in
// sheets and from custom folders, the eighty sprites cut from a known sheet (counts, origins and
// pixels), the sword's frame contract, rebuilds and the release of the set.
//
// The sheets are the numbered-cell pictures the data file is made with: every pixel tells where
// on its sheet it lies and which sheet it is, so a frame's pixel shows exactly which piece landed
// there. Pixels read back as 0xAABBGGRR words.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "tests/fixtures/game/core/controller_test_world.h"
#include "game/core/routine.h"
#include "runner/graphics/bitmap32.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/target_mirror.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/textured_quads.h"
#include "runner/io/file_sandbox.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/rvalue_convert.h"
#include "tools/datawin/art_recipes.h"
#include "tools/datawin/hero_sheet_art.h"
#include "tools/datawin/placeholder_art.h"

namespace bw::game::tavin_sprites_test {

BW_FUNCTION(sprite_exists);
BW_FUNCTION(sprite_get_number);
BW_FUNCTION(sprite_get_xoffset);
BW_FUNCTION(sprite_get_yoffset);
BW_FUNCTION(sprite_get_width);
BW_FUNCTION(sprite_get_height);
BW_FUNCTION(sprite_get_speed);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_get_alpha);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_free);
BW_FUNCTION(draw_clear_alpha);
BW_VAR(Xmas);
BW_VAR(TavinCharacterSpr);
BW_VAR(TavinCharacterPal);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

// The pieces the data file's sheets lay over their 16-pixel grid of cells.
const std::vector<std::array<int32_t, 4>> kPieces = {
    {0, 80, 16, 24},   {16, 80, 16, 24},  {32, 80, 16, 24},  {48, 80, 16, 24}, {64, 80, 16, 24},
    {0, 104, 24, 24},  {24, 104, 16, 24}, {40, 104, 16, 24}, {56, 104, 16, 24}, {72, 104, 8, 8},
    {72, 112, 8, 8},   {72, 120, 8, 8},   {88, 144, 16, 16}, {104, 144, 24, 16}, {0, 272, 16, 24},
    {0, 296, 16, 24},  {32, 272, 16, 24}, {32, 296, 16, 24}, {96, 408, 8, 8}};

CBitmap32 Sheet(int32_t seed, int32_t w = 128, int32_t h = 448) { return datawin::CellSheet(w, h, 16, kPieces, seed); }

// Where a frame's pixel came from: its place on the sheet and the sheet's seed (mod 8), or
// transparent.
struct Origin {
  int x, y, seed;
  bool clear;
};
Origin Decode(uint32_t word) {
  if ((word >> 24) == 0) return {-1, -1, -1, true};
  const uint32_t r = word & 0xFF, g = (word >> 8) & 0xFF, b = (word >> 16) & 0xFF;
  return {int(r & 0x7F), int(g | ((b & 1) << 8)), int((b >> 1) & 7), false};
}

int Lines(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The eighty sprites as the sword, the controller and the HUD rely on them: canvas, frame count,
// origin and speed (frames per second; the icons keep a new sprite's 30).
struct SpriteRow {
  const char* name;
  int w, h, frames, ox, oy;
  double speed;
};
const SpriteRow kSprites[] = {
    {"TavinSpr_Stand_Down", 16, 24, 2, 8, 21, 0},
    {"TavinSpr_Stand_Up", 16, 24, 2, 8, 21, 0},
    {"TavinSpr_Stand_Right", 18, 24, 2, 9, 21, 0},
    {"TavinSpr_Stand_Left", 18, 24, 2, 9, 21, 0},
    {"TavinSpr_Walk_Down", 16, 26, 8, 8, 21, 25},
    {"TavinSpr_Walk_Up", 16, 26, 8, 8, 21, 25},
    {"TavinSpr_Walk_Right", 18, 25, 8, 9, 22, 25},
    {"TavinSpr_Walk_Left", 18, 25, 8, 9, 22, 25},
    {"TavinSpr_Sword_Down", 16, 24, 14, 8, 21, 60},
    {"TavinSpr_Sword_Up", 16, 29, 14, 8, 26, 60},
    {"TavinSpr_Sword_Right", 23, 24, 14, 9, 21, 60},
    {"TavinSpr_Sword_Left", 23, 24, 14, 14, 21, 60},
    {"TavinSpr_SwordPoke_Down", 16, 24, 3, 8, 21, 16},
    {"TavinSpr_SwordPoke_Up", 16, 26, 3, 8, 23, 16},
    {"TavinSpr_SwordPoke_Right", 18, 24, 3, 9, 21, 16},
    {"TavinSpr_SwordPoke_Left", 18, 24, 3, 9, 21, 16},
    {"TavinSpr_Push_Down", 18, 25, 3, 9, 23, 8},
    {"TavinSpr_Push_Up", 18, 25, 6, 9, 21, 8},
    {"TavinSpr_Push_Right", 18, 25, 5, 9, 22, 8},
    {"TavinSpr_Push_Left", 18, 25, 5, 9, 22, 8},
    {"TavinSpr_Carrying_Down", 16, 24, 6, 8, 21, 12},
    {"TavinSpr_Carrying_Up", 16, 24, 6, 8, 21, 12},
    {"TavinSpr_Carrying_Right", 18, 24, 3, 9, 21, 12},
    {"TavinSpr_Carrying_Left", 18, 24, 3, 9, 21, 12},
    {"TavinSpr_Throwing_Down", 16, 24, 3, 8, 21, 12},
    {"TavinSpr_Throwing_Up", 16, 24, 3, 8, 21, 12},
    {"TavinSpr_Throwing_Right", 18, 24, 3, 9, 21, 12},
    {"TavinSpr_Throwing_Left", 18, 24, 3, 9, 21, 12},
    {"TavinSpr_PickUp_Down", 16, 24, 6, 8, 21, 16},
    {"TavinSpr_PickUp_Up", 16, 24, 6, 8, 21, 16},
    {"TavinSpr_PickUp_Right", 19, 24, 6, 9, 21, 16},
    {"TavinSpr_PickUp_Left", 19, 24, 6, 10, 21, 16},
    {"TavinSpr_Boomerang_Down", 16, 24, 3, 8, 21, 8},
    {"TavinSpr_Boomerang_Up", 16, 24, 3, 8, 21, 8},
    {"TavinSpr_Boomerang_Right", 18, 24, 3, 9, 21, 8},
    {"TavinSpr_Boomerang_Left", 18, 24, 3, 9, 21, 8},
    {"TavinSpr_Bow_Down", 16, 24, 6, 8, 21, 32},
    {"TavinSpr_Bow_Up", 16, 24, 6, 8, 21, 32},
    {"TavinSpr_Bow_Right", 18, 24, 6, 9, 21, 32},
    {"TavinSpr_Bow_Left", 18, 24, 6, 9, 21, 32},
    {"TavinSpr_Hookshot_Down", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_Hookshot_Up", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_Hookshot_Right", 18, 24, 1, 9, 21, 0},
    {"TavinSpr_Hookshot_Left", 18, 24, 1, 9, 21, 0},
    {"TavinSpr_Rod_Down", 16, 24, 5, 8, 21, 16},
    {"TavinSpr_Rod_Up", 16, 24, 5, 8, 20, 16},
    {"TavinSpr_Rod_Right", 18, 24, 5, 9, 21, 16},
    {"TavinSpr_Rod_Left", 18, 24, 5, 9, 21, 16},
    {"TavinSpr_Powder_Down", 16, 24, 6, 8, 21, 12},
    {"TavinSpr_Powder_Up", 16, 24, 6, 8, 21, 12},
    {"TavinSpr_Powder_Right", 17, 22, 6, 9, 19, 12},
    {"TavinSpr_Powder_Left", 17, 22, 6, 8, 19, 12},
    {"TavinSpr_Hurt_Down", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_Hurt_Up", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_Hurt_Right", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_Hurt_Left", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_Dead", 24, 32, 3, 8, 22, 12},
    {"TavinSpr_Falling", 24, 24, 6, 12, 12, 6},
    {"TavinSpr_Shock", 16, 24, 4, 8, 21, 12},
    {"TavinSpr_Star", 18, 24, 8, 9, 21, 32},
    {"TavinSpr_Stand_SwordCharge_Down", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_Stand_SwordCharge_Up", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_Stand_SwordCharge_Right", 18, 24, 1, 9, 21, 0},
    {"TavinSpr_Stand_SwordCharge_Left", 18, 24, 1, 9, 21, 0},
    {"TavinSpr_Walk_SwordCharge_Down", 16, 24, 6, 8, 21, 12},
    {"TavinSpr_Walk_SwordCharge_Up", 16, 24, 6, 8, 21, 12},
    {"TavinSpr_Walk_SwordCharge_Right", 18, 24, 3, 9, 21, 12},
    {"TavinSpr_Walk_SwordCharge_Left", 18, 24, 3, 9, 21, 12},
    {"TavinSpr_SwordSpin_Down", 18, 24, 13, 9, 21, 32},
    {"TavinSpr_SwordSpin_Up", 18, 24, 13, 9, 21, 32},
    {"TavinSpr_SwordSpin_Right", 19, 24, 13, 10, 21, 32},
    {"TavinSpr_SwordSpin_Left", 19, 24, 13, 9, 21, 32},
    {"TavinSpr_HoldingItem", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_HoldingItem2", 16, 24, 1, 8, 21, 0},
    {"TavinSpr_Descending_Top1", 16, 16, 22, 8, 15, 12},
    {"TavinSpr_Descending_Top2", 16, 16, 13, 8, 15, 12},
    {"TavinSpr_Descending_Bottom1", 16, 32, 22, 8, 19, 12},
    {"TavinSpr_Descending_Bottom2", 16, 21, 13, 8, 20, 12},
    {"TavinSpr_DungeonIcon", 16, 16, 1, 8, 21, 30},
    {"TavinSpr_MapIcon", 16, 16, 1, 8, 21, 30},
};

class TavinSprites : public test::ControllerWorld {
 protected:
  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }

  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    // A game folder (the bundle) and a save area of its own, as the file built-ins see them.
    char tmpl[] = "/tmp/bw_tavin_XXXXXX";
    root_ = mkdtemp(tmpl);
    root_ += '/';
    game_ = root_ + "game/";
    mkdir(game_.c_str(), 0777);
    mkdir((root_ + "user").c_str(), 0777);
    char cwd[4096];
    oldCwd_ = getcwd(cwd, sizeof cwd);
    ASSERT_EQ(chdir(game_.c_str()), 0);
    if (const char* was = getenv("LOCALAPPDATA")) oldLocalAppData_ = was;
    setenv("LOCALAPPDATA", (root_ + "user").c_str(), 1);
    Io_FileSandboxSetEnabled(true);
    Io_FileSandboxSetGame("Game", game_ + "data.win", false);
    ASSERT_FALSE(Io_FileSandboxSaveFolder().empty());
    // After the load, which names the save area after the loaded game.
    save_ = Io_FileSandboxSaveFolder();

    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64));
    // The built-in sheets 496-505, each its own seed; the palettes; the sprite Dead lays under
    // its lying pose.
    Sprite_TableResize(558);
    for (int i = 496; i <= 506; ++i) Fill(i, Sheet(i, i == 506 ? 16 : 128, i == 506 ? 16 : 448));
    for (int i = 546; i <= 557; ++i) Fill(i, CBitmap32(4, 16, 0xFF808080u));
    f.Global(Xmas) = false;
  }
  void TearDown() override {
    f.Call(draw_set_alpha, 1);  // the draw alpha is the runner's, shared with every later test
    Graphics::FlushBatch();
    GR_EndFrame(false);
    Surface_FreeAll();
    Sprite_TableClear();
    ControllerWorld::TearDown();
    ASSERT_EQ(chdir(oldCwd_.c_str()), 0);
    if (oldLocalAppData_.empty()) {
      unsetenv("LOCALAPPDATA");
    } else {
      setenv("LOCALAPPDATA", oldLocalAppData_.c_str(), 1);
    }
    std::string cmd = "rm -rf '" + root_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  static void Fill(int index, const CBitmap32& picture) {
    auto* s = new CSprite();
    ASSERT_TRUE(s->LoadFromPixels(picture.pixels.data(), picture.width, picture.height, 1, false, false, false, 0, 0,
                                  true));
    Sprite_TableFill(index, s, ("sprite" + std::to_string(index)).c_str());
  }
  // A file under the save area ("save/...") or the game folder ("game/...").
  void Write(const std::string& where, const std::vector<uint8_t>& bytes) {
    const std::string path = (where.rfind("save/", 0) == 0 ? save_ + where.substr(5) : game_ + where.substr(5));
    File_CreateParentDirectory(path.c_str());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static std::vector<uint8_t> Png(const CBitmap32& picture) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(Graphics_ImageEncodePng(picture, &out));
    return out;
  }
  static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

  void Build(int character = 0) {
    ASSERT_EQ(CallReporting("TavinSprites_Load"), "");
    ASSERT_EQ(CallReporting("TavinSprites_Construct", {character}), "");
  }
  static Value Spr(const char* name) { return Global(name); }
  static const CSprite* SpriteOf(const Value& v) { return Sprite_Get(RValue_ToInt32(v.Raw())); }
  static uint32_t Pixel(const char* name, int frame, int x, int y) {
    const CSprite* s = SpriteOf(Spr(name));
    if (s == nullptr || frame >= s->bitmapCount) return 0xdeadbeefu;
    return s->bitmaps[frame]->pixels[size_t(y) * s->bitmaps[frame]->width + x];
  }
  static std::vector<uint32_t> Pixels(const char* name, int frame) {
    const CSprite* s = SpriteOf(Spr(name));
    if (s == nullptr || frame >= s->bitmapCount) return {};
    return s->bitmaps[frame]->pixels;
  }
  static std::vector<uint32_t> Mirrored(const char* name, int frame) {
    const CSprite* s = SpriteOf(Spr(name));
    if (s == nullptr || frame >= s->bitmapCount) return {};
    const CBitmap32& b = *s->bitmaps[frame];
    std::vector<uint32_t> out(b.pixels.size());
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) out[size_t(y) * b.width + x] = b.pixels[size_t(y) * b.width + b.width - 1 - x];
    return out;
  }
  int LiveSprites() const {
    int n = 0;
    for (int i = 0; i < Sprite_TableSize(); ++i) n += Sprite_Exists(i) ? 1 : 0;
    return n;
  }
  std::vector<Value> Set() const {
    std::vector<Value> set;
    for (const SpriteRow& row : kSprites) set.push_back(Global(row.name));
    return set;
  }

  RoutineFrame f{nullptr, nullptr, "test"};
  std::string root_, game_, save_, oldCwd_, oldLocalAppData_;
};

TEST_F(TavinSprites, BuiltInCharactersFollowTheDate) {
  struct Case {
    bool xmas;
    std::vector<int> sheets, palettes;
  } cases[] = {
      {false, {500, 498, 501, 497, 496, 503, 504, 505, 502}, {550, 548, 551, 547, 546, 553, 554, 557, 552}},
      {true, {499, 498, 501, 497, 496, 503, 504, 505, 502}, {549, 548, 551, 547, 546, 553, 554, 557, 552}},
  };
  for (const Case& c : cases) {
    f.Global(Xmas) = c.xmas;
    testing::internal::CaptureStdout();
    ASSERT_EQ(CallReporting("TavinSprites_Load"), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(f.Global(TavinCharacterSpr)[i].Int(), c.sheets[i]) << c.xmas << " " << i;
      EXPECT_EQ(f.Global(TavinCharacterPal)[i].Int(), c.palettes[i]) << c.xmas << " " << i;
    }
  }
}

// Custom folders: what character 0 ends up with, and the lines on the console.
TEST_F(TavinSprites, CustomCharactersReplaceTheBuiltInOnesOrAreRefused) {
  enum SheetKind { kBuiltIn, kCustom };
  enum Palette { kBuiltInPalette, kNoPalette, kCustomPalette };
  struct File {
    std::string path;
    std::vector<uint8_t> bytes;
  };
  struct Case {
    const char* what;
    std::vector<File> files;
    SheetKind sheet;
    int seed;  // of the custom sheet
    Palette palette;
    int refusals;
  };
  const std::vector<uint8_t> good = Png(Sheet(7)), other = Png(Sheet(3)), small = Png(Sheet(5, 40, 40));
  const std::vector<uint8_t> palette = Png(CBitmap32(4, 16, 0xFF102030u)), damaged = Bytes("\x89PNG not an image");
  const Case cases[] = {
      {"a sheet alone", {{"save/data/Characters/1/hero.png", good}}, kCustom, 7, kNoPalette, 0},
      {"a sheet and its palette",
       {{"save/data/Characters/1/hero.png", good}, {"save/data/Characters/1/Pal/p.png", palette}},
       kCustom, 7, kCustomPalette, 0},
      {"an empty palette folder", {{"save/data/Characters/1/hero.png", good}, {"save/data/Characters/1/Pal/x.txt", {}}},
       kCustom, 7, kNoPalette, 0},
      {"beside the data file", {{"game/data/Characters/1/hero.png", other}}, kCustom, 3, kNoPalette, 0},
      {"the save area first",
       {{"game/data/Characters/1/a.png", other}, {"save/data/Characters/1/b.png", good}},
       kCustom, 7, kNoPalette, 0},
      {"a sheet of another size", {{"save/data/Characters/1/hero.png", small}}, kCustom, 5, kNoPalette, 0},
      {"no PNG in the folder", {{"save/data/Characters/1/notes.txt", Bytes("hi")}}, kBuiltIn, 0, kBuiltInPalette, 0},
      {"a palette without a sheet", {{"save/data/Characters/1/Pal/p.png", palette}}, kBuiltIn, 0, kBuiltInPalette, 0},
      {"a damaged sheet", {{"save/data/Characters/1/hero.png", damaged}}, kBuiltIn, 0, kBuiltInPalette, 1},
      {"an empty sheet", {{"save/data/Characters/1/hero.png", {}}}, kBuiltIn, 0, kBuiltInPalette, 1},
      {"a damaged palette",
       {{"save/data/Characters/1/hero.png", good}, {"save/data/Characters/1/Pal/p.png", damaged}},
       kCustom, 7, kNoPalette, 1},
      {"folder 0 and folder 10 are never read",
       {{"save/data/Characters/0/hero.png", good}, {"save/data/Characters/10/hero.png", good}},
       kBuiltIn, 0, kBuiltInPalette, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(system(("rm -rf '" + save_ + "data' '" + game_ + "data'").c_str()), 0);
    for (const File& file : c.files) Write(file.path, file.bytes);
    testing::internal::CaptureStdout();
    const std::string error = CallReporting("TavinSprites_Load");
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(error, "");
    const Value sheet = f.Global(TavinCharacterSpr)[0], pal = f.Global(TavinCharacterPal)[0];
    EXPECT_EQ(Lines(console, "cannot be read as an image"), c.refusals) << console;
    EXPECT_EQ(Lines(console, "\n"), c.refusals) << "one line for each refusal: " << console;
    ASSERT_TRUE(f.Call(sprite_exists, sheet).Truthy());
    if (c.sheet == kBuiltIn) {
      EXPECT_EQ(sheet.Int(), 500);
    } else {
      EXPECT_GT(sheet.Int(), 557);
      EXPECT_EQ(Decode(SpriteOf(sheet)->bitmaps[0]->pixels[0]).seed, c.seed);
    }
    switch (c.palette) {
      case kBuiltInPalette: EXPECT_EQ(pal.Int(), 550); break;
      case kNoPalette: EXPECT_EQ(pal.Real(), -4); break;
      case kCustomPalette:
        ASSERT_TRUE(f.Call(sprite_exists, pal).Truthy());
        EXPECT_EQ(f.Call(sprite_get_width, pal).Int(), 4);
        break;
    }
    // Whatever was loaded, the hero's sprites can be built from it.
    ASSERT_EQ(CallReporting("TavinSprites_Construct", {0}), "");
    EXPECT_EQ(f.Call(sprite_get_number, Spr("TavinSpr_Sword_Down")).Int(), 14);
  }
}

TEST_F(TavinSprites, EverySpriteHasItsCanvasFramesOriginAndSpeed) {
  ASSERT_NO_FATAL_FAILURE(Build());
  for (const SpriteRow& row : kSprites) {
    SCOPED_TRACE(row.name);
    const Value s = Spr(row.name);
    ASSERT_TRUE(f.Call(sprite_exists, s).Truthy());
    EXPECT_EQ(f.Call(sprite_get_width, s).Int(), row.w);
    EXPECT_EQ(f.Call(sprite_get_height, s).Int(), row.h);
    EXPECT_EQ(f.Call(sprite_get_number, s).Int(), row.frames);
    EXPECT_EQ(f.Call(sprite_get_xoffset, s).Int(), row.ox);
    EXPECT_EQ(f.Call(sprite_get_yoffset, s).Int(), row.oy);
    EXPECT_EQ(f.Call(sprite_get_speed, s).Real(), row.speed);
  }
}

TEST_F(TavinSprites, MasksAreManualBoxesExceptTheDerivedOnes) {
  ASSERT_NO_FATAL_FAILURE(Build());
  struct Case {
    const char* name;
    int mode;
    float box[4];
  } cases[] = {
      {"TavinSpr_Stand_Down", 2, {0, 7, 15, 22}},      {"TavinSpr_Sword_Up", 2, {0, 12, 15, 27}},
      {"TavinSpr_Sword_Left", 2, {6, 7, 21, 22}},      {"TavinSpr_Rod_Up", 2, {0, 6, 15, 21}},
      {"TavinSpr_Powder_Left", 2, {0, 5, 15, 20}},     {"TavinSpr_PickUp_Left", 2, {2, 7, 17, 22}},
      {"TavinSpr_SwordSpin_Right", 2, {2, 7, 17, 22}}, {"TavinSpr_Descending_Top2", 0, {}},
      {"TavinSpr_MapIcon", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CSprite* s = SpriteOf(Spr(c.name));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bboxMode, c.mode);
    if (c.mode == 2) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(s->bbox[k], c.box[k]) << k;
    }
  }
}

// Single pixels and where on the sheet each must come from (or that it stays clear): pieces in
// their places, mirrored pieces running right to left, later pieces over earlier ones, pieces cut
// off at the canvas edges, and the data file's sprite under the lying pose.
TEST_F(TavinSprites, FramesCopyTheSheetPieceByPiece) {
  ASSERT_NO_FATAL_FAILURE(Build());
  constexpr int kSheetSeed = 500 & 7, kUnderlaySeed = 506 & 7;
  struct Probe {
    const char* name;
    int frame, x, y;
    int sx, sy;  // -1: clear
    int seed = kSheetSeed;
  } probes[] = {
      {"TavinSpr_Stand_Down", 0, 3, 20, 51, 28},         // the body
      {"TavinSpr_Stand_Down", 0, 3, 2, 19, 2},           // the head
      {"TavinSpr_Stand_Down", 0, 3, 15, 19, 15},         // the head over the body
      {"TavinSpr_Stand_Down", 1, 3, 20, 115, 220},       // the holding pose
      {"TavinSpr_Stand_Right", 0, 17, 12, -1, -1},       // the last column stays clear
      {"TavinSpr_Stand_Left", 0, 0, 12, -1, -1},         // and so does the mirror's first
      {"TavinSpr_Stand_Left", 0, 16, 20, 0, 28},
      {"TavinSpr_Walk_Down", 0, 0, 20, 79, 26},          // a mirrored body
      {"TavinSpr_Walk_Down", 4, 0, 20, 64, 26},          // the same body as drawn
      {"TavinSpr_Walk_Up", 0, 3, 1, -1, -1},             // the head two rows down
      {"TavinSpr_Walk_Up", 6, 3, 0, 35, 0},
      {"TavinSpr_Sword_Down", 0, 0, 23, 0, 103},         // only the top 24 rows of the tall piece
      {"TavinSpr_Sword_Right", 4, 14, 14, 98, 410},      // the small piece over the others
      {"TavinSpr_Sword_Right", 5, 20, 15, 100, 411},
      {"TavinSpr_Sword_Left", 4, 8, 14, 98, 410},
      {"TavinSpr_Sword_Up", 0, 3, 28, 19, 103},
      {"TavinSpr_Carrying_Down", 4, 0, 20, 15, 236},     // a mirrored body under the head
      {"TavinSpr_Carrying_Down", 4, 0, 2, 80, 177},
      {"TavinSpr_Push_Up", 0, 5, 12, 52, 195},           // the lower piece drawn second, over
      {"TavinSpr_Push_Up", 4, 12, 12, 52 + 16, 195},     // frame 1 mirrored
      {"TavinSpr_Rod_Up", 1, 3, 0, 35, 1},               // a head cut at the top edge
      {"TavinSpr_Powder_Right", 0, 16, 21, 47, 47},      // up to the last column and row
      {"TavinSpr_Powder_Left", 0, 0, 21, 47, 47},
      {"TavinSpr_Dead", 0, 3, 27, -1, -1},
      {"TavinSpr_Dead", 1, 16, 23, 1, 1, kUnderlaySeed},  // the data file's sprite
      {"TavinSpr_Dead", 1, 16, 20, 120, 157},
      {"TavinSpr_Dead", 2, 16, 23, -1, -1},
      {"TavinSpr_Falling", 3, 8, 8, 72, 112},
      {"TavinSpr_Falling", 3, 7, 8, -1, -1},
      {"TavinSpr_Star", 6, 1, 20, 0, 28},                // the mirrored pose mirrored back
      {"TavinSpr_SwordSpin_Right", 8, 1, 12, -1, -1},    // flipped about the origin column
      {"TavinSpr_SwordSpin_Right", 8, 17, 20, 0, 28},
      {"TavinSpr_SwordSpin_Left", 1, 18, 5, 0, 5},
      {"TavinSpr_Descending_Top2", 0, 8, 8, -1, -1},
      {"TavinSpr_Descending_Top2", 3, 8, 8, -1, -1},
      {"TavinSpr_Descending_Top2", 4, 8, 0, 31, 347},    // the head wholly above the canvas
      {"TavinSpr_Descending_Top2", 4, 7, 0, -1, -1},
      {"TavinSpr_Descending_Bottom1", 14, 8, 31, 1, 14},
      {"TavinSpr_Descending_Bottom1", 21, 8, 8, -1, -1},
      {"TavinSpr_Descending_Bottom2", 3, 3, 4, 31, 368},
      {"TavinSpr_Descending_Bottom2", 3, 4, 4, -1, -1},
      {"TavinSpr_DungeonIcon", 0, 0, 0, 112, 160},
      {"TavinSpr_MapIcon", 0, 0, 0, 16, 0},
      {"TavinSpr_HoldingItem2", 0, 0, 0, 32, 400},
  };
  for (const Probe& p : probes) {
    const Origin o = Decode(Pixel(p.name, p.frame, p.x, p.y));
    SCOPED_TRACE(std::string(p.name) + "[" + std::to_string(p.frame) + "] at " + std::to_string(p.x) + "," +
                 std::to_string(p.y));
    if (p.sx < 0) {
      EXPECT_TRUE(o.clear) << o.x << "," << o.y;
      continue;
    }
    ASSERT_FALSE(o.clear);
    EXPECT_EQ(o.x, p.sx);
    EXPECT_EQ(o.y, p.sy);
    EXPECT_EQ(o.seed, p.seed);
  }
}

// On the sheets the data file is built with, every frame of every sprite that shows the hero on
// his feet shows all of him: his tunic (his body) and his face or hair (his head), each in more
// than a few pixels, so that no frame of a swing, a walk, a push or a lift loses his body behind
// his head or leaves it out. The hurt and shocked flashes, the descent's halves, the fall, the
// lying pose and the icons are other pictures and are left out.
TEST_F(TavinSprites, EveryFrameOnTheGeneratedSheetsShowsHisHeadAndBody) {
  const datawin::art::PersonLook look = datawin::art::ArtRecipes::HeroLook(0);
  for (int i = 496; i <= 505; ++i) Fill(i, datawin::art::HeroSheetArt(128, 448, look));
  ASSERT_NO_FATAL_FAILURE(Build());
  int checked = 0;
  for (const SpriteRow& row : kSprites) {
    const std::string name = row.name;
    bool other = false;
    for (const char* word : {"Descending", "Icon", "Falling", "Dead", "Hurt", "Shock"})
      other = other || name.find(word) != std::string::npos;
    if (other) continue;
    for (int f = 0; f < row.frames; ++f, ++checked) {
      int tunic = 0, head = 0;
      for (uint32_t px : Pixels(row.name, f)) tunic += px == look.tunic, head += px == look.skin || px == look.hair;
      EXPECT_GE(tunic, 8) << name << "[" << f << "]: his body";
      EXPECT_GE(head, 10) << name << "[" << f << "]: his head";
    }
  }
  EXPECT_GT(checked, 300);
}

// Frames that must equal another frame pixel for pixel, as drawn or as its left-right mirror.
TEST_F(TavinSprites, CopiedAndMirroredFramesMatchTheirSources) {
  ASSERT_NO_FATAL_FAILURE(Build());
  struct Same {
    std::string name;
    int frame;
    std::string source;
    int sourceFrame;
    bool mirrored;
  };
  std::vector<Same> cases = {
      {"TavinSpr_Stand_Left", 1, "TavinSpr_Stand_Right", 1, true},
      {"TavinSpr_Stand_Down", 1, "TavinSpr_Carrying_Down", 0, false},
      {"TavinSpr_SwordPoke_Down", 2, "TavinSpr_SwordPoke_Down", 0, false},
      {"TavinSpr_Push_Up", 3, "TavinSpr_Push_Up", 0, false},
      {"TavinSpr_Push_Up", 5, "TavinSpr_Push_Up", 2, true},
      {"TavinSpr_Push_Right", 4, "TavinSpr_Push_Right", 1, false},
      {"TavinSpr_Star", 2, "TavinSpr_Stand_Left", 0, false},
      {"TavinSpr_Star", 6, "TavinSpr_Stand_Right", 0, false},
      {"TavinSpr_Walk_SwordCharge_Down", 2, "TavinSpr_Stand_SwordCharge_Down", 0, false},
      {"TavinSpr_Walk_SwordCharge_Right", 2, "TavinSpr_Stand_SwordCharge_Right", 0, false},
      {"TavinSpr_Descending_Bottom2", 7, "TavinSpr_Descending_Bottom2", 6, false},
      {"TavinSpr_Hurt_Left", 0, "TavinSpr_Hurt_Right", 0, true},
      {"TavinSpr_Hookshot_Left", 0, "TavinSpr_Hookshot_Right", 0, true},
  };
  for (int i = 0; i < 8; ++i) {
    cases.push_back({"TavinSpr_Walk_Left", i, "TavinSpr_Walk_Right", i, true});
    cases.push_back({"TavinSpr_Star", i, "TavinSpr_SwordSpin_Down", i + 4, false});
  }
  for (const char* family : {"SwordPoke", "Push", "Carrying", "Throwing", "PickUp", "Boomerang", "Bow", "Rod", "Powder",
                             "Walk_SwordCharge"}) {
    const std::string left = std::string("TavinSpr_") + family + "_Left", right = std::string("TavinSpr_") + family + "_Right";
    const int n = f.Call(sprite_get_number, Spr(right.c_str())).Int();
    ASSERT_EQ(f.Call(sprite_get_number, Spr(left.c_str())).Int(), n) << family;
    for (int i = 0; i < n; ++i) cases.push_back({left, i, right, i, true});
  }
  for (const Same& c : cases) {
    SCOPED_TRACE(c.name + "[" + std::to_string(c.frame) + "] from " + c.source + "[" + std::to_string(c.sourceFrame) +
                 "]");
    const std::vector<uint32_t> frame = Pixels(c.name.c_str(), c.frame);
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(frame == (c.mirrored ? Mirrored(c.source.c_str(), c.sourceFrame) : Pixels(c.source.c_str(), c.sourceFrame)));
  }
}

// The sword places its blade by the hero's frame number: the swing's 14 frames hold six images
// taken 2, 2, 1, 4, 1 and 4 times (frame 9 the image of frame 4), the Left swing mirrors the Right
// one frame for frame, and each spin's 13 frames run the poses P0 P1 P1 P0 P4 P4 P6 P6 P8 P8 P10
// P10 P0, turning the hero clockwise from his own facing.
TEST_F(TavinSprites, SwordSpritesKeepTheirFrameOrders) {
  ASSERT_NO_FATAL_FAILURE(Build());
  struct Swing {
    const char* name;
    int x, y;
    std::array<std::array<int, 2>, 14> from;  // the sheet pixel at x, y in each frame
  } swings[] = {
      {"TavinSpr_Sword_Down", 2, 10,
       {{{2, 90}, {2, 90}, {18, 9}, {18, 9}, {66, 8}, {66, 5}, {66, 5}, {66, 5}, {66, 5}, {66, 8}, {50, 9}, {50, 9},
         {50, 9}, {50, 9}}}},
      {"TavinSpr_Sword_Up", 2, 10,
       {{{18, 85}, {18, 85}, {34, 6}, {34, 6}, {34, 7}, {34, 10}, {34, 10}, {34, 10}, {34, 10}, {34, 7}, {34, 5},
         {34, 5}, {34, 5}, {34, 5}}}},
      {"TavinSpr_Sword_Right", 6, 20,
       {{{37, 44}, {37, 44}, {53, 44}, {53, 44}, {69, 44}, {117, 428}, {117, 428}, {117, 428}, {117, 428}, {69, 44},
         {85, 44}, {85, 44}, {85, 44}, {85, 44}}}},
  };
  for (const Swing& s : swings) {
    ASSERT_EQ(f.Call(sprite_get_number, Spr(s.name)).Int(), 14) << s.name;
    for (int i = 0; i < 14; ++i) {
      const Origin o = Decode(Pixel(s.name, i, s.x, s.y));
      EXPECT_EQ(o.x, s.from[i][0]) << s.name << "[" << i << "]";
      EXPECT_EQ(o.y, s.from[i][1]) << s.name << "[" << i << "]";
    }
  }
  ASSERT_EQ(f.Call(sprite_get_number, Spr("TavinSpr_Sword_Left")).Int(), 14);
  for (int i = 0; i < 14; ++i)
    EXPECT_TRUE(Pixels("TavinSpr_Sword_Left", i) == Mirrored("TavinSpr_Sword_Right", i)) << "Sword_Left[" << i << "]";

  // Poses by frame, and the head pixel at 5,3 of poses 4, 6, 8 and 10: the facing each shows.
  constexpr int kPose[13] = {0, 1, 1, 0, 4, 4, 6, 6, 8, 8, 10, 10, 0};
  struct Spin {
    const char* name;
    std::array<std::array<int, 2>, 4> heads;  // poses 4, 6, 8, 10
  } spins[] = {
      {"TavinSpr_SwordSpin_Down", {{{20, 3}, {12, 3}, {36, 3}, {5, 3}}}},   // down, left, up, right
      {"TavinSpr_SwordSpin_Up", {{{36, 3}, {5, 3}, {20, 3}, {12, 3}}}},     // up, right, down, left
      {"TavinSpr_SwordSpin_Right", {{{4, 3}, {19, 3}, {13, 3}, {35, 3}}}},  // right, down, left, up
      {"TavinSpr_SwordSpin_Left", {{{12, 3}, {36, 3}, {5, 3}, {20, 3}}}},   // left, up, right, down
  };
  for (const Spin& s : spins) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(f.Call(sprite_get_number, Spr(s.name)).Int(), 13);
    for (int i = 0; i < 13; ++i)
      for (int j = 0; j < 13; ++j)
        EXPECT_EQ(Pixels(s.name, i) == Pixels(s.name, j), kPose[i] == kPose[j]) << "frames " << i << " and " << j;
    for (int p = 0; p < 4; ++p) {
      const Origin o = Decode(Pixel(s.name, 4 + 2 * p, 5, 3));
      EXPECT_EQ(o.x, s.heads[p][0]) << "pose " << 4 + 2 * p;
      EXPECT_EQ(o.y, s.heads[p][1]) << "pose " << 4 + 2 * p;
    }
  }
}

TEST_F(TavinSprites, ASheetSmallerThanTheLayoutLeavesItsMissingPiecesClear) {
  Write("save/data/Characters/2/small.png", Png(Sheet(5, 40, 40)));
  ASSERT_NO_FATAL_FAILURE(Build(1));
  for (const SpriteRow& row : kSprites)
    EXPECT_EQ(f.Call(sprite_get_number, Spr(row.name)).Int(), row.frames) << row.name;
  EXPECT_EQ(Decode(Pixel("TavinSpr_Stand_Down", 0, 3, 2)).seed, 5) << "the head piece lies on the sheet";
  EXPECT_TRUE(Decode(Pixel("TavinSpr_Stand_Down", 0, 3, 20)).clear) << "the body piece lies past its edge";
  EXPECT_TRUE(Decode(Pixel("TavinSpr_HoldingItem2", 0, 3, 3)).clear);
}

TEST_F(TavinSprites, TheDrawAlphaLeftByEarlierDrawingDoesNotReachTheFrames) {
  f.Call(draw_set_alpha, 0.25);
  const double before = f.Call(draw_get_alpha).Real();
  ASSERT_NO_FATAL_FAILURE(Build());
  EXPECT_EQ(Pixel("TavinSpr_Stand_Down", 0, 3, 20) >> 24, 255u);
  EXPECT_EQ(Pixel("TavinSpr_Walk_Left", 3, 8, 20) >> 24, 255u);
  EXPECT_EQ(f.Call(draw_get_alpha).Real(), before) << "and it is left as it was";
}

// A rebuild (a saved game's character applied to the living hero) replaces the set: the old
// sprites are deleted, and whatever showed one shows the new sprite in its place, from the new
// character's sheet.
TEST_F(TavinSprites, ARebuildNeverLeavesTheHeroOnADeletedSprite) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  const std::vector<Value> first = Set();
  CInstance* hero = Spawn(asset::oTavin);
  CInstance* other = Spawn(asset::oTavin);
  Var(hero, sprite_index) = Spr("TavinSpr_Walk_Left");
  Var(hero, image_index) = 3;
  Var(other, sprite_index) = 496;
  const int live = LiveSprites();

  ASSERT_EQ(CallReporting("TavinSprites_Construct", {1}), "");
  EXPECT_EQ(LiveSprites(), live) << "as many sprites as before: the old set is gone";
  for (size_t k = 0; k < first.size(); ++k) {
    EXPECT_FALSE(f.Call(sprite_exists, first[k]).Truthy()) << kSprites[k].name;
    EXPECT_TRUE(f.Call(sprite_exists, Spr(kSprites[k].name)).Truthy()) << kSprites[k].name;
  }
  EXPECT_EQ(Var(hero, sprite_index).Int(), Spr("TavinSpr_Walk_Left").Int());
  EXPECT_EQ(Var(hero, image_index).Int(), 3);
  EXPECT_EQ(Decode(Pixel("TavinSpr_Walk_Left", 3, 8, 20)).seed, 498 & 7) << "character 1's sheet";
  EXPECT_EQ(Var(other, sprite_index).Int(), 496) << "a sprite of no set is left alone";
}

TEST_F(TavinSprites, TheReleaseDeletesExactlyTheSetAndABuildMakesAFreshOne) {
  ASSERT_NO_FATAL_FAILURE(Build());
  const std::vector<Value> built = Set();
  const int live = LiveSprites();
  ASSERT_EQ(CallReporting("TavinSprites_Destroy"), "");
  EXPECT_EQ(LiveSprites(), live - 80);
  for (size_t k = 0; k < built.size(); ++k) {
    EXPECT_FALSE(f.Call(sprite_exists, built[k]).Truthy()) << kSprites[k].name;
    EXPECT_EQ(Spr(kSprites[k].name).Int(), built[k].Int()) << "the global keeps its value";
  }
  for (int i : {496, 500, 505, 546, 557}) EXPECT_TRUE(Sprite_Exists(i)) << "the sheets stay: " << i;

  ASSERT_EQ(CallReporting("TavinSprites_Construct", {0}), "");
  EXPECT_EQ(LiveSprites(), live);
  ASSERT_EQ(CallReporting("TavinSprites_Destroy"), "");
  EXPECT_EQ(LiveSprites(), live - 80);
}

// The frames are cut on a canvas the runner keeps a copy of on the processor, so that taking a
// frame waits for no read-back from the device: the frames taken from the copy are the device's
// own pixel for pixel, on the built-in cell sheets and on the generated sheets the data file is
// made with, and every one of them is taken from the copy.
TEST_F(TavinSprites, FramesTakenFromTheCanvasCopyAreTheDevicesOwn) {
  const datawin::art::PersonLook look = datawin::art::ArtRecipes::HeroLook(0);
  for (bool generated : {false, true}) {
    SCOPED_TRACE(generated ? "the generated sheets" : "the cell sheets");
    if (generated)
      for (int i = 496; i <= 505; ++i) Fill(i, datawin::art::HeroSheetArt(128, 448, look));
    auto frames = [&] {
      std::vector<std::vector<uint32_t>> all;
      for (const SpriteRow& row : kSprites)
        for (int k = 0; k < row.frames; ++k) all.push_back(Pixels(row.name, k));
      return all;
    };
    Graphics_TargetMirrorEnabled() = false;
    const int64_t servedBefore = Graphics_TargetMirrorReadsServed();
    ASSERT_NO_FATAL_FAILURE(Build());
    Graphics_TargetMirrorEnabled() = true;
    EXPECT_EQ(Graphics_TargetMirrorReadsServed(), servedBefore) << "all read back from the device";
    const std::vector<std::vector<uint32_t>> device = frames();
    ASSERT_NO_FATAL_FAILURE(Build());
    EXPECT_EQ(Graphics_TargetMirrorReadsServed() - servedBefore, int64_t(device.size())) << "every frame from the copy";
    const std::vector<std::vector<uint32_t>> copied = frames();
    ASSERT_EQ(copied.size(), device.size());
    size_t k = 0;
    for (const SpriteRow& row : kSprites)
      for (int frame = 0; frame < row.frames; ++frame, ++k) {
        ASSERT_FALSE(device[k].empty()) << row.name << "[" << frame << "]";
        EXPECT_TRUE(copied[k] == device[k]) << row.name << "[" << frame << "]";
      }
  }
}

// Pieces of a texture page (pixels the processor does not hold: the page is read from the device
// once) drawn on a canvas, straight and mirrored, read back the same from the copy as from the
// device; a page with half-transparent texels is left to the device, whose blending the copy does
// not follow, and still reads back the device's pixels.
TEST_F(TavinSprites, PiecesOfATexturePageReadFromTheCanvasCopyAsFromTheDevice) {
  for (bool halfClear : {false, true}) {
    SCOPED_TRACE(halfClear ? "half-transparent texels" : "opaque and clear texels");
    CBitmap32 sheet = Sheet(497);
    if (halfClear)
      for (int y = 80; y < 104; y += 3) sheet.Row(y)[5] = 0x80336699u;
    std::vector<uint8_t> png;
    ASSERT_TRUE(Graphics_ImageEncodePng(sheet, &png));
    const int32_t page = GR_Texture_CreateFromData(sheet.width, sheet.height, png.data(), uint32_t(png.size()), 6);
    ASSERT_GE(page, 0);
    const Value canvas = f.Call(surface_create, 40, 32);
    auto cut = [&] {
      f.Call(surface_set_target, canvas);
      f.Call(draw_clear_alpha, 0, 0);
      GR_Texture_DrawPart(page, 0, 80, 16, 24, 2, 3, 1, 1, 0, 0xFFFFFFu, 1);
      GR_Texture_DrawPart(page, 16, 80, 16, 24, 36, 4, -1, 1, 0, 0xFFFFFFu, 1);
      std::vector<uint32_t> pixels(40 * 32);
      EXPECT_TRUE(Graphics_SurfaceReadPixels(RValue_ToInt32(canvas.Raw()), false, reinterpret_cast<uint8_t*>(pixels.data()),
                                     int32_t(pixels.size() * 4)));
      f.Call(surface_reset_target);
      return pixels;
    };
    Graphics_TargetMirrorEnabled() = false;
    const std::vector<uint32_t> device = cut();
    Graphics_TargetMirrorEnabled() = true;
    EXPECT_NE(device, std::vector<uint32_t>(40 * 32, 0u)) << "the pieces landed";
    cut();  // the page is on the device from now on
    const int64_t served = Graphics_TargetMirrorReadsServed();
    EXPECT_EQ(cut(), device);
    EXPECT_EQ(Graphics_TargetMirrorReadsServed() - served, halfClear ? 0 : 1);
    f.Call(surface_free, canvas);
    GR_Texture_Free(page);
  }
}

TEST_F(TavinSprites, TheScriptAssetDeclaresItsThreeFunctions) {
  ASSERT_NO_FATAL_FAILURE(LoadGame({"__TavinSprites"}));
  for (const char* name : {"TavinSprites_Load", "TavinSprites_Construct", "TavinSprites_Destroy"})
    EXPECT_EQ(Global(name).Kind(), KIND_OBJECT) << name;
}

}  // namespace bw::game::tavin_sprites_test
