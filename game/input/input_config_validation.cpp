// Start-up's check of the library's configuration values: every value that breaks its rule is
// reported in the library's error form, in a fixed order, and nothing stops at the first.

#include <cmath>

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/input_config_rules.h"

namespace bw::game::input_config_rules {

namespace {

// Scans in table order and returns the first row of that name, or null when there is none. The
// pointer leads into the caller's vector, so it holds only while that vector is neither changed
// nor destroyed.
const ConfigRow* FindRow(const std::vector<ConfigRow>& rows, const char* name) {
  for (const ConfigRow& r : rows)
    if (std::string(r.name) == name) return &r;
  return nullptr;
}

// The numeric rules below test this before they look at the number, so a string, bool or undefined
// value fails on its kind and its number field plays no part.
bool IsNumber(const ConfigValue& v) { return v.kind == ConfigValue::kNumber; }

// The other member of a pair as a number; a pair whose partner is not a number compares false.
bool PairNumber(const std::vector<ConfigRow>& rows, const ConfigRow& row, double* out) {
  // A row that names no partner takes the same way out as a partner name missing from the table: a
  // null row, and so false.
  const ConfigRow* other = row.pair != nullptr ? FindRow(rows, row.pair) : nullptr;
  // On this path *out is left as it was, so a caller must test the result before it reads the
  // number.
  if (other == nullptr || !IsNumber(other->value)) return false;
  *out = other->value.number;
  return true;
}

// Builds the tail of a report; the leading space separates it from the row's name, which is put in
// front later. %g drops needless decimals, so a bound of 1000 reads "1000" and not "1000.000000".
// It also keeps six significant digits, so a bound of 1000000 would read "1e+06".
std::string AtLeastText(double bound) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", bound);
  return std::string(" must be a number that is greater than or equal to ") + text;
}

}  // namespace

// The table that ties each configuration value to its rule. Row order is report order, so moving a
// row changes the order in which broken values are reported. The vector is built anew on each
// call, which lets the tests overwrite values in their own rows without touching anyone else's.
std::vector<ConfigRow> BuiltConfigRows() {
  using V = ConfigValue;
  // The fields go by position: name, form, value, bound, partner. Threshold rows have no use for a
  // bound but must still give 0 there, since the partner's name comes after it. That name has to
  // match the other row's name letter for letter: if it doesn't, the lookup finds nothing and the
  // row is reported whatever its number is.
  return {
      {"INPUT_PC_KEYBOARD", Form::kBool, V::Of(INPUT_PC_KEYBOARD)},
      {"INPUT_PC_MOUSE", Form::kBool, V::Of(INPUT_PC_MOUSE)},
      {"INPUT_PC_GAMEPAD", Form::kBool, V::Of(INPUT_PC_GAMEPAD)},
      {"INPUT_WINDOWS_VIBRATION", Form::kBool, V::Of(INPUT_WINDOWS_VIBRATION)},
      {"INPUT_MOBILE_GAMEPAD", Form::kBool, V::Of(INPUT_MOBILE_GAMEPAD)},
      {"INPUT_MOBILE_MOUSE", Form::kBool, V::Of(INPUT_MOBILE_MOUSE)},
      {"INPUT_MOBILE_WEB_KEYBOARD", Form::kBool, V::Of(INPUT_MOBILE_WEB_KEYBOARD)},
      {"INPUT_ANDROID_KEYBOARD", Form::kBool, V::Of(INPUT_ANDROID_KEYBOARD)},
      {"INPUT_SWITCH_KEYBOARD", Form::kBool, V::Of(INPUT_SWITCH_KEYBOARD)},
      {"INPUT_SWITCH_MOUSE", Form::kBool, V::Of(INPUT_SWITCH_MOUSE)},
      {"INPUT_SWITCH_TOUCH", Form::kBool, V::Of(INPUT_SWITCH_TOUCH)},
      {"INPUT_SWITCH_VIBRATION", Form::kBool, V::Of(INPUT_SWITCH_VIBRATION)},
      {"INPUT_PS4_VIBRATION", Form::kBool, V::Of(INPUT_PS4_VIBRATION)},
      {"INPUT_PS5_VIBRATION", Form::kBool, V::Of(INPUT_PS5_VIBRATION)},
      {"INPUT_XBOX_VIBRATION", Form::kBool, V::Of(INPUT_XBOX_VIBRATION)},
      {"INPUT_ALLOW_OUT_OF_FOCUS", Form::kBool, V::Of(INPUT_ALLOW_OUT_OF_FOCUS)},
      {"INPUT_TIMER_MILLISECONDS", Form::kBool, V::Of(INPUT_TIMER_MILLISECONDS)},
      {"INPUT_ALLOW_STEAMWORKS", Form::kBool, V::Of(INPUT_ALLOW_STEAMWORKS)},
      {"INPUT_BINDING_SCAN_TIMEOUT", Form::kAtLeast, V::Of(INPUT_BINDING_SCAN_TIMEOUT), 1000},
      {"INPUT_MAX_ALTERNATE_BINDINGS", Form::kWhole, V::Of(INPUT_MAX_ALTERNATE_BINDINGS)},
      {"INPUT_FLEXIBLE_VERB_IMPORT", Form::kBool, V::Of(INPUT_FLEXIBLE_VERB_IMPORT)},
      {"INPUT_FLEXIBLE_ALTERNATE_BINDING_IMPORT", Form::kBool, V::Of(INPUT_FLEXIBLE_ALTERNATE_BINDING_IMPORT)},
      {"INPUT_REPEAT_DEFAULT_DELAY", Form::kAtLeast, V::Of(INPUT_REPEAT_DEFAULT_DELAY), 1},
      {"INPUT_REPEAT_DEFAULT_PREDELAY", Form::kAtLeast, V::Of(INPUT_REPEAT_DEFAULT_PREDELAY), 1},
      {"INPUT_LONG_DELAY", Form::kAtLeast, V::Of(INPUT_LONG_DELAY), 1},
      {"INPUT_DOUBLE_DELAY", Form::kAtLeast, V::Of(INPUT_DOUBLE_DELAY), 1},
      {"INPUT_QUICK_BUFFER", Form::kAtLeast, V::Of(INPUT_QUICK_BUFFER), 1},
      {"INPUT_CHORD_DEFAULT_TIME", Form::kAtLeast, V::Of(INPUT_CHORD_DEFAULT_TIME), 1},
      {"INPUT_2D_CLAMP", Form::kBool, V::Of(INPUT_2D_CLAMP)},
      {"INPUT_2D_XY_AXIS_BIAS_DIAGONALS", Form::kBool, V::Of(INPUT_2D_XY_AXIS_BIAS_DIAGONALS)},
      {"INPUT_AUTO_PROFILE_FOR_KEYBOARD", Form::kProfile, V::Of(INPUT_AUTO_PROFILE_FOR_KEYBOARD)},
      {"INPUT_AUTO_PROFILE_FOR_MOUSE", Form::kProfile, V::Of(INPUT_AUTO_PROFILE_FOR_MOUSE)},
      {"INPUT_AUTO_PROFILE_FOR_GAMEPAD", Form::kProfile, V::Of(INPUT_AUTO_PROFILE_FOR_GAMEPAD)},
      {"INPUT_AUTO_PROFILE_FOR_TOUCH", Form::kProfile, V::Of(INPUT_AUTO_PROFILE_FOR_TOUCH)},
      {"INPUT_AUTO_PROFILE_FOR_MIXED", Form::kProfile, V::Of(INPUT_AUTO_PROFILE_FOR_MIXED)},
      {"INPUT_AUTO_PROFILE_FOR_MULTIDEVICE", Form::kProfile, V::Of(INPUT_AUTO_PROFILE_FOR_MULTIDEVICE)},
      {"INPUT_ASSIGN_KEYBOARD_AND_MOUSE_TOGETHER", Form::kBool, V::Of(INPUT_ASSIGN_KEYBOARD_AND_MOUSE_TOGETHER)},
      {"INPUT_ALLOW_ASYMMETRIC_DEFAULT_PROFILES", Form::kBool, V::Of(INPUT_ALLOW_ASYMMETRIC_DEFAULT_PROFILES)},
      {"INPUT_HOTSWAP_DELAY", Form::kAtLeast, V::Of(INPUT_HOTSWAP_DELAY), 1},
      {"INPUT_HOTSWAP_ON_GAMEPAD_AXIS", Form::kBool, V::Of(INPUT_HOTSWAP_ON_GAMEPAD_AXIS)},
      {"INPUT_HOTSWAP_ON_MOUSE_BUTTON", Form::kBool, V::Of(INPUT_HOTSWAP_ON_MOUSE_BUTTON)},
      {"INPUT_HOTSWAP_ON_MOUSE_MOVEMENT", Form::kBool, V::Of(INPUT_HOTSWAP_ON_MOUSE_MOVEMENT)},
      {"INPUT_HOTSWAP_AUTO_PROFILE", Form::kBool, V::Of(INPUT_HOTSWAP_AUTO_PROFILE)},
      {"INPUT_MAX_PLAYERS", Form::kWhole, V::Of(INPUT_MAX_PLAYERS)},
      {"INPUT_SDL2_REMAPPING", Form::kBool, V::Of(INPUT_SDL2_REMAPPING)},
      {"INPUT_SDL2_ALLOW_EXTERNAL", Form::kBool, V::Of(INPUT_SDL2_ALLOW_EXTERNAL)},
      {"INPUT_SDL2_DATABASE_PATH", Form::kString, V::Of(INPUT_SDL2_DATABASE_PATH)},
      {"INPUT_CONTROLLER_TYPE_PATH", Form::kString, V::Of(INPUT_CONTROLLER_TYPE_PATH)},
      {"INPUT_BLACKLIST_PATH", Form::kString, V::Of(INPUT_BLACKLIST_PATH)},
      {"INPUT_ANDROID_KEYBOARD_ALLOWED", Form::kBool, V::Of(INPUT_ANDROID_KEYBOARD_ALLOWED)},
      {"INPUT_SWITCH_KEYBOARD_ALLOWED", Form::kBool, V::Of(INPUT_SWITCH_KEYBOARD_ALLOWED)},
      {"INPUT_MERGE_CONTROL_KEYS", Form::kBool, V::Of(INPUT_MERGE_CONTROL_KEYS)},
      {"INPUT_MOUSE_ALLOW_SCANNING", Form::kBool, V::Of(INPUT_MOUSE_ALLOW_SCANNING)},
      {"INPUT_MOUSE_MOVE_DEADZONE", Form::kAtLeast, V::Of(INPUT_MOUSE_MOVE_DEADZONE), 0},
      {"INPUT_MOUSE_ALLOW_VIRTUAL_BUTTONS", Form::kBool, V::Of(INPUT_MOUSE_ALLOW_VIRTUAL_BUTTONS)},
      {"INPUT_MAX_TOUCHPOINTS", Form::kWhole, V::Of(INPUT_MAX_TOUCHPOINTS)},
      {"INPUT_TOUCH_EDGE_DEADZONE", Form::kAtLeast, V::Of(INPUT_TOUCH_EDGE_DEADZONE), 0},
      {"INPUT_TOUCH_HISTORY_FRAMES", Form::kWhole, V::Of(INPUT_TOUCH_HISTORY_FRAMES)},
      {"INPUT_VIRTUAL_BUTTON_MIN_THRESHOLD", Form::kVirtualMinimum, V::Of(INPUT_VIRTUAL_BUTTON_MIN_THRESHOLD), 0,
       "INPUT_VIRTUAL_BUTTON_MAX_THRESHOLD"},
      {"INPUT_VIRTUAL_BUTTON_MAX_THRESHOLD", Form::kVirtualMaximum, V::Of(INPUT_VIRTUAL_BUTTON_MAX_THRESHOLD), 0,
       "INPUT_VIRTUAL_BUTTON_MIN_THRESHOLD"},
      {"INPUT_VIRTUAL_KEYBOARD_PREDICTIVE_TEXT_ENABLED", Form::kBool, V::Of(INPUT_VIRTUAL_KEYBOARD_PREDICTIVE_TEXT_ENABLED)},
      {"INPUT_DEFAULT_AXIS_MIN_THRESHOLD", Form::kPairMinimum, V::Of(INPUT_DEFAULT_AXIS_MIN_THRESHOLD), 0,
       "INPUT_DEFAULT_AXIS_MAX_THRESHOLD"},
      {"INPUT_DEFAULT_AXIS_MAX_THRESHOLD", Form::kPairMaximum, V::Of(INPUT_DEFAULT_AXIS_MAX_THRESHOLD), 0,
       "INPUT_DEFAULT_AXIS_MIN_THRESHOLD"},
      {"INPUT_DEFAULT_TRIGGER_MIN_THRESHOLD", Form::kPairMinimum, V::Of(INPUT_DEFAULT_TRIGGER_MIN_THRESHOLD), 0,
       "INPUT_DEFAULT_TRIGGER_MAX_THRESHOLD"},
      {"INPUT_DEFAULT_TRIGGER_MAX_THRESHOLD", Form::kPairMaximum, V::Of(INPUT_DEFAULT_TRIGGER_MAX_THRESHOLD), 0,
       "INPUT_DEFAULT_TRIGGER_MIN_THRESHOLD"},
      {"INPUT_ANDROID_GAMEPAD_ENUMERATION_INTERVAL", Form::kAtLeast, V::Of(INPUT_ANDROID_GAMEPAD_ENUMERATION_INTERVAL), 1},
      {"INPUT_SWITCH_SWAP_AB", Form::kBool, V::Of(INPUT_SWITCH_SWAP_AB)},
      {"INPUT_PS_REGION_SWAP_CONFIRM", Form::kBool, V::Of(INPUT_PS_REGION_SWAP_CONFIRM)},
      {"INPUT_SWITCH_HORIZONTAL_HOLDTYPE", Form::kBool, V::Of(INPUT_SWITCH_HORIZONTAL_HOLDTYPE)},
      {"INPUT_SWITCH_JOYCON_MOTION_RIGHT_HAND", Form::kBool, V::Of(INPUT_SWITCH_JOYCON_MOTION_RIGHT_HAND)},
      {"INPUT_GYRO_DEFAULT_SENSITIVITY_X", Form::kNumber, V::Of(INPUT_GYRO_DEFAULT_SENSITIVITY_X)},
      {"INPUT_GYRO_DEFAULT_SENSITIVITY_Y", Form::kNumber, V::Of(INPUT_GYRO_DEFAULT_SENSITIVITY_Y)},
      {"INPUT_CURSOR_VERB_UP", Form::kString, V::Of(INPUT_CURSOR_VERB_UP)},
      {"INPUT_CURSOR_VERB_DOWN", Form::kString, V::Of(INPUT_CURSOR_VERB_DOWN)},
      {"INPUT_CURSOR_VERB_LEFT", Form::kString, V::Of(INPUT_CURSOR_VERB_LEFT)},
      {"INPUT_CURSOR_VERB_RIGHT", Form::kString, V::Of(INPUT_CURSOR_VERB_RIGHT)},
      {"INPUT_CURSOR_START_SPEED", Form::kPositive, V::Of(INPUT_CURSOR_START_SPEED)},
      {"INPUT_CURSOR_EXPONENT", Form::kNumber, V::Of(INPUT_CURSOR_EXPONENT)},
      {"INPUT_VIBRATION_DEFAULT_STRENGTH", Form::kUnit, V::Of(INPUT_VIBRATION_DEFAULT_STRENGTH)},
      {"INPUT_VIBRATION_JOYCON_STRENGTH", Form::kUnit, V::Of(INPUT_VIBRATION_JOYCON_STRENGTH)},
      {"INPUT_TRIGGER_EFFECT_DEFAULT_STRENGTH", Form::kUnit, V::Of(INPUT_TRIGGER_EFFECT_DEFAULT_STRENGTH)},
  };
}

// Judges the rows one by one and returns one text for each broken rule, in row order; an empty
// result means that all rows keep theirs. It takes the whole table, not single rows, because a
// threshold is judged against its partner's current value.
std::vector<std::string> InputConfigReports(const std::vector<ConfigRow>& rows) {
  std::vector<std::string> reports;
  for (const ConfigRow& row : rows) {
    const ConfigValue& v = row.value;
    // Read before the kind is known, so n means something only in a case that has first passed
    // IsNumber.
    const double n = v.number;
    // Filled by PairNumber when it succeeds. The pair cases therefore call it to the left of the
    // comparison that uses other; swapping the two would compare against this 0.
    double other = 0;
    // Starts as true, so a form without a case in the switch below would be accepted silently. A
    // new form needs its own case.
    bool ok = true;
    std::string text;
    switch (row.form) {
      case Form::kBool:
        // The kind decides, not truthiness: the number 1 is reported here even though it could
        // pass for true.
        ok = v.kind == ConfigValue::kBool;
        text = " must be either <true> or <false>";
        break;
      case Form::kAtLeast:
        // The bound itself is allowed: with a bound of 1000, 1000 passes and 999 is reported. A
        // NaN compares false and is reported too.
        ok = IsNumber(v) && n >= row.bound;
        text = AtLeastText(row.bound);
        break;
      case Form::kWhole:
        // The floor comparison rejects fractions: 1.5 has the floor 1, which differs from it. 0
        // equals its own floor and is stopped by the lower limit instead.
        ok = IsNumber(v) && n >= 1 && n == std::floor(n);
        text = " must be an integer that is greater than or equal to 1";
        break;
      case Form::kProfile:
        // Undefined is a legal setting here, not a missing one. The test is the same as for
        // kString; the separate form exists for the text, which tells what undefined means for a
        // profile.
        ok = v.kind == ConfigValue::kString || v.kind == ConfigValue::kUndefined;
        text = " must be a string (or <undefined> if the profile is to be unavailable)";
        break;
      case Form::kString:
        ok = v.kind == ConfigValue::kString || v.kind == ConfigValue::kUndefined;
        text = " must be a string or <undefined>";
        break;
      case Form::kNumber:
        ok = IsNumber(v);
        text = " must be a number";
        break;
      case Form::kUnit:
        // Both ends belong to the range, so 0 and 1 pass and 1.01 is reported.
        ok = IsNumber(v) && n >= 0 && n <= 1;
        text = " must be a number between 0.0 and 1.0 (inclusive)";
        break;
      case Form::kPositive:
        // Strict, unlike kAtLeast: 0 itself is reported.
        ok = IsNumber(v) && n > 0;
        text = " must be a number that is greater than 0";
        break;
      case Form::kPairMinimum:
        // The minimum must lie strictly below its partner, so two equal thresholds break the rule
        // on both rows. Raising the minimum above the maximum likewise gives two reports, one from
        // each row, although one value was changed.
        ok = IsNumber(v) && n >= 0 && PairNumber(rows, row, &other) && n < other;
        text = std::string(" must be a number greater than or equal to 0, and lesser than ") + row.pair;
        break;
      case Form::kPairMaximum:
        // Only the upper limit of 1 is tested on this side. That the maximum is above 0 follows
        // when the minimum's own row passes, because that row demands at least 0 and this one
        // demands more than the minimum.
        ok = IsNumber(v) && n <= 1 && PairNumber(rows, row, &other) && n > other;
        text = std::string(" must be a number less than or equal to 1, and greater than ") + row.pair;
        break;
      case Form::kVirtualMinimum:
        // The same test as kPairMinimum, kept as its own form because the wording differs: "less
        // than" here, "lesser than" there. The tests compare these texts exactly.
        ok = IsNumber(v) && n >= 0 && PairNumber(rows, row, &other) && n < other;
        text = std::string(" must be a number greater than or equal to 0, and less than ") + row.pair;
        break;
      case Form::kVirtualMaximum:
        // Unlike kPairMaximum there is no upper limit of 1, so large values such as 50 are judged
        // against the partner alone.
        ok = IsNumber(v) && n >= 0 && PairNumber(rows, row, &other) && n > other;
        text = std::string(" must be a number greater than or equal to 0, and greater than ") + row.pair;
        break;
    }
    // The text was built whether or not the rule holds; it is used only here. Name and text join
    // without a separator because each text begins with a space.
    if (!ok) reports.push_back(row.name + text);
  }
  return reports;
}

}  // namespace bw::game::input_config_rules

namespace bw::game::input_config_validation {

BW_FUNCTION(__input_error);

// Ties the rules to the running game: the table of built values goes through the checker, and each
// resulting text goes to the library's error script.
BW_SCRIPT(__input_validate_macros) {
  // The range expression is evaluated once, so all rows have been judged before the first text is
  // handed on. The table is a temporary that may be gone by the time the loop body runs, which
  // does no harm because the reports are strings of their own.
  for (const std::string& report : input_config_rules::InputConfigReports(input_config_rules::BuiltConfigRows()))
    Call(__input_error, report.c_str());
}

}  // namespace bw::game::input_config_validation
