// What a landed hit does to the enemy: an ordinary hit knocks it back with damage (a frozen enemy
// shatters instead and is gone on the spot), a push-back only moves it away, and an electrified
// enemy turns the hit against the hero.

#include <cmath>

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_hit_reactions {

// Changes the calling enemy's own variables and then hands it to Enemy_UpdateState, which receives
// state 10, 11 or 14. LandHit picks the script from the hit's effect, and Hit_DirX and Hit_DirY
// must be set beforehand because both kinds of push scale them into vx and vy. A frozen enemy
// leaves this path early: it breaks into shards and is destroyed with no state change.
BW_VAR(State);
BW_VAR(UnStunWhenHit);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackTimeLen);
BW_VAR(KnockBackTime);
BW_VAR(KnockBackEnabled);
BW_VAR(KnockBackV);
BW_VAR(KnockBackIgnoreZRule);
BW_VAR(Hit_DirX);
BW_VAR(Hit_DirY);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(Energy);
BW_VAR(Hit_Stun);
BW_VAR(Hit_PlaySound);
BW_VAR(Hit_Sound);
BW_VAR(PushbackTimeLen);
BW_VAR(PushbackTime);
BW_VAR(PushbackV);
BW_VAR(Hit_AllowedTimer);
BW_VAR(FloorLevel);
BW_VAR(y_base);
BW_VAR(Dir);
BW_VAR(W);
BW_VAR(H);
BW_VAR(ItemHolding);
BW_VAR(Size);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_Destroy);
BW_FUNCTION(Enemy_DestroySpawnItem);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(ShockTavin);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(sprite_get_width);
BW_FUNCTION(sprite_get_height);
BW_FUNCTION(sprite_get_xoffset);
BW_FUNCTION(sprite_get_yoffset);
BW_FUNCTION(irandom_range);

namespace {

// LandHit puts an enemy into state 15 for effect -7, and Enemy_CheckHit tests for state 10, so
// these numbers must stay in step with that code.
constexpr int kKnockedBack = 10, kPushedBack = 11, kShocking = 14, kFrozen = 15;
constexpr int oShard = 152, oPuffSmall = 251;
constexpr int sndShatter = 134;

// A cell of an obstacle laid out in 16-pixel cells: three to five pieces and a puff.
void ShatterCell(RoutineFrame& f, const Value& layerName, const Value& px, const Value& py) {
  // Drawn once before the loop, so the bound stays fixed while the pieces are made.
  const int k = f.Call(irandom_range, 3, 5).Int();
  for (int i = 0; i < k; ++i) {
    // The struct's values are in place before the shard's create event runs, so it starts on the
    // enemy's floor and at its height.
    Value init = RoutineFrame::NewStruct();
    RoutineFrame::Member(init, FloorLevel) = f.Self(FloorLevel).Get();
    RoutineFrame::Member(init, z) = f.Self(z).Get();
    f.Call(instance_create_layer, px, py, layerName, oShard, init);
  }
  f.Call(instance_create_layer, px, py, f.Self(layer).Get(), oPuffSmall);
}

void Shatter(RoutineFrame& f) {
  const Value layerName = Value("ObjsHigher_") + f.Call(GetFloorLevelString, f.Self(FloorLevel).Get());
  const Value obj = f.Self(object_index);
  // Object 89 throws no shards or puff here but still gets the sound, the destruction and the item
  // drop below.
  if (obj == 89) {
  } else if (obj == 113) {
    if (f.Self(Dir) == 2) {
      // A partial cell counts as a whole one: W of 40 gives 2.5, so i runs 0, 1, 2 and three cells
      // break.
      for (int i = 0; i < f.Self(W).Real() / 16; ++i)
        ShatterCell(f, layerName, f.Self(x) + 16 * i, f.Self(y_base) + 8);
    } else if (f.Self(Dir) == 1) {
      for (int i = 0; i < f.Self(H).Real() / 16; ++i)
        ShatterCell(f, layerName, f.Self(x) + 8, f.Self(y_base) + 16 * i);
    }
  } else {
    const Value spr = f.Self(sprite_index);
    const double w = f.Call(sprite_get_width, spr).Real(), h = f.Call(sprite_get_height, spr).Real();
    // The shard count grows with sprite area, rounded up: 16 by 16 is 256 / 28 = 9.14, so 10
    // shards.
    const int n = int(std::ceil(w * h / 28));
    for (int i = 0; i < n; ++i) {
      Value init = RoutineFrame::NewStruct();
      RoutineFrame::Member(init, FloorLevel) = f.Self(FloorLevel).Get();
      RoutineFrame::Member(init, z) = f.Self(z).Get();
      f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y_base).Get(), layerName, oShard, init);
    }
    // Subtracting the sprite's origin offset gives its left and top edge, and half the size then
    // leads to its middle, wherever the origin lies.
    f.Call(instance_create_layer, f.Self(x) - f.Call(sprite_get_xoffset, spr) + w / 2,
           f.Self(y) - f.Call(sprite_get_yoffset, spr) + h / 2, f.Self(layer).Get(), oPuffSmall);
  }
  f.Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, sndShatter), Value(), Value());
  f.Call(Enemy_Destroy);
  // ItemHolding and Size are read after Enemy_Destroy, so they must outlive that call. A value of
  // -1 means there is no item to spawn.
  if (f.Self(ItemHolding) != -1)
    f.Call(Enemy_DestroySpawnItem, f.Self(ItemHolding).Get(), f.Self(Size).Get(), Value(), Value());
}

}  // namespace

BW_SCRIPT(Enemy_Hit_KnockBack) {
  // This must come first: a shattered enemy takes no energy loss, stun or state change, whatever
  // the arguments.
  if (Self(State) == kFrozen) {
    Shatter(*this);
    return;
  }
  if (Self(UnStunWhenHit).Truthy()) Self(UnStunWhenHit) = false;
  Self(KnockBackColorFrame) = 0;
  Self(KnockBackTime) = Self(KnockBackTimeLen).Get();
  if (Self(KnockBackEnabled).Truthy()) {
    Self(vx) = Self(Hit_DirX) * Self(KnockBackV);
    Self(vy) = Self(Hit_DirY) * Self(KnockBackV);
    // Forces vz to zero or below: 3 becomes -3, and -3 stays.
    if (!Self(KnockBackIgnoreZRule).Truthy()) Self(vz) = -std::fabs(Self(vz).Real());
  }
  // Energy is lost even when KnockBackEnabled is off, and it isn't clamped: 2 off 0.5 leaves -1.5.
  Self(Energy) = Self(Energy) - Arg(1);
  Self(Hit_Stun) = Arg(0);
  // A hit sound that is still playing is not started again, so quick hits don't stack it.
  if (Self(Hit_PlaySound).Truthy() && !Call(audio_is_playing, Self(Hit_Sound).Get()).Truthy())
    Call(audio_play_sound, Self(Hit_Sound).Get(), 1, false);
  Call(Enemy_UpdateState, kKnockedBack, Value());
}

BW_SCRIPT(Enemy_Hit_PushBack) {
  Self(PushbackTime) = Self(PushbackTimeLen).Get();
  // Arg(0) is the weapon class LandHit passes on; class 5 pushes at 4 instead of 3.
  if (Arg(0) == 5) {
    Self(PushbackTimeLen) = 15;
    Self(PushbackV) = 4;
  } else {
    Self(PushbackTimeLen) = 10;
    Self(PushbackV) = 3;
  }
  Self(vx) = Self(Hit_DirX) * Self(PushbackV);
  Self(vy) = Self(Hit_DirY) * Self(PushbackV);
  Call(Enemy_UpdateState, kPushedBack, Value());
}

BW_SCRIPT(Enemy_Hit_ShockTavin) {
  Call(Enemy_UpdateState, kShocking, Value());
  Call(ShockTavin, Other(id).Get(), true);
  // Set after the state change, so the 20 stands whatever Enemy_UpdateState did to the timer.
  Self(Hit_AllowedTimer) = 20;
}

}  // namespace bw::game::enemy_hit_reactions
