// Drawing items for a source: a class from the source's weighted list (a shuffled copy, walked
// until a class the rules allow, Food when none is), what a pot holds (maybe nothing, maybe the
// heart a curse task asks for), and an unowned variant of a class. The order of the draws is part
// of the behaviour: the shuffle first, then each rule's own draws.

#include "game/core/routine.h"

namespace bw::game::random_item_classes {

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_copy);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_finddelete_all);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(Item_Allowed);
BW_FUNCTION(Probs_RandomItemClass);
BW_FUNCTION(Prob);

BW_VAR(PossibleItemLists);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Cursed);
BW_VAR(CurseTask);
BW_VAR(CurseTaskItem);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Owns);

namespace {

constexpr int kFood = 13;
constexpr int kHeart = 17;
constexpr double kPotChance = 0.22;
constexpr double kCurseHeartChance = 0.12;

}  // namespace

BW_SCRIPT(Probs_RandomItemClass) {
  const Value s = Arg(0);
  Value result = kFood;
  const Value copy = Call(ds_list_create);
  Call(ds_list_copy, copy, Global(PossibleItemLists)[s.Int()]);
  Call(ds_list_shuffle, copy);
  while (Call(ds_list_size, copy) > Value(0)) {
    const Value k = Call(ds_list_find_value, copy, 0);
    if (Call(Item_Allowed, k, -1, s).Truthy()) {
      result = k;
      break;
    }
    Call(ds_list_finddelete_all, copy, k);
  }
  Call(ds_list_destroy, copy);
  Return(result);
}

BW_SCRIPT(Probs_RandomItemClass_Pot) {
  const bool always = Arg(0, false).Truthy();
  const bool reduced = Arg(1, true).Truthy();
  Value result = -1;
  if (always || Call(Prob, kPotChance).Truthy()) {
    const int source = reduced || Member(Global(Level), Index).Get() == Value(6) ? 1 : 0;
    result = Call(Probs_RandomItemClass, source);
  }
  if (Global(Cursed).Truthy() && Global(CurseTask).Get() == Value(3) && Global(CurseTaskItem).Get() == Value(kHeart) &&
      result != Value(kHeart)) {
    if (Call(Prob, kCurseHeartChance).Truthy()) result = kHeart;
  }
  Return(result);
}

BW_SCRIPT(Item_PickAvailableIndex) {
  const Value k = Arg(0);
  const Value s = Arg(1, 23);
  const Value owns = Member(Member(Global(Inventory), ItemData)[k.Int()].Get(), Owns);
  const int32_t n = Call(is_array, owns).Truthy() ? Call(array_length, owns).Int() : 0;
  Value result = -1;
  const Value list = Call(ds_list_create);
  for (int32_t index = 0; index < n; ++index)
    if (Call(Item_Allowed, k, index, s).Truthy()) Call(ds_list_add, list, index);
  if (Call(ds_list_size, list) > Value(0)) {
    Call(ds_list_shuffle, list);
    result = Call(ds_list_find_value, list, 0);
  }
  Call(ds_list_destroy, list);
  Return(result);
}

}  // namespace bw::game::random_item_classes
