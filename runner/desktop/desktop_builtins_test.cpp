#include "runner/desktop/desktop_builtins.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/io/direct_keyboard.h"
#include "runner/value/objects/function_registry.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::Invoke;
using testing_io::Num;
using testing_io::Str;

BuiltinRoutine Routine(const char* name) {
  int id = -1;
  if (!Function_Find(name, &id)) return nullptr;
  const char* n = nullptr;
  BuiltinRoutine r = nullptr;
  int argc = 0;
  Function_GetInfo(id, &n, &r, &argc);
  return r;
}

// The key events waiting in the queue, as (down, scancode) pairs; the queue is emptied.
std::vector<std::pair<bool, int>> TakeKeyEvents() {
  std::vector<std::pair<bool, int>> out;
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) == 1) {
    out.emplace_back(e.type == SDL_KEYDOWN, static_cast<int>(e.key.keysym.scancode));
  }
  return out;
}

class DesktopBuiltins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    if (Routine("clipboard_get_text") == nullptr) {
      Desktop_BuiltinsRegisterHandles();
      Desktop_BuiltinsRegisterClipboard();
      Io_DirectKeyboardBuiltinsRegisterKeys();
      Io_DirectKeyboardBuiltinsRegisterCheck();
      Io_DirectKeyboardBuiltinsRegisterVirtual();
    }
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
  void SetUp() override { TakeKeyEvents(); }
};

TEST_F(DesktopBuiltins, ClipboardKeepsUnicodeTextAndTheEmptyTextEmptiesIt) {
  Call(Routine("clipboard_set_text"), {Str("caf\xc3\xa9 \xe2\x82\xac")});
  EXPECT_EQ(Call(Routine("clipboard_has_text"), {}).real(), 1);
  EXPECT_EQ(Invoke(Routine("clipboard_get_text"), {}).text(), "caf\xc3\xa9 \xe2\x82\xac");

  Call(Routine("clipboard_set_text"), {Str("")});
  EXPECT_EQ(Call(Routine("clipboard_has_text"), {}).real(), 0);
  EXPECT_EQ(Invoke(Routine("clipboard_get_text"), {}).text(), "");
}

TEST_F(DesktopBuiltins, KeyPressesOutsideTheKeyRangeAreIgnored) {
  for (double key : {0.0, 255.0, -3.0, 1000.0}) {
    Call(Routine("keyboard_key_press"), {Num(key)});
    EXPECT_FALSE(Io_DirectKeyboardIsMarked(static_cast<int32_t>(key))) << key;
  }
  EXPECT_TRUE(TakeKeyEvents().empty());
}

TEST_F(DesktopBuiltins, AKeyLeftPressedIsReleasedAtTheEnd) {
  Call(Routine("keyboard_key_press"), {Num('A')});
  Call(Routine("keyboard_key_press"), {Num('B')});
  Call(Routine("keyboard_key_release"), {Num('B')});
  EXPECT_TRUE(Io_DirectKeyboardIsMarked('A'));
  EXPECT_FALSE(Io_DirectKeyboardIsMarked('B'));
  const auto pressed = TakeKeyEvents();
  ASSERT_EQ(pressed.size(), 3u);
  EXPECT_EQ(pressed[0], std::make_pair(true, static_cast<int>(SDL_SCANCODE_A)));

  Keyboard_ReleaseSyntheticKeys();
  EXPECT_FALSE(Io_DirectKeyboardIsMarked('A'));
  const auto released = TakeKeyEvents();
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0], std::make_pair(false, static_cast<int>(SDL_SCANCODE_A)));
}

TEST_F(DesktopBuiltins, VirtualKeyboardIsShownUntilHidden) {
  EXPECT_EQ(Call(Routine("keyboard_virtual_status"), {}).value.Kind(), KIND_BOOL);
  EXPECT_EQ(Call(Routine("keyboard_virtual_status"), {}).real(), 1);
  Call(Routine("keyboard_virtual_hide"), {});
  EXPECT_EQ(Call(Routine("keyboard_virtual_status"), {}).real(), 0);
  Call(Routine("keyboard_virtual_show"), {Num(0), Num(0), Num(0), Num(0)});
  EXPECT_EQ(Call(Routine("keyboard_virtual_status"), {}).real(), 1);
  EXPECT_EQ(Call(Routine("keyboard_virtual_height"), {}).real(), 0);
}

TEST_F(DesktopBuiltins, NumLockSetToItsOtherStateSendsOnePressOfTheKey) {
  const double before = Call(Routine("keyboard_get_numlock"), {}).real();
  Call(Routine("keyboard_set_numlock"), {Num(before)});
  EXPECT_TRUE(TakeKeyEvents().empty());
  Call(Routine("keyboard_set_numlock"), {Num(1 - before)});
  EXPECT_EQ(TakeKeyEvents().size(), 2u);
  EXPECT_EQ(Call(Routine("keyboard_get_numlock"), {}).real(), 1 - before);
}

}  // namespace
}  // namespace bw
