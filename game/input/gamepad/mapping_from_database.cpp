// The last identification step: the gamepad's mapping from exactly one source, in a fixed order:
// none for a blacklisted device, the XInput layout, a built-in layout for particular controllers,
// the controller's SDL2 definition translated field by field, or the runner's own mapping. A
// definition is outside input: a field that cannot be read is traced and skipped.

#include <cmath>
#include <cstdlib>
#include <string>

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::mapping_from_database {

using gamepad::FieldOf;
using gamepad::GamepadSelf;
using input_records::CallOn;
using namespace gamepad;

// Fills in a gamepad's control records by trying the sources in turn and returning as soon as one
// applies, so a later source adds nothing to an earlier one. Records come from the gamepad's own
// __set_mapping, which hands each one back so that extras such as reverse or scale can be set on
// it. Kinds 0, 1 and 2 are a whole button, axis or hat; 4, 5 and 3 are the same inputs feeding one
// half of a control. Translate handles one definition field per call and looks in
// __mapping_bw_to_raw for a record that an earlier field made.
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_string_contains);
BW_FUNCTION(__input_gamepad_set_mapping_override);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_array);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);
BW_FUNCTION(string);
BW_FUNCTION(gamepad_axis_count);

BW_VAR(__global);
BW_VAR(__on_desktop);
BW_VAR(__sdl2_look_up_table);
BW_VAR(__gp_guide);
BW_VAR(__gp_paddle2);
BW_VAR(__gp_paddle3);
BW_VAR(__index);
BW_VAR(__blacklisted);
BW_VAR(__xinput);
BW_VAR(__steam_handle);
BW_VAR(__xinput_trigger_range);
BW_VAR(__sdl2_definition);
BW_VAR(__mapping);
BW_VAR(__raw_type);
BW_VAR(__simple_type);
BW_VAR(__description);
BW_VAR(__custom_mapping);
BW_VAR(__mapping_bw_to_raw);
BW_VAR(__mapping_raw_to_bw);
BW_VAR(__mapping_array);
BW_VAR(__raw);
BW_VAR(__scale);
BW_VAR(__reverse);
BW_VAR(__invert);
BW_VAR(__clamp_negative);
BW_VAR(__clamp_positive);
BW_VAR(__raw_negative);
BW_VAR(__raw_positive);
BW_VAR(__negative_clamp_negative);
BW_VAR(__negative_clamp_positive);
BW_VAR(__positive_clamp_negative);
BW_VAR(__positive_clamp_positive);
BW_VAR(__hat_mask);
BW_VAR(__hat_mask_negative);
BW_VAR(__hat_mask_positive);
BW_VAR(__extended_range);

BW_VAR(__set_mapping);
BW_VAR(__set_custom_mapping);

namespace {

// Decides what a trailing '~' means in Translate: on these four axes it sets reverse, on any other
// control, triggers included, it sets invert.
bool IsStickAxis(double c) { return c == gp_axislh || c == gp_axislv || c == gp_axisrh || c == gp_axisrv; }

// The index text as a number, as the runtime's real() reads it; false when it is none.
bool IndexNumber(const std::string& text, double* out) {
  size_t start = 0, end = text.size();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  // Without this test blank text would pass as 0: strtod on an empty string stops where it began,
  // which is also the end of the body.
  if (start == end) return false;
  const std::string body = text.substr(start, end - start);
  char* stop = nullptr;
  const double v = std::strtod(body.c_str(), &stop);
  // The whole body must be consumed, so "3x" is refused, and the finite test refuses "inf", "nan"
  // and a number too large for a double. On failure the caller's variable is left untouched.
  if (stop != body.c_str() + body.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// One field of a definition, "name:value", onto the gamepad's records.
void Translate(RoutineFrame& f, const Value& me, const Value& names, const Value& entryText) {
  const std::string entry = entryText.Text() != nullptr ? entryText.Text() : "";
  const size_t colon = entry.find(':');
  // An entry without a colon goes into the value whole and leaves the name empty, so it is the
  // lookup of an empty name that decides its fate.
  std::string name = colon == std::string::npos ? "" : entry.substr(0, colon);
  std::string value = colon == std::string::npos ? entry : entry.substr(colon + 1);
  int half = 0;  // -1 the negative half of an axis, +1 the positive half
  // The sign is cut off before the lookup so that both halves find the same control: "-leftx" and
  // "+leftx" each look up "leftx" and differ only in the half they fill.
  if (!name.empty() && (name[0] == '-' || name[0] == '+')) {
    half = name[0] == '-' ? -1 : 1;
    name.erase(0, 1);
  }
  const Value control = f.Call(variable_struct_get, names, name.c_str());
  if (control.IsUndefined()) {
    // Definitions carry their platform as an ordinary field, such as "platform:Windows", so that
    // name is passed over without a warning.
    if (name != "platform")
      f.Call(__input_trace, "Warning! Entry name \"", name.c_str(), "\" not recognised (full string was \"", entryText,
             "\")");
    return;
  }
  bool invert = false, reverse = false, clampNegative = false, clampPositive = false;
  // The mark has to go before the index is read, because IndexNumber refuses "2~". For
  // "righty:a2~" this leaves "a2" and sets reverse.
  if (!value.empty() && value.back() == '~') {
    value.pop_back();
    (IsStickAxis(control.Real()) ? reverse : invert) = true;
  }
  int kind = -1;
  // Each pass removes one character, so the loop ends even on nonsense. Signs and unknown
  // characters are consumed until a kind letter is met, and what remains is the index text: "-a2"
  // sets clampNegative, then kind 1, and leaves "2".
  while (kind < 0 && !value.empty()) {
    const char c = value[0];
    value.erase(0, 1);
    // A sign here belongs to the input and limits the range read from it; the sign in front of the
    // name chose the half of the control instead.
    if (c == '-') {
      clampNegative = true;
    } else if (c == '+') {
      clampPositive = true;
    } else if (c == 'b') {
      kind = half != 0 ? 4 : 0;
    } else if (c == 'a') {
      kind = half != 0 ? 5 : 1;
    } else if (c == 'h') {
      kind = half != 0 ? 3 : 2;
    } else {
      f.Call(__input_trace, "Warning! Mapping entry could not be parsed (full string was \"", entryText, "\")");
    }
  }
  // A value that names no kind, or whose index is not a number, maps nothing.
  double number = 0;
  // This runs before any record is looked up or made, so a refused field leaves the mapping as it
  // was. A bare "b" ends here, since its index text is empty.
  if (kind < 0 || !IndexNumber(value, &number)) {
    f.Call(__input_trace, "Warning! Mapping entry could not be parsed (full string was \"", entryText, "\")");
    return;
  }
  const Value raw = std::floor(number);
  const Value existing = f.Call(variable_struct_get, f.Member(me, __mapping_bw_to_raw).Get(), control);
  Value record = existing;
  // Two fields share one record for a split control. With "-leftx:b3" and "+leftx:b4" the first
  // makes a kind 4 record with no raw number of its own and sets __raw_negative to 3; the second
  // finds that record and sets __raw_positive to 4.
  if (kind >= 3) {
    if (existing.IsUndefined()) record = CallOn(me, __set_mapping, control, Value(), kind, name.c_str());
    f.Member(record, half < 0 ? __raw_negative : __raw_positive) = raw;
    if (kind == 5) {
      if (half < 0) {
        if (clampNegative) f.Member(record, __negative_clamp_negative) = true;
        if (clampPositive) f.Member(record, __negative_clamp_positive) = true;
      } else {
        if (clampNegative) f.Member(record, __positive_clamp_negative) = true;
        if (clampPositive) f.Member(record, __positive_clamp_positive) = true;
      }
    }
  } else {
    // The first record for a control keeps its raw number and kind; a later whole field for the
    // same control is traced and does not replace them.
    if (existing.IsUndefined()) {
      record = CallOn(me, __set_mapping, control, raw, kind, name.c_str());
    } else {
      f.Call(__input_trace, "Warning! Mapping for \"", entryText, "\" is a redefinition of entry name \"", name.c_str(),
             "\"");
    }
    if (invert) f.Member(record, __invert) = true;
    if (reverse) f.Member(record, __reverse) = true;
    if (clampNegative) f.Member(record, __clamp_negative) = true;
    if (clampPositive) f.Member(record, __clamp_positive) = true;
  }
  if (kind == 2 || kind == 3) {
    // A hat index carries its mask as the first decimal: "h0.4" gives number 0.4, so raw is 0 and
    // the mask is 4.
    const Value mask = std::floor(std::fabs(std::fmod(number, 1.0)) * 10);
    if (kind == 2) {
      f.Member(record, __hat_mask) = mask;
    } else {
      f.Member(record, half < 0 ? __hat_mask_negative : __hat_mask_positive) = mask;
    }
  }
  if ((kind == 1 || kind == 5) && !IsDirectional(control.Real()) &&
      f.Call(gamepad_axis_count, f.Member(me, __index).Get()) >= raw)
    f.Member(record, __extended_range) = true;
}

}  // namespace

// Needs the identification results already on the gamepad: the blacklist and XInput flags, the raw
// and simple types, and the SDL2 definition. The order of the tests is the priority of the
// sources, so moving one changes which layout a device gets.
BW_SCRIPT(__input_gamepad_set_mapping) {
  const Value me = GamepadSelf(*this);
  const Value g = Member(me, __global);
  const auto make = [&](int control, const Value& raw, int kind, const char* name) {
    return CallOn(me, __set_mapping, control, raw, kind, name);
  };
  Self(__custom_mapping) = false;
  if (Self(__blacklisted).Truthy()) {
    CallOn(me, __set_custom_mapping);
    // The empty tables are put in after __set_custom_mapping has run, so a blacklisted gamepad
    // ends with no records whatever that call did.
    Self(__mapping_bw_to_raw) = NewStruct();
    Self(__mapping_raw_to_bw) = NewStruct();
    Self(__mapping_array) = Array({});
    return;
  }
  if (Self(__xinput).Truthy()) {
    // Raw numbers are not continuous: the right shoulder is 9 and the first face button is 12. The
    // vertical stick axes and the triggers are left out of the table because their records need an
    // extra field.
    static const struct {
      int control, raw, kind;
      const char* name;
    } kXInput[] = {{gp_padu, 0, 0, "dpup"},           {gp_padd, 1, 0, "dpdown"},
                   {gp_padl, 2, 0, "dpleft"},         {gp_padr, 3, 0, "dpright"},
                   {gp_start, 4, 0, "start"},         {gp_select, 5, 0, "back"},
                   {gp_stickl, 6, 0, "leftstick"},    {gp_stickr, 7, 0, "rightstick"},
                   {gp_shoulderl, 8, 0, "leftshoulder"}, {gp_shoulderr, 9, 0, "rightshoulder"},
                   {gp_face1, 12, 0, "a"},            {gp_face2, 13, 0, "b"},
                   {gp_face3, 14, 0, "x"},            {gp_face4, 15, 0, "y"},
                   {gp_axislh, 0, 1, "leftx"},        {gp_axisrh, 2, 1, "rightx"}};
    for (const auto& e : kXInput) make(e.control, e.raw, e.kind, e.name);
    Member(make(gp_axislv, 1, 1, "lefty"), __reverse) = true;
    Member(make(gp_axisrv, 3, 1, "righty"), __reverse) = true;
    const Value left = make(gp_shoulderlb, 4106, 1, "lefttrigger");
    const Value right = make(gp_shoulderrb, 4107, 1, "righttrigger");
    Self(__xinput_trigger_range) = Call(is_numeric, Self(__steam_handle).Get()).Truthy() ? 255.0 / 256.0 : 63.0 / 256.0;
    // The scale is the reciprocal of the range, so a reading equal to the range, multiplied by it,
    // gives 1. A numeric Steam handle gives 256/255, about 1.004; otherwise it is 256/63, about
    // 4.06.
    const Value scale = Value(1) / Self(__xinput_trigger_range);
    Member(left, __scale) = scale;
    Member(right, __scale) = scale;
    return;
  }
  // A true answer means the layout is already made; going on would lay the definition's fields
  // over it.
  if (Call(__input_gamepad_set_mapping_override).Truthy()) return;

  const bool desktop = Member(g, __on_desktop).Truthy();
  const Value definition = Self(__sdl2_definition);
  if (desktop && Call(is_array, definition).Truthy()) {
    const Value names = Member(g, __sdl2_look_up_table);
    const int n = Call(array_length, definition).Int();
    // Items 0 and 1 are the GUID and the name, so fields start at 2. For a GUID, a name, "a:b0"
    // and "platform:Windows", n is 4 and two fields are passed to Translate.
    for (int i = 2; i < n; ++i) Translate(*this, me, names, definition[i]);
    if (Self(__raw_type).Get() == Value("CommunityOuya"))
      CallOn(me, __set_mapping, Member(g, __gp_guide).Get(), 15, 0, "guide");
    const Value table = Self(__mapping_bw_to_raw);
    if (Self(__simple_type).Get() == Value("xbox one") &&
        Call(__input_string_contains, Self(__description).Get(), "Elite").Truthy()) {
      const Value two = Call(variable_struct_get, table, Call(string, Member(g, __gp_paddle2).Get()));
      const Value three = Call(variable_struct_get, table, Call(string, Member(g, __gp_paddle3).Get()));
      if (Call(is_struct, two).Truthy() && Call(is_struct, three).Truthy()) {
        // The raw number of paddle 2 is saved first because the next call may change the record it
        // is read from. If the paddles held 17 and 18, they end with 18 and 17. Nothing is swapped
        // unless both records exist.
        const Value noted = Member(two, __raw);
        CallOn(me, __set_mapping, Member(g, __gp_paddle2).Get(), Member(three, __raw).Get(), 0, "paddle2");
        CallOn(me, __set_mapping, Member(g, __gp_paddle3).Get(), noted, 0, "paddle3");
      }
    }
    // Returns even if some fields were skipped, so a definition with gaps is not filled up from
    // the runner's mapping.
    return;
  }
  // Off the desktop the definition is not consulted at all, so falling back there is normal and is
  // not traced.
  if (desktop)
    Call(__input_trace, "No SDL2 remapping available, falling back to Brasswick's mapping (", Self(__mapping).Get(), ")");
  static const struct {
    int control, kind;
    const char* name;
  } kRunner[] = {{gp_face1, 0, "a"},          {gp_face2, 0, "b"},           {gp_face3, 0, "x"},
                 {gp_face4, 0, "y"},          {gp_shoulderl, 0, "leftshoulder"}, {gp_shoulderr, 0, "rightshoulder"},
                 {gp_start, 0, "start"},      {gp_padu, 0, "dpup"},         {gp_padd, 0, "dpdown"},
                 {gp_padl, 0, "dpleft"},      {gp_padr, 0, "dpright"},      {gp_axislh, 1, "leftx"},
                 {gp_axislv, 1, "lefty"},     {gp_stickl, 0, "leftstick"},  {gp_axisrh, 1, "rightx"},
                 {gp_axisrv, 1, "righty"},    {gp_stickr, 0, "rightstick"}, {gp_shoulderlb, 1, "lefttrigger"},
                 {gp_shoulderrb, 1, "righttrigger"}, {gp_select, 0, "back"}};
  // The raw number is the control constant itself, so gp_face1 reads gp_face1 and the runner does
  // the translating. This is the one call here that passes a fifth argument.
  for (const auto& e : kRunner) CallOn(me, __set_mapping, e.control, e.control, e.kind, e.name, false);
}

}  // namespace bw::game::mapping_from_database
