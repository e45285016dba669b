// Built-in layouts for particular controllers, used in place of their database definition: the
// rules by raw type (some also test the ids, the guessed flag or the desktop flag), then one rule
// for a wireless pad recognised by its ids, button count and live axis readings. Answers true when
// a rule made its layout, which ends the mapping step.

#include <initializer_list>
#include <tuple>

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::mapping_overrides {

using gamepad::GamepadSelf;
using input_records::CallOn;

// Checks the gamepad against a run of hand-written layouts and builds the first one that matches.
// Each block calls rule, which traces a message and sets the answer to true, then fills in records
// through Layout and returns, so at most one layout is made. Layout turns the database's control
// names into controls and passes them to the gamepad's own __set_mapping, while shared groups such
// as the hat d-pad come from other methods of the gamepad. If no block matches, the answer is
// false and no record has been made.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(gamepad_axis_value);

BW_VAR(__global);
BW_VAR(__on_desktop);
BW_VAR(__sdl2_look_up_table);
BW_VAR(__index);
BW_VAR(__raw_type);
BW_VAR(__guessed_type);
BW_VAR(__vendor);
BW_VAR(__product);
BW_VAR(__button_count);
BW_VAR(__stadia_trigger_test);
BW_VAR(__clamp_positive);
BW_VAR(__extended_range);
BW_VAR(__limited_range);
BW_VAR(__reverse);
BW_VAR(__raw_negative);
BW_VAR(__raw_positive);

BW_VAR(__set_mapping);
BW_VAR(__set_face_button_mapping);
BW_VAR(__set_dpad_hat_mapping);
BW_VAR(__set_thumbstick_axis_mapping);
BW_VAR(__set_dpad_and_thumbstick_mapping);

namespace {

// One record of a layout: its database name, then b (button, kind 0), a (axis, kind 1) or n (no
// input: kind undefined) and the raw number.
struct Slot {
  const char* name;
  char kind;
  int raw;
};

// Shorthand for the rules: it holds the frame, the gamepad and the name table, so a rule can be
// written as names and numbers. The frame is held by reference, so a Layout must not outlive the
// script call that made it.
class Layout {
 public:
  explicit Layout(RoutineFrame& f) : f_(f), me_(GamepadSelf(f)), names_(f.Member(f.Self(__global), __sdl2_look_up_table)) {}
  Value Make(const Slot& s) {
    // The name must be spelt as in the look-up table; an unknown one gives an undefined control,
    // and nothing here would trace it.
    const Value control = f_.Call(variable_struct_get, names_, s.name);
    // A letter other than b or a leaves the kind undefined, while the raw number is still passed
    // on.
    const Value kind = s.kind == 'b' ? Value(0) : s.kind == 'a' ? Value(1) : Value();
    return CallOn(me_, __set_mapping, control, s.raw, kind, s.name);
  }
  // A record without a raw number, of the given kind: the caller sets its halves.
  Value Make(const Slot& s, int kind) {
    // Only the name of the slot is used; its letter and raw number are ignored in favour of the
    // kind argument and an undefined raw number.
    return CallOn(me_, __set_mapping, f_.Call(variable_struct_get, names_, s.name), Value(), kind, s.name);
  }
  // Takes a list in double braces and returns nothing. A slot in single braces picks the overload
  // that returns its record, which is the one to use when a flag must be set on it.
  void Make(std::initializer_list<Slot> slots) {
    for (const Slot& s : slots) Make(s);
  }
  void Call(VariableName& method) { CallOn(me_, method); }
  // Each rule that calls this passes true and then makes rightx and righty itself, because its
  // right stick sits on other inputs.
  void Sticks(bool leftOnly) { CallOn(me_, __set_thumbstick_axis_mapping, leftOnly); }

 private:
  RoutineFrame& f_;
  Value me_;
  Value names_;
};

}  // namespace

BW_SCRIPT(__input_gamepad_set_mapping_override) {
  const Value raw = Self(__raw_type);
  // Both ids are joined as text with the vendor first, and the rules compare the joined string.
  const Value ids = Self(__vendor) + Self(__product);
  const bool guessed = Self(__guessed_type).Truthy();
  const bool desktop = Member(Self(__global), __on_desktop).Truthy();
  Layout l(*this);
  // Sets the script's answer but does not leave the script: the block goes on to make its records,
  // and its plain return then carries the true set here.
  const auto rule = [&](const char* message) {
    Call(__input_trace, message);
    Return(true);
  };
  if (raw == Value("CommunityStadia")) {
    rule("Setting default Stadia controller mapping");
    l.Call(__set_face_button_mapping);
    l.Make({{"leftshoulder", 'b', 4}, {"rightshoulder", 'b', 5}, {"leftstick", 'b', 6}, {"rightstick", 'b', 7},
            {"back", 'b', 8}, {"start", 'b', 9}, {"guide", 'b', 10}, {"misc1", 'b', 14}});
    l.Call(__set_dpad_hat_mapping);
    l.Sticks(true);
    // Set by this rule alone. The triggers are made as buttons here, the right one on 11 and the
    // left one on 12.
    Self(__stadia_trigger_test) = true;
    l.Make({{"righttrigger", 'b', 11}, {"lefttrigger", 'b', 12}, {"rightx", 'a', 3}, {"righty", 'a', 4}});
    return;
  }
  // The raw type alone is not enough. An adapter with other ids matches none of the raw type rules
  // and goes on to the wireless test at the end.
  if (raw == Value("CommunityGameCube") && ids == Value("3412adbe")) {
    rule("Setting GameCube adapter slot to alternate mapping");
    l.Make({{"a", 'b', 0}, {"x", 'b', 1}, {"b", 'b', 2}, {"y", 'b', 3}, {"rightshoulder", 'b', 4}, {"dpup", 'b', 8},
            {"dpdown", 'b', 9}, {"dpleft", 'b', 10}, {"dpright", 'b', 11}});
    l.Sticks(true);
    l.Make({{"rightx", 'a', 3}, {"righty", 'a', 4}});
    Member(l.Make({"lefttrigger", 'a', 2}), __clamp_positive) = true;
    Member(l.Make({"righttrigger", 'a', 5}), __clamp_positive) = true;
    return;
  }
  // A type that was only guessed does not get this layout and is left to the later mapping
  // sources.
  if (raw == Value("AppleController") && !guessed) {
    rule("Setting MFi controller mapping");
    l.Make({{"dpleft", 'b', 0}, {"dpdown", 'b', 1}, {"dpright", 'b', 2}, {"dpup", 'b', 3}, {"a", 'b', 4},
            {"b", 'b', 5}, {"x", 'b', 6}, {"y", 'b', 7}, {"leftshoulder", 'b', 8}, {"rightshoulder", 'b', 9},
            {"rightstick", 'b', 10}, {"leftstick", 'b', 11}, {"back", 'b', 13}, {"start", 'b', 14},
            {"leftx", 'a', 0}, {"rightx", 'a', 2}, {"lefttrigger", 'n', 0}, {"righttrigger", 'n', 0}});
    Member(l.Make({"lefty", 'a', 1}), __reverse) = true;
    Member(l.Make({"righty", 'a', 3}), __reverse) = true;
    l.Make({"guide", 'b', 12});
    return;
  }
  if (raw == Value("CommunityN64") && Self(__guessed_type).Get() != Value(true) && ids == Value("63257505")) {
    rule("Overriding mapping to N64");
    l.Make({{"a", 'b', 1}, {"b", 'b', 2}, {"start", 'b', 12}, {"leftshoulder", 'b', 4}, {"rightshoulder", 'b', 5},
            {"lefttrigger", 'b', 6}, {"righttrigger", 'b', 7}});
    l.Call(__set_dpad_hat_mapping);
    l.Sticks(true);
    // The right stick read from two buttons per axis.
    for (const auto& [name, negative, positive] : {std::tuple{"rightx", 3, 8}, std::tuple{"righty", 9, 0}}) {
      // Kind 4 is what the database translation gives a split control fed by buttons, so the
      // record has the same form as one made from "-rightx:b3" and "+rightx:b8".
      const Value entry = l.Make({name, 'n', 0}, 4);
      Member(entry, __raw_negative) = negative;
      Member(entry, __raw_positive) = positive;
    }
    return;
  }
  if (raw == Value("CommunityAnnePro") && desktop) {
    rule("Overriding mapping to Obins Anne Pro 2");
    // The triggers take axes 0 and 1, which other layouts give to the left stick; here leftx is on
    // axis 3 and no other stick axis is made.
    Member(l.Make({"lefttrigger", 'a', 0}), __extended_range) = true;
    Member(l.Make({"righttrigger", 'a', 1}), __extended_range) = true;
    l.Make({{"leftx", 'a', 3}, {"leftshoulder", 'b', 0}, {"back", 'b', 1}, {"dpleft", 'b', 2}, {"dpup", 'b', 3},
            {"dpdown", 'b', 4}, {"dpright", 'b', 5}, {"rightshoulder", 'b', 6}, {"start", 'b', 7}, {"b", 'b', 8},
            {"y", 'b', 9}, {"a", 'b', 10}, {"x", 'b', 11}});
    return;
  }
  if (raw == Value("CommunityNeoGeoMini") && !guessed) {
    rule("Overriding mapping to NeoGeo Mini");
    l.Make({{"a", 'b', 1}, {"b", 'b', 0}, {"x", 'b', 2}, {"y", 'b', 3}, {"back", 'b', 8}, {"start", 'b', 9}});
    l.Call(__set_dpad_hat_mapping);
    return;
  }
  if (raw == Value("HIDJoyConLeft")) {
    rule("Overriding mapping to Joy-Con Left");
    l.Make({{"a", 'b', 9}, {"b", 'b', 8}, {"x", 'b', 7}, {"y", 'b', 10}, {"leftshoulder", 'b', 2},
            {"rightshoulder", 'b', 4}, {"back", 'b', 5}, {"start", 'b', 0}, {"leftstick", 'b', 6}});
    // The stick's axes are crossed: leftx reads axis 1 and lefty reads axis 0, with lefty
    // reversed.
    Member(l.Make({"leftx", 'a', 1}), __limited_range) = true;
    const Value lefty = l.Make({"lefty", 'a', 0});
    Member(lefty, __limited_range) = true;
    Member(lefty, __reverse) = true;
    return;
  }
  if (raw == Value("HIDJoyConRight")) {
    rule("Overriding mapping to Joy-Con Right");
    l.Make({{"a", 'b', 1}, {"b", 'b', 2}, {"x", 'b', 0}, {"y", 'b', 3}, {"back", 'b', 9}, {"start", 'b', 8},
            {"leftshoulder", 'b', 4}, {"rightshoulder", 'b', 6}, {"leftstick", 'b', 10}});
    // Crossed in the same way as the left Joy-Con, but here leftx is the reversed one. Exchanging
    // the two flags would turn both directions round.
    const Value leftx = l.Make({"leftx", 'a', 1});
    Member(leftx, __limited_range) = true;
    Member(leftx, __reverse) = true;
    Member(l.Make({"lefty", 'a', 0}), __limited_range) = true;
    return;
  }
  if (raw == Value("HIDAtariVCSClassic")) {
    rule("Overriding mapping to Atari VCS Classic");
    l.Make({{"a", 'b', 0}, {"b", 'b', 1}, {"back", 'b', 2}, {"start", 'b', 3}});
    l.Call(__set_dpad_hat_mapping);
    l.Make({"guide", 'b', 4});
    return;
  }
  if (raw == Value("HIDWiiRemote")) {
    rule("Overriding mapping to Wii Remote");
    l.Make({{"dpleft", 'b', 5}, {"dpdown", 'b', 6}, {"dpup", 'b', 7}, {"dpright", 'b', 8}, {"a", 'b', 9},
            {"b", 'b', 10}, {"leftshoulder", 'b', 0}, {"lefttrigger", 'b', 1}, {"back", 'b', 4}, {"start", 'b', 3},
            {"guide", 'b', 2}});
    return;
  }
  if (raw == Value("HIDWiiClassic")) {
    rule("Overriding mapping to Wii Classic");
    // The d-pad is four plain buttons here, so the hat method is not called. Down is 14 and right
    // is 13, so the numbers do not follow the listed order.
    l.Make({{"dpup", 'b', 11}, {"dpleft", 'b', 12}, {"dpdown", 'b', 14}, {"dpright", 'b', 13}, {"a", 'b', 1},
            {"b", 'b', 0}, {"x", 'b', 3}, {"y", 'b', 2}, {"leftshoulder", 'b', 4}, {"rightshoulder", 'b', 5},
            {"lefttrigger", 'b', 6}, {"righttrigger", 'b', 7}, {"back", 'b', 10}, {"start", 'b', 9},
            {"guide", 'b', 8}});
    return;
  }
  if (raw == Value("CommunityLikeSwitch") && ids == Value("00000000")) {
    rule("Setting PowerA Switch controller mapping");
    l.Call(__set_face_button_mapping);
    // One method covers the d-pad and the sticks together, so this rule calls neither the hat
    // method nor Sticks.
    l.Call(__set_dpad_and_thumbstick_mapping);
    l.Make({{"leftshoulder", 'b', 4}, {"rightshoulder", 'b', 5}, {"lefttrigger", 'b', 6}, {"righttrigger", 'b', 7},
            {"back", 'b', 8}, {"start", 'b', 9}, {"guide", 'b', 12}, {"misc1", 'b', 13}, {"leftstick", 'b', 10},
            {"rightstick", 'b', 11}});
    return;
  }

  // The wireless pad whose triggers cannot be read.
  const Value index = Self(__index);
  // The raw type plays no part here. The first pair of ids is enough by itself; the second also
  // needs 17 buttons and two pairs of axes with exactly equal readings. Those readings are taken
  // when the mapping is made, so the answer depends on the state of the pad then: axes 1 and 2
  // both at 0 pass, 0 and 0.5 do not.
  const bool wireless =
      ids == Value("5e04e002") ||
      (ids == Value("5e04fd02") && Call(gamepad_axis_value, index, 1) == Call(gamepad_axis_value, index, 2) &&
       Call(gamepad_axis_value, index, 4) == Call(gamepad_axis_value, index, 5) && Self(__button_count).Get() == Value(17));
  // Nothing has been written to the gamepad by this point, so the caller can go on to the
  // definition or the runner's mapping.
  if (!wireless) return Return(false);
  rule("Setting Xbox One Wireless controller to alternate mapping. Trigger data unavailable.");
  l.Make({{"a", 'b', 0}, {"b", 'b', 1}, {"x", 'b', 3}, {"y", 'b', 4}, {"leftshoulder", 'b', 6},
          {"rightshoulder", 'b', 7}, {"back", 'b', 15}, {"start", 'b', 11}, {"leftstick", 'b', 13},
          {"rightstick", 'b', 14}});
  l.Sticks(true);
  l.Make({{"rightx", 'a', 3}, {"righty", 'a', 4}});
  l.Call(__set_dpad_hat_mapping);
  // The triggers still get records, but with an undefined kind. The guide on 16 is the last of 17
  // buttons counted from 0.
  l.Make({{"lefttrigger", 'n', 0}, {"righttrigger", 'n', 0}, {"guide", 'b', 16}});
}

}  // namespace bw::game::mapping_overrides
