// TavinSprites_Load: the nine hero characters, each a sheet the hero's sprites are cut from and
// a palette sprite his shader recolours him with. The built-in characters come from the data
// file (character 0 has a Christmas look on 25 December); folder data\Characters\n (the save
// area's first, then the game's) replaces character n - 1 with the first PNG found in it and the
// first PNG of its Pal sub-folder, or no palette (-4) without one. Runs once, at start-up.
//
// Custom files are the user's: a sheet that cannot be read as an image is refused with one line
// on the debug console and the built-in character stays, sheet and palette, since the hero could
// not be drawn from it; a palette that cannot be read leaves the character without a palette.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::tavin_sprites_load {

BW_FUNCTION(string);
BW_FUNCTION(directory_exists);
BW_FUNCTION(file_find_first);
BW_FUNCTION(file_find_close);
BW_FUNCTION(sprite_add);
BW_FUNCTION(sprite_exists);
BW_FUNCTION(show_debug_message);

BW_VAR(TavinCharacterSpr);
BW_VAR(TavinCharacterPal);
BW_VAR(Xmas);

// Characters 1 to 8; character 0 is 500 and 550, or 499 and 549 on 25 December.
constexpr int kSheets[9] = {500, 498, 501, 497, 496, 503, 504, 505, 502};
constexpr int kPalettes[9] = {550, 548, 551, 547, 546, 553, 554, 557, 552};
constexpr int kXmasSheet = 499, kXmasPalette = 549;

Value Sprite(int index) { return Value::Asset(ASSET_SPRITE, index); }

// The first PNG file in the folder, "" when there is none.
Value FirstPng(RoutineFrame& f, const Value& folder) {
  const Value name = f.Call(file_find_first, folder + "\\*.png", 0);
  f.Call(file_find_close);
  return name;
}

BW_SCRIPT(TavinSprites_Load) {
  const bool xmas = Global(Xmas).Truthy();
  Value sheets = Array({});
  Value palettes = Array({});
  for (int i = 8; i >= 1; --i) {
    sheets.Set(i, Sprite(kSheets[i]));
    palettes.Set(i, Sprite(kPalettes[i]));
  }
  sheets.Set(0, Sprite(xmas ? kXmasSheet : kSheets[0]));
  palettes.Set(0, Sprite(xmas ? kXmasPalette : kPalettes[0]));
  Global(TavinCharacterSpr) = sheets;
  Global(TavinCharacterPal) = palettes;

  for (int i = 0; i < 9; ++i) {
    const Value folder = Value("data\\Characters\\") + Call(string, i + 1);
    if (!Call(directory_exists, folder).Truthy()) continue;
    const Value name = FirstPng(*this, folder);
    if (name == "") continue;
    const Value path = folder + "\\" + name;
    const Value sheet = Call(sprite_add, path, 1, false, false, 0, 0);
    if (!Call(sprite_exists, sheet).Truthy()) {
      Call(show_debug_message, Value("Hero character ") + Call(string, i + 1) + ": " + path +
                                   " cannot be read as an image; the built-in character stays");
      continue;
    }
    Global(TavinCharacterSpr)[i] = sheet;
    Global(TavinCharacterPal)[i] = noone;
    const Value paletteFolder = folder + "\\Pal";
    if (!Call(directory_exists, paletteFolder).Truthy()) continue;
    const Value paletteName = FirstPng(*this, paletteFolder);
    if (paletteName == "") continue;
    const Value palettePath = paletteFolder + "\\" + paletteName;
    const Value palette = Call(sprite_add, palettePath, 1, false, false, 0, 0);
    if (Call(sprite_exists, palette).Truthy()) {
      Global(TavinCharacterPal)[i] = palette;
    } else {
      Call(show_debug_message, Value("Hero character ") + Call(string, i + 1) + ": " + palettePath +
                                   " cannot be read as an image; the character has no palette");
    }
  }
}

}  // namespace bw::game::tavin_sprites_load
