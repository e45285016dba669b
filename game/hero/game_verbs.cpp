// `__Input`, the game's own side of input: the library knows verbs and profiles by name and
// sources as source records, the remapping code knows its verbs and its two devices by number.
// The global code starts the input library, then sets the tables of the verbs the controls screen
// lets the player rebind on each device (the game's own; the library never reads them).
//
// Devices: 0 "gamepad" (the library's gamepad sources), 1 "keyboard" (its keyboard source); the
// name is also the profile holding the device's bindings. Verbs 0 to 15 by number.

#include "game/core/routine.h"

namespace bw::game::game_verbs {

BW_VAR(BindingVerbs);
BW_VAR(BindingIconCount);
BW_VAR(BindingIcons);
BW_VAR(BindingRemap_InputIndex);
BW_VAR(BindingRemap_VerbIndex);
BW_VAR(BindingRemap_Next);
BW_VAR(BindingRemap_Kept);
BW_VAR(__source_gamepad);
BW_VAR(__source_keyboard);

BW_FUNCTION(__input_initialize);
BW_FUNCTION(__input_global);
BW_FUNCTION(array_create);
BW_FUNCTION(array_length);

constexpr const char* kVerbNames[] = {"sword", "action",  "item",    "map",       "strafe", "inventory",
                                      "menu_access", "hud", "up",    "down",      "left",   "right",
                                      "menu_up",  "menu_down", "menu_left", "menu_right"};
constexpr int kVerbCount = int(sizeof(kVerbNames) / sizeof(kVerbNames[0]));

// The table entry a number selects: an integer or a real of that value; -1 for anything else.
int Entry(const Value& arg, int count) {
  const uint32_t kind = arg.Kind();
  if (kind != KIND_REAL && kind != KIND_INT32 && kind != KIND_INT64) return -1;
  for (int i = 0; i < count; ++i)
    if (arg == i) return i;
  return -1;
}

BW_GLOBAL_SCRIPT(__Input) {
  Call(__input_initialize);
  // The verb numbers, as 64-bit integers, in screen order.
  Value gamepad, keyboard;
  int32_t i = 0;
  for (int64_t v : {0, 1, 2, 3, 4, 5, 6, 7}) gamepad.Set(i++, Value(v));
  i = 0;
  for (int64_t v : {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7}) keyboard.Set(i++, Value(v));
  Global(BindingVerbs) = Array({gamepad, keyboard});
  Global(BindingIconCount) = Array({Call(array_length, gamepad), Call(array_length, keyboard)});
  Global(BindingIcons) = Array({Call(array_create, Value(Global(BindingIconCount))[0]),
                                Call(array_create, Value(Global(BindingIconCount))[1])});
  Global(BindingRemap_InputIndex) = int64_t{0};
  Global(BindingRemap_VerbIndex) = 0;
  Global(BindingRemap_Next) = false;
  // Per device, the bindings its last clear emptied (none yet).
  Global(BindingRemap_Kept) = Array({Value(), Value()});
}

// The profile name of a device.
BW_SCRIPT(GetInputIndexStr) {
  const int device = Entry(Arg(0), 2);
  if (device == 0) Return("gamepad");
  else if (device == 1) Return("keyboard");
}

// The library's source of a device, read from its global state on every call.
BW_SCRIPT(GetInputID) {
  const int device = Entry(Arg(0), 2);
  if (device < 0) return;
  const Value global = Call(__input_global);
  Return(device == 0 ? Member(global, __source_gamepad) : Member(global, __source_keyboard));
}

// The library's verb name of a game verb.
BW_SCRIPT(GetInputVerbStr) {
  const int verb = Entry(Arg(0), kVerbCount);
  if (verb >= 0) Return(kVerbNames[verb]);
}

}  // namespace bw::game::game_verbs
