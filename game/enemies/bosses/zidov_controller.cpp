// `oBoss_Zidov_C`, the knights' fight controller: it makes the six knights, wakes them, walks
// them through four formations while they all hop at one shared height, turns the last survivor
// into a knight that jumps at the hero and dives, and when none is left waits for the last
// explosion to end before it leaves the boss heart crystal where the last knight fell.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::zidov_controller {

// Runs a boss fight as a state machine in the begin-step event, with alarms making the timed moves
// between states. Alarms 1 and 2 lead from waiting through waking to the formations. FormationStep
// then drives the surviving knights until one is left and the shared hop lands, and LastKnightStep
// takes over. There, alarm 6 starts a jump, the top of the jump arms alarm 5 for the dive, and the
// landing arms alarm 6 again. The controller's z and vz are the one source of height and are
// copied to the knights, so both phases must keep them current.
BW_VAR(State);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(RoomX);
BW_VAR(RoomY);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(MoveSpeed);
BW_VAR(JumpSpeed);
BW_VAR(ShakeOffset);
BW_VAR(ShakeDir);
BW_VAR(ShakeAmount);
BW_VAR(ZidovCount);
BW_VAR(ZidovLeft);
BW_VAR(ZidovInst);
BW_VAR(ZidovStatus);
BW_VAR(ID);
BW_VAR(WaypointPatterns);
BW_VAR(WaypointsX);
BW_VAR(WaypointsY);
BW_VAR(WaypointScript);
BW_VAR(WaypointScriptIndex);
BW_VAR(WaypointX);
BW_VAR(WaypointY);
BW_VAR(CircleX);
BW_VAR(CircleY);
BW_VAR(CircleRadius);
BW_VAR(CircleRadiusMin);
BW_VAR(CircleRadiusMax);
BW_VAR(CircleAngleStart);
BW_VAR(CircleAngle);
BW_VAR(CircleShrink);
BW_VAR(CircleExpand);
BW_VAR(LastZidov_Inst);
BW_VAR(LastZidov_Jump);
BW_VAR(LastZidov_JumpTime);
BW_VAR(LastZidov_JumpZ);
BW_VAR(LastZidov_Stomp);
BW_VAR(LastZidov_VZ_Jump);
BW_VAR(LastZidov_VZ_Stomp);
BW_VAR(LastZidov_X);
BW_VAR(LastZidov_Y);
BW_VAR(CanHurtTavin);
BW_VAR(Hit_Allowed);
BW_VAR(Sound);
BW_VAR(SoundPaused);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(array_create);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(dcos);
BW_FUNCTION(dsin);
BW_FUNCTION(round);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(ObjPauseSound);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(MsgBox);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Zidov_Waypoints_Set);
BW_FUNCTION(Zidov_Waypoints_Calculate);
BW_FUNCTION(Zidov_MoveToWaypoint);
BW_FUNCTION(Zidov_Last_JumpInit);

namespace {

constexpr int oBoss_Zidov_Explosion = 26, oBoss_Zidov = 27, oBossHeartCrystal = 40, oCamera = 43;
constexpr int sndLanding = 88, sndDive = 97, sndRumble = 136;
// Knights are given the waking, formation and last-knight numbers as well, so these must mean the
// same on both sides. kKnockedBack is only compared with a knight's State, never with the
// controller's.
constexpr int kWaiting = 0, kWaking = 1, kFormation = 5, kLastKnight = 7, kFinished = 19, kKnockedBack = 10;
// An index into the formation cycle, compared with WaypointScriptIndex and not with State.
constexpr int kCircleTurning = 1;
// Steps per formation; Create reads one entry for each of WaypointPatterns, so the two must grow
// together.
constexpr double kPatternDurations[] = {130, 460, 170, 120};

Value Snd(int index) { return Value::Asset(ASSET_SOUND, index); }

// Inside the With loop f.Self means the camera, so the alarm and amount set here are the camera's
// own.
void Shake(RoutineFrame& f, double steps, double amount) {
  for (With w(f, Value(oCamera)); w.Next();) {
    f.Self(alarm)[0] = steps;
    f.Self(ShakeAmount) = amount;
  }
}

// Both tests are needed: a slot can be marked dead through ZidovStatus, and its stored handle can
// outlive the instance. Check this before writing through ZidovInst.
bool KnightAlive(RoutineFrame& f, int i) {
  return f.Call(instance_exists, f.Self(ZidovInst)[i].Get()).Truthy() && f.Self(ZidovStatus)[i].Truthy();
}

// Moves the shared hop, then the ring. The early returns matter: once State has changed, neither
// the height copy nor the circle code below may run for that step.
void FormationStep(RoutineFrame& f) {
  if (f.Self(ZidovLeft) <= 0) {
    if (f.Call(instance_exists, oBoss_Zidov).Truthy()) {
      for (With w(f, Value(oBoss_Zidov)); w.Next();) f.Call(instance_destroy);
      f.Call(MsgBox, "Something went wrong, report bug to dev: code 1");
    }
    f.Self(State) = kFinished;
    return;
  }
  // Gravity of 0.2 against a take-off speed of 3 gives a hop that peaks near 21 and lasts about 29
  // steps. The first formation step starts at rest on the ground, so it counts as a landing at
  // once.
  f.Self(vz) = f.Self(vz) - 0.2;
  f.Self(z) = f.Self(z) + f.Self(vz);
  if (f.Self(z) <= 0) {
    f.Self(z) = 0;
    Shake(f, 4, 0.8);
    f.Call(audio_play_sound, Snd(sndLanding), 1, false);
    // The handover waits for a landing, so the survivor starts its own routine from the ground and
    // not in mid-hop.
    if (f.Self(ZidovLeft) == 1) {
      f.Self(State) = kLastKnight;
      // Read before the loop because inside it f.Self(z) is the knight's height. The return below
      // skips the usual copy, so the knight gets its z here.
      const Value z0 = f.Self(z);
      for (With w(f, f.Self(LastZidov_Inst).Get()); w.Next();) {
        f.Call(Enemy_UpdateState, kLastKnight);
        f.Self(vx) = 0;
        f.Self(vy) = 0;
        f.Self(z) = z0;
      }
      f.Self(vz) = 0;
      f.Self(alarm)[6] = 15;
      return;
    }
    // The speed is set afresh and not reflected, so rounding at the landing cannot make later hops
    // grow or fade.
    f.Self(vz) = f.Self(JumpSpeed).Get();
  }
  const int count = f.Self(ZidovCount).Int();
  for (int i = 0; i < count; ++i)
    if (KnightAlive(f, i)) RoutineFrame::Member(f.Self(ZidovInst)[i].Get(), z) = f.Self(z).Get();
  if (f.Self(WaypointScriptIndex) != kCircleTurning) return;
  if (f.Self(CircleShrink).Truthy()) {
    f.Self(CircleRadius) = f.Self(CircleRadius) - 0.75;
    if (f.Self(CircleRadius) <= f.Self(CircleRadiusMin).Get()) f.Self(CircleRadius) = f.Self(CircleRadiusMin).Get();
  }
  if (f.Self(CircleExpand).Truthy()) {
    f.Self(CircleRadius) = f.Self(CircleRadius) + 0.75;
    if (f.Self(CircleRadius) >= f.Self(CircleRadiusMax).Get()) f.Self(CircleRadius) = f.Self(CircleRadiusMax).Get();
  }
  // Degrees per step, rising as the ring tightens: 1.25 at radius 75, and 1.25 + 35 / 40 * 0.4 =
  // 1.6 at radius 40.
  const double turn = f.Self(MoveSpeed).Real() +
                      (f.Self(CircleRadiusMax).Real() - f.Self(CircleRadius).Real()) / f.Self(CircleRadiusMin).Real() * 0.4;
  const Value cx = f.Self(CircleX), cy = f.Self(CircleY), radius = f.Self(CircleRadius);
  for (int i = 0; i < count; ++i) {
    if (!KnightAlive(f, i)) continue;
    const Value knight = f.Self(ZidovInst)[i];
    for (With w(f, knight); w.Next();) {
      // The angle falls, so a knight right of the centre moves towards the top of the screen. fmod
      // keeps the sign: -359.5 - 1.25 becomes -0.75.
      f.Self(CircleAngle) = std::fmod(f.Self(CircleAngle).Real() - turn, 360.0);
      f.Self(WaypointX) = f.Call(round, cx + radius * f.Call(dcos, f.Self(CircleAngle).Get()));
      f.Self(WaypointY) = f.Call(round, cy + radius * f.Call(dsin, f.Self(CircleAngle).Get()));
      // State is the knight's here. A knocked-back knight's angle and waypoint still advance,
      // which keeps its place in the ring, but its course is not recalculated until it recovers.
      if (f.Self(State) != kKnockedBack) f.Call(Zidov_Waypoints_Calculate, knight);
    }
  }
}

// Moves the survivor at constant vertical speeds, without gravity. The count is tested first
// because everything after it reaches through LastZidov_Inst.
void LastKnightStep(RoutineFrame& f) {
  if (f.Self(ZidovLeft) <= 0) {
    f.Self(State) = kFinished;
    return;
  }
  const Value knight = f.Self(LastZidov_Inst);
  // A knock-back calls off whatever was pending, hover or next jump, and brings the knight down at
  // 3 a step. With the stomp flag cleared, the landing below does not arm alarm 6.
  if (RoutineFrame::Member(knight, State) == kKnockedBack) {
    f.Self(vz) = -3;
    f.Self(alarm)[5] = -1;
    f.Self(alarm)[6] = -1;
    f.Self(LastZidov_Jump) = false;
    f.Self(LastZidov_Stomp) = false;
    if (f.Call(audio_is_playing, Snd(sndDive)).Truthy()) f.Call(audio_stop_sound, Snd(sndDive));
  }
  f.Self(z) = f.Self(z) + f.Self(vz);
  if (f.Self(z) <= 0) {
    f.Self(vz) = 0;
    f.Self(z) = 0;
  }
  RoutineFrame::Member(knight, z) = f.Self(z).Get();
  RoutineFrame::Member(knight, CanHurtTavin) = f.Self(z) < 10;
  // The order of the tests matters: Zidov_MoveToWaypoint also corrects position and speed, so it
  // must run on every jump step, even before the height is reached. The jump ends only when both
  // the waypoint and the height are reached; the knight then hovers for 5 steps.
  if (f.Self(LastZidov_Jump).Truthy() && f.Call(Zidov_MoveToWaypoint, knight).Truthy() &&
      f.Self(z) >= f.Self(LastZidov_JumpZ).Get()) {
    f.Self(z) = f.Self(LastZidov_JumpZ).Get();
    f.Self(LastZidov_Jump) = false;
    f.Self(vz) = 0;
    f.Self(alarm)[5] = 5;
  }
  // Only a landing from a dive shakes the camera, opens the knight to hits and schedules the next
  // jump; resting on the ground at z 0 does not.
  if (f.Self(LastZidov_Stomp).Truthy() && f.Self(z) == 0) {
    f.Self(vz) = 0;
    Shake(f, 6, 1.2);
    f.Call(audio_play_sound, Snd(sndLanding), 1, false);
    f.Self(alarm)[6] = 15;
    f.Self(LastZidov_Stomp) = false;
    RoutineFrame::Member(knight, Hit_Allowed) = true;
  }
}

}  // namespace

BW_OBJECT_EVENT(oBoss_Zidov_C, Create, 0) {
  const Value room = Member(Global(Level).Get(), Rooms)[Self(RoomIndex).Int()];
  Self(State) = kWaiting;
  Self(RoomX) = Member(room, x).Get();
  Self(RoomY) = Member(room, y).Get();
  Self(alarm)[1] = 160;
  Self(vz) = 0;
  Self(z) = 0;
  Self(MoveSpeed) = 1.25;
  Self(JumpSpeed) = 3;
  Self(ShakeOffset) = 0;
  Self(ShakeDir) = 1;
  Self(ZidovCount) = 6;
  Self(ZidovLeft) = Self(ZidovCount).Get();
  Self(WaypointPatterns) = 4;
  const int patterns = Self(WaypointPatterns).Int(), count = Self(ZidovCount).Int();
  Value wx = Call(array_create, patterns), wy = Call(array_create, patterns);
  for (int p = 0; p < patterns; ++p) {
    wx.Set(p, Call(array_create, count));
    wy.Set(p, Call(array_create, count));
  }
  Self(WaypointsX) = wx;
  Self(WaypointsY) = wy;
  Self(WaypointScript) = Call(ds_grid_create, 2, patterns);
  for (int p = 0; p < patterns; ++p) {
    // Column 0 holds the formation's index and column 1 its duration, one row per formation.
    Call(ds_grid_set, Self(WaypointScript).Get(), 0, p, p);
    Call(ds_grid_set, Self(WaypointScript).Get(), 1, p, kPatternDurations[p]);
  }
  Self(WaypointScriptIndex) = 0;
  Self(CircleX) = Self(RoomX) + 128;
  Self(CircleY) = Self(RoomY) + 128;
  Self(CircleRadius) = 75;
  Self(CircleRadiusMin) = 40;
  Self(CircleRadiusMax) = 75;
  // One start angle per knight slot, 60 degrees apart. With y growing downwards, slots 0 and 1
  // stand above the centre, 2 right, 3 left, and 4 and 5 below.
  Self(CircleAngleStart) = Array({-120, -60, 0, -180, -240, -300});
  Self(CircleShrink) = false;
  Self(CircleExpand) = false;
  Self(LastZidov_Inst) = -4;
  Self(LastZidov_Jump) = false;
  Self(LastZidov_JumpTime) = 22;
  Self(LastZidov_JumpZ) = 30;
  Self(LastZidov_Stomp) = false;
  // 30 / 22, about 1.36 a step, so the rise takes as many steps as the jump's ground movement.
  Self(LastZidov_VZ_Jump) = Self(LastZidov_JumpZ) / Self(LastZidov_JumpTime).Get();
  Self(LastZidov_VZ_Stomp) = -4;
  Self(LastZidov_X) = 0;
  Self(LastZidov_Y) = 0;
  Value init = NewStruct();
  Member(init, FloorLevel) = 1;
  Member(init, ItemHolding) = -1;
  Member(init, SectionID) = Self(SectionID).Get();
  Member(init, RoomIndex) = Self(RoomIndex).Get();
  Self(ZidovInst) = Call(array_create, count);
  Self(ZidovStatus) = Call(array_create, count);
  for (int i = 0; i < count; ++i) {
    const Value knight = Call(instance_create_layer, Self(RoomX) + 80 + (i % 3) * 48, Self(RoomY) + 100 + (i / 3) * 48,
                              "ObjsHighest", oBoss_Zidov, init);
    Self(ZidovInst)[i] = knight;
    // Set after creation, so the knight's own Create event runs before it has this ID.
    Member(knight, ID) = i;
    Self(ZidovStatus)[i] = true;
    const Value angle = Self(CircleAngleStart)[i];
    // Formations 0 and 1 share the ring's points; 2 and 3 are rows of six, 30 apart, near the top
    // and bottom.
    for (int p = 0; p < 2; ++p) {
      Self(WaypointsX)[p][i] = Call(round, Self(CircleX) + Self(CircleRadius) * Call(dcos, angle));
      Self(WaypointsY)[p][i] = Call(round, Self(CircleY) + Self(CircleRadius) * Call(dsin, angle));
    }
    Self(WaypointsX)[2][i] = Self(RoomX) + 53 + 30 * i;
    Self(WaypointsY)[2][i] = Self(RoomY) + 64;
    Self(WaypointsX)[3][i] = Self(RoomX) + 53 + 30 * i;
    Self(WaypointsY)[3][i] = Self(RoomY) + 216;
  }
  Self(Sound) = -4;
  Self(SoundPaused) = false;
}

BW_OBJECT_EVENT(oBoss_Zidov_C, Step, 1) {
  // Runs ahead of the pause test so that the looping rumble can be paused and resumed too.
  Self(SoundPaused) = Call(ObjPauseSound, Self(Sound).Get(), Self(SoundPaused).Get());
  if (Global(Paused).Truthy()) {
    Self(image_speed) = 0;
    Call(ObjIncAlarms);
    return;
  }
  const Value state = Self(State);
  if (state == kWaking) {
    // The offset runs 1, 0, -1, 0 and repeats.
    Self(ShakeOffset) = Self(ShakeOffset) + Self(ShakeDir);
    if (Self(ShakeOffset) >= 1 || Self(ShakeOffset) <= -1) Self(ShakeDir) = -Self(ShakeDir).Real();
  } else if (state == kFormation) {
    FormationStep(*this);
  } else if (state == kLastKnight) {
    LastKnightStep(*this);
  } else if (state == kFinished) {
    // Destroying itself in the same step keeps the controller from creating a second crystal.
    if (!Call(instance_exists, oBoss_Zidov_Explosion).Truthy()) {
      Call(instance_create_layer, Self(LastZidov_X).Get(), Self(LastZidov_Y).Get(), "System", oBossHeartCrystal);
      Call(instance_destroy);
    }
  }
}

BW_OBJECT_EVENT(oBoss_Zidov_C, Alarm, 0) {
  // A formation countdown may still be running at the handover and must not give the last knight a
  // new waypoint.
  if (Self(State) == kLastKnight) return;
  Self(WaypointScriptIndex) = (Self(WaypointScriptIndex).Int() + 1) % Self(WaypointPatterns).Int();
  Call(Zidov_Waypoints_Set);
}

BW_OBJECT_EVENT(oBoss_Zidov_C, Alarm, 1) {
  Self(State) = kWaking;
  for (With w(*this, Value(oBoss_Zidov)); w.Next();) Call(Enemy_UpdateState, kWaking);
  Self(Sound) = Call(audio_play_sound, Snd(sndRumble), 1, true);
  Self(alarm)[2] = 90;
}

BW_OBJECT_EVENT(oBoss_Zidov_C, Alarm, 2) {
  Self(State) = kFormation;
  for (With w(*this, Value(oBoss_Zidov)); w.Next();) Call(Enemy_UpdateState, kFormation);
  Self(ShakeOffset) = 0;
  Call(audio_stop_sound, Snd(sndRumble));
  Call(Zidov_Waypoints_Set);
}

// At 0.75 a step the ring needs 47 steps from 75 to 40, then stays tight for the rest of the 180.
BW_OBJECT_EVENT(oBoss_Zidov_C, Alarm, 3) {
  Self(CircleShrink) = true;
  Self(alarm)[4] = 180;
}

BW_OBJECT_EVENT(oBoss_Zidov_C, Alarm, 4) {
  Self(CircleShrink) = false;
  Self(CircleExpand) = true;
}

// From 30 at 4 a step the dive lands on the eighth step; the knight can hurt from z 6 downwards.
BW_OBJECT_EVENT(oBoss_Zidov_C, Alarm, 5) {
  Self(LastZidov_Stomp) = true;
  Self(vz) = Self(LastZidov_VZ_Stomp).Get();
  Call(audio_play_sound, Snd(sndDive), 1, false);
}

BW_OBJECT_EVENT(oBoss_Zidov_C, Alarm, 6) { Call(Zidov_Last_JumpInit, Self(LastZidov_Inst).Get()); }

// A ds_grid is not garbage collected, so it must be freed by hand.
BW_OBJECT_EVENT(oBoss_Zidov_C, CleanUp, 0) { Call(ds_grid_destroy, Self(WaypointScript).Get()); }

}  // namespace bw::game::zidov_controller
