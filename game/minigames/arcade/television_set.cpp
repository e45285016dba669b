// `oArcade_ShredderTV`: a television in the dungeon. From afar it shows a small picture like any
// cabinet; when the hero steps up facing it the viewport opens on a 128 x 112 programme (a
// backdrop, an animated face, an overlay flipping between two frames and a strip shown for the
// last two thirds of each cycle). Nothing to play or pay: it runs until the hero walks away.

#include "game/core/routine.h"
#include "game/minigames/arcade/arcade_states.h"
#include "game/minigames/arcade/arcade_visit.h"

namespace bw::game::television_set {

// Runs a looping programme from one counter, AnimationIndex, which Alarm 1 advances from creation
// on, visit or not, so a visit can open at any point of the cycle. Step turns an activation into
// an open visit. Draw 72 then puts the still backdrop into GameSurface, and Draw 73 copies it to
// the viewport and lays the moving parts on top, so the two must run in that order. Both do
// nothing while State is kIdle.
BW_VAR(WallInst);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(MiniScreenX);
BW_VAR(MiniScreenY);
BW_VAR(MiniScreen_Sprite);
BW_VAR(MiniScreen_SpriteIndex);
BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(RoomW);
BW_VAR(RoomH);
BW_VAR(AnimationIndex);
BW_VAR(AnimationFrame_Face);
BW_VAR(AnimationFrame_Mask);
BW_VAR(AnimationDelay);
BW_VAR(State);
BW_VAR(GameSurface);
BW_VAR(ArcadeVP_Surface);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_copy_part);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_self);
BW_FUNCTION(PixelRender);
BW_FUNCTION(shader_reset);

constexpr int kWorldPicture = 21;
constexpr int kBackdrop = 693, kFace = 694, kStrip = 695, kOverlay = 696;
constexpr int kCycle = 12;

BW_OBJECT_EVENT(oArcade_ShredderTV, Create, 0) {
  Call(event_inherited);
  // The inherited Create has already placed the common cabinet's blocker, which has to go because
  // this set places its own.
  Call(instance_destroy, Self(WallInst).Get());
  Call(WallObj_Create, Value("ObjsHigher_") + Self(FloorLevelStr).Get(), Self(bbox_left).Get(), Self(bbox_top).Get(),
       3.75, 2);
  Member(Self(WallInst).Get(), FloorLevel) = Self(FloorLevel).Get();
  Self(MiniScreenY) = Self(y) - Value(25);
  Self(CamW) = 128;
  Self(CamH) = 112;
  Self(RoomW) = Self(CamW).Get();
  Self(RoomH) = Self(CamH).Get();
  Self(MiniScreen_Sprite) = kWorldPicture;
  Self(AnimationIndex) = 0;
  Self(AnimationFrame_Face) = 0;
  Self(AnimationFrame_Mask) = 0;
  // Steps per position: 12 positions of 20 steps make a cycle of 240.
  Self(AnimationDelay) = 20;
  Self(alarm)[1] = Self(AnimationDelay).Get();
}

BW_OBJECT_EVENT(oArcade_ShredderTV, Alarm, 1) {
  // Wraps from 11 to 0. The face changes every second position, frames 0 to 5, and the overlay at
  // every one: index 7 gives face 3 and overlay 1.
  const int index = (Self(AnimationIndex).Int() + 1) % kCycle;
  Self(AnimationIndex) = index;
  Self(AnimationFrame_Face) = index / 2;
  Self(AnimationFrame_Mask) = index % 2;
  // An alarm fires once, so without this the programme would stop.
  Self(alarm)[1] = Self(AnimationDelay).Get();
}

BW_OBJECT_EVENT(oArcade_ShredderTV, Step, 0) {
  Call(event_inherited);
  // Tested after the inherited Step, so an activation made there opens the visit in the same
  // frame. No coin or key is asked for.
  if (Self(State) == arcade::kActivate) {
    arcade::OpenVisit(*this);
    Self(State) = arcade::kReady;
  }
}

BW_OBJECT_EVENT(oArcade_ShredderTV, Draw, 72) {
  if (Self(State) == arcade::kIdle) return;
  Call(surface_set_target, Self(GameSurface).Get());
  Call(draw_sprite, kBackdrop, 0, 0, 0);
  Call(surface_reset_target);
}

BW_OBJECT_EVENT(oArcade_ShredderTV, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(draw_sprite, Self(MiniScreen_Sprite).Get(), Self(MiniScreen_SpriteIndex).Get(), Self(MiniScreenX).Get(),
       Self(MiniScreenY).Get());
  Call(shader_reset);
}

BW_OBJECT_EVENT(oArcade_ShredderTV, Draw, 73) {
  if (Self(State) == arcade::kIdle) return;
  // Restores the bare backdrop first; otherwise earlier positions of the overlay and strip would
  // remain visible.
  Call(surface_copy_part, Global(ArcadeVP_Surface).Get(), 0, 0, Self(GameSurface).Get(), 0, 0, Self(CamW).Get(),
       Self(CamH).Get());
  Call(surface_set_target, Global(ArcadeVP_Surface).Get());
  Call(draw_sprite, kFace, Self(AnimationFrame_Face).Get(), 50, 48);
  const int mask = Self(AnimationFrame_Mask).Int();
  // The frame number is also the drop in pixels: row 53 for frame 0, row 54 for frame 1.
  Call(draw_sprite, kOverlay, mask, 48, 53 + mask);
  const int index = Self(AnimationIndex).Int();
  // Positions 0 to 3 have no strip, 4 to 7 draw it at x 0, and 8 to 11 at x -4.
  if (index >= 4) Call(draw_sprite, kStrip, 0, index >= 8 ? -4 : 0, 80);
  Call(surface_reset_target);
}

}  // namespace bw::game::television_set
