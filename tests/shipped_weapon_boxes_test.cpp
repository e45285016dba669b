// The soldiers' weapons in the shipped data file (build/data.win) are solid where they are drawn.
// The hero is hurt by a weapon whose collision box his own box meets, so a box larger than the
// blade hurts him at a blade's length beside or behind the soldier where nothing is drawn. For
// every weapon word and facing, the box of the weapon's sprite is the box round its frame's ink,
// read from the texture page the runner loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/texture_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "tests/support/shipped_data.h"

namespace bw::shipped_weapon_boxes_test {

namespace {

std::string Shown(const test::FrameInk& p) {
  std::string s;
  for (const std::string& row : p) s += "\n  " + row;
  return s;
}

TEST(ShippedWeaponBoxes, EachSoldierWeaponIsSolidJustWhereItsBladeIsDrawn) {
  std::vector<uint8_t> file, image;
  std::string why;
  struct Unload {
    ~Unload() { test::UnloadShippedData(); }
  } unload;
  ASSERT_TRUE(test::LoadShippedData(&file, &image, &why)) << why;
  std::map<int32_t, CBitmap32> pages;
  for (const char* word : {"Sword", "Spear", "Fork", "Stick"})
    for (const char* facing : {"Up", "Down", "Left", "Right"}) {
      const std::string name = std::string("sSoldierWeapon_") + word + "_" + facing;
      const int32_t index = Sprite_FindByName(name.c_str());
      const CSprite* s = index >= 0 ? Sprite_Get(index) : nullptr;
      ASSERT_NE(s, nullptr) << name << " is in the file";
      ASSERT_EQ(s->frameCount, 1) << name;
      const TexturePageEntry* e = s->frames[0];
      const TextureEntry* t = e != nullptr ? GR_Texture_GetEntry(e->textureIndex) : nullptr;
      ASSERT_NE(t, nullptr) << name;
      if (pages.count(t->pageIndex) == 0) {
        ASSERT_TRUE(test::DecodeShippedPage(file, t->pageIndex, &pages[t->pageIndex])) << name;
      }
      const test::FrameInk ink = test::CutFrame(pages[t->pageIndex], *e, s->width, s->height);
      int32_t left = s->width, top = s->height, right = -1, bottom = -1;
      for (int32_t y = 0; y < s->height; ++y)
        for (int32_t x = 0; x < s->width; ++x)
          if (ink[y][x] == '#') left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      ASSERT_GE(right, 0) << name << " draws nothing";
      const int32_t drawn[4] = {left, top, right, bottom};
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(s->bbox[k], drawn[k]) << name << ", side " << k << " (left, top, right, bottom)" << Shown(ink);
    }
}

}  // namespace

}  // namespace bw::shipped_weapon_boxes_test
