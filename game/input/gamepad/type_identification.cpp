// The fourth identification step: a gamepad's raw type from the first source that applies (the
// XInput flag, the controller type table by vendor and product, keyword rules over the
// description), a few pads recognised by their ids and counts, and the simple type the raw type
// stands for.

#include <string>

#include "game/core/routine.h"

namespace bw::game::type_identification {

// Runs on a gamepad record whose index, ids, counts, GUID and description are already filled in,
// and writes its raw type, guessed flag and simple type. A first choice of raw type comes from the
// flag, the table or the keywords. A chain of special cases may then replace it, and only the
// final raw type is looked up in the table built by __input_define_gamepad_types. The order
// matters, since each stage reads what the one before it stored.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_string_contains);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(string_lower);
BW_FUNCTION(gamepad_get_description);
BW_FUNCTION(gamepad_get_guid);

BW_VAR(__raw_type_dictionary);
BW_VAR(__simple_type_lookup);
BW_VAR(__on_desktop);
BW_VAR(__index);
BW_VAR(__description);
BW_VAR(__guid);
BW_VAR(__xinput);
BW_VAR(__vendor);
BW_VAR(__product);
BW_VAR(__button_count);
BW_VAR(__axis_count);
BW_VAR(__hat_count);
BW_VAR(__raw_type);
BW_VAR(__guessed_type);
BW_VAR(__simple_type);

namespace {

// One word found anywhere in the text is enough, even inside a longer word. The comparison is
// case-sensitive, so callers pass lower-cased text and lower-case words.
bool Has(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (text.find(w) != std::string::npos) return true;
  return false;
}

// The keyword rules over the lower-cased description, first match wins.
std::string FromDescription(const std::string& d) {
  if (Has(d, {"neogeo"})) return "CommunityNeoGeo";
  if (Has(d, {"8bitdo"})) {
    // "zero 2" is excluded because it also contains "zero": "8bitdo zero 2" falls through to
    // Community8BitDo, while "8bitdo zero" becomes CommunityLikeXBox.
    if (Has(d, {"xbox", "ultimate", "zero", "2c"}) && !Has(d, {"zero 2"})) return "CommunityLikeXBox";
    // The leading space ties the model to the start of a word, so "8bitdo m30" matches and "8bitdo
    // sn30" does not.
    if (Has(d, {" s30", " m30"})) return "CommunitySaturn";
    if (Has(d, {" p30"})) return "CommunityPSX";
    if (Has(d, {" n64"})) return "CommunityN64";
    return "Community8BitDo";
  }
  if (Has(d, {"snes"})) return "CommunitySNES";
  if (Has(d, {"retroid", "odin", "sfc"})) return "CommunitySuperFamicom";
  if (Has(d, {"saturn"})) return "CommunitySaturn";
  if (Has(d, {"stadia"})) return "CommunityStadia";
  if (Has(d, {"luna", "amazon game"})) return "CommunityLuna";
  if (Has(d, {"ouya"})) return "CommunityOuya";
  if (Has(d, {"steam"})) return "SteamController";
  if (Has(d, {"ps5", "dualsense", "backbone one playstation"})) return "PS5Controller";
  // This rule and the PS5 rule must stay above the general PlayStation rule, whose words are
  // contained in theirs: "dualshock 4" gives CommunityPS4, "dualshock 3" goes on to CommunityPSX.
  if (Has(d, {"ps4", "dualshock 4", "sony interactive entertainment wireless controller"})) return "CommunityPS4";
  if (Has(d, {"playstation", "ps1", "ps2", "ps3", "dualshock"})) return "CommunityPSX";
  // Tested before the Switch words, since a "wired fight pad pro for nintendo switch" would match
  // those as well.
  if (Has(d, {"gamecube", "wired fight pad pro for nintendo", "core (plus) wired"})) return "CommunityGameCube";
  if (Has(d, {"for switch", "for nintendo switch", "switch controller", "switch pro", "lic pro", "mobapad", "wii"}))
    return "CommunityLikeSwitch";
  if (Has(d, {"joy-con (l/r)"})) return "SwitchJoyConPair";
  if (Has(d, {"joy-con (l)", "left joy-con"})) return "SwitchJoyConLeft";
  if (Has(d, {"joy-con (r)", "right joy-con"})) return "SwitchJoyConRight";
  if (Has(d, {"xbox elite", "xbox wireless", "xbox one", "xbox bluetooth"})) return "CommunityXBoxOne";
  if (Has(d, {"xbox 360", "xbox360", "logitech gamepad f"})) return "CommunityXBox360";
  // The bare "xbox" catches what the two more specific rules above left over. Placed earlier, it
  // would hide them.
  if (Has(d, {"xbox"})) return "CommunityLikeXBox";
  if (Has(d, {"nimbus", "horipad ultimate", "mfi"})) return "AppleController";
  if (Has(d, {"throttle", "flight quadrant"})) return "SDLThrottle";
  // General words such as "flight" or "sim" count only together with a control word like "stick"
  // or "yoke". The wheel rule below pairs its words in the same way.
  if (Has(d, {"flightstick", "hotas"}) || (Has(d, {"flight", "sim", "eclipse"}) && Has(d, {"stick", "yoke", "rudder"})))
    return "SDLFlightstick";
  if (Has(d, {"driving force", "momo force", "openffboard"}) ||
      (Has(d, {"wheel"}) && Has(d, {"racing", "steering", "base", "feedback"})))
    return "SDLWheel";
  return "Unknown";
}

// The device kind, appended to a raw type that came from the description.
const char* Suffix(const std::string& d) {
  // The first match wins here too. "xbox 360 guitar" ends up as CommunityXBox360Guitar.
  if (Has(d, {"drum"})) return "Drumkit";
  if (Has(d, {"guitar", " fender "})) return "Guitar";
  if (Has(d, {"skateboard"})) return "Skateboard";
  if (Has(d, {"ddr", "dance"}) && !Has(d, {"hyperkin"})) return "Dancepad";
  return "";
}

// A value without text becomes an empty string, because building a std::string from a null pointer
// is undefined.
std::string TextOf(const Value& v) { return v.Text() != nullptr ? v.Text() : ""; }

}  // namespace

BW_SCRIPT(__input_gamepad_set_type) {
  const Value g = Call(__input_global);
  const Value index = Self(__index);
  // Vendor and product text are joined into one key, as in "3412" and "adbe" giving "3412adbe". A
  // missing part adds nothing.
  const std::string ids = TextOf(Self(__vendor)) + TextOf(Self(__product));
  const Value dictionary = Member(g, __raw_type_dictionary);
  // The XInput flag outranks the table, but the special cases further down still run and can
  // replace this type.
  if (Self(__xinput).Get() == Value(true)) {
    Self(__raw_type) = "CommunityLikeXBox";
    Self(__guessed_type) = true;
  } else if (Call(variable_struct_exists, dictionary, ids.c_str()).Truthy()) {
    Self(__raw_type) = Call(variable_struct_get, dictionary, ids.c_str());
    Self(__guessed_type) = false;
  } else {
    Self(__guessed_type) = true;
    const Value description = Self(__description);
    if (ids.empty()) {
      Call(__input_trace, "Warning! VID+PID not found. Guessing controller type based on description = \"",
           description, "\"");
    } else {
      Call(__input_trace, "Warning! VID+PID \"", ids.c_str(),
           "\" not found in raw type database. Guessing controller type based on description = \"", description, "\"");
    }
    const std::string lower = TextOf(Call(string_lower, description));
    // A description that matches no keyword gives "Unknown", which the simple type table also
    // lists.
    Self(__raw_type) = (FromDescription(lower) + Suffix(lower)).c_str();
  }

  // Pads recognised by their ids, counts, GUID or description.
  const Value buttons = Self(__button_count), axes = Self(__axis_count), hats = Self(__hat_count);
  // A negative number means that count is not checked: counts(13, -1, 1) accepts 13 buttons and
  // one hat with whatever number of axes.
  const auto counts = [&](int b, int a, int h) {
    return (b < 0 || buttons == Value(b)) && (a < 0 || axes == Value(a)) && (h < 0 || hats == Value(h));
  };
  // Looks at the next slot, then the previous one, for a pad with the same ids. Vendor and product
  // are searched separately because a GUID can hold other digits between them, as the literal one
  // below does.
  const auto neighbour = [&](const char* one, const char* two) {
    for (int side : {1, -1}) {
      const Value other = Call(gamepad_get_guid, index + Value(side));
      if (Call(__input_string_contains, other, one).Truthy() && Call(__input_string_contains, other, two).Truthy())
        return true;
    }
    return false;
  };
  // A null prefix skips the trace and a null description keeps the current one. The raw type and
  // guessed flag are replaced regardless.
  const auto apply = [&](const char* prefix, const char* ending, const char* description, const char* raw, bool guessed) {
    if (prefix != nullptr) Call(__input_trace, prefix, index, ending);
    if (description != nullptr) Self(__description) = description;
    Self(__raw_type) = raw;
    Self(__guessed_type) = guessed;
  };
  if (ids == "3412adbe" && counts(12, 6, 0)) {
    apply("Overridding controller ", " type to GameCube", "GameCube", "CommunityGameCube", false);
  } else if (ids == "0d000000" && counts(15, 4, 0)) {
    apply("Overriding controller ", " type to MFi", "MFi Extended", "AppleController", false);
  } else if (ids == "63257505") {
    // Several pads share this id pair, so counts and the runtime's own description tell them
    // apart. That text is not lower-cased, and "USB " must match with its trailing space. If none
    // fits, the earlier type stays.
    const std::string own = TextOf(Call(gamepad_get_description, index));
    if (counts(17, -1, 0)) {
      apply("Overriding controller ", " type to NeoGeo Mini", "NeoGeo Mini", "CommunityNeoGeoMini", false);
    } else if (counts(13, -1, 1) && (own == "USB " || own == "SWITCH CO.,LTD. Retro-bit Controller")) {
      apply("Overriding controller ", " type to Switch", "Saturn Wireless Pro", "CommunityLikeSwitch", false);
    } else if (counts(13, -1, 1) && own.find("Controller (Dinput)") != std::string::npos) {
      apply("Overriding controller ", " type to N64", "N64", "CommunityN64", false);
    }
  } else if (ids == "d90493a2" && Member(g, __on_desktop).Truthy()) {
    apply("Overriding controller ", " type to Anne Pro 2", "Anne Pro 2", "CommunityAnnePro", false);
  } else if (ids == "8f0e1330" && counts(25, 6, 0) && neighbour("8f0e", "1330")) {
    apply("Overriding controller ", " type to N64", "N64 Adapter", "CommunityN64", false);
  } else if (ids == "d62010a7" && counts(-1, -1, 0) && neighbour("d620", "10a7")) {
    apply("Overriding controller ", " type to N64", "N64 Adapter", "CommunityN64", false);
  } else if (ids == "d62011a7" && Self(__guid).Get() == Value("03000000d620000011a7000000020000")) {
    apply(nullptr, nullptr, nullptr, "CommunityGameCube", false);
  } else if (ids == "00000000" && counts(16, 4, 1) && Self(__description).Get() == Value("Wireless Gamepad")) {
    // This match stays marked as guessed, unlike the other special cases.
    apply("Overridding controller ", " type to Switch", nullptr, "CommunityLikeSwitch", true);
  }

  const Value lookup = Member(g, __simple_type_lookup);
  // Read only now, so that a type set by a special case is the one looked up. CommunityLikeXBox,
  // for example, gives "xbox one".
  const Value raw = Self(__raw_type);
  if (Call(variable_struct_exists, lookup, raw).Truthy()) {
    Self(__simple_type) = Call(variable_struct_get, lookup, raw);
  } else {
    // Raw types without a row, such as CommunitySaturn or CommunityN64, end here, so the simple
    // type is set in either case.
    Self(__simple_type) = "unknown";
    Call(__input_trace, "Warning! Raw type \"", raw, "\" not found in lookup table, setting simple type to \"",
         "unknown", "\"");
  }
}

}  // namespace bw::game::type_identification
