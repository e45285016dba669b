// `__VespiraSlot`: the slot machine's reel strip, the same on all three reels: 26 symbols, each
// followed by a blank, in one fixed cycle, and the 48 x 832 picture of it made once at game start
// so that a reel draws with at most two sprite parts a frame.

#include "game/core/routine.h"

namespace bw::game::slot_reel_strip {

BW_VAR(VespiraSlot_ReelSymbols);
BW_VAR(VespiraSlot_ReelIndexes);
BW_VAR(VespiraSlot_ReelSymbolCount);
BW_VAR(VespiraSlot_ReelH);
BW_VAR(VespiraSlot_ReelSprite);

BW_FUNCTION(array_length);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_free);
BW_FUNCTION(surface_exists);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(sprite_create_from_surface);
BW_FUNCTION(VespiraSlot_CreateReel);

// The symbols of the odd strip positions 1, 3, ..., 51; 6 is the top prize.
constexpr int kStripSymbols[26] = {1, 4, 2, 5, 6, 1, 3, 2, 6, 4, 1, 5, 3, 6, 2, 1, 4, 5, 2, 6, 3, 4, 5, 1, 2, 6};
constexpr int kSymbolSprite = 14;  // frame s - 1 is symbol s, 48 x 32
constexpr int kStripW = 48;
constexpr int kSymbolH = 32;

BW_GLOBAL_SCRIPT(__VespiraSlot) {
  Value symbols = Array({});
  for (int p = 0; p < 52; ++p) symbols.Set(p, p % 2 == 0 ? 0 : kStripSymbols[p / 2]);
  Global(VespiraSlot_ReelSymbols) = symbols;
  Global(VespiraSlot_ReelIndexes) = Call(array_length, symbols);
  Global(VespiraSlot_ReelSymbolCount) = Global(VespiraSlot_ReelIndexes) / Value(2);
  Global(VespiraSlot_ReelH) = Global(VespiraSlot_ReelSymbolCount) * Value(kSymbolH);
  Global(VespiraSlot_ReelSprite) = -4;
  Call(VespiraSlot_CreateReel);
}

// The picture of position 2j + 1 fills the 32 rows from 32 x ((j + 1) mod 26): the last symbol's
// picture is at the top, so that a reel at offset 16p shows position p on its pay line.
BW_SCRIPT(VespiraSlot_CreateReel) {
  const Value height = Global(VespiraSlot_ReelH);
  const Value surface = Call(surface_create, kStripW, height);
  // Without a graphics device (the headless tools that load the game) no surface can be drawn
  // to: the strip sprite stays -4, as before it is built.
  if (!Call(surface_exists, surface).Truthy()) return;
  if (!Call(surface_set_target, surface).Truthy()) {
    Call(surface_free, surface);
    return;
  }
  Call(draw_clear_alpha, 0, 0);
  const Value symbols = Global(VespiraSlot_ReelSymbols);
  const int count = Global(VespiraSlot_ReelSymbolCount).Int();
  for (int j = 0; j < count; ++j) {
    const Value s = symbols[2 * j + 1];
    Call(draw_sprite, kSymbolSprite, s - Value(1), 0, ((j + 1) % count) * kSymbolH);
  }
  Call(surface_reset_target);
  Global(VespiraSlot_ReelSprite) =
      Call(sprite_create_from_surface, surface, 0, 0, kStripW, height, false, false, 0, 0);
  Call(surface_free, surface);
}

}  // namespace bw::game::slot_reel_strip
