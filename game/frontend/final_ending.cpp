// oSorvane_End: the ending after the final boss. The run's statistics (the win and the best time
// among them) are saved at once; then the defeat music, a slow fade to black, the hero holding
// up his prize with the closing texts and the total time over the ending music, and after a long
// pause any of the action verbs fades picture and music out and returns to the title.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::final_ending {

BW_FUNCTION(User_SaveStats);
BW_FUNCTION(Time_Str);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(input_check);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_text);

BW_BUILTIN_VAR(alarm);
BW_VAR(DefeatMusic);
BW_VAR(Blackout);
BW_VAR(BlackoutFade);
BW_VAR(EndGraphics);
BW_VAR(EndGraphicsFade);
BW_VAR(AllowExit);
BW_VAR(Exiting);
BW_VAR(ExitFade);
BW_VAR(MusicID);
BW_VAR(QuitTo);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(W_2);
BW_VAR(H_2);
BW_VAR(TavinSpr_HoldingItem2);
BW_VAR(MenuFont);
BW_VAR(Time_PlayingTotalEnd);

using asset::oCamera;
using asset::oQuit;

constexpr int32_t kDefeatMusic = 0, kEndingMusic = 18;
constexpr int32_t kHeldItemSprite = 776;
constexpr int kBlack = 0, kWhite = 16777215, kCentre = 1;
// The verbs that leave the ending, tested in this order.
constexpr const char* kExitVerbs[] = {"menu_access", "sword", "action", "item", "inventory", "map"};

BW_OBJECT_EVENT(oSorvane_End, Create, 0) {
  Self(DefeatMusic) = -4;
  Self(Blackout) = false;
  Self(BlackoutFade) = 0;
  Self(EndGraphics) = false;
  Self(EndGraphicsFade) = 1;
  Self(AllowExit) = false;
  Self(Exiting) = false;
  Self(ExitFade) = 0;
  Self(MusicID) = -4;
  Self(alarm)[0] = 30;
  Self(alarm)[1] = 350;
  Call(User_SaveStats);
}

BW_OBJECT_EVENT(oSorvane_End, Alarm, 0) {
  Self(DefeatMusic) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kDefeatMusic), 1, false);
}

BW_OBJECT_EVENT(oSorvane_End, Alarm, 1) { Self(Blackout) = true; }

BW_OBJECT_EVENT(oSorvane_End, Alarm, 2) {
  Self(MusicID) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kEndingMusic), 1, false);
  Self(EndGraphics) = true;
  Self(alarm)[3] = 1000;
}

BW_OBJECT_EVENT(oSorvane_End, Alarm, 3) { Self(AllowExit) = true; }

BW_OBJECT_EVENT(oSorvane_End, Step, 0) {
  if (Self(Exiting).Truthy()) {
    Self(ExitFade) += 0.01;
    Call(audio_sound_gain, Self(MusicID), Value(1) - Self(ExitFade), 0);
    if (Self(ExitFade) >= Value(1)) {
      Value vars = NewStruct();
      Member(vars, QuitTo) = 1;
      Call(instance_create_layer, 0, 0, "System", oQuit, vars);
    }
    return;
  }
  if (Self(Blackout).Truthy()) {
    Self(BlackoutFade) += 0.0045;
    if (Self(BlackoutFade) >= Value(1)) {
      Self(BlackoutFade) = 1;
      Self(Blackout) = false;
      Self(alarm)[2] = 40;
    }
  }
  if (Self(EndGraphics).Truthy()) {
    Self(EndGraphicsFade) -= 0.05;
    if (Self(EndGraphicsFade) <= Value(0)) Self(EndGraphicsFade) = 0;
  }
  if (Self(AllowExit).Truthy()) {
    for (const char* verb : kExitVerbs) {
      if (Call(input_check, verb).Truthy()) {
        Self(Exiting) = true;
        break;
      }
    }
  }
}

// A filled black cover over the camera's view.
void Cover(RoutineFrame& f, const Value& alpha) {
  f.Call(draw_set_alpha, alpha);
  f.Call(draw_set_colour, kBlack);
  f.Call(draw_rectangle, RoutineFrame::Member(oCamera, X), RoutineFrame::Member(oCamera, Y),
         RoutineFrame::Member(oCamera, X2), RoutineFrame::Member(oCamera, Y2), false);
}

BW_OBJECT_EVENT(oSorvane_End, Draw, 0) {
  Cover(*this, Self(BlackoutFade));
  Call(draw_set_alpha, 1);
  Call(draw_set_colour, kWhite);
  if (Self(EndGraphics).Truthy()) {
    const Value x = Member(oCamera, X), y = Member(oCamera, Y);
    const Value cx = x + Member(oCamera, W_2) - Value(1), cy = y + Member(oCamera, H_2) - Value(1);
    Call(draw_sprite, Global(TavinSpr_HoldingItem2), 0, cx, cy);
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, kHeldItemSprite), 0, cx, cy - Value(19));
    Call(draw_set_font, Global(MenuFont));
    Call(draw_set_halign, kCentre);
    const Value tx = x + Value(128);
    Call(draw_text, tx, y + Value(24), "Thanks Tavin, you're");
    Call(draw_text, tx, y + Value(40), "the hero of Caldmoor.");
    Call(draw_text, tx, y + Value(120), "Finally,");
    Call(draw_text, tx, y + Value(136), "peace returns to Caldmoor.");
    Call(draw_text, tx, y + Value(152), "The End.");
    Call(draw_text, tx, y + Value(184), Value("Total time: ") + Call(Time_Str, Global(Time_PlayingTotalEnd)));
    Cover(*this, Self(EndGraphicsFade));
  }
  if (Self(Exiting).Truthy()) Cover(*this, Self(ExitFade));
  Call(draw_set_alpha, 1);
  Call(draw_set_colour, kWhite);
}

}  // namespace bw::game::final_ending
