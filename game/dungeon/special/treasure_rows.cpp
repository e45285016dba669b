// SpawnTreasureRow: a row of one to five 16-pixel cells of chests and pots after a pattern drawn
// from a small catalogue, one cell of which holds the row's own contents. The caller has already
// chosen and tested the place; the row only records the space it takes.

#include <string>
#include <vector>

#include "game/core/routine.h"

namespace bw::game::treasure_rows {

BW_VAR(PotContents1);
BW_VAR(PotContents2);

BW_FUNCTION(irandom);
BW_FUNCTION(choose);
BW_FUNCTION(Treasure_Create);
BW_FUNCTION(Pot_Create);
BW_FUNCTION(Probs_RandomItemClass_Pot);
BW_FUNCTION(AddUsedSpace);

namespace {

// Patterns by length; repeats make a pattern likelier. "*" holds the row's contents, "t" a chest
// drawn when opened, "p" and "P" pots of the row's first and second pot contents.
const std::vector<const char*> kPatterns[6] = {
    {},
    {"*"},
    {"*p", "*p", "p*", "p*", "*t", "t*"},
    {"p*p", "p*p", "p*p", "p*P", "p*P", "*pt", "tp*", "t*t"},
    {"p*tp", "p*tP", "pt*p", "pt*P", "*ppt", "tpp*", "tpP*", "*pPt", "t*tt", "tt*t"},
    {"pp*pp", "pp*pp", "pp*PP", "pP*Pp", "ptp*p", "P*ptP", "tp*pt", "pt*tp", "tp*pt", "pt*tp", "tt*tt"},
};

}  // namespace

// (room, x, y, in section, contents, length)
BW_SCRIPT(SpawnTreasureRow) {
  const Value room = Arg(0), x = Arg(1), y = Arg(2), inSection = Arg(3), contents = Arg(4), length = Arg(5);
  int n = 0;
  for (int k = 1; k <= 5; ++k)
    if (length == k) n = k;
  if (n == 0) {
    Return(false);
    return;
  }
  const std::vector<const char*>& patterns = kPatterns[n];
  const std::string pattern = patterns[size_t(Call(irandom, int(patterns.size()) - 1).Int())];
  Self(PotContents1) = Call(Probs_RandomItemClass_Pot, true);
  Self(PotContents2) = Call(Probs_RandomItemClass_Pot, true);
  for (int i = 0; i < n; ++i) {
    std::string cell(1, pattern[size_t(i)]);
    const Value cellX = x + Value(i * 16);
    if (cell == "*" && contents == -1) cell = Call(choose, "p", "P", "t").Text();
    if (cell == "*")
      Call(Treasure_Create, room, cellX, y, contents, true, Value(), inSection, Value(), Value());
    else if (cell == "t")
      Call(Treasure_Create, room, cellX, y, -99, true, Value(), inSection, Value(), Value());
    else if (cell == "p")
      Call(Pot_Create, room, cellX, y, Self(PotContents1).Get(), inSection);
    else
      Call(Pot_Create, room, cellX, y, Self(PotContents2).Get(), inSection);
  }
  Call(AddUsedSpace, room, x - Value(16), y, x + Value(n * 16 + 15), y + Value(31), 0, inSection);
  Return(true);
}

}  // namespace bw::game::treasure_rows
