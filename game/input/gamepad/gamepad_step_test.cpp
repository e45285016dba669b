// A pad on SDL's virtual joystick as the library reads it: identified from fixture databases and
// mapped from its definition (buttons, inverted axis, hat directions, an axis from two buttons, a
// trigger's extended range), its entries' conversion and thresholds, the runner's dead zone during
// the entries' step, the drop-out timing and the tester's texts.

#include <cmath>

#include "tests/fixtures/game/input/gamepad/gamepad_test_world.h"
#include "game/input/record_call.h"

namespace bw::game::gamepad_step_test {

// Two parts work together here: small scripts that let C++ tests reach game-side records, and the
// tests of a pad's step. A test sets buttons, axes and hats on SDL's virtual joystick, calls Step
// so the library reads them, and then asks the library's query scripts or looks into the record's
// entries. The scripts are called by name as text, also from the mapping tests, so renaming one
// compiles but breaks its callers. The databases must be loaded before the pad connects, because a
// record runs discovery inside its constructor.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_gamepad_set_vid_pid);
BW_FUNCTION(__input_gamepad_set_type);
BW_FUNCTION(__input_gamepad_set_blacklist);
BW_FUNCTION(__input_gamepad_set_mapping);
BW_FUNCTION(__input_gamepad_find_in_sdl2_database);
BW_FUNCTION(__input_class_gamepad);
BW_VAR(__gamepads);
BW_VAR(__scan_start_time);

// The record in a slot; with a true second argument its quiet time is lifted.
BW_TEST_SCRIPT(TestGamepadWorld_Pad) {
  const Value pad = Member(Call(__input_global), __gamepads).Get()[Arg(0).Int()];
  // The constructor puts the scan start 250 after the creation time, and __tick steps the entries
  // as inactive until then. Zero makes the pad active at the next step.
  if (pad.Kind() == KIND_OBJECT && Arg(1).Truthy()) Member(pad, __scan_start_time) = 0;
  Return(pad);
}

// A new record for a slot, as the system tick makes one.
BW_TEST_SCRIPT(TestGamepadWorld_Record) { Return(New(__input_class_gamepad, Arg(0))); }

BW_TEST_SCRIPT(TestGamepadWorld_RunOn) {
  const std::string name = Arg(1).Text();
  // The mapping scripts work on the running struct, so With makes the record self for the call. A
  // name that is not listed below runs nothing and reports no failure.
  for (With w(*this, Arg(0)); w.Next();) {
    if (name == "__input_gamepad_set_vid_pid") Call(__input_gamepad_set_vid_pid);
    if (name == "__input_gamepad_set_type") Call(__input_gamepad_set_type);
    if (name == "__input_gamepad_set_blacklist") Call(__input_gamepad_set_blacklist);
    if (name == "__input_gamepad_set_mapping") Call(__input_gamepad_set_mapping);
    if (name == "__input_gamepad_find_in_sdl2_database") Call(__input_gamepad_find_in_sdl2_database);
  }
}

BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_TEST_SCRIPT(TestGamepadWorld_Get) { Return(Call(variable_struct_get, Arg(0), Arg(1))); }
BW_TEST_SCRIPT(TestGamepadWorld_Set) { Call(variable_struct_set, Arg(0), Arg(1), Arg(2)); }
BW_FUNCTION(array_length);
BW_TEST_SCRIPT(TestGamepadWorld_Struct) { Return(NewStruct()); }
BW_TEST_SCRIPT(TestGamepadWorld_Array) { Return(Array({})); }
BW_VAR(__swap_ab);
BW_VAR(__tick);
BW_VAR(__steam_get_state);
BW_VAR(__trigger_effect_apply);
BW_FUNCTION(__input_class_vibration_constant);
BW_FUNCTION(__input_class_vibration_pulse);
BW_FUNCTION(__input_class_vibration_curve);
BW_FUNCTION(__input_class_vibration_adsr);
BW_FUNCTION(__input_class_trigger_effect_off);
BW_FUNCTION(__input_class_trigger_effect_feedback);
BW_FUNCTION(__input_class_trigger_effect_weapon);
BW_FUNCTION(__input_class_trigger_effect_vibration);
// new <class>(arguments...) for the envelope and trigger-effect classes.
BW_TEST_SCRIPT(TestGamepadWorld_New) {
  // New needs the class at compile time, so the name is matched by hand and each class is passed
  // its own number of arguments. A new class needs a declaration above and a branch here.
  const std::string cls = Arg(0).Text();
  const auto a = [&](int i) { return Arg(i); };
  if (cls == "__input_class_vibration_constant") return Return(New(__input_class_vibration_constant, a(1), a(2), a(3), a(4)));
  if (cls == "__input_class_vibration_pulse") return Return(New(__input_class_vibration_pulse, a(1), a(2), a(3), a(4), a(5)));
  if (cls == "__input_class_vibration_curve") return Return(New(__input_class_vibration_curve, a(1), a(2), a(3), a(4), a(5)));
  if (cls == "__input_class_vibration_adsr")
    return Return(New(__input_class_vibration_adsr, a(1), a(2), a(3), a(4), a(5), a(6), a(7), a(8)));
  if (cls == "__input_class_trigger_effect_off") return Return(New(__input_class_trigger_effect_off));
  if (cls == "__input_class_trigger_effect_feedback") return Return(New(__input_class_trigger_effect_feedback, a(1), a(2)));
  if (cls == "__input_class_trigger_effect_weapon")
    return Return(New(__input_class_trigger_effect_weapon, a(1), a(2), a(3), a(4)));
  if (cls == "__input_class_trigger_effect_vibration")
    return Return(New(__input_class_trigger_effect_vibration, a(1), a(2), a(3)));
}
// Returns the method's own result; for a gamepad record, false means the slot has been gone long
// enough to drop the record.
BW_TEST_SCRIPT(TestGamepadWorld_Tick) { Return(input_records::CallOn(Arg(0), __tick, Arg(1))); }
BW_TEST_SCRIPT(TestGamepadWorld_State) { Return(input_records::CallOn(Arg(0), __steam_get_state, Arg(1), Arg(2))); }
BW_TEST_SCRIPT(TestGamepadWorld_Apply) { Return(input_records::CallOn(Arg(0), __trigger_effect_apply, Arg(1), Arg(2), 1)); }
BW_TEST_SCRIPT(TestGamepadWorld_SwapAb) { input_records::CallOn(Arg(0), __swap_ab); }
BW_TEST_SCRIPT(TestGamepadWorld_Length) { Return(Call(array_length, Arg(0))); }
BW_VAR(__sdl2_database);
BW_VAR(__raw_type_dictionary);
BW_VAR(__blacklist_dictionary);
BW_VAR(by_guid);
BW_VAR(by_description);
BW_VAR(by_vendor_product);
// Empty controller databases, as the library's start-up makes them.
BW_TEST_SCRIPT(TestGamepadWorld_FreshDatabases) {
  // The databases are on the shared global struct, so replacing them discards what earlier tests
  // loaded.
  const Value g = Call(__input_global);
  const Value database = NewStruct();
  // A database is three lookup tables, and all of them have to exist even while empty.
  Member(database, by_guid) = NewStruct();
  Member(database, by_description) = NewStruct();
  Member(database, by_vendor_product) = NewStruct();
  Member(g, __sdl2_database) = database;
  Member(g, __raw_type_dictionary) = NewStruct();
  Member(g, __blacklist_dictionary) = NewStruct();
}

namespace {

constexpr int gp_face1 = 32769, gp_face2 = 32770, gp_padu = 32781, gp_padd = 32782, gp_axislh = 32785,
              gp_axislv = 32786, gp_axisrh = 32787, gp_shoulderlb = 32775;


constexpr const char* kGuid = "03000000341200007856000000000000";
// Buttons a and b are on 3 and 0, unlike the 0 and 1 of the fixed face-button layout, so a pad
// mapped by that layout instead of this text would fail the tests.
constexpr const char* kDefinition =
    "03000000341200007856000000000000,Fixture Pad,a:b3,b:b0,leftx:a0,lefty:a1~,dpup:h0.1,dpdown:h0.4,"
    "lefttrigger:a2,-rightx:b4,+rightx:b5,platform:Windows,\n";

class GamepadStep : public test::GamepadWorld {
 protected:
  // The fixture databases, then a pad of theirs in slot 4.
  Value PlugFixturePad() {
    CallScript("__input_load_sdl2_from_string", {kDefinition});
    // The type key is vendor and product with the low byte first: 0x1234 becomes "3412" and 0x5678
    // becomes "7856", the same order as in the GUID.
    CallScript("__input_load_type_csv", {Write("types.csv", "PS4Controller,34127856\n").c_str()});
    device_ = Attach(3, 8, 1, 0x1234, 0x5678, "Raw Name");
    joy_ = Joy(device_);
    return Connect(4);
  }
  static bool Check(const char* query, int control) { return CallScript(query, {4, control}).Truthy(); }
  // The trailing underscore keeps the method from hiding the Value type inside the class.
  static double Value_(int control) { return CallScript("input_gamepad_value", {4, control}).Real(); }
  int device_ = -1;
  SDL_Joystick* joy_ = nullptr;
};

TEST_F(GamepadStep, APadOfTheDatabaseIsIdentifiedMappedAndReadEachStep) {
  const Value pad = PlugFixturePad();
  ASSERT_EQ(pad.Kind(), KIND_OBJECT);
  EXPECT_EQ(Text(Get(pad, "__guid")), kGuid);
  EXPECT_EQ(Text(Get(pad, "__vendor")), "3412");
  EXPECT_EQ(Text(Get(pad, "__product")), "7856");
  // The name comes from the database entry and replaces the "Raw Name" the device was attached
  // with.
  EXPECT_EQ(Text(Get(pad, "__description")), "Fixture Pad");
  EXPECT_EQ(Text(Get(pad, "__raw_type")), "PS4Controller");
  EXPECT_EQ(Text(Get(pad, "__simple_type")), "ps4");
  EXPECT_FALSE(Flag(pad, "__guessed_type"));
  EXPECT_TRUE(Flag(pad, "__custom_mapping"));
  EXPECT_EQ(Number(pad, "__axis_calibrated"), 1);
  EXPECT_NE(Traces().find("Gamepad 4 has a custom mapping, clearing Brasswick's native mapping string"), std::string::npos);
  EXPECT_NE(Traces().find("Gamepad 4 discovered, type = \"ps4\" (PS4Controller, guessed=0), description = \"Fixture Pad\""),
            std::string::npos);

  SDL_JoystickSetVirtualButton(joy_, 3, 1);
  // On a stick axis "~" negates the reading: 16384 is about 0.5 and must arrive as -0.5, not as 1
  // - 0.5.
  SDL_JoystickSetVirtualAxis(joy_, 1, 16384);  // lefty, inverted by "~"
  SDL_JoystickSetVirtualHat(joy_, 0, SDL_HAT_UP);
  SDL_JoystickSetVirtualButton(joy_, 5, 1);  // +rightx
  SDL_JoystickSetVirtualAxis(joy_, 2, -32768);  // lefttrigger at rest: 0 with the extended range
  Step();
  EXPECT_TRUE(Check("input_gamepad_check_pressed", gp_face1));
  EXPECT_TRUE(Check("input_gamepad_check", gp_face1));
  EXPECT_FALSE(Check("input_gamepad_check", gp_face2));
  EXPECT_NEAR(Value_(gp_axislv), -0.5, 0.001);
  EXPECT_TRUE(Check("input_gamepad_check", gp_padu));
  EXPECT_FALSE(Check("input_gamepad_check", gp_padd));
  // Button 5 alone is the positive half and gives 1; with button 4 added further down, the two
  // halves cancel to 0.
  EXPECT_EQ(Value_(gp_axisrh), 1);
  EXPECT_NEAR(Value_(gp_shoulderlb), 0, 0.001);
  EXPECT_TRUE(Check("input_gamepad_is_axis", gp_axislh));
  EXPECT_FALSE(Check("input_gamepad_is_axis", gp_axisrh));  // two buttons as one axis

  SDL_JoystickSetVirtualButton(joy_, 3, 0);
  SDL_JoystickSetVirtualButton(joy_, 4, 1);  // both halves: 0
  Step();
  EXPECT_TRUE(Check("input_gamepad_check_released", gp_face1));
  EXPECT_FALSE(Check("input_gamepad_check", gp_face1));
  EXPECT_EQ(Value_(gp_axisrh), 0);
  // Nothing changes on the device before this step: a release is reported for one step only.
  Step();
  EXPECT_FALSE(Check("input_gamepad_check_released", gp_face1));
}

TEST_F(GamepadStep, AnAxisEntryConvertsItsReadingByItsFlagsAndCountsAsHeldBeyondOneFifth) {
  const Value pad = PlugFixturePad();
  ASSERT_EQ(pad.Kind(), KIND_OBJECT);
  // The test edits this live entry directly, and the flags and scale take effect when the next
  // step converts the reading.
  const Value entry = Get(Get(pad, "__mapping_bw_to_raw"), "32785");  // leftx:a0
  // The expected values follow from the conversions: 0.3 * 4 = 1.2, clamped to 1; extended range
  // (0 + 1) / 2 = 0.5; limited range 0 * 2 - 1 = -1; invert 1 - 0.25 = 0.75. Held goes by
  // magnitude after conversion, so -0.25 counts and 0.1 does not.
  const struct {
    const char* flag;
    double scale, reading, value;
    bool held;
  } kCases[] = {
      {nullptr, 1, 0.1, 0.1, false},
      {nullptr, 1, -0.25, -0.25, true},
      {nullptr, 4, 0.3, 1, true},                  // scaled, then clamped
      {"__extended_range", 1, -1, 0, false},       // -1..1 to 0..1
      {"__extended_range", 1, 0, 0.5, true},
      {"__limited_range", 1, 0, -1, true},         // 0..1 to -1..1
      {"__reverse", 1, 0.5, -0.5, true},
      {"__clamp_negative", 1, 0.5, 0, false},
      {"__clamp_positive", 1, -0.5, 0, false},
      {"__invert", 1, 0.25, 0.75, true},
  };
  for (const auto& c : kCases) {
    // Clears what the previous case set, so that each case shows one flag by itself.
    for (const char* f : {"__extended_range", "__limited_range", "__reverse", "__clamp_negative", "__clamp_positive", "__invert"})
      Set(entry, f, false);
    if (c.flag != nullptr) Set(entry, c.flag, true);
    Set(entry, "__scale", c.scale);
    // SDL's axis range is uneven, -32768 to 32767, so the two signs need different factors: -1
    // becomes -32768, and 0.5 becomes 16383.5, rounded to 16384.
    SDL_JoystickSetVirtualAxis(joy_, 0, static_cast<Sint16>(std::lround(c.reading * (c.reading < 0 ? 32768 : 32767))));
    Step();
    SCOPED_TRACE(std::string(c.flag != nullptr ? c.flag : "plain") + " " + std::to_string(c.reading));
    EXPECT_NEAR(Number(entry, "__value"), c.value, 0.001);
    EXPECT_EQ(Flag(entry, "__held"), c.held);
  }
}

TEST_F(GamepadStep, TheEntriesReadWithoutTheRunnersDeadZoneWhichStaysForTheRest) {
  const Value pad = PlugFixturePad();
  ASSERT_EQ(pad.Kind(), KIND_OBJECT);
  // The zone is wider than the 0.1 reading used below, so the runner alone would report 0.
  CallScript("gamepad_set_axis_deadzone", {4, 0.2});
  SDL_JoystickSetVirtualAxis(joy_, 0, 3277);  // 0.1
  Step();
  EXPECT_NEAR(Value_(gp_axislh), 0.1, 0.001);
  // __tick sets the zone to 0 while it steps the entries and must put the old value back, or other
  // readers of the pad would lose it.
  EXPECT_NEAR(CallScript("gamepad_get_axis_deadzone", {4}).Real(), 0.2, 1e-6);
  EXPECT_EQ(CallScript("gamepad_axis_value", {4, 0}).Real(), 0);
}

TEST_F(GamepadStep, APulledPadKeepsItsRecordForFiveStepsAndReportsNoRelease) {
  const Value pad = PlugFixturePad();
  ASSERT_EQ(pad.Kind(), KIND_OBJECT);
  SDL_JoystickSetVirtualButton(joy_, 3, 1);
  // The button has to be held when the pad goes, otherwise there would be no release to suppress.
  Step();
  ASSERT_TRUE(Check("input_gamepad_check", gp_face1));
  SDL_JoystickDetachVirtual(device_);
  Input_OnDeviceChange();
  // The first of these steps stores the current frame as the disconnection frame, so the
  // difference runs from 0 to 4 in this loop. __tick gives the record up at 5, which is the step
  // after it.
  for (int i = 0; i < 5; ++i) {
    Step();
    SCOPED_TRACE(i);
    EXPECT_EQ(Pad(4).Kind(), KIND_OBJECT);
    // The button no longer reads as pressed, but a lost pad must not look like a player letting
    // go.
    EXPECT_FALSE(Flag(Get(Get(pad, "__mapping_bw_to_raw"), "32769"), "__release"));
  }
  Step();
  EXPECT_TRUE(Pad(4).IsUndefined());
  EXPECT_NE(Traces().find("Gamepad 4 disconnected"), std::string::npos);
}

TEST_F(GamepadStep, TheTesterShowsTheTypedPadAsTheLibraryAndTheRunnerReadIt) {
  const Value pad = PlugFixturePad();
  ASSERT_EQ(pad.Kind(), KIND_OBJECT);
  SDL_JoystickSetVirtualButton(joy_, 3, 1);
  SDL_JoystickSetVirtualHat(joy_, 0, SDL_HAT_UP);
  Step();
  const Value data = Get(CallScript("__input_global"), "__gamepad_tester_data");
  const struct {
    Value target;
    const char* description;
    const char* face1;
    const char* axis;
  } kCases[] = {
      {Value(4), "Description = \"Fixture Pad\"", " 1  ", " 0.00"},
      {Value("4"), "Description = \"Fixture Pad\"", " 1  ", " 0.00"},   // the text field's string
      {Value("pad"), "Description = \"Unknown\"", " 0  ", " 0  "},       // no number: gamepad 0
      {Value(11), "Description = \"Unknown\"", " 0  ", " 0  "},
  };
  for (const auto& c : kCases) {
    Set(data, "__target_gamepad", c.target);
    // The tester fills its data only when ticked, so changing the target has no effect on the
    // texts until this call.
    CallScript("__input_gamepad_tester_tick");
    SCOPED_TRACE(c.description);
    EXPECT_EQ(Text(Get(data, "__gamepad_desc")), c.description);
    EXPECT_EQ(Text(Get(Get(data, "__input_values"), "gp_face1")), c.face1);
    EXPECT_EQ(Text(Get(Get(data, "__input_values"), "gp_axislh")), c.axis);
  }
  // The last case left the target on slot 11, which has no pad.
  Set(data, "__target_gamepad", 4);
  CallScript("__input_gamepad_tester_tick");
  const std::string raw = Text(Get(data, "__raw_input_string"));
  // Searching backwards from position 0 can match only at the start, so this checks the first line
  // of the text.
  EXPECT_EQ(raw.rfind("axis    0 =  0.00\n", 0), 0u) << raw;
  // The inputs in use follow the axis lines directly, so the match also proves that no button
  // below 3 is listed.
  EXPECT_NE(raw.find("axis 4107 =  0.00 (XInput)\nbutton 3\nhat 0\n"), std::string::npos) << raw;
  EXPECT_EQ(raw.substr(raw.size() - 20), std::string(20, '\n'));
  // Button 3 is still down and the library shows 1 for it; the runner shows 0 because making the
  // first custom entry removed its mapping.
  EXPECT_EQ(Text(Get(Get(data, "__bws_values"), "gp_face1")), " 0  ");  // the runner's mapping is gone
}

}  // namespace

}  // namespace bw::game::gamepad_step_test
