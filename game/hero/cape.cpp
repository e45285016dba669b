// The cape: while it is worn it follows the hero, keeps his Cape flag up and pays one magic every
// thirty steps of play. It comes off when a payment fails, when he goes through a house door or
// when the cape is no longer the equipped item; on and off each show a puff and play a sound.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::cape {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_VAR(Paused);
BW_VAR(Cape);
BW_VAR(State);
BW_VAR(House_Entering);
BW_VAR(House_Leaving);
BW_VAR(RoomTransition);
BW_VAR(MagicDelay);
BW_VAR(Inventory);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(MagicUse);
BW_FUNCTION(ObjIncAlarms);

namespace {

constexpr int32_t kCapeClass = 9;
// Hero states in which the cape costs nothing: idle, walking on his own, falling, warping.
constexpr int32_t kIdle = 0, kAutoMove = 5, kFalling = 22, kWarping = 25;

void CapePuff(RoutineFrame& f) {
  const Value hero(asset::oTavin);
  f.Call(instance_create_layer, f.Member(hero, x).Get(), f.Member(hero, y).Get() - Value(8), "ObjsHighest",
         asset::oPoof);
}

}  // namespace

BW_OBJECT_EVENT(oCape, Create, 0) {
  CapePuff(*this);
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, asset::sndCapeOn), 1, false);
  Member(Value(asset::oTavin), Cape) = true;
  Self(MagicDelay) = 30;
  Self(alarm)[0] = 1;
}

BW_OBJECT_EVENT(oCape, Alarm, 0) {
  if (Call(MagicUse, 1) > Value(0))
    Self(alarm)[0] = Self(MagicDelay).Get();
  else
    Call(instance_destroy);
}

BW_OBJECT_EVENT(oCape, Step, 0) {
  const Value hero(asset::oTavin);
  Self(x) = Member(hero, x).Get();
  Self(y) = Member(hero, y).Get();
  const Value state = Member(hero, State);
  if (Global(Paused).Truthy() || Member(Value(asset::oCamera), RoomTransition) != 0 || state == kAutoMove ||
      state == kIdle || state == kFalling || state == kWarping)
    Call(ObjIncAlarms);
  if (Member(hero, House_Entering).Truthy() || Member(hero, House_Leaving).Truthy()) Call(instance_destroy);
  const Value equipped = Member(Global(Inventory), SlotEquiped);
  if (equipped[0] == -1 || equipped[1] == -1) {
    Call(instance_destroy);
  } else {
    const Value slot = Member(Member(Global(Inventory), Bags)[equipped[0].Int()].Get(), Slots)[equipped[1].Int()];
    if (Member(slot, ItemClass) != kCapeClass) Call(instance_destroy);
  }
}

BW_OBJECT_EVENT(oCape, Destroy, 0) {
  CapePuff(*this);
  Member(Value(asset::oTavin), Cape) = false;
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, asset::sndCapeOff), 1, false);
}

}  // namespace bw::game::cape
