// `oDwarfWorker`, a dwarf striking at a wall: one swing of its tool per animation, a wall-hit
// spark (with its sound when the hero is near) as the tool meets the wall, then a short rest of a
// random length before the next swing. Workers start at random points of the swing so that
// neighbours do not strike in step; a worker can be mirrored.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::dwarf_worker {

using asset::oTavin;
using asset::oWallHit;

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(Flip);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(Spark);
BW_VAR(Pause);
BW_VAR(LastImageSpeed);
BW_VAR(PlaySound);
BW_VAR(Paused);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(random);
BW_FUNCTION(irandom_range);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ObjPause);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

namespace {
constexpr double kSparkFrom = 3, kSparkTo = 5, kRestFrame = 6;
constexpr double kHearingDistance = 220;
}  // namespace

BW_OBJECT_EVENT(oDwarfWorker, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(Spark) = false;
  Self(Pause) = false;
  if (Self(Flip).Truthy()) Self(x) += 24;
  Self(image_index) = Call(random, Self(image_number).Get() - Value(1));
  Self(LastImageSpeed) = Self(image_speed).Get();
}

BW_OBJECT_EVENT(oDwarfWorker, Step, 0) {
  if (Global(Paused).Truthy()) {
    Call(ObjPause);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  if (!Self(Spark).Truthy() && Self(image_index) >= kSparkFrom && Self(image_index) < kSparkTo) {
    const Value init = NewStruct();
    Member(init, PlaySound) = Call(distance_to_object, oTavin) < Value(kHearingDistance);
    const double side = Self(Flip).Truthy() ? 44 : 0;
    Call(instance_create_layer, Self(x).Get() + Value(22 - side), Self(y).Get() + Value(14),
         Value("ObjsHigher_") + Self(FloorLevelStr).Get(), oWallHit, init);
    Self(Spark) = true;
  }
  if (!Self(Pause).Truthy() && Self(image_index) >= kRestFrame) {
    Call(ObjSetImageSpeed, 0);
    Self(alarm)[0] = Call(irandom_range, 1, 10);
    Self(Pause) = true;
  }
}

// The rest is over: the swing runs on to its end at speed 1.
BW_OBJECT_EVENT(oDwarfWorker, Alarm, 0) { Call(ObjSetImageSpeed, 1); }

// The swing has ended: ready for the next one.
BW_OBJECT_EVENT(oDwarfWorker, Other, 7) {
  Self(Spark) = false;
  Self(Pause) = false;
}

BW_OBJECT_EVENT(oDwarfWorker, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}));
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(Flip).Truthy() ? -1 : 1, 1, 0, c_white, 1);
  Call(shader_reset);
}

}  // namespace bw::game::dwarf_worker
