// The fifth identification step: whether a device the runner reports as a gamepad is one the
// library must not use (no controls, not a gamepad, a few pads known to misreport, a type Steam
// Input ignores, or an entry of the blacklist file).

#include "game/core/routine.h"

namespace bw::game::blacklisting {

// Runs with a gamepad's struct as self and marks it through __blacklisted when a rule matches. The
// built-in rules come first, then those the blacklist CSV put into __blacklist_dictionary, and the
// first match ends the script, so a device gets one trace at most. The identity fields, types and
// control counts must already be filled in, and the CSV loaded, before it runs.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_string_contains);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(string);
BW_FUNCTION(string_copy);
BW_FUNCTION(string_lower);
BW_FUNCTION(string_replace_all);
BW_FUNCTION(string_pos);
BW_FUNCTION(gamepad_get_description);

BW_VAR(__on_desktop);
BW_VAR(__ignore_gamepad_types);
BW_VAR(__blacklist_dictionary);
BW_VAR(__index);
BW_VAR(__guid);
BW_VAR(__vendor);
BW_VAR(__product);
BW_VAR(__raw_type);
BW_VAR(__simple_type);
BW_VAR(__button_count);
BW_VAR(__axis_count);
BW_VAR(__hat_count);
BW_VAR(__blacklisted);

BW_SCRIPT(__input_gamepad_set_blacklist) {
  const Value g = Call(__input_global);
  // Off the desktop no rule applies, and the flag keeps whatever value it had.
  if (!Member(g, __on_desktop).Truthy()) return;
  const Value index = Self(__index), guid = Self(__guid), vendor = Self(__vendor), product = Self(__product);
  const Value buttons = Self(__button_count), axes = Self(__axis_count), hats = Self(__hat_count);
  // This exemption stands before every rule, even the one for devices without controls. String
  // positions count from 1, so the test reads the 29th and 30th characters of the GUID, and it
  // needs both vendor and product to be known.
  if (vendor != Value("") && product != Value("") && Call(string_copy, guid, 29, 2) == Value("68")) return;
  // Only ever sets the flag to true; a device that passes all rules is not reset to false here.
  const auto blacklist = [&](auto... trace) {
    Call(__input_trace, trace...);
    Self(__blacklisted) = true;
  };
  if (axes == Value(0) && buttons == Value(0) && hats == Value(0))
    return blacklist("Warning! Controller ", index, " (VID+PID \"", vendor + product, "\") __blacklisted: no button or axis");
  if (Call(__input_string_contains, Self(__raw_type).Get(), "Wheel", "Flightstick", "Throttle", "Guitar", "Drumkit",
           "Dancepad", "Skateboard")
          .Truthy())
    return blacklist("Warning! Device ", index, " is blacklisted (Not a gamepad)");
  // The description loses its capitals and spaces but the file's words are compared as written, so
  // an entry has to be lower case and without spaces to match: "Racing Wheel" is searched as
  // "racingwheel".
  const Value description =
      Call(string_replace_all, Call(string_lower, Call(gamepad_get_description, index)), " ", "");
  // Exactly 21 buttons still passes; 22 or more is refused.
  if (vendor == Value("7e05") && product == Value("0920") && buttons > Value(21))
    return blacklist("Warning! Controller ", index, " is blacklisted (Switch Pro Controller over USB)");
  // Only these two layouts are refused, 4 axes with 19 buttons or 8 axes with none; the same
  // device with other counts goes on to the later rules.
  if (vendor == Value("4c05") && product == Value("6802") &&
      ((axes == Value(4) && buttons == Value(19)) || (axes == Value(8) && buttons == Value(0))))
    return blacklist("Warning! Controller ", index, " is blacklisted (Incorrectly configured PS3 controller)");
  const Value simple = Self(__simple_type);
  // Vendor "de28" is exempt from the ignored types, but not from the file's rules below.
  if (vendor != Value("de28") && Call(variable_struct_exists, Member(g, __ignore_gamepad_types).Get(), simple).Truthy())
    return blacklist("Warning! Controller type is blacklisted by Steam Input (\"", simple, "\")");
  const Value section = Call(variable_struct_get, Member(g, __blacklist_dictionary).Get(), "windows");
  // Without a "windows" section, as after a missing or empty file, there is nothing more to check.
  if (!Call(is_struct, section).Truthy()) return;
  const Value guids = Call(variable_struct_get, section, "guid");
  const Value ids = Call(variable_struct_get, section, "vid+pid");
  const Value words = Call(variable_struct_get, section, "description contains");
  if (Call(is_struct, guids).Truthy() && Call(variable_struct_exists, guids, guid).Truthy())
    return blacklist("Warning! Controller is blacklisted (found by GUID \"", guid, "\")");
  // The key is vendor and product joined with nothing between: "7e05" and "0920" are looked up as
  // "7e050920". The CSV must spell it the same way.
  if (Call(is_struct, ids).Truthy() &&
      Call(variable_struct_exists, ids, Call(string, vendor) + Call(string, product)).Truthy())
    return blacklist("Warning! Controller is blacklisted (found by VID+PID \"", vendor, product, "\")");
  if (Call(is_array, words).Truthy()) {
    const int n = Call(array_length, words).Int();
    for (int i = 0; i < n; ++i) {
      const Value word = words[i];
      // The position counts from 1 and is 0 when the word is absent, so a match at the very start
      // also counts.
      if (Call(string_pos, word, description) > Value(0))
        return blacklist("Warning! Controller is blacklisted (banned substring \"", word, "\" found in description)");
    }
  }
}

}  // namespace bw::game::blacklisting
