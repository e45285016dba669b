// The user menu's menus and its two sliding windows. A menu is a set of arrays on the menu
// object, indexed by the menu's number; the main window (instance 100004 with its companion 100002)
// slides home or aside, and the options window (100005 with 100003) is sized to the menu it shows
// and placed where it will stand once the slide ends. Every routine runs with the menu as self.

#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::menu_windows {

// The menu room's window instances.
constexpr int kMainWin = 100004;
constexpr int kMainWinCompanion = 100002;
constexpr int kOptionsWin = 100005;
constexpr int kOptionsWinCompanion = 100003;
constexpr int kActivateSound = 170;
constexpr int kFrameFocused = 513;
constexpr int kFrameUnfocused = 512;

BW_VAR(Menu_Title);
BW_VAR(Menu_TileW);
BW_VAR(Menu_Selector);
BW_VAR(Menu);
BW_VAR(Menu_Count);
BW_VAR(Menu_Y);
BW_VAR(MenuWin_Main_Active);
BW_VAR(MenuWin_Main_MenuIndex);
BW_VAR(MenuWin_Main_X_Default);
BW_VAR(MenuWin_Main_X_End);
BW_VAR(MenuWin_Main_Shift);
BW_VAR(MenuWin_Main_Shift_Dir);
BW_VAR(MenuWin_Options_Active);
BW_VAR(MenuWin_Options_MenuIndex);
BW_VAR(Menu_Active);
BW_VAR(Menu_ActiveIndex);
BW_VAR(Selector_Index_Main);
BW_VAR(Selector_Index_Options);
BW_VAR(W);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(view_camera);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(string_pos);
BW_FUNCTION(string_copy);
BW_FUNCTION(string_length);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(camera_get_view_width);

Value Sprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }
Value Or(const Value& given, const Value& fallback) { return given.IsUndefined() ? fallback : given; }

BW_SCRIPT(Menu_Create) {
  const int32_t index = Arg(0).Int();
  const Value tileW = Or(Arg(2), 20);
  const Value selector = Or(Arg(3), true);
  const Value gap = Or(Arg(4), 16);
  Self(Menu_Title)[index] = Arg(1);
  Self(Menu_TileW)[index] = tileW;
  Self(Menu_Selector)[index] = selector;
  // Written element by element: a menu defined again keeps the items beyond its new ones.
  for (int i = 0; i < ArgCount() - 5; ++i) Self(Menu)[index][i] = Arg(i + 5);
  const Value items = Self(Menu)[index];
  const int32_t count = Call(is_array, items).Truthy() ? Call(array_length, items).Int() : 0;
  Self(Menu_Count)[index] = count;
  Self(Menu_Y)[index][0] = 70;
  for (int i = 1; i < count; ++i) {
    Value step = gap;
    const Value text = Self(Menu)[index][i];
    // A spacer item: the mark is taken as the text's first three characters wherever it stands.
    if (Call(string_pos, "{s}", text) != 0) {
      Self(Menu)[index][i] = Call(string_copy, text, 4, Call(string_length, text) - Value(3));
      step += 8;
    }
    Self(Menu_Y)[index][i] = Value(Self(Menu_Y)[index][i - 1]) + step;
  }
}

BW_SCRIPT(Win_Main_Activate) {
  const Value menu = Arg(0);
  const Value resetSelector = Or(Arg(1), true);
  const Value sound = Or(Arg(2), kActivateSound);
  Self(MenuWin_Main_Active) = true;
  Self(MenuWin_Main_MenuIndex) = menu;
  Self(MenuWin_Main_X_End) = Self(MenuWin_Main_X_Default);
  // Home lies to the right: a window already at or past it ends its slide on the first step.
  Self(MenuWin_Main_Shift) = true;
  Self(MenuWin_Main_Shift_Dir) = 1;
  Self(MenuWin_Options_Active) = false;
  Self(Menu_Active) = false;
  Self(Menu_ActiveIndex) = menu;
  Member(kMainWin, sprite_index) = Sprite(kFrameFocused);
  Member(kMainWinCompanion, sprite_index) = Sprite(kFrameFocused);
  Member(kOptionsWin, visible) = false;
  Member(kOptionsWinCompanion, visible) = false;
  if (resetSelector.Truthy()) Self(Selector_Index_Main) = 0;
  Call(audio_play_sound, sound, 1, false);
}

BW_SCRIPT(Win_Main_SetX) {
  Member(kMainWin, x) = Arg(0);
  Member(kMainWinCompanion, x) = Arg(0);
}

BW_SCRIPT(Win_Options_Activate) {
  const Value menu = Arg(0);
  const Value sound = Or(Arg(1), kActivateSound);
  Self(Menu_ActiveIndex) = menu;
  Self(MenuWin_Options_MenuIndex) = menu;
  Self(MenuWin_Options_Active) = true;
  const Value viewWidth = Call(camera_get_view_width, BuiltinGlobal(*this, view_camera, 0));
  Member(kOptionsWin, W) = Value(Self(Menu_TileW)[menu.Int()]) * Value(8);
  // Both windows, 8 pixels apart, centred in the view; not rounded.
  Self(MenuWin_Main_X_End) =
      (viewWidth - (Value(Member(kMainWin, W)) + Value(Member(kOptionsWin, W)) + Value(8))) / Value(2);
  Member(kOptionsWin, x) = Value(Self(MenuWin_Main_X_End)) + Value(Member(kMainWin, W)) + Value(8);
  Member(kOptionsWinCompanion, W) = Member(kOptionsWin, W);
  Member(kOptionsWinCompanion, x) = Member(kOptionsWin, x);
  Member(kMainWin, sprite_index) = Sprite(kFrameUnfocused);
  Member(kMainWinCompanion, sprite_index) = Sprite(kFrameUnfocused);
  // They appear when the slide ends.
  Member(kOptionsWin, visible) = false;
  Member(kOptionsWinCompanion, visible) = false;
  Self(MenuWin_Main_Active) = false;
  Self(MenuWin_Main_Shift) = true;
  Self(MenuWin_Main_Shift_Dir) = Value(Self(MenuWin_Main_X_End)) >= Value(Member(kMainWin, x)) ? 1 : -1;
  Self(Menu_Active) = false;
  Self(Selector_Index_Options) = 0;
  Call(audio_play_sound, sound, 1, false);
}

}  // namespace bw::game::menu_windows
