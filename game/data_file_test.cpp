// The game's data file as the build writes it (build/data.win from game/data): every code entry
// names a routine of the game's table and is bound to the asset that name gives, and the assets
// the game's scripts name by number sit at those numbers with the shapes the scripts rely on.
// (The file is read without the test program's routine table, which holds test routines too and
// so numbers its routines differently from the game.)

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "runner/draw/shader_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/cevent.h"
#include "runner/base/game_options.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/base/room.h"
#include "runner/room/rooms.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/track_evaluation.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/scripts.h"
#include "tools/datawin/routine_binding.h"

namespace bw::game::data_file_test {

std::string BuildDir() {
  const char* dir = std::getenv("BW_BUILD_DIR");
  return dir != nullptr ? std::string(dir) + "/" : "";
}

class GameDataFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(BuildDir() + "data.win", std::ios::binary);
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void SetUp() override {
    ASSERT_FALSE(file_.empty()) << "no data.win in the build folder (target game_data)";
    image_ = file_;  // the loader patches its image
    GameData_Free();
    Value_CodeTableClear();
    GameData_PreScan(image_.data(), static_cast<uint32_t>(image_.size()));
    ASSERT_TRUE(GameData_ProcessChunks(image_.data(), static_cast<uint32_t>(image_.size())));
  }
  void TearDown() override {
    Sequence_TableReset();
    Rooms_Free();
    Value_CodeTableClear();
    Script_Free();
    GameData_Free();
  }
  // Each layer of a room by name, with its depth, as the room's layer list in the file gives them.
  std::map<std::string, int32_t> LayerDepths(const CRoom* room) const {
    auto u32 = [&](size_t at) {
      uint32_t v = 0;
      std::memcpy(&v, image_.data() + at, 4);
      return v;
    };
    const size_t list = static_cast<size_t>(room->layerData - image_.data());
    std::map<std::string, int32_t> depths;
    for (uint32_t i = 0; i < u32(list); ++i) {
      const size_t layer = u32(list + 4 + 4 * i);
      depths[reinterpret_cast<const char*>(image_.data() + u32(layer))] = static_cast<int32_t>(u32(layer + 12));
    }
    return depths;
  }
  static std::vector<uint8_t> file_;
  std::vector<uint8_t> image_;
};
std::vector<uint8_t> GameDataFile::file_;

TEST_F(GameDataFile, EveryCodeEntryNamesAGameRoutineAndIsBoundWhereItsNameSays) {
  CompiledCodeInfo info;
  Game_FillCompiledCode(&info);
  std::set<std::string> routines;
  for (int32_t i = 0; i < info.routineCount; ++i) routines.insert(info.routines[i].name);
  const int32_t count = static_cast<int32_t>(g_GameData.codeCount);
  ASSERT_GT(count, 0);
  std::vector<std::string> names;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t nameOffset = 0;
    std::memcpy(&nameOffset, image_.data() + g_GameData.codeOffsets[i], 4);
    names.emplace_back(reinterpret_cast<const char*>(image_.data() + nameOffset));
    EXPECT_TRUE(routines.count(names.back()) != 0) << names.back() << " is no routine of the game";
    if (i > 0) {
      EXPECT_LT(names[i - 1], names[i]) << "code entries in the table's order";
    }
  }
  std::vector<bool> global(static_cast<size_t>(count), false);
  for (uint32_t i = 0; i < g_GameData.globalCodeCount; ++i) global.at(g_GameData.globalCodes[i]) = true;
  for (int32_t i = 0; i < count; ++i) {
    const std::string& name = names[static_cast<size_t>(i)];
    SCOPED_TRACE(name);
    if (name.starts_with("bws_Object_")) {
      // <object>_<Event>_<n>
      const size_t last = name.rfind('_'), word = name.rfind('_', last - 1);
      const std::string object = name.substr(11, word - 11);
      const int32_t type = datawin::EventTypeOfWord(name.substr(word + 1, last - word - 1));
      const int32_t subtype = std::stoi(name.substr(last + 1));
      const ObjectAsset* o = ObjectTable_Find(ObjectTable_FindByName(object.c_str()));
      ASSERT_NE(o, nullptr);
      const CEvent* e = o->GetEvent(type, subtype);
      ASSERT_NE(e, nullptr);
      ASSERT_NE(e->code, nullptr);
      EXPECT_EQ(e->code->index, i);
    } else if (name.starts_with("bws_Room_")) {
      const CRoom* room = Room_Get(Room_FindByName(name.substr(9, name.size() - 9 - 7).c_str()));
      ASSERT_NE(room, nullptr);
      ASSERT_NE(room->creationCode, nullptr);
      EXPECT_EQ(room->creationCode->index, i);
    } else if (name.starts_with("bws_Script_")) {
      const CScript* s = Script_Get(Script_FindIndex(name.substr(11).c_str()));
      ASSERT_NE(s, nullptr) << "a script is found by its own name";
      EXPECT_EQ(s->codeNumber & 0x7FFFFFFFu, static_cast<uint32_t>(i));
      EXPECT_FALSE(global[static_cast<size_t>(i)]);
    } else {
      EXPECT_TRUE(global[static_cast<size_t>(i)]) << "global code runs at start";
    }
  }
}

TEST_F(GameDataFile, ThePictureKeepsItsShapeInAnyWindowWithBlackBarsBesideIt) {
  // The header's keep-aspect flag fits the 16:9 picture into a window of another shape, and the
  // window colour, which fills the bars beside it, is black.
  EXPECT_NE(g_GameData.windowFlags & 0x10u, 0u);
  EXPECT_EQ(g_Options.windowColour & 0xFFFFFFu, 0u);
}

TEST_F(GameDataFile, ObjectsSitAtTheIndicesTheScriptsUse) {
  const struct {
    const char* name;
    int32_t index;
  } objects[] = {
      {"oCamera", asset::oCamera},
      {"oDepthDrawObjs", asset::oDepthDrawObjs},
      {"oDialogueBox", asset::oDialogueBox},
      {"oDialogueBox_Msg", asset::oDialogueBox_Msg},
      {"oDialogueBox_Chess", asset::oDialogueBox_Chess},
      {"oDoor", asset::oDoor},
      {"oEffects", asset::oEffects},
      {"oEnemy_Poe", asset::oEnemy_Poe},
      {"oGame", asset::oGame},
      {"oHUD", asset::oHUD},
      {"oInit", asset::oInit},
      {"oInventory", asset::oInventory},
      {"oTavin", asset::oTavin},
      {"oMap", asset::oMap},
      {"oMenu_Game", asset::oMenu_Game},
      {"oMusic", asset::oMusic},
      {"oPendantAlert", asset::oPendantAlert},
      {"oPoof", asset::oPoof},
      {"oProjectile", asset::oProjectile},
      {"oRender", asset::oRender},
      {"oTorch", asset::oTorch},
      {"oCape", asset::oCape},
      {"oCursed", asset::oCursed},
      {"oTavin_Dust", asset::oTavin_Dust},
      {"oTavin_HitBox", asset::oTavin_HitBox},
      {"oTavinDeath", asset::oTavinDeath},
      {"oTavinRevive", asset::oTavinRevive},
      {"oIntro", asset::oIntro},
      {"oQuit", asset::oQuit},
      {"oInputRemap", asset::oInputRemap},
      {"oEnemy", asset::oEnemy},
      {"oMenu", asset::oMenu},
      {"oTitle", 298},
      // The hero's other tools and what they make.
      {"oHookshot", asset::oHookshot},
      {"oCaneBeam", asset::oCaneBeam},
      {"oCaneBeamHit", asset::oCaneBeamHit},
      {"oCaneBeamTail", asset::oCaneBeamTail},
      {"oFireIceTower", asset::oFireIceTower},
      {"oFireTower_MultiExplosion", asset::oFireTower_MultiExplosion},
      {"oFireTower", asset::oFireTower},
      {"oIceShard", asset::oIceShard},
      {"oIceTower", asset::oIceTower},
      {"oMedallion", asset::oMedallion},
      {"oMultiExplosion_Large", asset::oMultiExplosion_Large},
      {"oExplosion_Large", asset::oExplosion_Large},
      {"oPowder", asset::oPowder},
      {"oSword", asset::oSword},
      {"oItem_Fairy", asset::oItem_Fairy},
      {"oVillager_Treeman", asset::oVillager_Treeman},
      // What a room's special objects make.
      {"oDeadGuy", asset::oDeadGuy},
      {"oShopCounter", asset::oShopCounter},
      {"oMonumentOrnament", asset::oMonumentOrnament},
  };
  for (const auto& o : objects) EXPECT_EQ(ObjectTable_FindByName(o.name), o.index) << o.name;
  // The tools that run their parent's events: the projectiles' wall stop, the effects' removal.
  const struct {
    int32_t object, parent;
  } children[] = {{asset::oHookshot, asset::oProjectile},   {asset::oCaneBeam, asset::oProjectile},
                  {asset::oCaneBeamHit, asset::oEffects},   {asset::oCaneBeamTail, asset::oEffects},
                  {asset::oFireTower, asset::oEffects},     {asset::oIceTower, asset::oEffects},
                  // The platformer's creatures and treasures run their parents' events.
                  {asset::oPitfall_Bat, asset::oPitfall_Enemy}, {asset::oPitfall_Eagle, asset::oPitfall_Enemy},
                  {asset::oPitfall_Frog, asset::oPitfall_Enemy}, {asset::oPitfall_Scorpion, asset::oPitfall_Enemy},
                  {asset::oPitfall_Gold, asset::oPitfall_Treasure}, {asset::oPitfall_Ring, asset::oPitfall_Treasure}};
  for (const auto& c : children) {
    const ObjectAsset* o = ObjectTable_Find(c.object);
    ASSERT_NE(o, nullptr) << c.object;
    EXPECT_EQ(o->parentIndex, c.parent) << c.object;
  }
  // The vuderedo piece is a pickup; the fixed half a room holds runs no parent event, so it has
  // no parent: the pickup parent's Destroy would free a wall list its Create never made.
  EXPECT_EQ(ObjectTable_Find(186)->parentIndex, asset::oItem) << "oItem_Vuderedo";
  EXPECT_EQ(ObjectTable_Find(185)->parentIndex, -1) << "oItem_Vuderedo_Main";
  // Effects that nothing else removes: the parent destroys them when their animation ends, so
  // each needs a picture of more than one frame, or it would stay for good.
  for (const char* name : {"oPoof", "oSparkle", "oRedBallTail", "oRock_Explosion", "oPotExplosion", "oEnemy_Destroy"}) {
    const ObjectAsset* o = ObjectTable_Find(ObjectTable_FindByName(name));
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->parentIndex, asset::oEffects) << name;
    EXPECT_GT(Sprite_GetFrameCount(o->spriteIndex), 1) << name;
  }
  EXPECT_GE(ObjectTable_FindByName("input_controller_object"), 0);
  EXPECT_GE(ObjectTable_FindByName("oMenuWin"), 0);
}

// The enemy balance table keys its records by object number: each number the table ties to a
// species must be that species' object here, or its record (energy, hits, the floors that place
// it) goes to another kind. The small worm is the lair floor's 104; the foot soldier, which the
// table leaves without a record, stands elsewhere.
TEST_F(GameDataFile, TheEnemyTablesNumbersAreTheKindsItMeans) {
  const struct {
    int32_t index;
    const char* name;
  } kinds[] = {{69, "oEnemy_Zidov"},         {70, "oEnemy_Bari"},        {72, "oEnemy_Beamos"},
               {74, "oEnemy_Buzz"},          {77, "oEnemy_Chicken"},     {78, "oEnemy_Crab"},
               {81, "oEnemy_Eyegore"},       {86, "oEnemy_Gibdo"},       {87, "oEnemy_Goriya"},
               {88, "oEnemy_Guru_Bar"},      {91, "oEnemy_Helmasaur"},   {92, "oEnemy_Zarav"},
               {93, "oEnemy_Hoarder"},       {95, "oEnemy_Keese"},       {96, "oEnemy_Kodongo"},
               {101, "oEnemy_Leever"},       {103, "oEnemy_Medusa"},     {104, "oEnemy_Dozazid"},
               {105, "oEnemy_MovingSpikeBlock"}, {106, "oEnemy_Octorok"}, {108, "oEnemy_Pikit"},
               {112, "oEnemy_Rat"},          {113, "oEnemy_RollingSpike"}, {115, "oEnemy_Rope"},
               {116, "oEnemy_Skeleton"},     {117, "oEnemy_SnapDragon"}, {118, "oEnemy_Soldier_Advanced"},
               {119, "oEnemy_Soldier_Mace"}, {120, "oEnemy_Soldier_Simple"}, {122, "oEnemy_Tektite"},
               {124, "oEnemy_Wizzrobe"},     {125, "oEnemy_Zazak"},      {128, "oEnemy_Vezud"},
               {129, "oEnemy_Zol"}};
  for (const auto& k : kinds) EXPECT_EQ(ObjectTable_FindByName(k.name), k.index) << k.name;
  for (const char* unlisted : {"oEnemy_FootSoldier", "oEnemy_Cannon", "oEnemy_Delavant", "oEnemy_Soldier_Slasher"}) {
    const int32_t at = ObjectTable_FindByName(unlisted);
    EXPECT_GE(at, 0) << unlisted;
    for (const auto& k : kinds) EXPECT_NE(at, k.index) << unlisted;
  }
}

// The NPC parent draws its shadow at the villager's own position, so the villagers it draws stand
// with their feet there: each sprite's origin is the middle of its bottom edge.
TEST_F(GameDataFile, TheVillagersTheNpcParentDrawsStandOnTheirShadows) {
  for (const char* name :
       {"sVillager_Brad_Down", "sVillager_Farmer_Down", "sVillager_Cowboy_Down", "sVillager_Woman_Down",
        "sVillager_SwordMan_Down", "sVillager_DesertMan_Down", "sVillager_Creep_Down", "sVillager_BarGirl_Down",
        "sVillager_Gambler_Down", "sVillager_ArcadeKid1_Down", "sVillager_TreasureBoy_Down",
        "sVillager_Librarian_Down", "sVillager_Elder_Down", "sVillager_MirrorLady_Down",
        "sVillager_ShopKeeper_Potions_Down", "sVillager_Orvessa_Down", "sVillager_Walking_0_Down", "sTMNT_Don_Down",
        "sTMNT_Mic_Down"}) {
    const CSprite* sprite = Sprite_Get(Sprite_FindByName(name));
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_EQ(sprite->xOrigin, sprite->width / 2) << name;
    EXPECT_EQ(sprite->yOrigin, sprite->height) << name;
  }
}

// The new game's "None" bonus item shows the mark of no item, a picture the size of the other
// items' at the number its gear table names, not the shadow that read as a missing picture.
TEST_F(GameDataFile, TheNoBonusItemPictureIsAMarkOfItsOwn) {
  const CSprite* none = Sprite_Get(1014);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(Sprite_FindByName("sBonusItem_None"), 1014);
  EXPECT_EQ(none->width, 16);
  EXPECT_EQ(none->height, 16);
}

TEST_F(GameDataFile, TheFontStripsHaveAFramePerCharacter) {
  const struct {
    int32_t sprite, frames;
  } fonts[] = {
      {asset::sFont_Blue, 105},  // codes 32 up to the answer cursor, U+0088
      {asset::sFont_Small, 57},  // " .,!?':;-+*=<>()[]\/_", digits and capitals
      {asset::sFontNumbers, 10},
  };
  for (const auto& f : fonts) {
    ASSERT_NE(Sprite_Get(f.sprite), nullptr) << f.sprite;
    EXPECT_EQ(Sprite_Get(f.sprite)->frameCount, f.frames) << f.sprite;
  }
  for (int32_t sprite : {asset::sInWater, asset::sShadow, 900}) EXPECT_NE(Sprite_Get(sprite), nullptr) << sprite;
  // The frames the hero's objects draw: the bow's 3, each beam's 4, the cursor's 2, the Pendant
  // of Revival at frame 3.
  const struct {
    int32_t sprite, frames;
  } drawn[] = {{asset::sTavin_Bow, 3},   {asset::sTavinRevive_Beam0, 4}, {asset::sTavinRevive_Beam1, 4},
               {asset::sMenuCursor, 2},  {asset::sItem_Pendants, 8},     {asset::sCursed, 8},
               // A column's light table has a row per frame; the powder acts from frame 6 on.
               {941, 14}, {942, 14}, {asset::sHookshot_Chain, 2}, {585, 8}, {586, 8}, {587, 8},
               // The frog's rest and leap, the claw shut and open, the prize pile full to empty,
               // the singing frog at rest and its two singing frames.
               {asset::sPitfall_Frog, 2}, {asset::sClawMachine_Claw, 2}, {asset::sClawMachine_Pile, 6},
               {asset::sSimonFrogs_Frog, 3}};
  for (const auto& d : drawn) {
    ASSERT_NE(Sprite_Get(d.sprite), nullptr) << d.sprite;
    EXPECT_EQ(Sprite_Get(d.sprite)->frameCount, d.frames) << d.sprite;
  }
  // The map's one-pixel sprite, tinted by its blend colour.
  ASSERT_NE(Sprite_Get(asset::sPixel), nullptr);
  EXPECT_EQ(Sprite_Get(asset::sPixel)->width, 1);
  EXPECT_EQ(Sprite_Get(asset::sPixel)->height, 1);
}

TEST_F(GameDataFile, RoomsShadersAndAudioGroupsAreTheOnesTheGameAddresses) {
  const char* rooms[] = {"Room_Init", "Room_Title", "Room_Menu", "Room_Dungeon"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Room_FindByName(rooms[i]), i);
  EXPECT_EQ(Room_First(), 0);
  EXPECT_EQ(Room_Next(0), 1);
  EXPECT_EQ(Room_Next(2), 3);

  // The menu room's window frames at their fixed ids.
  std::vector<int32_t> frames;
  for (const RoomInstanceRecord* r : Room_Get(2)->storedInstances)
    if (r->objectIndex == ObjectTable_FindByName("oMenuWin")) frames.push_back(r->id);
  EXPECT_EQ(frames, (std::vector<int32_t>{100002, 100003, 100004, 100005}));

  // The dungeon room: view 1 is the 256 x 224 camera, shown at 4 times its size.
  const CRoom* dungeon = Room_Get(3);
  EXPECT_TRUE(dungeon->viewsEnabled);
  EXPECT_TRUE(dungeon->views[1].visible);
  EXPECT_EQ(dungeon->views[1].wview, 256);
  EXPECT_EQ(dungeon->views[1].hview, 224);
  EXPECT_EQ(dungeon->views[1].wport, 1024);
  EXPECT_EQ(dungeon->views[1].hport, 896);

  EXPECT_TRUE(Sequence_Exists(1)) << "the title's sequence";
  // The game-over sequence ends (the death controller waits for it) and shows something.
  const CSequence* gameOver = Sequence_Get(asset::seqGameOver);
  ASSERT_NE(gameOver, nullptr);
  EXPECT_EQ(gameOver->name, "seqGameOver");
  EXPECT_GT(gameOver->length, 0);
  EXPECT_NE(gameOver->tracks, nullptr);

  EXPECT_EQ(Shader_FindByName("shCRT"), asset::shCRT);
  EXPECT_EQ(Shader_FindByName("shMosaic"), asset::shMosaic);
  EXPECT_EQ(Shader_FindByName("shPixelRender"), asset::shPixelRender);
  for (int32_t s = 0; s < 3; ++s) EXPECT_TRUE(Shader_Exists(s)) << s;

  // Audio groups 1 and 2 live in files of their own beside the data file.
  for (const char* group : {"audiogroup1.dat", "audiogroup2.dat"})
    EXPECT_TRUE(std::filesystem::exists(BuildDir() + group)) << group;
}

// The file stores each parameter track's kind beside its name, and the runner drives by the kind:
// a track whose stored kind is not the one its name gives (as the game-over banner's "position"
// once was, kind 0) is never followed.
TEST_F(GameDataFile, EveryParameterTrackStoresTheKindItsNameGives) {
  std::vector<const CSequenceBaseTrack*> open;
  for (int32_t s = 0; s < Sequence_TableCapacity(); ++s)
    if (Sequence_Exists(s)) open.push_back(Sequence_Get(s)->tracks);
  int parameters = 0;
  while (!open.empty()) {
    const CSequenceBaseTrack* t = open.back();
    open.pop_back();
    for (; t != nullptr; t = t->next) {
      if (t->tracks != nullptr) open.push_back(t->tracks);
      if (!Sequence_TrackIsParameterTrack(t)) continue;
      ++parameters;
      EXPECT_EQ(t->subType, Sequence_TrackParameterKindOfName(t->name.c_str())) << t->name;
    }
  }
  EXPECT_GT(parameters, 0) << "the game-over banner's position track";
}

// The dungeon room's layer list, read from the room record: names, and for tile layers whether
// a tilemap is there.
TEST_F(GameDataFile, TheDungeonRoomHasEveryLayerTheGameLooksUpAndTilemapsOnItsTileLayers) {
  const CRoom* dungeon = Room_Get(3);
  ASSERT_NE(dungeon->layerData, nullptr);
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, image_.data() + at, 4);
    return v;
  };
  const size_t list = static_cast<size_t>(dungeon->layerData - image_.data());
  std::vector<std::string> tileLayers, otherLayers;
  for (uint32_t i = 0; i < u32(list); ++i) {
    const size_t layer = u32(list + 4 + 4 * i);
    const std::string name = reinterpret_cast<const char*>(image_.data() + u32(layer));
    if (u32(layer + 8) == 4) {
      const size_t data = layer + 48 + 12 * u32(layer + 44);
      EXPECT_GE(static_cast<int32_t>(u32(data)), 0) << name << " has a tileset";
      EXPECT_EQ(u32(data + 4), 256u) << name;
      EXPECT_EQ(u32(data + 8), 256u) << name;
      tileLayers.push_back(name);
    } else {
      otherLayers.push_back(name);
    }
  }
  EXPECT_EQ(tileLayers, (std::vector<std::string>{
                            "Tiles_Ceiling", "Tiles_Highest", "Tiles_Higher", "Tiles_Decor_Upper",
                            "Tiles_Walls_Upper", "Tiles_StairMonumentsDecor", "Tiles_StairMonuments",
                            "Tiles_Water_Upper", "Tiles_Floor_Upper", "Tiles_Decor_Lower", "Tiles_Walls_Lower",
                            "Tiles_Water_Lower", "Tiles_Floor_Lower", "Tiles_Pit", "Tiles_Lava"}));
  EXPECT_EQ(otherLayers, (std::vector<std::string>{"System", "ObjsHighest", "ObjsHigher_Upper", "Objs_Upper",
                                                   "ObjsFloor_Upper", "ObjsDoors_Upper", "ObjsHigher_Lower",
                                                   "Objs_Lower", "ObjsFloor_Lower", "ObjsDoors_Lower",
                                                   "Starfield"}));
}

// The overlays the game controller opens (inventory, map, pause menu) take depth -1000 from the
// layer "System" they are made on; of equal depths the newer instance draws first, so the layer
// must lie behind them or the HUD's level banner and the intro's tint and fade, which draw on it,
// cover the open screen. It still lies in front of every object layer.
TEST_F(GameDataFile, TheDungeonsSystemLayerLiesBehindTheOverlaysAndInFrontOfTheObjects) {
  const CRoom* dungeon = Room_Get(3);
  ASSERT_NE(dungeon->layerData, nullptr);
  std::map<std::string, int32_t> depths = LayerDepths(dungeon);
  ASSERT_EQ(depths.count("System"), 1u);
  constexpr int32_t kOverlayDepth = -1000;
  EXPECT_GT(depths["System"], kOverlayDepth);
  for (const auto& [name, depth] : depths) {
    if (name.rfind("Objs", 0) == 0) {
      EXPECT_LT(depths["System"], depth) << name;
    }
  }
}

// The user menu's room: its Create addresses the four window frames, so they are made before the
// menu; the name entry's message box and the remap screen go on the layers "System" and "Menu".
TEST_F(GameDataFile, TheMenuRoomMakesItsWindowsBeforeTheMenuOnTheLayersItUses) {
  const CRoom* menuRoom = Room_Get(2);
  std::vector<int32_t> order;
  for (const RoomInstanceRecord* r : menuRoom->storedInstances) order.push_back(r->objectIndex);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), asset::oMenu) << "the menu comes after its windows";
  ASSERT_NE(menuRoom->layerData, nullptr);
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, image_.data() + at, 4);
    return v;
  };
  const size_t list = static_cast<size_t>(menuRoom->layerData - image_.data());
  std::set<std::string> layers;
  for (uint32_t i = 0; i < u32(list); ++i)
    layers.insert(reinterpret_cast<const char*>(image_.data() + u32(u32(list + 4 + 4 * i))));
  for (const char* name : {"System", "Menu"}) EXPECT_EQ(layers.count(name), 1u) << name;

  // The frames, fonts and marks the menus draw by number, with the frames they draw.
  const struct {
    int32_t sprite, frames;
  } drawn[] = {{349, 96}, {350, 96}, {509, 2}, {510, 2}, {512, 1}, {513, 1}, {95, 10}, {96, 1}, {97, 1}, {98, 2},
               {482, 1},  {511, 1}};
  for (const auto& d : drawn) {
    ASSERT_NE(Sprite_Get(d.sprite), nullptr) << d.sprite;
    EXPECT_GE(Sprite_Get(d.sprite)->frameCount, d.frames) << d.sprite;
  }
  EXPECT_EQ(ObjectTable_Find(ObjectTable_FindByName("oMenuWin"))->spriteIndex, 513);
  EXPECT_GE(ObjectTable_Find(asset::oMenu_Game)->spriteIndex, 0) << "the pause menu's frame";
}

// The title scatters its sparkles over the logo that its sequence shows on the layer
// "Instances": their layer draws in front of that one, and a sparkle, which lives for one pass
// through its frames, lasts long enough to be seen.
TEST_F(GameDataFile, TheTitlesSparklesShowOverItsLogoLongEnoughToBeSeen) {
  const CRoom* title = Room_Get(1);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->layerData, nullptr);
  std::map<std::string, int32_t> depth = LayerDepths(title);
  ASSERT_EQ(depth.count("Sparkles"), 1u);
  ASSERT_EQ(depth.count("Instances"), 1u);
  EXPECT_LT(depth["Sparkles"], depth["Instances"]) << "the sparkles are drawn behind the logo";
  const CSprite* sparkle = Sprite_Get(ObjectTable_Find(297)->spriteIndex);
  ASSERT_NE(sparkle, nullptr);
  ASSERT_EQ(sparkle->speedType, 1) << "frames per step";
  EXPECT_GE(sparkle->frameCount / sparkle->playbackSpeed, 12) << "steps a sparkle lives";
}

// The dungeon's lone figures: the dead explorer and the traveller under the talking parent the
// hero's action button looks for, and the pictures their scripts find by name or count frames of.
TEST_F(GameDataFile, TheLoneFiguresSitAtTheirSlotsWithThePicturesTheirScriptsUse) {
  const struct {
    const char* name;
    int32_t index, parent, sprite, frames;
  } figures[] = {
      {"oDeadGuy", asset::oDeadGuy, asset::oTalker, asset::sDeadGuy, 4},
      {"oHungryGuy", asset::oHungryGuy, asset::oTalker, asset::sHungryGuy, 4},
      {"oTalker", asset::oTalker, -1, -1, 0},
      {"oDwarfWorker", asset::oDwarfWorker, -1, asset::sDwarfWorker, 8},
      {"oFrog", asset::oFrog, -1, asset::sFrog, 2},
      {"oFairy_Health", asset::oFairy_Health, -1, asset::sFairy_Health, 4},
      {"oFairy_Queen", asset::oFairy_Queen, -1, asset::sFairy_Queen, 4},
      {"oHeartGuy", asset::oHeartGuy, -1, asset::sHeartGuy1, 4},
  };
  for (const auto& f : figures) {
    EXPECT_EQ(ObjectTable_FindByName(f.name), f.index) << f.name;
    const ObjectAsset* o = ObjectTable_Find(f.index);
    ASSERT_NE(o, nullptr) << f.name;
    EXPECT_EQ(o->parentIndex, f.parent) << f.name;
    EXPECT_EQ(o->spriteIndex, f.sprite) << f.name;
    if (f.sprite != -1) { EXPECT_EQ(Sprite_Get(f.sprite)->frameCount, f.frames) << f.name; }
  }
  EXPECT_EQ(Sprite_FindByName("sHeartGuy1"), asset::sHeartGuy1);
  EXPECT_EQ(Sprite_FindByName("sHeartGuy2"), asset::sHeartGuy2);
}

// What the hero walks round and behind, the signs, the save tent and the pop machine, is drawn in
// depth with him: each is of an object type the depth-sorted drawers collect (so he is drawn
// over it only while he stands in front of it) and invisible to the runner's own layer drawing,
// which would draw it a second time at the layer's place regardless of where he stands.
TEST_F(GameDataFile, TheThingsTheHeroStandsBehindAreDrawnInDepthWithHim) {
  const std::set<int32_t> collected = {218, 130, 212, 19, 279, 147, 14, 238, 68, 360};
  for (const char* name : {"oSign", "oSaveTent", "oPopMachine"}) {
    const ObjectAsset* o = nullptr;
    for (int32_t i = 0; i < 400 && o == nullptr; ++i)
      if (const ObjectAsset* a = ObjectTable_Find(i); a != nullptr && std::string(a->name) == name) o = a;
    ASSERT_NE(o, nullptr) << name;
    bool inDepth = false;
    for (const ObjectAsset* a = o; a != nullptr && !inDepth; a = a->parentIndex >= 0 ? ObjectTable_Find(a->parentIndex) : nullptr)
      inDepth = collected.count(a->index) > 0;
    EXPECT_TRUE(inDepth) << name << " is not drawn in depth with the hero";
    EXPECT_EQ(o->flags & 2u, 0u) << name << " is drawn by the layer as well";
  }
}

// A spike block is made at the corner of a 16-pixel cell of a block field and draws itself; the
// hero's spike check finds it by its box there and pushes him from the cell's middle.
TEST_F(GameDataFile, TheSpikeBlockIsSeenAndFillsItsCell) {
  const ObjectAsset* o = ObjectTable_Find(287);
  ASSERT_NE(o, nullptr);
  EXPECT_STREQ(o->name, "oSpikeBlock");
  EXPECT_NE(o->flags & 2u, 0u) << "the spike block is invisible";
  const CSprite* s = Sprite_Get(o->spriteIndex);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 16);
  EXPECT_EQ(s->height, 16);
  EXPECT_EQ(s->xOrigin, 0);
  EXPECT_EQ(s->yOrigin, 0);
}

// A cabinet's body is its own sprite (drawn by draw_self at its position): it stands behind the
// small screen it draws 27 to 31 pixels above its foot (the television's 27) and over its wall
// blocker, 12 to each side of it and from 28 to 8 above it.
TEST_F(GameDataFile, EveryArcadeCabinetHasABodyRoundItsScreenAndItsWall) {
  const struct {
    int32_t object;
    int32_t screenTop;  // the small screen's top, above the cabinet's position
  } cabinets[] = {{asset::oArcade_Pitfall, 27}, {asset::oArcade_Zedazid, 27}, {asset::oArcade_Poker, 31},
                  {asset::oArcade_Vespira, 31}, {asset::oArcade_Fake, 27},    {asset::oArcade_ShredderTV, 27}};
  for (const auto& c : cabinets) {
    const ObjectAsset* o = ObjectTable_Find(c.object);
    ASSERT_NE(o, nullptr) << c.object;
    const CSprite* s = Sprite_Get(o->spriteIndex);
    ASSERT_NE(s, nullptr) << o->name << " has no body";
    // The sprite's box about the cabinet's position.
    const int32_t left = -s->xOrigin, top = -s->yOrigin, right = left + s->width, bottom = top + s->height;
    EXPECT_LE(left, -12) << o->name;
    EXPECT_GE(right, 12) << o->name;
    EXPECT_LE(top, -c.screenTop) << o->name;
    EXPECT_GE(bottom, -8) << o->name;
  }
}

// A hero who walks up into a machine is stopped where his collision box meets the bottom of the
// machine's wall blocker; he must stand there in the machine's front test, or pressing Up into it
// never opens it. A cabinet (and the television, which is one) tests the hero's own position
// (5 to 7 below its own); the pop and the claw machines test the point 6 below his box's top.
TEST_F(GameDataFile, TheHeroWalkingUpIntoAMachineStopsWhereItsFrontTestFindsHim) {
  // A box [left, top, right, bottom) about a point, the way the runner places an instance's.
  struct Box {
    float l, t, r, b;
  };
  const auto boxOf = [](const CSprite* s, float x, float y, float xscale, float yscale) {
    const float l = (s->bbox[0] - s->xOrigin) * xscale + x, t = (s->bbox[1] - s->yOrigin) * yscale + y;
    return Box{l, t, l + (s->bbox[2] - s->bbox[0] + 1) * xscale, t + (s->bbox[3] - s->bbox[1] + 1) * yscale};
  };
  const ObjectAsset* hero = ObjectTable_Find(asset::oTavin);
  const ObjectAsset* wall = ObjectTable_Find(asset::oWall);
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(wall, nullptr);
  const CSprite* heroMask = Sprite_Get(hero->maskIndex >= 0 ? hero->maskIndex : hero->spriteIndex);
  const CSprite* wallSprite = Sprite_Get(wall->spriteIndex);
  ASSERT_NE(heroMask, nullptr);
  ASSERT_NE(wallSprite, nullptr);
  const struct {
    int32_t object;
    bool wallAtBox;    // the blocker's corner is the machine's box's top-left, not its position
    float dx, dy;      // the blocker's corner from there
    float xscale, yscale;
    bool pointTest;    // the front test is a point on the machine, not the hero's position
  } machines[] = {
      {asset::oArcade_Pitfall, false, -12, -28, 3, 2.5f, false},  {asset::oArcade_Zedazid, false, -12, -28, 3, 2.5f, false},
      {asset::oArcade_Poker, false, -12, -28, 3, 2.5f, false},    {asset::oArcade_Vespira, false, -12, -28, 3, 2.5f, false},
      {asset::oArcade_Fake, false, -12, -28, 3, 2.5f, false},     {asset::oArcade_ShredderTV, true, 0, 0, 3.75f, 2, false},
      {asset::oPopMachine, false, -4, 0, 5, 4, true},              {asset::oClawMachine, false, -4, 3, 5, 4, true},
  };
  const float mx = 400, my = 300;  // the machine's position
  for (const auto& m : machines) {
    const ObjectAsset* o = ObjectTable_Find(m.object);
    ASSERT_NE(o, nullptr) << m.object;
    const CSprite* body = Sprite_Get(o->maskIndex >= 0 ? o->maskIndex : o->spriteIndex);
    ASSERT_NE(body, nullptr) << o->name;
    const Box machine = boxOf(body, mx, my, 1, 1);
    const float wx = (m.wallAtBox ? machine.l : mx) + m.dx, wy = (m.wallAtBox ? machine.t : my) + m.dy;
    const Box blocker = boxOf(wallSprite, wx, wy, m.xscale, m.yscale);
    // He walks up the machine's middle until his box's top lies on the blocker's bottom.
    const float hx = m.pointTest ? (machine.l + machine.r) / 2 : mx;
    const float hy = blocker.b - boxOf(heroMask, hx, 0, 1, 1).t;
    ASSERT_GT(hx, blocker.l) << o->name << ": he does not meet its blocker";
    ASSERT_LT(hx, blocker.r) << o->name << ": he does not meet its blocker";
    if (m.pointTest) {
      const float py = boxOf(heroMask, hx, hy, 1, 1).t + 6;
      EXPECT_TRUE(py >= machine.t && py < machine.b) << o->name << ": he stops at y " << hy << ", its box is " << machine.t
                                                       << " to " << machine.b;
    } else {
      EXPECT_GE(hy, my + 5) << o->name << ": he stops " << hy - my << " below it";
      EXPECT_LE(hy, my + 7) << o->name << ": he stops " << hy - my << " below it";
    }
  }
}

// An enemy's collision box is its sprite's box about its position, so its sprite's origin lies on
// its figure's middle column, at its middle or lower (the tall ones stand on their feet); the guru
// bar alone is placed by its corner, since its script turns its gurus about its position + 8.
TEST_F(GameDataFile, EveryEnemysOwnSpriteHasItsOriginOnItsFigure) {
  auto isEnemy = [](const ObjectAsset* o) {
    for (int depth = 0; o != nullptr && depth < 32; ++depth, o = ObjectTable_Find(o->parentIndex))
      if (o->parentIndex == asset::oEnemy) return true;
    return false;
  };
  int checked = 0;
  for (int32_t i = 0; i < Instance_ObjectTableSlotCount(); ++i) {
    const ObjectAsset* o = ObjectTable_Find(i);
    if (o == nullptr || !isEnemy(o) || o->spriteIndex < 0) continue;
    const CSprite* s = Sprite_Get(o->spriteIndex);
    ASSERT_NE(s, nullptr) << i;
    const std::string what = std::to_string(i) + " with sprite " + std::to_string(o->spriteIndex);
    if (i == asset::oEnemy_Guru_Bar) {
      EXPECT_EQ(s->xOrigin, 0) << what;
      EXPECT_EQ(s->yOrigin, 0) << what;
      continue;
    }
    EXPECT_EQ(s->xOrigin, s->width / 2) << what;
    EXPECT_GE(s->yOrigin, s->height / 2) << what;
    EXPECT_LE(s->yOrigin, s->height) << what;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The HUD's pictures in its main column stay inside the 72-pixel strip left of the dungeon view,
// at the places the HUD draws them from the strip's left edge: none runs into the room beside it.
TEST_F(GameDataFile, TheHudColumnsPicturesStayInsideItsStrip) {
  constexpr int kStripWidth = 72;
  const struct {
    int32_t sprite, left;
  } drawn[] = {{386, 15}, {387, 2}, {384, 4}, {396, 3}};  // header, magic meter, item box, equipment window
  for (const auto& d : drawn) {
    const CSprite* s = Sprite_Get(d.sprite);
    ASSERT_NE(s, nullptr) << d.sprite;
    EXPECT_LE(d.left - s->xOrigin + s->width, kStripWidth) << "sprite " << d.sprite << " is " << s->width << " wide";
  }
}

// The sprites the enemies', the hero's and the Razi's scripts set and draw by number are their own
// pictures (the mace and slasher soldiers' bodies are soldier figures, not a maze shooter's 4 x 4
// wall), and the pictures other parts find by name are still found, away from those numbers.
TEST_F(GameDataFile, TheSpritesScriptsNameByNumberAreTheirOwnPictures) {
  const struct {
    int32_t first, last;
    const char* prefix;
  } owned[] = {
      {49, 52, "sEnemy_Wizzrobe_Beam_"}, {78, 80, "sBoss_Dozazid"}, {82, 83, "sTavin_Bow_"},
      {126, 127, "sEnemy_DelavantDirt_"}, {131, 131, "sShadow"}, {133, 133, "sEnemyPalette_Bari"},
      {134, 135, "sEnemy_Bari"}, {136, 137, "sEnemy_Beamos_"}, {138, 138, "sEnemyPalette_Beamos"},
      {141, 144, "sEnemy_Buzz_"}, {145, 145, "sEnemyPalette_BuzzBlob"}, {146, 147, "sEnemy_BuzzBlob"},
      {151, 152, "sChicken_"}, {154, 155, "sEnemy_Delavant_"}, {156, 156, "sEnemyPalette_Delavant"},
      {158, 162, "sEnemy_Eyegore_"}, {165, 165, "sEnemy_Poe_"}, {167, 170, "sEnemy_Geldman"},
      {171, 172, "sEnemy_Gibdo_"}, {173, 173, "sEnemyPalette_Gibdo"}, {174, 175, "sEnemy_Gibdo_"},
      {176, 178, "sEnemy_Goriya_"}, {179, 179, "sEnemyPalette_Goriya"}, {180, 182, "sEnemy_Goriya_"},
      {183, 183, "sEnemyPalette_Guru"}, {187, 190, "sEnemy_Helmasaur_"}, {191, 198, "sEnemy_Zarav_"},
      {200, 201, "sEnemy_Hover_"}, {204, 204, "sEnemyPalette_Kodongo"}, {205, 212, "sEnemy_Kodongo_"},
      {213, 213, "sEnemy_Kyameron_"}, {215, 215, "sEnemy_Kyameron_"}, {218, 220, "sEnemy_Leever"},
      {230, 233, "sEnemy_Dozazid_"},
      {235, 241, "sEnemy_Octorok_"}, {242, 248, "sEnemy_Pikit"}, {250, 250, "sEnemy_Poe"},
      {252, 259, "sEnemy_Rat_"}, {260, 261, "sEnemy_RollingSpike_"}, {262, 262, "sEnemyPalette_Ropa"},
      {264, 271, "sEnemy_Rope_"}, {272, 277, "sEnemy_Skeleton_"}, {278, 284, "sEnemy_Octorok_"},
      {285, 285, "sEnemy_SnapDragon_"}, {286, 286, "sEnemyPalette_SnapDragon"},
      {287, 287, "sEnemy_SnapDragon_"}, {288, 291, "sEnemy_SoldierAdvanced_"},
      {292, 295, "sEnemy_SoldierHead_"}, {296, 296, "sEnemyPalette_Soldier"},
      {297, 300, "sEnemy_SoldierSimple_"}, {301, 304, "sEnemy_SoldierMace_"}, {305, 306, "sEnemy_Tektite_"},
      {308, 315, "sEnemy_Wizzrobe_"}, {316, 322, "sEnemy_Zazak_"}, {323, 325, "sEnemy_Vezud_"},
      {328, 331, "sEnemy_Vezud_"}, {332, 333, "sEnemy_Zol"}, {342, 342, "sOnFire_"},
      {494, 494, "sEnemyPalette_Leever"}, {545, 545, "sSorvane_EnergyBall_Palette"}, {651, 651, "sShadow"},
      {652, 667, "sShield"}, {700, 701, "sSoldierGlove_"}, {706, 706, "sSoldierMace_"},
      {896, 896, "sRaziSplash_"}, {898, 900, "sNPC_Razi"},
  };
  for (const auto& o : owned)
    for (int32_t s = o.first; s <= o.last; ++s) {
      ASSERT_NE(Sprite_Get(s), nullptr) << s;
      EXPECT_EQ(std::string(Sprite_GetName(s)).rfind(o.prefix, 0), 0u) << s << " is " << Sprite_GetName(s);
    }
  // A soldier's body is as big as the figure, so the hero's sword meets it where it is drawn.
  for (int32_t body = 288; body <= 304; ++body) {
    if (body >= 292 && body <= 296) continue;  // the heads and the palette
    EXPECT_EQ(Sprite_Get(body)->width, 16) << body;
    EXPECT_EQ(Sprite_Get(body)->height, 16) << body;
    EXPECT_EQ(Sprite_Get(body)->frameCount, 4) << body;
  }
  // The pictures found by name or by their own constants.
  for (const char* name : {"sArcadePlayer0", "sArcadePlayerTMNT", "sArcadeScreen0", "sArcade_Screen_Zedazid",
                           "sPrisoner0", "sPrisoner14", "sShopKeeper0", "sShopKeeper22", "sVillager_King_Down",
                           "sHeartGuy1", "sZedazid_Wall", "sChessBoard", "sPitfall_Eagle"}) {
    const int32_t s = Sprite_FindByName(name);
    EXPECT_GE(s, 0) << name;
    for (const auto& o : owned) EXPECT_FALSE(s >= o.first && s <= o.last) << name << " sits on " << s;
  }
  EXPECT_EQ(Sprite_FindByName("sZedazid_Wall"), asset::sZedazid_Wall);
  EXPECT_EQ(Sprite_FindByName("sChessBoard"), asset::sChessBoard);
  EXPECT_EQ(Sprite_FindByName("sArcadePlayer0"), asset::sArcadePlayer0);
}

}  // namespace bw::game::data_file_test
