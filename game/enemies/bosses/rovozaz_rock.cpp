// `oBoss_Rovozaz_Rock`, a rock thrown up by a surfacing sand worm: it flies outward in a straight
// line along the ground, hurts the hero it touches, and breaks at the first wall.

#include "game/core/routine.h"

namespace bw::game::rovozaz_rock {

BW_VAR(Damage);
BW_VAR(Enemy);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(WallCollided);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(PixelRender_Normal);

BW_OBJECT_EVENT(oBoss_Rovozaz_Rock, Create, 0) {
  Call(event_inherited);
  Self(image_xscale) = Call(choose, -1, 1);
  Self(image_yscale) = Call(choose, -1, 1);
  Self(Damage) = 2;
  Self(Enemy) = true;
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Rock, Step, 0) {
  if (Global(Paused).Truthy()) return;
  Self(x) = Self(x) + Self(vx);
  Call(ObjSetY, Self(y_base) + Self(vy));
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) Call(instance_destroy);
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Rock, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::rovozaz_rock
