// The platformer's creatures and treasures. Every creature (a child of `oPitfall_Enemy`) moves by
// its own speeds, leaves once it is 20 pixels behind the window, gives its points once the hero has
// passed it and stands still while the hero is dying; the bat and the eagle bob in a band below
// their spawn height, the frog hops back and forth on the ground, the scorpion crawls left.
// Treasures (children of `oPitfall_Treasure`) only stand and give their points. All of them draw
// into the cabinet's strip surface.

#include "game/core/routine.h"

namespace bw::game::pitfall_actors {

BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Points);
BW_VAR(AddedPoints);
BW_VAR(YMin);
BW_VAR(YMax);
BW_VAR(MaxY);
BW_VAR(Jumping);
BW_VAR(Dir);
BW_VAR(State);
BW_VAR(Harry);
BW_VAR(Killed);
BW_VAR(CamX);
BW_VAR(HarryStartY);
BW_VAR(Score);
BW_VAR(GameSurface);
BW_VAR(Arcade_ActiveInst);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(irandom_range);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite_ext);

namespace {

constexpr int kGameOver = 5;
constexpr int kFrogRest = 25;

// A flyer's start: its band from the spawn height down, a random whole height in it.
void Flyer(RoutineFrame& f, double vyDown, int band) {
  f.Call(event_inherited);
  f.Self(vx) = -0.75;
  f.Self(vy) = vyDown;
  f.Self(Points) = 100;
  f.Self(YMin) = f.Self(y);
  f.Self(YMax) = f.Self(y) + band;
  f.Self(y) = f.Call(irandom_range, f.Self(YMin), f.Self(YMax));
}

// A flyer turns at the edges of its band.
void Bob(RoutineFrame& f) {
  f.Call(event_inherited);
  if (f.Self(vy) > 0 && f.Self(y) >= f.Self(YMax)) {
    f.Self(y) = f.Self(YMax);
    f.Self(vy) = Value(0) - f.Self(vy);
  } else if (f.Self(vy) < 0 && f.Self(y) <= f.Self(YMin)) {
    f.Self(y) = f.Self(YMin);
    f.Self(vy) = Value(0) - f.Self(vy);
  }
}

void DrawSelfOnStrip(RoutineFrame& f) {
  f.Call(surface_set_target, f.Member(f.Global(Arcade_ActiveInst), GameSurface));
  f.Call(draw_self);
  f.Call(surface_reset_target);
}

}  // namespace

BW_OBJECT_EVENT(oPitfall_Enemy, Create, 0) { Self(AddedPoints) = false; }

BW_OBJECT_EVENT(oPitfall_Enemy, Step, 0) {
  const Value cabinet = Global(Arcade_ActiveInst);
  const Value harry = Member(cabinet, Harry);
  const bool gameOver = Member(cabinet, State) == kGameOver;
  if (Member(harry, Killed).Truthy() && !gameOver) return;
  Self(x) += Self(vx);
  Self(y) += Self(vy);
  if (Self(x) < Member(cabinet, CamX) - 20) Call(instance_destroy, Self(id));
  if (!gameOver && Self(x) < Member(harry, x) - 10 && !Self(AddedPoints).Truthy()) {
    Member(cabinet, Score) += Self(Points);
    Self(AddedPoints) = true;
  }
}

BW_OBJECT_EVENT(oPitfall_Enemy, Draw, 0) { DrawSelfOnStrip(*this); }

BW_OBJECT_EVENT(oPitfall_Bat, Create, 0) { Flyer(*this, 0.5, 12); }
BW_OBJECT_EVENT(oPitfall_Bat, Step, 0) { Bob(*this); }
BW_OBJECT_EVENT(oPitfall_Eagle, Create, 0) { Flyer(*this, 0.4, 24); }
BW_OBJECT_EVENT(oPitfall_Eagle, Step, 0) { Bob(*this); }

BW_OBJECT_EVENT(oPitfall_Scorpion, Create, 0) {
  Call(event_inherited);
  Self(vx) = -1.0 / 3.0;
  Self(vy) = 0;
  Self(Points) = 100;
}

// The frog stands on the ground line whatever height it was made at.
BW_OBJECT_EVENT(oPitfall_Frog, Create, 0) {
  Call(event_inherited);
  Self(vx) = 0;
  Self(vy) = 0;
  Self(Points) = 100;
  Self(MaxY) = Member(Global(Arcade_ActiveInst), HarryStartY);
  Self(y) = Self(MaxY);
  Self(Jumping) = false;
  Self(alarm)[0] = kFrogRest;
  Self(Dir) = -1;
}

// The leap.
BW_OBJECT_EVENT(oPitfall_Frog, Alarm, 0) {
  Self(Jumping) = true;
  Self(vx) = Value(0.85) * Self(Dir);
  Self(vy) = -2.5;
  Self(image_index) = 1;
}

// The turn after a rest.
BW_OBJECT_EVENT(oPitfall_Frog, Alarm, 1) {
  Self(Dir) = Value(0) - Self(Dir);
  Self(alarm)[0] = kFrogRest;
}

BW_OBJECT_EVENT(oPitfall_Frog, Step, 0) {
  Call(event_inherited);
  if (!Self(Jumping).Truthy()) return;
  Self(vy) += 0.14;
  if (Self(y) >= Self(MaxY)) {
    Self(y) = Self(MaxY);
    Self(vx) = 0;
    Self(vy) = 0;
    Self(alarm)[1] = kFrogRest;
    Self(image_index) = 0;
    Self(Jumping) = false;
  }
}

// The frog's picture faces left; facing right mirrors it.
BW_OBJECT_EVENT(oPitfall_Frog, Draw, 0) {
  Call(surface_set_target, Member(Global(Arcade_ActiveInst), GameSurface));
  Call(draw_sprite_ext, Self(sprite_index), Self(image_index), Self(x), Self(y), Value(0) - Self(Dir), 1, 0, 0xFFFFFF,
       1);
  Call(surface_reset_target);
}

BW_OBJECT_EVENT(oPitfall_Treasure, Create, 0) { Self(Points) = 500; }
BW_OBJECT_EVENT(oPitfall_Treasure, Draw, 0) { DrawSelfOnStrip(*this); }

BW_OBJECT_EVENT(oPitfall_Gold, Create, 0) {
  Call(event_inherited);
  Self(Points) = 1000;
}

BW_OBJECT_EVENT(oPitfall_Ring, Create, 0) {
  Call(event_inherited);
  Self(Points) = 500;
}

}  // namespace bw::game::pitfall_actors
