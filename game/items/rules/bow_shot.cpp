// The hero's bow (__Bow), run as the hero: the bow picture and the arrow kind from the equipped
// item, and the shot itself, one arrow or a spread of three whose side arrows lean 1.25 pixels a
// step across his facing.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::bow_shot {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(BowSprite);
BW_VAR(BowArrow);
BW_VAR(Inventory);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemIndex);
BW_VAR(FloorLevel);
BW_VAR(Facing);
BW_VAR(Index);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR_AS(Bow_Set_global, "Bow_Set");
BW_VAR_AS(Arrow_Create_global, "Arrow_Create");

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Bow_Set);
BW_FUNCTION(Arrow_Create);

constexpr int32_t kBowSprite = 83;
constexpr int32_t kSpreadBowSprite = 82;
constexpr int32_t kArrow = 15;
constexpr int32_t kSpreadArrowIndex = 2;
constexpr double kSpread = 1.25;

BW_GLOBAL_SCRIPT(__Bow) {
  Global(Bow_Set_global) = FunctionValue(Bow_Set);
  Global(Arrow_Create_global) = FunctionValue(Arrow_Create);
}

BW_SCRIPT(Bow_Set) {
  Self(BowSprite) = Value::Asset(ASSET_SPRITE, kBowSprite);
  Self(BowArrow) = int64_t(0);
  const Value equipped = Member(Global(Inventory), SlotEquiped);
  if (equipped[0] != -1 && equipped[1] != -1) {
    const Value slot = Member(Member(Global(Inventory), Bags)[equipped[0].Int()].Get(), Slots)[equipped[1].Int()].Get();
    if (Member(slot, ItemIndex) == int64_t(1)) {
      Self(BowSprite) = Value::Asset(ASSET_SPRITE, kSpreadBowSprite);
      Self(BowArrow) = int64_t(1);
    }
  }
}

static Value NewArrow(RoutineFrame& f) {
  const Value layer = Value("ObjsHigher_") + f.Call(GetFloorLevelString, f.Self(FloorLevel).Get());
  return f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y).Get(), layer, kArrow);
}

// Leans a side arrow across the hero's facing by `by`.
static void Lean(RoutineFrame& f, const Value& arrow, double by) {
  const Value facing = f.Self(Facing);
  if (facing == 1 || facing == 2) {
    RoutineFrame::Member(arrow, vx) += Value(by);
  } else if (facing == 3 || facing == 4) {
    RoutineFrame::Member(arrow, vy) += Value(by);
  }
}

BW_SCRIPT(Arrow_Create) {
  if (Self(BowArrow) == int64_t(1)) {
    const Value first = NewArrow(*this);
    Member(first, Index) = kSpreadArrowIndex;
    const Value second = NewArrow(*this);
    Member(second, Index) = kSpreadArrowIndex;
    Lean(*this, second, -kSpread);
    const Value third = NewArrow(*this);
    Member(third, Index) = kSpreadArrowIndex;
    Lean(*this, third, kSpread);
  } else {
    NewArrow(*this);
  }
}

}  // namespace bw::game::bow_shot
