// Which door place of a neighbouring room faces a given door place, from the two rooms' grid cells
// and size indexes alone. Places run like clock hours, three to a wall; 13-24 are the same places
// on the lower floor.

#include "game/core/routine.h"

namespace bw::game::door_connected_position {

// A cell of the table: the facing place directly, or one of two by whether the rooms' columns (X)
// or rows (Y) are equal; 0 is "no facing place".
struct Facing {
  char test;  // 0 direct, 'X' or 'Y'
  int8_t same, other;
};
constexpr Facing D(int a) { return {0, int8_t(a), 0}; }
constexpr Facing X(int a, int b) { return {'X', int8_t(a), int8_t(b)}; }
constexpr Facing Y(int a, int b) { return {'Y', int8_t(a), int8_t(b)}; }
constexpr Facing N = {0, 0, 0};

// [first size index][neighbour size index][place - 1]
constexpr Facing kTable[4][4][12] = {
    {
        {D(5), D(10), D(9), D(8), D(1), D(12), D(11), D(4), D(3), D(2), D(7), D(6)},
        {D(5), N, Y(10, 8), N, D(1), D(12), D(11), N, Y(2, 4), N, D(7), D(6)},
        {N, D(10), D(9), D(8), N, X(11, 1), N, D(4), D(3), D(2), N, X(7, 5)},
        {N, N, Y(10, 8), N, N, X(11, 1), N, N, Y(2, 4), N, N, X(7, 5)},
    },
    {
        {D(5), D(9), N, D(9), D(1), D(12), D(11), D(3), N, D(3), D(7), D(6)},
        {D(5), Y(10, 8), Y(9, 0), Y(8, 10), D(1), D(12), D(11), Y(4, 2), Y(3, 0), Y(2, 4), D(7), D(6)},
        {N, D(9), N, D(9), N, X(11, 1), N, D(3), N, D(3), N, X(7, 5)},
        {N, Y(10, 8), Y(9, 0), Y(8, 10), N, X(11, 1), N, Y(4, 2), Y(3, 0), Y(2, 4), N, X(7, 5)},
    },
    {
        {D(6), D(10), D(9), D(8), D(12), N, D(12), D(4), D(3), D(2), D(6), N},
        {D(6), N, Y(10, 8), N, D(12), N, D(12), N, Y(2, 4), N, D(6), N},
        {X(5, 7), D(10), D(9), D(8), X(1, 11), D(12), X(11, 1), D(4), D(3), D(2), X(7, 5), D(6)},
        {X(5, 7), N, Y(10, 8), N, X(1, 11), X(12, 0), X(11, 1), N, Y(2, 4), N, X(7, 5), X(6, 0)},
    },
    {
        {D(6), D(9), N, D(9), D(12), N, D(12), D(3), N, D(3), D(6), N},
        {D(6), Y(10, 8), Y(9, 0), Y(8, 10), D(12), N, D(12), Y(4, 2), Y(3, 0), Y(2, 4), D(6), N},
        {X(5, 7), D(9), N, D(9), X(1, 11), X(12, 0), X(11, 1), D(3), N, D(3), X(7, 5), X(6, 0)},
        {X(5, 7), Y(10, 8), Y(9, 0), Y(8, 10), X(1, 11), X(12, 0), X(11, 1), Y(4, 2), Y(3, 0), Y(2, 4), X(7, 5), X(6, 0)},
    },
};

// The size index an argument names, or -1.
int32_t SizeOf(const Value& v) {
  for (int32_t s = 0; s < 4; ++s)
    if (v == s) return s;
  return -1;
}

// (gridX1, gridY1, sizeIndex1, gridX2, gridY2, sizeIndex2, position)
BW_SCRIPT(Door_GetConnectedPos) {
  const Value position = Arg(6);
  const int32_t offset = position > 12 ? 12 : 0;
  const int32_t s1 = SizeOf(Arg(2)), s2 = SizeOf(Arg(5));
  if (s1 < 0 || s2 < 0) return;
  int32_t place = 0;
  for (int32_t p = 1; p <= 12 && place == 0; ++p)
    if (position == p || position == p + 12) place = p;
  if (place == 0) return Return(-1);
  const Facing& f = kTable[s1][s2][place - 1];
  int32_t q = f.same;
  if (f.test == 'X') q = Arg(0) == Arg(3) ? f.same : f.other;
  if (f.test == 'Y') q = Arg(1) == Arg(4) ? f.same : f.other;
  if (q == 0) return Return(-1);
  Return(q + offset);
}

}  // namespace bw::game::door_connected_position
