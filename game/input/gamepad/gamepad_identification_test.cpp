// Identification of a gamepad record: GUID parsing in byte order, the simple types, the raw type
// from the XInput flag, the type table or the description's keywords with the id overrides, the
// blacklist rules, and the A/B swap.

#include "tests/fixtures/game/input/gamepad/gamepad_test_world.h"

namespace bw::game::gamepad_identification_test {

namespace {

// Runs the identification scripts one at a time, outside discovery, and checks the fields they
// write and the text they trace. A test builds a record by hand, fills in what earlier steps would
// have written, runs one step on it with RunOn and reads the record back; GUID parsing and the A/B
// swap are called directly with arguments. The database tables, the trace text and the option
// flags are shared state rather than part of a record, so each test loads the tables it relies on
// and clears the traces before each table case.
class GamepadIdentification : public test::GamepadWorld {
 protected:
  void SetUp() override {
    GamepadWorld::SetUp();
    FreshDatabases();
    // Cleared last, so nothing traced during set-up can satisfy or break a test's search of the
    // text.
    Traces().clear();
  }
  // A record of the fields identification reads, for an empty runner slot.
  static Value Record(const char* guid, const char* vendor, const char* product, const char* description,
                      int buttons = 12, int axes = 4, int hats = 1) {
    const Value r = CallScript("TestGamepadWorld_Struct");
    // The expected "Overridding controller 9" traces spell out this slot, so both must change
    // together. It also lies outside the 0..3 that XInput needs.
    Set(r, "__index", 9);
    Set(r, "__guid", guid);
    Set(r, "__vendor", vendor);
    Set(r, "__product", product);
    Set(r, "__description", description);
    Set(r, "__xinput", false);
    // Discovery reads the three counts from the runner before any identification step. These tests
    // skip discovery, so the counts are supplied here, and a row can pose as any shape of pad.
    Set(r, "__button_count", buttons);
    Set(r, "__axis_count", axes);
    Set(r, "__hat_count", hats);
    // Starts false, so a blacklist step that leaves the field alone reads as "not blacklisted".
    Set(r, "__blacklisted", false);
    return r;
  }
};

// In the usual layout the vendor is characters 8 to 11 and the product 16 to 19, counted from 0:
// "030000005e0400008e02..." gives "5e04" and "8e02". The text keeps the GUID's byte order, so
// vendor 0x045E stays "5e04". A driver ID mismatch warns but still yields both ids, while "none"
// comes back as the description without a warning.
TEST_F(GamepadIdentification, GuidsGiveTheirIdsInByteOrderOrADescriptionKey) {
  const struct {
    const char* guid;
    // Selects the legacy layout, where the ids open the GUID: "5e048e02..." gives vendor "5e04"
    // from characters 0 to 3 and product "8e02" from 4 to 7.
    bool vendorFirst;
    const char *vendor, *product, *description, *warning;
  } kCases[] = {
      {"030000005e0400008e02000000000000", false, "5e04", "8e02", "", nullptr},
      {"050000007e0500000620000001800000", false, "7e05", "0620", "", nullptr},
      {"060000007e0500000620000000000000", false, "7e05", "0620", "", "driver ID does not match expected (Found 0600"},
      {"00000000000000000000000000000000", false, "", "", "", "Warning! GUID was empty"},
      {"5e048e02000000000000504944564944", true, "5e04", "8e02", "", nullptr},
      {"none", false, "", "", "none", nullptr},
      {"0300000034120000785", false, "", "", "", "does not fit expected pattern. VID+PID cannot be extracted"},
      {"03000000506164216564000000000000", false, "", "", "03000000506164216564", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.guid);
    for (bool quiet : {false, true}) {
      // The loud pass runs first, so without this its warning would still be there when the quiet
      // pass checks for silence.
      Traces().clear();
      const Value r = CallScript("__input_gamepad_guid_parse", {c.guid, c.vendorFirst, quiet});
      EXPECT_EQ(Text(Get(r, "vendor")), c.vendor);
      EXPECT_EQ(Text(Get(r, "product")), c.product);
      EXPECT_EQ(Text(Get(r, "description")), c.description);
      // Checks both directions: a row with no warning must stay silent, and quiet must silence the
      // rows that do warn. The parsed fields above must be the same in both passes.
      EXPECT_EQ(Traces().find("Warning!") != std::string::npos, c.warning != nullptr && !quiet) << Traces();
      if (c.warning != nullptr && !quiet) { EXPECT_NE(Traces().find(c.warning), std::string::npos) << Traces(); }
    }
  }
  // A pad's own step: the legacy form is recognised from the GUID, and XInput needs slots 0..3.
  const Value legacy = Record("5e048e02000000000000504944564944", "", "", "x");
  // The record starts with an empty vendor, so the "5e04" read back can only come from this step.
  RunOn(legacy, "__input_gamepad_set_vid_pid");
  EXPECT_EQ(Text(Get(legacy, "__vendor")), "5e04");
  EXPECT_FALSE(Flag(legacy, "__xinput"));
}

TEST_F(GamepadIdentification, RawTypesComeFromXInputTheTypeTableOrTheDescriptionAndMapToTenSimpleTypes) {
  CallScript("__input_define_gamepad_types");
  // The key is the vendor text followed by the product text, "4c05" + "e60c". The first two cases
  // share it: the table decides the first, but with the XInput flag set the second becomes
  // "CommunityLikeXBox" and counts as guessed, so the flag outranks the table.
  CallScript("__input_load_type_csv", {Write("types.csv", "PS5Controller,4c05e60c\n").c_str()});
  const struct {
    const char *vendor, *product, *description;
    bool xinput;
    int buttons, axes, hats;
    const char *raw, *simple;
    bool guessed;
    // A null here means the trace is not checked, not that the step must be silent.
    const char* trace;
  } kCases[] = {
      {"4c05", "e60c", "Whatever", false, 12, 4, 1, "PS5Controller", "ps5", false, nullptr},
      {"4c05", "e60c", "Whatever", true, 12, 4, 1, "CommunityLikeXBox", "xbox one", true, nullptr},
      {"", "", "Wireless Controller", false, 12, 4, 1, "Unknown", "unknown", true,
       "Warning! VID+PID not found. Guessing controller type based on description = \"Wireless Controller\""},
      {"1111", "2222", "8BitDo Zero Gamepad", false, 12, 4, 1, "CommunityLikeXBox", "xbox one", true,
       "Warning! VID+PID \"11112222\" not found in raw type database."},
      {"1111", "2222", "8BitDo Zero 2 gamepad", false, 12, 4, 1, "Community8BitDo", "switch", true, nullptr},
      {"1111", "2222", "Sony PS5 and Xbox pad", false, 12, 4, 1, "PS5Controller", "ps5", true, nullptr},
      {"1111", "2222", "Stadia Steam pad", false, 12, 4, 1, "CommunityStadia", "xbox one", true, nullptr},
      {"1111", "2222", "Xbox 360 Guitar", false, 12, 4, 1, "CommunityXBox360Guitar", "unknown", true,
       "Warning! Raw type \"CommunityXBox360Guitar\" not found in lookup table, setting simple type to \"unknown\""},
      {"1111", "2222", "Hyperkin DDR pad", false, 12, 4, 1, "Unknown", "unknown", true, nullptr},
      {"1111", "2222", "Dance mat", false, 12, 4, 1, "UnknownDancepad", "unknown", true, nullptr},
      {"1111", "2222", "Nintendo Switch Pro Controller", false, 12, 4, 1, "CommunityLikeSwitch", "switch", true, nullptr},
      {"1111", "2222", "Joy-Con (L)", false, 12, 4, 1, "SwitchJoyConLeft", "switch joycon left", true, nullptr},
      {"1111", "2222", "Joy-Con (R)", false, 12, 4, 1, "SwitchJoyConRight", "switch joycon right", true, nullptr},
      {"1111", "2222", "PS3 DualShock", false, 12, 4, 1, "CommunityPSX", "psx", true, nullptr},
      {"1111", "2222", "GameCube adapter", false, 12, 4, 1, "CommunityGameCube", "gamecube", true, nullptr},
      {"1111", "2222", "Logitech Gamepad F310", false, 12, 4, 1, "CommunityXBox360", "xbox 360", true, nullptr},
      {"1111", "2222", "PS4 pad", false, 12, 4, 1, "CommunityPS4", "ps4", true, nullptr},
      {"1111", "2222", "Racing Wheel", false, 12, 4, 1, "SDLWheel", "unknown", true, nullptr},
      {"3412", "adbe", "Any", false, 12, 6, 0, "CommunityGameCube", "gamecube", false,
       "Overridding controller 9 type to GameCube"},
      {"3412", "adbe", "Any", false, 12, 5, 0, "Unknown", "unknown", true, nullptr},
      {"0000", "0000", "Wireless Gamepad", false, 16, 4, 1, "CommunityLikeSwitch", "switch", true,
       "Overridding controller 9 type to Switch"},
  };
  // Several rows pin precedence between keywords: "Sony PS5 and Xbox pad" must give the PS5 type
  // and "Stadia Steam pad" the Stadia one, so reordering the keyword checks can break them. The
  // "3412"/"adbe" pair shows an override that depends on shape: 6 axes and no hat make it a
  // GameCube pad that is not guessed, while 5 axes leave it "Unknown" and guessed.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.description);
    Traces().clear();
    const Value r = Record("03000000000000000000000000000000", c.vendor, c.product, c.description, c.buttons, c.axes,
                           c.hats);
    // Replaces the false that Record wrote, and has to come before the step, which reads the flag.
    Set(r, "__xinput", c.xinput);
    RunOn(r, "__input_gamepad_set_type");
    EXPECT_EQ(Text(Get(r, "__raw_type")), c.raw);
    EXPECT_EQ(Text(Get(r, "__simple_type")), c.simple);
    EXPECT_EQ(Flag(r, "__guessed_type"), c.guessed);
    if (c.trace != nullptr) { EXPECT_NE(Traces().find(c.trace), std::string::npos) << Traces(); }
  }
  const Value lookup = Get(Global(), "__simple_type_lookup");
  EXPECT_EQ(Text(Get(lookup, "unknown")), "unknown");
  EXPECT_EQ(Text(Get(lookup, "SteamControllerNeptune")), "xbox one");
  // The lookup itself answers undefined for a name it lacks. The "unknown" seen for the guitar row
  // is put in by the type step, so code reading the lookup directly must handle undefined.
  EXPECT_TRUE(Get(lookup, "xboxonecontroller").IsUndefined());
}

TEST_F(GamepadIdentification, TheBlacklistRulesMatchInOrderAndNameTheirRule) {
  // One line for each kind of rule; values after the kind are alternatives, so the second line
  // lists two id pairs. "aaaabbbb" is there on purpose: the pad with that pair also matches the
  // GUID line, and its expected trace names the GUID, which pins the GUID rule ahead of the id
  // rule.
  CallScript("__input_load_blacklist_csv",
             {Write("black.csv", "windows,guid,03000000aaaa0000bbbb000000000000\nwindows,vid+pid,ccccdddd,aaaabbbb\n"
                                 "windows,description contains,pedal,wheel\n")
                  .c_str()});
  const struct {
    const char *guid, *vendor, *product, *raw, *engineDescription;
    int buttons, axes, hats;
    const char* trace;  // nullptr: not blacklisted
  } kCases[] = {
      {"03000000111100002222000000000000", "1111", "2222", "Unknown", "", 0, 0, 0, "no button or axis"},
      {"03000000111100002222000000006800", "1111", "2222", "SDLWheel", "", 0, 0, 0, nullptr},  // "68": kept
      {"03000000111100002222000000000000", "1111", "2222", "SDLWheel", "", 12, 4, 1, "(Not a gamepad)"},
      {"03000000111100002222000000000000", "1111", "2222", "CommunityXBox360Guitar", "", 12, 4, 1, "(Not a gamepad)"},
      {"03000000111100002222000000000000", "1111", "2222", "wheel", "", 12, 4, 1, nullptr},
      {"030000007e0500002009000000000000", "7e05", "0920", "Unknown", "", 21, 4, 1, nullptr},
      {"030000007e0500002009000000000000", "7e05", "0920", "Unknown", "", 22, 4, 1, "(Switch Pro Controller over USB)"},
      {"030000004c0500006802000000000000", "4c05", "6802", "Unknown", "", 19, 4, 1, "(Incorrectly configured PS3"},
      {"030000004c0500006802000000000000", "4c05", "6802", "Unknown", "", 0, 4, 1, nullptr},
      {"03000000aaaa0000bbbb000000000000", "aaaa", "bbbb", "Unknown", "", 12, 4, 1, "(found by GUID"},
      {"03000000cccc0000dddd000000000000", "cccc", "dddd", "Unknown", "", 12, 4, 1, "(found by VID+PID \"ccccdddd\")"},
      {"03000000111100002222000000000000", "1111", "2222", "Unknown", "", 12, 4, 1, nullptr},
  };
  // Neighbouring rows mark the edges of the built-in rules. For "7e05"/"0920", 21 buttons are kept
  // and 22 refused; for "4c05"/"6802", 19 are refused and 0 kept. The "68" exception spares a pad
  // with no controls even though its raw type, "SDLWheel", is refused in the next row.
  for (const auto& c : kCases) {
    // The button count is part of the label because some rows share raw type and GUID and differ
    // only there.
    SCOPED_TRACE(std::string(c.raw) + " " + c.guid + " " + std::to_string(c.buttons));
    Traces().clear();
    const Value r = Record(c.guid, c.vendor, c.product, "pad", c.buttons, c.axes, c.hats);
    // The type step is not run here, so the two types the blacklist reads are set by hand.
    Set(r, "__raw_type", c.raw);
    Set(r, "__simple_type", "unknown");
    RunOn(r, "__input_gamepad_set_blacklist");
    EXPECT_EQ(Flag(r, "__blacklisted"), c.trace != nullptr) << Traces();
    if (c.trace != nullptr) { EXPECT_NE(Traces().find(c.trace), std::string::npos) << Traces(); }
  }
  // The ignored-type set, skipped for one vendor.
  Set(Get(Global(), "__ignore_gamepad_types"), "ps4", true);
  // Both records have the same GUID, product and ignored simple type, so the vendor field alone
  // makes the difference: "1111" is refused and "de28" is kept.
  for (const char* vendor : {"1111", "de28"}) {
    const Value r = Record("03000000111100002222000000000000", vendor, "2222", "pad");
    Set(r, "__raw_type", "PS4Controller");
    Set(r, "__simple_type", "ps4");
    RunOn(r, "__input_gamepad_set_blacklist");
    EXPECT_EQ(Flag(r, "__blacklisted"), std::string(vendor) != "de28") << vendor;
  }
}

// The answer must equal the flag for every type listed, so Switch pads get no swap of their own:
// with the flag off, "switch" answers false just as "xbox one" does.
TEST_F(GamepadIdentification, TheAbSwapFollowsTheRegionSwapAlone) {
  for (bool swap : {false, true}) {
    Set(Global(), "__ps_region_swap", swap);
    for (const char* type : {"switch", "switch joycon left", "xbox one", "unknown"})
      EXPECT_EQ(CallScript("__input_gamepad_type_swap_ab", {type}).Truthy(), swap) << type;
  }
  // The last pass leaves the flag true in the global struct, so it is put back. A failed EXPECT
  // does not leave the function, so this line is reached even after a mismatch.
  Set(Global(), "__ps_region_swap", false);
}

}  // namespace

}  // namespace bw::game::gamepad_identification_test
