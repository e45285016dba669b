// The fakes the hero's combat tests run in place of the routines of subsystems built
// elsewhere (state machine, items, inventory, enemies, dialogue, lighting): each records its call
// and answers what the test set in Answers().

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::combat_fakes_test {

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
using test::RecordFake;

COMBAT_FAKE(UpdateState) {
  RecordFake("UpdateState", *this);
  Self(State) = Arg(0);
  if (Arg(0) == 6) Self(ItemHolding) = Arg(1);
}
COMBAT_FAKE(StopStar) { RecordFake("StopStar", *this); }
COMBAT_FAKE(Enemy_Attack) { Return(Arg(0)); }  // the damage is the attack itself
COMBAT_FAKE(HealthAdd) {
  RecordFake("HealthAdd", *this);
  const Value health = Member(Member(Global(Inventory), ItemData)[17].Get(), Amount);
  Member(Member(Global(Inventory), ItemData)[17].Get(), Amount) = health + Arg(0);
}
COMBAT_FAKE(MagicUse) {
  RecordFake("MagicUse", *this);
  Return(Answers().magicPays ? Arg(0) : Value(0));
}
COMBAT_FAKE(Mosaic) { RecordFake("Mosaic", *this); }
COMBAT_FAKE(Pendant_Check) {
  RecordFake("Pendant_Check", *this);
  Return(Answers().pendant);
}
COMBAT_FAKE(GetFloorLevelTMID) { Return(7); }
COMBAT_FAKE(OnSpikeTile) { Return(Answers().spikeTile); }
COMBAT_FAKE(OnStairs) { Return(Answers().onStairs ? 1 : 0); }
COMBAT_FAKE(Enemy_TavinWeaponHit) {
  RecordFake("Enemy_TavinWeaponHit", *this);
  Return(Answers().weaponHit);
}
COMBAT_FAKE(Enemy_UpdateState) { RecordFake("Enemy_UpdateState", *this); }
COMBAT_FAKE(ItemExplosion) { RecordFake("ItemExplosion", *this); }
COMBAT_FAKE(Curtain_Reveal) { RecordFake("Curtain_Reveal", *this); }
COMBAT_FAKE(MsgBox) { RecordFake("MsgBox", *this); }
COMBAT_FAKE(Tavin_UpdateAttackDefence) { RecordFake("Tavin_UpdateAttackDefence", *this); }
// As the enemy framework reads it: the first row of the hits table, an index outside it reported.
COMBAT_FAKE(Enemy_GetMaxEnergy) { Return(Global(EnemyHitsToKill)[0][Arg(0).Int()].Get()); }
COMBAT_FAKE(Enemy_SetEnergy) {
  RecordFake("Enemy_SetEnergy", *this);
  Self(EnergyIndex) = Arg(0);
  Self(EnergyMax) = Call(Enemy_GetMaxEnergy, Arg(0));
  Self(Energy) = Self(EnergyMax).Get();
}
COMBAT_FAKE(Item_Get) {
  RecordFake("Item_Get", *this);
  Return(Answers().itemGet);
}
COMBAT_FAKE(Item_GetDialogue) { RecordFake("Item_GetDialogue", *this); }
COMBAT_FAKE(Item_GetDialogueClass) { Return(Answers().dialogueClass); }
COMBAT_FAKE(Item_DropPos) { Return(Array({50, 60})); }
COMBAT_FAKE(ItemDrop) {
  RecordFake("ItemDrop", *this);
  Return(-4);
}
COMBAT_FAKE(ItemFromObj) { Return(Answers().itemFromObj); }
COMBAT_FAKE(ItemClassFromObjIndex) { Return(Arg(0) == -4 ? Value(-1) : Value(5)); }
COMBAT_FAKE(Music_Stop) { RecordFake("Music_Stop", *this); }
COMBAT_FAKE(Inventory_MaxAmount) { Return(40); }
COMBAT_FAKE(Inventory_ItemExists) { Return(Answers().owned.count(Arg(0).Int()) > 0); }
COMBAT_FAKE(Item_Allowed) { Return(Answers().allowed); }
COMBAT_FAKE(TemplateCheck) { Return(false); }
COMBAT_FAKE(Dungeon_RoomActivate) { RecordFake("Dungeon_RoomActivate", *this); }
// Recorded with its colour's three components.
COMBAT_FAKE(Lighting_CreateLight) {
  std::string text = "Lighting_CreateLight(";
  for (int i = 0; i < 4; ++i) text += test::FakeText(Arg(i)) + ", ";
  const Value colour = Arg(4);
  text += "[" + test::FakeText(colour[0]) + ", " + test::FakeText(colour[1]) + ", " + test::FakeText(colour[2]) + "])";
  test::FakeCalls().push_back(text);
  Return(3);
}

// The rod shots' own Create events: their speed, velocity, ground position and height.
BW_VAR(Speed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(z);
BW_BUILTIN_VAR(y);
static void RodShotCreate(CInstance* self, CInstance* other) {
  RoutineFrame f(self, other, "rod shot create");
  f.Self(Speed) = 3;
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  f.Self(y_base) = f.Self(y).Get();
  f.Self(z) = 0;
}
static CompiledRoutine AsRoutine(void (*event)(CInstance*, CInstance*)) {
  return reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(event));
}
static const test::TestRoutineRegistration rodShotCreate{"bws_Object_oRodShot_Create_0", AsRoutine(&RodShotCreate)};
static const test::TestRoutineRegistration caneShotCreate{"bws_Object_oCaneShot_Create_0", AsRoutine(&RodShotCreate)};

}  // namespace bw::game::combat_fakes_test
