// Room section ids under the eight transformations: ids 1-30 name where a section lies in a larger
// arrangement, in seven families that no transformation leaves; the reverse question (which code
// turns one id into another) is answered with mirrors before quarter turns, except for a wide room.

#include "game/core/routine.h"

namespace bw::game::section_transform {

namespace {

// Image of each id 1-30 under codes 1-7.
constexpr int kImage[31][7] = {
    {0, 0, 0, 0, 0, 0, 0},
    {3, 6, 8, 3, 6, 8, 1},         {2, 7, 7, 5, 4, 5, 4},         {1, 8, 6, 8, 1, 3, 6},
    {5, 4, 5, 2, 7, 7, 2},         {4, 5, 4, 7, 2, 2, 7},         {8, 1, 3, 1, 8, 6, 3},
    {7, 2, 2, 4, 5, 4, 5},         {6, 3, 1, 6, 3, 1, 8},         {10, 11, 12, 14, 15, 16, 13},
    {9, 12, 11, 16, 13, 14, 15},   {12, 9, 10, 13, 16, 15, 14},   {11, 10, 9, 15, 14, 13, 16},
    {14, 15, 16, 10, 11, 12, 9},   {13, 16, 15, 12, 9, 10, 11},   {16, 13, 14, 9, 12, 11, 10},
    {15, 14, 13, 11, 10, 9, 12},   {17, 18, 18, 20, 19, 20, 19},  {18, 17, 17, 19, 20, 19, 20},
    {20, 19, 20, 17, 18, 18, 17},  {19, 20, 19, 18, 17, 17, 18},  {22, 23, 24, 22, 23, 24, 21},
    {21, 24, 23, 24, 21, 22, 23},  {24, 21, 22, 21, 24, 23, 22},  {23, 22, 21, 23, 22, 21, 24},
    {25, 25, 25, 26, 26, 26, 26},  {26, 26, 26, 25, 25, 25, 25},  {28, 29, 30, 28, 29, 30, 27},
    {27, 30, 29, 30, 27, 28, 29},  {30, 27, 28, 27, 30, 29, 28},  {29, 28, 27, 29, 28, 27, 30},
};

// The id 1-30 a value names, compared as numbers; 0 for anything else.
int IdOf(const Value& v) {
  for (int id = 1; id <= 30; ++id)
    if (v == id) return id;
  return 0;
}

int Family(int id) {
  switch (id) {
    case 1: case 3: case 6: case 8: return 1;
    case 2: case 4: case 5: case 7: return 2;
    default: break;
  }
  if (id >= 9 && id <= 16) return 3;
  if (id >= 17 && id <= 20) return 4;
  if (id >= 21 && id <= 24) return 5;
  if (id == 25 || id == 26) return 6;
  if (id >= 27 && id <= 30) return 7;
  return 0;
}

}  // namespace

// (id, code)
BW_SCRIPT(GetTransformedSectionID) {
  const Value id = Arg(0), code = Arg(1);
  const int s = IdOf(id);
  for (int k = 1; k <= 7 && s != 0; ++k) {
    if (code == k) {
      Return(kImage[s][k - 1]);
      return;
    }
  }
  Return(id);
}

// (template section, wanted section, wide) -> the code 1-7 that turns one into the other, or -1.
BW_SCRIPT(GetTransformedSectionIDReversed) {
  const int s = IdOf(Arg(0)), t = IdOf(Arg(1));
  const bool wide = Arg(2).Truthy();
  if (s == 0 || t == 0) {
    Return(-1);
    return;
  }
  // A wide room (two cells across, one high) must be turned a quarter for these ids.
  static constexpr int kWideIds[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 17, 18};
  bool wideId = false;
  for (int id : kWideIds) wideId = wideId || id == s;
  if (wide && wideId) {
    for (int k = 4; k <= 7; ++k) {
      if (kImage[s][k - 1] == t) {
        Return(k);
        return;
      }
    }
    Return(-1);
    return;
  }
  if (t != s) {
    for (int k = 1; k <= 7; ++k) {
      if (kImage[s][k - 1] == t) {
        Return(k);
        return;
      }
    }
  }
  Return(-1);
}

BW_SCRIPT(SectionFamilyCheck) {
  const int a = Family(IdOf(Arg(0))), b = Family(IdOf(Arg(1)));
  Return(a != 0 && a == b);
}

}  // namespace bw::game::section_transform
