#include "runner/io/direct_keyboard.h"

#include "platform/sdl_direct_keyboard.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

constexpr int32_t kAnyKey = 1;
constexpr int32_t kNumLockKey = 144;

// 1 while a script's press of the key has not been released.
uint8_t g_pressed[256] = {};
uint8_t g_virtualShown = 1;
bool g_contextDetached = false;

bool InPressRange(int32_t key) { return key >= 1 && key <= 254; }

void KeyPress(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t key = Arg_GetInt32(args, 0);
  if (!InPressRange(key)) return;
  DirectKey_Send(key, true);
  g_pressed[key] = 1;
}

void KeyRelease(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t key = Arg_GetInt32(args, 0);
  if (!InPressRange(key)) return;
  DirectKey_Send(key, false);
  g_pressed[key] = 0;
}

bool NumLockOn() { return DirectKey_NumLockOn() && !DirectKey_IsDown(kNumLockKey); }

void GetNumLock(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_InitReal(&result, NumLockOn() ? 1.0 : 0.0);
}

void SetNumLock(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (Arg_GetBool(args, 0) == NumLockOn()) return;
  DirectKey_Send(kNumLockKey, true);
  DirectKey_Send(kNumLockKey, false);
}

void CheckDirect(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t key = Arg_GetInt32(args, 0);
  bool down = false;
  if (key == kAnyKey) {
    for (int32_t k = 8; k <= 254 && !down; ++k) down = DirectKey_IsDown(k);
  } else {
    down = DirectKey_IsDown(key);
  }
  RValue_InitReal(&result, down ? 1.0 : 0.0);
}

void VirtualShow(RValue&, CInstance*, CInstance*, int, RValue*) {
  if (g_contextDetached) {
    TextInput_Attach();
    g_contextDetached = false;
  }
  g_virtualShown = 1;
}

void VirtualHide(RValue&, CInstance*, CInstance*, int, RValue*) {
  if (!g_contextDetached) {
    TextInput_Detach();
    g_contextDetached = true;
  }
  g_virtualShown = 0;
}

void VirtualStatus(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_InitBool(&result, g_virtualShown != 0);
}

void VirtualHeight(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(&result, 0.0); }

}  // namespace
}  // namespace bw

void bw::Io_DirectKeyboardBuiltinsRegisterKeys() {
  Function_Add("keyboard_get_numlock", bw::GetNumLock, 0);
  Function_Add("keyboard_set_numlock", bw::SetNumLock, 1);
  Function_Add("keyboard_key_press", bw::KeyPress, 1);
  Function_Add("keyboard_key_release", bw::KeyRelease, 1);
}

void bw::Io_DirectKeyboardBuiltinsRegisterCheck() { Function_Add("keyboard_check_direct", bw::CheckDirect, 1); }

void bw::Io_DirectKeyboardBuiltinsRegisterVirtual() {
  Function_Add("keyboard_virtual_show", bw::VirtualShow, 4);
  Function_Add("keyboard_virtual_hide", bw::VirtualHide, 0);
  Function_Add("keyboard_virtual_status", bw::VirtualStatus, 0);
  Function_Add("keyboard_virtual_height", bw::VirtualHeight, 0);
}

void bw::Keyboard_ReleaseSyntheticKeys() {
  for (int32_t key = 1; key <= 254; ++key) {
    if (bw::g_pressed[key] == 0) continue;
    bw::DirectKey_Send(key, false);
    bw::g_pressed[key] = 0;
  }
}

namespace bw {
bool Io_DirectKeyboardIsMarked(int32_t key) { return key >= 0 && key <= 255 && g_pressed[key] != 0; }
}  // namespace bw
