// Shop prices: the base price of one offer (fixed, grown with index or amount, or drawn from a
// range per class), scaled by the shop-prices challenge; and the rounding to a step, capped at 999.

#include <initializer_list>

#include "game/core/routine.h"

namespace bw::game::item_prices {

BW_FUNCTION(irandom_range);
BW_FUNCTION(floor);
BW_FUNCTION(round);
BW_FUNCTION(min);
BW_FUNCTION(FoodHearts);

BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_ShopPrices);

// The first branch that matches the class sets the base price; the challenge factor is then
// applied and the product floored. A class with no branch, or an index its branch doesn't list
// (class 33 with index 3), keeps the starting 20. Ranged classes are drawn anew on each call, so a
// caller that needs a stable price must keep the result.
BW_SCRIPT(Item_Price) {
  const Value k = Arg(0);
  const Value i = Arg(1);
  const Value a = Arg(2);
  auto is = [](const Value& v, std::initializer_list<int> keys) {
    for (int key : keys)
      if (v == Value(key)) return true;
    return false;
  };
  // Both ends can be drawn. The call is made only in the branch taken, so a branch with a fixed
  // price makes no draw here.
  auto range = [&](int lo, int hi) { return Call(irandom_range, lo, hi); };
  Value price = 20;
  if (is(k, {1})) price = a / Value(2);
  else if (is(k, {5})) price = a * Value(3);
  else if (is(k, {35})) price = a * Value(8);
  else if (is(k, {33})) {
    if (is(i, {0, 1})) price = a * Value(6);
    else if (is(i, {2})) price = 35;
  } else if (is(k, {10, 28, 20})) price = range(10, 20);
  else if (is(k, {13})) price = Value(5) + Value(5) * (Call(FoodHearts, i) - Value(1));
  else if (is(k, {14})) price = Value(10) + Value(3) * i;
  else if (is(k, {27})) price = 25;
  else if (is(k, {45})) price = 30;
  else if (is(k, {23})) price = Value(10) + Value(10) * i;
  else if (is(k, {36})) {
    if (is(i, {3, 4})) price = 40;
    else if (is(i, {0, 1})) price = 50;
    else if (is(i, {2})) price = 60;
  } else if (is(k, {39})) {
    if (is(i, {0})) price = range(40, 60);
    else if (is(i, {1, 2, 3})) price = range(60, 80);
    else if (is(i, {4, 5})) price = range(80, 100);
  } else if (is(k, {44, 46})) price = Value(20) * i + range(30, 50);
  else if (is(k, {41})) price = Value(20) * i + range(40, 60);
  else if (is(k, {16, 8})) price = Value(25) * i + Value(50);
  else if (is(k, {2, 18})) price = 50;
  else if (is(k, {24})) price = range(50, 75);
  else if (is(k, {38})) {
    if (is(i, {2, 3})) price = range(50, 75);
    else if (is(i, {0})) price = range(70, 90);
    else if (is(i, {1})) price = range(90, 120);
  } else if (is(k, {34})) {
    if (is(i, {0, 1, 2, 4})) price = range(80, 100);
    else if (is(i, {3, 5, 6, 7})) price = range(100, 125);
  } else if (is(k, {0, 4})) price = range(60, 85);
  else if (is(k, {49, 50})) price = range(75, 100);
  else if (is(k, {7})) price = is(i, {1}) ? range(100, 150) : range(60, 85);
  else if (is(k, {9, 15})) price = range(90, 125);
  else if (is(k, {6, 19})) price = range(100, 150);
  else if (is(k, {31, 21})) price = range(160, 225);
  // The option in slot 6 is itself an index, selecting the factor from the table.
  const Value factor = Global(ChallengeMaxArray_ShopPrices)[Global(ChallengeOptions)[6].Int()];
  // Flooring comes after scaling, so fractions are lost only once: a base of 25 with a factor of
  // 1.5 would give 37.5 and return 37.
  Return(Call(floor, price * factor));
}

// With step 5, 47 becomes 9.4, then 9, then 45. The cap comes last, so a capped price need not be
// a multiple of the step: 1003 rounds to 1005 and returns 999.
BW_SCRIPT(Item_Price_RoundToNearest) {
  Return(Call(min, Call(round, Arg(0) / Arg(1)) * Arg(1), 999));
}

}  // namespace bw::game::item_prices
