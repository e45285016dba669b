// `oBoss_Sorvane`, the final boss: its record and attack script (Create) and its Step: the
// introduction with the taking of the hero's items, the reaction to hits, the defeat that wins
// the game, the script runner and the behaviour of each state.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::final_boss {

BW_VAR(Script);
BW_VAR(ScriptIndex);
// Asks Step to start the script entry at ScriptIndex. RunScriptStep clears it; a fired shot, a
// full charge, a finished move or the end of a knock-back raises it again.
BW_VAR(ScriptNext);
BW_VAR(ScriptLen);
// Where the script resumes after a knock-back. It stays 0, the start of the script, until the
// first bomb step has run.
BW_VAR(ScriptIndexBombMove);
BW_VAR(Energy);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(Charge_InstL);
BW_VAR(Charge_InstR);
BW_VAR(Charge_ImageIndex);
BW_VAR(Charge_PosIndex);
BW_VAR(Charge_Speed);
BW_VAR(Charge_Lerp);
BW_VAR(EnergyBall_PalIndex);
BW_VAR(EnergyBall_PalDelay);
BW_VAR(GravityBallInst);
BW_VAR(GravityBall);
BW_VAR(GravityBallTime);
BW_VAR(ShotInst);
BW_VAR(ShootSpeed);
BW_VAR(BlackballMorph);
BW_VAR(MorphToSpeed);
BW_VAR(BombIndex);
BW_VAR(BombDelay);
BW_VAR(BombsTotal);
BW_VAR(BombPosIndex);
BW_VAR(MovePosX);
BW_VAR(MovePosY);
// The place the boss last arrived at, numbered 0 to 8 in rows of three from the top left; MovePos
// is the one it is heading for.
BW_VAR(CurrentPos);
BW_VAR(MovePos);
BW_VAR(FinalExplosionsInit);
BW_VAR(FinalExplosions);
BW_VAR(BossDestroyed);
BW_VAR(Hit_Sound);
BW_VAR(Intro);
BW_VAR(IntroMsg1);
BW_VAR(IntroMsg1Str);
BW_VAR(TakeItems);
BW_VAR(TakeItems_ShowBag);
BW_VAR(TakeItems_ShowShield);
BW_VAR(TakeItems_BagPosX);
BW_VAR(TakeItems_BagPosY);
BW_VAR(TakeItems_BagV);
BW_VAR(TakeItems_BagA);
BW_VAR(TakeItems_Explosions);
BW_VAR(TakeItems_ExplosionDelay);
BW_VAR(IntroMsg2);
BW_VAR(IntroMsg2Str);
BW_VAR(LightRadius);
BW_VAR(LightIndex);
BW_VAR(LightIndex_Body);
BW_VAR(RoomIndex);
BW_VAR(Hit_Started);
BW_VAR(KnockBackDone);
BW_VAR(KnockBackEnabled);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackColorFrames);
BW_VAR(Paused);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Time_PlayingTotalEnd);
BW_VAR(GameBeaten);
BW_VAR(StatsToAdd);
BW_VAR(LowHealthSound);
BW_VAR(TrailDelay);
BW_VAR(FloorLevel);
BW_VAR(SorvaneHandPos);
BW_VAR(MoveX);
BW_VAR(MoveY);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(LastImageSpeed);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(event_inherited);
BW_FUNCTION(array_length);
BW_FUNCTION(array_shuffle);
BW_FUNCTION(irandom);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(lerp);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(ObjPause);
BW_FUNCTION(EffectLayer);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Time_PlayingTotal);
BW_FUNCTION(Music_Stop);
BW_FUNCTION(Sorvane_FacingTavinDir);
BW_FUNCTION(Sorvane_SetSprite);
BW_FUNCTION(Sorvane_UpdateCharge);

namespace {
constexpr int oSorvane_EnergyBall = 3, oSorvane_GravityBall = 4, oSorvane_MorphBall = 5, oSorvane_NewBlueBall = 6;
constexpr int oEnemy_Destroy = 80;
constexpr int sndBagArrives = 49, sndCharge = 50, sndEnergyShot = 51, sndWeakHit = 61, sndHit = 62, sndBlueShot = 166;

// The boss's own states; the framework's held ones come on top.
enum BossState : int {
  // StateStep has no case for this state, so the boss does nothing in it while the morph ball
  // travels.
  kHidden = 0,
  kReappearing = 1,
  kStanding = 2,
  kCharging = 6,
  kAttacking = 7,
  kVanishing = 8,
  kDefeated = 19,
};
enum Action : int { kWait = 0, kChargeFirst = 1, kChargeSecond = 2, kChargeBoth = 3, kFire = 4, kMove = 5, kBombs = 6, kGravity = 7 };
enum HeroState : int { kHeroIdle = 0, kHeroStanding = 1, kHeroFalling = 22 };

constexpr const char* kIntroMsg1 =
    "Well well, if it isn't my old friend Tavin. You are foolish to have come here, I have grown more powerful since "
    "the last time you saw me. This time you don't stand a chance. Say goodbye to your precious items. MWAH HA HA!";
constexpr const char* kIntroMsg2 = "Now, prepare to meet your demise!";

bool IsHeld(int state) {
  return state == 10 || state == 11 || state == 13 || state == 15 || state == 16 || state == 17;
}

// The introduction and the defeat both pair this with a flag: flag set and no box on screen means
// the message has been closed.
bool MessageOpen(RoutineFrame& f) { return f.Call(instance_exists, asset::oDialogueBox).Truthy(); }

void HeroToState(RoutineFrame& f, int state) {
  for (With w(f, asset::oTavin); w.Next();) f.Call(UpdateState, state, Value());
}

// The steps of the attack script: [action, argument], the argument a count of steps, a shot kind
// or a list of move positions.
Value ScriptStep(int action, const Value& argument) { return RoutineFrame::Array({Value(int64_t(action)), argument}); }
Value Wait(double n) { return ScriptStep(kWait, n); }
Value Charge(int action, double n) { return ScriptStep(action, n); }
Value Fire(int kind) { return ScriptStep(kFire, Value(int64_t(kind))); }
Value MoveTo(std::initializer_list<Value> positions) { return ScriptStep(kMove, RoutineFrame::Array(positions)); }

// Four one-hand charges, hands alternating, each fired as a blue ball.
void AppendBlueBalls(std::vector<Value>& s) {
  // Fire(1) must follow each charge, because it uses up the ball that the charge created.
  s.insert(s.end(), {Wait(20), Charge(kChargeFirst, 15), Fire(1), Wait(12), Charge(kChargeSecond, 15), Fire(1), Wait(12),
                     Charge(kChargeFirst, 15), Fire(1), Wait(12), Charge(kChargeSecond, 15), Fire(1), Wait(20)});
}

// Move anywhere and fire a charged energy ball; move anywhere but the top middle and fire again; go
// to the top middle and rain bombs; after 75 steps go to a top corner and fire four blue balls.
// Again (not to the top or bottom middle), and last the bottom middle and the gravity ball. Each
// step and each list of positions is a new array.
Value AttackScript() {
  // The order here matters to kBombs, which counts on a wait and then a move coming right after
  // it. Keep those two entries together when editing the list.
  std::vector<Value> s = {Wait(20),
                          MoveTo({0., 1., 2., 3., 4., 5., 6., 7., 8.}),
                          Wait(20),
                          Charge(kChargeBoth, 30),
                          Fire(0),
                          Wait(10),
                          MoveTo({0., 2., 3., 4., 5., 6., 7., 8.}),
                          Wait(20),
                          Charge(kChargeBoth, 30),
                          Fire(0),
                          Wait(10),
                          MoveTo({1.}),
                          Wait(10),
                          ScriptStep(kBombs, 0.),
                          Wait(75),
                          MoveTo({0., 2.})};
  AppendBlueBalls(s);
  s.insert(s.end(), {MoveTo({0., 2., 3., 4., 5., 6., 8.}), Wait(20), Charge(kChargeBoth, 30), Fire(0), Wait(10),
                     MoveTo({1.}), Wait(10), ScriptStep(kBombs, 0.), Wait(75), MoveTo({0., 2.})});
  AppendBlueBalls(s);
  // The gravity step takes the place of a Fire: it removes the two charge balls itself. After it
  // the index wraps and the script starts over.
  s.insert(s.end(), {MoveTo({7.}), Wait(20), Charge(kChargeBoth, 30), ScriptStep(kGravity, 0.)});
  Value script = RoutineFrame::Array({});
  for (size_t i = 0; i < s.size(); ++i) script.Set(int32_t(i), s[i]);
  return script;
}

Value Colour(double r, double g, double b) { return RoutineFrame::Array({r, g, b}); }
}  // namespace

BW_OBJECT_EVENT(oBoss_Sorvane, Create, 0) {
  Call(event_inherited);
  Self(Script) = AttackScript();
  Self(ScriptIndex) = 0;
  // Raised from the start, so the first Step after the introduction begins the script at entry 0.
  Self(ScriptNext) = true;
  Self(ScriptLen) = Call(array_length, Self(Script).Get());
  Self(ScriptIndexBombMove) = 0;
  Self(Energy) = 24;
  Self(State) = Value(int64_t(kStanding));
  Self(Dir) = 2;
  // -4 stands for no instance. The handles are not reset when a ball is destroyed, so users test
  // them with instance_exists.
  Self(Charge_InstL) = -4;
  Self(Charge_InstR) = -4;
  Self(Charge_ImageIndex) = 0;
  Self(Charge_PosIndex) = 0;
  Self(Charge_Speed) = 0;
  Self(Charge_Lerp) = 0.5;
  Self(EnergyBall_PalIndex) = 0;
  Self(EnergyBall_PalDelay) = 4;
  Self(alarm)[1] = Self(EnergyBall_PalDelay).Get();
  Self(GravityBallInst) = -4;
  Self(GravityBall) = false;
  Self(GravityBallTime) = 220;
  Self(ShotInst) = -4;
  Self(ShootSpeed) = 6.5;
  // 255 is fully visible and 0 fully gone. At 20 a step either way takes 13 steps, the last one
  // cut off at the limit: 255 - 12 * 20 = 15, then 0.
  Self(BlackballMorph) = 255;
  Self(MorphToSpeed) = 20;
  Self(BombIndex) = 0;
  Self(BombDelay) = 24;
  Self(BombsTotal) = 5;
  Self(BombPosIndex) = Array({6, 6, 7, 7, 8, 8});
  const Value room = Member(Global(Level).Get(), Rooms).Get()[Self(RoomIndex).Int()];
  const Value roomX = Member(room, x).Get(), roomY = Member(room, y).Get();
  // Three columns and three rows give the nine places. Place n uses column n % 3 and row n / 3, so
  // place 5 is 192 pixels right of and 112 below the room's corner.
  Self(MovePosX)[0] = roomX + 64;
  Self(MovePosX)[1] = roomX + 128;
  Self(MovePosX)[2] = roomX + 192;
  Self(MovePosY)[0] = roomY + 58;
  Self(MovePosY)[1] = roomY + 112;
  Self(MovePosY)[2] = roomY + 176;
  // The boss counts as standing at the top middle, so its first move goes elsewhere.
  Self(CurrentPos) = 1;
  Self(MovePos) = 0;
  Self(FinalExplosionsInit) = false;
  Self(FinalExplosions) = 16;
  Self(BossDestroyed) = false;
  Self(Hit_Sound) = Value::Asset(ASSET_SOUND, sndHit);
  // While this is set, Step runs IntroStep alone and leaves the script untouched.
  Self(Intro) = true;
  Self(IntroMsg1) = false;
  Self(IntroMsg1Str) = kIntroMsg1;
  Self(TakeItems) = false;
  Self(TakeItems_ShowBag) = false;
  Self(TakeItems_ShowShield) = false;
  Self(TakeItems_BagPosX) = 0;
  Self(TakeItems_BagPosY) = 0;
  Self(TakeItems_BagV) = 0;
  Self(TakeItems_BagA) = 0.15;
  Self(TakeItems_Explosions) = 8;
  Self(TakeItems_ExplosionDelay) = 8;
  Self(IntroMsg2) = false;
  Self(IntroMsg2Str) = kIntroMsg2;
  Self(alarm)[5] = 30;
  // Step picks one of these five at random with irandom(4), whose results run from 0 to 4; a
  // change in their number must be made there too.
  const double radii[] = {0.9, 0.95, 1, 1.05, 1.1};
  for (int i = 0; i < 5; ++i) Self(LightRadius)[i] = radii[i];
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(),
                          Self(LightRadius)[0].Get(), Colour(0.9, 0.9, 1.4), Value());
  // Stays dark until the bag reaches the boss. The small body light made next serves the
  // introduction and is switched off when the fight starts.
  Call(Lighting_UpdateLight_Visible, Self(RoomIndex).Get(), Self(LightIndex).Get(), false);
  Self(LightIndex_Body) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y) - 14, 0.2,
                               Colour(0.6, 0.6, 0.6), Value());
}


namespace {

// Returns true if the caller must give up this step. Otherwise it restores the animation speed,
// which a pause or a held state may have changed.
bool PauseOrHold(RoutineFrame& f) {
  if (f.Global(Paused).Truthy() || IsHeld(f.Self(State).Int())) {
    f.Call(ObjPause);
    return true;
  }
  f.Self(image_speed) = f.Self(LastImageSpeed).Get();
  return false;
}

// The introduction: the first message closed starts the item taking, the bag rises to the boss,
// and the second message closed starts the fight.
void IntroStep(RoutineFrame& f) {
  if (PauseOrHold(f)) return;
  // The flag is cleared inside, so closing the message starts the item taking once, not on every
  // later step without a dialogue box.
  if (f.Self(IntroMsg1).Truthy() && !MessageOpen(f)) {
    HeroToState(f, kHeroIdle);
    f.Self(TakeItems) = true;
    f.Self(alarm)[7] = 30;
    f.Self(IntroMsg1) = false;
  }
  if (f.Self(TakeItems).Truthy() && f.Self(TakeItems_ShowBag).Truthy() && !f.Self(TakeItems_ShowShield).Truthy()) {
    // The bag moves before it gains speed, so from rest it rises by 0, 0.15, 0.3 and so on: 6.75
    // pixels after ten steps.
    f.Self(TakeItems_BagPosY) = f.Self(TakeItems_BagPosY) - f.Self(TakeItems_BagV);
    f.Self(TakeItems_BagV) = f.Self(TakeItems_BagV) + f.Self(TakeItems_BagA);
    // A smaller y is higher up. The bag is stopped exactly 12 pixels below the boss's y, however
    // far the last move overshot, and ShowShield then closes this branch so that the sound and the
    // alarm come once.
    if (f.Self(TakeItems_BagPosY) < f.Self(y) + 12) {
      f.Self(TakeItems_BagPosY) = f.Self(y) + 12;
      f.Self(TakeItems_BagV) = 0;
      f.Self(TakeItems_BagA) = 0;
      f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndBagArrives), 1, false);
      f.Self(alarm)[8] = 100;
      f.Self(TakeItems_ShowShield) = true;
      // The light is moved before it is shown, so it does not appear at its old place.
      f.Call(Lighting_UpdateLight_Pos, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), f.Self(x).Get(), f.Self(y) + 4);
      f.Call(Lighting_UpdateLight_Visible, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), true);
    }
  }
  if (f.Self(IntroMsg2).Truthy() && !MessageOpen(f)) {
    // The fight itself begins on the next Step, since this one returns after IntroStep.
    f.Self(Intro) = false;
    HeroToState(f, kHeroStanding);
    f.Call(Lighting_UpdateLight_Visible, f.Self(RoomIndex).Get(), f.Self(LightIndex_Body).Get(), false);
  }
}

// The defeat: the play time stops, the game counts as won (and the boss as one monster killed),
// the hero stands still and every bomb in the room goes up in smoke.
void Defeat(RoutineFrame& f) {
  f.Global(Time_PlayingTotalEnd) = f.Call(Time_PlayingTotal);
  f.Global(GameBeaten) = true;
  // Step calls Defeat only while the state is not kDefeated, so setting it here keeps the counters
  // below from rising twice.
  f.Call(Enemy_UpdateState, kDefeated, Value());
  for (With w(f, asset::oTavin); w.Next();) {
    f.Call(UpdateState, kHeroIdle, Value());
    // Self is the hero inside this loop, so the sound stopped is the one he holds.
    f.Call(audio_stop_sound, f.Self(LowHealthSound).Get());
  }
  f.Self(image_index) = 0;
  // Stops a pending script wait, and alarm 2 a running bomb step, so that neither carries on after
  // the defeat.
  f.Self(alarm)[0] = -1;
  f.Self(alarm)[2] = -1;
  f.Self(alarm)[4] = 30;
  for (With w(f, asset::oBomb); w.Next();) {
    // The smoke is made first, while the bomb's own position can still be read.
    f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y).Get(), f.Call(EffectLayer, 1), oEnemy_Destroy);
    f.Call(instance_destroy, f.Self(id).Get());
  }
  f.Global(StatsToAdd)[1] = f.Global(StatsToAdd)[1] + 1;
  f.Global(StatsToAdd)[3] = f.Global(StatsToAdd)[3] + 1;
}

Value NewChargeBall(RoutineFrame& f) {
  return f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y).Get(), "ObjsHigher_Upper", oSorvane_EnergyBall);
}

void StartCharge(RoutineFrame& f, double frame, double steps, double lerp) {
  f.Self(State) = kCharging;
  f.Self(image_index) = frame;
  f.Self(Charge_ImageIndex) = 0;
  f.Self(Charge_PosIndex) = 0;
  // The charge runs from 0 to 1 in the given number of steps: 15 steps add 1/15 each, 30 add 1/30.
  f.Self(Charge_Speed) = Value(1) / Value(steps);
  f.Self(Charge_Lerp) = lerp;
}

// Fires from the first live charge ball, else from the middle of the two hand points, at a point
// 6 pixels above the hero.
void FireShot(RoutineFrame& f, const Value& kind) {
  f.Self(State) = kAttacking;
  f.Self(image_index) = 0;
  Value px, py;
  // Positions are read before the balls are destroyed below, as the shot starts where the charge
  // ball was. After a two-hand charge the left one wins.
  const Value left = f.Self(Charge_InstL).Get(), right = f.Self(Charge_InstR).Get();
  if (f.Call(instance_exists, left).Truthy()) {
    px = f.Member(left, x).Get();
    py = f.Member(left, y).Get();
  } else if (f.Call(instance_exists, right).Truthy()) {
    px = f.Member(right, x).Get();
    py = f.Member(right, y).Get();
  } else {
    // The entry holds two points as x, y, x, y, relative to the boss; halfway between hand x
    // values of -10 and 10, for example, is 0.
    const Value hand = f.Global(SorvaneHandPos)[f.Self(Dir).Int()];
    px = f.Self(x) + f.Call(lerp, hand[0], hand[2], 0.5);
    py = f.Self(y) + f.Call(lerp, hand[1], hand[3], 0.5);
  }
  f.Call(instance_destroy, left);
  f.Call(instance_destroy, right);
  // A kind other than 0 or 1 fires nothing, yet the charge balls are still removed and the script
  // still moves on.
  const int object = kind == 0 ? oSorvane_EnergyBall : kind == 1 ? oSorvane_NewBlueBall : -1;
  if (object >= 0) {
    Value init = RoutineFrame::NewStruct();
    f.Member(init, FloorLevel) = 1;
    const Value shot = f.Call(instance_create_layer, px, py, "ObjsHigher_Upper", object, init);
    f.Self(ShotInst) = shot;
    if (object == oSorvane_EnergyBall) f.Member(shot, image_speed) = 0;
    // The aim is fixed at the moment of firing. The speed of 6.5 is split along that angle, so a
    // shot straight down gets vx 0 and vy 6.5.
    const Value a = f.Call(point_direction, px, py, f.Member(asset::oTavin, x).Get(), f.Member(asset::oTavin, y) - 6);
    f.Member(shot, vx) = f.Call(lengthdir_x, f.Self(ShootSpeed).Get(), a);
    f.Member(shot, vy) = f.Call(lengthdir_y, f.Self(ShootSpeed).Get(), a);
    if (object == oSorvane_EnergyBall) {
      f.Member(shot, alarm)[0] = f.Member(shot, TrailDelay).Get();
      f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndEnergyShot), 1, false);
    } else {
      f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndBlueShot), 1, false);
    }
  }
  // The state stays kAttacking until the next Step starts the following script entry.
  f.Self(ScriptNext) = true;
}

// The boss never picks the position it stands on unless the list holds only that one.
void StartMove(RoutineFrame& f, int32_t stepIndex) {
  f.Self(State) = kVanishing;
  // The shuffled list is stored back into the script, so the next pass shuffles this order again.
  // The entries do not change, just their order.
  f.Self(Script)[stepIndex][1] = f.Call(array_shuffle, f.Self(Script)[stepIndex][1].Get());
  const Value list = f.Self(Script)[stepIndex][1].Get();
  // The entries of a list differ, so the second one is sure to be another place: standing on 1
  // with a list starting 1, 4 the boss goes to 4.
  if (f.Call(array_length, list) > 1 && f.Self(CurrentPos) == list[0]) f.Self(MovePos) = list[1];
  else f.Self(MovePos) = list[0];
}

void RunScriptStep(RoutineFrame& f) {
  // Cleared before the action runs, because FireShot raises it again at once; clearing it
  // afterwards would stall the script.
  f.Self(ScriptNext) = false;
  const int32_t index = f.Self(ScriptIndex).Int();
  const Value step = f.Self(Script)[index].Get();
  // Moved on before the action, wrapping to 0 after the last entry. StartMove therefore gets the
  // saved index, not ScriptIndex.
  f.Self(ScriptIndex) = (index + 1) % f.Self(ScriptLen).Int();
  // Drops a wait left from an earlier entry, so it cannot run out in the middle of this one.
  f.Self(alarm)[0] = -1;
  const Value argument = step[1];
  switch (step[0].Int()) {
    case kWait:
      f.Self(State) = kStanding;
      f.Self(image_index) = 0;
      f.Self(alarm)[0] = argument;
      break;
    case kChargeBoth:
      StartCharge(f, 1, argument.Real(), 0.5);
      f.Self(Charge_InstL) = NewChargeBall(f);
      f.Self(Charge_InstR) = NewChargeBall(f);
      f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndCharge), 1, false);
      break;
    case kChargeFirst:
      StartCharge(f, 2, argument.Real(), 0);
      f.Self(Charge_InstL) = NewChargeBall(f);
      break;
    case kChargeSecond:
      StartCharge(f, 3, argument.Real(), 0);
      f.Self(Charge_InstR) = NewChargeBall(f);
      break;
    case kFire:
      FireShot(f, argument);
      break;
    case kMove:
      StartMove(f, index);
      break;
    case kBombs:
      f.Self(State) = kAttacking;
      f.Self(Dir) = 2;
      f.Call(Sorvane_SetSprite);
      f.Self(image_index) = 2;
      f.Self(BombIndex) = 0;
      f.Self(BombPosIndex) = f.Call(array_shuffle, f.Self(BombPosIndex).Get());
      f.Self(alarm)[2] = 1;
      // ScriptIndex already points at the wait after the bombs, so one more is the move behind it.
      // For the first bomb step, entry 13, ScriptIndex is 14 and this becomes 15, the move to a
      // top corner. A knock-back thus resumes behind the bombs last started.
      f.Self(ScriptIndexBombMove) = f.Self(ScriptIndex) + 1;
      break;
    case kGravity:
      f.Self(State) = kAttacking;
      f.Self(GravityBall) = true;
      f.Self(Dir) = 1;
      f.Call(Sorvane_SetSprite);
      f.Self(image_index) = 1;
      f.Self(GravityBallInst) =
          f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y) - 54, "ObjsHighest", oSorvane_GravityBall);
      // Limits the gravity ball to 220 steps; StateStep cuts this short if the hero falls.
      f.Self(alarm)[6] = f.Self(GravityBallTime).Get();
      // These are the balls of the two-hand charge before this entry, which no Fire has used up.
      f.Call(instance_destroy, f.Self(Charge_InstL).Get());
      f.Call(instance_destroy, f.Self(Charge_InstR).Get());
      break;
    default:
      break;
  }
}

void FaceHero(RoutineFrame& f) {
  f.Self(Dir) = f.Call(Sorvane_FacingTavinDir);
  f.Call(Sorvane_SetSprite);
}

void StateStep(RoutineFrame& f) {
  switch (f.Self(State).Int()) {
    case kStanding:
      FaceHero(f);
      break;
    case kCharging:
      FaceHero(f);
      f.Call(Sorvane_UpdateCharge);
      // RunScriptStep comes first in the same Step, so the step that starts a charge already adds
      // to it. A charge of 15 is full on its 15th step and the next entry starts on the 16th.
      f.Self(Charge_PosIndex) = f.Self(Charge_PosIndex) + f.Self(Charge_Speed);
      // Within the number epsilon: n additions of 1/n may fall a hair short of 1.
      if (f.Self(Charge_PosIndex).Get() >= Value(1)) f.Self(ScriptNext) = true;
      break;
    case kAttacking:
      if (f.Self(GravityBall).Truthy() && f.Member(asset::oTavin, State) == kHeroFalling) f.Self(alarm)[6] = 1;
      break;
    case kVanishing:
      f.Self(BlackballMorph) = f.Self(BlackballMorph) - f.Self(MorphToSpeed);
      // Once the boss has faded out it hands over to a morph ball, which is given the target as
      // MoveX and MoveY when it is created.
      if (f.Self(BlackballMorph) <= 0) {
        f.Self(BlackballMorph) = 0;
        f.Self(State) = kHidden;
        Value target = RoutineFrame::NewStruct();
        const int pos = f.Self(MovePos).Int();
        f.Member(target, MoveX) = f.Self(MovePosX)[pos % 3].Get();
        f.Member(target, MoveY) = f.Self(MovePosY)[pos / 3].Get();
        f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y) - 16, "ObjsHigher_Upper", oSorvane_MorphBall, target);
      }
      break;
    case kReappearing:
      f.Self(BlackballMorph) = f.Self(BlackballMorph) + f.Self(MorphToSpeed);
      FaceHero(f);
      if (f.Self(BlackballMorph) >= 255) {
        f.Self(BlackballMorph) = 255;
        f.Self(State) = kStanding;
        // Updated on arrival and not at the start of the move, so a move that is broken off leaves
        // the old place in force for StartMove.
        f.Self(CurrentPos) = f.Self(MovePos).Get();
        f.Self(ScriptNext) = true;
      }
      break;
    case kDefeated:
      // Waits until the flag is up and the last message is closed, then clears the flag so that
      // the explosions are set off once.
      if (!MessageOpen(f) && f.Self(FinalExplosionsInit).Truthy()) {
        f.Self(alarm)[3] = 1;
        HeroToState(f, kHeroIdle);
        f.Call(Music_Stop);
        f.Self(FinalExplosionsInit) = false;
      }
      f.Self(KnockBackColorFrame) = (f.Self(KnockBackColorFrame).Int() + 1) % f.Global(KnockBackColorFrames).Int();
      break;
    default:
      break;
  }
}

}  // namespace

BW_OBJECT_EVENT(oBoss_Sorvane, Step, 0) {
  Call(event_inherited);
  // Done before the early returns, so the light flickers during the introduction and a pause as
  // well.
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(),
       Self(LightRadius)[Call(irandom, 4).Int()].Get());
  if (Self(Intro).Truthy()) {
    IntroStep(*this);
    return;
  }
  if (Self(Hit_Started).Truthy()) Self(image_index) = 0;
  if (Self(KnockBackDone).Truthy()) {
    // Passing through kHidden is brief: unless the boss is held, paused or defeated, RunScriptStep
    // further down picks the new state in this same Step.
    Call(Enemy_UpdateState, kHidden, Value());
    Self(alarm)[0] = -1;
    Self(alarm)[2] = -1;
    Self(ScriptIndex) = Self(ScriptIndexBombMove).Get();
    Self(ScriptNext) = true;
  }
  // From here hits no longer knock the boss back, so they cannot interrupt the script, and they
  // sound different.
  if (Self(Energy) <= 4) {
    Self(KnockBackEnabled) = false;
    Self(Hit_Sound) = Value::Asset(ASSET_SOUND, sndWeakHit);
  }
  // Checked before PauseOrHold, so a held state cannot delay the defeat. It also comes after the
  // knock-back block, whose raised ScriptNext is then ignored because the state is kDefeated.
  if (Self(State) != kDefeated && Self(Energy) <= 0) Defeat(*this);
  // Once defeated neither a pause nor a held state stops the boss, and no script step starts.
  if (Self(State) != kDefeated && PauseOrHold(*this)) return;
  if (Self(ScriptNext).Truthy() && Self(State) != kDefeated) RunScriptStep(*this);
  StateStep(*this);
}

}  // namespace bw::game::final_boss
