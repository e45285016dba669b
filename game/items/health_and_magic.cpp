// The hero's health and magic arithmetic: the only place that applies the health pendant, the
// healing and drain curses, the bounds and the death transition; the low-health warning; magic
// refills and costs; the heart container's raise of the maximum; and unlocking a bag slot.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::health_and_magic {

// Changes the hero's health and magic by rewriting the Amount of records in the global Inventory's
// ItemData. Curses and pendants alter a request before the bound is tested, so a bonus cannot lift
// a value past its maximum. HeartPieceAdd raises the maximum first and then heals through
// HealthAdd, which reads that maximum afresh.
BW_FUNCTION(Curse_Check);
BW_FUNCTION(Pendant_Check);
BW_FUNCTION(UpdateState);
BW_FUNCTION(HealthAdd);
BW_FUNCTION(instance_exists);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(min);
BW_FUNCTION(max);
BW_FUNCTION(Inventory_FindLockedSlot);

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(Locked);
BW_VAR(CurseTreasure_HeartPiece);
BW_VAR(CurseHealthDrainDelay);
BW_VAR(AddHealth);
BW_VAR(AddMagic);
BW_VAR(HealthLowPulseDir);
BW_VAR(LowHealthSound);
BW_VAR(State);
BW_VAR(FadeIn);
BW_VAR(Paused);
BW_VAR(GameBeaten);
BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_Hearts);
BW_BUILTIN_VAR(alarm);

using asset::oHUD;
using asset::oMenu_Game;
using asset::oTavin;

namespace {

constexpr int kHealth = 17;
constexpr int kMaxHealth = 18;
constexpr int kMagic = 26;
constexpr double kMagicMax = 64;
constexpr int kLowHealthSound = 119;
constexpr int kDead = 4;
constexpr int kIdle = 0;

}  // namespace

BW_SCRIPT(HealthAdd) {
  Value amount = Arg(0);
  const bool apply = Arg(1, true).Truthy();
  const Value records = Member(Global(Inventory), ItemData);
  const Value health = records[kHealth];
  const Value maxHealth = Member(records[kMaxHealth], Amount);
  if (apply && amount > Value(0) && !Global(CurseTreasure_HeartPiece).Truthy()) {
    if (Call(Curse_Check, 2).Truthy()) return Return(0);
    if (Call(Pendant_Check, 0).Truthy()) amount = amount * Value(1.25);
    if (Call(Curse_Check, 5).Truthy()) {
      for (With w(*this, oTavin); w.Next();) Self(alarm)[3] = Global(CurseHealthDrainDelay).Get();
    }
  }
  // The exemption from curses and pendant covers one call, and damage uses it up too, so the flag
  // has to be set right before the heal it is meant for.
  Global(CurseTreasure_HeartPiece) = false;
  // Taken after the pendant but before the cap: at 9 of 10, a heal of 4 becomes 5 and is capped to
  // 1, yet still passes the test for the HUD, which receives the 1.
  const Value requested = amount;
  const Value current = Member(health, Amount);
  if (current + amount > maxHealth) amount = maxHealth - current;
  // The floor holds for the stored value only: at health 2, an amount of -5 stores 0 but returns
  // -5.
  Member(health, Amount) = Call(max, 0, current + amount);
  if (requested > Value(1)) {
    for (With w(*this, oHUD); w.Next();) Self(AddHealth) = amount;
  }
  if (Member(health, Amount).Get() <= Value(0)) {
    for (With w(*this, oTavin); w.Next();) Call(UpdateState, kDead);
  }
  Return(amount);
}

BW_SCRIPT(HealthCheckSound) {
  if (Global(FadeIn).Truthy() || Call(instance_exists, oMenu_Game).Truthy() || Global(Paused).Truthy() ||
      Global(GameBeaten).Truthy())
    return;
  const Value health = Member(Member(Global(Inventory), ItemData)[kHealth].Get(), Amount);
  // Options 0 to 2 give 2 and option 3 gives 1; option 4 gives 0, which silences the warning
  // because health must also be above 0.
  const Value threshold = Call(min, Value(4) - Global(ChallengeOptions)[0].Get(), 2);
  for (With w(*this, oTavin); w.Next();) {
    const Value state = Self(State);
    if (health < threshold && state != Value(kDead) && health > Value(0) && state != Value(kIdle) &&
        !Call(audio_is_playing, Self(LowHealthSound).Get()).Truthy()) {
      // The handle stays on the hero so that later calls can tell the sound is still playing and
      // do not start a second one.
      Self(LowHealthSound) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kLowHealthSound), 1, false);
      for (With hud(*this, oHUD); hud.Next();) Self(HealthLowPulseDir) = 1;
    }
  }
}

BW_SCRIPT(MagicAdd) {
  if (Call(Curse_Check, 1).Truthy()) return;
  Value amount = Arg(0);
  const Value magic = Member(Global(Inventory), ItemData)[kMagic];
  const Value current = Member(magic, Amount);
  if (current + amount > Value(kMagicMax)) amount = Value(kMagicMax) - current;
  Member(magic, Amount) = current + amount;
  // Gains add up here, whereas HealthAdd overwrites AddHealth.
  for (With w(*this, oHUD); w.Next();) Self(AddMagic) += amount;
}

BW_SCRIPT(MagicUse) {
  Value cost = Arg(0);
  if (Call(Pendant_Check, 1).Truthy()) cost = cost * Value(0.75);
  if (Call(Curse_Check, 4).Truthy()) cost = cost * Value(2);
  const Value magic = Member(Global(Inventory), ItemData)[kMagic];
  // The adjusted cost is paid in full or not at all: with pendant and curse together 10 becomes
  // 7.5, then 15, so a hero with 14 magic keeps it and gets 0 back.
  if (cost > Member(magic, Amount).Get()) return Return(0);
  Member(magic, Amount) -= cost;
  Return(cost);
}

BW_SCRIPT(HeartPieceAdd) {
  const Value maxHealth = Member(Global(Inventory), ItemData)[kMaxHealth];
  Member(maxHealth, Amount) += Value(1);
  const Value limit = Global(ChallengeMaxArray_Hearts)[Global(ChallengeOptions)[1].Int()];
  if (Member(maxHealth, Amount).Get() >= limit) Member(maxHealth, Amount) = limit;
  // Asking for the whole maximum fills the hero up, since HealthAdd trims the excess: at 2 of 6 it
  // adds 4. Curse 2 still refuses this heal unless CurseTreasure_HeartPiece is set.
  Call(HealthAdd, Member(maxHealth, Amount).Get());
}

BW_SCRIPT(AddInventorySlot) {
  const Value slot = Call(Inventory_FindLockedSlot);
  if (slot == Value(-1)) return;
  const Value record = Member(Member(Global(Inventory), Bags)[5].Get(), Slots)[slot.Int()];
  Member(record, Locked) = false;
}

}  // namespace bw::game::health_and_magic
