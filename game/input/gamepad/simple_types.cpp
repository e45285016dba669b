// The table from a gamepad's raw type (its detailed device family) to one of the ten simple types
// the rest of the library reasons with.

#include "game/core/routine.h"

namespace bw::game::simple_types {

// Flattens a table with one row per simple type into a struct keyed by raw type, so that a single
// lookup answers which simple type a raw type stands for. __input_gamepad_set_type reads that
// struct from the global state, so this script has to run before a pad is identified. Each call
// builds a new struct and replaces the previous one.
BW_FUNCTION(__input_global);
BW_FUNCTION(variable_struct_set);
BW_VAR(__simple_type_lookup);

BW_SCRIPT(__input_define_gamepad_types) {
  static const struct {
    const char* simple;
    std::initializer_list<const char*> raw;
  } kTable[] = {
      {"xbox one", {"XBoxOneController", "CommunityXBoxOne", "SteamControllerNeptune", "CommunityLuna",
                    "CommunityStadia", "AppleController", "CommunityLikeXBox"}},
      {"xbox 360", {"XBox360Controller", "CommunityXBox360", "CommunityDreamcast", "SteamController", "MobileTouch"}},
      {"ps5", {"PS5Controller", "CommunityPS5"}},
      {"ps4", {"PS4Controller", "XInputPS4Controller", "CommunityPS4"}},
      {"psx", {"PS3Controller", "CommunityPSX"}},
      {"switch", {"SwitchHandheld", "SwitchJoyConPair", "SwitchProController", "XInputSwitchController",
                  "SwitchInputOnlyController", "CommunityLikeSwitch", "Community8BitDo", "HIDWiiClassic",
                  "CommunitySNES", "CommunitySuperFamicom"}},
      {"switch joycon left", {"SwitchJoyConLeft", "SwitchJoyConSingle", "HIDJoyConLeft"}},
      {"switch joycon right", {"SwitchJoyConRight", "HIDJoyConRight"}},
      {"gamecube", {"CommunityGameCube"}},
      {"unknown", {"Unknown", "unknown", "SteamControllerV2", "UnknownNonSteamController", "CommunityUnknown",
                   "CommunitySteam"}},
  };
  const Value lookup = NewStruct();
  // The struct is shared, not copied, so the entries set below also appear in the global's member.
  Member(Call(__input_global), __simple_type_lookup) = lookup;
  // Keys are matched exactly, case included, hence both "Unknown" and "unknown". A raw type listed
  // in two rows would keep the later row's simple type.
  for (const auto& row : kTable)
    for (const char* raw : row.raw) Call(variable_struct_set, lookup, raw, row.simple);
}

}  // namespace bw::game::simple_types
