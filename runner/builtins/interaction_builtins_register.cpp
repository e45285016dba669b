// The interaction group registers 46 names in one fixed order, then the gesture built-ins. The
// order fixes their indices, so every family keeps its place here: a family not built yet leaves
// its place empty and the later ones move up until it arrives.

#include "runner/builtins/interaction_builtins_register.h"

#include "runner/builtins/highscore_builtins.h"
#include "runner/input/gesture_settings.h"
#include "runner/input/input_check_builtins.h"
#include "runner/desktop/dialog_builtins.h"
#include "runner/io/direct_keyboard.h"

void bw::InteractionBuiltins_Register() {
  DialogMessageBuiltins_Register();  // 1-7
  bw::HighscoreBuiltins_Register();      // 8-12
  DialogInputBuiltins_Register();    // 13-21
  DirectKeyboardBuiltins_RegisterKeys();  // 22-25
  bw::Input_CheckBuiltinsRegisterKeyboard();  // 26-31
  DirectKeyboardBuiltins_RegisterCheck();  // 32
  bw::Input_CheckBuiltinsRegisterMouse();  // 33-37
  DirectKeyboardBuiltins_RegisterVirtual();  // 38-41
  bw::Input_CheckBuiltinsRegisterClearing();  // 42-46
  bw::Input_GestureRegisterBuiltins();  // 47-68
}
