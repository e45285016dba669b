// The groups of item source codes: small chests (2 and the vuderedo rewards 5-7), large chests
// (3 and the vuderedo reward 8), any chest, any treasure (a chest, the fairy queen's gift 13 or the
// pond prize 21), the shops and the vuderedo rewards. A missing code belongs to no group.

#include <initializer_list>

#include "game/core/routine.h"

namespace bw::game::item_sources {

BW_FUNCTION(FromAnySmallTreasure);
BW_FUNCTION(FromAnyLargeTreasure);
BW_FUNCTION(FromAnyTreasureChest);

namespace {

bool AnyOf(const Value& s, std::initializer_list<int> codes) {
  for (int c : codes)
    if (s == Value(c)) return true;
  return false;
}

}  // namespace

BW_SCRIPT(FromAnySmallTreasure) { Return(AnyOf(Arg(0), {2, 5, 6, 7})); }

BW_SCRIPT(FromAnyLargeTreasure) { Return(AnyOf(Arg(0), {3, 8})); }

BW_SCRIPT(FromAnyTreasureChest) {
  Return(Call(FromAnySmallTreasure, Arg(0)).Truthy() || Call(FromAnyLargeTreasure, Arg(0)).Truthy());
}

BW_SCRIPT(FromAnyTreasure) {
  Return(Call(FromAnyTreasureChest, Arg(0)).Truthy() || AnyOf(Arg(0), {13, 21}));
}

BW_SCRIPT(FromAnyStore) { Return(AnyOf(Arg(0), {4, 10, 9, 11, 12})); }

BW_SCRIPT(FromAnyVuderedo) { Return(AnyOf(Arg(0), {5, 6, 7, 8})); }

}  // namespace bw::game::item_sources
