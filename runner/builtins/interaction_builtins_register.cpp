// The interaction group registers 46 names in one fixed order, then the gesture built-ins. The
// order fixes their indices, so every family keeps its place here: a family not built yet leaves
// its place empty and the later ones move up until it arrives.

#include "runner/builtins/interaction_builtins_register.h"

#include "runner/builtins/highscore_builtins.h"
#include "runner/input/gesture_settings.h"
#include "runner/input/input_check_builtins.h"
#include "runner/desktop/dialog_builtins.h"
#include "runner/io/direct_keyboard.h"

void bw::Builtins_InteractionBuiltinsRegister() {
  Desktop_DialogMessageBuiltinsRegister();  // 1-7
  Builtins_HighscoreBuiltinsRegister();      // 8-12
  Desktop_DialogInputBuiltinsRegister();    // 13-21
  Io_DirectKeyboardBuiltinsRegisterKeys();  // 22-25
  bw::Input_CheckBuiltinsRegisterKeyboard();  // 26-31
  Io_DirectKeyboardBuiltinsRegisterCheck();  // 32
  bw::Input_CheckBuiltinsRegisterMouse();  // 33-37
  Io_DirectKeyboardBuiltinsRegisterVirtual();  // 38-41
  bw::Input_CheckBuiltinsRegisterClearing();  // 42-46
  bw::Gesture_RegisterBuiltins();  // 47-68
}
