// The advanced soldier: it patrols, stands guard looking around, and once it sees the hero it
// stops for half a second and charges, aiming again every 20 steps and sidestepping along walls.
// It gives up a chase after 200 steps and is blind for a while; the end of a hit sends it into a
// new charge. It carries its weapon as an instance of its own, which it keeps in its hand and
// draws in front of or behind its body, and destroys with itself. Look and strength follow the
// dungeon level; on the levels its table leaves out it holds a sword and wears the first head.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::soldier_advanced {

using namespace species_frame;

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Size);
BW_VAR(ColorIndex);
BW_VAR(HeadIndex);
BW_VAR(Weapon);
BW_VAR(Attack);
BW_VAR(Dir);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(HeadDir);
BW_VAR(HeadSpr);
BW_VAR(StandingTurnHeadDir);
BW_VAR(StandinHeadTurnDelay);
BW_VAR(StandingHeadChecks);
BW_VAR(WeaponInst);
BW_VAR(SoldierInst);
BW_VAR(FloorLevel);
BW_VAR(Strafe);
BW_VAR(StrafeDir);
BW_VAR(StrafeTime);
BW_VAR(Sight);
BW_VAR(SightDist);
BW_VAR(SightOffset);
BW_VAR(PlayRunSound);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprYOffset);
BW_VAR(InWaterSprW);
BW_VAR(Setup);
BW_VAR(SaveVariables);
BW_VAR(State);
BW_VAR(Cape);
BW_VAR(KnockBackDone);
BW_VAR(PushbackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_FUNCTION(event_inherited);
BW_FUNCTION(event_perform);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(floor);
BW_FUNCTION(RandomDir);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_TavinInSight);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(Soldier_UpdateHead);
BW_FUNCTION(Soldier_UpdateDir);
BW_FUNCTION(Soldier_UpdateWeaponSprite);
BW_FUNCTION(Soldier_Advanced_UpdateRunningDir);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {

constexpr int kSoldierWeapon = 284;
constexpr int kSoldierPalette = 296;
constexpr int kNoSprite = -4;
constexpr int kDrawEvent = 8;

struct LevelLook {
  int level, size, color, head, weapon, energy;
  double attack;
};
// Look and strength by level; level 12 draws its head at random and takes its strength from it
// in the first Begin Step.
constexpr LevelLook kLevelLooks[] = {
    {1, 2, 1, 0, 0, 2, 0.5},  {2, 2, 0, 0, 0, 2, 0.5},  {3, 3, 3, 1, 1, 3, 0.75},
    {4, 3, 3, 3, 3, 3, 0.75}, {9, 3, 0, 6, 2, 6, 1.75},
};
constexpr int kRandomHeadLevel = 12;

struct HeadStrength {
  int head, weapon, energy;
  double attack;
};
constexpr HeadStrength kHeadStrengths[] = {{4, 2, 7, 2.5}, {5, 1, 8, 2.75}, {7, 0, 9, 3}};

// Where the weapon sits in the hand, by facing (1-4) and animation frame (0-3); frame 3 thrusts.
constexpr int kWeaponOffset[4][4][2] = {
    {{7, -8}, {7, -7}, {7, -7}, {7, -14}},
    {{-8, -3}, {-9, -3}, {-9, -4}, {-9, 0}},
    {{-4, -2}, {-4, -3}, {-4, -2}, {-7, -4}},
    {{4, -2}, {4, -3}, {4, -2}, {7, -4}},
};

}  // namespace

BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Create, 0) {
  Call(event_inherited);
  // The head and weapon the levels outside the table keep: the first head and the sword.
  Self(HeadIndex) = 0;
  Self(Weapon) = 0;
  const Value level = Member(Global(Level), Index);
  for (const LevelLook& l : kLevelLooks) {
    if (level != l.level) continue;
    Self(Size) = l.size;
    Self(ColorIndex) = l.color;
    Self(HeadIndex) = l.head;
    Self(Weapon) = l.weapon;
    Call(Enemy_SetEnergy, l.energy);
    Self(Attack) = l.attack;
  }
  if (level == kRandomHeadLevel) {
    Self(Size) = 3;
    Self(ColorIndex) = 2;
    Self(Weapon) = 0;
    Self(HeadIndex) = Call(choose, 4, 5, 7);
  }
  Self(Dir) = Call(RandomDir);
  Self(WalkSpeed) = 0.5;
  Self(RunSpeed) = 1;
  Self(HeadDir) = Self(Dir).Get();
  Self(HeadSpr) = kNoSprite;
  Self(StandingTurnHeadDir) = 1;
  Self(StandinHeadTurnDelay) = 30;
  Self(StandingHeadChecks) = 6;
  // The weapon, at the soldier's place on its layer, tied to it.
  Self(WeaponInst) = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), kSoldierWeapon);
  Member(Self(WeaponInst).Get(), SoldierInst) = Self(id).Get();
  Member(Self(WeaponInst).Get(), FloorLevel) = Self(FloorLevel).Get();
  Self(Strafe) = false;
  Self(StrafeDir) = 3;
  Self(StrafeTime) = 60;
  Self(Sight) = true;
  Self(SightDist) = 100;
  Self(SightOffset) = 10;
  Self(PlayRunSound) = true;
  Self(CheckForWater) = true;
  Self(InWaterSprYOffset) = -3;
  Self(Setup) = true;
  Self(SaveVariables) = Array({"HeadIndex", "Weapon", "Attack"});
  Call(Enemy_UpdateState, kWalking);
}

// Once, after a room reset may have given back a saved head: the strength that head carries.
BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Step, 1) {
  if (!Self(Setup).Truthy()) return;
  const Value head = Self(HeadIndex);
  for (const HeadStrength& h : kHeadStrengths) {
    if (head != h.head) continue;
    Self(Weapon) = h.weapon;
    Call(Enemy_SetEnergy, h.energy);
    Self(Attack) = h.attack;
  }
  Call(Soldier_UpdateWeaponSprite);
  Self(Setup) = false;
}

namespace {

bool HeroInSight(RoutineFrame& f) {
  return f.Call(Enemy_TavinInSight, f.Self(HeadDir).Get(), f.Self(SightOffset).Get(), f.Self(SightDist).Get())
      .Truthy();
}

// The end of a knock-back, push-back or stun: a new charge, along the facing nearest the hero.
void ChargeAfterHit(RoutineFrame& f) {
  f.Call(Enemy_UpdateState, kRunning);
  f.Call(Soldier_UpdateDir, f.Call(DirFaceTavin));
}

// The hero seen: the soldier stops, alerted, before its charge.
void Alert(RoutineFrame& f) { f.Call(Enemy_UpdateState, kAlerted); }

// A patrol that met a wall along one axis (1 across, 2 along y) turns away from it.
void TurnFromWall(RoutineFrame& f, int axis) {
  f.Call(Soldier_UpdateDir, f.Call(Enemy_WallCollisionNewDir, axis));
  f.Call(Soldier_UpdateWeaponSprite);
}

// The charge: lost when the hero puts on the cape; a wall in the way turns it into a sidestep
// along the wall, which ends where the wall ends or once the soldier has passed the hero.
void Charge(RoutineFrame& f) {
  if (f.Member(asset::oTavin, Cape).Truthy()) {
    f.Call(Enemy_UpdateState, kStanding);
    return;
  }
  const Value run = f.Self(RunSpeed);
  const Value heroX = f.Member(asset::oTavin, x), heroY = f.Member(asset::oTavin, y);
  const Value dir = f.Self(Dir);
  if (!f.Self(Strafe).Truthy()) {
    if ((dir == 1 || dir == 2) && f.Self(WallCollide_Y).Truthy()) {
      const bool right = f.Self(x) <= heroX;
      f.Self(StrafeDir) = right ? 4 : 3;
      f.Self(vx) = right ? run : Value(0) - run;
      f.Self(Strafe) = true;
    } else if ((dir == 3 || dir == 4) && f.Self(WallCollide_X).Truthy()) {
      const bool down = f.Self(y) <= heroY;
      f.Self(StrafeDir) = down ? 2 : 1;
      f.Self(vy) = down ? run : Value(0) - run;
      f.Self(Strafe) = true;
    }
    if (f.Self(Strafe).Truthy()) f.Self(alarm)[1] = f.Self(StrafeTime).Get();
  }
  if (!f.Self(Strafe).Truthy()) return;
  bool stop = false;
  const Value side = f.Self(StrafeDir);
  if (side == 3 || side == 4) {
    if (f.Self(WallCollide_Y).Truthy()) {
      if (f.Self(WallCollide_X).Truthy()) {
        const bool right = side == 3;
        f.Self(StrafeDir) = right ? 4 : 3;
        f.Self(vx) = right ? run : Value(0) - run;
      }
      f.Self(vy) = dir == 2 ? run : Value(0) - run;
    } else {
      stop = true;
    }
  } else if (side == 1 || side == 2) {
    if (f.Self(WallCollide_X).Truthy()) {
      if (f.Self(WallCollide_Y).Truthy()) {
        const bool down = side == 1;
        f.Self(StrafeDir) = down ? 2 : 1;
        f.Self(vy) = down ? run : Value(0) - run;
      }
      f.Self(vx) = dir == 4 ? run : Value(0) - run;
    } else {
      stop = true;
    }
  }
  const Value sx = f.Self(x), sy = f.Self(y);
  if ((dir == 1 && sy < heroY) || (dir == 2 && sy > heroY) || (dir == 3 && sx < heroX) || (dir == 4 && sx > heroX))
    stop = true;
  if (stop) f.Call(Soldier_Advanced_UpdateRunningDir);
}

}  // namespace

BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Step, 0) {
  Call(event_inherited);
  // The end of a knock-back, push-back or stun: a new charge, along the facing nearest the hero.
  if (Self(KnockBackDone).Truthy() || Self(PushbackDone).Truthy() || Self(StunDone).Truthy()) [[unlikely]]
    ChargeAfterHit(*this);
  if (HoldStep(*this)) return;
  const Value state = Self(State).Get();
  if (state == kStanding) {
    if (HeroInSight(*this)) [[unlikely]]
      Alert(*this);
  } else if (state == kWalking) {
    // The patrol turns away from walls; it looks where its head looks.
    if (Self(WallCollide_X).Truthy()) [[unlikely]]
      TurnFromWall(*this, 1);
    if (Self(WallCollide_Y).Truthy()) [[unlikely]]
      TurnFromWall(*this, 2);
    if (HeroInSight(*this)) [[unlikely]]
      Alert(*this);
  } else if (state == kRunning) {
    Charge(*this);
  }
  const Value dir = Self(Dir);
  if (dir == 3 || dir == 4) Self(InWaterSprW) = 20;
  else if (dir == 1 || dir == 2) Self(InWaterSprW) = 22;
}

// Aim again at the hero (every 20 steps of a charge, and at the end of a sidestep).
BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Alarm, 1) { Call(Soldier_Advanced_UpdateRunningDir); }

// The patrol's end: stand guard.
BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Alarm, 2) { Call(Enemy_UpdateState, kStanding); }

// A look-around step of a standing soldier: forward, to one side, forward, to the other side;
// after six of them it walks off where the head looks.
BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Alarm, 3) {
  const Value dir = Self(Dir);
  if (Self(HeadDir) == dir) {
    const bool first = Self(StandingTurnHeadDir) == 1;
    if (dir == 1 || dir == 2) Call(Soldier_UpdateHead, first ? 4 : 3);
    else if (dir == 3 || dir == 4) Call(Soldier_UpdateHead, first ? 2 : 1);
    Self(StandingTurnHeadDir) = Value(0) - Self(StandingTurnHeadDir);
  } else {
    Call(Soldier_UpdateHead, dir);
  }
  Self(StandingHeadChecks) = Self(StandingHeadChecks) - 1;
  if (Self(StandingHeadChecks) > 0) Self(alarm)[3] = Self(StandinHeadTurnDelay).Get();
  else Call(Enemy_UpdateState, kWalking);
}

// A turn of the patrol at right angles.
BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Alarm, 4) {
  const Value dir = Self(Dir);
  if (dir == 3 || dir == 4) Call(Soldier_UpdateDir, Call(choose, 1, 2));
  else if (dir == 1 || dir == 2) Call(Soldier_UpdateDir, Call(choose, 3, 4));
  Call(Soldier_UpdateWeaponSprite);
  Self(alarm)[4] = Call(irandom_range, 60, 400);
}

// Alerted long enough: charge.
BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Alarm, 5) { Call(Enemy_UpdateState, kRunning); }

// The chase given up: blind for a while, and standing guard.
BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Alarm, 6) {
  Self(Sight) = false;
  Self(alarm)[7] = 60;
  Call(Enemy_UpdateState, kStanding);
}

BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Alarm, 7) { Self(Sight) = true; }

// The weapon follows the hand once every move of the step is done. The `with` selects the weapon
// only while it exists (as instance_exists answers for the instance it holds) and makes it self,
// so its place is written through its own setters instead of a lookup by id for each write.
BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Step, 2) {
  const int dir = int(Self(Dir).Real());
  // The frame is the whole part of the index: frames 0-3 are the indices from 0 up to 4.
  const double index = Self(image_index).Real();
  if (dir < 1 || dir > 4 || !(index >= 0 && index < 4)) return;
  const int* offset = kWeaponOffset[dir - 1][int(index)];
  const double handX = Self(x).Real() + offset[0], handY = Self(y).Real() + offset[1];
  for (With w(*this, Self(WeaponInst)); w.Next();) {
    Self(x) = handX;
    Self(y) = handY;
  }
}

BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Destroy, 0) {
  Call(event_inherited);
  Call(instance_destroy, Self(WeaponInst).Get());
}

BW_OBJECT_EVENT(oEnemy_Soldier_Advanced, Draw, 0) {
  const Value palette = Value::Asset(ASSET_SPRITE, kSoldierPalette);
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender, true, palette, Self(ColorIndex).Get());
  // Facing up, the weapon is behind the body; otherwise in front of everything.
  const bool up = Self(Dir) == 1;
  if (up)
    for (With w(*this, Self(WeaponInst)); w.Next();) Call(event_perform, kDrawEvent, 0);
  Call(draw_self);
  if (Self(HeadSpr) != kNoSprite) {
    const Value frame = Call(floor, Self(image_index).Get());
    const Value dir = Self(Dir);
    const Value headY = Self(y) - 6 - (frame.Int() % 2) - ((dir == 3 || dir == 4) ? 2 : 0);
    Call(draw_sprite, Self(HeadSpr).Get(), Self(HeadIndex).Get(), Self(x).Get(), headY);
  }
  Call(shader_reset);
  Call(Obj_DrawInWater);
  Call(Enemy_PixelRender, true, palette, Self(ColorIndex).Get());
  if (!up)
    for (With w(*this, Self(WeaponInst)); w.Next();) Call(event_perform, kDrawEvent, 0);
  Call(shader_reset);
}

}  // namespace bw::game::soldier_advanced
