// `oBoss_Dozazid`, the great worm's head. It records its own track and lays its two large body
// sections, its small one and its tail on older points of it every step, so the chain follows
// exactly; it crawls with random turns and bounces off walls, throws back a hero who touches or
// strikes it, recoils and then hunts the hero when its tail is hit, crawls faster once nearly
// beaten, and at its death bursts its sections back to front, then itself, and leaves the heart
// crystal.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::dozazid {

BW_VAR(Dir);
// Sign of the turn: -1, 0 or 1. Crawl adds five times this to Dir, so 1 turns the head 5 degrees a
// step and 0 keeps it straight.
BW_VAR(DirV);
BW_VAR(EyeA);
BW_VAR(Speed);
BW_VAR(SpeedIndex);
BW_VAR(LowEnergy);
BW_VAR(HuntTavin);
BW_VAR(PPX);
BW_VAR(PPY);
BW_VAR(PP);
BW_VAR(BodyInst);
BW_VAR(FinalExplosions);
BW_VAR(ShowHead);
BW_VAR(Sound);
BW_VAR(SoundPaused);
BW_VAR(Init);
BW_VAR(KnockBackEnabled);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(CanHurtTavin);
BW_VAR(Hit_Started);
BW_VAR(Hit_TavinWeaponClass);
BW_VAR(Hit_Allowed);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackColorFrames);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(EnemyData);
BW_VAR(EnergyIndex);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(StatsToAdd);
BW_VAR(LastImageSpeed);
BW_VAR(Paused);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(array_create);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(sign);
BW_FUNCTION(angle_difference);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(collision_line);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjPauseSound);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(ObjCollision);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(TavinThrow);
BW_FUNCTION(TavinBounceBack);
BW_FUNCTION(Curse_CheckTask);
BW_FUNCTION(Dozazid_PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

namespace {

constexpr int oBoss_Dozazid_BodyL = 36, oBoss_Dozazid_BodyS = 37, oBoss_Dozazid_Tail = 38, oBossHeartCrystal = 40,
              oExplosion_Large = 132;
constexpr int sndCrawl = 123;
constexpr int sprEye = 78, sprThrowing = 79, sprHead = 80;
constexpr int kRecovering = 0, kCrawling = 3, kWaiting = 8, kRecoiling = 12, kBeaten = 19;
constexpr int kHeroFalling = 22, kHeroFallingOverEdge = 23;
// The longest delay in PP is 48, so the track needs indices 0 to 48; a longer delay would need a
// larger kTrack.
constexpr int kTrack = 49, kSections = 4;

bool Held(const Value& state) {
  for (int s : {10, 11, 13, 15, 16, 17})
    if (state == s) return true;
  return false;
}

Value Snd(int index) { return Value::Asset(ASSET_SOUND, index); }

// Inside the With loop Self means the tail, so the flag lands there and not on the head. Once the
// tail is destroyed the loop body does not run.
void TailsHittable(RoutineFrame& f, bool allowed) {
  for (With w(f, Value(oBoss_Dozazid_Tail)); w.Next();) f.Self(Hit_Allowed) = allowed;
}

void ThrowBackTheHero(RoutineFrame& f) {
  const Value heroState = f.Member(Value(asset::oTavin), State);
  if (heroState == kHeroFalling || heroState == kHeroFallingOverEdge || f.Self(State) == kBeaten) return;
  // Weapon class 0 is the sword. A hit of another class throws the hero back only if he also
  // touches the head.
  const bool struck = f.Self(Hit_Started).Truthy() && f.Self(Hit_TavinWeaponClass) == 0;
  if (!struck && f.Call(ObjCollision, f.Self(x).Get(), f.Self(y).Get(), asset::oTavin, f.Self(FloorLevel).Get()) == -4)
    return;
  f.Self(sprite_index) = Value::Asset(ASSET_SPRITE, sprThrowing);
  f.Self(alarm)[4] = 30;
  // Copied before the loop, because inside it Self is the hero and Self(x) no longer gives the
  // head's position.
  const Value hx = f.Self(x), hy = f.Self(y);
  for (With hero(f, Value(asset::oTavin)); hero.Next();) {
    f.Call(TavinThrow);
    f.Call(TavinBounceBack, f.Call(point_direction, hx, hy, f.Self(x).Get(), f.Self(y).Get()), 3, 14);
  }
}

void Crawl(RoutineFrame& f) {
  const Value speed = f.Self(Speed)[f.Self(SpeedIndex).Int()];
  // The velocity is taken before Dir turns, so a change of heading reaches vx and vy one step
  // later.
  f.Self(vx) = f.Call(lengthdir_x, speed, f.Self(Dir).Get());
  f.Self(vy) = f.Call(lengthdir_y, speed, f.Self(Dir).Get());
  f.Self(Dir) = std::fmod(f.Self(Dir).Real() + f.Self(DirV).Real() * 5, 360.0);
  if (f.Self(HuntTavin).Truthy()) {
    const Value dir = f.Self(Dir);
    // The sight line reaches 128 pixels along the new heading. When it meets the hero, the head
    // stops turning and charges straight on, and alarm 1, which the hunt had switched off, is
    // armed again to bring back the random turns.
    const Value ahead = f.Call(collision_line, f.Self(x).Get(), f.Self(y).Get(), f.Self(x) + f.Call(lengthdir_x, 128, dir),
                               f.Self(y) + f.Call(lengthdir_y, 128, dir), asset::oTavin, false, true);
    if (ahead != -4) {
      f.Self(DirV) = 0;
      f.Self(alarm)[1] = f.Call(irandom_range, 40, 60);
      f.Self(HuntTavin) = false;
    }
  }
  if (!f.Call(audio_is_playing, f.Self(Sound).Get()).Truthy() || f.Self(Sound) == -4)
    f.Self(Sound) = f.Call(audio_play_sound, Snd(sndCrawl), 1, true);
  TailsHittable(f, true);
}

void StandStill(RoutineFrame& f) {
  // At 30 degrees a step the eyes spin once round in 12 steps; Draw shows this angle whenever the
  // head is not crawling.
  f.Self(EyeA) = std::fmod(f.Self(EyeA).Real() + 30, 360.0);
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  TailsHittable(f, false);
}

// The explosion gets the head's floor level, even when the point given is that of a body section.
void Explode(RoutineFrame& f, const Value& px, const Value& py) {
  Value init = RoutineFrame::NewStruct();
  RoutineFrame::Member(init, FloorLevel) = f.Self(FloorLevel).Get();
  f.Call(instance_create_layer, px, py, "ObjsHighest", oExplosion_Large, init);
}

}  // namespace

BW_OBJECT_EVENT(oBoss_Dozazid, Create, 0) {
  Call(event_inherited);
  Self(visible) = true;
  Self(Dir) = 270;
  Self(DirV) = 0;
  Self(EyeA) = 270;
  Self(Speed) = Array({1.6, 2.2});
  Self(SpeedIndex) = 0;
  Self(LowEnergy) = 7;
  Self(KnockBackEnabled) = false;
  Self(WallCollide_Bounce) = true;
  Self(CanHurtTavin) = false;
  Self(HuntTavin) = false;
  Value init = NewStruct();
  Member(init, FloorLevel) = 1;
  Member(init, ItemHolding) = -1;
  Member(init, SectionID) = 0;
  Member(init, RoomIndex) = Self(RoomIndex).Get();
  static constexpr int kChain[kSections] = {oBoss_Dozazid_BodyL, oBoss_Dozazid_BodyL, oBoss_Dozazid_BodyS,
                                            oBoss_Dozazid_Tail};
  Self(BodyInst) = Call(array_create, kSections);
  for (int i = 0; i < kSections; ++i) {
    const Value section = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), "ObjsHigher_Upper", kChain[i], init);
    Self(BodyInst)[i] = section;
    // A greater depth is drawn earlier, so the head covers the first section and each section
    // covers the one behind it.
    Member(section, depth) = Self(depth) + (i + 1);
  }
  // The whole track starts on the spawn point, so the sections wait there until real points of the
  // crawl reach their delays.
  Self(PPX) = Call(array_create, kTrack, Self(x).Get());
  Self(PPY) = Call(array_create, kTrack, Self(y).Get());
  // One pair per section, front to back: how many steps it lags behind the head at each
  // SpeedIndex. The faster crawl gets shorter delays so the gaps stay similar: the first section
  // trails by 16 * 1.6 = 25.6 pixels, then by 10 * 2.2 = 22.
  Self(PP) = Array({Array({16, 10}), Array({29, 19}), Array({40, 26}), Array({48, 31})});
  Self(FinalExplosions) = 8;
  Self(ShowHead) = true;
  Self(Sound) = -4;
  Self(SoundPaused) = false;
  Call(ObjSetImageSpeed, Self(image_speed).Get());
  Call(Enemy_UpdateState, kWaiting);
  Self(alarm)[0] = 200;
  Self(Init) = true;
}

// The energy is set up once, at the first begin step after Create, from the EnemyData entry found
// by object index.
BW_OBJECT_EVENT(oBoss_Dozazid, Step, 1) {
  if (!Self(Init).Truthy()) return;
  Call(Enemy_SetEnergy, Member(Global(EnemyData)[Self(object_index).Int()].Get(), EnergyIndex).Get());
  Self(Init) = false;
}

BW_OBJECT_EVENT(oBoss_Dozazid, Step, 0) {
  Call(event_inherited);
  // Runs before the pause check below, so that the crawling sound is also handled on the steps
  // that return early.
  Self(SoundPaused) = Call(ObjPauseSound, Self(Sound).Get(), Self(SoundPaused).Get());
  if (Global(Paused).Truthy() || Held(Self(State).Get())) {
    Self(image_speed) = 0;
    // Makes up for the countdown, so alarms keep their values while the worm is paused or held.
    Call(ObjIncAlarms);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  ThrowBackTheHero(*this);
  // A beaten head stops recording, so the sections stay where they are while they burst. A
  // recoiling or recovering head goes on recording its one position, and the chain closes up on
  // it: the stop of about 60 steps is longer than the tail's delay of 48.
  if (Self(State) != kBeaten) {
    // Shifted from the old end forward; the other way round, the newest point would be copied over
    // the whole track in one step.
    for (int i = kTrack - 1; i >= 1; --i) {
      Self(PPX)[i] = Self(PPX)[i - 1].Get();
      Self(PPY)[i] = Self(PPY)[i - 1].Get();
    }
    Self(PPX)[0] = Self(x).Get();
    Self(PPY)[0] = Self(y).Get();
  }
  // Changing the column moves the sections to other track points at once. Alarm 3 does it after
  // the long stop, when the track holds a single position, so nothing jumps.
  const int speedIndex = Self(SpeedIndex).Int();
  for (int i = 0; i < kSections; ++i) {
    const Value section = Self(BodyInst)[i];
    if (!Call(instance_exists, section).Truthy()) continue;
    const int at = Self(PP)[i][speedIndex].Int();
    Member(section, x) = Self(PPX)[at].Get();
    const Value sy = Self(PPY)[at];
    for (With w(*this, section); w.Next();) Call(ObjSetY, sy);
  }
  // Takes the heading from the velocity after a wall hit. It has to come before Crawl, which
  // rebuilds vx and vy from Dir and would otherwise undo the bounce.
  if (Self(WallCollide_X).Truthy() || Self(WallCollide_Y).Truthy())
    Self(Dir) = Call(point_direction, 0, 0, Self(vx).Get(), Self(vy).Get());
  const Value state = Self(State);
  if (state == kCrawling) {
    Crawl(*this);
  } else if (state == kRecoiling || state == kBeaten) {
    // The body sections and the tail read this frame off the head, so it advances here alone.
    Self(KnockBackColorFrame) = (Self(KnockBackColorFrame).Int() + 1) % Global(KnockBackColorFrames).Int();
    StandStill(*this);
  } else if (state == kRecovering) {
    StandStill(*this);
  }
}

BW_OBJECT_EVENT(oBoss_Dozazid, Alarm, 0) {
  Self(Sound) = Call(audio_play_sound, Snd(sndCrawl), 1, true);
  Self(alarm)[1] = 30;
  Call(Enemy_UpdateState, kCrawling);
}

// Never repeats the current turn: a turning head goes straight or reverses, a straight one turns
// left or right. From 1 the choice is -1 or 0, from 0 it is -1 or 1.
BW_OBJECT_EVENT(oBoss_Dozazid, Alarm, 1) {
  if (Self(DirV) != 0) Self(DirV) = Call(choose, -Self(DirV).Real(), 0);
  else Self(DirV) = Call(choose, -1, 1);
  Self(alarm)[1] = Call(irandom_range, 20, 60);
}

BW_OBJECT_EVENT(oBoss_Dozazid, Alarm, 2) {
  Self(State) = kRecovering;
  Self(KnockBackColorFrame) = 0;
  Self(alarm)[3] = 32;
}

BW_OBJECT_EVENT(oBoss_Dozazid, Alarm, 3) {
  Self(State) = kCrawling;
  const Value hero(asset::oTavin);
  const Value toHero = Call(point_direction, Self(x).Get(), Self(y).Get(), Member(hero, x).Get(), Member(hero, y).Get());
  // Picks the shorter way round: with the hero at 350 degrees and Dir at 10 the difference is -20,
  // so DirV becomes -1. It is chosen once and kept until Crawl sights the hero or alarm 6 runs
  // out.
  Self(DirV) = Call(sign, Call(angle_difference, toHero, Self(Dir).Get()));
  Self(EyeA) = Self(Dir).Get();
  Self(HuntTavin) = true;
  // A random turn would break off the hunt, so alarm 1 stays off. The 90 steps of alarm 6 allow
  // 450 degrees of turning, more than a full circle.
  Self(alarm)[1] = -1;
  Self(alarm)[6] = 90;
  if (Self(Energy) <= Self(LowEnergy).Get()) Self(SpeedIndex) = 1;
}

BW_OBJECT_EVENT(oBoss_Dozazid, Alarm, 4) { Self(sprite_index) = Value::Asset(ASSET_SPRITE, sprHead); }

// Each firing bursts the rearmost section still alive and returns. The tail is destroyed by the
// killing hit itself, so the first burst is the small section; the head's own bursts begin once no
// section is left.
BW_OBJECT_EVENT(oBoss_Dozazid, Alarm, 5) {
  for (int i = kSections - 1; i >= 0; --i) {
    const Value section = Self(BodyInst)[i];
    if (!Call(instance_exists, section).Truthy()) continue;
    Explode(*this, Member(section, x).Get(), Member(section, y).Get());
    Call(instance_destroy, section);
    // After the foremost section comes a longer break of 60 steps before the head starts to burst.
    Self(alarm)[5] = i != 0 ? 20 : 60;
    return;
  }
  if (!(Self(FinalExplosions) > 0)) return;
  Explode(*this, Self(x) + Call(irandom_range, -12, 12), Self(y) + Call(irandom_range, -12, 12));
  // The counter is still undiminished here, so of the eight bursts the seventh, at a count of 2,
  // hides the head.
  if (Self(FinalExplosions) <= 2) Self(ShowHead) = false;
  Self(FinalExplosions) = Self(FinalExplosions) - 1;
  if (Self(FinalExplosions) != 0) {
    Self(alarm)[5] = 10;
  } else {
    Self(alarm)[7] = 20;
    // Reached once, when the last burst brings the counter to 0, so the kill is counted a single
    // time.
    Call(Curse_CheckTask, 0);
    Global(StatsToAdd)[3] = Global(StatsToAdd)[3].Get() + Value(1);
  }
}

BW_OBJECT_EVENT(oBoss_Dozazid, Alarm, 6) {
  Self(HuntTavin) = false;
  Self(DirV) = 0;
  Self(alarm)[1] = Call(irandom_range, 20, 60);
}

// The sections read the head's state to draw themselves, so the head goes last, when they have all
// burst.
BW_OBJECT_EVENT(oBoss_Dozazid, Alarm, 7) {
  Call(instance_create_layer, Self(x).Get(), Self(y).Get(), "System", oBossHeartCrystal);
  Call(instance_destroy, Self(id).Get());
}

BW_OBJECT_EVENT(oBoss_Dozazid, Draw, 0) {
  // Leaves before the shader is set, so no shader_reset is owed.
  if (!Self(ShowHead).Truthy()) return;
  Call(Dozazid_PixelRender);
  Call(draw_self);
  // The eyes sit 16 pixels from the centre, 20 degrees to either side of the heading. While
  // crawling each is turned to its own angle; otherwise both share the spinning EyeA.
  const double a1 = Self(Dir).Real() + 20, a2 = Self(Dir).Real() - 20;
  const bool crawling = Self(State) == kCrawling;
  const Value eye = Value::Asset(ASSET_SPRITE, sprEye);
  for (double a : {a1, a2}) {
    const Value angle = crawling ? Value(a) : Self(EyeA).Get();
    Call(draw_sprite_ext, eye, 0, Self(x) + Call(lengthdir_x, 16, a), Self(y) + Call(lengthdir_y, 16, a), 1, 1, angle,
         0xFFFFFF, 1);
  }
  Call(shader_reset);
}

}  // namespace bw::game::dozazid
