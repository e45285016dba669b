// The stand-ins the hero's combat tests run in place of the routines of subsystems built
// elsewhere (state machine, items, inventory, enemies, dialogue, lighting): each records its call
// and answers what the test set in Answers().

#include "game/hero/combat_test_world.h"

namespace bw::game::combat_standins_test {

// Gives the combat tests small routines with predictable effects. Some only record or answer,
// while UpdateState, HealthAdd and Enemy_SetEnergy also write state that callers read back, so a
// test must prepare Answers(), the inventory and the hits table before running code that reaches
// them. The registrations at the end supply Create events for two kinds of shot.
BW_VAR(State);
BW_VAR(ItemHolding);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(EnergyIndex);
BW_VAR(EnergyMax);
BW_VAR(Energy);
BW_VAR(EnemyHitsToKill);
BW_FUNCTION(Enemy_GetMaxEnergy);

using test::Answers;
using test::RecordStandIn;

// Writes to the calling instance and runs no entry work for the new state. The second argument is
// kept for state 6 alone; UpdateState(9, item) leaves ItemHolding as it was.
COMBAT_STANDIN(UpdateState) {
  RecordStandIn("UpdateState", *this);
  Self(State) = Arg(0);
  if (Arg(0) == 6) Self(ItemHolding) = Arg(1);
}
COMBAT_STANDIN(StopStar) { RecordStandIn("StopStar", *this); }
COMBAT_STANDIN(Enemy_Attack) { Return(Arg(0)); }  // the damage is the attack itself
COMBAT_STANDIN(HealthAdd) {
  RecordStandIn("HealthAdd", *this);
  // Health is the Amount of item state 17, so the inventory needs at least 18 states. The sum is
  // not clamped: 3 with -8 added becomes -5.
  const Value health = Member(Member(Global(Inventory), ItemData)[17].Get(), Amount);
  Member(Member(Global(Inventory), ItemData)[17].Get(), Amount) = health + Arg(0);
}
COMBAT_STANDIN(MagicUse) {
  RecordStandIn("MagicUse", *this);
  // Returns the cost itself when paid, so MagicUse(1) gives 1 or 0. A cost of 0 looks the same
  // either way.
  Return(Answers().magicPays ? Arg(0) : Value(0));
}
COMBAT_STANDIN(Mosaic) { RecordStandIn("Mosaic", *this); }
COMBAT_STANDIN(Pendant_Check) {
  RecordStandIn("Pendant_Check", *this);
  Return(Answers().pendant);
}
COMBAT_STANDIN(GetFloorLevelTMID) { Return(7); }
COMBAT_STANDIN(OnSpikeTile) { Return(Answers().spikeTile); }
COMBAT_STANDIN(OnStairs) { Return(Answers().onStairs ? 1 : 0); }
COMBAT_STANDIN(Enemy_TavinWeaponHit) {
  RecordStandIn("Enemy_TavinWeaponHit", *this);
  Return(Answers().weaponHit);
}
// Unlike UpdateState, this leaves the enemy's State untouched.
COMBAT_STANDIN(Enemy_UpdateState) { RecordStandIn("Enemy_UpdateState", *this); }
COMBAT_STANDIN(ItemExplosion) { RecordStandIn("ItemExplosion", *this); }
COMBAT_STANDIN(Curtain_Reveal) { RecordStandIn("Curtain_Reveal", *this); }
COMBAT_STANDIN(MsgBox) { RecordStandIn("MsgBox", *this); }
COMBAT_STANDIN(Tavin_UpdateAttackDefence) { RecordStandIn("Tavin_UpdateAttackDefence", *this); }
// As the enemy framework reads it: the first row of the hits table, an index outside it reported.
COMBAT_STANDIN(Enemy_GetMaxEnergy) { Return(Global(EnemyHitsToKill)[0][Arg(0).Int()].Get()); }
COMBAT_STANDIN(Enemy_SetEnergy) {
  RecordStandIn("Enemy_SetEnergy", *this);
  Self(EnergyIndex) = Arg(0);
  // EnergyMax must be set before Energy, which copies it. A hits entry of 8 leaves both at 8.
  Self(EnergyMax) = Call(Enemy_GetMaxEnergy, Arg(0));
  Self(Energy) = Self(EnergyMax).Get();
}
COMBAT_STANDIN(Item_Get) {
  RecordStandIn("Item_Get", *this);
  Return(Answers().itemGet);
}
COMBAT_STANDIN(Item_GetDialogue) { RecordStandIn("Item_GetDialogue", *this); }
COMBAT_STANDIN(Item_GetDialogueClass) { Return(Answers().dialogueClass); }
COMBAT_STANDIN(Item_DropPos) { Return(Array({50, 60})); }
COMBAT_STANDIN(ItemDrop) {
  RecordStandIn("ItemDrop", *this);
  // Answers -4, no instance, so callers get nothing to work on.
  Return(-4);
}
COMBAT_STANDIN(ItemFromObj) { Return(Answers().itemFromObj); }
COMBAT_STANDIN(ItemClassFromObjIndex) { Return(Arg(0) == -4 ? Value(-1) : Value(5)); }
COMBAT_STANDIN(Music_Stop) { RecordStandIn("Music_Stop", *this); }
COMBAT_STANDIN(Inventory_MaxAmount) { Return(40); }
COMBAT_STANDIN(Inventory_ItemExists) { Return(Answers().owned.count(Arg(0).Int()) > 0); }
COMBAT_STANDIN(Item_Allowed) { Return(Answers().allowed); }
COMBAT_STANDIN(TemplateCheck) { Return(false); }
COMBAT_STANDIN(Dungeon_RoomActivate) { RecordStandIn("Dungeon_RoomActivate", *this); }
// Recorded with its colour's three components.
COMBAT_STANDIN(Lighting_CreateLight) {
  // Takes the first four arguments, then elements 0 to 2 of the fifth, as in
  // Lighting_CreateLight(1, 2, 3, 4, [255, 0, 0]). Every light gets the same answer, 3.
  std::string text = "Lighting_CreateLight(";
  for (int i = 0; i < 4; ++i) text += test::StandInText(Arg(i)) + ", ";
  const Value colour = Arg(4);
  text += "[" + test::StandInText(colour[0]) + ", " + test::StandInText(colour[1]) + ", " + test::StandInText(colour[2]) + "])";
  test::StandInCalls().push_back(text);
  Return(3);
}

// The rod shots' own Create events: their speed, velocity, ground position and height.
BW_VAR(Speed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(z);
BW_BUILTIN_VAR(y);
// Ground position is copied from y at creation, so a shot made at y 150 starts with y_base 150 and
// height 0.
static void RodShotCreate(CInstance* self, CInstance* other) {
  RoutineFrame f(self, other, "rod shot create");
  f.Self(Speed) = 3;
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  f.Self(y_base) = f.Self(y).Get();
  f.Self(z) = 0;
}
static CompiledRoutine AsRoutine(void (*event)(CInstance*, CInstance*)) {
  // A function pointer may be cast to another type but must be called through its real one, so the
  // table's user has to call this as an event taking self and other.
  return reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(event));
}
// Registered during static initialisation, before main runs the tests. The string must match the
// event's table name exactly.
static const test::TestRoutineRegistration rodShotCreate{"bws_Object_oRodShot_Create_0", AsRoutine(&RodShotCreate)};
static const test::TestRoutineRegistration caneShotCreate{"bws_Object_oCaneShot_Create_0", AsRoutine(&RodShotCreate)};

}  // namespace bw::game::combat_standins_test
