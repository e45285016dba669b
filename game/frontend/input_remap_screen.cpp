// `oInputRemap`, the rebinding of one input profile verb by verb while the user menu shows the
// binding list: it empties the profile's remappable verbs, sets the scan's filters (gamepad
// buttons only, no sticks or d-pad; the keyboard's usual keys, never Backspace, which skips a
// verb), holds the menu's input, and starts a scan each time the sequence asks for the next verb.

#include <iterator>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::input_remap_screen {

constexpr int kBackspace = 8;

BW_VAR(InputIndex);
BW_VAR(BindingRemap_InputIndex);
BW_VAR(BindingRemap_VerbIndex);
BW_VAR(BindingRemap_Next);
BW_VAR(Bindings_Remap);
BW_VAR(Menu_Active);
BW_FUNCTION(Bindings_Clear);
BW_FUNCTION(Bindings_GetIcons);
BW_FUNCTION(input_binding_scan_params_set);
BW_FUNCTION(input_binding_scan_start);
BW_FUNCTION(input_binding_scan_set_Success);
BW_FUNCTION(input_binding_scan_set_Failure);
BW_FUNCTION(input_clear_momentary);
BW_FUNCTION(keyboard_check_pressed);
BW_FUNCTION(io_clear);

// The gamepad: the sticks' axes and the d-pad are never bound; the twelve buttons are.
constexpr int kGamepadIgnore[] = {32785, 32786, 32787, 32788, 32783, 32784, 32781, 32782};
constexpr int kGamepadAllow[] = {32769, 32770, 32771, 32772, 32777, 32778,
                                 32773, 32774, 32775, 32776, 32779, 32780};
// The keyboard's keys by virtual-key code, then the letters and digits as characters.
constexpr int kKeyboardAllow[] = {37,  39,  38,  40,  162, 163, 164, 165, 32,  16,  13,  27,  36,  35,
                                  33,  34,  45,  46,  188, 190, 191, 220, 222, 189, 187, 186, 219, 221,
                                  112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 96,  97,
                                  98,  99,  100, 101, 102, 103, 104, 105, 110, 111, 106, 109, 107};
constexpr const char* kKeyboardAllowText = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

Value List(const int* codes, int n) {
  Value list;
  for (int i = n - 1; i >= 0; --i) list.Set(i, codes[i]);
  return list;
}

BW_OBJECT_EVENT(oInputRemap, Create, 0) {
  Global(BindingRemap_InputIndex) = Self(InputIndex);
  Global(BindingRemap_VerbIndex) = 0;
  Call(Bindings_Clear, Self(InputIndex));
  Call(Bindings_GetIcons, Self(InputIndex));
  const Value profile = Global(BindingRemap_InputIndex);
  if (profile == 0) {
    Call(input_binding_scan_params_set, List(kGamepadIgnore, int(std::size(kGamepadIgnore))),
         List(kGamepadAllow, int(std::size(kGamepadAllow))));
  } else if (profile == 1) {
    Value allow = List(kKeyboardAllow, int(std::size(kKeyboardAllow)));
    int n = int(std::size(kKeyboardAllow));
    for (const char* c = kKeyboardAllowText; *c != 0; ++c) {
      const char text[2] = {*c, 0};
      allow.Set(n++, text);
    }
    Call(input_binding_scan_params_set, kBackspace, allow);
  }
  for (With w(*this, Value(asset::oMenu)); w.Next();) {
    Self(Bindings_Remap) = true;
    Self(Menu_Active) = false;
  }
  Global(BindingRemap_Next) = true;
}

BW_OBJECT_EVENT(oInputRemap, Step, 0) {
  // A skip empties the current verb; the next verb's scan then starts in this same step.
  if (Call(keyboard_check_pressed, kBackspace).Truthy()) Call(input_binding_scan_set_Failure, 0);
  if (Global(BindingRemap_Next).Truthy()) {
    Call(io_clear);
    Call(input_clear_momentary, true);
    Call(input_binding_scan_start, FunctionValue(input_binding_scan_set_Success),
         FunctionValue(input_binding_scan_set_Failure));
    Global(BindingRemap_Next) = false;
  }
}

}  // namespace bw::game::input_remap_screen
