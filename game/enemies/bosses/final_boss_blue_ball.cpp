// The final boss's blue ball: a shot with a blue light and no trail that flies straight at the
// hero and bursts where it ends in view, also while the gravity ball is up.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/bosses/final_boss_shot.h"

namespace bw::game::final_boss_blue_ball {

BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(WallCollided);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X2);
BW_VAR(Y2);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);

BW_FUNCTION(event_inherited);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(point_in_rectangle);

namespace {
constexpr int oShotEnd = 295;
}  // namespace

BW_OBJECT_EVENT(oSorvane_NewBlueBall, Create, 0) {
  Call(event_inherited);
  final_boss_shot::SetEnemyShot(*this, 1, 3, 14);
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.65,
                          RoutineFrame::Array({0.5, 1.1, 1.6}), Value());
}

BW_OBJECT_EVENT(oSorvane_NewBlueBall, Step, 0) {
  if (!final_boss_shot::Fly(*this)) return;
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) Call(instance_destroy, Self(id).Get());
}

BW_OBJECT_EVENT(oSorvane_NewBlueBall, Step, 2) {
  Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(x).Get(), Self(y).Get());
}

BW_OBJECT_EVENT(oSorvane_NewBlueBall, Destroy, 0) {
  Call(event_inherited);
  if (Call(point_in_rectangle, Self(x).Get(), Self(y).Get(), Member(asset::oCamera, X).Get(),
           Member(asset::oCamera, Y).Get(), Member(asset::oCamera, X2).Get(), Member(asset::oCamera, Y2).Get())
          .Truthy())
    Call(instance_create_layer, Self(x).Get(), Self(y).Get(),
         Value("ObjsHigher_") + Call(GetFloorLevelString, Self(FloorLevel).Get()), oShotEnd);
}

}  // namespace bw::game::final_boss_blue_ball
