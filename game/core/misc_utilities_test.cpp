// The miscellaneous shared scripts through the runtime: numbers, angles, arrays, hexadecimal,
// the save-data encoder, the focus-loss muting and the preview camera.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_test_world.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/surface_table.h"
#include "runner/base/room.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/result_setters.h"

namespace bw::game::misc_utilities_test {

// Runs the scripts through one call frame and compares results, globals and recorded calls with
// fixed values. The base fixture loads the scripts' global code before each test, so the focus
// globals start from their initial values. One derived fixture swaps platform builtins for stubs
// that read and write variables at namespace scope, then puts the old routines back. Another keeps
// a graphics device open for its whole suite, because surfaces need one.
BW_FUNCTION(math_set_epsilon);
BW_FUNCTION(array_length);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_peek);
BW_FUNCTION(buffer_tell);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(json_stringify);
BW_FUNCTION(camera_create);
BW_FUNCTION(view_set_camera);
BW_FUNCTION(camera_get_view_x);
BW_FUNCTION(camera_get_view_y);
BW_FUNCTION(camera_get_view_width);
BW_FUNCTION(camera_get_view_height);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_getpixel_ext);
BW_FUNCTION(Surface_Clear);
BW_FUNCTION(Surface_ClearToColor);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(RealToBool);
BW_FUNCTION(AngleCheck);
BW_FUNCTION(dec_to_hex);
BW_FUNCTION(Array_Create2D);
BW_FUNCTION(Array_Create3D);
BW_FUNCTION(EncodeDataToBuffer);
BW_FUNCTION(AltTabCheck);
BW_FUNCTION(InitPreviewCam);
BW_VAR(AltTab);
BW_VAR(AltTab_OldGain);
BW_VAR(AltTabPause);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(GridW);
BW_VAR(GridH);

class MiscScripts : public test::GameWorld {
 protected:
  void SetUp() override { ASSERT_TRUE(Load({"__Misc"})); }
  RoutineFrame f{nullptr, nullptr, "test"};
};

TEST_F(MiscScripts, GlobalCodeStartsPlaying) {
  EXPECT_EQ(Global("AltTab").Kind(), KIND_BOOL);
  EXPECT_FALSE(Global("AltTab").Truthy());
  EXPECT_EQ(Global("AltTab_OldGain").Real(), 0);
  EXPECT_FALSE(Global("OldWinFocus").Truthy());
}

TEST_F(MiscScripts, RealToBoolComparesWithTheEpsilon) {
  // The script compares with 0 under this tolerance, so it is set here instead of relying on a
  // default: 0.0000001 lies inside 0.000001 and counts as zero, while 0.00001 lies outside and is
  // true.
  f.Call(math_set_epsilon, 0.000001);
  const struct {
    double x;
    bool expected;
  } cases[] = {{0, false}, {0.0000001, false}, {-1, true}, {0.5, true}, {0.00001, true}};
  for (const auto& c : cases) {
    const Value b = f.Call(RealToBool, c.x);
    EXPECT_EQ(b.Kind(), KIND_BOOL) << c.x;
    EXPECT_EQ(b.Truthy(), c.expected) << c.x;
  }
}

TEST_F(MiscScripts, AngleCheckMovesByOneTurnAtMost) {
  // One turn is added or taken away, never more, so -400 gives -40 and 800 gives 440, both still
  // outside 0 to 360. The value 360 itself wraps to 0.
  const double cases[][2] = {{0, 0}, {360, 0}, {-360, 0}, {359.5, 359.5}, {-400, -40}, {800, 440}, {-90, 270}};
  for (const auto& c : cases) EXPECT_EQ(f.Call(AngleCheck, c[0]).Real(), c[1]) << c[0];
}

TEST_F(MiscScripts, DecToHexWritesUpperCaseDigitsAndTwosComplementForNegatives) {
  // An undefined digit count falls back to 1, which is why 0 still prints one digit. The count is
  // a minimum: 4096 with 2 digits prints four. For -255 the count is the ceiling of log16(510),
  // which is 3, and the digits come out lowest first as 1, 0 and F, giving F01.
  const struct {
    Value value, digits;
    const char* expected;
  } cases[] = {
      {Value(255), Value(), "FF"},   {Value(0), Value(), "0"},      {Value(5), Value(4), "0005"},
      {Value(-1), Value(), "F"},     {Value(-255), Value(), "F01"}, {Value(4096), Value(2), "1000"},
      {Value(10.9), Value(), "A"},   {Value(int64_t{0x7FFFFFFFFFFFFFFF}), Value(), "7FFFFFFFFFFFFFFF"},
  };
  for (const auto& c : cases) EXPECT_STREQ(f.Call(dec_to_hex, c.value, c.digits).Text(), c.expected) << c.value.Real();
  // Values past the 64-bit range, and an infinite digit count, still end in a text.
  for (double v : {std::nan(""), HUGE_VAL, 1e300, -1e30}) {
    // The exact digits are left open here; the loop only has to end with some text. For -1e30 the
    // count works out at 26 digits, more than a 64-bit value holds.
    const Value text = f.Call(dec_to_hex, v);
    ASSERT_NE(text.Text(), nullptr) << v;
    EXPECT_GT(std::strlen(text.Text()), 0u) << v;
  }
  // The logarithm of infinity makes the count infinite, so it is cut to 16. The lowest 64-bit
  // value then gives fifteen zeros and a leading 8.
  EXPECT_STREQ(f.Call(dec_to_hex, -HUGE_VAL).Text(), "8000000000000000");
  EXPECT_STREQ(f.Call(dec_to_hex, 5, HUGE_VAL).Text(), "0000000000000005");
}

TEST_F(MiscScripts, ArraysOfRowsAreSeparateArraysOfTheFill) {
  // The arguments are width then height, but the result is indexed by row first: two rows of three
  // cells.
  const Value grid = f.Call(Array_Create2D, 3, 2, Value());
  ASSERT_EQ(f.Call(array_length, grid).Int(), 2);
  EXPECT_EQ(f.Call(array_length, grid[1]).Int(), 3) << "the width is the length of the rows";
  EXPECT_EQ(grid[1][2].Real(), 0) << "an undefined fill is 0";
  // The array pointers are compared because equal contents would not reveal a shared row, where
  // writing one cell would change every row.
  EXPECT_NE(grid[0].Raw()->arr, grid[1].Raw()->arr) << "every row is its own array";

  // Indexing runs opposite to the arguments: 4 wide, 3 high and 2 deep is read as layer, row,
  // cell.
  const Value cube = f.Call(Array_Create3D, 4, 3, 2, "x");
  ASSERT_EQ(f.Call(array_length, cube).Int(), 2);
  ASSERT_EQ(f.Call(array_length, cube[1]).Int(), 3);
  ASSERT_EQ(f.Call(array_length, cube[1][2]).Int(), 4);
  EXPECT_STREQ(cube[1][2][3].Text(), "x");

  // No rows asked for: the result stays the number 0.
  EXPECT_EQ(f.Call(Array_Create2D, 3, 0).Kind(), KIND_REAL);
}

TEST_F(MiscScripts, EncodeDataToBufferWritesTheJsonAndAZeroByte) {
  // An empty struct becomes two braces, so with the zero byte the size is 3. The write position
  // also ends at 3, which shows that the buffer was filled exactly.
  const Value empty = f.Call(EncodeDataToBuffer, RoutineFrame::NewStruct());
  EXPECT_EQ(f.Call(buffer_get_size, empty).Int(), 3);
  EXPECT_EQ(f.Call(buffer_tell, empty).Int(), 3);
  // The second element is one character in two UTF-8 bytes, to tell a byte count from a character
  // count.
  const Value data = RoutineFrame::Array({Value(1), Value("\xC3\xA9")});
  const Value bytes = f.Call(EncodeDataToBuffer, data);
  const std::string json = f.Call(json_stringify, data).Text();
  ASSERT_EQ(f.Call(buffer_get_size, bytes).Int(), int(json.size()) + 1);
  std::string written;
  for (int i = 0; i < int(json.size()); ++i) written += char(f.Call(buffer_peek, bytes, i, 1).Int());
  EXPECT_EQ(f.Call(buffer_peek, bytes, int(json.size()), 1).Int(), 0);
  EXPECT_EQ(written, json);
  // The script hands its buffer to the caller and keeps no record of it, so the caller has to
  // delete it.
  f.Call(buffer_delete, empty);
  f.Call(buffer_delete, bytes);
}

// The window focus, the display reset, the master gain and the sound calls, as the scripts see and
// set them.
namespace platform {
// The stubs are plain functions and cannot reach the fixture, so their state lives here and SetUp
// resets it for each test.
bool focus = false;
int displayResets = 0;
double gain = 0.75;
void HasFocus(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_ResultSetReal(r, focus ? 1 : 0); }
void DisplayReset(RValue&, CInstance*, CInstance*, int, RValue*) { ++displayResets; }
void GetGain(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_ResultSetReal(r, gain); }
void SetGain(RValue&, CInstance*, CInstance*, int, RValue* args) { gain = args[1].real; }
}  // namespace platform

// The sound calls of audio_play_sound_stopall, recorded.
std::vector<std::string> g_soundCalls;
// Tests set this themselves before playing a sound; SetUp leaves it as it is.
bool g_playing = false;
void IsPlaying(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_ResultSetReal(r, g_playing ? 1 : 0); }
void StopSound(RValue&, CInstance*, CInstance*, int, RValue* args) {
  g_soundCalls.push_back("stop " + std::to_string(int(args[0].real)));
}
void PlaySound(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  std::string call = "play";
  // Arguments are read raw as reals, so a loop flag of true is recorded as 1. Recording all of
  // them also shows the defaults the script filled in.
  for (int i = 0; i < argc; ++i) call += " " + std::to_string(int(args[i].real));
  g_soundCalls.push_back(call);
}

class PlatformCalls : public MiscScripts {
 protected:
  void SetUp() override {
    MiscScripts::SetUp();
    const struct {
      const char* name;
      BuiltinRoutine routine;
    } stubs[] = {{"window_has_focus", platform::HasFocus},
                 {"display_reset", platform::DisplayReset},
                 {"audio_get_master_gain", platform::GetGain},
                 {"audio_set_master_gain", platform::SetGain},
                 {"audio_is_playing", IsPlaying},
                 {"audio_stop_sound", StopSound},
                 {"audio_play_sound", PlaySound}};
    for (const auto& s : stubs) {
      int id = -1;
      // The lookup must succeed before the id is used as an index into the function table.
      ASSERT_TRUE(Function_Find(s.name, &id)) << s.name;
      // The old routine has to be read before the replacement overwrites it, since TearDown
      // restores from this list.
      saved_.push_back({s.name, g_builtinFunctions.entries[id].routine});
      Function_Replace(s.name, s.routine);
    }
    platform::focus = false;
    platform::displayResets = 0;
    platform::gain = 0.75;
    g_soundCalls.clear();
  }
  void TearDown() override {
    // The function table outlives a single test, so stubs left in it would also serve later tests.
    for (const auto& s : saved_) Function_Replace(s.first, s.second);
    MiscScripts::TearDown();
  }
  std::vector<std::pair<const char*, BuiltinRoutine>> saved_;
};

TEST_F(PlatformCalls, MutesOnceWhileUnfocusedAndRestoresTheSavedGain) {
  f.Global(AltTabPause) = true;
  platform::focus = true;
  // The last known focus starts false, so this call sees focus arrive and resets the display; the
  // next one sees no change.
  f.Call(AltTabCheck);
  f.Call(AltTabCheck);
  EXPECT_EQ(platform::displayResets, 1) << "the first focused call resets the display once";

  platform::focus = false;
  // The first unfocused call saves 0.75, sets the gain to 0 and raises the mute flag. The flag
  // makes the second call skip the saving.
  f.Call(AltTabCheck);
  f.Call(AltTabCheck);
  EXPECT_TRUE(f.Global(AltTab).Truthy());
  EXPECT_EQ(platform::gain, 0);
  EXPECT_EQ(f.Global(AltTab_OldGain).Real(), 0.75) << "the second call must not save the muted gain";

  platform::focus = true;
  f.Call(AltTabCheck);
  EXPECT_FALSE(f.Global(AltTab).Truthy());
  EXPECT_EQ(platform::gain, 0.75);
  EXPECT_EQ(platform::displayResets, 2);
}

TEST_F(PlatformCalls, WithoutThePauseOptionOnlyTheDisplayIsReset) {
  f.Global(AltTabPause) = false;
  // The two resets come from the two changes to focused. They do not depend on the pause option,
  // while muting does.
  for (bool focus : {true, false, true}) {
    platform::focus = focus;
    f.Call(AltTabCheck);
  }
  EXPECT_FALSE(f.Global(AltTab).Truthy());
  EXPECT_EQ(platform::gain, 0.75);
  EXPECT_EQ(platform::displayResets, 2);
}


TEST_F(PlatformCalls, PlaySoundStopAllStopsEveryVoiceOfAPlayingSoundFirst) {
  g_playing = false;
  f.Call(audio_play_sound_stopall, 12);
  g_playing = true;
  f.Call(audio_play_sound_stopall, 12, 5, true);
  // Without options the script passes priority 1 and no loop. The stop must come before the play,
  // or it would also end the new voice.
  EXPECT_EQ(g_soundCalls, (std::vector<std::string>{"play 12 1 0", "stop 12", "play 12 5 1"}));
}

class SurfaceScripts : public MiscScripts {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(16, 16)); }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void TearDown() override {
    // Surfaces are freed after each test, while the suite's device is still open.
    Surface_FreeAll();
    MiscScripts::TearDown();
  }
};

TEST_F(SurfaceScripts, ClearingMakesTheSurfaceTransparentOrOpaqueColour) {
  ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(16));
  const Value surface = f.Call(surface_create, 4, 4);
  f.Call(Surface_ClearToColor, surface, 0x3C1E00);
  // The script clears with alpha 1, so the top byte reads FF above the colour.
  EXPECT_EQ(uint32_t(f.Call(surface_getpixel_ext, surface, 2, 2).Real()), 0xFF3C1E00u);
  f.Call(Surface_Clear, surface);
  EXPECT_EQ(uint32_t(f.Call(surface_getpixel_ext, surface, 2, 2).Real()), 0u);
  Graphics::FlushBatch();
  GR_EndFrame(false);
}

TEST_F(MiscScripts, InitPreviewCamFramesEveryRoomInASquareOnViewFour) {
  // The views belong to the current room.
  auto room0 = std::make_unique<CRoom>();
  g_currentRoom = room0.get();
  const Value camera = f.Call(camera_create);
  // The script looks up the camera of view 4, so it must be assigned before the call.
  f.Call(view_set_camera, 4, camera);
  const Value room = RoutineFrame::NewStruct();
  f.Member(room, GridX) = 2;
  f.Member(room, GridY) = 3;
  f.Member(room, GridW) = 1;
  f.Member(room, GridH) = 2;
  const Value level = RoutineFrame::NewStruct();
  f.Member(level, Rooms) = RoutineFrame::Array({room});
  f.Global(Level) = level;
  f.Call(InitPreviewCam);
  // Grid position 2, 3 times 256 pixels gives the corner 512, 768.
  EXPECT_EQ(f.Call(camera_get_view_x, camera).Real(), 512);
  EXPECT_EQ(f.Call(camera_get_view_y, camera).Real(), 768);
  // The room is 256 by 512 pixels, and the longer side is used for both. The corner stays put, so
  // the extra width lies to the right of the room.
  EXPECT_EQ(f.Call(camera_get_view_width, camera).Real(), 512);
  EXPECT_EQ(f.Call(camera_get_view_height, camera).Real(), 512);
  // The room is destroyed when the test ends, so the global pointer must not keep pointing at it.
  g_currentRoom = nullptr;
}

}  // namespace bw::game::misc_utilities_test
