// The item catalogue: one record per item class (how the inventory holds it, what its screen may
// do with it, its treasure-limit bases and counter) and the weighted candidate lists of the item
// sources 0-13, built once by INIT. Each record's first treasure counter is a random draw, so the
// order in which the classes are made is the order of those draws.

#include <iterator>

#include "game/core/routine.h"

namespace bw::game::item_catalogue {

// Turns constant tables into the run-time catalogue and the candidate lists. Items_InitData has
// ItemDataInit make a record for each row of kCatalogue, then writes the runs of kLists out as
// repeated class numbers, one list per source. A class weighs as much as the number of times it
// stands in a list, so weights are changed through the counts. Item_Allowed later reads the Type
// and LimitCount set here to refuse or admit a class.
BW_FUNCTION(TreasureLimiter_NewLimitCount);
BW_FUNCTION(ItemDataInit);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(array_create);

BW_VAR(ItemData);
BW_VAR(PossibleItemLists);
BW_VAR(Type);
BW_VAR(CanEquip);
BW_VAR(CanUse);
BW_VAR(CanDrop);
BW_VAR(LimitMin);
BW_VAR(LimitStart);
BW_VAR(LimitCount);

// (class, type, can equip, can use, can drop, limit minimum, limit start). A new struct replaces
// any earlier record of the class, so a type changed during play would go back to its first value.
BW_SCRIPT(ItemDataInit) {
  Global(ItemData)[Arg(0).Int()] = NewStruct();
  const Value record = Global(ItemData)[Arg(0).Int()];
  // Types 1 and 4 are owned per variant, 4 with an amount for each; 2 has a level and 3 lies in
  // stacks. The type is not fixed: clearing the inventory writes it for classes 1 and 5.
  Member(record, Type) = Arg(1);
  Member(record, CanEquip) = Arg(2) != 0;
  Member(record, CanUse) = Arg(3) != 0;
  Member(record, CanDrop) = Arg(4) != 0;
  Member(record, LimitMin) = Arg(5);
  Member(record, LimitStart) = Arg(6);
  // The first count comes from the start value, not from LimitMin, and the call is made for a
  // start of 0 too.
  Member(record, LimitCount) = Call(TreasureLimiter_NewLimitCount, Arg(6));
}

namespace {

// The table has one row for each class from 0 to 50. A row added in the middle shifts the later
// draws, so places such as 36 before 35 and 43 before 42 must stay.
struct CatalogueRow {
  int cls, type, canEquip, canUse, canDrop, limitMin, limitStart;
};

// In the order the records are made (the order of their limit draws).
constexpr CatalogueRow kCatalogue[] = {
    {0, 1, 0, 0, 0, 0, 7},  {4, 1, 0, 0, 0, 0, 7},  {49, 1, 0, 0, 0, 0, 7}, {50, 1, 0, 0, 0, 0, 7},
    {15, 1, 0, 0, 0, 0, 7}, {1, 3, 0, 0, 1, 5, 0},  {2, 0, 0, 0, 0, 6, 3},  {5, 3, 1, 1, 1, 5, 0},
    {6, 1, 1, 0, 1, 0, 0},  {7, 2, 1, 0, 1, 8, 5},  {8, 4, 1, 0, 1, 8, 6},  {9, 1, 1, 1, 1, 0, 8},
    {10, 1, 0, 0, 1, 4, 0}, {48, 3, 1, 0, 1, 6, 2}, {11, 1, 0, 0, 0, 0, 0}, {12, 0, 0, 0, 0, 0, 0},
    {13, 3, 1, 1, 1, 4, 0}, {14, 3, 1, 1, 1, 4, 0}, {16, 2, 0, 0, 0, 7, 5}, {17, 0, 0, 0, 0, 0, 0},
    {18, 0, 0, 0, 0, 6, 3}, {19, 1, 1, 0, 1, 0, 0}, {20, 0, 0, 0, 0, 0, 0}, {21, 1, 0, 0, 1, 0, 0},
    {23, 3, 0, 0, 1, 4, 0}, {24, 2, 0, 0, 1, 8, 8}, {26, 0, 0, 0, 0, 0, 0}, {27, 3, 1, 1, 1, 6, 0},
    {28, 1, 0, 0, 1, 4, 0}, {31, 1, 0, 0, 1, 0, 0}, {33, 3, 1, 1, 1, 5, 0}, {34, 1, 0, 0, 1, 7, 6},
    {36, 5, 1, 1, 1, 6, 2}, {35, 3, 1, 1, 1, 6, 0}, {38, 1, 1, 1, 1, 7, 6}, {39, 4, 1, 0, 1, 7, 6},
    {40, 0, 0, 0, 0, 1, 0}, {41, 2, 0, 0, 0, 7, 4}, {43, 0, 0, 0, 0, 0, 0}, {42, 0, 0, 0, 1, 0, 0},
    {44, 2, 0, 0, 0, 7, 4}, {45, 5, 0, 0, 1, 0, 0}, {46, 2, 0, 0, 0, 7, 4}, {3, 1, 0, 0, 1, 0, 0},
    {22, 1, 0, 0, 1, 0, 0}, {25, 1, 0, 0, 1, 0, 0}, {29, 1, 1, 1, 1, 0, 0}, {30, 1, 0, 0, 1, 0, 0},
    {32, 1, 0, 0, 1, 0, 0}, {37, 1, 1, 0, 1, 0, 0}, {47, 3, 1, 1, 1, 0, 0},
};

// A run of one class in a candidate list: `count` entries of `cls`.
struct Run {
  int cls, count;
};

// 137 entries in all, of which class 40 has 49, about 36 percent.
constexpr Run kList0[] = {{40, 49}, {17, 29}, {26, 26}, {5, 5}, {1, 5},  {14, 4}, {43, 4},
                          {13, 3},  {12, 3},  {33, 3},  {23, 2}, {35, 2}, {48, 1}, {27, 1}};
constexpr Run kList1[] = {{40, 10}, {17, 5}, {26, 4}, {5, 2}, {1, 2}};
constexpr Run kList2[] = {{40, 39}, {28, 4}, {10, 4}, {14, 3}, {23, 3}, {27, 3}, {13, 3}, {35, 3}, {33, 3}, {36, 3},
                          {1, 3},   {5, 3},  {48, 3}, {2, 2},  {18, 2}, {7, 1},  {38, 1}, {39, 1}, {41, 1}, {44, 1},
                          {46, 1},  {16, 1}, {0, 1},  {4, 1},  {15, 1}, {49, 1}, {50, 1}, {24, 1}, {9, 1}};
// 27 entries: nine classes once and nine twice. kList13 has the same 18 classes, each once.
constexpr Run kList3[] = {{2, 1},  {0, 1},  {4, 1},  {15, 1}, {49, 1}, {50, 1}, {6, 1},  {7, 2},  {9, 1},
                          {16, 2}, {19, 1}, {24, 2}, {34, 2}, {38, 2}, {39, 2}, {41, 2}, {44, 2}, {46, 2}};
// The only list with class 20, whose shop cap in Item_Allowed also asks for source 4.
constexpr Run kList4[] = {{0, 2},  {2, 3},  {4, 2},  {49, 2}, {15, 2}, {50, 2}, {1, 3},  {5, 3},  {7, 4},
                          {9, 2},  {13, 5}, {16, 4}, {18, 4}, {20, 2}, {24, 2}, {27, 3}, {33, 4}, {34, 4},
                          {36, 4}, {35, 4}, {38, 4}, {39, 4}, {41, 4}, {44, 4}, {45, 4}, {46, 4}};
constexpr Run kList5[] = {{1, 1}, {5, 1}, {13, 1}, {14, 1}, {27, 1}, {33, 1}, {35, 1}, {40, 2}};
constexpr Run kList6[] = {{0, 1}, {2, 1}, {4, 1}, {13, 1}, {18, 1}, {36, 1}, {40, 2}};
constexpr Run kList7[] = {{49, 1}, {50, 1}, {7, 1}, {24, 1}, {38, 1}, {39, 1}, {40, 2}};
constexpr Run kList8[] = {{9, 1}, {15, 1}, {16, 1}, {34, 1}, {40, 2}, {41, 1}, {44, 1}, {46, 1}};
constexpr Run kList9[] = {{1, 1}, {0, 1},  {4, 1}, {5, 1},  {6, 1}, {7, 4},
                          {16, 3}, {19, 1}, {41, 3}, {44, 4}, {46, 3}};
constexpr Run kList10[] = {{2, 5}, {15, 3}, {18, 2}, {21, 3}, {31, 3}, {24, 4}, {33, 1}, {23, 2}, {45, 4}};
constexpr Run kList11[] = {{9, 2}, {50, 3}, {33, 1}, {34, 4}, {38, 3}, {39, 4}};
constexpr Run kList12[] = {{13, 9}, {49, 3}, {36, 1}};
constexpr Run kList13[] = {{0, 1},  {2, 1},  {4, 1},  {15, 1}, {49, 1}, {50, 1}, {7, 1},  {6, 1},  {9, 1},
                           {16, 1}, {19, 1}, {24, 1}, {34, 1}, {38, 1}, {39, 1}, {41, 1}, {44, 1}, {46, 1}};

// The lists differ in length, so a pointer with a count lets them share one table.
struct ListSpan {
  const Run* runs;
  size_t count;
};
// Takes the array by reference, so that N is its real length; passed as a pointer it would lose
// it.
template <size_t N>
constexpr ListSpan Span(const Run (&runs)[N]) {
  return {runs, N};
}
// The position is the source number, so a list inserted in the middle would give the later sources
// the wrong lists.
constexpr ListSpan kLists[] = {Span(kList0), Span(kList1), Span(kList2),  Span(kList3),  Span(kList4),
                               Span(kList5), Span(kList6), Span(kList7),  Span(kList8),  Span(kList9),
                               Span(kList10), Span(kList11), Span(kList12), Span(kList13)};

}  // namespace

BW_SCRIPT(Items_InitData) {
  for (const CatalogueRow& r : kCatalogue)
    Call(ItemDataInit, r.cls, r.type, r.canEquip, r.canUse, r.canDrop, r.limitMin, r.limitStart);
  Global(PossibleItemLists) = Call(array_create, 0);
  for (int source = 0; source < int(std::size(kLists)); ++source) {
    const Value list = Call(ds_list_create);
    Global(PossibleItemLists)[source] = list;
    const ListSpan span = kLists[source];
    // The run {40, 49} becomes 49 neighbouring entries of 40; the list keeps class numbers only,
    // with no counts or variants.
    for (size_t i = 0; i < span.count; ++i)
      for (int n = 0; n < span.runs[i].count; ++n) Call(ds_list_add, list, span.runs[i].cls);
  }
}

}  // namespace bw::game::item_catalogue
