// The room's switch: first the object it hides (a chest, a crystal or a warp)
// when it reveals one, then the switch itself in a weighted random choice of a
// pot's switch, torches to light or the template's push block. When no form can
// be set up, what was placed for it is taken away.

#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::special_floor_switches {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Section_ID);
BW_VAR(UnusedZone);
BW_VAR(UsedSpace);
BW_VAR(Switch);
BW_VAR(Inst);
BW_VAR(Action);
BW_VAR(HiddenObjType);
BW_VAR(HiddenObjInst);
BW_VAR(TreasureItemClass);
BW_VAR(Type);
BW_VAR(Moved);
BW_VAR(Switch_Add);
BW_VAR(SpawnedTreasure);
BW_VAR(SpawnedCrystal);
BW_VAR(SpawnedWarp);
BW_VAR(SpawnedPots);
BW_VAR(SpawnedTorches);
BW_VAR(SpawnedBlocks);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_finddelete_all);
BW_FUNCTION(array_pop);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(SpawnObj);
BW_FUNCTION(SpawnWarp);
BW_FUNCTION(SpawnPots);
BW_FUNCTION(SpawnTorches);

namespace {
constexpr int32_t kPushBlock = 1, kPot = 2, kTorches = 4;
constexpr int32_t kHiddenChest = 1, kHiddenCrystal = 2, kHiddenWarp = 3;
constexpr int32_t kSetUp = 1, kHiddenFailed = 2, kNoSwitch = 3;
}  // namespace

// (RoomIndex, Action, HiddenObjType = 0, InSection = false, TreasureItemClass =
// -1): 1 set up, 2 the hidden object could not be placed, 3 no switch.
BW_SCRIPT(SpawnSwitch) {
  const Value roomIndex = Arg(0), action = Arg(1);
  const Value hiddenType = Arg(2).IsUndefined() ? Value(0) : Arg(2);
  const Value inSection = Arg(3).IsUndefined() ? Value(false) : Arg(3);
  const Value treasureClass = Arg(4).IsUndefined() ? Value(-1) : Arg(4);
  const Value room = Member(Global(Level).Get(), Rooms).Get()[roomIndex.Int()];
  const Value sw = Member(room, Switch);

  if (Member(room, Section_ID).Get() != 0) {
    Return(kNoSwitch);
    return;
  }
  Global(Switch_Add) = true;
  Member(sw, Action) = action;

  if (Member(sw, Action).Get() == 2) {
    Member(sw, HiddenObjType) = hiddenType;
    bool placed = true;
    if (hiddenType == kHiddenChest) {
      Member(sw, TreasureItemClass) = treasureClass;
      Global(SpawnedTreasure) = Call(SpawnObj, roomIndex, 1, inSection, Member(room, UnusedZone).Get(),
                                     Member(sw, TreasureItemClass).Get(), Value());
      placed = Global(SpawnedTreasure).Get().Truthy();
    } else if (hiddenType == kHiddenCrystal) {
      Global(SpawnedCrystal) = Call(SpawnObj, roomIndex, 2, inSection, Member(room, UnusedZone).Get(), -1, Value());
      placed = Global(SpawnedCrystal).Get().Truthy();
    } else if (hiddenType == kHiddenWarp) {
      Global(SpawnedWarp) = Call(SpawnWarp, roomIndex);
      placed = Global(SpawnedWarp).Get().Truthy();
    }
    if (!placed) {
      Global(Switch_Add) = false;
      Return(kHiddenFailed);
      return;
    }
  }

  const Value forms = Call(ds_list_create);
  Call(ds_list_add, forms, kTorches, kPot, kPot, kPot);
  if (Member(sw, Action).Get() == 2 && Member(sw, HiddenObjType).Get() == kHiddenChest && treasureClass == -99 &&
      Global(SpawnedBlocks).Get().Truthy())
    for (int32_t i = 0; i < 50; ++i) Call(ds_list_add, forms, kPushBlock);
  Call(ds_list_shuffle, forms);

  // Each failed form leaves the list, so the scan ends after at most three
  // forms.
  for (int32_t pos = 0; pos < Call(ds_list_size, forms).Int();) {
    Member(sw, Type) = Call(ds_list_find_value, forms, pos);
    const Value form = Member(sw, Type);
    if (form == kPot) {
      Global(SpawnedPots) = Call(SpawnPots, roomIndex, inSection, -2);
      if (Global(SpawnedPots).Get().Truthy() && Member(sw, Inst).Get() != noone) {
        if (Member(sw, Action).Get() == 2) Member(Member(sw, Inst), HiddenObjInst) = Member(sw, HiddenObjInst).Get();
        Global(Switch_Add) = false;
      }
    } else if (form == kTorches) {
      if (!Global(SpawnedTorches).Get().Truthy()) {
        Global(SpawnedTorches) = Call(SpawnTorches, roomIndex);
        if (Global(SpawnedTorches).Get().Truthy()) Global(Switch_Add) = false;
      }
    } else if (form == kPushBlock) {
      const Value block = Member(sw, Inst);
      // Without a push block the writes reach no instance; the form still
      // counts as set up.
      if (block != noone) {
        if (Member(sw, Action).Get() == 2) Member(block, HiddenObjInst) = Member(sw, HiddenObjInst).Get();
        Member(block, Moved) = false;
        Member(block, Action) = Member(sw, Action).Get();
        Member(block, image_index) = 1;
      }
      Global(Switch_Add) = false;
    }
    if (!Global(Switch_Add).Get().Truthy()) break;
    Call(ds_list_finddelete_all, forms, form);
    pos = 0;
  }

  if (Global(Switch_Add).Get().Truthy()) {
    const Value type = Member(sw, HiddenObjType);
    if (Member(sw, Action).Get() == 2 && (type == kHiddenChest || type == kHiddenCrystal || type == kHiddenWarp)) {
      if (type == kHiddenChest) Global(SpawnedTreasure) = false;
      if (type == kHiddenCrystal) Global(SpawnedCrystal) = false;
      if (type == kHiddenWarp) Global(SpawnedWarp) = false;
      Call(instance_destroy, Member(sw, HiddenObjInst).Get());
      Call(array_pop, Member(room, UsedSpace).Get());
    }
    Call(instance_destroy, Member(sw, Inst).Get());
  }
  Call(ds_list_destroy, forms);
  if (!Global(Switch_Add).Get().Truthy()) {
    Return(kSetUp);
    return;
  }
  Global(Switch_Add) = false;
  Return(kNoSwitch);
}

}  // namespace bw::game::special_floor_switches
