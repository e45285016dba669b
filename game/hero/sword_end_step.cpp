// The sword's End Step: each step it is put back on the hero in the pose his state, facing and
// animation frame call for (the swing, the poke, the star state's ring, the spin attack with its
// flash, sparkle circle and sound, the held charge with its sparkles), and, when the pose may hit,
// it tests in a fixed order what it touches: enemies, soldiers' swords, bones, crystal switches,
// curtains and liftable objects. Most hits turn a held charge into the poke and end the step.

#include <array>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::sword_end_step {

// Picks a pose row from the hero's state, whole animation frame and facing, copies it onto the
// sword, and runs the hit tests only when that pose may hit. Posing has to come first, because the
// tests read the position, floor and hit point it has just written. A few values outlive the step:
// the sparkle flags, raised by the sword's Create and first alarm and lowered here, and the spin
// direction, which its second alarm reads. A contact that becomes the poke ends the tests, so
// their order decides what else can be touched in that step.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_BUILTIN_VAR(image_angle);
BW_BUILTIN_VAR(object_index);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(SwordCharge);
BW_VAR(SwordChargeAllowed);
BW_VAR(SwordCollisionList);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(DepthBehindTavin);
BW_VAR(DepthInFrontOfTavin);
BW_VAR(CreateSparkle);
BW_VAR(ReadySpark);
BW_VAR(HitPosX);
BW_VAR(HitPosY);
BW_VAR(StarCollisionX);
BW_VAR(StarCollisionY);
BW_VAR(SwordSpinSparkle_Dir);
BW_VAR(SwordSpinSparkle_Speed);
BW_VAR(SoldierInst);
BW_VAR(Pushback);
BW_VAR(Destroyed);
BW_VAR(HitPause);
BW_VAR(Hit);
BW_VAR(DestroyedBySword);
BW_VAR(PlaySound);

BW_FUNCTION(floor);
BW_FUNCTION(lerp);
BW_FUNCTION(irandom_range);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_depth);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(point_direction);
BW_FUNCTION(ObjCollision);
BW_FUNCTION(SwordCollision);
BW_FUNCTION(SwordLevel);
BW_FUNCTION(Sword_DoSwordPoke);
BW_FUNCTION(InFrontOfTavin);
BW_FUNCTION(EnemyCanHurtTavin);
BW_FUNCTION(Enemy_TavinWeaponHit);
BW_FUNCTION(Curtain_Reveal);

// Object indices, handed as plain numbers to the instance and collision calls; kSpinSound is a
// sound index and is wrapped with Value::Asset where it is used.
constexpr int32_t kSmallSparkle = 285, kLargeSparkle = 286, kSpinFlash = 296;
constexpr int32_t kSwordBeam = 294, kSoldierWeapon = 284, kSoldierWeaponMace = 283, kBone = 21;
constexpr int32_t kPickupObj = 241, kPot = 255;
constexpr int32_t kSpinSound = 168;
constexpr double kSwing = 12, kSpin = 13, kPoke = 14, kStar = 21, kWalking = 2;

// kKeep writes no depth, so the one the sword had before the row was applied stands.
enum Depth : int8_t { kKeep, kBehind, kFront };
// kNone writes no scale; it relies on PoseTheSword having put both scales back to 1 first.
enum Mirror : int8_t { kNone, kMirrorX, kMirrorY };

// A pose: the sprite frame (-1 keeps it), the offset from the anchor, mirror, angle and depth.
struct Pose {
  // Offsets in pixels must stay within -128 to 127 to fit int8_t.
  int8_t frame, dx, dy;
  Mirror mirror;
  // Wider than the offsets because 180 does not fit in int8_t.
  int16_t angle;
  Depth depth;
};

// Swing rows by facing (index facing - 1), for HeroFrame 0, 1, 2, 3, 4, 5-8, 9, 10, 11 and above.
constexpr std::array<std::array<Pose, 9>, 4> kSwingPoses = {{
    {{{0, 5, -7, kMirrorX, -90, kBehind},
      {1, 3, -11, kMirrorX, -90, kBehind},
      {2, 1, -15, kMirrorX, -90, kBehind},
      {3, 0, -21, kMirrorX, -90, kBehind},
      {1, -1, -17, kNone, 0, kBehind},
      {0, -5, -21, kNone, 0, kBehind},
      {1, -9, -15, kMirrorX, 0, kBehind},
      {2, -11, -10, kMirrorX, 0, kBehind},
      {3, -14, -6, kMirrorX, 0, kBehind}}},
    {{{0, -2, -5, kMirrorX, 90, kFront},
      {1, -1, -2, kMirrorX, 90, kFront},
      {2, 0, 1, kMirrorX, 90, kFront},
      {3, 1, 5, kMirrorX, 90, kFront},
      {1, 1, 1, kNone, 180, kFront},
      {0, 4, 5, kNone, 180, kFront},
      {1, 8, -1, kMirrorX, 180, kFront},
      {2, 10, -3, kMirrorX, 180, kFront},
      {3, 14, -5, kMirrorX, 180, kFront}}},
    {{{0, -1, -8, kMirrorX, 0, kBehind},
      {1, -6, -7, kMirrorX, 0, kBehind},
      {2, -8, -6, kMirrorX, 0, kBehind},
      {3, -13, -6, kMirrorX, 0, kBehind},
      {1, -9, -8, kNone, 90, kBehind},
      {0, -14, -4, kNone, 90, kFront},
      {1, -9, 0, kMirrorX, 90, kFront},
      {2, -6, 4, kMirrorX, 90, kFront},
      {3, -1, 7, kMirrorX, 90, kFront}}},
    {{{0, 1, -8, kNone, 0, kBehind},
      {1, 6, -7, kNone, 0, kBehind},
      {2, 8, -6, kNone, 0, kBehind},
      {3, 13, -6, kNone, 0, kBehind},
      {1, 10, -7, kMirrorY, 90, kBehind},
      {0, 14, -4, kMirrorY, 90, kFront},
      {1, 9, 0, kNone, -90, kFront},
      {2, 6, 4, kNone, -90, kFront},
      {3, 1, 7, kNone, -90, kFront}}},
}};
// The swing's hit point by facing.
constexpr std::array<std::array<int8_t, 2>, 4> kSwingHitPoint = {{{-4, -28}, {4, 12}, {-22, -5}, {22, -5}}};

// Poke rows by facing for HeroFrame 0, 1, 2; what the side facings set first is in their rows.
constexpr std::array<std::array<Pose, 3>, 4> kPokePoses = {{
    {{{0, -7, -9, kNone, 0, kBehind}, {1, -3, -12, kNone, 0, kBehind}, {0, -7, -4, kNone, 0, kBehind}}},
    {{{0, 7, -5, kNone, 180, kKeep}, {1, 2, 1, kNone, 180, kKeep}, {0, 6, -1, kNone, 180, kKeep}}},
    {{{0, -4, -2, kMirrorX, 90, kFront}, {0, -9, -5, kMirrorX, 90, kFront}, {0, 0, -5, kMirrorX, 90, kFront}}},
    {{{0, 4, -2, kMirrorX, -90, kFront}, {0, 9, -5, kMirrorX, -90, kFront}, {0, 0, -5, kMirrorX, -90, kFront}}},
}};

// The eight poses round the hero, clockwise on screen.
constexpr std::array<Pose, 8> kRing = {{{-1, 8, -7, kMirrorX, -90, kFront},
                                        {-1, 8, -2, kNone, -90, kFront},
                                        {-1, 3, 1, kMirrorX, 180, kFront},
                                        {-1, -4, 1, kNone, 180, kFront},
                                        {-1, -8, -2, kMirrorX, 90, kFront},
                                        {-1, -8, -9, kNone, 90, kFront},
                                        {-1, -5, -12, kMirrorX, 0, kBehind},
                                        {-1, 3, -12, kNone, 0, kBehind}}};

// The spin's wind-up poses A and B by facing, and the ring pose its frame 4 starts at.
constexpr std::array<std::array<Pose, 2>, 4> kSpinWindUp = {{
    {{{-1, -10, -4, kNone, 180, kFront}, {-1, 0, -1, kMirrorX, 180, kFront}}},
    {{{-1, 10, -10, kNone, 0, kBehind}, {-1, 1, -14, kMirrorX, 0, kBehind}}},
    {{{-1, 4, 1, kNone, -90, kBehind}, {-1, 8, -9, kMirrorX, -90, kBehind}}},
    {{{-1, -5, -12, kNone, 90, kBehind}, {-1, -7, -3, kMirrorX, 90, kBehind}}},
}};
// Frame 4 takes this ring index and each later frame the next one, wrapping after 7, so the blade
// makes one full turn over frames 4 to 11.
constexpr std::array<int8_t, 4> kSpinRingStart = {4, 0, 2, 6};

// The held charge by facing.
constexpr std::array<Pose, 4> kHeld = {{{1, -3, -10, kNone, 0, kBehind},
                                        {1, 3, -2, kNone, 180, kFront},
                                        {0, -4, -3, kNone, 90, kFront},
                                        {0, 4, -3, kMirrorY, 90, kFront}}};

// The facing as a table row, or -1 outside 1 to 4.
int32_t FacingRow(const Value& facing) {
  // Compares instead of converting, so a facing such as 2.5 gives -1 and is not cut down to a row.
  // Callers must check for -1 before indexing a table.
  for (int32_t f = 1; f <= 4; ++f)
    if (facing == f) return f - 1;
  return -1;
}

// Lays one table row over the sword. Example: the hero at (200, 200) gives the anchor (200, 199),
// and the facing 4 swing row for frame 3, offset (13, -6), puts the sword at (213, 193).
void Apply(RoutineFrame& f, const Pose& p, const Value& anchorX, const Value& anchorY) {
  // Ring and wind-up rows carry -1, so the frame the star and spin branches set beforehand
  // survives.
  if (p.frame >= 0) f.Self(image_index) = p.frame;
  f.Self(x) = anchorX + Value(p.dx);
  f.Self(y) = anchorY + Value(p.dy);
  // Mirrors are only ever switched on here, which is why the scales must be reset before each
  // pose.
  if (p.mirror == kMirrorX) f.Self(image_xscale) = -1;
  if (p.mirror == kMirrorY) f.Self(image_yscale) = -1;
  f.Self(image_angle) = p.angle;
  if (p.depth == kBehind) f.Self(depth) = f.Self(DepthBehindTavin).Get();
  if (p.depth == kFront) f.Self(depth) = f.Self(DepthInFrontOfTavin).Get();
}

// Turns a swing frame into a column of kSwingPoses: frames 5 to 8 share column 5, and 11 and above
// stay on the last one, so frame 13 gives 8. A negative frame would come back unchanged and index
// outside the table; the caller rules it out.
int32_t SwingRow(int32_t frame) {
  if (frame <= 4) return frame;
  if (frame <= 8) return 5;
  if (frame == 9) return 6;
  if (frame == 10) return 7;
  return 8;
}

// The pose of this step; whether it may hit.
bool PoseTheSword(RoutineFrame& f, const Value& hero) {
  // Copied before the layer is chosen from it, and used again by the soldier weapon test, which
  // looks on this floor.
  f.Self(FloorLevel) = f.Member(hero, FloorLevel).Get();
  f.Self(layer) = f.Self(FloorLevel).Get() == 0 ? f.Global(LayerID_Objs_Lower).Get() : f.Global(LayerID_Objs_Upper).Get();
  // Worked out again each step so the sword follows a change in the hero's depth. A larger depth
  // is drawn further back, so +5 lies behind him and -5 in front.
  f.Self(DepthBehindTavin) = f.Member(hero, depth).Get() + Value(5);
  f.Self(DepthInFrontOfTavin) = f.Member(hero, depth).Get() - Value(5);
  // The hero's image_index can be fractional; 3.5 counts as frame 3, so a pose holds until the
  // next whole frame.
  const int32_t heroFrame = f.Call(floor, f.Member(hero, image_index).Get()).Int();
  const Value anchorX = f.Member(hero, x), anchorY = f.Member(hero, y).Get() - Value(1);
  // Without this reset a mirror from the previous step would carry over into a row that has none.
  f.Self(image_xscale) = 1;
  f.Self(image_yscale) = 1;
  f.Self(image_angle) = 0;
  bool hitActive = false;

  const Value state = f.Member(hero, State);
  const int32_t row = FacingRow(f.Member(hero, Facing));
  if (state == kSwing) {
    if (row == 2) f.Self(depth) = f.Member(hero, depth).Get() + Value(5);
    // With no valid facing the sword keeps its x and y, and hits stay off.
    if (row >= 0 && heroFrame >= 0) {
      Apply(f, kSwingPoses[size_t(row)][size_t(SwingRow(heroFrame))], anchorX, anchorY);
      // The hit point depends on facing alone, not on the frame: facing 3 with the hero at (200,
      // 200) gives (178, 194).
      f.Self(HitPosX) = anchorX + Value(kSwingHitPoint[size_t(row)][0]);
      f.Self(HitPosY) = anchorY + Value(kSwingHitPoint[size_t(row)][1]);
      // Frames 0, 1 and those from 10 on show the blade without testing any contact.
      hitActive = heroFrame >= 2 && heroFrame <= 9;
    }
  } else if (state == kPoke) {
    // Nothing in this branch turns hitActive on, so a poke tests no hits.
    if (row >= 0) {
      const Pose& first = kPokePoses[size_t(row)][0];
      if (row >= 2) {  // the side pokes set their frame, mirror, angle and depth whatever the frame
        f.Self(depth) = f.Self(DepthInFrontOfTavin).Get();
        f.Self(image_index) = 0;
        f.Self(image_xscale) = -1;
        f.Self(image_angle) = first.angle;
      } else if (row == 0) {
        f.Self(depth) = f.Self(DepthBehindTavin).Get();
      }
      // Past frame 2 no row applies and the position stays. The side facings have already set
      // their mirror and angle again above, since the reset cleared them.
      if (heroFrame >= 0 && heroFrame <= 2) Apply(f, kPokePoses[size_t(row)][size_t(heroFrame)], anchorX, anchorY);
    }
  } else if (state == kStar) {
    f.Self(image_index) = 1;
    // The star may hit on every frame and does not look at the facing.
    hitActive = true;
    f.Self(depth) = f.Self(DepthInFrontOfTavin).Get();
    // The hero's frame is the ring index itself; a frame above 7 keeps the position and the front
    // depth set above.
    if (heroFrame >= 0 && heroFrame <= 7) Apply(f, kRing[size_t(heroFrame)], anchorX, anchorY);
  } else if (state == kSpin) {
    f.Self(image_index) = 1;
    // On by default, so that only wind-up frames 0 to 2 with a valid facing switch it off.
    hitActive = true;
    f.Self(depth) = f.Self(DepthInFrontOfTavin).Get();
    // Turns on every step of the spin, wind-up included, so the sparkle circle's starting angle
    // depends on how long the wind-up took.
    f.Self(SwordSpinSparkle_Dir) = f.Self(SwordSpinSparkle_Dir).Get() - f.Self(SwordSpinSparkle_Speed).Get();
    // Brings the angle back into range: 20 less a speed of 22 is -2, which becomes 358. One
    // addition is enough while the speed is at most 360.
    if (f.Self(SwordSpinSparkle_Dir).Get() < 0) f.Self(SwordSpinSparkle_Dir) = f.Self(SwordSpinSparkle_Dir).Get() + Value(360);
    if (row >= 0) {
      // Frames 3 and 12 reuse the frame 0 pose but may hit; frame 0 may not.
      if (heroFrame == 0 || heroFrame == 3 || heroFrame == 12) {
        Apply(f, kSpinWindUp[size_t(row)][0], anchorX, anchorY);
        if (heroFrame == 0) hitActive = false;
      } else if (heroFrame == 1 || heroFrame == 2) {
        Apply(f, kSpinWindUp[size_t(row)][1], anchorX, anchorY);
        hitActive = false;
      } else if (heroFrame >= 4 && heroFrame <= 11) {
        // Facing 4 starts at 6, so frame 6 gives (6 + 6 - 4) % 8 = 0, the first ring pose.
        Apply(f, kRing[size_t((kSpinRingStart[size_t(row)] + heroFrame - 4) % 8)], anchorX, anchorY);
      }
    }
    // Frame 1 can last several steps; the check keeps it from making another flash on each of
    // them.
    if (heroFrame == 1 && !f.Call(instance_exists, kSpinFlash).Truthy())
      f.Call(instance_create_depth, f.Member(hero, x).Get() + Value(22), f.Member(hero, y).Get() - Value(14),
             f.Self(DepthInFrontOfTavin).Get(), kSpinFlash);
    if (heroFrame == 4) {
      // Starts the spin sparkles: the sword's Alarm 1 makes one and then sets itself again, so
      // this one write keeps the circle going.
      f.Self(alarm)[1] = 1;
      const Value sound = Value::Asset(ASSET_SOUND, kSpinSound);
      // Frame 4 can also span steps, and the check stops the sound from stacking on itself.
      if (!f.Call(audio_is_playing, sound).Truthy()) f.Call(audio_play_sound, sound, 1, false);
    }
  } else if (f.Member(hero, SwordCharge).Get() != 0) {
    // Reached in any other state while a charge is held. With a charge of 0 the sword is not moved
    // and tests nothing.
    hitActive = true;
    if (row >= 0) {
      Apply(f, kHeld[size_t(row)], anchorX, anchorY);
      // The walking bob lowers the sword by 1, 2, 0 pixels for frames 0, 1, 2 and then repeats.
      if (state == kWalking) f.Self(y) = f.Self(y).Get() + Value((heroFrame + 1) % 3);
    }
    // The flag is lowered only inside this block, so one raised during another state waits for the
    // next held pose.
    if (f.Self(CreateSparkle).Truthy() && row >= 0) {
      const Value charge = f.Member(hero, SwordCharge);
      const Value sword = f.Member(f.Member(f.Global(Inventory), ItemData)[44].Get(), Index);
      // Distance along the blade grows with the charge: at sword level 2 and charge 0.95 it is 17
      // * 0.95 = 16.15 pixels.
      const Value along = f.Call(lerp, 0, Value(15) + sword, charge);
      const Value jitter = f.Call(irandom_range, -3, 3);
      const Value hx = f.Member(hero, x), hy = f.Member(hero, y);
      Value sparkX, sparkY;
      if (row == 2) {
        sparkX = hx - Value(2) - along;
        // Uses the sword's own y, so the sparkle follows the walking bob set just above.
        sparkY = f.Self(y).Get() - Value(1) + jitter;
      } else if (row == 3) {
        sparkX = hx + Value(2) + along;
        sparkY = f.Self(y).Get() - Value(1) + jitter;
      } else if (row == 0) {
        // Facing up or down, the sideways offset shrinks as the charge grows: here it goes from 8
        // pixels left of the hero at charge 0 to 1 at full charge, before jitter.
        sparkX = hx - Value(1) - f.Call(lerp, 7, 0, charge) + jitter;
        sparkY = hy - Value(8) - along;
      } else {
        sparkX = hx + f.Call(lerp, 6, 0, charge) + jitter;
        sparkY = hy - Value(6) + along;
      }
      const Value sparkDepth = f.Self(DepthInFrontOfTavin);
      // The first sparkle due at 0.95 or more is the large one. ReadySpark is set again only by
      // Create, so later ones from the same sword are small.
      if (f.Self(ReadySpark).Truthy() && charge >= 0.95) {
        f.Call(instance_create_depth, sparkX, sparkY, sparkDepth, kLargeSparkle);
        f.Self(ReadySpark) = false;
      } else {
        f.Call(instance_create_depth, sparkX, sparkY, sparkDepth, kSmallSparkle);
      }
      // Lowered so that the next sparkle waits for Alarm 0 to raise it again.
      f.Self(CreateSparkle) = false;
    }
  }
  return hitActive;
}

// PlaySound travels in the init struct because its variables are set before the new instance's
// Create runs; assigning it afterwards would be too late for that event.
Value WallHit(RoutineFrame& f, const Value& wx, const Value& wy, const Value& layerName) {
  const Value init = f.NewStruct();
  f.Member(init, PlaySound) = true;
  return f.Call(instance_create_layer, wx, wy, layerName, asset::oWallHit, init);
}

// Truthy when the enemy took the hit. The direction runs from the hero to the enemy, whatever hit
// point is passed.
Value HitEnemy(RoutineFrame& f, const Value& hero, const Value& enemy, const Value& hitX, const Value& hitY) {
  const Value hx = f.Member(hero, x), hy = f.Member(hero, y);
  return f.Call(Enemy_TavinWeaponHit, 0, 0, enemy, hitX, hitY,
                f.Call(point_direction, hx, hy, f.Member(enemy, x).Get(), f.Member(enemy, y).Get()));
}

// What the sword touches this step, in order; returns at the first hit that ends the step.
void TestHits(RoutineFrame& f, const Value& hero) {
  // Written ahead of the collision calls and only on steps that may hit: one pixel left of the
  // hero and eight above him.
  f.Self(StarCollisionX) = f.Member(hero, x).Get() - Value(1);
  f.Self(StarCollisionY) = f.Member(hero, y).Get() - Value(8);
  const Value state = f.Member(hero, State);

  const Value list = f.Global(SwordCollisionList);
  // This call fills a list, so several enemies can be tried; the later calls hand back one
  // instance, or -4 for none.
  f.Call(SwordCollision, asset::oEnemy, list);
  for (int32_t i = 0; i < f.Call(ds_list_size, list).Int(); ++i) {
    const Value enemy = f.Call(ds_list_find_value, list, i);
    bool hit = false;
    const Value enemyState = f.Member(enemy, State);
    // Enemies in these two states are passed over and the next in the list gets its chance.
    if (enemyState != 10 && enemyState != 11) {
      if (state == kStar || state == kSpin) {
        // Star and spin strike all round: no check that the enemy is in front, and the hero's own
        // position is the hit point.
        hit = HitEnemy(f, hero, enemy, f.Member(hero, x), f.Member(hero, y)).Truthy();
      } else if (state == kSwing || f.Member(hero, SwordCharge).Get() != 0) {
        if (f.Call(InFrontOfTavin, f.Member(enemy, x).Get(), f.Member(enemy, y).Get()).Truthy())
          hit = HitEnemy(f, hero, enemy, f.Self(HitPosX), f.Self(HitPosY)).Truthy();
      }
      // Given an object index, this destroys every sword beam in the room.
      if (hit) f.Call(instance_destroy, kSwordBeam);
    }
    if (hit) {
      f.Member(hero, SwordChargeAllowed) = false;
      // Truthy means the hit became the poke. A plain swing instead leaves the loop, so no second
      // enemy is hit this step, and goes on to the tests below.
      if (f.Call(Sword_DoSwordPoke).Truthy()) return;
      break;
    }
  }

  const Value weapon = f.Call(ObjCollision, f.Self(x).Get(), f.Self(y).Get(), kSoldierWeapon, f.Self(FloorLevel).Get());
  // Maces are left out, so touching one neither sparks nor pushes its soldier back.
  if (weapon != -4 && f.Member(weapon, object_index).Get() != kSoldierWeaponMace) {
    const Value soldier = f.Member(weapon, SoldierInst);
    if (f.Call(EnemyCanHurtTavin, soldier).Truthy()) {
      WallHit(f, f.Member(weapon, x), f.Member(weapon, y), "ObjsHigher_Upper");
      // The clash sparks and pushes the soldier back even if the hit that follows is refused or he
      // is not in front.
      f.Member(soldier, Pushback) = true;
      if (f.Call(InFrontOfTavin, f.Member(soldier, x).Get(), f.Member(soldier, y).Get()).Truthy() &&
          HitEnemy(f, hero, soldier, f.Self(HitPosX), f.Self(HitPosY)).Truthy()) {
        f.Member(hero, SwordChargeAllowed) = false;
        f.Call(Sword_DoSwordPoke);
        // Ends the step whatever the poke call answered, unlike the enemy loop above.
        return;
      }
    }
  }

  const Value bone = f.Call(SwordCollision, kBone);
  if (bone != -4) {
    // The bone is only flagged here, not destroyed.
    f.Member(bone, Destroyed) = true;
    if (f.Call(Sword_DoSwordPoke).Truthy()) return;
  }

  const Value crystal = f.Call(SwordCollision, asset::oCrystalSwitch);
  // While its pause runs, a switch is neither hit nor able to trigger the poke, and testing
  // continues.
  if (crystal != -4 && !f.Member(crystal, HitPause).Truthy()) {
    f.Call(instance_destroy, kSwordBeam);
    f.Member(crystal, Hit) = true;
    if (f.Call(Sword_DoSwordPoke).Truthy()) return;
  }

  const Value curtain = f.Call(SwordCollision, asset::oCurtain);
  // A curtain does not turn the charge into the poke or end the step.
  if (curtain != -4) f.Call(Curtain_Reveal, curtain);

  const Value p = f.Call(SwordCollision, kPickupObj);
  if (p == -4) return;
  bool destroy = f.Member(p, DestroyedBySword).Truthy();
  // A pot also needs SwordLevel(1) or the star state; other objects go by their own flag.
  if (f.Member(p, object_index).Get() == kPot && !f.Call(SwordLevel, 1).Truthy() && state != kStar) destroy = false;
  if (destroy) {
    f.Member(p, State) = 5;
  } else if (!f.Call(instance_exists, asset::oWallHit).Truthy()) {
    // Made only while no wall hit exists, so a blade resting against an object does not spark anew
    // every step.
    WallHit(f, f.Member(p, x), f.Member(p, y).Get() - Value(4), Value("ObjsHigher_") + f.Member(p, FloorLevelStr).Get());
  }
  f.Call(Sword_DoSwordPoke);
}

// End Step runs after the Step events, so the pose follows where the hero has got to in this step.
BW_OBJECT_EVENT(oSword, Step, 2) {
  const Value hero(asset::oTavin);
  if (PoseTheSword(*this, hero)) TestHits(*this, hero);
}

}  // namespace bw::game::sword_end_step
