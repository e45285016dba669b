// The saved game: one snapshot per user in his record's `SaveData` (-1 for none). Saving takes the
// running game into it (deep copies of the catalogue, the inventory and the challenge settings,
// so the snapshot shares nothing with the game); loading copies it back, again as copies; a
// continued or new game then drops it, so a snapshot is used once.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::saved_game {

BW_FUNCTION(StructCopy);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(Time_PlayingTotal);
BW_FUNCTION(User_SaveDataStruct);
BW_FUNCTION(User_UpdateStats);
BW_FUNCTION(User_Save);
BW_FUNCTION(Tavin_LoadCharacterIndex);
BW_FUNCTION(Tavin_UpdateAttackDefence);
BW_FUNCTION(Curse_Check);

BW_BUILTIN_VAR(alarm);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(SaveData);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(TavinCharacterIndex);
BW_VAR(ItemData);
BW_VAR(Inventory);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(Cursed);
BW_VAR(CurseEffect);
BW_VAR(CurseEffectStr);
BW_VAR(CurseTask);
BW_VAR(CurseTaskStr);
BW_VAR(CurseTaskItem);
BW_VAR(CurseTaskCount);
BW_VAR(CurseLastEffect);
BW_VAR(CurseLastTask);
BW_VAR(CurseLastTaskItem);
BW_VAR(CurseHealthDrainAlarm);
BW_VAR(BossesDefeated);
BW_VAR(TimePlayed);
BW_VAR(Swordless);
BW_VAR(BonusItem);
BW_VAR(GameVersion);
BW_VAR(StartingGear);
BW_VAR(ContinueLevel);
BW_VAR(Time_PlayingTotalSaved);
BW_VAR(Type);
BW_VAR(Owns);

using asset::oHUD;
using asset::oTavin;

// The game's version text, kept with a snapshot so that a later version can refuse it.
constexpr const char* kGameVersion = "1.2.1";

// The curse state, in the order saved and restored: each a global and a snapshot field of one
// name.
VariableName* const kCurseState[] = {&Cursed,        &CurseEffect,     &CurseEffectStr, &CurseTask,
                                     &CurseTaskStr,  &CurseTaskItem,   &CurseTaskCount, &CurseLastEffect,
                                     &CurseLastTask, &CurseLastTaskItem};

// The curse that drains health; its timer is the hero's alarm 3.
constexpr int kHealthDrainCurse = 5;

// The current user's record.
Value CurrentUser() { return RoutineFrame::Global(Users)[RoutineFrame::Global(UserIndex).Int()]; }

BW_SCRIPT(User_SaveDataStruct) {
  Self(Level) = 0;
  Self(TavinCharacterIndex) = 0;
  Self(ItemData) = 0;
  Self(Inventory) = 0;
  Self(ChallengeOptions) = 0;
  Self(Challenges) = 0;
  Self(Cursed) = false;
  Self(CurseEffect) = 0;
  Self(CurseEffectStr) = "";
  Self(CurseTask) = 0;
  Self(CurseTaskStr) = "";
  Self(CurseTaskItem) = -1;
  Self(CurseTaskCount) = 0;
  Self(CurseLastEffect) = -1;
  Self(CurseLastTask) = -1;
  Self(CurseLastTaskItem) = -1;
  Self(CurseHealthDrainAlarm) = -1;
  Self(BossesDefeated) = 0;
  Self(TimePlayed) = 0;
  Self(Swordless) = false;
  Self(BonusItem) = int64_t{0};
  Self(GameVersion) = "";
}

BW_SCRIPT(User_SaveGame) {
  const Value user = CurrentUser();
  if (Member(user, SaveData).Get() != Value(-1)) Member(user, SaveData) = Value();
  Member(user, SaveData) = New(User_SaveDataStruct);
  const Value save = Member(CurrentUser(), SaveData);
  Member(save, Level) = Member(Global(Level), Index);
  Member(save, TavinCharacterIndex) = Global(TavinCharacterIndex);
  Member(save, ItemData) = Call(StructCopy, Global(ItemData));
  Member(save, Inventory) = Call(StructCopy, Global(Inventory));
  Member(save, ChallengeOptions) = Call(StructCopy, Global(ChallengeOptions));
  Member(save, Challenges) = Call(StructCopy, Global(Challenges));
  for (VariableName* field : kCurseState) Member(save, *field) = Global(*field);
  Member(save, CurseHealthDrainAlarm) = Member(Value(oTavin), alarm)[3];
  Member(save, BossesDefeated) = Member(Value(oHUD), BossesDefeated);
  Member(save, TimePlayed) = Call(Time_PlayingTotal);
  Member(save, Swordless) = Global(Swordless);
  Member(save, BonusItem) = Global(StartingGear);
  Member(save, GameVersion) = kGameVersion;
  Call(User_UpdateStats);
  Return(Call(User_Save));
}

BW_SCRIPT(User_LoadGame) {
  const Value save = Member(CurrentUser(), SaveData);
  Global(ContinueLevel) = Member(save, Level);
  Global(TavinCharacterIndex) = Member(save, TavinCharacterIndex);
  for (With w(*this, Value(oTavin)); w.Next();) Call(Tavin_LoadCharacterIndex);
  // A record whose catalogue or inventory did not fit the game's holds none (the repair of the
  // user's record set it to -1): the game keeps its own catalogue, and the hero the items a new
  // game gave him when he was made.
  if (Call(is_array, Member(save, ItemData)).Truthy()) Global(ItemData) = Call(StructCopy, Member(save, ItemData));
  if (Call(is_struct, Member(save, Inventory)).Truthy()) Global(Inventory) = Call(StructCopy, Member(save, Inventory));
  Global(StartingGear) = Member(save, BonusItem);
  // With the quiver owned, arrows are counted as its contents. The quiver's ownership is kept per
  // level like every item's (`Owns[index]`); it has one level.
  if (Call(is_struct, Global(Inventory)).Truthy() &&
      Member(Member(Global(Inventory), ItemData)[0].Get(), Owns)[0].Truthy())
    Member(Global(ItemData)[1].Get(), Type) = 0;
  Global(ChallengeOptions) = Call(StructCopy, Member(save, ChallengeOptions));
  Global(Challenges) = Call(StructCopy, Member(save, Challenges));
  for (VariableName* field : kCurseState) Global(*field) = Member(save, *field);
  if (Call(Curse_Check, kHealthDrainCurse).Truthy()) {
    const Value timer = Member(save, CurseHealthDrainAlarm);
    for (With w(*this, Value(oTavin)); w.Next();) Self(alarm)[3] = timer;
  }
  const Value bosses = Member(save, BossesDefeated);
  for (With w(*this, Value(oHUD)); w.Next();) Self(BossesDefeated) = bosses;
  Global(Time_PlayingTotalSaved) = Member(save, TimePlayed);
  Global(Swordless) = Member(save, Swordless);
  Call(Tavin_UpdateAttackDefence);
}

BW_SCRIPT(User_DelSaveData) {
  const Value user = CurrentUser();
  Member(user, SaveData) = Value();
  Member(user, SaveData) = -1;
}

}  // namespace bw::game::saved_game
