// The crystal pickup: a bluish light that follows it and pulses once every 60 steps, in the room
// the hero is in when it appears (a boss's crystal falls into his room).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::crystal_pickup {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(RoomIndex);
BW_VAR(r_base);
BW_VAR(g_base);
BW_VAR(b_base);
BW_VAR(R);
BW_VAR(G);
BW_VAR(B);
BW_VAR(T);
BW_VAR(LightIndex);
BW_VAR(ShadowOffsetY);

BW_FUNCTION(event_inherited);
BW_FUNCTION(dsin);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_DestroyLight);

BW_OBJECT_EVENT(oItem_Crystal, Create, 0) {
  // The parent's Create must run first, because it writes its own RoomIndex and ShadowOffsetY,
  // which are replaced below.
  Call(event_inherited);
  const Value hero = Value(asset::oTavin);
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Member(hero, x).Get(), Member(hero, y).Get());
  Self(r_base) = 0.3;
  Self(g_base) = 0.3;
  Self(b_base) = 1.3;
  Self(R) = Self(r_base).Get();
  Self(G) = Self(g_base).Get();
  Self(B) = Self(b_base).Get();
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.6,
                          Array({Self(R).Get(), Self(G).Get(), Self(B).Get()}));
  Self(T) = 0;
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Crystal, Step, 0) {
  Call(event_inherited);
  // The light sits 4 pixels above the crystal's y and follows it each step, so it stays with a
  // crystal that is still moving.
  Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(x).Get(), Self(y).Get() - Value(4));
  // T is an angle in degrees: 360 / 6 gives the 60-step cycle, and the remainder keeps it between
  // 0 and 354.
  Self(T) = (Self(T).Get() + Value(6)) % Value(360);
  const Value s = Call(dsin, Self(T).Get());
  // Each channel is worked out from its base, so nothing accumulates over time. At T = 90 the
  // colour is (0.4, 0.4, 1.6), at T = 270 it is (0.2, 0.2, 1.0).
  Self(R) = Self(r_base).Get() + s * Value(0.1);
  Self(G) = Self(g_base).Get() + s * Value(0.1);
  Self(B) = Self(b_base).Get() + s * Value(0.3);
  Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(),
       Array({Self(R).Get(), Self(G).Get(), Self(B).Get()}));
}

BW_OBJECT_EVENT(oItem_Crystal, CleanUp, 0) {
  // The light is found by the same room and light index pair that Create stored, so neither may
  // change during the crystal's life.
  Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
}

}  // namespace bw::game::crystal_pickup
