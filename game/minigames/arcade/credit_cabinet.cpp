// `oArcade`: the coin-credit cabinet, parent of the platformer and the maze shooter. Coins become
// credits, a credit starts a game, "menu_access" leaves during play or after it, and it gives the
// two games the standard cabinet look in the dungeon. Credits stay on the cabinet between visits.

#include "game/core/routine.h"
#include "game/minigames/arcade/arcade_coins.h"
#include "game/minigames/arcade/arcade_states.h"
#include "runner/main/asset_ids.h"

namespace bw::game::credit_cabinet {

using arcade::Coins;

BW_VAR(Credits);
BW_VAR(CreditsFlash);
BW_VAR(State);
BW_VAR(MiniScreen_Sprite);
BW_VAR(MiniScreen_SpriteIndex);
BW_VAR(MiniScreenX);
BW_VAR(MiniScreenY);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(input_clear_momentary);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

constexpr int kFlashDelay = 20;
constexpr int kCoinSound = 54;
constexpr int kRefusedSound = 94;

bool Pressed(RoutineFrame& f, const char* verb) { return f.Call(input_check_pressed, verb, Value(), Value()).Truthy(); }

BW_OBJECT_EVENT(oArcade, Create, 0) {
  Call(event_inherited);
  Self(Credits) = 0;
  Self(CreditsFlash) = true;
  Self(alarm)[1] = kFlashDelay;
}

BW_OBJECT_EVENT(oArcade, Alarm, 1) {
  Self(CreditsFlash) = !Self(CreditsFlash).Truthy();
  Self(alarm)[1] = kFlashDelay;
}

BW_OBJECT_EVENT(oArcade, Step, 1) {
  Call(event_inherited);
  const Value state = Self(State);
  if (state == arcade::kReady) {
    // Either key, or both at once, pays one coin.
    const bool item = Pressed(*this, "item");
    const bool sword = Pressed(*this, "sword");
    if (item || sword) {
      if (Coins(*this) > 0) {
        Self(Credits) += 1;
        Coins(*this) -= 1;
        Call(audio_play_sound, Value::Asset(ASSET_SOUND, kCoinSound), 1, false);
      } else {
        Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kRefusedSound));
      }
    }
    if (Self(Credits) > 0 && Pressed(*this, "inventory")) {
      Self(Credits) -= 1;
      Self(State) = arcade::kStart;
    }
  } else if (state == arcade::kPlaying || state == arcade::kReleased) {
    if (Pressed(*this, "menu_access")) {
      Call(input_clear_momentary, true);
      Self(State) = arcade::kExit;
    }
  }
}

BW_OBJECT_EVENT(oArcade, Step, 2) { Call(event_inherited); }

BW_OBJECT_EVENT(oArcade, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(draw_sprite, Self(MiniScreen_Sprite).Get(), Self(MiniScreen_SpriteIndex).Get(), Self(MiniScreenX).Get(),
       Self(MiniScreenY).Get());
  Call(shader_reset);
}

}  // namespace bw::game::credit_cabinet
