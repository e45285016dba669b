// The menu script asset's global code, run once at start-up: the name entry's letter grid (its
// 78 cells row by row and its measures), then the two menu fonts.

#include <iterator>

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::menu_script_asset {

constexpr int kMenuFontSheet = 349;
constexpr int kMenuFontInactiveSheet = 350;

BW_VAR(NewUserChrMap);
BW_VAR(LetterGridSpacingW);
BW_VAR(LetterGridSpacingH);
BW_VAR(LetterGridColumns);
BW_VAR(LetterGridRows);
BW_VAR(MenuFont);
BW_VAR(MenuFont_Innactive);
BW_FUNCTION(font_add_sprite);

// The last row: "!" and "@" are the Ok button, "#" and "$" the Back button, then nine spaces.
constexpr const char* kCells[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",  //
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",  //
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",  //
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",  //
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", ".", ",",  //
    "!", "@", "#", "$", " ", " ", " ", " ", " ", " ", " ", " ", " "};

BW_GLOBAL_SCRIPT(__Menu) {
  Value cells;
  for (int i = int(std::size(kCells)) - 1; i >= 0; --i) cells.Set(i, kCells[i]);
  Global(NewUserChrMap) = cells;
  Global(LetterGridSpacingW) = 13;
  Global(LetterGridSpacingH) = 18;
  Global(LetterGridColumns) = 13;
  Global(LetterGridRows) = 6;
  Global(MenuFont) = Call(font_add_sprite, Value::Asset(ASSET_SPRITE, kMenuFontSheet), 32, true, 0);
  Global(MenuFont_Innactive) = Call(font_add_sprite, Value::Asset(ASSET_SPRITE, kMenuFontInactiveSheet), 32, true, 0);
}

}  // namespace bw::game::menu_script_asset
