// `oBoss_Rovozaz_Tail`, a sand worm's last section: a body section that turns to its flight as
// the head does, and whose dive back into the sand ends the worm's surfacing (the controller then
// times the next one).

#include "game/core/routine.h"
#include "game/enemies/bosses/rovozaz_heading.h"

namespace bw::game::rovozaz_tail {

BW_VAR(ID);
BW_VAR(Path);
BW_VAR(Angle);
BW_VAR(Time);
BW_VAR(Hit_Allowed);
BW_VAR(IgnoreWalls);
BW_VAR(Draw);
BW_VAR(Hit);
BW_VAR(FlashFrame);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oBoss_Rovozaz_C = 29;
}  // namespace

BW_OBJECT_EVENT(oBoss_Rovozaz_Tail, Create, 0) {
  Call(event_inherited);
  Self(ID) = 0;
  Self(Path) = -4;
  Self(Angle) = 0;
  Self(Time) = 0;
  Self(Hit_Allowed) = false;
  Self(IgnoreWalls) = true;
  Self(Draw) = true;
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Tail, Step, 0) {
  if (rovozaz_heading::StepSection(*this)) rovozaz_heading::FaceTheFlight(*this, Angle, vx, vy, vz);
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Tail, Draw, 0) {
  if (!Self(Draw).Truthy()) return;
  const Value controller(oBoss_Rovozaz_C);
  Call(Enemy_DrawShadow);
  Call(PixelRender, true, true, false, -4, 0, false, 0);
  Self(image_index) = Member(controller, Hit)[Self(ID).Int()].Truthy() ? Member(controller, FlashFrame).Get() : Value(0);
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(), 1, 1,
       Self(Angle).Get(), 0xFFFFFF, 1);
  Call(shader_reset);
}

}  // namespace bw::game::rovozaz_tail
