// `oArcade_Pitfall`, the platformer cabinet "PITFALL": a strip of world 488 pixels wide that wraps
// around, seen through a 160-pixel window that follows the hero to the right. Its Create event
// sets up the strip and the view; its Step event opens a visit with a fresh hero, starts a game
// with the jingle, keeps the running music going, takes the hero's lives and ends the game, and
// clears every actor when the game is left; its End Step event moves the window after the hero,
// wraps the world and spawns the creatures and treasures ahead of him.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::pitfall_cabinet {

using asset::oPitfall_Bat;
using asset::oPitfall_Eagle;
using asset::oPitfall_Enemy;
using asset::oPitfall_Frog;
using asset::oPitfall_Gold;
using asset::oPitfall_Harry;
using asset::oPitfall_Ring;
using asset::oPitfall_Scorpion;
using asset::oPitfall_Treasure;
using asset::sndPitfall_Jingle;
using asset::sndPitfall_Music;

BW_VAR(State);
BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(RoomW);
BW_VAR(RoomH);
BW_VAR(CamX);
BW_VAR(CamXMin);
BW_VAR(CamXMax);
BW_VAR(CamW_2);
BW_VAR(CamH_2);
BW_VAR(CamW_3);
BW_VAR(CamH_3);
BW_VAR(Harry);
BW_VAR(HarryStartX);
BW_VAR(HarryStartY);
BW_VAR(Music);
BW_VAR(NextEnemy);
BW_VAR(NextEnemySpawnX);
BW_VAR(Score);
BW_VAR(Hiscore);
BW_VAR(ShowNewHiscore);
BW_VAR(GameSurface);
BW_VAR(Arcade_ActiveInst);
BW_VAR(Lives);
BW_VAR(Killed);
BW_VAR(KilledDone);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Dir);
BW_VAR(actionJumping);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(visible);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(max);
BW_FUNCTION(Prob);
BW_FUNCTION(Arcade_SetCam);
BW_FUNCTION(Arcade_Hiscore_Load);
BW_FUNCTION(Arcade_Hiscore_Check);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_free);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_stop_sound);

namespace {

constexpr int kVisitBegins = 1, kTitle = 2, kGameStarts = 3, kPlaying = 4, kGameOver = 5, kLeaving = 6;
constexpr double kDefaultHiscore = 5000;

void DestroyAll(RoutineFrame& f, int object) {
  for (With w(f, Value(object)); w.Next();) f.Call(instance_destroy);
}

// The hero as he stands at the start of a life: on the ground, facing right, not dying.
void StandHeroUp(RoutineFrame& f, const Value& harry) {
  f.Member(harry, Killed) = false;
  f.Member(harry, KilledDone) = false;
  f.Member(harry, vx) = 0;
  f.Member(harry, vy) = 0;
  f.Member(harry, Dir) = 1;
  f.Member(harry, actionJumping) = false;
}

void BeginVisit(RoutineFrame& f) {
  f.Global(Arcade_ActiveInst) = f.Self(id);
  f.Self(CamX) = 0;
  f.Self(CamXMin) = f.Self(CamX);
  f.Call(Arcade_SetCam, f.Self(CamW), f.Self(CamH));
  // The world cabinet re-creates the strip after each exit; the one it made is replaced here, so
  // it is freed rather than left behind for every visit.
  if (f.Call(surface_exists, f.Self(GameSurface)).Truthy()) f.Call(surface_free, f.Self(GameSurface));
  f.Self(GameSurface) = f.Call(surface_create, f.Self(RoomW), f.Self(RoomH));
  f.Self(Score) = 0;
  f.Self(ShowNewHiscore) = false;
  DestroyAll(f, oPitfall_Harry);
  DestroyAll(f, oPitfall_Enemy);
  DestroyAll(f, oPitfall_Treasure);
  const Value harry = f.Call(instance_create_layer, f.Self(HarryStartX), f.Self(HarryStartY), "System", oPitfall_Harry);
  f.Self(Harry) = harry;
  f.Member(harry, Lives) = 3;
  f.Member(harry, visible) = true;
  StandHeroUp(f, harry);
  f.Self(NextEnemySpawnX) = f.Self(CamX) + f.Self(CamW_2);
  f.Self(State) = kTitle;
}

void StartGame(RoutineFrame& f) {
  f.Self(Music) = f.Call(audio_play_sound, sndPitfall_Jingle, 1, false);
  f.Call(audio_sound_gain, f.Self(Music), 0.8, 0);
}

void Play(RoutineFrame& f) {
  const Value harry = f.Self(Harry);
  if (!f.Member(harry, Killed).Truthy() && !f.Call(audio_is_playing, f.Self(Music)).Truthy())
    f.Self(Music) = f.Call(audio_play_sound, sndPitfall_Music, 1, true);
  if (!f.Member(harry, KilledDone).Truthy()) return;
  f.Member(harry, Lives) -= 1;
  if (f.Member(harry, Lives) == 0) {
    f.Member(f.Global(Arcade_ActiveInst), State) = kGameOver;
    f.Member(harry, visible) = false;
    f.Self(ShowNewHiscore) = f.Call(Arcade_Hiscore_Check, 0);
    return;
  }
  StandHeroUp(f, harry);
  f.Member(harry, y) = f.Self(HarryStartY);
  f.Self(Music) = f.Call(audio_play_sound, sndPitfall_Jingle, 1, false);
  DestroyAll(f, oPitfall_Enemy);
}

void LeaveGame(RoutineFrame& f) {
  f.Call(audio_stop_sound, f.Self(Music));
  DestroyAll(f, oPitfall_Harry);
  DestroyAll(f, oPitfall_Enemy);
  DestroyAll(f, oPitfall_Treasure);
}

// The world jumps back by a lap: the window and the hero to the start of the strip, the creatures
// with them, the treasures of the lap gone and perhaps a new one just past the window.
void Wrap(RoutineFrame& f) {
  f.Self(CamX) = 0;
  f.Self(CamXMin) = 0;
  f.Member(f.Self(Harry), x) = f.Self(CamW_3);
  f.Self(NextEnemySpawnX) = f.Self(CamX) + 30 + f.Call(irandom, f.Self(CamW_2) + 40);
  const Value lap = f.Self(CamXMax);
  for (With w(f, Value(oPitfall_Enemy)); w.Next();) f.Self(x) -= lap;
  DestroyAll(f, oPitfall_Treasure);
  if (f.Call(Prob, 0.4).Truthy())
    f.Call(instance_create_layer, f.Self(CamXMax) - f.Self(CamW), f.Self(HarryStartY), "System",
           f.Call(choose, oPitfall_Gold, oPitfall_Gold, oPitfall_Ring));
}

double SpawnHeight(int creature, double ground) {
  if (creature == oPitfall_Bat) return ground - 34;
  if (creature == oPitfall_Eagle) return ground - 38;
  return ground;  // the scorpion and the frog walk the ground line
}

void Spawn(RoutineFrame& f) {
  const int creature = f.Self(NextEnemy).Int();
  f.Call(instance_create_layer, f.Self(CamX) + f.Self(CamW) + 8, SpawnHeight(creature, f.Self(HarryStartY).Real()),
         "System", creature);
  const Value camX = f.Self(CamX);
  if (creature == oPitfall_Scorpion && f.Call(choose, 1, 2, 3, 4) == 1) {
    f.Self(NextEnemy) = oPitfall_Scorpion;
    f.Self(NextEnemySpawnX) = camX + f.Call(irandom_range, 32, 36);
    return;
  }
  if (creature == oPitfall_Bat && f.Call(choose, 1, 2, 3, 4) == 1) {
    f.Self(NextEnemy) = oPitfall_Bat;
    f.Self(NextEnemySpawnX) = camX + f.Call(irandom_range, 34, 50);
    return;
  }
  struct Next {
    int creature;
    int ahead;
  };
  static constexpr Next kMix[] = {{oPitfall_Scorpion, 32}, {oPitfall_Bat, 45}, {oPitfall_Eagle, 55}, {oPitfall_Frog, 30}};
  const Next& next = kMix[f.Call(choose, 1, 1, 1, 2, 2, 2, 3, 3, 4).Int() - 1];
  f.Self(NextEnemy) = next.creature;
  f.Self(NextEnemySpawnX) = camX + next.ahead + f.Call(irandom, f.Self(CamW_2) + 20);
}

}  // namespace

BW_OBJECT_EVENT(oArcade_Pitfall, Create, 0) {
  Call(event_inherited);
  Self(CamW) = 160;
  Self(CamH) = 140;
  Self(RoomW) = 488;
  Self(RoomH) = Self(CamH);
  Self(CamX) = 0;
  Self(CamXMin) = Self(CamX);
  Self(CamXMax) = Self(RoomW) - Self(CamW);
  Self(CamW_2) = Self(CamW) / 2;
  Self(CamH_2) = Self(CamH) / 2;
  Self(CamW_3) = Self(CamW) / 3;
  Self(CamH_3) = Self(CamH) / 3;
  Self(Harry) = -4;
  Self(HarryStartX) = Self(CamX) + 32;
  Self(HarryStartY) = 112;
  Self(Music) = sndPitfall_Jingle;
  Self(NextEnemy) = Call(choose, oPitfall_Scorpion, oPitfall_Bat);
  Self(NextEnemySpawnX) = Self(CamX) + Self(CamW_2);
  Self(Score) = 0;
  Self(Hiscore) = Call(Arcade_Hiscore_Load, 0);
  if (Self(Hiscore) == -1) Self(Hiscore) = kDefaultHiscore;
  Self(ShowNewHiscore) = false;
}

BW_OBJECT_EVENT(oArcade_Pitfall, Step, 0) {
  Call(event_inherited);
  const Value state = Self(State);
  if (state == kVisitBegins) BeginVisit(*this);
  else if (state == kGameStarts) StartGame(*this);
  else if (state == kPlaying) Play(*this);
  else if (state == kLeaving) LeaveGame(*this);
}

BW_OBJECT_EVENT(oArcade_Pitfall, Step, 2) {
  Call(event_inherited);
  if (Self(State) != kPlaying) return;
  Self(CamX) = Member(Self(Harry), x) - Self(CamW_3);
  Self(CamXMin) = Call(max, Self(CamXMin), Self(CamX));
  if (Self(CamX) < Self(CamXMin)) Self(CamX) = Self(CamXMin);
  if (Self(CamX) >= Self(CamXMax)) Wrap(*this);
  if (Self(CamX) >= Self(NextEnemySpawnX)) Spawn(*this);
}

}  // namespace bw::game::pitfall_cabinet
