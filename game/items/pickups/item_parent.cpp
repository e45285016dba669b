// The item pickup parent: the variables every pickup starts with, the spawn presentation with
// which a new pickup enters the world (hop, bounces, scatter, fall from above, rise out of a chest,
// fade-in), holes, ponds and floor boundaries while it moves, the water mark, the hand-over of an
// item risen out of a chest, and shop prices kept up to date. The hero's item check collects
// pickups; the parent never tests contact with him.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::item_parent {

BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(RoomIndex);
BW_VAR(Index);
BW_VAR(y_base);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(z_end);
BW_VAR(g);
BW_VAR(Class);
BW_VAR(Spawning);
BW_VAR(SpawnAnimationInit);
BW_VAR(SpawnAnimation);
BW_VAR(SpawnAnimationFinish);
BW_VAR(SpawnType);
BW_VAR(SpawnBounces);
BW_VAR(Alpha);
BW_VAR(Amount);
BW_VAR(ShowAmount);
BW_VAR(AmountOffsetX);
BW_VAR(Price);
BW_VAR(Price_Max);
BW_VAR(Price_Modified);
BW_VAR(Price_CouponApplied);
BW_VAR(Price_Color);
BW_VAR(ShowPrice);
BW_VAR(ShopItem);
BW_VAR(ShadowSpr);
BW_VAR(ShadowOffsetX);
BW_VAR(ShadowOffsetY);
BW_VAR(ShowShadow);
BW_VAR(Lighting);
BW_VAR(Palette);
BW_VAR(PaletteSpr);
BW_VAR(PaletteIndex);
BW_VAR(Get_WhenTavinCollides);
BW_VAR(Get_Allowed);
BW_VAR(Get_Sound);
BW_VAR(Get_ShowDialogue);
BW_VAR(CollidedWallList);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(CanPickup);
BW_VAR(InWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprXOffset);
BW_VAR(InWaterSprYOffset);
BW_VAR(Setup);
BW_VAR(From);
BW_VAR(Paused);
BW_VAR(CurrentRoom);

BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(irandom);
BW_FUNCTION(random_range);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_exists);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(ItemClassFromObjIndex);
BW_FUNCTION(Item_AmountOffsetX);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(WallCollision);
BW_FUNCTION(Item_OverHole);
BW_FUNCTION(Item_FallInHole);
BW_FUNCTION(Item_CheckPondWater);
BW_FUNCTION(Item_CheckFloorLevelSwitch);
BW_FUNCTION(Item_CheckWater);
BW_FUNCTION(FromAnyTreasure);
BW_FUNCTION(FromAnyTreasureChest);
BW_FUNCTION(TreasureLimiter_Update);
BW_FUNCTION(Item_GetDialogue);
BW_FUNCTION(Item_Get);
BW_FUNCTION(Item_DropPos);
BW_FUNCTION(ItemDrop);
BW_FUNCTION(Curse_Check);
BW_FUNCTION(Curse_CheckTask);
BW_FUNCTION(Curse_GetItemUncurseMsg);
BW_FUNCTION(Coupon_NewPrice);
BW_FUNCTION(UpdateState);

constexpr int32_t kShadow = 648;
constexpr int32_t kChestShadow = 131;
constexpr int32_t kGetSound = 109;
constexpr int32_t kTreasureChest = 45;
constexpr int32_t kSpareKey = 20;
constexpr int32_t kDroppedNextToHero = 2;
constexpr int32_t kCursePriceMax = 7;
constexpr int32_t kTaskTreasures = 1;
constexpr int32_t kStanding = 1;
// Colours are stored with red in the lowest byte: 255 is full red, and 32768 is 128 in the green
// byte.
constexpr int32_t kRed = 255, kGreen = 32768;

BW_OBJECT_EVENT(oItem, Create, 0) {
  Self(visible) = false;
  // A creator may set the floor before Create runs; it is only derived from the position when none
  // was given.
  if (!Call(variable_instance_exists, Self(id).Get(), "FloorLevel").Truthy())
    Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x).Get(), Self(y).Get());
  Self(Index) = 0;
  // y_base is the position on the ground. Once the item has a height, y differs from it, so
  // movement and room bounds work with y_base.
  Self(y_base) = Self(y).Get();
  Self(vx) = 0;
  Self(vy) = 0;
  Self(vz) = 0;
  Self(z) = 0;
  // High enough that the spawn types below never reach it, except the chest rise, which sets its
  // own end of 8.
  Self(z_end) = 1000;
  Self(g) = 0;
  Self(Class) = Call(ItemClassFromObjIndex, Self(object_index).Get());
  Self(Spawning) = false;
  Self(SpawnAnimationInit) = false;
  Self(SpawnAnimation) = false;
  Self(SpawnAnimationFinish) = false;
  Self(SpawnType) = int64_t(0);
  Self(SpawnBounces) = 0;
  Self(Alpha) = 1;
  Self(Amount) = 1;
  Self(ShowAmount) = true;
  Self(AmountOffsetX) = Call(Item_AmountOffsetX, Self(Class).Get());
  Self(Price) = 0;
  Self(Price_Max) = 0;
  Self(Price_Modified) = Self(Price).Get();
  Self(Price_CouponApplied) = false;
  Self(Price_Color) = c_white;
  Self(ShowPrice) = false;
  Self(ShopItem) = false;
  Self(ShadowSpr) = Value::Asset(ASSET_SPRITE, kShadow);
  Self(ShadowOffsetX) = 0;
  Self(ShadowOffsetY) = 0;
  Self(ShowShadow) = true;
  Self(Lighting) = true;
  Self(Palette) = false;
  Self(PaletteSpr) = noone;
  Self(PaletteIndex) = 0;
  Self(Get_WhenTavinCollides) = true;
  // Starts false; a spawn presentation sets it at the first bounce, or near the ground for a fall
  // from above.
  Self(Get_Allowed) = false;
  Self(Get_Sound) = Value::Asset(ASSET_SOUND, kGetSound);
  Self(Get_ShowDialogue) = true;
  // The instance owns this list and reuses it for each wall test; Destroy frees it, since the
  // runner does not collect such lists by itself.
  Self(CollidedWallList) = Call(ds_list_create);
  Self(WallCollide_X) = false;
  Self(WallCollide_Y) = false;
  Self(CanPickup) = false;
  Self(InWater) = false;
  // These three are the defaults that a food keeps where its picture sets no value of its own.
  Self(InWaterSprW) = 18;
  Self(InWaterSprXOffset) = 0;
  Self(InWaterSprYOffset) = -4;
  Self(Setup) = false;
}

// The start values of the spawn presentation by its type; types without a row have none.
static void ApplySpawnStart(RoutineFrame& f) {
  const Value type = f.Self(SpawnType);
  if (type == 1) {
    // A hop: the item climbs from height 2 to about 12 in 12 steps, then falls and bounces once.
    f.Self(z) = 2;
    f.Self(vz) = 1.75;
    f.Self(g) = -0.14;
    f.Self(SpawnBounces) = 1;
  } else if (type == 2 || type == 3) {
    // Dropped from rest: vz is still 0 from Create, so only gravity moves it.
    f.Self(z) = type == 2 ? 16 : 32;
    f.Self(g) = -0.14;
    f.Self(SpawnBounces) = 2;
  } else if (type == 4) {
    f.Self(vz) = 2.75;
    f.Self(g) = -0.2;
    f.Self(SpawnBounces) = 2;
    // irandom includes its upper bound, so 359 gives each whole degree once.
    const Value d = f.Call(irandom, 359);
    const Value s = f.Call(random_range, 0.2, 0.6);
    f.Self(vx) = f.Call(lengthdir_x, s, d);
    f.Self(vy) = f.Call(lengthdir_y, s, d);
  } else if (type == 5) {
    const Value room = RoutineFrame::Global(CurrentRoom);
    // The item is placed 128 pixels in from the room's corner, which is the middle of a room 256
    // pixels square.
    f.Self(x) = RoutineFrame::Member(room, x).Get() + Value(128);
    f.Call(ObjSetY, RoutineFrame::Member(room, y).Get() + Value(128));
    f.Self(z) = 128;
    // g stays 0, so this is an even fall of 2 per step: 128 to the ground takes 64 steps, with no
    // bounce.
    f.Self(vz) = -2;
  } else if (type == 8) {
    f.Self(vz) = 3.4;
    f.Self(g) = -0.2;
    f.Self(SpawnBounces) = 2;
    // The throw goes almost straight down the screen, with only a slight drift to either side.
    f.Self(vx) = f.Call(random_range, -0.1, 0.1);
    f.Self(vy) = f.Call(random_range, 0.9, 1.1);
  } else if (type == 9) {
    // Rising 0.25 per step, the item reaches its end height of 8 after 32 steps and is then held
    // for 60 more.
    f.Self(vz) = 0.25;
    f.Self(z_end) = 8;
    f.Self(Lighting) = false;
    f.Self(ShadowSpr) = Value::Asset(ASSET_SPRITE, kChestShadow);
    f.Self(Get_Sound) = noone;
    // The rest of the game waits while the item rises. SpawnMotion does not stop for the pause
    // with this type, and ChestHandOver lifts it.
    RoutineFrame::Global(Paused) = true;
  }
}

// One step of the presentation's motion; false when the Step event ends here.
static bool SpawnMotion(RoutineFrame& f) {
  const Value type = f.Self(SpawnType);
  // Only the fall from above stands still during a pause; the other types keep moving here.
  if (type == 5 && RoutineFrame::Global(Paused).Truthy()) return false;
  const Value walls = f.Self(CollidedWallList);
  // The axes are tested separately, so a wall at the side turns vx and leaves vy alone.
  f.Call(WallCollision, walls, f.Self(vx).Get(), 0, asset::oWall);
  f.Self(WallCollide_X) = f.Call(ds_list_size, walls) > Value(0);
  // The velocity is reversed before the move, so the item does not first step into the wall.
  if (f.Self(WallCollide_X).Truthy()) f.Self(vx) = Value(0) - f.Self(vx).Get();
  f.Call(WallCollision, walls, 0, f.Self(vy).Get(), asset::oWall);
  f.Self(WallCollide_Y) = f.Call(ds_list_size, walls) > Value(0);
  if (f.Self(WallCollide_Y).Truthy()) f.Self(vy) = Value(0) - f.Self(vy).Get();

  f.Self(x) += f.Self(vx).Get();
  // Gravity changes the speed before the speed changes the height, so the first step of a drop
  // already moves the item.
  f.Self(vz) += f.Self(g).Get();
  f.Self(z) += f.Self(vz).Get();

  if (type == 5) {
    // At 2 per step this is four steps before it lands, so the hero can take it while it is still
    // falling.
    if (f.Self(z) <= Value(8)) f.Self(Get_Allowed) = true;
  } else if (type == 10) {
    // Fading in from 0 takes 200 steps. Until it is complete the false result ends the Step event,
    // so water and price checks wait as well.
    f.Self(Alpha) += Value(0.005);
    if (f.Self(Alpha) >= Value(1)) {
      f.Self(Alpha) = 1;
      // The code runs on from here, and an item lying at height 0 with no bounces left also has
      // SpawnAnimation cleared by the landing test below.
      f.Self(SpawnAnimationFinish) = true;
    } else {
      return false;
    }
  }

  // These types skip the hole, pond and floor checks, so they can pass over such places while they
  // move.
  if (!(type == 1 || type == 5 || type == 8 || type == 9)) {
    // A hole only catches an item within 1 of the ground; one flying higher passes over it.
    if (f.Call(Item_OverHole).Truthy() && f.Self(z) <= Value(1)) {
      f.Call(Item_FallInHole);
      // The false result keeps the landing code and the rest of Step from handling an item that
      // has fallen in.
      return false;
    }
    if (f.Call(Item_CheckPondWater).Truthy()) return false;
    f.Call(Item_CheckFloorLevelSwitch);
  }

  if (f.Self(z) <= Value(0)) {
    f.Self(z) = 0;
    if (f.Self(SpawnBounces) != Value(0)) {
      f.Self(SpawnBounces) -= Value(1);
      // Set at the first touch of the ground, so the item can be collected while it is still
      // bouncing.
      f.Self(Get_Allowed) = true;
      // Each bounce keeps 0.6 of the speed, and so about a third of the height. The type 1 hop
      // lands with vz near -1.89 and leaves with about 1.13.
      f.Self(vz) = Value(0) - f.Self(vz).Get() * Value(0.6);
    } else {
      f.Self(SpawnAnimation) = false;
      f.Self(SpawnAnimationFinish) = true;
    }
  }
  // Clearing SpawnAnimation stops this motion, so alarm 0 is started once and not set back to 60
  // each step.
  if (f.Self(z) >= f.Self(z_end).Get()) {
    f.Self(z) = f.Self(z_end).Get();
    f.Self(vz) = 0;
    f.Self(alarm)[0] = 60;
    f.Self(SpawnAnimation) = false;
  }
  // The vertical move comes last, when z is final, so that y is set from the new ground position
  // and the new height together.
  f.Call(ObjSetY, f.Self(y_base).Get() + f.Self(vy).Get());
  return true;
}

// An item risen out of a chest goes to the hero; one he cannot take from a treasure source lands
// next to him instead, without a second message.
static void ChestHandOver(RoutineFrame& f) {
  // Copied first, because they are still needed after the instance is destroyed below.
  const Value cls = f.Self(Class), index = f.Self(Index), amount = f.Self(Amount), from = f.Self(From);
  const bool treasure = f.Call(FromAnyTreasure, from).Truthy();
  // A spare key is neither counted by the limiter nor announced here, but it is still offered to
  // the hero below.
  if (treasure && cls != kSpareKey) {
    f.Call(TreasureLimiter_Update, cls);
    f.Call(Item_GetDialogue, cls, index, amount);
  }
  const bool got = f.Call(Item_Get, cls, index, amount).Truthy();
  if (got) f.Call(Curse_GetItemUncurseMsg, cls, index);
  f.Call(instance_destroy);
  // Only items from a treasure source are dropped again; one from elsewhere that the hero cannot
  // take is gone.
  if (treasure && !got) {
    const Value p = f.Call(Item_DropPos);
    const Value d = f.Call(ItemDrop, p[0], p[1], cls, index, amount, kDroppedNextToHero);
    RoutineFrame::Member(d, Get_ShowDialogue) = false;
  }
  // This runs whether or not the hero could take the item.
  if (f.Call(FromAnyTreasureChest, from).Truthy()) f.Call(Curse_CheckTask, kTaskTreasures);
  // If a dialogue box is open, the pause and the hero's state stay as they are.
  if (!f.Call(instance_exists, asset::oDialogueBox).Truthy()) {
    for (With w(f, Value(asset::oTavin)); w.Next();) f.Call(UpdateState, kStanding);
    RoutineFrame::Global(Paused) = false;
  }
}

static void ShopPrices(RoutineFrame& f) {
  const Value base = f.Call(Curse_Check, kCursePriceMax).Truthy() ? f.Self(Price_Max).Get() : f.Self(Price).Get();
  f.Self(Price_Modified) = base;
  // Red marks a base price that differs from the normal one. The coupon's green is set later, so
  // it wins when both apply.
  if (base != f.Self(Price).Get()) f.Self(Price_Color) = kRed;
  f.Self(Price_CouponApplied) = false;
  // The discount starts from the base price each time, so calling this every step does not
  // compound it.
  f.Self(Price_Modified) = f.Call(Coupon_NewPrice, base, f.Self(Class).Get(), f.Self(Index).Get());
  if (f.Self(Price_Modified) != base) {
    f.Self(Price_CouponApplied) = true;
    f.Self(Price_Color) = kGreen;
  }
}

BW_OBJECT_EVENT(oItem, Step, 0) {
  // SpawnAnimationInit is a one-time request: the start values are applied once, and the first
  // step of motion follows in the same event.
  if (Self(SpawnAnimationInit).Truthy()) {
    ApplySpawnStart(*this);
    Self(SpawnAnimation) = true;
    Self(SpawnAnimationInit) = false;
  }
  // A false result skips the finish below too, even if its flag is already set.
  if (Self(SpawnAnimation).Truthy() && !SpawnMotion(*this)) return;
  // The flag comes from a landing, a completed fade or the end of the chest hold in alarm 0.
  if (Self(SpawnAnimationFinish).Truthy()) {
    const Value type = Self(SpawnType);
    if (type == 1 || type == 2 || type == 4 || type == 5) {
      const Value name = Value("Objs_") + Call(GetFloorLevelString, Self(FloorLevel).Get());
      // The landed item moves to the object layer of its floor, whose name is built from the
      // floor's name, such as Objs_Upper.
      Self(layer) = Call(layer_get_id, name);
    } else if (type == 9) {
      ChestHandOver(*this);
    }
    Self(SpawnAnimationFinish) = false;
    Self(Spawning) = false;
  }
  // During the chest rise and hold the item is not on the ground, so the water and price checks
  // are skipped.
  if (Self(Spawning).Truthy() && Self(SpawnType) == 9) return;
  if (Self(Class) != kTreasureChest) Call(Item_CheckWater);
  if (Self(ShopItem).Truthy()) ShopPrices(*this);
}

// The end of the hold of an item risen out of a chest.
BW_OBJECT_EVENT(oItem, Alarm, 0) { Self(SpawnAnimationFinish) = true; }

// A child with its own Destroy must call event_inherited, as the fairy does, or the list is never
// freed.
BW_OBJECT_EVENT(oItem, Destroy, 0) { Call(ds_list_destroy, Self(CollidedWallList).Get()); }

}  // namespace bw::game::item_parent
