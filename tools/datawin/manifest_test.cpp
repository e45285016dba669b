/*
 * Checks the data file writer by round trip: a test writes a JSON manifest to the temporary
 * folder, builds a data file from it, reads the bytes back and hands them to the runner's own
 * loader, then compares the runner's tables with what the manifest said. The error tests stop at
 * the build and look at its message instead. The loaded state lives in tables shared by the whole
 * process, so Load frees the earlier game data first and tests release what they loaded into other
 * tables. The bytes stay in scope during the checks, and some checks read records straight from
 * them.
 */
#include "tools/datawin/manifest.h"

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runner/draw/effects.h"
#include "runner/draw/fonts.h"
#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/texture_table.h"
#include "runner/extensions/extension_packages.h"
#include "runner/main/game_data.h"
#include "runner/main/options.h"
#include "runner/room/rooms.h"
#include "runner/main/tag_manager.h"
#include "runner/instance/object_types.h"
#include "runner/instance/timelines.h"
#include "runner/base/path_asset.h"
#include "runner/audio/mixer/compressed_audio_stream.h"
#include "runner/base/cevent.h"
#include "runner/tiles/backgrounds.h"
#include "runner/base/room.h"
#include "runner/tiles/tileset_asset.h"
#include "runner/graphics/texture_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/rvalue_copy.h"
#include "tools/datawin/art_recipes.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_model.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"

namespace bw::datawin::manifest_test {

// Derived from the path the compiler was given for this source, so the tests that use it need the
// source tree present at run time and, if that path is relative, the same working folder.
std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind('/'));
}

// A file that cannot be opened gives an empty vector and no error, so it shows up only in the
// checks that follow.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the loader's two passes in order, the scan before the chunks, over the same bytes. The
// vector is not const because the loader is given a writable pointer, and the caller keeps it
// alive while it checks the result.
bool Load(std::vector<uint8_t>& file) {
  GameData_Free();
  GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
  return GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size()));
}

TEST(DatawinManifest, SampleBuildsAndLoads) {
  const std::string out = testing::TempDir() + "datawin_sample.win";
  std::string error;
  ASSERT_TRUE(BuildFromManifest(SourceDir() + "/sample/manifest.json", out, &error)) << error;
  std::vector<uint8_t> file = ReadAll(out);
  // The bytes are already in memory, so the file can go before a failing ASSERT leaves the test
  // early.
  std::remove(out.c_str());
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(g_GameData.gameName, "BrasswickSample");
  EXPECT_EQ(g_GameData.windowWidth, 320);
  EXPECT_EQ(Room_Count(), 1);
  EXPECT_STREQ(Room_GetName(0), "rSample");
  EXPECT_EQ(Room_First(), 0);
  EXPECT_EQ(g_Options.version[0], 1);
  // The code entries name the compiled routines by code number; the room's creation code is
  // number 0.
  ASSERT_TRUE(g_GameData.hasCodeChunk);
  // codeOffsets counts from the start of the file, and the first word found there is again a file
  // offset, that of the code's name. That is why both are added to file.data().
  const uint32_t* entry = reinterpret_cast<const uint32_t*>(
      file.data() + g_GameData.codeOffsets[0]);
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + entry[0]), "bws_Room_rSample_Create");
  EXPECT_EQ(g_GameData.codeCount, 1u);
  Rooms_Free();
}

// Slots given as null must stay empty and still count: pA lands at path 1, oB at object 2 and shA
// at shader 1. Several checks also read keys the manifest leaves out, to see their defaults.
TEST(DatawinManifest, EveryManifestKeyRoundTrips) {
  const std::string dir = testing::TempDir();
  const std::string manifest = dir + "datawin_all.json", out = dir + "datawin_all.win";
  std::ofstream(manifest) << R"({
    "header": {"name": "All", "roomOrder": [1, 0]},
    "timelines": [{"name": "tlA", "times": [0, 30]}, null],
    "paths": [null, {"name": "pA", "kind": 1, "closed": 0, "points": [[0, 0], [10, 20, 50]]}],
    "objects": [{"name": "oA", "events": [{"type": 3, "subtype": 0, "code": -1}]}, null,
                {"name": "oB", "parent": 0, "solid": 1, "depth": -7}],
    "tags": {"tags": ["red"], "assets": [{"type": 3, "index": 1, "tags": ["red"]}]},
    "rooms": [{"name": "rA"}, {"name": "rB", "width": 100}],
    "features": ["alpha"],
    "effects": [{"name": "_filter_tint", "info": {"name": "_filter_tint", "type": "filter",
                 "parameters": [{"name": "g_Amount", "type": "float", "elements": 1, "default": 2}]}},
                {"name": "effect_rain", "info": "{\"type\": \"effect\"}"}],
    "shaders": [null, {"name": "shA", "type": 3, "vertex": "v", "fragment": "f", "attributes": ["in_Position"]},
                {"name": "shErr", "fragment": "0:1 error"}],
    "particleEmitters": [{"name": "emA", "mode": 1, "number": 2.5, "centreX": 10, "width": 4,
                          "colour": [2164260863], "shape": 6, "orientationRelative": 1}, null],
    "particleSystems": [{"name": "psA", "originX": 5, "drawOrder": 1, "globalSpace": 1,
                         "emitters": [0, 1]}]
  })";
  std::string error;
  ASSERT_TRUE(BuildFromManifest(manifest, out, &error)) << error;
  std::vector<uint8_t> file = ReadAll(out);
  std::remove(manifest.c_str());
  std::remove(out.c_str());
  ASSERT_TRUE(Load(file));
  // The order [1, 0] starts with room 1, so the room after it is 0, although the table itself
  // keeps rB at index 1.
  EXPECT_EQ(Room_Next(1), 0);
  EXPECT_EQ(Room_FindByName("rB"), 1);
  ASSERT_NE(Draw_PartSystemAssetGet(0), nullptr);
  EXPECT_EQ(Draw_PartSystemAssetGet(0)->name, "psA");
  EXPECT_EQ(Draw_PartSystemAssetGet(0)->originX, 5);
  EXPECT_EQ(Draw_PartSystemAssetGet(0)->drawOrder, 1);
  EXPECT_TRUE(Draw_PartSystemAssetGet(0)->globalSpace);
  EXPECT_EQ(Draw_PartSystemAssetGet(0)->emitters, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Draw_PartEmitterAssetGet(1), nullptr);
  const PartEmitter* em = Draw_PartEmitterAssetGet(0);
  ASSERT_NE(em, nullptr);
  EXPECT_STREQ(em->name, "emA");
  EXPECT_EQ(em->mode, 1);
  EXPECT_EQ(em->number, 2.5f);
  // The manifest gives a centre and a width, the runner holds the two edges: 10 - 4 / 2 = 8 and 10
  // + 4 / 2 = 12.
  EXPECT_EQ(em->xmin, 8);
  EXPECT_EQ(em->xmax, 12);
  // The emitter holds only the number of a particle type; the shape, colours and orientation of
  // the same manifest entry are found in that type's record.
  ASSERT_NE(Draw_PartTypeGet(em->type), nullptr);
  EXPECT_EQ(Draw_PartTypeGet(em->type)->shape, 6);
  EXPECT_TRUE(Draw_PartTypeGet(em->type)->orientationRelative);
  // 2164260863 is 0x80FFFFFF, white with the alpha in the top byte at half. The list names one
  // colour only, so the next one shows the default.
  EXPECT_EQ(Draw_PartTypeGet(em->type)->colour[0], 0x80FFFFFFu);
  EXPECT_EQ(Draw_PartTypeGet(em->type)->colour[1], 0xFFFFFFFFu) << "colours left out stay opaque white";
  // Every read through em comes before this point, since the freeing calls may take the records it
  // points to.
  Draw_PartSystemAssetsFree();
  PartType_FreeAll();
  ASSERT_NE(Timeline_Get(0), nullptr);
  EXPECT_EQ(Timeline_Get(0)->GetMomentTime(1), 30);
  EXPECT_EQ(Timeline_Get(1), nullptr);
  EXPECT_FALSE(Path_Exists(0));
  ASSERT_NE(PathAsset_Get(1), nullptr);
  EXPECT_EQ(Path_Find("pA"), 1);
  EXPECT_EQ(PathAsset_Get(1)->GetKind(), 1);
  EXPECT_FALSE(PathAsset_Get(1)->IsClosed());
  // The second point states its speed as a third number, 50; the first has two numbers and gets
  // the default of 100.
  EXPECT_EQ(PathAsset_Get(1)->GetPoint(1).speed, 50);
  EXPECT_EQ(PathAsset_Get(1)->GetPoint(0).speed, 100);
  EXPECT_EQ(ObjectTable_FindByName("oB"), 2);
  EXPECT_FALSE(ObjectTable_Exists(1));
  ASSERT_NE(ObjectTable_Find(2), nullptr);
  // oB lists no events itself, so event 3, 0 can only have come from its parent, object 0.
  EXPECT_TRUE(ObjectTable_Find(2)->HasEvent(3, 0)) << "inherited from oA";
  EXPECT_EQ(ObjectTable_Find(2)->depth, -7);
  EXPECT_EQ(ObjectTable_Find(2)->flags & 1u, 1u);
  const char* red[] = {"red"};
  // The tag entry names asset 1 of type 3; the call takes the index first and the type second.
  EXPECT_TRUE(TagManager::HasTags(1, 3, red, 1, true));
  ASSERT_EQ(g_GameData.featureCount, 1u);
  EXPECT_STREQ(g_GameData.features[0], "alpha");
  const EffectDescription* tint = EffectsManager::GetDescription("_filter_tint");
  ASSERT_EQ(tint->parameters.size(), 1u);
  // The manifest states the default as a plain number, and it comes back as a list holding that
  // one value.
  EXPECT_EQ(tint->parameters[0].defaults, std::vector<double>{2});
  // This effect's info is written as JSON text, while the tint's is an object; both forms must
  // load.
  EXPECT_EQ(EffectsManager::GetDescription("effect_rain")->kind, EffectDescription::kEffect);
  EXPECT_FALSE(Shader_Exists(0));
  EXPECT_EQ(Shader_FindByName("shA"), 1);
  ASSERT_NE(Shader_Get(1), nullptr);
  EXPECT_EQ(Shader_Get(1)->sourceLanguage, 3);
  EXPECT_STREQ(Shader_Get(1)->vertexText, "v");
  EXPECT_STREQ(Shader_Get(1)->pixelText, "f");
  ASSERT_EQ(Shader_Get(1)->attributeNames.size(), 1u);
  EXPECT_STREQ(Shader_Get(1)->attributeNames[0], "in_Position");
  // shErr has a fragment text and no vertex text. Such a shader still gets a slot, with the text
  // kept as its error and the flag telling that it came from the fragment stage.
  ASSERT_NE(Shader_Get(2), nullptr);
  EXPECT_EQ(Shader_Get(2)->errorText, "0:1 error") << "the lone stage's text is its error";
  EXPECT_EQ(Shader_Get(2)->errorInPixel, 1);
  Draw_ShaderSelectionReset();
  Rooms_Free();
}

// A manifest of generated assets, split over files and extended by a second one, built against a
// routine table.
class GeneratedManifest : public ::testing::Test {
 protected:
  // The object list has six slots: oParent goes to 2, oChild has no index and follows at 3, oInit
  // goes to 5, and slots 0, 1 and 4 take the empty fill. oChild gives its parent by name, which
  // must be resolved to 2.
  void SetUp() override {
    dir_ = testing::TempDir() + "datawin_generated/";
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ + "objects.json") << R"({"count": 6, "fill": {}, "entries": [
      {"index": 2, "name": "oParent"}, {"name": "oChild", "parent": "oParent"},
      {"index": 5, "name": "oInit", "persistent": 1}]})";
    // In rInit one instance states the id 100001 and the one before it states none, so fresh ids
    // have to be chosen around a stated one. The "objects" key holds a text, which makes the
    // loader read the file written above.
    std::ofstream(dir_ + "base.json") << R"({
      "header": {"name": "Generated", "roomOrder": [0, 1]},
      "audioGroups": ["audiogroup_default", "audiogroup_music"],
      "sounds": {"count": 4, "fill": {"seconds": 0.05}, "entries": [{"index": 2, "name": "sndSong", "group": 1}]},
      "sprites": {"count": 5, "fill": {"width": 8, "height": 8}, "entries": [
        {"index": 1, "name": "sFont", "width": 4, "height": 6, "frames": 3, "glyphs": "A.1"},
        {"index": 2, "name": "sSheet", "width": 32, "height": 24, "bbox": [2, 8, 29, 23], "cells": {"grid": 16, "pieces": [[0, 8, 8, 8]]}},
        {"index": 3, "name": "sHero", "width": 12, "height": 10, "frames": 4, "origin": [6, 9], "mask": "precise"}]},
      "backgrounds": [{"name": "tsMain", "tileWidth": 8, "tileHeight": 8, "generate": {"columns": 4, "rows": 3}}],
      "globalScripts": ["__B"],
      "constructors": ["Make"],
      "objects": "objects.json",
      "rooms": [
        {"name": "rInit", "width": 40, "height": 24, "layers": [
          {"name": "Instances", "instances": [{"object": "oChild", "x": 3, "y": 4}, {"object": 2, "id": 100001}]}]},
        {"name": "rPlay", "width": 40, "height": 20,
         "views": [{"visible": 0}, {"view": [0, 0, 20, 10], "port": [5, 0, 80, 40]}],
         "layers": [{"name": "Tiles", "type": 4, "tileset": "tsMain"},
                    {"name": "System", "instances": [{"object": "oInit"}]}]}]
    })";
    // Overrides the room order alone: the two headers merge key by key, so the base's name stays,
    // while the array [0, 1] gives way as a whole to [1].
    std::ofstream(dir_ + "variant.json") << R"({"extends": "base.json", "header": {"roomOrder": [1]}})";
  }
  // Removes the whole folder, since a build also leaves an audio group file beside data.win.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The options hold a pointer to the routine table and not a copy, so the table has to stay alive
  // through the build; as a member it does.
  bool Build(const std::string& manifest, std::string* error) {
    ManifestOptions options;
    options.routines = &routines_;
    return BuildFromManifest(dir_ + manifest, dir_ + "data.win", options, error);
  }

  std::string dir_;
  // A routine's code number is its place in this list, from 0 for bws_GlobalScript___A to 6 for
  // bws_Object_oChild_Create_0. The checks below quote these numbers, so a name inserted in the
  // middle shifts them.
  std::vector<std::string> routines_ = {
      "bws_GlobalScript___A",        "bws_Object_oParent_Step_1", "bws_Room_rInit_Create",
      "bws_Script_Make",             "bws_GlobalScript___B",      "bws_Object_oInit_Draw_77",
      "bws_Object_oChild_Create_0"};
};

TEST_F(GeneratedManifest, AssetsAndRoutinesLoadWhereTheManifestPutsThem) {
  std::string error;
  ASSERT_TRUE(Build("base.json", &error)) << error;
  std::vector<uint8_t> file = ReadAll(dir_ + "data.win");
  ASSERT_TRUE(Load(file));

  // Sprites: slots without an entry take the fill; frames, origin and masks as stated.
  ASSERT_NE(Sprite_Get(0), nullptr);
  // Slot 0 has no entry, so its size comes from the fill and its name is made from the slot
  // number.
  EXPECT_STREQ(Sprite_Get(0)->name, "sprite0");
  EXPECT_EQ(Sprite_Get(4)->width, 8);
  EXPECT_EQ(Sprite_Get(1)->frameCount, 3);
  EXPECT_EQ(Sprite_Get(2)->width, 32) << "a picture of numbered cells";
  EXPECT_EQ(Sprite_Get(2)->height, 24);
  // A collision box of its own; without one the box is the whole image.
  const float ownBox[4] = {2, 8, 29, 23}, wholeBox[4] = {0, 0, 7, 7};
  // The sides are positions of pixels inside the box, so an image 8 pixels wide ends at 7 and not
  // at 8.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Sprite_Get(2)->bbox[k], ownBox[k]) << k;
    EXPECT_EQ(Sprite_Get(4)->bbox[k], wholeBox[k]) << k;
  }
  const CSprite* hero = Sprite_Get(3);
  EXPECT_STREQ(hero->name, "sHero");
  EXPECT_EQ(hero->frameCount, 4);
  EXPECT_EQ(hero->width, 12);
  EXPECT_EQ(hero->xOrigin, 6);
  EXPECT_EQ(hero->yOrigin, 9);
  EXPECT_EQ(hero->collisionKind, 1);

  // The generated tileset: columns x rows tiles, the image on a page of its own size.
  ASSERT_NE(Tileset_Get(0), nullptr);
  // 4 columns by 3 rows make 12 tiles, and at 8 pixels a tile the picture is 32 by 24.
  EXPECT_EQ(Tileset_Get(0)->tileCount, 12);
  EXPECT_EQ(Tileset_Get(0)->columns, 4);
  EXPECT_EQ(Tileset_Get(0)->GetWidth(), 32);
  EXPECT_EQ(Tileset_Get(0)->GetHeight(), 24);

  // Objects by name, parents by name, events from the routine table by their names.
  EXPECT_EQ(ObjectTable_FindByName("oChild"), 3);
  // Slot 4 has no entry, so this name too is made from the slot number.
  EXPECT_STREQ(ObjectTable_Find(4)->name, "object4");
  EXPECT_EQ(ObjectTable_Find(3)->parentIndex, 2);
  // The event is read out of the routine's name: bws_Object_oInit_Draw_77 gives the draw event,
  // type 8, with subtype 77, and its code number is its place in routines_, 5. In the same way
  // Step_1 of oParent gives event 3, 1 with code 1.
  ASSERT_TRUE(ObjectTable_Find(5)->HasEvent(8, 77));
  EXPECT_EQ(ObjectTable_Find(5)->GetEvent(8, 77)->code->index, 5);
  EXPECT_EQ(ObjectTable_Find(2)->GetEvent(3, 1)->code->index, 1);
  EXPECT_TRUE(ObjectTable_Find(3)->HasEvent(3, 1)) << "inherited from oParent";

  // Scripts: one slot per script routine; the global scripts listed first, the rest after.
  ASSERT_EQ(Script_Count(), 1);
  EXPECT_STREQ(Script_Get(0)->name, "Make");
  // Make is routine 3, and being listed under "constructors" sets the top bit of its code number.
  EXPECT_EQ(Script_Get(0)->codeNumber, 3u | 0x80000000u) << "a constructor";
  ASSERT_EQ(g_GameData.globalCodeCount, 2u);
  // "globalScripts" names __B, routine 4, so it comes first; __A, routine 0, is not named there
  // and follows.
  EXPECT_EQ(g_GameData.globalCodes[0], 4u);
  EXPECT_EQ(g_GameData.globalCodes[1], 0u);

  // Rooms: the creation routine, views, instances by object name with fresh ids that keep clear
  // of the ids given.
  ASSERT_NE(Room_Get(0), nullptr);
  // bws_Room_rInit_Create is routine 2. rPlay has no such routine, so its creation code, checked
  // further down, is null.
  EXPECT_EQ(Room_Get(0)->creationCode->index, 2);
  ASSERT_EQ(Room_Get(0)->storedInstances.size(), 2u);
  EXPECT_EQ(Room_Get(0)->storedInstances[0]->objectIndex, 3);
  // The first instance states no id. Since 100001 belongs to the second, fresh ids start at 100002
  // and go on to 100003 in the next room, so they do not restart for each room.
  EXPECT_EQ(Room_Get(0)->storedInstances[0]->id, 100002);
  EXPECT_EQ(Room_Get(0)->storedInstances[1]->id, 100001);
  EXPECT_EQ(Room_Get(1)->creationCode, nullptr);
  // The manifest only lists views, with no key that turns them on, and the room still comes out
  // with views enabled. The first view is hidden by its "visible": 0.
  EXPECT_TRUE(Room_Get(1)->viewsEnabled);
  EXPECT_FALSE(Room_Get(1)->views[0].visible);
  // "view" is left, top, width, height, so its third number, 20, is wview; the first number of
  // "port", 5, is xport.
  EXPECT_EQ(Room_Get(1)->views[1].wview, 20);
  EXPECT_EQ(Room_Get(1)->views[1].xport, 5);
  EXPECT_EQ(Room_Get(1)->storedInstances[0]->id, 100003);
  EXPECT_GE(g_GameData.lastInstanceId, 100003u) << "the header's counter covers every id";
  Rooms_Free();

  // Sounds: the music group's in a file of its own beside the data file, a tune that streams:
  // an Ogg Vorbis image of the sound's length, stored as kept compressed and decoded while
  // playing; the other sounds WAV effects played from a buffer.
  const std::vector<uint8_t> music = ReadAll(dir_ + "audiogroup1.dat");
  // The reads below need 24 bytes: FORM with its length and the chunk's tag with its length take
  // 16, the count of sounds sits at 16 and the first sound's offset at 20.
  ASSERT_GE(music.size(), 24u);
  EXPECT_EQ(std::string(music.begin(), music.begin() + 4), "FORM");
  uint32_t count = 0, offset = 0, length = 0;
  std::memcpy(&count, music.data() + 16, 4);
  std::memcpy(&offset, music.data() + 20, 4);
  EXPECT_EQ(count, 1u);
  // The offset counts from the start of the file and leads to a 4-byte length, with the sound's
  // own bytes right behind it. The file's size is compared before the length is read and again
  // before the sound is decoded.
  ASSERT_LE(offset + 4u, music.size());
  std::memcpy(&length, music.data() + offset, 4);
  ASSERT_LE(offset + 4u + length, music.size());
  StreamInfo tune;
  ASSERT_TRUE(Vorbis_ReadMemoryInfo(music.data() + offset + 4, length, &tune));
  EXPECT_EQ(tune.channels, 2);
  // sndSong has an entry, so the fill's 0.05 seconds do not reach it; a key left out of an entry
  // takes the general default, not the fill's value.
  EXPECT_NEAR(tune.duration, 0.25, 0.001) << "an entry without seconds lasts a quarter second";
  uint32_t body = 0, size = 0;
  ASSERT_TRUE(FindWrittenChunk(file, "SOND", &body, &size));
  // Walks the chunk by hand: a count, then one file offset per sound, then the record, whose
  // second word holds the flags. For sound 2 the offset is read at body + 4 + 8. The words are
  // copied out with memcpy because they need not be aligned in the byte vector.
  auto flagsOf = [&](uint32_t sound) {
    uint32_t record = 0;
    int32_t flags = 0;
    std::memcpy(&record, file.data() + body + 4 + 4 * sound, 4);
    std::memcpy(&flags, file.data() + record + 4, 4);
    return flags;
  };
  EXPECT_EQ(flagsOf(2), 102) << "the tune streams";
  EXPECT_EQ(flagsOf(1), 101) << "an effect plays from a buffer";
}

// The game's menu font, written from its own entry and made the way the menus make it (a
// proportional font from code 32, no separation): its letters advance by their own widths with a
// clear pixel between them, so the user list's "1." ends before the name drawn 11 pixels after it
// and the start menu's "Character" before the hero icon 62 pixels after it.
TEST(DatawinManifest, AProportionalSpriteFontSpacesByEachGlyphsInk) {
  // Reads the game's real sprite list, so a change to the menu font's entry there is measured
  // here.
  json_object* game = json_object_from_file((SourceDir() + "/../../game/data/sprites.json").c_str());
  ASSERT_NE(game, nullptr);
  json_object* entries = nullptr;
  ASSERT_TRUE(json_object_object_get_ex(game, "entries", &entries));
  // Points into the tree of game and is not owned, so the entry must be written out before game is
  // released.
  json_object* menuFont = nullptr;
  for (size_t i = 0; i < json_object_array_length(entries); ++i) {
    json_object* e = json_object_array_get_idx(entries, i);
    json_object* name = nullptr;
    if (json_object_object_get_ex(e, "name", &name) && std::string(json_object_get_string(name)) == "sFont_Menu")
      menuFont = e;
  }
  ASSERT_NE(menuFont, nullptr);
  // Replaces the index the entry has in the game: the manifest built here has a single slot, and
  // the checks use sprite 0.
  json_object_object_add(menuFont, "index", json_object_new_int(0));
  const std::string dir = testing::TempDir() + "datawin_font/";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "fonts.json") << "{\"header\": {\"name\": \"Fonts\"}, \"sprites\": {\"count\": 1, \"entries\": ["
                                    << json_object_to_json_string(menuFont) << "]}}";
  json_object_put(game);
  // An empty routine table is enough, as this manifest has no objects, rooms or scripts that need
  // code.
  const std::vector<std::string> routines;
  ManifestOptions options;
  options.routines = &routines;
  std::string error;
  ASSERT_TRUE(BuildFromManifest(dir + "fonts.json", dir + "data.win", options, &error)) << error;
  std::vector<uint8_t> file = ReadAll(dir + "data.win");
  ASSERT_TRUE(Load(file));
  const CSprite* sheet = Sprite_Get(0);
  ASSERT_NE(sheet, nullptr);
  const CFontBw* font = Font_Get(Font_AddSprite(0, 32, true, 0));
  ASSERT_NE(font, nullptr);
  // MeasureLine is given character codes that end with a zero, so the text is widened to 32 bits a
  // character and closed with one.
  auto width = [font](const char* text) {
    std::vector<uint32_t> codes(text, text + std::strlen(text));
    codes.push_back(0);
    return font->MeasureLine(codes.data(), 0);
  };
  // The - 1 keeps a clear column between the full stop and the name.
  EXPECT_LT(width("1."), 11 - 1);
  EXPECT_LT(width("Character"), 62);
  EXPECT_LT(width("."), width("M"));
  // The half is rounded up: a frame 7 pixels wide gives a space of 4.
  EXPECT_EQ(width(" "), (sheet->width + 1) / 2) << "the space spans half its frame";
  // Each inked glyph's entry: its ink and one clear column after it, inside the frame.
  for (char c : {'1', '.', 'i'}) {
    // The font's first character is code 32, so frame c - 32 draws c; '1' is code 49 and uses
    // frame 17.
    const TexturePageEntry* e = sheet->frames[c - 32];
    // Ink and gap must stay within the frame and, for these narrow letters, take less than all of
    // it. The bounding width still gives the full frame, so the cropping does not change the size
    // of the sprite.
    EXPECT_LE(e->xOffset + e->width, sheet->width) << c;
    EXPECT_LT(e->width, sheet->width) << c;
    EXPECT_EQ(e->boundingWidth, sheet->width) << c;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(GeneratedManifest, AVariantExtendsItsBase) {
  std::string error;
  ASSERT_TRUE(Build("variant.json", &error)) << error;
  std::vector<uint8_t> file = ReadAll(dir_ + "data.win");
  ASSERT_TRUE(Load(file));
  // The base's order [0, 1] would have made room 0 the first, so this shows that the variant's
  // array replaced it and was not appended.
  EXPECT_EQ(Room_First(), 1) << "the variant's room order";
  EXPECT_EQ(g_GameData.gameName, "Generated") << "the rest of the header from the base";
  EXPECT_EQ(ObjectTable_FindByName("oInit"), 5);
  Rooms_Free();
}

// A glyph sheet's page entries span each letter's ink and the gap after it, so a proportional
// font made from the sheet is as wide as its letters; a clear frame, the space, spans half the
// frame; the frame itself keeps its size.
TEST_F(GeneratedManifest, AGlyphSheetsEntriesSpanEachLettersInkAndItsGap) {
  // The count drops to 3 and the entries array replaces the base's, while slot 0 still takes the
  // base's fill. The two sheets share their size and glyphs and differ in "glyphGap", so the last
  // check can compare their entries directly.
  std::ofstream(dir_ + "glyphs.json") << R"({"extends": "base.json", "sprites": {"count": 3, "entries": [
      {"index": 1, "name": "sFontWide", "width": 7, "height": 11, "frames": 3, "glyphs": "W. "},
      {"index": 2, "name": "sFontTight", "width": 7, "height": 11, "frames": 3, "glyphs": "W. ", "glyphGap": 0}]}})";
  std::string error;
  ASSERT_TRUE(Build("glyphs.json", &error)) << error;
  std::vector<uint8_t> file = ReadAll(dir_ + "data.win");
  ASSERT_TRUE(Load(file));
  for (int32_t sprite : {1, 2}) {
    const CSprite* s = Sprite_Get(sprite);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->frameCount, 3);
    EXPECT_EQ(s->width, 7) << "the frame keeps its size";
    // The frames follow the glyph text: 0 draws the W, 1 the full stop and 2 the space.
    for (int32_t f = 0; f < 3; ++f) {
      const TexturePageEntry* e = s->frames[f];
      EXPECT_GE(e->xOffset, 0);
      EXPECT_LE(e->xOffset + e->width, 7) << "inside the frame";
      EXPECT_EQ(e->boundingWidth, 7);
    }
    EXPECT_LT(s->frames[1]->width, s->frames[0]->width) << "the full stop is narrower than the W";
    EXPECT_EQ(s->frames[2]->xOffset, 0);
    // A clear frame has no ink to be cropped to, so its entry starts at the left edge and is (7 +
    // 1) / 2 = 4 wide.
    EXPECT_EQ(s->frames[2]->width, 4) << "the space spans half the frame";
  }
  // The gap: one clear column after the ink, none where the font asks for none.
  EXPECT_EQ(Sprite_Get(1)->frames[1]->width, Sprite_Get(2)->frames[1]->width + 1);
  Rooms_Free();
}

// A collision box asked for as "drawn" is the box round the opaque pixels of every frame: a
// weapon drawn as a blade from the middle of its picture to the edge it points at is solid there
// only, not over the whole picture.
TEST_F(GeneratedManifest, ADrawnCollisionBoxIsTheBoxRoundWhatTheFramesDraw) {
  // The same names go into the manifest and into ArtRecipes below, so the writer and the test
  // choose the recipe from the same text.
  const std::string names[] = {"sSoldierWeapon_Spear_Right", "sSoldierWeapon_Fork_Up"};
  std::ofstream(dir_ + "drawn.json") << R"({"extends": "base.json", "sprites": {"count": 3, "entries": [
      {"index": 1, "name": ")" << names[0] << R"(", "width": 16, "height": 16, "origin": [8, 8], "bbox": "drawn"},
      {"index": 2, "name": ")" << names[1] << R"(", "width": 16, "height": 16, "origin": [8, 8], "bbox": "drawn"}]}})";
  std::string error;
  ASSERT_TRUE(Build("drawn.json", &error)) << error;
  std::vector<uint8_t> file = ReadAll(dir_ + "data.win");
  ASSERT_TRUE(Load(file));
  const art::ArtRecipes recipes({names[0], names[1]});
  for (int32_t sprite : {1, 2}) {
    CBitmap32 p;
    // Draws the picture again with the name, size and slot the manifest gives, so that the
    // expected box comes from the pixels and not from the writer's own result.
    ASSERT_TRUE(art::DrawRecipe(recipes.Choose(names[sprite - 1]), 16, 16, sprite, 0, 1, &p, &error)) << error;
    // Starts inside out, with left and top past the last pixel and right and bottom before the
    // first, so the first opaque pixel found sets all four sides.
    int32_t box[4] = {16, 16, -1, -1};
    // The top byte of a pixel is its alpha, and a value above zero counts, so a half clear pixel
    // widens the box too.
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x)
        if ((p.pixels[static_cast<size_t>(y) * 16 + x] >> 24) != 0)
          box[0] = std::min(box[0], x), box[1] = std::min(box[1], y), box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    const CSprite* s = Sprite_Get(sprite);
    ASSERT_NE(s, nullptr);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s->bbox[k], box[k]) << names[sprite - 1] << " side " << k;
    // The sides are inclusive, hence the + 1 for width and height. The box must cover fewer than
    // 128 of the 256 pixels.
    EXPECT_LT((box[2] - box[0] + 1) * (box[3] - box[1] + 1), 16 * 16 / 2) << "a blade, not its whole picture";
  }
  // Pointing right, the spear reaches the picture's right edge and no further back than its middle.
  EXPECT_EQ(Sprite_Get(1)->bbox[2], 15);
  // The origin is at column 8, and the check lets the blade start up to four columns to the left
  // of it.
  EXPECT_GE(Sprite_Get(1)->bbox[0], 4);
  Rooms_Free();
}

TEST_F(GeneratedManifest, MistakesAreReported) {
  // The message is a part of the expected error and is searched for anywhere in it, so the words
  // around it may change freely.
  struct Case {
    const char* manifest;
    const char* message;
  };
  // Entries without a size are 16 by 16, which decides several cases: a width of 0 is reported as
  // 0x16, and the box [0, 0, 16, 15] fails because the last column is 15. The box [4, 0, 3, 15]
  // fails because its left side lies past its right.
  const Case cases[] = {
      {R"({"extends": "missing.json"})", "cannot read the manifest"},
      {R"({"objects": "missing.json"})", "cannot read the manifest"},
      {R"({"extends": "base.json", "rooms": [{"name": "rInit", "layers": [{"name": "I", "instances": [{"object": "oNone"}]}]}]})",
       "names oNone, which the manifest lacks"},
      {R"({"extends": "base.json", "rooms": [{"name": "rInit", "instances": [{"object": 0, "id": 100001}, {"object": 0, "id": 100001}]}]})",
       "repeats the instance id 100001"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"index": 3}, {"index": 2}]}})", "does not follow"},
      {R"({"extends": "base.json", "sounds": {"entries": [{"group": 5}]}})", "audio group 5"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"width": 0}]}})", "has the size 0x16"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"width": 4096, "height": 4096, "frames": 2}]}})", "has 2 frames"},
      {R"({"extends": "base.json", "sprites": {"count": 1000000000}})", "past 1000000 slots"},
      {R"({"extends": "base.json", "backgrounds": [{"name": "t", "generate": {"columns": 100000}}]})", "up to 8192 pixels"},
      {R"({"extends": "base.json", "sounds": {"entries": [{"seconds": -1}]}})", "up to 600"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"cells": {"grid": 0}}]}})", "cells on a grid of 0"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"bbox": [0, 0, 16, 15]}]}})", "collision box that is not"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"bbox": [4, 0, 3, 15]}]}})", "collision box that is not"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"bbox": [0, 0, 8]}]}})", "collision box that is not"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"bbox": "whole"}]}})", "collision box that is not"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"width": 4, "height": 6, "glyphs": " ", "bbox": "drawn"}]}})",
       "its frames draw nothing"},
      {R"({"extends": "base.json", "sprites": {"entries": [{"cells": {"pieces": [[0, 0, 8]]}}]}})",
       "not left, top, width, height"},
      {R"({"extends": "base.json", "rooms": [{"name": "rInit"}, {"name": "rPlay", "layers": [{"name": "T", "type": 4, "width": -2, "height": 3}]}]})",
       "would be -2x3 tiles"},
      {R"({"extends": "base.json", "shaders": [{"name": "sh", "vertexFile": "none.vsh"}]})", "cannot read the shader program"},
      {R"({"extends": "base.json", "rooms": [{"name": "rOther"}]})", "names the room rInit, which the manifest lacks"},
  };
  // The cases that replace the base's rooms keep one named rInit, because routines_ still holds
  // bws_Room_rInit_Create and the array is replaced whole. The last case leaves rInit out to get
  // just that error.
  for (const Case& c : cases) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the build reads it. Opening it again empties the file of the previous case.
    std::ofstream(dir_ + "bad.json") << c.manifest;
    // Declared inside the loop, so a message left by the previous case cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(Build("bad.json", &error)) << c.manifest;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(DatawinManifest, ExtensionPackagesRoundTrip) {
  const std::string dir = testing::TempDir();
  const std::string manifest = dir + "datawin_ext.json", out = dir + "datawin_ext.win";
  std::ofstream(manifest) << R"({
    "header": {"name": "Ext"},
    "extensions": [
      {"name": "Runner", "version": "2.0.1", "files": [
        {"fileName": "runner_calls.bws", "init": "RunnerInit", "functions": [
          {"name": "Start", "externalName": "start_native", "returnKind": 2, "argKinds": [1]},
          {"name": "Read", "returnKind": 1, "argKinds": [2, 2]}]}],
       "options": [{"name": "Mode", "value": "fast", "type": 2}, {"name": "On", "value": "True", "type": 0}]},
      null,
      {"name": "Other", "files": [{"fileName": "other.bws", "functions": [{"name": "Late", "id": 40}]}]}]
  })";
  std::string error;
  ASSERT_TRUE(BuildFromManifest(manifest, out, &error)) << error;
  std::vector<uint8_t> file = ReadAll(out);
  std::remove(manifest.c_str());
  std::remove(out.c_str());
  ASSERT_TRUE(Load(file));
  const auto& packages = Extensions_ExtensionPackages();
  // The null package keeps its slot, so there are three, with Other at number 2.
  ASSERT_EQ(packages.size(), 3u);
  ASSERT_TRUE(packages[0]);
  EXPECT_FALSE(packages[1]);
  EXPECT_EQ(packages[0]->version, "2.0.1");
  // The manifest states no folder, and the package's name is used for it.
  EXPECT_EQ(packages[0]->folder, "Runner");
  ASSERT_EQ(packages[0]->files.size(), 1u);
  const CExtensionFile& f = *packages[0]->files[0];
  EXPECT_EQ(f.fileName, "runner_calls.bws");
  EXPECT_EQ(f.initName, "RunnerInit");
  ASSERT_EQ(f.functions.size(), 2u);
  EXPECT_EQ(f.functions[0]->externalName, "start_native");
  // The count is taken from the length of "argKinds"; the manifest has no key for it.
  EXPECT_EQ(f.functions[0]->argCount, 1);
  EXPECT_EQ(f.functions[0]->ArgKind(0), 1);
  EXPECT_EQ(f.functions[1]->externalName, "Read") << "the external name defaults to the name";
  EXPECT_EQ(f.functions[1]->returnKind, 1);
  // Functions that state no id are numbered in order, here 0 and 1, while Late states 40 and keeps
  // it.
  EXPECT_EQ(Extension_FindFunctionId("Start"), 0);
  EXPECT_EQ(Extension_FindFunctionId("Read"), 1);
  EXPECT_EQ(Extension_FindFunctionId("Late"), 40);
  RValue mode;
  mode.flags = 0;
  Extension_GetOptionValue(0, "Mode", &mode);
  // An option of type 2 comes back as its text unchanged, while type 0 turns the text "True" into
  // a boolean whose number is 1.
  ASSERT_EQ(mode.Kind(), KIND_STRING);
  EXPECT_STREQ(bw::Value_StringText(&mode), "fast");
  // Released only after the last read of its text; the boolean below holds nothing that needs
  // releasing.
  RValue_Release(&mode);
  RValue on;
  on.flags = 0;
  Extension_GetOptionValue(0, "On", &on);
  EXPECT_EQ(on.Kind(), KIND_BOOL);
  EXPECT_EQ(on.real, 1);
  Extensions_ExtensionClear();
  GameData_Free();
}

TEST(DatawinManifest, UnreadableManifestIsAnError) {
  std::string error;
  // The folder does not exist, so the manifest cannot be read, and the loader's own message has to
  // reach the caller through the build's error text.
  EXPECT_FALSE(BuildFromManifest("/nonexistent/manifest.json", testing::TempDir() + "x.win", &error));
  EXPECT_NE(error.find("cannot read the manifest"), std::string::npos);
}

TEST(DatawinManifest, CurvesAndSequencesRoundTrip) {
  const std::string dir = testing::TempDir();
  const std::string manifest = dir + "datawin_sequences.json", out = dir + "datawin_sequences.win";
  std::ofstream(manifest) << R"({
    "header": {"name": "Seq"},
    "curves": [null, {"name": "ease", "channels": [{"name": "x", "type": 2, "iterations": 4,
                "points": [[0, 0, 0, 0, 0.25, 0], [1, 1, -0.25, 0]]}]}],
    "sequences": [{"name": "intro", "length": 60, "playbackSpeed": 24, "xOrigin": 3,
                   "messages": [{"frame": 10, "keys": [{"channel": 0, "words": [1, "go"]}]}],
                   "moments": [{"frame": 5, "keys": [{"channel": 0, "words": [1, "on_moment"]}]}],
                   "scripts": [[-1, "unbound"]],
                   "tracks": [{"kind": "GroupTrack", "name": "g", "tags": [[1]], "tracks": [
                     {"kind": "RealTrack", "name": "scale", "interpolation": 1,
                      "keyframes": [{"frame": 0, "length": 60, "keys": [
                        {"channel": 0, "words": [2.5, 1, -1], "curve": {"channels": [{"points": [[0, 0], [1, 2]]}]}},
                        {"channel": 1, "words": [0.5, 0, 1]}]}]}]}]}]
  })";
  std::string error;
  ASSERT_TRUE(BuildFromManifest(manifest, out, &error)) << error;
  std::vector<uint8_t> file = ReadAll(out);
  std::remove(manifest.c_str());
  std::remove(out.c_str());
  // Curves and sequences sit in tables of their own. They are emptied before the load, so entries
  // from elsewhere cannot satisfy the checks, and again at the end for whatever test runs next.
  AnimCurve_DestroyAll();
  Sequence_TableReset();
  ASSERT_TRUE(Load(file));
  ASSERT_NE(AnimCurve_Get(1), nullptr);
  EXPECT_EQ(AnimCurve_FindIndex("ease"), 1);
  const CAnimCurveChannel* x = AnimCurve_Get(1)->channels.at(0);
  EXPECT_EQ(x->curveType, 2);
  // The fifth number of a point is the first part of its out handle. The second point states only
  // four numbers, so trailing ones may be left out.
  EXPECT_EQ(x->points.at(0)->outHandle[0], 0.25f);
  const CSequence* s = Sequence_Get(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name, "intro");
  EXPECT_EQ(s->playbackSpeed, 24);
  EXPECT_EQ(s->xorigin, 3);
  EXPECT_EQ(s->eventScriptCount, 1);
  EXPECT_EQ(s->messageEventKeyframes->GetKeyframeCount(), 1);
  // The casts in this test are not checked at run time and rest on the manifest: "moments" yields
  // moment keys and a "RealTrack" yields real keys. Find takes the key's channel number, 0 here.
  EXPECT_EQ(static_cast<const CMomentEventKey*>(s->momentKeyframes->At(0)->channelMap.Find(0))->eventName,
            "on_moment");
  const CSequenceBaseTrack* group = s->tracks;
  ASSERT_NE(group, nullptr);
  // The group carries one tag, [1], and comes back as a hidden track.
  EXPECT_FALSE(group->IsVisible());
  // "scale" is listed under the group's own "tracks", so it hangs from the group and not from the
  // sequence.
  const auto* scale = static_cast<const CSequenceParameterTrack*>(group->tracks);
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->interpolation, 1);
  const auto* curved = static_cast<const CRealTrackKey*>(scale->store->At(0)->channelMap.Find(0));
  // Of a key's three words the first is the value and the third the number of a curve. This key
  // has -1 there and carries a curve of two points in place; the key on channel 1 has the words
  // 0.5, 0, 1 and so refers to curve 1, "ease".
  EXPECT_EQ(curved->value, 2.5f);
  ASSERT_NE(curved->embeddedCurve, nullptr);
  EXPECT_EQ(curved->embeddedCurve->channels.at(0)->points.size(), 2u);
  EXPECT_EQ(static_cast<const CRealTrackKey*>(scale->store->At(0)->channelMap.Find(1))->curveIndex, 1);
  GameData_Free();
  AnimCurve_DestroyAll();
  Sequence_TableReset();
}

}  // namespace bw::datawin::manifest_test
