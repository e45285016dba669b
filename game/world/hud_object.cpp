// The HUD object `oHUD`: its state and layout at creation, and once per step (End Step) the game's
// state turned into what its Draw shows: health and magic counted up with their ticks, pending
// rupees moved into the purse, the low-health flash, the level-name banner's fade, the counters'
// texts and colours, whether the map and compass show, the global `MapHidden`, and the hint a
// working pendant 5 places in a room with a secret.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::hud_object {

using asset::oCamera;
using asset::oDialogueBox;
using asset::oDoor;
using asset::oHUD;
using asset::oPendantAlert;
using asset::oTavin;

BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_VAR(MainAlpha);
BW_VAR(HUD_Left);
BW_VAR(HUD_Right);
BW_VAR(AddHealth);
BW_VAR(AddHealthSoundCounter);
BW_VAR(AddMagic);
BW_VAR(AddMagicSoundCounter);
BW_VAR(AddRupees);
BW_VAR(AddRupeesCount);
BW_VAR(HealthLowPulse);
BW_VAR(HealthLowPulseDir);
BW_VAR(HealthLowPulseColor);
BW_VAR(RupeesStr);
BW_VAR(BossesDefeated);
BW_VAR(ShowCrystals);
BW_VAR(ShowLevelName);
BW_VAR(ShowLevelName_Alpha);
BW_VAR(ShowLevelName_FadeDir);
BW_VAR(ShowLevelName_Pause);
BW_VAR(CheckPendentSecret);
BW_VAR(MagicW);
BW_VAR(AttackColor);
BW_VAR(DefenseColor);
BW_VAR(ArrowsColor);
BW_VAR(BombsColor);
BW_VAR(MapOwned);
BW_VAR(CompassOwned);
BW_VAR(DirectionPendant);
BW_VAR(DrawMap);
BW_VAR(DrawCompass);
BW_VAR(MapHidden);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Secret);
BW_VAR(CurrentRoomIndex);
BW_VAR(RoomIndex);
BW_VAR(Status);
BW_VAR(SecretType);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(AttackPoints);
BW_VAR(DefensePoints);
BW_VAR(StandingOnMap);
BW_VAR(StandingOnCompass);
BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_Rupees);
BW_VAR(Challenges);

BW_FUNCTION(HUD_SetPositions);
BW_FUNCTION(ScoreText);
BW_FUNCTION(HealthCheckSound);
BW_FUNCTION(Pendant_Check);
BW_FUNCTION(Curse_Check);
BW_FUNCTION(Inventory_MaxAmount);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(make_colour_rgb);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(audio_is_playing);

namespace {
constexpr int kSideLeft = 3;
constexpr int kHealthTick = 102, kMagicTick = 120, kRupeeSound = 143;
constexpr int kColourGold = 51448, kColourRed = 192;  // (248, 200, 0) and (192, 0, 0)
constexpr int kMagicFull = 64;
constexpr int kClassArrows = 1, kClassBombs = 5, kClassCompass = 10, kClassMagic = 26, kClassMap = 28,
              kClassRupees = 40;
constexpr int kCurseMapHidden = 11;
constexpr int kChallengeMaxRupees = 5;
}  // namespace

BW_OBJECT_EVENT(oHUD, Create, 0) {
  Self(MainAlpha) = 1;
  Self(HUD_Left) = -400;
  Self(HUD_Right) = -72;
  Self(AddHealth) = 0;
  Self(AddHealthSoundCounter) = 0;
  Self(AddMagic) = 0;
  Self(AddMagicSoundCounter) = 0;
  Self(AddRupees) = 0;
  Self(AddRupeesCount) = 0;
  Self(HealthLowPulse) = 0;
  Self(HealthLowPulseDir) = 0;
  Self(HealthLowPulseColor) = c_white;
  Self(RupeesStr) = "";
  Self(BossesDefeated) = 0;
  Self(ShowCrystals) = true;
  Self(ShowLevelName) = false;
  Self(ShowLevelName_Alpha) = -3;
  Self(ShowLevelName_FadeDir) = 1;
  Self(ShowLevelName_Pause) = false;
  Self(CheckPendentSecret) = false;
  Call(HUD_SetPositions, kSideLeft);
}

// The banner's hold is over: fade it out.
BW_OBJECT_EVENT(oHUD, Alarm, 0) {
  Self(ShowLevelName_FadeDir) = -1;
  Self(ShowLevelName_Pause) = false;
}

// Alarms 1 and 2 are the two-step pauses between the count-up ticks; the runner counts an alarm
// down only for an object with an event for it, so these have one with nothing to do.
BW_OBJECT_EVENT(oHUD, Alarm, 1) {}
BW_OBJECT_EVENT(oHUD, Alarm, 2) {}

BW_OBJECT_EVENT(oHUD, Step, 2) {
  Call(HealthCheckSound);

  // Low-health flash: to pure red in 14 steps, back to white in 14.
  if (Self(HealthLowPulseDir) != 0) {
    Self(HealthLowPulse) += Self(HealthLowPulseDir) * Value(0.075);
    if (Self(HealthLowPulse) >= 1) {
      Self(HealthLowPulse) = 1;
      Self(HealthLowPulseDir) = -1;
    }
    if (Self(HealthLowPulse) <= 0) {
      Self(HealthLowPulse) = 0;
      Self(HealthLowPulseDir) = 0;
    }
    const double v = std::trunc((1 - Self(HealthLowPulse).Real()) * 255);
    Self(HealthLowPulseColor) = Call(make_colour_rgb, 255, v, v);
  }

  // A working pendant 5 shows a hint in a room with a secret; it waits while a box is open.
  if (Self(CheckPendentSecret).Truthy() && !Call(instance_exists, oDialogueBox).Truthy()) {
    const Value room = Member(Global(Level), Rooms)[Global(CurrentRoomIndex).Int()];
    if (Call(Pendant_Check, 5).Truthy() && Member(room, Secret) == -1) {
      bool found = false;
      for (With w(*this, Value(oDoor)); w.Next();) {
        if (Self(RoomIndex) == Global(CurrentRoomIndex) && (Self(Status) == 8 || Self(SecretType) == 2)) {
          found = true;
          break;
        }
      }
      if (found) {
        const Value hint = Call(instance_create_layer, Member(oCamera, X) + Value(100), Member(oCamera, Y) + Value(64),
                                "System", oPendantAlert);
        Member(hint, image_index) = 5;
      }
    }
    Self(CheckPendentSecret) = false;
  }

  const Value itemData = Member(Global(Inventory), ItemData).Get();
  const Value purse = itemData[kClassRupees];

  // Health counted up a quarter heart every second step, a tick per whole heart.
  if (Self(AddHealth) > 0 && Self(alarm)[1] <= 0) {
    if (Self(AddHealthSoundCounter) == 0) Call(audio_play_sound, kHealthTick, 1, false);
    Self(AddHealthSoundCounter) = std::fmod(Self(AddHealthSoundCounter).Real() + 1, 4);
    Self(AddHealth) -= 0.25;
    if (Self(AddHealth) <= 0) {
      Self(AddHealth) = 0;
      Self(AddHealthSoundCounter) = 0;
    } else {
      Self(alarm)[1] = 2;
    }
  }

  // Magic counted up a unit every second step.
  if (Self(AddMagic) > 0) {
    if (Member(itemData[kClassMagic], Amount) - Self(AddMagic).Get() == kMagicFull) {
      Self(AddMagic) = 0;
      Self(AddMagicSoundCounter) = 0;
    } else if (Self(alarm)[2] <= 0) {
      if (Self(AddMagicSoundCounter) == 0) {
        Call(audio_stop_sound, kMagicTick);
        Call(audio_play_sound, kMagicTick, 1, false);
      }
      Self(AddMagicSoundCounter) = std::fmod(Self(AddMagicSoundCounter).Real() + 1, 4);
      Self(AddMagic) -= 1;
      if (Self(AddMagic) == 0)
        Self(AddMagicSoundCounter) = 0;
      else
        Self(alarm)[2] = 2;
    }
  }

  // Pending rupees moved into (or out of) the purse, faster while many are pending.
  if (Self(AddRupees) != 0) {
    const double pending = Self(AddRupees).Real();
    const double s = pending > 0 ? 1 : -1, m = std::fabs(pending);
    const double amount = m >= 500 ? s * 20 : m >= 100 ? s * 5 : s;
    Self(AddRupees) -= amount;
    if (!Call(audio_is_playing, kRupeeSound).Truthy()) {
      Call(audio_play_sound, kRupeeSound, 1, false);
    } else {
      Self(AddRupeesCount) += 1;
      if (Self(AddRupeesCount) >= 10) {
        Call(audio_play_sound, kRupeeSound, 1, false);
        Self(AddRupeesCount) = 0;
      }
    }
    Member(purse, Amount) = std::max(Member(purse, Amount).Real() + amount, 0.0);
    const auto stopTransfer = [&] {
      for (With w(*this, Value(oHUD)); w.Next();) {
        Self(AddRupees) = 0;
        Self(AddRupeesCount) = 0;
      }
    };
    if (Member(purse, Amount) == 0) stopTransfer();
    const Value cap = Global(ChallengeMaxArray_Rupees)[Global(ChallengeOptions)[kChallengeMaxRupees].Int()];
    if (cap != -1 && Member(purse, Amount) >= cap) {
      Member(purse, Amount) = cap;
      stopTransfer();
    }
  }

  // The level-name banner: fade in, hold for alarm 0, fade out.
  if (Self(ShowLevelName).Truthy()) {
    Self(ShowLevelName_Alpha) += Self(ShowLevelName_FadeDir) * Value(0.05);
    if (Self(ShowLevelName_FadeDir) == 1 && Self(ShowLevelName_Alpha) >= 1) {
      Self(ShowLevelName_Alpha) = 1;
      if (!Self(ShowLevelName_Pause).Truthy()) {
        Self(alarm)[0] = 120;
        Self(ShowLevelName_Pause) = true;
      }
    }
    if (Self(ShowLevelName_FadeDir) == -1 && Self(ShowLevelName_Alpha) <= 0) {
      Self(ShowLevelName_Alpha) = -3;
      Self(ShowLevelName_FadeDir) = 1;
      Self(ShowLevelName) = false;
    }
  }

  Self(MagicW) = Member(itemData[kClassMagic], Amount) - Self(AddMagic).Get();
  Self(RupeesStr) = Call(ScoreText, Member(purse, Amount).Get(), 4);
  Self(AttackColor) = Member(oTavin, AttackPoints) == 8 ? kColourGold : c_white;
  Self(DefenseColor) = Member(oTavin, DefensePoints) == 8 ? kColourGold : c_white;
  Self(ArrowsColor) =
      Member(itemData[kClassArrows], Amount)[0] == Call(Inventory_MaxAmount, kClassArrows) ? kColourRed : c_white;
  Self(BombsColor) =
      Member(itemData[kClassBombs], Amount)[0] == Call(Inventory_MaxAmount, kClassBombs) ? kColourRed : c_white;
  Global(MapHidden) = Call(Curse_Check, kCurseMapHidden).Truthy() || Global(Challenges)[0].Truthy();
  Self(MapOwned) = Member(itemData[kClassMap], Owns)[0].Truthy() || Member(oTavin, StandingOnMap).Truthy();
  Self(CompassOwned) = Member(itemData[kClassCompass], Owns)[0].Truthy() || Member(oTavin, StandingOnCompass).Truthy();
  Self(DirectionPendant) = Call(Pendant_Check, 4);
  Self(DrawMap) = Self(MapOwned).Truthy() || Self(DirectionPendant).Truthy();
  Self(DrawCompass) = Self(CompassOwned).Truthy() || Self(DirectionPendant).Truthy();
}

}  // namespace bw::game::hud_object
