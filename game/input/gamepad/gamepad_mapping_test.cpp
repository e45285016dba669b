// A gamepad's mapping: a definition's fields (buttons, axes with "~" and clamp marks, hat
// directions, axis halves from buttons, hats and axes, redefinitions, names and values that
// cannot be read), the XInput layout, the built-in layouts of particular controllers, the runner's
// own layout and the A/B swap.

#include "tests/fixtures/game/input/gamepad/gamepad_test_world.h"

namespace bw::game::gamepad_mapping_test {

namespace {

// Connects one pad in slot 4 and then drives only the mapping step on it. Remap overwrites what
// that step reads (definition, type, vendor and product text) and maps again; the tests look up
// the resulting entries by control number and search the trace text to learn which branch ran. The
// record is changed in place, and Remap itself leaves flags such as __xinput, __guessed_type and
// __blacklisted alone, so a test that depends on one sets it before remapping. Library steps are
// run just where a reading has to change the mapping afterwards.
constexpr const char* kGuid = "03000000341200007856000000000000";

class GamepadMapping : public test::GamepadWorld {
 protected:
  void SetUp() override {
    GamepadWorld::SetUp();
    device_ = Attach(6, 16, 1, 0x1234, 0x5678, "Raw Name");
    pad_ = Connect(4);
    // A fatal failure here keeps the test body from running, so no test works on an undefined pad.
    ASSERT_EQ(pad_.Kind(), KIND_OBJECT);
    // Connecting already maps the pad once and traces it; without this the searches could match
    // those messages.
    Traces().clear();
  }
  // Maps the pad afresh, as discovery's last step does, from the fields given.
  void Remap(const std::vector<Value>& definition, const char* raw = "Unknown", const char* ids = "34127856") {
    Value array = CallScript("TestGamepadWorld_Array");
    for (size_t i = 0; i < definition.size(); ++i) array.Set(int32_t(i), definition[i]);
    // An empty list is stored as undefined, not as an empty array: it stands for a pad that has no
    // definition.
    Set(pad_, "__sdl2_definition", definition.empty() ? Value() : array);
    Set(pad_, "__raw_type", raw);
    // The ids are vendor then product, four characters each: "34127856" gives "3412" and "7856".
    // Text shorter than four characters would make substr throw.
    Set(pad_, "__vendor", std::string(ids).substr(0, 4).c_str());
    Set(pad_, "__product", std::string(ids).substr(4).c_str());
    // __set_mapping adds to these three containers and never empties them, so entries of the
    // previous mapping would survive and the counts would add up without fresh ones.
    Set(pad_, "__mapping_bw_to_raw", CallScript("TestGamepadWorld_Struct"));
    Set(pad_, "__mapping_raw_to_bw", CallScript("TestGamepadWorld_Struct"));
    Set(pad_, "__mapping_array", CallScript("TestGamepadWorld_Array"));
    RunOn(pad_, "__input_gamepad_set_mapping");
  }
  // __set_mapping files entries under the control number as decimal text, hence the conversion. A
  // control without an entry gives undefined, which some tests expect.
  Value Entry(int control) const { return Get(Get(pad_, "__mapping_bw_to_raw"), std::to_string(control).c_str()); }
  // Counts entries made, not controls mapped: an entry that replaces another under the same
  // control is still pushed onto the array.
  int Entries() const { return Length(Get(pad_, "__mapping_array")); }
  int device_ = -1;
  Value pad_;
};

TEST_F(GamepadMapping, DefinitionFieldsBecomeEntriesWithTheirKindsAndFlags) {
  // The GUID and the pad's name come first and are not mappings. Order matters after that: "a:b5"
  // has to follow "a:b0~" to count as the redefinition.
  Remap({kGuid, "Pad", "a:b0~", "righty:a3~", "leftx:-a0", "lefty:+a1", "-rightx:b2", "+rightx:b3", "-dpleft:h0.1",
         "+dpleft:h0.4", "-leftstick:-a2", "dpup:h0.1", "lefttrigger:a2", "a:b5", "bogus:b1", "platform:Windows",
         "b:q", "x:bz", "guide:b10"});
  const struct {
    int control;
    int type;  // -1: undefined
    const char* raw;
    const char* flag;  // a flag expected true
  } kCases[] = {
      {32769, 0, "0", "__invert"},          // a:b0~, not replaced by a:b5
      {32788, 1, "3", "__reverse"},         // righty:a3~
      {32785, 1, "0", "__clamp_negative"},  // leftx:-a0
      {32786, 1, "1", "__clamp_positive"},
      {32787, 4, nullptr, nullptr},         // -rightx:b2 and +rightx:b3
      {32783, 3, nullptr, nullptr},         // hat halves
      {32779, 5, nullptr, "__negative_clamp_negative"},
      {32781, 2, "0", nullptr},
      {32775, 1, "2", "__extended_range"},  // a trigger on an axis the pad has
      {32799, 0, "10", nullptr},            // guide
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    const Value e = Entry(c.control);
    ASSERT_EQ(e.Kind(), KIND_OBJECT);
    EXPECT_EQ(Number(e, "__type"), c.type);
    if (c.raw == nullptr) {
      // Controls put together from signed halves have no single raw index; their sources are in
      // the negative and positive fields checked below.
      EXPECT_TRUE(Get(e, "__raw").IsUndefined());
    } else {
      EXPECT_EQ(Number(e, "__raw"), std::stod(c.raw));
    }
    if (c.flag != nullptr) { EXPECT_TRUE(Flag(e, c.flag)) << c.flag; }
  }
  EXPECT_FALSE(Flag(Entry(32785), "__extended_range"));  // a stick axis never
  EXPECT_EQ(Number(Entry(32787), "__raw_negative"), 2);
  EXPECT_EQ(Number(Entry(32787), "__raw_positive"), 3);
  // The masks are those of __set_dpad_hat_mapping, 1 for up and 4 for down, so h0.1 and h0.4
  // become the two ends of one axis.
  EXPECT_EQ(Number(Entry(32783), "__hat_mask_negative"), 1);
  EXPECT_EQ(Number(Entry(32783), "__hat_mask_positive"), 4);
  EXPECT_EQ(Number(Entry(32781), "__hat_mask"), 1);
  EXPECT_EQ(Number(Entry(32779), "__raw_negative"), 2);
  // The sign in front of "-leftstick" selects the half and is not part of the stored name.
  EXPECT_EQ(Text(Get(Entry(32779), "__sdl_name")), "leftstick");
  EXPECT_TRUE(Entry(32770).IsUndefined());  // "b:q": no kind
  EXPECT_TRUE(Entry(32771).IsUndefined());  // "x:bz": no number
  EXPECT_TRUE(Flag(pad_, "__custom_mapping"));
  for (const char* trace : {"Warning! Mapping for \"a:b5\" is a redefinition of entry name \"a\"",
                            "Warning! Entry name \"bogus\" not recognised (full string was \"bogus:b1\")",
                            "Warning! Mapping entry could not be parsed (full string was \"b:q\")",
                            "Warning! Mapping entry could not be parsed (full string was \"x:bz\")"})
    EXPECT_NE(Traces().find(trace), std::string::npos) << trace;
  EXPECT_EQ(Traces().find("\"platform\" not recognised"), std::string::npos);
  // A half entry for a control with a whole entry only sets its half.
  Remap({kGuid, "Pad", "leftx:a0", "+leftx:a4"});
  EXPECT_EQ(Number(Entry(32785), "__type"), 1);
  EXPECT_EQ(Number(Entry(32785), "__raw_positive"), 4);
}

TEST_F(GamepadMapping, ControllerLayoutsReplaceTheDefinitionWhenTheirRuleHolds) {
  const struct {
    const char *raw, *ids;
    bool guessed;
    const char* message;  // nullptr: no layout, the definition is used
    int control;          // an entry of the layout and its raw number
    int rawNumber;
  } kCases[] = {
      {"CommunityStadia", "12345678", true, "Setting default Stadia controller mapping", 32776, 11},
      {"CommunityGameCube", "3412adbe", false, "Setting GameCube adapter slot to alternate mapping", 32771, 1},
      {"CommunityGameCube", "34127856", false, nullptr, 32769, 7},
      {"AppleController", "34127856", false, "Setting MFi controller mapping", 32773, 8},
      {"AppleController", "34127856", true, nullptr, 32769, 7},
      {"HIDJoyConLeft", "34127856", true, "Overriding mapping to Joy-Con Left", 32769, 9},
      {"CommunityLikeSwitch", "00000000", true, "Setting PowerA Switch controller mapping", 32799, 12},
      {"SwitchJoyConLeft", "34127856", true, nullptr, 32769, 7},
      {"Unknown", "5e04e002", true, "Setting Xbox One Wireless controller to alternate mapping.", 32799, 16},
  };
  // The definition "a:b7" is the marker: where no layout applies, control 32769 must read raw 7,
  // and where one does, the listed control must show the layout's number instead.
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.raw) + " " + c.ids);
    Traces().clear();
    Set(pad_, "__guessed_type", c.guessed);
    // Mapping a Stadia pad can turn this on, and the record is reused by the next case.
    Set(pad_, "__stadia_trigger_test", false);
    Remap({kGuid, "Pad", "a:b7"}, c.raw, c.ids);
    if (c.message != nullptr) { EXPECT_NE(Traces().find(c.message), std::string::npos) << Traces(); }
    const Value e = Entry(c.control);
    ASSERT_EQ(e.Kind(), KIND_OBJECT);
    EXPECT_EQ(Number(e, "__raw"), c.rawNumber);
  }
  // The MFi triggers read nothing; the last of them holds raw 0.
  Set(pad_, "__guessed_type", false);
  Remap({}, "AppleController");
  EXPECT_TRUE(Get(Entry(32775), "__type").IsUndefined());
  EXPECT_EQ(Number(Get(Get(pad_, "__mapping_raw_to_bw"), "0"), "__bw"), 32776);
}

TEST_F(GamepadMapping, WithoutADefinitionThePadKeepsTheRunnersMappingAndAStadiaPadSwitchesItsTriggers) {
  Remap({});
  EXPECT_EQ(Entries(), 20);
  EXPECT_FALSE(Flag(pad_, "__custom_mapping"));
  // With the runner's mapping kept, an entry's raw index is the control number itself, and the
  // runner does the translation to the device.
  EXPECT_EQ(Number(Entry(32775), "__raw"), 32775);
  EXPECT_NE(Traces().find("No SDL2 remapping available, falling back to Brasswick's mapping ("), std::string::npos);

  Remap({}, "CommunityStadia");
  EXPECT_TRUE(Flag(pad_, "__stadia_trigger_test"));
  EXPECT_EQ(Number(Entry(32776), "__type"), 0);
  SDL_Joystick* joy = Joy(device_);
  Step();
  EXPECT_TRUE(Flag(pad_, "__stadia_trigger_test"));  // the axis pairs agree at rest
  // __tick compares axis 1 with 2 and axis 4 with 5, and one differing pair is enough. Moving axis
  // 4 alone therefore ends the test and replaces the button triggers.
  SDL_JoystickSetVirtualAxis(joy, 4, 12000);
  Step();
  EXPECT_FALSE(Flag(pad_, "__stadia_trigger_test"));
  EXPECT_EQ(Number(Entry(32776), "__raw"), 4);
  EXPECT_TRUE(Flag(Entry(32776), "__extended_range"));
  EXPECT_NE(Traces().find("Setting Stadia controller to analogue trigger mapping for gamepad 4"), std::string::npos);
}

TEST_F(GamepadMapping, AnXInputPadGetsItsLayoutAndTriggerScaleThatGrowsWithTheReading) {
  Set(pad_, "__xinput", true);
  Remap({kGuid, "Pad", "a:b7"});
  EXPECT_EQ(Entries(), 20);
  // Raw 12 rather than 7 shows that the XInput layout takes precedence over the definition.
  EXPECT_EQ(Number(Entry(32769), "__raw"), 12);
  EXPECT_TRUE(Flag(Entry(32786), "__reverse"));
  // The scale is the reciprocal of the range: a reading of 63/256 times 256/63 gives a full 1.
  EXPECT_NEAR(Number(pad_, "__xinput_trigger_range"), 63.0 / 256, 1e-12);
  EXPECT_NEAR(Number(Entry(32775), "__scale"), 256.0 / 63, 1e-9);
  SDL_JoystickSetVirtualButton(Joy(device_), 10, 1);  // read as axis 4106
  Step();
  // The reading is above 255/256, so __tick goes straight to range 1 and scale 1/1. A reading
  // between 63/256 and 255/256 would have set the range to 255/256.
  EXPECT_EQ(Number(pad_, "__xinput_trigger_range"), 1);
  EXPECT_EQ(Number(Entry(32776), "__scale"), 1);
  EXPECT_NE(Traces().find("Fully extending XInput trigger scale for gamepad 4"), std::string::npos);
  // A blacklisted pad gets nothing, and the runner's mapping goes.
  Set(pad_, "__blacklisted", true);
  Remap({kGuid, "Pad", "a:b7"});
  EXPECT_EQ(Entries(), 0);
  EXPECT_NE(Traces().find("Gamepad 4 is blacklisted, clearing Brasswick's native mapping string"), std::string::npos);
}

TEST_F(GamepadMapping, TheRegionSwapExchangesTheTwoFaceButtons) {
  Remap({kGuid, "Pad", "a:b0", "b:b1"});
  // The flag is on the global struct that outlives this pad, so it is put back right after the
  // swap, before any check.
  Set(Global(), "__ps_region_swap", true);
  CallScript("TestGamepadWorld_SwapAb", {pad_});
  Set(Global(), "__ps_region_swap", false);
  EXPECT_EQ(Number(Entry(32769), "__raw"), 1);
  EXPECT_EQ(Text(Get(Entry(32769), "__sdl_name")), "a");
  EXPECT_EQ(Number(Entry(32770), "__raw"), 0);
  // Two entries from the definition and two more made by the swap.
  EXPECT_EQ(Entries(), 4);
}

}  // namespace

}  // namespace bw::game::gamepad_mapping_test
