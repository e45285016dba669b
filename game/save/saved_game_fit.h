#pragma once
// Whether the inventory and the item catalogue of a saved game read back from the Users file fit
// the game's own: the game indexes them, counts through them and does sums with them as it made
// them, so a value of another kind, a shorter list or an index out of its range, as a damaged or
// hand-edited file may hold, would end the game when it is read. Each answer is the place of the
// first value that does not fit, as a path from the record with the value ("ItemData[17].Amount
// holds "x""), or the empty text when all fits.

#include <string>

#include "game/core/routine.h"

namespace bw::game::saved_game_fit {

// `inventory` against `model`, an inventory record the game made (its kinds, list lengths, bag
// layout and item state shapes): every slot's item class and index within the game's, the
// selected and equipped slots among the bags' slots, a chosen item within its class's range, and
// a hero with a heart container and some health.
std::string InventoryMisfit(RoutineFrame& f, const Value& inventory, const Value& model);

// `catalogue` against `model`, the game's catalogue: one record per item class with its fields'
// kinds.
std::string CatalogueMisfit(RoutineFrame& f, const Value& catalogue, const Value& model);

}  // namespace bw::game::saved_game_fit
