// `oEnemy_Guru_Bar`, the rotating hazard: a fixed 16 x 16 block with a row of four gurus strung
// out from its centre, turning at a speed set by the level. It runs none of the enemy parent's
// events. Its first Begin Step turns the row on, 20 degrees at a time, until the tip is clear of
// the doors and the warp arrival point; a frozen or burning guru makes it shatter all of them.

#include <cmath>

#include "game/core/routine.h"

namespace bw::game::guru_bar {

BW_VAR(CenterX);
BW_VAR(CenterY);
BW_VAR(Reset_StartX);
BW_VAR(Reset_StartY);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(Type);
BW_VAR(RotSpeed);
BW_VAR(BlockSeperation);
BW_VAR(SeperationDist);
BW_VAR(State);
BW_VAR(FrozenSparkleCounter);
BW_VAR(FrozenSparkleTime);
BW_VAR(GuruCount);
BW_VAR(GuruInst);
BW_VAR(GurusDestroyed);
BW_VAR(DestroyGurus);
BW_VAR(WallInst);
BW_VAR(Setup);
BW_VAR(Angle);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(GuruBarInst);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(CanHurtTavin);
BW_VAR(Energy);
BW_VAR(Paused);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(WarpDest_X);
BW_VAR(WarpDest_Y);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);

BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Gurus_GetType);
BW_FUNCTION(Gurus_Update);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(distance_to_point);
BW_FUNCTION(array_push);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oGuru = 89, oDoor = 65, oFireIceTower = 138, oPoof = 251, oPoofLarge = 252;
constexpr int kRotating = 3;
constexpr int kGurus = 4;
constexpr double kFirst = 16, kApart = 14;
constexpr double kClearance = 32, kSearchStep = 20;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Guru_Bar, Create, 0) {
  Self(CenterX) = Self(x) + 8;
  Self(CenterY) = Self(y) + 8;
  Self(Reset_StartX) = Self(x).Get();
  Self(Reset_StartY) = Self(y).Get();
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(Type) = Call(Gurus_GetType);
  Self(RotSpeed) = Value(2) + Self(Type) * 0.2;
  Self(BlockSeperation) = kFirst;
  Self(SeperationDist) = kApart;
  Self(State) = kRotating;
  Self(FrozenSparkleCounter) = 0;
  Self(FrozenSparkleTime) = 40;
  // The block harms nobody by touch; without this the hero's contact test would read a value the
  // bar never has, since it runs none of the parent's events.
  Self(CanHurtTavin) = false;
  // Likewise a projectile's hit test reads the energy of every enemy in its way, the block's too
  // (no weapon of the hero's harms it: it flies on).
  Self(Energy) = 1;
  Self(GuruCount) = Self(GurusDestroyed).Truthy() ? 0 : kGurus;
  Value gurus = Array({});
  for (int i = 0; i < Self(GuruCount).Int(); ++i) {
    const double d = kFirst + kApart * i;
    Value init = NewStruct();
    Member(init, FloorLevel) = 2;
    Member(init, ItemHolding) = -4;
    Member(init, SectionID) = Self(SectionID).Get();
    Member(init, GuruBarInst) = Self(id).Get();
    Member(init, RoomIndex) = Self(RoomIndex).Get();
    Call(array_push, gurus,
         Call(instance_create_layer, Self(CenterX) + Call(lengthdir_x, d, Self(Angle).Get()),
              Self(CenterY) + Call(lengthdir_y, d, Self(Angle).Get()), "ObjsHighest", oGuru, init));
  }
  Self(GuruInst) = gurus;
  Self(DestroyGurus) = false;
  const Value wall = Call(WallObj_Create, Value("Objs_") + Self(FloorLevelStr), Self(x).Get(), Self(y).Get(), 2, 2);
  Self(WallInst) = wall;
  Member(wall, BlockProjectiles) = false;
  Member(wall, BlockItems) = false;
  Self(Setup) = true;
}

// A start clear of the doors and of where a warp brings the hero in; a full turn at most.
BW_OBJECT_EVENT(oEnemy_Guru_Bar, Step, 1) {
  if (!Self(Setup).Truthy() || Self(GuruCount) <= 0) return;
  const int tries = int(360 / kSearchStep);
  const Value tip = Self(GuruInst)[Self(GuruCount).Int() - 1];
  const Value room = Member(Global(Level).Get(), Rooms)[Self(RoomIndex).Int()];
  const Value warpX = Member(room, WarpDest_X), warpY = Member(room, WarpDest_Y);
  for (int t = 0; t < tries; ++t) {
    bool blocked = false;
    if (Call(instance_exists, tip).Truthy()) {
      for (With w(*this, tip); w.Next();)
        blocked = Call(distance_to_object, oDoor) < kClearance || Call(distance_to_point, warpX, warpY) < kClearance;
    }
    if (!blocked) break;
    Self(Angle) = Self(Angle) + kSearchStep;
    Call(Gurus_Update);
  }
  Self(Setup) = false;
}

BW_OBJECT_EVENT(oEnemy_Guru_Bar, Step, 0) {
  if (Global(Paused).Truthy()) return;
  if (Self(State) == kRotating) Self(Angle) = std::fmod((Self(Angle) + Self(RotSpeed)).Real(), 360.0);
  Call(Gurus_Update);
}

// A shattering asked for during the frame: every guru left goes with an ice puff.
BW_OBJECT_EVENT(oEnemy_Guru_Bar, Step, 2) {
  if (!Self(DestroyGurus).Truthy()) return;
  const Value gurus = Self(GuruInst);
  for (int i = 0; i < Self(GuruCount).Int(); ++i) {
    const Value g = gurus[i];
    if (!Call(instance_exists, g).Truthy()) continue;
    const int puff =
        !Call(instance_exists, oFireIceTower).Truthy() && !Call(instance_exists, oPoofLarge).Truthy() ? oPoofLarge : oPoof;
    Call(instance_create_layer, Member(g, x).Get(), Member(g, y).Get(), "ObjsHigher_Upper", puff);
    Call(instance_destroy, g);
  }
  Self(GuruInst) = Array({});
  Self(GuruCount) = 0;
  Self(DestroyGurus) = false;
  Self(GurusDestroyed) = true;
}

BW_OBJECT_EVENT(oEnemy_Guru_Bar, Destroy, 0) {
  const Value gurus = Self(GuruInst);
  for (int i = 0; i < Self(GuruCount).Int(); ++i)
    if (Call(instance_exists, gurus[i]).Truthy()) Call(instance_destroy, gurus[i]);
  Call(instance_destroy, Self(WallInst).Get());
}

BW_OBJECT_EVENT(oEnemy_Guru_Bar, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}));
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::guru_bar
