#pragma once
// The hero's coins, which the cabinets take as credits or stakes and pay wins into: the amount of
// the player's item class 40.

#include "game/core/routine.h"

namespace bw::game::arcade {

namespace coins_names {
inline BW_VAR(Inventory);
inline BW_VAR(ItemData);
inline BW_VAR(Amount);
}  // namespace coins_names

constexpr int32_t kCoinClass = 40;

inline VariableRef Coins(RoutineFrame& f) {
  using namespace coins_names;
  return f.Member(f.Member(f.Global(Inventory), ItemData)[kCoinClass].Get(), Amount);
}

}  // namespace bw::game::arcade
