// `oBoss_Rovozaz_Body`, one of a sand worm's six body sections: released by the head from the
// emergence point with the head's velocity and arc, it retraces the head's flight a few steps
// behind, cannot be hurt, and stops where it is when its worm is beaten.

#include "game/core/routine.h"
#include "game/enemies/bosses/rovozaz_heading.h"

namespace bw::game::rovozaz_body {

BW_VAR(ID);
BW_VAR(Path);
BW_VAR(Angle);
BW_VAR(Time);
BW_VAR(Hit_Allowed);
BW_VAR(IgnoreWalls);
BW_VAR(Draw);
BW_VAR(Hit);
BW_VAR(FlashFrame);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oBoss_Rovozaz_C = 29;
}  // namespace

BW_OBJECT_EVENT(oBoss_Rovozaz_Body, Create, 0) {
  Call(event_inherited);
  Self(ID) = 0;
  Self(Path) = -4;
  Self(Angle) = 0;
  Self(Time) = 0;
  Self(Hit_Allowed) = false;
  Self(IgnoreWalls) = true;
  Self(Draw) = true;
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Body, Step, 0) { rovozaz_heading::StepSection(*this); }

BW_OBJECT_EVENT(oBoss_Rovozaz_Body, Draw, 0) {
  if (!Self(Draw).Truthy()) return;
  const Value controller(oBoss_Rovozaz_C);
  Call(Enemy_DrawShadow);
  Call(PixelRender, true, true, false, -4, 0, false, 0);
  Self(image_index) = Member(controller, Hit)[Self(ID).Int()].Truthy() ? Member(controller, FlashFrame).Get() : Value(0);
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::rovozaz_body
