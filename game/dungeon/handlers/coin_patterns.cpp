// A hand-placed coin pattern: the object's rectangle in 16-pixel cells gets one of the layouts
// made for that many cells, drawn at random, with a coin of the gid's value in every marked cell.

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::coin_patterns {

using namespace template_objects;

BW_FUNCTION(irandom);
BW_FUNCTION(array_length);
BW_FUNCTION(string_char_at);
BW_FUNCTION(string_length);
BW_FUNCTION(Rupee_Init);

BW_VAR(RupeePatternSizeID);
BW_VAR(RupeePatterns);
BW_VAR(From);
BW_VAR(Setup);

constexpr int32_t kCoin = 204;

// (room, pass): gids 86, 87 and 88
BW_SCRIPT(ForcedObj_Coins) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const double columns = o.TilesW.Real() / 2, rows = o.TilesH.Real() / 2;
  const int c = int(columns), r = int(rows);
  // Only the sizes that have layouts have a size id; any other would read another size's layouts
  // or outside the table.
  auto isNumber = [](const Value& v) {
    const uint32_t k = v.Kind();
    return k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64;
  };
  auto length = [&](const Value& v) { return v.Kind() == KIND_ARRAY ? Call(array_length, v).Int() : 0; };
  const Value sizes = Global(RupeePatternSizeID), patterns = Global(RupeePatterns);
  Value layouts;
  if (c >= 0 && r >= 0 && c < length(sizes)) {
    const Value byHeight = sizes[c];
    const Value id = r < length(byHeight) ? byHeight[r] : Value();
    if (isNumber(id) && id.Real() >= 0 && id.Int() < length(patterns)) {
      const Value list = patterns[id.Int()];
      const Value sample = length(list) > 0 ? list[0] : Value();
      if (length(sample) == r && Call(string_length, sample[0]).Int() == c) layouts = list;
    }
  }
  if (layouts.IsUndefined()) {
    o.Report("no coin layout is made for " + std::to_string(c) + " x " + std::to_string(r) + " cells");
    return;
  }
  const int value = o.Gid == 86 ? 5 : o.Gid == 87 ? 10 : 20;
  const Value pick = Call(irandom, Call(array_length, layouts).Int() - 1);
  const Value layout = layouts[pick.Int()];
  const Value layer = o.Layer("Objs_");
  // A rectangle a part of a cell larger runs one more row or column than the layout has: that
  // cell has no mark.
  for (int row = 0; row < rows && row < length(layout); ++row) {
    for (int column = 0; column < columns; ++column) {
      const Value cell = Call(string_char_at, layout[row], column + 1);
      if (!(cell == Value("0")) && !(cell == Value("T"))) continue;
      const Value preset = NewStruct();
      Member(preset, From) = int64_t{0};
      const Value coin = o.Create(o.PosX + 16 * column + 8, o.PosY + 16 * row + 14, layer, kCoin, preset);
      for (With w(*this, coin); w.Next();) {
        Self(Setup) = false;
        Call(Rupee_Init, value);
      }
    }
  }
}

}  // namespace bw::game::coin_patterns
