// The gems as a set (__Gems): the names of the ten kinds, the weighted draw of a new gem's kind,
// the pond's prize table, and taking a pair out of a pond's counters. Two gems thrown into the gem
// pond are traded for the prize of their pair, whatever their order.

#include <vector>

#include "game/core/routine.h"

namespace bw::game::gem_prizes {

BW_VAR(GemNames);
BW_VAR(GemPrize);
BW_VAR(GemsInWater);
BW_VAR(GemCombo);
BW_VAR(MaxRodCharge);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR_AS(Gem_PickIndex_global, "Gem_PickIndex");
BW_VAR_AS(GemsInPond_global, "GemsInPond");
BW_VAR_AS(GetGemCombo_global, "GetGemCombo");
BW_VAR_AS(InitGemPrizes_global, "InitGemPrizes");

BW_FUNCTION(choose);
BW_FUNCTION(array_create);
BW_FUNCTION(Gem_PickIndex);
BW_FUNCTION(GemsInPond);
BW_FUNCTION(GetGemCombo);
BW_FUNCTION(InitGemPrizes);

constexpr int kKinds = 10;
constexpr int kRods = 39;

BW_GLOBAL_SCRIPT(__Gems) {
  Global(GemNames) = Array({"Quartz", "Topaz", "Turquoise", "Citrine", "Amethyst", "Jade", "Diamond", "Ruby",
                            "Sapphire", "Opal"});
  Global(Gem_PickIndex_global) = FunctionValue(Gem_PickIndex);
  Global(GemsInPond_global) = FunctionValue(GemsInPond);
  Global(GetGemCombo_global) = FunctionValue(GetGemCombo);
  Global(InitGemPrizes_global) = FunctionValue(InitGemPrizes);
}

// Kind k is in the list 13 - k times: one uniform choice over 85 values.
BW_SCRIPT(Gem_PickIndex) {
  std::vector<Value> list;
  for (int k = 0; k < kKinds; ++k)
    for (int n = 0; n < 13 - k; ++n) list.emplace_back(k);
  Return(CallWith(choose, int(list.size()), list.data()));
}

BW_SCRIPT(GemsInPond) {
  const Value counters = Member(Arg(0), GemsInWater);
  Value total = 0;
  for (int i = 0; i < kKinds; ++i) total = total + counters[i];
  Return(total);
}

// The two gems of lowest kind leave the pond, a kind with two or more supplying both; the higher
// kind comes first. Gems taken out stay out when fewer than two are found.
BW_SCRIPT(GetGemCombo) {
  const Value pond = Arg(0);
  Self(GemCombo) = Call(array_create, 2);
  int n = 0;
  for (int i = 0; i < kKinds; ++i) {
    if (Member(pond, GemsInWater)[i] > Value(0)) {
      Self(GemCombo)[n] = i;
      ++n;
      Member(pond, GemsInWater)[i] -= Value(1);
      if (Member(pond, GemsInWater)[i] > Value(0)) --i;
      if (n == 2) {
        if (Self(GemCombo)[1] > Self(GemCombo)[0].Get()) {
          const Value first = Self(GemCombo)[0];
          Self(GemCombo)[0] = Self(GemCombo)[1].Get();
          Self(GemCombo)[1] = first;
        }
        Return(Self(GemCombo));
        return;
      }
    }
  }
  Return(-1);
}

BW_SCRIPT(InitGemPrizes) {
  // (class, index, amount) by higher kind a and lower kind b; an amount of -1 is the rod's charge.
  struct Prize {
    int cls, index, amount;
  };
  static const Prize table[kKinds][kKinds] = {
      {{35, 0, 2}},
      {{13, 2, 2}, {27, 0, 1}},
      {{35, 0, 3}, {5, 0, 10}, {33, 1, 5}},
      {{13, 4, 2}, {1, 0, 60}, {40, 0, 1}, {33, 0, 5}},
      {{36, 3, 1}, {40, 0, 1}, {40, 0, 1}, {40, 0, 1}, {33, 2, 2}},
      {{36, 1, 1}, {27, 0, 2}, {38, 2, 1}, {38, 3, 1}, {38, 0, 1}, {38, 1, 1}},
      {{36, 4, 1}, {2, 0, 1}, {4, 0, 1}, {0, 0, 1}, {49, 0, 1}, {50, 0, 1}, {7, 0, 1}},
      {{36, 0, 1}, {18, 0, 1}, {39, 0, -1}, {39, 2, -1}, {39, 4, -1}, {39, 5, -1}, {15, 0, 1}, {6, 0, 1}},
      {{36, 2, 1}, {24, 0, 1}, {39, 1, -1}, {39, 3, -1}, {16, 0, 1}, {46, 0, 1}, {41, 0, 1}, {9, 0, 1}, {19, 0, 1}},
      {{40, 0, 1}, {34, 6, 1}, {34, 4, 1}, {34, 5, 1}, {34, 7, 1}, {34, 1, 1}, {34, 3, 1}, {34, 0, 1}, {34, 2, 1},
       {44, 0, 1}},
  };
  for (int a = 0; a < kKinds; ++a) {
    for (int b = 0; b <= a; ++b) {
      const Prize& p = table[a][b];
      Value record = NewStruct();
      Member(record, Class) = p.cls;
      Member(record, Index) = p.index;
      Member(record, Amount) = p.cls == kRods ? Global(MaxRodCharge)[p.index].Get() : Value(p.amount);
      Global(GemPrize)[a][b] = record;
    }
  }
}

}  // namespace bw::game::gem_prizes
