// The hero's states by number, and the text of each for the debug readouts. States are kept as
// plain numbers on the hero (`State`); only this table gives them names.

#include "game/core/routine.h"

namespace bw::game::hero_states {

struct StateName {
  int32_t state;
  const char* text;
};

// In the order the names are looked up; the sword poke (14) and the star (21) have no text of
// their own and read "unknown".
constexpr StateName kStateNames[] = {
    {0, "Idle"},       {1, "Standing"},         {2, "Walking"},   {3, "Hit"},           {4, "Dead"},
    {5, "AutoMove"},   {12, "Sword"},           {13, "Sword Spin"}, {15, "Bow"},        {6, "PickUp"},
    {7, "PutDown"},    {8, "TreasureOpening"},  {9, "HoldingItem"}, {10, "Throwing"},   {11, "Pushing"},
    {16, "Boomerang"}, {17, "Hookshot"},        {18, "Rod"},      {19, "Powder"},       {20, "Shocked"},
    {25, "Warping"},   {22, "Falling"},         {23, "FallingOverEdge"}, {24, "Descending"}, {26, "Inventory"},
    {27, "Dialogue"},  {28, "VideoGame"},
};

BW_SCRIPT(GetStateName) {
  const Value state = Arg(0);
  for (const StateName& s : kStateNames)
    if (state == s.state) return Return(s.text);
  Return("unknown");
}

}  // namespace bw::game::hero_states
