// `oBoss_Dozazid_Tail`, the great worm's tail and its weak point: a weapon hit the framework
// registers on it while the head crawls costs the head energy and stuns it; the killing hit starts
// the head's death sequence and the tail vanishes at once. Hidden under the head or a large
// section it takes no damage.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::dozazid_tail {

BW_VAR(State);
BW_VAR(Paused);
BW_VAR(LastImageSpeed);
BW_VAR(KnockBackEnabled);
BW_VAR(LargeBodyCollision);
BW_VAR(Hit_Started);
BW_VAR(Hit_TavinWeaponClass);
BW_VAR(Energy);
BW_VAR(EnergyIndex);
BW_VAR(TavinSwordDamage);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackColors);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(place_meeting);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(ATTACK);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {

constexpr int oBoss_Dozazid_BodyL = 36, oBoss_Dozazid = 39, oLastKillCleared = 47;
constexpr int sndKilled = 61, sndHit = 62, sndCrawl = 123;
constexpr int kCrawling = 3, kRecoiling = 12, kBeaten = 19, kHeroFallingOverEdge = 23, kHeroFalling = 22;

bool Held(const Value& state) {
  for (int s : {10, 11, 13, 15, 16, 17})
    if (state == s) return true;
  return false;
}

// Whether a weapon hit of this class harms the head, and the energy it costs.
bool Harms(RoutineFrame& f, const Value& head, double* damage) {
  const Value cls = f.Self(Hit_TavinWeaponClass);
  if (cls == 0) {
    *damage = f.Global(TavinSwordDamage)[f.Call(ATTACK).Int()][RoutineFrame::Member(head, EnergyIndex).Int()].Real();
    return true;
  }
  *damage = cls == 2 ? 1.5 : 2;
  if (cls == 2) return true;
  // Other classes, such as 1, 3 and 5, return false although *damage already holds 2, so the
  // caller may use the amount only after a true result.
  for (int c : {6, 7, 9, 10})
    if (cls == c) return true;
  return false;
}

}  // namespace

BW_OBJECT_EVENT(oBoss_Dozazid_Tail, Create, 0) {
  Call(event_inherited);
  Call(ObjSetImageSpeed, Self(image_speed).Get());
  Self(visible) = true;
  Self(KnockBackEnabled) = false;
  Self(LargeBodyCollision) = false;
}

BW_OBJECT_EVENT(oBoss_Dozazid_Tail, Step, 0) {
  Call(event_inherited);
  if (!Global(Paused).Truthy() && !Held(Self(State).Get())) {
    Self(image_speed) = Self(LastImageSpeed).Get();
  } else {
    Self(image_speed) = 0;
    // Keeps the alarms from running down during a pause or a held state.
    Call(ObjIncAlarms);
  }
}

// An end step runs after the normal steps, so the head has already laid the tail on its new track
// point and the cover test uses this step's positions.
BW_OBJECT_EVENT(oBoss_Dozazid_Tail, Step, 2) {
  // The small section is not tested: lying under it does not protect the tail.
  Self(LargeBodyCollision) = Call(place_meeting, Self(x).Get(), Self(y).Get(), oBoss_Dozazid).Truthy() ||
                             Call(place_meeting, Self(x).Get(), Self(y).Get(), oBoss_Dozazid_BodyL).Truthy();
  const Value heroState = Member(Value(asset::oTavin), State);
  const Value head(oBoss_Dozazid);
  // Hits count only while the head crawls. The first one moves the head to another state, so the
  // same blow cannot cost energy again on the following steps, nor can a new one during the recoil
  // and the recovery.
  if (heroState == kHeroFallingOverEdge || heroState == kHeroFalling || Member(head, State) != kCrawling) return;
  if (!Self(Hit_Started).Truthy() || Self(LargeBodyCollision).Truthy()) return;
  double damage = 0;
  if (!Harms(*this, head, &damage)) return;
  Member(head, Energy) = Member(head, Energy) - damage;
  // A remainder of 0.05 or less counts as dead, so a trace left by fractional costs cannot keep
  // the worm alive.
  if (Member(head, Energy) <= 0.05) {
    Member(head, Energy) = 0;
    Member(head, State) = kBeaten;
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndKilled), 1, false);
    Call(audio_stop_sound, Value::Asset(ASSET_SOUND, sndCrawl));
    for (With w(*this, Value(oLastKillCleared)); w.Next();) Call(instance_destroy);
    // Destroying the tail does not end its running event, so the alarm below is still set. It
    // gives 120 steps before the head's first burst, and the head then skips the missing tail.
    Call(instance_destroy);
    Member(head, alarm)[5] = 120;
  } else {
    Member(head, State) = kRecoiling;
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndHit), 1, false);
    // Ends the recoil after 30 steps through the head's alarm 2, which leads on to the recovery.
    Member(head, alarm)[2] = 30;
  }
}

BW_OBJECT_EVENT(oBoss_Dozazid_Tail, Draw, 0) {
  const Value head(oBoss_Dozazid);
  // The tail flashes in step with the other parts by the head's colour frame, but has no red tint
  // at low energy.
  const bool flash = Member(head, State) == kRecoiling || Member(head, State) == kBeaten;
  Call(PixelRender_Dim, true, true, false, -4, 0, flash,
       Global(KnockBackColors)[Member(head, KnockBackColorFrame).Int()].Get(), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::dozazid_tail
