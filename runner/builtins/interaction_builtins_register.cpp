// The interaction group registers 46 names in one fixed order, then the gesture built-ins. The
// order fixes their indices, so every family keeps its place here: a family not built yet leaves
// its place empty and the later ones move up until it arrives.

#include "runner/builtins/interaction_builtins_register.h"

#include "runner/builtins/highscore_builtins.h"
#include "runner/input/gesture_settings.h"
#include "runner/input/input_check_builtins.h"
#include "runner/io/dialog_builtins.h"

void InteractionBuiltins_Register() {
  DialogMessageBuiltins_Register();  // 1-7
  HighscoreBuiltins_Register();      // 8-12
  DialogInputBuiltins_Register();    // 13-21
  // 22-25: keyboard_get_numlock, keyboard_set_numlock, keyboard_key_press, keyboard_key_release
  // (runner/io, direct keyboard).
  InputCheckBuiltins_RegisterKeyboard();  // 26-31
  // 32: keyboard_check_direct (runner/io, direct keyboard).
  InputCheckBuiltins_RegisterMouse();  // 33-37
  // 38-41: keyboard_virtual_show, _hide, _status, _height (runner/io, direct keyboard).
  InputCheckBuiltins_RegisterClearing();  // 42-46
  Gesture_RegisterBuiltins();  // 47-68
}
