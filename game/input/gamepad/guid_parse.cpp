// A joystick GUID in SDL's layout taken apart into vendor and product ids (as they stand in the
// GUID, low byte first) or, for a GUID that carries part of a device name, a description key; and
// the first identification step of a gamepad record, which takes its ids from its GUID.

#include <string>

#include "game/core/routine.h"

namespace bw::game::guid_parse {

BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_string_contains);
BW_FUNCTION(__input_gamepad_guid_parse);
BW_FUNCTION(gamepad_get_description);

BW_VAR(vendor);
BW_VAR(product);
BW_VAR(description);
BW_VAR(__guid);
BW_VAR(__index);
BW_VAR(__vendor);
BW_VAR(__product);
BW_VAR(__xinput);

namespace {

// Characters from..to counting from 1; a range past the end gives only what exists.
std::string Chars(const std::string& s, size_t from, size_t to) {
  if (from > s.size()) return "";
  return s.substr(from - 1, to - from + 1);
}

}  // namespace

// Arguments: GUID, vendor-first flag, quiet flag.
BW_SCRIPT(__input_gamepad_guid_parse) {
  const char* text = Arg(0).Kind() == KIND_STRING ? Arg(0).Text() : nullptr;
  const std::string guid = text != nullptr ? text : "";
  const bool vendorFirst = Arg(1).Truthy(), quiet = Arg(2).Truthy();
  std::string v, p, d;
  const auto result = [&] {
    const Value r = NewStruct();
    Member(r, vendor) = v.c_str();
    Member(r, product) = p.c_str();
    Member(r, description) = d.c_str();
    Return(r);
  };
  if (guid == "00000000000000000000000000000000") {
    if (!quiet) Call(__input_trace, "Warning! GUID was empty");
    return result();
  }
  if (vendorFirst) {
    v = Chars(guid, 1, 4);
    p = Chars(guid, 5, 8);
    return result();
  }
  if (Chars(guid, 13, 16) != "0000") {
    d = Chars(guid, 1, 20);
    return result();
  }
  if (Chars(guid, 21, 24) != "0000") {
    if (!quiet)
      Call(__input_trace, "Warning! GUID \"", guid.c_str(),
           "\" does not fit expected pattern. VID+PID cannot be extracted");
    return result();
  }
  const std::string driver = Chars(guid, 1, 4);
  if (driver != "0300" && driver != "0500" && !quiet)
    Call(__input_trace, "Warning! GUID \"", guid.c_str(), "\" driver ID does not match expected (Found ",
         driver.c_str(), ", expect either 0300 or 0500)");
  v = Chars(guid, 9, 12);
  p = Chars(guid, 17, 20);
  result();
}

BW_SCRIPT(__input_gamepad_set_vid_pid) {
  const Value guid = Self(__guid);
  const Value legacy = Call(__input_string_contains, guid, "000000000000504944564944");
  const Value parsed = Call(__input_gamepad_guid_parse, guid, legacy, false);
  Self(__vendor) = Member(parsed, vendor).Get();
  Self(__product) = Member(parsed, product).Get();
  const Value index = Self(__index);
  Self(__xinput) = index < Value(4) && Call(gamepad_get_description, index) == Value("XInput STANDARD GAMEPAD");
}

}  // namespace bw::game::guid_parse
