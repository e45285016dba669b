// `oEnemy_Guru`, one glowing body of a guru bar. Its bar creates it, places it and gives it its
// state every step, and removes it; the guru itself takes its strength and light colour from the
// level and draws above both floors through its palette.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::guru {

using namespace species_frame;

BW_VAR(LayerID_ObjsHighest);
BW_VAR(Type);
BW_VAR(Attack);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(State);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Gurus_GetType);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int sprPalette = 183;
struct GuruKind {
  double attack, r, g, b;
};
constexpr GuruKind kKinds[] = {{1.5, 0.7, 0.3, 0.1}, {2.5, 0.1, 0.3, 0.7}, {3.25, 0.7, 0.1, 0.1}};
}  // namespace

BW_OBJECT_EVENT(oEnemy_Guru, Create, 0) {
  Call(event_inherited);
  Self(layer) = Global(LayerID_ObjsHighest).Get();
  Self(visible) = true;
  Self(Type) = Call(Gurus_GetType);
  const int type = Self(Type).Int();
  if (type >= 0 && type <= 2) {
    const GuruKind& k = kKinds[type];
    Self(Attack) = k.attack;
    Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.6,
                            Array({k.r, k.g, k.b}));
  }
  Self(State) = kWalking;
  Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_Guru, Step, 0) {
  Call(event_inherited);
  HoldStep(*this);
}

// Unlit by the room unless it has been turned to stone.
BW_OBJECT_EVENT(oEnemy_Guru, Draw, 0) {
  Call(Enemy_PixelRender, true, sprPalette, Self(Type).Get(), Self(State) == kStoned);
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::guru
