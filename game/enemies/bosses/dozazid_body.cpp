// `oBoss_Dozazid_BodyL` and `oBoss_Dozazid_BodyS`, the great worm's large and small body
// sections: the head places them on its track every step; they hurt the hero who touches them and
// take the worm's shared tint. The two differ only in their sprites.

#include "game/core/routine.h"

namespace bw::game::dozazid_body {

BW_VAR(State);
BW_VAR(Paused);
BW_VAR(LastImageSpeed);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(Dozazid_CheckTavinHit);
BW_FUNCTION(Dozazid_PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {

bool Held(const Value& state) {
  for (int s : {10, 11, 13, 15, 16, 17})
    if (state == s) return true;
  return false;
}

void Create(RoutineFrame& f) {
  f.Call(event_inherited);
  f.Call(ObjSetImageSpeed, f.Self(image_speed).Get());
  f.Self(visible) = true;
}

void Step(RoutineFrame& f) {
  f.Call(event_inherited);
  if (!RoutineFrame::Global(Paused).Truthy() && !Held(f.Self(State).Get())) {
    f.Self(image_speed) = f.Self(LastImageSpeed).Get();
    f.Call(Dozazid_CheckTavinHit);
  } else {
    f.Self(image_speed) = 0;
    f.Call(ObjIncAlarms);
  }
}

void Draw(RoutineFrame& f) {
  f.Call(Dozazid_PixelRender);
  f.Call(draw_self);
  f.Call(shader_reset);
}

}  // namespace

BW_OBJECT_EVENT(oBoss_Dozazid_BodyL, Create, 0) { Create(*this); }
BW_OBJECT_EVENT(oBoss_Dozazid_BodyL, Step, 0) { Step(*this); }
BW_OBJECT_EVENT(oBoss_Dozazid_BodyL, Draw, 0) { Draw(*this); }

BW_OBJECT_EVENT(oBoss_Dozazid_BodyS, Create, 0) { Create(*this); }
BW_OBJECT_EVENT(oBoss_Dozazid_BodyS, Step, 0) { Step(*this); }
BW_OBJECT_EVENT(oBoss_Dozazid_BodyS, Draw, 0) { Draw(*this); }

}  // namespace bw::game::dozazid_body
