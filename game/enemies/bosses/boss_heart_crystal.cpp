// `oBossHeartCrystal`, a beaten boss's reward: it drops the heart container inside the boss room,
// waits until no heart container is left (the hero has taken it), and after a fixed delay drops
// the boss's crystal with a chime and leaves. When a heart container may not be made now, only
// the crystal comes.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::boss_heart_crystal {

BW_VAR(SpawnedHeart);
BW_VAR(SpawnCrystal);
BW_VAR(CrystalDelay);
BW_VAR(Paused);
BW_VAR(Level);
BW_VAR(Rooms);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(Item_Allowed);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(clamp);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);

namespace {
constexpr int kHeartContainer = 18, kCrystal = 11, kBossReward = 15, kHeartContainerObject = 180;
constexpr int kSpawnHigher = 3, kSpawnHighest = 5, kUpperFloor = 1;
constexpr int sndCrystal = 106;
}  // namespace

BW_OBJECT_EVENT(oBossHeartCrystal, Create, 0) {
  Self(SpawnedHeart) = false;
  Self(SpawnCrystal) = false;
  Self(CrystalDelay) = 70;
  if (Call(Item_Allowed, kHeartContainer, 0, kBossReward).Truthy()) Self(alarm)[0] = 10;
  else Self(alarm)[1] = Self(CrystalDelay).Get();
}

BW_OBJECT_EVENT(oBossHeartCrystal, Alarm, 0) {
  const Value room = Member(Global(Level).Get(), Rooms)[Call(Dungeon_GetRoomIndex, Self(x).Get(), Self(y).Get()).Int()];
  const Value rx = Member(room, x).Get(), ry = Member(room, y).Get();
  const Value hx = Call(clamp, Self(x).Get(), rx + 48, rx + 208);
  const Value hy = Call(clamp, Self(y).Get(), ry + 50, ry + 208);
  Call(ItemSpawn, kHeartContainer, hx, hy, kBossReward, kSpawnHigher, kUpperFloor, Value());
  Self(SpawnedHeart) = true;
}

BW_OBJECT_EVENT(oBossHeartCrystal, Alarm, 1) {
  Call(ItemSpawn, kCrystal, -100, -100, kBossReward, kSpawnHighest, kUpperFloor, Value());
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndCrystal), 1, false);
  Call(instance_destroy);
}

BW_OBJECT_EVENT(oBossHeartCrystal, Step, 0) {
  if (Global(Paused).Truthy()) Call(ObjIncAlarms);
  if (Self(SpawnedHeart).Truthy() && !Call(instance_exists, kHeartContainerObject).Truthy() &&
      !Self(SpawnCrystal).Truthy()) {
    Self(SpawnCrystal) = true;
    Self(alarm)[1] = Self(CrystalDelay).Get();
  }
}

}  // namespace bw::game::boss_heart_crystal
