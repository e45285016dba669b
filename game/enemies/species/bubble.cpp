// `oEnemy_Bubble`, the glowing body with four sparks circling it: it flies diagonally and rebounds
// off the walls. It has no attack of its own; touching it hurts and drains magic (the hero's
// contact check gives it its own case).

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_bubble {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(BubbleAngle);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Attack);
BW_VAR(Speed);
BW_VAR(WallCollide_Bounce);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(choose);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr int kSparks = 4;
constexpr double kSparkTurn = 4, kSparkRadius = 5;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Bubble, Create, 0) {
  Call(event_inherited);
  Self(Size) = 0;
  Self(BubbleAngle) = Array({0, 90, 180, 270});
  Self(Type) = Member(Global(Level).Get(), Index) >= 11 ? 1 : 0;
  if (Self(Type) == 0) {
    Self(Attack) = 1.25;
    Self(Speed) = 1;
  } else {
    Self(Attack) = 2.25;
    Self(Speed) = 1.25;
  }
  const Value speed = Self(Speed);
  Self(vx) = Call(choose, -speed.Real(), speed);
  Self(vy) = Call(choose, -speed.Real(), speed);
  Self(WallCollide_Bounce) = true;
  Self(LightIndex) =
      Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.7, Array({0.9, 0.1, 0.1}));
  Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_Bubble, Step, 0) {
  Call(event_inherited);
  // Its room and light, read once: the light scripts and the hold leave both as they are.
  const Value room = Self(RoomIndex), light = Self(LightIndex);
  // The glow shows only in its own state, paused or not.
  Call(Lighting_UpdateLight_Visible, room, light, Self(State) == kWalking);
  if (HoldStep(*this)) return;
  Call(Lighting_UpdateLight_Pos, room, light, Self(x).Get(), Self(y).Get());
  // The angles are read from the array held once (a write changes only the element already read);
  // each write still goes through the member.
  const Value angles = Self(BubbleAngle);
  for (int i = 0; i < kSparks; ++i) Self(BubbleAngle)[i] = (angles[i].Int() + int(kSparkTurn)) % 360;
}

// Unlit while it flies free; the sparks first, the body over them.
BW_OBJECT_EVENT(oEnemy_Bubble, Draw, 0) {
  Call(Enemy_PixelRender, Value(), Value(), Value(), Self(State) != kWalking);
  const Value cx = Self(x), cy = Self(y), sprite = Self(sprite_index);
  for (int i = 0; i < kSparks; ++i) {
    const Value a = Self(BubbleAngle)[i].Get();
    Call(draw_sprite, sprite, 1, cx + Call(lengthdir_x, kSparkRadius, a), cy + Call(lengthdir_y, kSparkRadius, a));
  }
  Call(draw_sprite, sprite, 0, cx, cy);
  Call(shader_reset);
}

}  // namespace bw::game::species_bubble
