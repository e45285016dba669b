// The `__Rupees` script asset: a coin's value drawn from its source's weighted list, its image by
// value, making an instance a coin of a value, and the table of coin layouts (1 x 1, 5 x 5 and
// 3 x 7 cells) from which rooms place groups of coins.

#include <iterator>

#include "game/core/routine.h"

namespace bw::game::rupees {

// Draws a coin's value from a weighted list, turns a value into an image index and sets up the
// instance that carries it. The global script publishes the four functions as global variables but
// does not fill the layout tables; they are filled when RupeePatterns_Init is called. Weights are
// handled by repeating a value in the arguments of a single choose call, so the chance of a value
// is its count divided by the sum of counts in its list.
BW_FUNCTION(choose);
BW_FUNCTION(Rupee_PickAmount);
BW_FUNCTION(Rupee_GetIndex);
BW_FUNCTION(Rupee_Init);
BW_FUNCTION(RupeePatterns_Init);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(ShowAmount);
BW_VAR(RupeePatternSizeID);
BW_VAR(RupeePatterns);
// The plain C++ name already belongs to the function declared above, so the global variable with
// the same script name needs a second identifier.
BW_VAR_AS(Rupee_PickAmount_var, "Rupee_PickAmount");
BW_VAR_AS(Rupee_GetIndex_var, "Rupee_GetIndex");
BW_VAR_AS(Rupee_Init_var, "Rupee_Init");
BW_VAR_AS(RupeePatterns_Init_var, "RupeePatterns_Init");

namespace {

struct Run {
  int value, count;
};
// The run array has a fixed size and its unused tail is zero, so runCount tells Choose where to
// stop. Without it the length of a shorter list would be unknown.
struct CoinList {
  int code;
  Run runs[15];
  int runCount;
};
// For code 16 the counts add up to 9, so a value of 5 comes up 2 times in 9. The codes are
// distinct, so the order of the lists does not affect the lookup.
constexpr CoinList kLists[] = {
    {16, {{1, 6}, {5, 2}, {10, 1}}, 3},
    {17, {{1, 6}, {5, 3}, {10, 2}, {20, 1}}, 4},
    {18, {{1, 4}, {5, 7}, {10, 3}, {20, 2}, {40, 1}}, 5},
    {19, {{1, 2}, {5, 7}, {10, 7}, {20, 3}, {40, 2}}, 5},
    {2,
     {{1, 1}, {5, 2}, {10, 3}, {20, 5}, {25, 7}, {30, 9}, {40, 12}, {50, 15}, {60, 20}, {75, 16}, {80, 13}, {100, 8},
      {125, 4}, {150, 2}},
     14},
    {3, {{125, 1}, {150, 1}, {175, 1}, {200, 1}, {225, 1}, {250, 1}}, 6},
    {5, {{60, 1}, {75, 1}, {80, 1}}, 3},
    {6, {{80, 1}, {100, 1}}, 2},
    {7, {{100, 1}, {125, 1}, {150, 1}}, 3},
    {8, {{150, 4}, {175, 3}, {200, 2}, {225, 1}, {250, 1}, {275, 1}, {300, 1}}, 7},
};
// The counts add up to 20, which gives a value of 10 a chance of 4 in 20.
constexpr Run kDefault[] = {{1, 7}, {5, 7}, {10, 4}, {20, 2}};
// The high values of a small chest, drawn first and standing as the last entry of its list.
constexpr Run kChestHigh[] = {{150, 3}, {175, 3}, {200, 2}, {225, 1}, {250, 1}, {275, 1}, {300, 1}};

constexpr int kSmallChest = 2;
constexpr int kNoDrawCode = 22;
constexpr int kLowLevelCap = 150;

// Rows of the 5 x 5 and 3 x 7 layouts, in table order.
constexpr const char* kPatterns5[][5] = {
    {".000.", "00000", "00000", "00000", ".000."}, {"00000", "00000", "00000", "00000", "00000"},
    {".000.", ".000.", ".000.", ".000.", ".000."}, {".....", "00000", "00000", "00000", "....."},
    {".....", ".000.", ".000.", ".000.", "....."}, {".....", ".000.", ".000.", ".000.", "....."},
    {".....", ".000.", ".000.", ".000.", "....."}, {"0.0.0", ".0.0.", "0.0.0", ".0.0.", "0.0.0"},
    {".0.0.", "0.0.0", ".0.0.", "0.0.0", ".0.0."}, {"..0..", "..0..", "00000", "..0..", "..0.."},
    {"0.0.0", ".000.", "00000", ".000.", "0.0.0"}, {"0.0.0", "0.0.0", "0.0.0", "0.0.0", "0.0.0"},
    {"00000", ".....", "00000", ".....", "00000"}, {"00000", ".000.", "00000", ".000.", "00000"},
    {"0.0.0", "00000", "00000", "00000", "0.0.0"}, {".....", ".000.", "00000", ".000.", "....."},
    {".....", ".000.", "00000", ".000.", "....."}, {".....", ".000.", "00000", ".000.", "....."},
    {"..0..", ".000.", ".000.", ".000.", "..0.."}, {"..0..", ".000.", ".000.", ".000.", "..0.."},
    {"..0..", ".000.", ".000.", ".000.", "..0.."}, {".000.", "00000", ".000.", "00000", ".000."},
    {"0...0", "00000", ".000.", "00000", "0...0"}, {".....", "00000", ".000.", "00000", "....."},
    {"0...0", ".000.", ".000.", ".000.", "0...0"},
};
// A layout is seven strings of three characters, so the row is indexed first and the column is the
// position in the string. Repeated layouts hold their own places; removing one would shift the
// indices after it.
constexpr const char* kPatterns3x7[][7] = {
    {".0.", "000", "000", "000", "000", "000", ".0."}, {"000", "000", "000", "000", "000", "000", "000"},
    {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"}, {"0.0", ".0.", "0.0", ".0.", "0.0", ".0.", "0.0"},
    {".0.", "0.0", ".0.", "0.0", ".0.", "0.0", ".0."}, {"...", "000", "000", "000", "000", "000", "..."},
    {"...", ".0.", "000", "000", "000", ".0.", "..."}, {"...", ".0.", "000", "000", "000", ".0.", "..."},
    {"...", ".0.", "000", "000", "000", ".0.", "..."}, {"000", "000", "...", "...", "...", "000", "000"},
    {".0.", "000", ".0.", "...", ".0.", "000", ".0."}, {".0.", ".0.", ".0.", ".0.", ".0.", ".0.", ".0."},
    {"000", "...", "000", "...", "000", "...", "000"}, {"...", "000", "...", "000", "...", "000", "..."},
    {"...", "000", "...", "000", "...", "000", "..."}, {"...", "...", "000", "000", "000", "...", "..."},
    {"...", "...", "000", "000", "000", "...", "..."}, {".0.", ".0.", ".0.", "000", ".0.", ".0.", ".0."},
    {".0.", ".0.", ".0.", "000", ".0.", ".0.", ".0."},
};

// The arguments of one `choose` over the runs (values repeated by their weights), with an
// optional last entry.
template <typename Frame>
Value Choose(Frame& f, const Run* runs, int count, const Value* last = nullptr) {
  // The longest call is the list for code 2, with 117 repeated values and one extra entry, 118 in
  // total. Nothing checks this bound, so larger counts must still fit in 160.
  Value args[160];
  int n = 0;
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < runs[i].count; ++c) args[n++] = runs[i].value;
  // The extra entry is added once, so it weighs as much as a run with a count of 1.
  if (last != nullptr) args[n++] = *last;
  return f.CallWith(choose, n, args);
}

}  // namespace

BW_GLOBAL_SCRIPT(__Rupees) {
  Global(Rupee_PickAmount_var) = FunctionValue(Rupee_PickAmount);
  Global(Rupee_GetIndex_var) = FunctionValue(Rupee_GetIndex);
  Global(Rupee_Init_var) = FunctionValue(Rupee_Init);
  Global(RupeePatterns_Init_var) = FunctionValue(RupeePatterns_Init);
}

BW_SCRIPT(Rupee_PickAmount) {
  const Value code = Arg(0);
  for (const CoinList& list : kLists) {
    if (code != Value(list.code)) continue;
    if (list.code == kSmallChest) {
      // The high value is drawn before the main draw, whether or not it gets picked. Swapping or
      // skipping this draw would change the sequence of random numbers for a given seed. It wins 1
      // time in 118.
      const Value high = Choose(*this, kChestHigh, int(std::size(kChestHigh)));
      Value v = Choose(*this, list.runs, list.runCount, &high);
      // The list itself ends at 150, so the cap affects just the high entry: a 225 drawn while the
      // level index is 2 or less becomes 150.
      if (Member(Global(Level), Index).Get() <= Value(2) && v > Value(kLowLevelCap)) v = kLowLevelCap;
      return Return(v);
    }
    return Return(Choose(*this, list.runs, list.runCount));
  }
  if (code == Value(kNoDrawCode)) return Return(1);
  // A code found neither in the lists nor equal to kNoDrawCode ends up here.
  Return(Choose(*this, kDefault, int(std::size(kDefault))));
}

BW_SCRIPT(Rupee_GetIndex) {
  const Value v = Arg(0);
  // An undefined value gives no result, which keeps it out of the comparisons below.
  if (v.IsUndefined()) return;
  // The limits are exclusive and tested in rising order, so 4 gives 0, 5 gives 1, 60 gives 3 and
  // 200 gives 5.
  if (v < Value(5)) return Return(0);
  if (v < Value(20)) return Return(1);
  if (v < Value(60)) return Return(2);
  if (v < Value(100)) return Return(3);
  if (v < Value(200)) return Return(4);
  Return(5);
}

BW_SCRIPT(Rupee_Init) {
  Self(Amount) = Arg(0);
  // The comparison is strict: a coin worth 5 has the flag off, one worth 10 has it on.
  Self(ShowAmount) = Self(Amount).Get() > Value(5);
  Self(Index) = Call(Rupee_GetIndex, Arg(0));
}

BW_SCRIPT(RupeePatterns_Init) {
  // Width comes first, then height, and the stored number is the first index into RupeePatterns. A
  // 3 x 7 area gives 2, so its layouts are at RupeePatterns[2].
  Global(RupeePatternSizeID)[1][1] = int64_t{0};
  Global(RupeePatternSizeID)[5][5] = int64_t{1};
  Global(RupeePatternSizeID)[3][7] = int64_t{2};
  Global(RupeePatterns)[0][0] = Array({"0"});
  int i = 0;
  for (const auto& rows : kPatterns5) {
    Global(RupeePatterns)[1][i] = Array({rows[0], rows[1], rows[2], rows[3], rows[4]});
    i += 1;
  }
  // The counter restarts because each size numbers its layouts from 0.
  i = 0;
  for (const auto& rows : kPatterns3x7) {
    Global(RupeePatterns)[2][i] = Array({rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6]});
    i += 1;
  }
}

}  // namespace bw::game::rupees
