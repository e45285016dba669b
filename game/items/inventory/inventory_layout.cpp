// The inventory's starting layout: the global record, where each bag lies closed and open around
// the central bag, the central bag's icon row (left to automatic placement) and its locked general
// slots, the bags owned from the start, the screen's dialogue and curse box places, and the
// cursor's move table. Positions are pixels from the top-left of the 256 x 224 view.

#include "game/core/routine.h"

namespace bw::game::inventory_layout {

BW_VAR(Inventory);
BW_VAR(InventorySlotMap);
BW_VAR(Bags);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(W);
BW_VAR(H);
BW_VAR(Columns);
BW_VAR(Slots);
BW_VAR(Ignore);
BW_VAR(Locked);
BW_VAR(Owns);
BW_VAR(DialogueBox_Y);
BW_VAR(CurseBox_X);
BW_VAR(CurseBox_Y);

BW_FUNCTION(round);
BW_FUNCTION(Inventory_Init);
BW_FUNCTION(StructCopy);
BW_VAR(Inventory_AsMade);
BW_FUNCTION(Inventory_SetPosition);

// The cursor's moves from each slot, up, down, left and right: bag and slot, and on the central
// bag's icon row the fallback bag and slot taken while the first bag is not owned (-1: none).
struct Move {
  int bag, slot, elseBag = -1, elseSlot = -1;
};
constexpr int kSlotsPerBag[6] = {6, 3, 1, 3, 6, 15};
constexpr Move kSlotMap[6][15][4] = {
    {{{0, 4}, {0, 2}, {0, 1}, {0, 1}},
     {{0, 5}, {0, 3}, {0, 0}, {5, 0}},
     {{0, 0}, {0, 4}, {0, 3}, {0, 3}},
     {{0, 1}, {0, 5}, {0, 2}, {5, 5}},
     {{0, 2}, {0, 0}, {0, 5}, {0, 5}},
     {{0, 3}, {0, 1}, {0, 4}, {5, 10}}},
    {{{1, 0}, {5, 0}, {1, 2}, {1, 1}}, {{1, 1}, {5, 1}, {1, 0}, {1, 2}}, {{1, 2}, {5, 2}, {1, 1}, {1, 0}}},
    {{{2, 0}, {5, 2}, {2, 0}, {2, 0}}},
    {{{3, 0}, {5, 2}, {3, 2}, {3, 1}}, {{3, 1}, {5, 3}, {3, 0}, {3, 2}}, {{3, 2}, {5, 4}, {3, 1}, {3, 0}}},
    {{{4, 4}, {4, 2}, {5, 4}, {4, 1}},
     {{4, 5}, {4, 3}, {4, 0}, {4, 0}},
     {{4, 0}, {4, 4}, {5, 9}, {4, 3}},
     {{4, 1}, {4, 5}, {4, 2}, {4, 2}},
     {{4, 2}, {4, 0}, {5, 14}, {4, 5}},
     {{4, 3}, {4, 1}, {4, 4}, {4, 4}}},
    {{{5, 10, 5, 10}, {5, 5, 5, 5}, {0, 1, 5, 4}, {5, 1, 5, 1}},
     {{1, 1, 5, 11}, {5, 6, 5, 6}, {5, 0, 5, 0}, {5, 2, 5, 2}},
     {{2, 0, 5, 12}, {5, 7, 5, 7}, {5, 1, 5, 1}, {5, 3, 5, 3}},
     {{3, 1, 5, 13}, {5, 8, 5, 8}, {5, 2, 5, 2}, {5, 4, 5, 4}},
     {{5, 14, 5, 14}, {5, 9, 5, 9}, {5, 3, 5, 3}, {4, 0, 5, 0}},
     {{5, 0}, {5, 10}, {5, 9}, {5, 6}},
     {{5, 1}, {5, 11}, {5, 5}, {5, 7}},
     {{5, 2}, {5, 12}, {5, 6}, {5, 8}},
     {{5, 3}, {5, 13}, {5, 7}, {5, 9}},
     {{5, 4}, {5, 14}, {5, 8}, {5, 5}},
     {{5, 5}, {5, 0}, {5, 14}, {5, 11}},
     {{5, 6}, {5, 1}, {5, 10}, {5, 12}},
     {{5, 7}, {5, 2}, {5, 11}, {5, 13}},
     {{5, 8}, {5, 3}, {5, 12}, {5, 14}},
     {{5, 9}, {5, 4}, {5, 13}, {5, 10}}},
};

BW_SCRIPT(Inventory_InitData) {
  Global(Inventory) = New(Inventory_Init);
  const Value bags = Member(Global(Inventory), Bags);
  const Value b5 = bags[5];
  auto field = [&](int bag, VariableName& f) { return Member(bags[bag], f).Get(); };

  const Value x = Call(round, (Value(256) - field(5, W)) / Value(2));
  const Value y = Call(round, (Value(224) - field(5, H) - Value(62) - Value(16)) / Value(2)) + Value(16);
  Call(Inventory_SetPosition, 5, x, y, x, y);
  const Value x5 = field(5, X), y5 = field(5, Y), w5 = field(5, W);
  Call(Inventory_SetPosition, 0, x5, y5, x5 - field(0, W), y5);
  Call(Inventory_SetPosition, 1, x5, y5, x5, y5 - Value(34));  // the height of a one-row bag
  const Value xc = x5 + (w5 - field(2, W)) / Value(2);
  Call(Inventory_SetPosition, 2, xc, y5, xc, y5 - field(2, H));
  const Value xr = x5 + w5 - field(3, W);
  Call(Inventory_SetPosition, 3, xr, y5, xr, y5 - field(3, H));
  Call(Inventory_SetPosition, 4, x5 + w5 - field(4, W), y5, x5 + w5, y5);
  Member(b5, H) += Value(10);

  const int columns = Member(b5, Columns).Int();
  const Value slots5 = Member(b5, Slots);
  for (int i = 0; i < columns; ++i) Member(slots5[i], Ignore) = true;
  for (int i = 0; i < 2 * columns; ++i) Member(slots5[columns + i], Locked) = true;
  Member(b5, Owns) = true;
  Member(bags[0], Owns) = true;

  const Value inv = Global(Inventory);
  Member(inv, DialogueBox_Y) = Member(b5, Y).Get() + Member(b5, H).Get() + Value(16) - Value(8);
  Member(inv, CurseBox_X) = 12;
  Member(inv, CurseBox_Y) = Member(inv, DialogueBox_Y).Get() + Value(5);

  for (int bag = 0; bag < 6; ++bag) {
    for (int s = 0; s < kSlotsPerBag[bag]; ++s) {
      Value moves = Array({});
      for (int d = 0; d < 4; ++d) {
        const Move& m = kSlotMap[bag][s][d];
        moves.Set(d, bag == 5 && s < 5 ? Array({int64_t(m.bag), m.slot, int64_t(m.elseBag), m.elseSlot})
                                       : Array({int64_t(m.bag), m.slot}));
      }
      Global(InventorySlotMap)[bag][s] = moves;
    }
  }
  // The record as start-up made it, which a saved game's inventory is held to when it is read
  // back: the game's own record gains members as it is played (a cleared stack's ownership), so a
  // game saved before that would not fit the record of a game played since.
  Global(Inventory_AsMade) = Call(StructCopy, Global(Inventory));
}

}  // namespace bw::game::inventory_layout
