// `oBoss_Rovozaz_C`, the sand worms' fight controller. It draws nothing: for each of the three
// worms it keeps the energy that lasts from one surfacing to the next, the list of its sections,
// its hit and death flags and its alarms (surfacing, hit display, bursting); once all three have
// burst and the last explosion has gone it leaves the heart crystal where the last head fell.

#include "game/core/routine.h"

namespace bw::game::rovozaz_controller {

// Works as a clock and ledger for three worms, with parallel arrays indexed by worm and alarms
// indexed as base plus worm: 0 to 2 spawn, 3 to 5 end a hit display, 7 to 9 start the destruction
// of the sections. Alarm 6 drives the shared flash frame. A beaten worm passes from its hit
// display to its section alarm, and the begin step watches for the end of the fight.
BW_VAR(Hit);
BW_VAR(DirtSplashInst);
BW_VAR(SectionInstList);
BW_VAR(Destroyed);
BW_VAR(DestroyInit);
BW_VAR(Energy);
BW_VAR(EnergyIndex);
BW_VAR(EnergyMax);
BW_VAR(BossCount);
BW_VAR(HeartSpawn_X);
BW_VAR(HeartSpawn_Y);
BW_VAR(SectionDestroyDelay);
BW_VAR(FlashFrame);
BW_VAR(Init);
BW_VAR(Paused);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(array_create);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(irandom_range);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(Enemy_CheckEnergyIndex);
BW_FUNCTION(Enemy_GetMaxEnergy);
BW_FUNCTION(Rovozaz_Spawn);
BW_FUNCTION(Rovozaz_SectionDestroy);

namespace {

constexpr int oBoss_Rovozaz = 35, oBossHeartCrystal = 40, oExplosion_Large = 132;
constexpr int kWorms = 3, kRovozazEnergyIndex = 11;

void EndOfHitDisplay(RoutineFrame& f, int worm) {
  f.Self(Hit)[worm] = false;
  // DestroyInit lets a beaten worm start its burst only once, even if this alarm runs again. For
  // worm 1, alarm 4 leads here and sets alarm 8 to 16 steps.
  if (f.Self(Destroyed)[worm].Truthy() && !f.Self(DestroyInit)[worm].Truthy()) {
    f.Self(alarm)[7 + worm] = f.Self(SectionDestroyDelay).Get();
    f.Self(DestroyInit)[worm] = true;
  }
}

}  // namespace

BW_OBJECT_EVENT(oBoss_Rovozaz_C, Create, 0) {
  Self(Hit) = Call(array_create, kWorms);
  Self(DirtSplashInst) = Array({0, 0, 0});
  Self(SectionInstList) = Array({Call(ds_list_create), Call(ds_list_create), Call(ds_list_create)});
  Self(Destroyed) = Array({false, false, false});
  Self(DestroyInit) = Array({false, false, false});
  Self(BossCount) = 3;
  Self(HeartSpawn_X) = 0;
  Self(HeartSpawn_Y) = 0;
  Self(SectionDestroyDelay) = 16;
  Self(FlashFrame) = 0;
  Self(Init) = true;
  // Each worm draws its own delay, so the first surfacings are normally staggered.
  for (int worm = 0; worm < kWorms; ++worm) Self(alarm)[worm] = Call(irandom_range, 160, 240);
  Self(alarm)[6] = 2;
}

BW_OBJECT_EVENT(oBoss_Rovozaz_C, Step, 1) {
  // Runs once, in the first begin step after Create; Energy, EnergyIndex and EnergyMax are not set
  // before then.
  if (Self(Init).Truthy()) {
    Self(EnergyIndex) = Call(Enemy_CheckEnergyIndex, kRovozazEnergyIndex);
    Self(EnergyMax) = Call(Enemy_GetMaxEnergy, Self(EnergyIndex).Get());
    const Value full = Self(EnergyMax);
    Self(Energy) = Array({full, full, full});
    Self(Init) = false;
  }
  for (int worm = 0; worm < kWorms; ++worm)
    if (!Self(Destroyed)[worm].Truthy()) return;
  // A beaten head stays for a while before its explosions begin, so both checks are needed:
  // testing explosions alone could drop the crystal during that gap.
  if (Call(instance_exists, oBoss_Rovozaz).Truthy() || Call(instance_exists, oExplosion_Large).Truthy()) return;
  Call(instance_create_layer, Self(HeartSpawn_X).Get(), Self(HeartSpawn_Y).Get(), "System", oBossHeartCrystal);
  Call(instance_destroy);
}

BW_OBJECT_EVENT(oBoss_Rovozaz_C, Step, 0) {
  if (!Global(Paused).Truthy()) return;
  Self(image_speed) = 0;
  // Alarms have already counted down when this event runs, so the hold has to be renewed in each
  // paused step. An alarm due in the first paused step still fires.
  Call(ObjIncAlarms);
}

BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 0) { Call(Rovozaz_Spawn, 0); }
BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 1) { Call(Rovozaz_Spawn, 1); }
BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 2) { Call(Rovozaz_Spawn, 2); }
BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 3) { EndOfHitDisplay(*this, 0); }
BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 4) { EndOfHitDisplay(*this, 1); }
BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 5) { EndOfHitDisplay(*this, 2); }

BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 6) {
  Self(FlashFrame) = 1 - Self(FlashFrame).Real();
  // An alarm fires once per setting, so it is rearmed here; FlashFrame alternates 0, 1, 0 every
  // two steps.
  Self(alarm)[6] = 2;
}

BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 7) { Call(Rovozaz_SectionDestroy, 0); }
BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 8) { Call(Rovozaz_SectionDestroy, 1); }
BW_OBJECT_EVENT(oBoss_Rovozaz_C, Alarm, 9) { Call(Rovozaz_SectionDestroy, 2); }

BW_OBJECT_EVENT(oBoss_Rovozaz_C, Destroy, 0) {
  // Data structure lists are not freed with the instance that holds their ids, so all three are
  // released here.
  for (int worm = 0; worm < kWorms; ++worm) Call(ds_list_destroy, Self(SectionInstList)[worm].Get());
}

}  // namespace bw::game::rovozaz_controller
