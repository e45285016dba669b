// The item objects' pictures in the game's data file (build/data.win): the inventory sizes a
// class's owned flags and amounts by the frame count of its object's sprite (frame k pictures
// item index k), so every class whose state is such an array must have exactly one frame per
// item of the class. The item counts come from the game's own tables (the name arrays the
// naming routine reads, the named variants, the coupon kinds), not from the data file. Those
// frames are variants, so the sprite does not animate.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/game/game_test_world.h"
#include "runner/instance/object_types.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::game::item_pictures_test {

namespace {

constexpr int kClasses = 51;
constexpr int32_t kTunicPicture = 400;  // the inventory's tunic, one frame per tunic level
constexpr int32_t kSwordInSlot = 470;   // the sword as a bag slot shows it, one frame per sword
constexpr int kTunic = 46, kSword = 44;
// The HUD's equipment window draws these at the owned variant's index + 1, frame 0 while none is
// owned (index -1).
constexpr int32_t kHudSword = 399, kHudShield = 395, kHudGloves = 374, kHudLamp = 385;

// Classes whose items are the entries of a global table.
struct TableSized {
  int cls;
  const char* table;
};
constexpr TableSized kTableSized[] = {
    {8, "CaneNames"},   {13, "FoodNames"},  {14, "GemNames"},    {33, "OrbNames"},     {34, "PendantNames"},
    {35, "PopNames"},   {36, "PotionNames"}, {38, "RingNames"},  {39, "RodNames"},     {41, "ShieldNames"},
    {44, "SwordName"},  {48, "CouponModifier"},
};
// Classes whose variants the naming routine lists one by one.
constexpr int kNamedVariants[] = {7, 16, 23, 24};

struct DataFilePictures {
  std::map<int32_t, int32_t> objectFrames;  // object index -> frames of its sprite (-1: none)
  std::map<int32_t, float> objectSpeeds;    // object index -> its sprite's playback speed
  std::map<int32_t, int32_t> spriteFrames;
};

// The frame counts as the game's data file holds them.
bool ReadDataFile(DataFilePictures* out) {
  const char* dir = std::getenv("BW_BUILD_DIR");
  std::ifstream in((dir != nullptr ? std::string(dir) + "/" : std::string()) + "data.win", std::ios::binary);
  std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (image.empty()) return false;
  GameData_Free();
  Value_CodeTableClear();
  GameData_PreScan(image.data(), static_cast<uint32_t>(image.size()));
  const bool loaded = GameData_ProcessChunks(image.data(), static_cast<uint32_t>(image.size()));
  if (loaded) {
    auto frames = [](int32_t sprite) {
      const CSprite* s = sprite >= 0 ? Sprite_Get(sprite) : nullptr;
      return s != nullptr ? s->frameCount : -1;
    };
    for (int32_t o = 0; o < Instance_ObjectTableSlotCount(); ++o) {
      const ObjectAsset* a = ObjectTable_Find(o);
      if (a == nullptr) continue;
      out->objectFrames[o] = frames(a->spriteIndex);
      const CSprite* s = a->spriteIndex >= 0 ? Sprite_Get(a->spriteIndex) : nullptr;
      if (s != nullptr) out->objectSpeeds[o] = s->playbackSpeed;
    }
    for (int32_t s : {kTunicPicture, kSwordInSlot, kHudSword, kHudShield, kHudGloves, kHudLamp})
      out->spriteFrames[s] = frames(s);
  }
  Sequence_TableReset();
  Rooms_Free();
  Value_CodeTableClear();
  Script_Free();
  GameData_Free();
  return loaded;
}

}  // namespace

class ItemPictures : public test::GameWorld {};

TEST_F(ItemPictures, EveryArraySizedClassHasAStillFramePerItemAndEveryItemObjectAPicture) {
  DataFilePictures file;
  ASSERT_TRUE(ReadDataFile(&file)) << "no readable data.win in the build folder (target game_data)";

  ASSERT_TRUE(Load({"__Challenges", "__Chance", "__DS", "__Food", "__Gems", "__Cane", "__Coupons", "__Pendants",
                    "__Orbs", "__Potions", "__Rings", "__Rods", "__Shield", "__Sword"}));
  CallScript("random_set_seed", {1});
  CallScript("Items_InitData");

  int checked = 0;
  for (int cls = 0; cls < kClasses; ++cls) {
    const Value object = CallScript("ObjIndexFromItemClass", {cls});
    ASSERT_EQ(file.objectFrames.count(object.Int()), 1u) << "class " << cls;
    const int32_t frames = file.objectFrames[object.Int()];
    EXPECT_GE(frames, 1) << "class " << cls << ": object " << object.Int() << " has no sprite";

    const Value type = CallScript("variable_struct_get", {Global("ItemData")[cls], "Type"});
    if (type.Int() < 1 || type.Int() > 4) continue;  // a single amount, or no state: any picture
    int items = 1;
    for (const TableSized& t : kTableSized)
      if (t.cls == cls) items = CallScript("array_length", {Global(t.table)}).Int();
    for (int named : kNamedVariants)
      if (named == cls)
        for (items = 0; CallScript("Item_Name", {cls, items}).Text() != std::string("Item Name Unavailable");) ++items;
    if (cls == kTunic) items = file.spriteFrames[kTunicPicture];
    EXPECT_GE(items, 1) << "class " << cls;
    EXPECT_EQ(frames, items) << "class " << cls << " (object " << object.Int() << ")";
    // The frames are variants, not an animation: the pickup shows the one its index selects.
    EXPECT_EQ(file.objectSpeeds[object.Int()], 0.0f) << "class " << cls << " (object " << object.Int() << ")";
    if (cls == kSword) { EXPECT_EQ(file.spriteFrames[kSwordInSlot], items); }
    ++checked;
  }
  EXPECT_GT(checked, 30);  // the catalogue was read, not skipped

  // The equipment window: a frame for "none" and one for each sword, shield, pair of gloves and
  // lamp the hero can own, so the best of them is not drawn as the empty place.
  const struct {
    int32_t sprite;
    int cls;
  } window[] = {{kHudSword, kSword}, {kHudShield, 41}, {kHudGloves, 16}, {kHudLamp, 24}};
  for (const auto& w : window) {
    int items = 0;
    if (w.cls == kSword || w.cls == 41) {
      items = CallScript("array_length", {Global(w.cls == kSword ? "SwordName" : "ShieldNames")}).Int();
    } else {
      while (CallScript("Item_Name", {w.cls, items}).Text() != std::string("Item Name Unavailable")) ++items;
    }
    EXPECT_EQ(file.spriteFrames[w.sprite], items + 1) << "sprite " << w.sprite << " for class " << w.cls;
  }
}

}  // namespace bw::game::item_pictures_test
