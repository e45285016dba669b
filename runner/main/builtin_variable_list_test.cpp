/*
 * Checks what a script sees when it reads and writes built-in variables, both those of an instance
 * and those of the whole runner. A write goes from Set straight to the setter in the variable's
 * table entry; a read goes through BuiltinVariable_Get, and tests often compare the result with
 * the runner's own state as well. Much of that state is global, so the fixture resets part of it
 * before each test. Frame timing, environment variables, the sprite table and the asynchronous map
 * are outside that reset, and the tests that change them put them back themselves.
 */
#include <gtest/gtest.h>

#include "runner/input/input_state.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "runner/async/async_request.h"
#include "runner/io/file_sandbox.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "platform/monotonic_clock.h"
#include "runner/builtins/debug_builtins.h"
#include "runner/instance/instance_animation.h"
#include "runner/instance/object_types.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_fixture.h"
#include "runner/instance/physics_world.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace {

using bw::registries_test::RaisedError;
using bw::registries_test::Real;
using bw::registries_test::Unset;

// Adds to the test world one object with index 4 and one instance with id 100010, which Set and
// Get use as the instance the variable is accessed through. Tests that compare packed references
// rely on these two numbers.
class BuiltinVariableList : public bw::registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    object_ = AddObject(4, "oThing");
    self_ = AddInstance(object_, 100010);
    // These records are process-wide, so values left by an earlier test would change the starting
    // values that later tests read before writing anything.
    bw::g_gameVars = bw::GameVariableState{};
    bw::g_inputVars = bw::InputVariableState{};
    bw::IO_Clear();
    bw::event_test::Records().clear();
    // Recording events are attached under category 7, numbers 6 and 9, so that a test can count
    // how often writing lives or health raises them.
    for (int32_t number : {6, 9}) {
      events_.push_back(bw::event_test::RecordingEvent(object_->index));
      (object_)->events.Insert(ObjectEventMap::Key(7, number), events_.back().get());
    }
  }
  // InterpreterArguments may still point at an array on a finished test's stack, so it is emptied
  // here. The body release runs after every test, including those that never made a body or
  // already released it, and comes before the world that holds the instance is torn down.
  void TearDown() override {
    InterpreterArguments = {};
    bw::Instance_PhysicsBodyRelease(self_);
    World::TearDown();
  }
  // Owns the recording events. The object's event map receives only raw pointers to them, so they
  // have to stay here for as long as the object can raise events.
  std::vector<std::unique_ptr<CEvent>> events_;

  // Calls the table entry's setter directly and returns its answer, so a refused write can be seen
  // as false. The settable check does not stop the test: the setter runs even when that check
  // fails. The value is a by-value parameter, so the setter works on this function's copy.
  bool Set(const char* name, RValue v, int32_t index = ARRAY_INDEX_NONE) {
    const BuiltinVariableEntry& e = BuiltinVariableTable[Id(name)];
    EXPECT_TRUE(e.settable) << name;
    return e.setter(self_, index, &v);
  }
  // The result starts as unset, so a getter that succeeds without writing anything shows up as
  // KIND_UNSET instead of as a leftover value.
  RValue Get(const char* name, int32_t index = ARRAY_INDEX_NONE) {
    RValue out = Unset();
    EXPECT_TRUE(bw::BuiltinVariable_Get(self_, Id(name), index, &out)) << name;
    return out;
  }
  // The kind check matters because references, integers and texts share storage with the real.
  // Variables that answer a reference must be read with Get instead.
  double GetReal(const char* name, int32_t index = ARRAY_INDEX_NONE) {
    RValue v = Get(name, index);
    EXPECT_EQ(v.Kind(), KIND_REAL) << name;
    return v.real;
  }
  // Kind and flags are set before the assignment so that it starts from a defined value that holds
  // no string.
  static RValue Text(const char* t) {
    RValue v;
    v.flags = 0;
    v.kind = KIND_UNDEFINED;
    bw::RValue_AssignString(&v, t);
    return v;
  }
  // Takes over the caller's reference: the text is copied out first, then the reference is
  // released, so a value passed here must not be used for its string afterwards. A non-string
  // gives a marker text that makes a failed comparison readable.
  static std::string TextOf(RValue v) {
    std::string s = v.Kind() == KIND_STRING && v.str ? v.str->text : "<not a string>";
    bw::RValue_ReleaseIfRef(&v);
    return s;
  }

  ObjectAsset* object_ = nullptr;
  CInstance* self_ = nullptr;
};

TEST_F(BuiltinVariableList, NumberRulesOfTheSetters) {
  struct Case {
    const char* name;
    int32_t index;
    double written;
    double readBack;
  } cases[] = {
      {"alarm", 12, 5, 5},    // index 12 is out of range: alarm 0 is written and read
      {"alarm", 3, 2.9, 2},   // truncated
      {"alarm", 4, -0.5, 0},
      {"visible", 0, -1, 1},  // T1: rounded non-zero, negatives count
      {"visible", 0, 0.4, 0},
      {"persistent", 0, 0.6, 1},
      {"show_lives", 0, 0.5, 0},  // T2: 0.5 rounds to 0
      {"show_health", 0, 1.5, 1},
      {"timeline_running", 0, 0.5, 0},
      {"score", 0, 2.5, 2},       // ties to even
      {"score", 0, 3.5, 4},
      {"transition_kind", 0, 5, 0},
      {"cursor_sprite", 0, 6.6, 7},
      {"font_texture_page_size", 0, 1024, 1024},
      {"cursor_sprite", 0, 1e300, -2147483648.0},  // out of range: the defined integer result
      {"alarm", 5, -1e300, -2147483648.0},
  };
  for (const Case& c : cases) {
    // In the table an index of 0 stands for access without an index, so no row tests an explicit
    // index 0.
    const int32_t index = c.index == 0 ? ARRAY_INDEX_NONE : c.index;
    EXPECT_TRUE(Set(c.name, Real(c.written), index)) << c.name;
    RValue v = Get(c.name, index);
    // Some variables answer a 64-bit integer and others a real; both are brought to double so that
    // one expected column serves all rows.
    const double got = v.Kind() == KIND_INT64 ? double(v.i64) : v.real;
    EXPECT_EQ(got, c.readBack) << c.name << " " << c.written;
  }
  // Confirms that the first row really landed in alarm 0. The later alarm rows write only 3, 4 and
  // 5, so the 5 is still there.
  EXPECT_EQ(self_->GetAlarm(0), 5);
}

// The event depends on the old value as well as the new one: 1 to 0 raises it, while 0 to -1 does
// not because lives was already at zero. Health behaves the same with two writes of -3, and the
// negative number is kept, not clamped.
TEST_F(BuiltinVariableList, LivesAndHealthRaiseTheirEventsOnlyWhenCrossingZero) {
  using bw::event_test::CountEvents;
  Set("lives", Real(1));
  Set("lives", Real(0));
  EXPECT_EQ(CountEvents(7, 6), 1);
  Set("lives", Real(-1));
  EXPECT_EQ(CountEvents(7, 6), 1);
  Set("health", Real(-3));
  Set("health", Real(-3));
  EXPECT_EQ(CountEvents(7, 9), 1);
  EXPECT_EQ(GetReal("health"), -3);
}

TEST_F(BuiltinVariableList, RoomSpeedRefusesValuesRoundingToZero) {
  EXPECT_EQ(RaisedError([&] { Set("room_speed", Real(0.4)); }),
            "Trying to set the room speed to a value <= 0.");
  EXPECT_TRUE(Set("room_speed", Real(0.6)));
  EXPECT_EQ(GetReal("room_speed"), 0.6);
}

// A script that changes the game speed in the middle of a frame reads the new speed back at once,
// and the rest of the frame runs at it: an instance whose sprite plays so many frames a second,
// advanced after the change, moves by the new speed's step. (game_get_speed answers 0 without a
// speed; room_speed then answers 30 until a frame has been measured.)
TEST_F(BuiltinVariableList, ASpeedSetInTheMiddleOfAFrameHoldsForTheRestOfIt) {
  // The clock and the frame timing outlive this test and SetUp does not touch them, so both are
  // saved here and restored at the end.
  const double keptSpeed = FrameClock::Speed();
  const bw::FrameTiming keptTiming = bw::Base_FrameTiming();
  CSprite perSecond;
  // With 100 frames, a single step cannot wrap round. At 30 sprite frames a second the expected
  // step is 30 divided by the room speed: 0.5 at 60, 0.6 at 50 and 1 at 30.
  perSecond.frameCount = 100;
  perSecond.playbackSpeed = 30;
  bw::Sprite_TablePut(0, &perSecond);
  // The vector returned here is a temporary that lives until the end of the full call expression,
  // so data() may be passed to a built-in directly but must not be kept.
  auto speedArgs = [](double speed, double type) {
    return std::vector<RValue>{Real(speed), Real(type)};
  };
  struct Case {
    const char* what;
    std::function<void()> set;
    double roomSpeed, gameSpeed;
  };
  const Case cases[] = {
      {"room_speed = 60", [&] { Set("room_speed", Real(60)); }, 60, 60},
      {"game_set_speed(50, frames a second)",
       [&] {
         RValue r = Unset();
         game_set_speed(r, self_, self_, 2, speedArgs(50, 0).data());
       },
       50, 50},
      {"game_set_speed(20000, microseconds a frame)",
       [&] {
         RValue r = Unset();
         // Type 1 gives the length of a frame, not a rate: 1,000,000 / 20,000 microseconds is 50
         // frames a second.
         game_set_speed(r, self_, self_, 2, speedArgs(20000, 1).data());
       },
       50, 50},
      {"game_set_speed(0)",
       [&] {
         RValue r = Unset();
         game_set_speed(r, self_, self_, 2, speedArgs(0, 0).data());
       },
       30, 0},
  };
  for (const Case& c : cases) {
    // Every case starts from 40, a speed none of them expects. If the animation still used the
    // speed from the start of the frame, the step would be 30 / 40 = 0.75 and match no case.
    FrameClock::SetFPS(40);
    bw::Base_FrameBeginTime(Platform_TimeMicroseconds());  // a frame at 40 frames a second
    c.set();
    EXPECT_EQ(GetReal("room_speed"), c.roomSpeed) << c.what;
    RValue type = Real(0), got = Unset();
    game_get_speed(got, self_, self_, 1, &type);
    EXPECT_EQ(got.real, c.gameSpeed) << c.what;
    self_->spriteIndex = 0;
    self_->imageIndex = 0;
    self_->imageSpeed = 1;
    bw::Instance_AdvanceAnimation(self_);
    EXPECT_FLOAT_EQ(self_->imageIndex, static_cast<float>(30 / c.roomSpeed)) << c.what;
  }
  // The table holds the address of a local sprite, so the instance lets go of it and the table is
  // cleared before the sprite goes out of scope.
  self_->spriteIndex = -1;
  bw::Sprite_TableClear();
  FrameClock::SetFPS(keptSpeed);
  bw::Base_FrameTiming() = keptTiming;
}

// A negative value turns animation on: the speed becomes 1 and the current image stays. Any other
// value tested stops it by setting the speed to 0, and the variable then reads back the image
// shown. While animation runs it reads -1, whatever negative number was written.
TEST_F(BuiltinVariableList, ImageSingleSwitchesAnimationOffAndOn) {
  self_->imageIndex = 1;
  self_->imageSpeed = 0.5f;
  Set("image_single", Real(-3));
  EXPECT_EQ(self_->imageSpeed, 1.0f);
  EXPECT_EQ(self_->imageIndex, 1.0f);
  EXPECT_EQ(GetReal("image_single"), -1);
  Set("image_single", Real(2));
  EXPECT_EQ(self_->imageSpeed, 0.0f);
  EXPECT_EQ(GetReal("image_single"), 2);
}

TEST_F(BuiltinVariableList, ViewVariablesUseViewZeroForOtherIndicesAndMinusOneWithoutARoom) {
  Set("view_xview", Real(33), 9);
  // Index 9 is no valid view, so the write lands in view 0, and the read with the same index finds
  // it there.
  EXPECT_EQ(room_->views[0].xview, 33.0f);
  EXPECT_TRUE(room_->views[0].portsDirty);
  EXPECT_EQ(GetReal("view_xview", 9), 33);
  Set("view_wport", Real(640.5), 2);
  EXPECT_EQ(room_->views[2].wport, 640);
  // Only the global pointer is cleared; the fixture still owns the room. Without a current room
  // most of these reads give -1, but view_camera gives 0 and view_surface_id a reference whose id
  // is -1. A write still reports success.
  bw::g_currentRoom = nullptr;
  EXPECT_EQ(GetReal("view_xview", 0), -1);
  EXPECT_EQ(GetReal("view_camera", 0), 0);
  RValue surface = Get("view_surface_id", 0);
  EXPECT_EQ(surface.Kind(), KIND_REF);
  EXPECT_EQ(int32_t(surface.i64 & 0xffffffff), -1);
  EXPECT_TRUE(Set("view_xview", Real(1), 0));
  EXPECT_EQ(GetReal("room_width"), -1);
}

TEST_F(BuiltinVariableList, InstanceIdGivesRealIdsAndMinusFourOutsideTheList) {
  CInstance* second = AddInstance(object_, 100011);
  EXPECT_EQ(GetReal("instance_count"), 2);
  EXPECT_EQ(GetReal("instance_id", 1), second->id);
  // Two instances make 0 and 1 the valid indices, so 2 is the first one past the end.
  EXPECT_EQ(GetReal("instance_id", 2), -4);
  EXPECT_EQ(GetReal("instance_id", -1), -4);
}

TEST_F(BuiltinVariableList, KeyboardAndMouseSettersIgnoreOutOfRangeValues) {
  Set("keyboard_key", Real(65));
  Set("keyboard_key", Real(300));
  Set("keyboard_key", Real(-2));
  EXPECT_EQ(GetReal("keyboard_key"), 65);
  Set("mouse_button", Real(3));
  Set("mouse_button", Real(6));
  EXPECT_EQ(GetReal("mouse_button"), 3);
  // The first byte of the text, its low 8 bits sign-extended.
  Set("keyboard_lastchar", Text("\xC3\xA9t\xC3\xA9"));
  // The first byte is 0xC3, or 195; as a signed 8-bit number that is 195 - 256 = -61.
  EXPECT_EQ(bw::IO_GetLastChar(), -61);
  Set("keyboard_lastchar", Real(5));  // not a string: ignored
  EXPECT_EQ(bw::IO_GetLastChar(), -61);
}

TEST_F(BuiltinVariableList, KeyboardStringRoundTripsUtf8AndKeepsAtMost1024Characters) {
  Set("keyboard_string", Text("h\xC3\xA9llo \xE2\x82\xAC"));
  EXPECT_EQ(TextOf(Get("keyboard_string")), "h\xC3\xA9llo \xE2\x82\xAC");
  std::string longText(1500, 'a');
  Set("keyboard_string", Text(longText.c_str()));
  EXPECT_EQ(TextOf(Get("keyboard_string")), std::string(1024, 'a'));
  // A non-string empties the text here, unlike keyboard_lastchar, which keeps its old value.
  Set("keyboard_string", Real(3));
  EXPECT_EQ(TextOf(Get("keyboard_string")), "");
}

TEST_F(BuiltinVariableList, ArgumentsReadAndWriteTheInterpretersCall) {
  RValue args[2] = {Real(10), Real(20)};
  // The interpreter's record points at the local array, so writes to argument variables change
  // args itself, which is how the checks below see them.
  InterpreterArguments = {args, 2};
  EXPECT_EQ(GetReal("argument_count"), 2);
  EXPECT_EQ(GetReal("argument", 1), 20);
  EXPECT_EQ(GetReal("argument1"), 20);
  // A numbered name beyond the argument count reads as undefined, while the indexed form just
  // below raises an error for the same position.
  EXPECT_EQ(Get("argument3").Kind(), KIND_UNDEFINED);
  RValue out = Unset();
  EXPECT_EQ(RaisedError([&] { bw::BuiltinVariable_Get(self_, Id("argument"), 3, &out); }),
            "illegal access of argument, argument is not provided to script");
  EXPECT_TRUE(Set("argument0", Real(7)));
  EXPECT_EQ(args[0].real, 7);
  EXPECT_TRUE(Set("argument", Real(8), 99));  // index outside 0..15 writes argument 0
  EXPECT_EQ(args[0].real, 8);
  // The call has only two arguments: writing a third is refused, not written past the array.
  EXPECT_NE(RaisedError([&] { Set("argument5", Real(1)); }), "");
  {
    // With errors suppressed the refusal no longer ends the call by raising, so the setter's false
    // result can be observed.
    bw::ErrorSuppressionScope quiet;
    EXPECT_FALSE(Set("argument", Real(1), 2));
  }
}

// The list records instances, not writes: an instance already waiting in it is not added again,
// even when a later write in the same frame changes its depth to 6.
TEST_F(BuiltinVariableList, DepthChangesJoinTheFrameListOnce) {
  Set("depth", Real(5));
  Set("depth", Real(5));
  EXPECT_EQ(bw::g_depthChangeList.size(), 1u);
  Set("depth", Real(6));
  EXPECT_EQ(bw::g_depthChangeList.size(), 1u);
  EXPECT_EQ(GetReal("depth"), 6);
}

TEST_F(BuiltinVariableList, PathRecordIsMadeOnDemandWithScaleZero) {
  EXPECT_EQ(GetReal("path_scale"), 1);
  EXPECT_EQ(GetReal("timeline_index"), -1);
  Set("path_speed", Real(2));
  EXPECT_EQ(GetReal("path_scale"), 0);
  EXPECT_EQ(GetReal("path_speed"), 2);
  Set("path_position", Real(1.5));
  EXPECT_EQ(GetReal("path_position"), 1);
  RValue path = Get("path_index");
  EXPECT_EQ(path.Kind(), KIND_REF);
  EXPECT_EQ(uint64_t(path.i64), (uint64_t(0x1000004) << 32) | 0xffffffffu);
}

// A reference packs the handle type into the upper 32 bits and the id into the lower 32. The
// setter checks the type: a sprite reference with id 3 is stored as plain index 3, while a room
// reference is refused by name.
TEST_F(BuiltinVariableList, ReferencesCarryTheirHandleTypes) {
  RValue object = Get("object_index");
  EXPECT_EQ(uint64_t(object.i64), (uint64_t(0x1000000) << 32) | 4u);
  RValue id = Get("id");
  EXPECT_EQ(uint64_t(id.i64), (uint64_t(0x4000001) << 32) | 100010u);
  RValue sprite;
  sprite.i64 = int64_t((uint64_t(0x1000001) << 32) | 3u);
  sprite.flags = 0;
  sprite.kind = KIND_REF;
  Set("sprite_index", sprite);
  EXPECT_EQ(self_->spriteIndex, 3);
  RValue room = Get("room");
  EXPECT_EQ(uint32_t(uint64_t(room.i64) >> 32), 0x1000003u);
  EXPECT_NE(RaisedError([&] { Set("sprite_index", room); })
                .find("incorrect type (room) expecting a sprite"),
            std::string::npos);
}

TEST_F(BuiltinVariableList, ConstantsHaveTheirExactBits) {
  RValue nan = Get("NaN");
  // NaN compares unequal even to itself, so the check is made on the bits.
  EXPECT_EQ(uint64_t(nan.i64), 0x7FF8000000000000ull);
  EXPECT_TRUE(std::isinf(GetReal("infinity")));
  RValue invalid = Get("pointer_invalid");
  EXPECT_EQ(invalid.Kind(), KIND_PTR);
  EXPECT_EQ(invalid.i64, -1);
  EXPECT_EQ(Get("undefined").Kind(), KIND_UNDEFINED);
  bw::g_gameVars.headerFlags = 1;
  EXPECT_EQ(GetReal("debug_mode"), 0);
}

// fps and delta_time read the main loop's frame timing: the rate it measured over the last whole
// second and the time from the previous frame's start to this one's.
TEST_F(BuiltinVariableList, FrameRateAndDeltaTimeReadTheMainLoopsTiming) {
  // This is a reference to the main loop's own record, so the values written below are visible to
  // the whole runner until the copy is put back.
  bw::FrameTiming& t = bw::Base_FrameTiming();
  const bw::FrameTiming kept = t;
  t.fps = 48;
  t.time.delta = 16667;
  EXPECT_EQ(GetReal("fps"), 48);
  EXPECT_EQ(GetReal("delta_time"), 16667);
  t = kept;
}

TEST_F(BuiltinVariableList, CaptionsAndErrorTextStoreTextsForAnyValue) {
  Set("caption_score", Text("Points:"));
  EXPECT_EQ(TextOf(Get("caption_score")), "Points:");
  Set("error_last", Real(12));  // not a string: its text form is stored
  EXPECT_EQ(TextOf(Get("error_last")), "12");
  // Here 0.5 already counts as true, whereas show_lives turns 0.5 into 0. A text is read as a
  // number first, so "0.2" gives 0.
  Set("error_occurred", Real(0.5));
  EXPECT_EQ(GetReal("error_occurred"), 1);
  Set("error_occurred", Text("0.2"));
  EXPECT_EQ(GetReal("error_occurred"), 0);
}

TEST_F(BuiltinVariableList, DirectoryTextsEndInASeparator) {
  // The save folder is the one the file built-ins write into.
  const char* oldFolder = std::getenv("LOCALAPPDATA");
  // Changing the environment can invalidate the pointer from getenv, so the text is copied now.
  // Afterwards the old pointer is only compared with null, to tell an unset variable from an empty
  // one.
  const std::string kept = oldFolder != nullptr ? oldFolder : "";
  setenv("LOCALAPPDATA", "/home/player/.local/share", 1);
  bw::Io_FileSandboxSetGame("Tiles", "/opt/tiles/data.win", false);
  EXPECT_EQ(TextOf(Get("game_save_id")), "/home/player/.local/share/Tiles/");
  // Resolving the one-letter name "x" and cutting off that letter leaves the save folder with its
  // separator, which ties the variable to the path that file writes use.
  EXPECT_EQ(TextOf(Get("game_save_id")), bw::Io_ResolveSavePath("x").substr(0, bw::Io_ResolveSavePath("x").size() - 1));
  bw::Io_FileSandboxSetGame("", "", false);
  if (oldFolder != nullptr)
    setenv("LOCALAPPDATA", kept.c_str(), 1);
  else
    unsetenv("LOCALAPPDATA");
  bw::g_gameVars.programDirectory = "/opt/game/";
  EXPECT_EQ(TextOf(Get("program_directory")), "/opt/game/");
  // The initialisation takes effect once, guarded by this flag, so the flag is cleared to make the
  // next call the first. It keeps the folder part of the path and drops data.win.
  bw::g_gameVars.workingDirectoryInitialised = false;
  bw::WorkingDirectory_Init("/data/games/data.win");
  bw::WorkingDirectory_Init("/other/data.win");  // only the first call counts
  EXPECT_EQ(TextOf(Get("working_directory")), "/data/games/");
  EXPECT_EQ(Get("temp_directory").Kind(), KIND_UNDEFINED);
  EXPECT_EQ(Get("cache_directory").Kind(), KIND_UNDEFINED);  // no project name
}

// Goes through the conditions in turn: no body, no physics world in the room, no current room, and
// finally a bound body. With no current room the write reports success instead of raising an
// error.
TEST_F(BuiltinVariableList, PhysicsVariablesNeedABodyAndAWorld) {
  EXPECT_EQ(Get("phy_rotation").Kind(), KIND_UNDEFINED);
  EXPECT_EQ(RaisedError([&] { Set("phy_bullet", Real(1)); }),
            "Can not set the physics property for object \"oThing\", as physics have not been "
            "enabled for this object.");
  EXPECT_EQ(RaisedError([&] { Set("phy_position_x", Real(1)); }),
            "Can not set any physics properties as physics has not been in this room.");
  bw::g_currentRoom = nullptr;
  EXPECT_TRUE(Set("phy_position_x", Real(1)));
  bw::g_currentRoom = room_.get();

  // The scale of 0.5 turns room units into physics units: position 10 becomes 5 in the body and
  // velocity 4 becomes 2, and reading divides by the scale again.
  PhysicsWorld world(0.5f, 60);
  room_->physicsWorld = &world;
  PhysicsFixture* box = bw::PhysicsFixture_Create();
  box->SetBox(1, 1);
  box->def.density = 1;
  CInstance* partner = AddInstance(object_, 100011);
  ASSERT_EQ(world.BindFixture(box, self_, 0, 0, false), 0);
  ASSERT_EQ(world.BindFixture(box, partner, 0, 0, false), 0);
  // The fixture is deleted once both instances are bound; the checks that follow still use the
  // bodies made from it.
  bw::PhysicsFixture_Delete(box->id);
  Set("phy_bullet", Real(0.6));  // T3: the number itself above 0.5
  EXPECT_EQ(GetReal("phy_bullet"), 1);
  EXPECT_TRUE(self_->physicsBody->body->IsBullet());
  Set("phy_position_x", Real(10));
  EXPECT_FLOAT_EQ(self_->physicsBody->body->GetPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(float(GetReal("phy_position_x")), 10.0f);
  Set("phy_rotation", Real(90));
  // Box2D keeps angles as single-precision radians, so 90 degrees comes back only approximately.
  EXPECT_NEAR(GetReal("phy_rotation"), 90, 1e-4);
  Set("phy_linear_velocity_y", Real(4));
  EXPECT_FLOAT_EQ(self_->physicsBody->body->GetLinearVelocity().y, 2.0f);
  EXPECT_EQ(GetReal("phy_dynamic"), 1);
  // A contact whose second fixture is this instance's: two points in one manifold.
  PhysicsContactEntry entry;
  entry.manifoldCount = 1;
  entry.fixtureA = partner->physicsBody->body->GetFixtureList();
  entry.fixtureB = self_->physicsBody->body->GetFixtureList();
  entry.manifolds[0].pointCount = 2;
  // The values are the normal (0.6, 0.8) followed by the points (1, 3) and (2, 4), so point 1 has
  // x 2.
  entry.worldManifolds[0] = {b2Vec2(0.6f, 0.8f), b2Vec2(1, 3), b2Vec2(2, 4)};
  EXPECT_EQ(GetReal("phy_collision_points"), 0);  // outside a collision event
  world.currentContact = &entry;
  EXPECT_EQ(GetReal("phy_collision_points"), 2);
  EXPECT_FLOAT_EQ(float(GetReal("phy_collision_x", 1)), 4.0f);  // world 2 / scale 0.5
  EXPECT_FLOAT_EQ(float(GetReal("phy_col_normal_y", 0)), -0.8f);  // second body: negated
  EXPECT_EQ(RaisedError([&] {
              RValue out = Unset();
              bw::BuiltinVariable_Get(self_, Id("phy_collision_y"), -1, &out);
            }),
            "Invalid index passed to phy_collision_y -1");
  // An index past the last contact point still succeeds but leaves the result untouched, whereas
  // the negative index above raises an error.
  RValue missing = Unset();
  EXPECT_TRUE(bw::BuiltinVariable_Get(self_, Id("phy_collision_x"), 5, &missing));
  EXPECT_EQ(missing.Kind(), KIND_UNSET);
  // The contact, the world and its bodies are tied to locals of this test. The contact pointer is
  // cleared and the bodies released while the world still exists, and then the room drops its
  // pointer to it.
  world.currentContact = nullptr;
  bw::Instance_PhysicsBodyRelease(self_);
  bw::Instance_PhysicsBodyRelease(partner);
  room_->physicsWorld = nullptr;
}

TEST_F(BuiltinVariableList, SolidTogglesCollisionMembership) {
  Set("solid", Real(1));
  EXPECT_TRUE(self_->HasFlag(bw::INSTANCE_SOLID | bw::INSTANCE_BBOX_DIRTY));
  // The membership flag is set by hand, without a real collision tree entry, so the test sees only
  // that clearing solid also clears this flag.
  self_->instanceFlags |= bw::INSTANCE_IN_COLLISION_TREE;
  Set("solid", Real(0));
  EXPECT_FALSE(self_->HasFlag(bw::INSTANCE_SOLID));
  EXPECT_FALSE(self_->HasFlag(bw::INSTANCE_IN_COLLISION_TREE));
}

TEST_F(BuiltinVariableList, LayerSetterMovesTheInstanceOntoAnExistingLayer) {
  bw::Layers_RoomLayersAddForTests(bw::g_currentRoom, 12, "Instances", 0);
  RValue layer;
  layer.i64 = int64_t((uint64_t(0x8000006) << 32) | 12u);
  layer.flags = 0;
  layer.kind = KIND_REF;
  Set("layer", layer);
  EXPECT_EQ(self_->layer, 12);
  RValue got = Get("layer");
  EXPECT_EQ(int32_t(got.i64 & 0xffffffff), 12);
  Set("layer", Real(40));  // no such layer: recorded, not placed
  EXPECT_EQ(int32_t(Get("layer").i64 & 0xffffffff), -1);
  // The layer was added by hand to the fixture's room, so the test also takes it away.
  bw::RoomLayers_DestroyAll(bw::g_currentRoom);
}

}  // namespace

namespace {

// The asynchronous pass publishes the map of the event it raises; async_load reads that map.
TEST_F(BuiltinVariableList, AsyncLoadReadsTheMapOfTheRunningAsynchronousEvent) {
  bw::Async_SetLoadMap(7);
  RValue v = Get("async_load");
  EXPECT_EQ(v.Kind(), KIND_REF);
  EXPECT_EQ(static_cast<int32_t>(v.i64 & 0xffffffff), 7);
  EXPECT_EQ(static_cast<uint32_t>(v.i64 >> 32), 0x2000002u);  // ds_map
  // SetUp does not reset the published map, so it is returned to -1 here to keep later tests from
  // seeing map 7.
  bw::Async_SetLoadMap(-1);
}

}  // namespace
