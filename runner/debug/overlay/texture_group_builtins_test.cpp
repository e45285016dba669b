/*
 * Exercises the script-facing texture functions, the texture group listing and the load manager's
 * image requests against a small fixed set of groups and textures. The fixture rebuilds the global
 * texture table, group table and loader around each test, and the tests then call the built-ins
 * and check return values, stderr text, loader state and queued async events. Loader work advances
 * just when a test calls Update, so the states between steps can be checked. Since the tables and
 * switches are shared by the whole process, a test that changes something the fixture does not
 * reset has to put it back itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/async/async_request.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/async/async_map_test_support.h"
#include "runner/base/command_line.h"
#include "runner/sprite/texture_group_builtins.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/texture_debug.h"
#include "runner/debug/overlay/texture_group_info.h"
#include "runner/value/heap/script_array.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::texture_group_builtins_test {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

// Group 0 "Default" (in the data file) with textures 1 (ready) and 2 (not ready) and sprites 4,
// 5; group 1 "Levels" (dynamic) with texture 3 (ready); texture 9 belongs to no group.
class TextureBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Graphics_TextureDebugSetLevel(0);
    TextureGroup def;
    def.name = "Default";
    def.loaded = 1;
    def.textures = {1, 2};
    def.sprites = {4, 5};
    Graphics_TextureGroupsAdd(def);
    TextureGroup levels;
    levels.name = "Levels";
    levels.kind = 1;
    levels.textures = {3};
    Graphics_TextureGroupsAdd(levels);
    // Slots 0 to 9 in order; the others are fillers.
    const int32_t sizes[10][2] = {{1, 1}, {64, 32}, {64, 32}, {16, 16}, {1, 1},
                                  {1, 1}, {1, 1},   {1, 1},   {1, 1},   {8, 8}};
    for (int32_t i = 0; i < 10; ++i) {
      ASSERT_EQ(GR_Texture_Create(sizes[i][0], sizes[i][1], false, false, 6), i);
      // A group of -1 marks a texture outside any group; the debug reports print it as None.
      GR_Texture_GetEntry(i)->textureGroup = i == 1 || i == 2 ? 0 : i == 3 ? 1 : -1;
    }
    // Texture 2 is left unprepared on purpose, so that group 0 starts out only partly ready.
    for (int32_t ready : {1, 3, 9}) Graphics::PrepareTexture(GR_Texture_GetEntry(ready)->texture);
  }
  // Recreating the loader drops its waiting requests and returns its settings to their starting
  // values. The texture table has to be empty before SetUp creates its ten textures, because each
  // one is expected to land at the index equal to its loop counter.
  static void Reset() {
    GR_Texture_FreeAll();
    Graphics_TextureGroupsClear();
    Graphics_TextureLoaderDestroy();
    Graphics_TextureLoaderCreate();
  }
  void TearDown() override {
    Graphics_TextureDebugSetLevel(0);
    Reset();
    Sprite_TableClear();
  }
  // Returns what fn wrote to stderr. Calls must not be nested, because the test library allows one
  // stderr capture at a time.
  static std::string Stderr(const std::function<void()>& fn) {
    ::testing::internal::CaptureStderr();
    fn();
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(TextureBuiltins, ReadinessPrefetchAndFlush) {
  // A group counts as ready when all its textures are, so texture 1 alone is not enough. The name
  // is also found in a different letter case.
  EXPECT_EQ(Call(F_texture_is_ready, {Str("default")}).real(), 0) << "texture 2 is not ready";
  EXPECT_EQ(Call(F_texture_is_ready, {Num(1)}).real(), 1);
  // Prefetch and flush answer -1 here although the readiness checks that follow show they took
  // effect. The group loading functions tested further down use 0 for success instead, so the two
  // conventions must not be mixed up.
  EXPECT_EQ(Call(F_texture_prefetch, {Str("DEFAULT")}).real(), -1);
  EXPECT_EQ(Call(F_texture_is_ready, {Str("Default")}).real(), 1);
  EXPECT_TRUE(Graphics_TextureGroupsAt(0)->fetched) << "the group's status is refreshed";

  EXPECT_EQ(Call(F_texture_flush, {Str("Default")}).real(), -1);
  EXPECT_EQ(Call(F_texture_is_ready, {Num(1)}).real(), 0);
  EXPECT_EQ(Call(F_texture_is_ready, {Num(3)}).real(), 1) << "other groups keep theirs";
  EXPECT_EQ(Call(F_texture_flush, {Num(3)}).real(), -1);
  EXPECT_EQ(Call(F_texture_is_ready, {Num(3)}).real(), 0);
  EXPECT_EQ(Call(F_texture_is_ready, {Num(77)}).real(), 0) << "no entry";

  // Texture 1 was flushed above, then is marked as borrowed before the prefetch, so the 0 below
  // comes from an entry that a prefetch was asked for and that still does not count.
  GR_Texture_GetEntry(1)->borrowed = 1;
  Call(F_texture_prefetch, {Num(1)});
  EXPECT_EQ(Call(F_texture_is_ready, {Num(1)}).real(), 0) << "a borrowed fallback is not ready";

  EXPECT_EQ(Stderr([] { Call(F_texture_is_ready, {Str("Nope")}); }),
            "texture_is_ready(): Texture group Nope not found\n");
}

TEST_F(TextureBuiltins, DebugReportsNameTheGroupOrNone) {
  Call(F_texture_debug_messages, {Num(1)});
  // Level 1 reports textures that belong to a group; level 2, set further down, also reports those
  // that belong to none. That is why the same flush of texture 9 is silent here and prints a line
  // later.
  EXPECT_EQ(Stderr([] { Call(F_texture_flush, {Num(9)}); }), "") << "no group, level 1";
  EXPECT_EQ(Stderr([] { Call(F_texture_flush, {Num(1)}); }),
            "Texture flushed - Group: \"Default\", Texture ID: 1, Width: 64, Height 32\n");
  Call(F_texture_debug_messages, {Num(2)});
  // Texture 9 was prepared in SetUp and silently flushed above, so this prefetch has to unpack it
  // again.
  EXPECT_EQ(Stderr([] { Call(F_texture_prefetch, {Num(9)}); }),
            "Texture unpacked - Group: None, Texture ID: 9, Width: 8, Height 8\n");
  EXPECT_EQ(Stderr([] { Call(F_texture_flush, {Num(9)}); }),
            "Texture flushed - Group: None, Texture ID: 9, Width: 8, Height 8\n");
  EXPECT_EQ(Stderr([] { Call(F_texture_flush, {Num(9)}); }), "") << "nothing left to flush";
}

TEST_F(TextureBuiltins, GroupLoadingUnloadingAndStatus) {
  // The dynamic group's page is a data-file page whose file is not loaded yet.
  GR_Texture_GetEntry(3)->pageIndex = 0;
  // Freed so that the group has something left to load; SetUp had made texture 3 ready, and a
  // ready texture would not show the status going from 0 to 1 and back.
  GR_Texture_Free(3);
  EXPECT_EQ(Call(F_texturegroup_get_status, {Str("Levels")}).real(), 0);
  EXPECT_EQ(Call(F_texturegroup_load, {Str("Default")}).real(), 0) << "refused, yet a success";
  EXPECT_EQ(Call(F_texturegroup_load, {Str("Levels"), Num(0)}).real(), 0);
  // The count rises by one for the accepted load. The refused load of Default before it added
  // nothing, and the repeated load after it is turned away.
  EXPECT_EQ(Graphics_TextureLoaderGet()->groupCount, 1);
  EXPECT_EQ(Call(F_texturegroup_load, {Str("Levels"), Num(0)}).real(), -1) << "already queued";
  EXPECT_EQ(Call(F_texturegroup_get_status, {Str("levels")}).real(), 1);
  EXPECT_EQ(Call(F_texturegroup_load, {Num(1)}).real(), -1) << "not a name";
  EXPECT_EQ(Stderr([] { Call(F_texturegroup_load, {Str("Gone")}); }),
            "texturegroup_load(): Texture group \"Gone\" not found\n");
  EXPECT_EQ(Stderr([] { Call(F_texturegroup_unload, {Str("Gone")}); }),
            "texturegroup_load(): Texture group Gone not found\n");

  EXPECT_EQ(Call(F_texturegroup_unload, {Str("Default")}).real(), -1) << "lives in the data file";
  EXPECT_EQ(Call(F_texturegroup_unload, {Str("Levels")}).real(), 0);
  // Unloading a group whose load is still pending only marks the request as cancelled. It stays in
  // the queue, and the status stays at 1, until the updates below take it out.
  EXPECT_TRUE(Graphics_TextureLoaderGet()->groupHead->cancel);
  EXPECT_EQ(Call(F_texturegroup_get_status, {Str("Levels")}).real(), 1) << "until the next step";
  Graphics_TextureLoaderGet()->Update();
  Graphics_TextureLoaderGet()->Update();
  EXPECT_EQ(Graphics_TextureLoaderGet()->groupCount, 0);
  EXPECT_EQ(Graphics_TextureLoaderGet()->textureCount, 0);
  EXPECT_EQ(Call(F_texturegroup_get_status, {Str("Levels")}).real(), 0);
}

// The overlay's section: a title, a header row, then each group that is not internal with its
// status in a column past the widest name.
TEST_F(TextureBuiltins, DebugViewListsGroupsWithTheirStatus) {
  // Registered just to be left out: the expected listing below has no row for it.
  TextureGroup hidden;
  hidden.name = "__Vx__internal";
  Graphics_TextureGroupsAdd(hidden);
  TextureGroup wide;
  wide.name = "AGroupWithAVeryLongNameIndeed";  // 29 characters
  wide.kind = 1;
  wide.loaded = wide.fetched = 1;
  Graphics_TextureGroupsAdd(wide);
  GR_Texture_GetEntry(3)->pageIndex = 0;
  GR_Texture_Free(3);
  const auto width = [](const char* text) { return 10.0f * static_cast<float>(std::strlen(text)); };
  const auto lines = [&] {
    std::vector<TextureGroupInfoText> texts;
    Graphics_TextureGroupInfoTexts(width, 12.0f, &texts);
    std::vector<std::string> out;
    for (const auto& t : texts) out.push_back(std::to_string(static_cast<int>(t.x)) + "," + std::to_string(static_cast<int>(t.y)) + " " + t.text);
    return out;
  };
  // The widest name takes 290 pixels; a gap of 20 and the left edge at 10 put the status column at
  // 320. Downwards, the title is at 100, the headers two lines lower at 124, and the groups follow
  // every 12 from 136.
  const float status = 29 * 10 + 20 + 10;
  const std::string col = std::to_string(static_cast<int>(status));
  EXPECT_EQ(lines(), (std::vector<std::string>{"10,100 Texture Group Info", "10,124 Name:", col + ",124 Status:",
                                               "10,136 Default", col + ",136 Loaded", "10,148 Levels",
                                               col + ",148 Unloaded", "10,160 AGroupWithAVeryLongNameIndeed",
                                               col + ",160 Fetched"}));
  ASSERT_TRUE(Graphics_TextureLoaderGet()->LoadGroup(1, false, true));
  // The texts run title, two headers, then a name and a status for each group, so index 4 is the
  // status of Default and index 6 that of Levels.
  EXPECT_EQ(lines()[6], col + ",148 Loading") << "a group request is pending";
  Graphics_TextureLoaderDestroy();
  EXPECT_EQ(lines()[4], col + ",136 Unknown") << "no loading manager";
  TextureGroup_DrawInfo();  // the overlay's own metrics; nothing to see until it draws
}

// The image-loaded statuses of sprite image requests as the manager's steps end them, and the
// id counter's wrap.
TEST_F(TextureBuiltins, ImageRequestsEndWithTheirStatus) {
  TextureLoadManager* m = Graphics_TextureLoaderGet();
  // Empties the global async request list and returns the id and status of each event with subtype
  // 60. The other requests are cleaned up and deleted too, so nothing leaks into a later call.
  auto events = [] {
    std::vector<std::pair<double, double>> out;  // id, status
    while (HTTP_REQ_CONTEXT* r = AsyncRequestList) {
      // The head is moved on before the request is deleted, because the link to the next one lives
      // inside it.
      AsyncRequestList = r->m_pNext;
      if (r->m_Process == AsyncEventInfo_Process) {
        auto* info = static_cast<AsyncEventInfo*>(r->m_pUserData);
        // Starting from -99 makes a key that is missing from the event's map show up as a
        // mismatch.
        double id = -99, status = -99;
        testing_io::MapNumber(info->map, "id", &id);
        testing_io::MapNumber(info->map, "status", &status);
        if (info->subtype == 60) out.push_back({id, status});
      }
      if (r->m_Cleanup) r->m_Cleanup(r);
      delete r;
    }
    return out;
  };
  // Throws away events left over from earlier tests, so that the emptiness check below speaks for
  // this test alone.
  events();
  // With the counter at its largest value the first request takes 2147483647, and the next must
  // get 0 rather than overflow into a negative id.
  m->nextImageId = INT32_MAX;
  auto* first = new SpriteImageRequest("a.png", 40, -3, 1, 2, false);
  auto* second = new SpriteImageRequest("b.png", 41, 2, 0, 0, true);
  EXPECT_EQ(first->id, INT32_MAX);
  EXPECT_EQ(second->id, 0) << "the counter wraps to 0";
  EXPECT_EQ(first->frameCount, 0);
  EXPECT_EQ(first->httpStatus, 200);
  EXPECT_EQ(first->state, 0);
  // Queuing hands the request over to the manager, which deletes it when it ends or when the
  // manager is destroyed. The test must not delete it, nor read it after that point.
  EXPECT_TRUE(m->ProcessImageRequest(first, true));
  EXPECT_TRUE(m->ProcessImageRequest(second, true));
  EXPECT_EQ(m->imageCount, 2);
  EXPECT_EQ(m->FindImageRequest(0), second);
  EXPECT_EQ(m->FindImageRequest(5), nullptr);
  m->Update();
  EXPECT_EQ(first->state, 1) << "waits for the sprite code";
  EXPECT_TRUE(events().empty());
  Graphics_TextureLoaderDestroy();  // drops both waiting requests
  Graphics_TextureLoaderCreate();
  m = Graphics_TextureLoaderGet();
  // Pairs a request's state with the status its event must carry: 12 gives -3, 13 gives -4, 14
  // gives -5 and 15 gives -6. State 6 appears twice, to show that cancelling turns its -3 into -2.
  struct Case {
    int32_t sprite, state;
    bool deleted;
    double status;
  } cases[] = {{42, 12, false, -3}, {43, 13, false, -4}, {44, 14, false, -5}, {45, 15, false, -6},
               {46, 6, true, -2},   {47, 6, false, -3}};
  for (const Case& c : cases) {
    auto* r = new SpriteImageRequest("c.png", c.sprite, 1, 0, 0, false);
    m->ProcessImageRequest(r, true);
    // Set after queuing, so the manager's next step picks the request up as if it had already
    // reached this state.
    r->state = c.state;
  }
  // Cancelling goes by sprite index. Each case has its own sprite, so only the request for sprite
  // 46 is affected.
  for (const Case& c : cases)
    if (c.deleted) m->CancelImageRequests(c.sprite);
  for (int step = 0; step < 4; ++step) m->Update();
  EXPECT_EQ(m->imageCount, 0) << "every request ended and was deleted";
  std::vector<std::pair<double, double>> want;
  // An event's id is the sprite index, not the request's own id. The comparison below is ordered,
  // so events must also come out in the order in which the requests were queued.
  for (const Case& c : cases) want.push_back({c.sprite, c.status});
  EXPECT_EQ(events(), want);
}

TEST_F(TextureBuiltins, ModeNamesAndLists) {
  Call(F_texturegroup_set_mode, {Num(1)});
  // The argument has the opposite sense of the field: mode 1 switches automatic loading off.
  EXPECT_FALSE(Graphics_TextureLoaderGet()->automaticLoading);
  Base_Switches().debugOverlayFlags = 0;
  Call(F_texturegroup_set_mode, {Num(0), Num(1)});
  EXPECT_EQ(Base_Switches().debugOverlayFlags, 0x40000080u);
  EXPECT_EQ(Stderr([] { Call(F_texturegroup_set_mode, {Num(0), Num(0), Num(999)}); }),
            "texturegroup_mode: Specified sprite 999 does not exist, switching back to default\n");
  // A second argument of 0 clears the 0x80 bit that the call before had set, while 0x40000000
  // stays set.
  EXPECT_EQ(Base_Switches().debugOverlayFlags, 0x40000000u);
  EXPECT_EQ(Graphics_TextureLoaderGet()->fallbackSprite, -1);
  CSprite sprite;
  Sprite_TablePut(3, &sprite);
  Call(F_texturegroup_set_mode, {Num(0), Num(0), Num(3)});
  EXPECT_EQ(Graphics_TextureLoaderGet()->fallbackSprite, 3);
  // TearDown does not restore these process-wide switches, so they are cleared here for the tests
  // that follow.
  Base_Switches().debugOverlayFlags = 0;

  const RValue names = Call(F_texturegroup_get_names, {}).value;
  ASSERT_EQ(names.arr->length, 2);
  EXPECT_STREQ(Value_StringText(&names.arr->elements[1]), "Levels");

  const RValue sprites = Call(F_texturegroup_get_sprites, {Str("default")}).value;
  ASSERT_EQ(sprites.arr->length, 2);
  EXPECT_EQ(sprites.arr->elements[1].real, 5);
  // An unknown group name gives an empty array, whereas a call without a name, just below, is an
  // error.
  EXPECT_EQ(Call(F_texturegroup_get_fonts, {Str("Nope")}).value.arr->length, 0);
  const auto noName = Call(F_texturegroup_get_sprites, {});
  EXPECT_EQ(noName.error, "texturegroup_get_sprites() - needs the name of the texture group");

  Reset();
  const auto untouched = Call(F_texturegroup_get_names, {});
  EXPECT_EQ(untouched.value.kind, KIND_UNDEFINED) << "no groups: the result is left alone";
}

}  // namespace bw::texture_group_builtins_test
