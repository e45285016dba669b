/*
 * Exposes gamepads to scripts as functions registered by name. A handler reads its arguments from
 * an RValue array and writes its answer into r; wherever Pad is used, argument 0 is the device
 * index and is turned into a GamepadRecord or null. An index without a record is not an error
 * here: number queries answer 0, text queries answer with a fixed string, and setters do nothing.
 * The mapping functions also work on the process-wide mapping database, which registration fills
 * with its defaults.
 */
#include "runner/input/gamepad_builtins.h"

#include <cstdlib>
#include <cstring>

#include "runner/input/gamepad_mapping.h"
#include "runner/input/gamepad_mappings_builtin.h"
#include "runner/input/gamepad_record.h"
#include "runner/input/xinput_backend.h"
#include "runner/base/consoles.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// The result may be null, so every caller tests it before use.
GamepadRecord* Pad(RValue* args) { return Input_GamepadGet(Arg_GetInt32(args, 0)); }
void GamepadReal(RValue& r, double v) { Value_AssignReal(&r, v); }

void F_IsSupported(RValue& r, CInstance*, CInstance*, int, RValue*) { GamepadReal(r, XInput_IsAvailable() ? 1 : 0); }
void F_DeviceCount(RValue& r, CInstance*, CInstance*, int, RValue*) { GamepadReal(r, Input_GamepadCount()); }
void F_IsConnected(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  // The conditional covers the whole && expression, so a null record and a disconnected one both
  // answer 0.
  GamepadReal(r, p != nullptr && p->Connected() ? 1 : 0);
}
void F_Description(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  RValue_AssignString(&r, p != nullptr ? p->Description() : "");
}
void F_Guid(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  // Three answers are possible: this text for a bad index, "none" for a device whose GUID is
  // empty, otherwise the GUID itself.
  if (p == nullptr) return RValue_AssignString(&r, "device index out of range");
  RValue_AssignString(&r, p->GUID().empty() ? "none" : p->GUID().c_str());
}
void F_Mapping(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  if (p == nullptr) return RValue_AssignString(&r, "device index out of range");
  // The mapping pointer is tested first, so GetMappingText is reached only when the device has a
  // mapping.
  RValue_AssignString(&r, p->Mapping() == nullptr ? "no mapping" : p->GetMappingText().c_str());
}
void F_TestMapping(RValue&, CInstance*, CInstance*, int, RValue* a) {
  // The mapping text in argument 1 is read only when the device exists.
  if (GamepadRecord* p = Pad(a)) p->SetMappingText(Arg_GetString(a, 1));
}
void F_RemoveMapping(RValue&, CInstance*, CInstance*, int, RValue* a) {
  if (GamepadRecord* p = Pad(a)) p->ClearMapping();
}
void F_AddFromFile(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  // The result is the number of lines added, so 0 means either a file that could not be read or
  // one without a usable line.
  GamepadReal(r, GamepadMapping_AddFile(Arg_GetString(a, 0)));
}
void F_AddFromString(RValue&, CInstance*, CInstance*, int, RValue* a) {
  const char* text = Arg_GetString(a, 0);
  GamepadMapping* m = GamepadMapping_Parse(text);
  if (m == nullptr) Base_ConsoleMain()->Output("Unable to parse mapping string - %s\n", text);
  delete m;
}
void F_HardwareMappings(RValue& r, CInstance*, CInstance*, int, RValue*) {
  // The characters belong to a temporary string that dies at the end of this statement, so
  // RValue_AssignString must be finished with the pointer by then.
  RValue_AssignString(&r, GamepadMapping_AllText().c_str());
}
void F_GetThreshold(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  // 0 is also a valid threshold, so a script has to ask gamepad_is_connected to tell the two cases
  // apart.
  GamepadReal(r, p != nullptr ? p->threshold : 0);
}
void F_SetThreshold(RValue&, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  // The device is checked before the value, so an out-of-range number for a missing device reports
  // nothing.
  if (p == nullptr) return;
  const float v = Arg_GetFloat(a, 1);
  // Both ends are allowed: 0 and 1 are stored, while 1.5 raises the error and leaves the old
  // threshold in place.
  if (v < 0 || v > 1) return Runtime_ReportError("Button threshold is outside the accepted range");
  p->threshold = v;
}
void F_GetDeadzone(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  GamepadReal(r, p != nullptr ? p->deadZone : 0);
}
void F_SetDeadzone(RValue&, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  if (p == nullptr) return;
  const float v = Arg_GetFloat(a, 1);
  // Same closed range as the button threshold; a refused value leaves the previous dead zone
  // unchanged.
  if (v < 0 || v > 1) return Runtime_ReportError("Axis dead zone is outside the accepted range");
  p->deadZone = v;
}
void F_ButtonCount(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  GamepadReal(r, p != nullptr ? p->ButtonCount() : 0);
}
void F_AxisCount(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  GamepadReal(r, p != nullptr ? p->AxisCount() : 0);
}
void F_HatCount(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  GamepadRecord* p = Pad(a);
  GamepadReal(r, p != nullptr ? p->HatCount() : 0);
}
// Translation needs the device index as well as the button number, so both arguments are passed
// on. Its callers evaluate this only after their null check.
int32_t GamepadButton(RValue* a) { return Gamepad_TranslateButton(Arg_GetInt32(a, 0), Arg_GetInt32(a, 1)); }
void F_Check(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  // Called ahead of the lookup, so it runs for a bad device index too.
  XInput_WarnMissing();
  GamepadRecord* p = Pad(a);
  GamepadReal(r, p != nullptr && p->ButtonHeld(GamepadButton(a)) ? 1 : 0);
}
void F_CheckPressed(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  XInput_WarnMissing();
  GamepadRecord* p = Pad(a);
  GamepadReal(r, p != nullptr && p->ButtonPressed(GamepadButton(a)) ? 1 : 0);
}
void F_CheckReleased(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  XInput_WarnMissing();
  GamepadRecord* p = Pad(a);
  GamepadReal(r, p != nullptr && p->ButtonReleased(GamepadButton(a)) ? 1 : 0);
}
void F_ButtonValue(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  XInput_WarnMissing();
  GamepadRecord* p = Pad(a);
  // Passes the record's own value through, where the three check functions reduce theirs to 1 or
  // 0.
  GamepadReal(r, p != nullptr ? p->ButtonValue(GamepadButton(a)) : 0);
}
void F_AxisValue(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  XInput_WarnMissing();
  GamepadRecord* p = Pad(a);
  // The axis number is translated for this device before the record sees it; the hat number in
  // F_HatValue goes through as given.
  GamepadReal(r, p != nullptr ? p->AxisValue(Gamepad_TranslateAxis(Arg_GetInt32(a, 0), Arg_GetInt32(a, 1))) : 0);
}
void F_HatValue(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  XInput_WarnMissing();
  GamepadRecord* p = Pad(a);
  GamepadReal(r, p != nullptr ? p->HatValue(Arg_GetInt32(a, 1)) : 0);
}
void F_SetVibration(RValue&, CInstance*, CInstance*, int, RValue* a) {
  XInput_WarnMissing();
  if (GamepadRecord* p = Pad(a)) p->SetVibration(Arg_GetFloat(a, 1), Arg_GetFloat(a, 2));
}
void F_Nothing(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_SetColour(RValue&, CInstance*, CInstance*, int, RValue*) { XInput_WarnMissing(); }
void F_GetOption(RValue&, CInstance*, CInstance*, int, RValue* a) {
  XInput_WarnMissing();
  const int32_t slot = Arg_GetInt32(a, 0);
  // The slot is only printed, never looked up, so the message is the same whether or not a device
  // is there.
  Base_ConsoleMain()->Output("Could not get option '%s' for gamepad %d.\n", Arg_GetString(a, 1), slot);
}
void F_SetOption(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  XInput_WarnMissing();
  const int32_t slot = Arg_GetInt32(a, 0);
  Base_ConsoleMain()->Output("Failed to set option '%s' for gamepad %d.\n", Arg_GetString(a, 1), slot);
  Value_AssignReal(&r, 0);
  // Changing the tag after storing the number turns the zero into a boolean false, so scripts get
  // a bool instead of a real.
  r.kind = KIND_BOOL;
}

}  // namespace
}  // namespace bw

// The last argument of each Function_Add is the script argument count. It must cover the highest
// index the handler reads: F_SetVibration reads a[2], so it is registered with 3.
void bw::Input_GamepadBuiltinsRegister() {
  Function_Add("gamepad_is_supported", F_IsSupported, 0);
  Function_Add("gamepad_get_device_count", F_DeviceCount, 0);
  Function_Add("gamepad_is_connected", F_IsConnected, 1);
  Function_Add("gamepad_get_description", F_Description, 1);
  Function_Add("gamepad_get_guid", F_Guid, 1);
  Function_Add("gamepad_get_mapping", F_Mapping, 1);
  Function_Add("gamepad_test_mapping", F_TestMapping, 2);
  Function_Add("gamepad_remove_mapping", F_RemoveMapping, 1);
  Function_Add("gamepad_add_hardware_mapping_from_file", F_AddFromFile, 1);
  Function_Add("gamepad_add_hardware_mapping_from_string", F_AddFromString, 1);
  Function_Add("gamepad_get_hardware_mappings", F_HardwareMappings, 0);
  Function_Add("gamepad_get_button_threshold", F_GetThreshold, 1);
  Function_Add("gamepad_set_button_threshold", F_SetThreshold, 2);
  Function_Add("gamepad_get_axis_deadzone", F_GetDeadzone, 1);
  Function_Add("gamepad_set_axis_deadzone", F_SetDeadzone, 2);
  Function_Add("gamepad_button_count", F_ButtonCount, 1);
  Function_Add("gamepad_axis_count", F_AxisCount, 1);
  Function_Add("gamepad_hat_count", F_HatCount, 1);
  Function_Add("gamepad_button_check", F_Check, 2);
  Function_Add("gamepad_button_check_pressed", F_CheckPressed, 2);
  Function_Add("gamepad_button_check_released", F_CheckReleased, 2);
  Function_Add("gamepad_button_value", F_ButtonValue, 2);
  Function_Add("gamepad_axis_value", F_AxisValue, 2);
  Function_Add("gamepad_hat_value", F_HatValue, 2);
  Function_Add("gamepad_set_vibration", F_SetVibration, 3);
  // Both spellings share one handler, so they cannot drift apart.
  Function_Add("gamepad_set_color", F_SetColour, 2);
  Function_Add("gamepad_set_colour", F_SetColour, 2);
  Function_Add("gamepad_enumerate", F_Nothing, 0);
  Function_Add("gamepad_get_option", F_GetOption, 2);
  Function_Add("gamepad_set_option", F_SetOption, 3);
  // Repeated registration is harmless to the database, because the loader returns at once while
  // its defaults are already in.
  bw::Input_GamepadMappingLoadDefaults(bw::Input_GamepadMappingsBuiltinText(), bw::Input_GamepadMappingsBuiltinLength());
}
