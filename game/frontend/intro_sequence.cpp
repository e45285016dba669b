// The intro: the first level is the approach to the castle at night in a storm. The scene fades
// the view in from black while the hero walks in, keeps rain, splashes and leaves falling across
// the view, flashes lightning at random, tints the night blue, closes the way back behind the hero
// with a wall, and says once that the game cannot be won when the last bomb is gone and the castle
// door is still shut. It forces the lighting on while it lasts and gives the player's preference
// back when the hero has entered the castle.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::intro_sequence {

BW_VAR(GLighting);
BW_VAR(GlobalLighting);
BW_VAR(State);
BW_VAR(DarkScreenAlpha);
BW_VAR(DrawDarkScreen);
BW_VAR(CreatedWall);
BW_VAR(Setup);
BW_VAR(NoMoreBombs);
BW_VAR(NoMoreBombsText);
BW_VAR(RainSound);
BW_VAR(ShowLevelName);
BW_VAR(Castle_EntranceWallInst);
BW_VAR(Opened);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(ChallengeOptions);
BW_VAR(ShowRed);
BW_VAR(Falling);
BW_VAR(FadeToGameOver);
BW_VAR(GameOver);
BW_VAR(ShowMenu);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X2);
BW_VAR(Y2);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(Intro_ShowTavin);
BW_FUNCTION(MsgBox);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(irandom_range);
BW_FUNCTION(choose);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_rectangle);

using asset::oCamera;
using asset::oHUD;
using asset::oTavin;
using asset::oTavinDeath;
constexpr int32_t oCastleWallDoor = 48;
constexpr int32_t oLeaf_Outside = 216;
constexpr int32_t oRainDrop = 263;
constexpr int32_t oRainSplash = 264;
constexpr int32_t kRainLoop = 138;
constexpr int32_t kBombItemClass = 5;
constexpr int32_t kDarknessChallenge = 3;
constexpr int32_t kNightBlue = 0x300000;
constexpr int kHeroDead = 4;
constexpr int kHeroAutoMove = 5;
// The objects through which a bomb can still be used: the hero's bombs, their explosions, the bush
// a bomb destroys and the bomb pickup, tested in this order.
constexpr int32_t kBombObjects[] = {42, 41, 163, 19, 20};

constexpr const char* kNoMoreBombsText =
    "What!? You ran out of bombs? Your one job was to get into the castle using all these free bombs. If you "
    "couldn't figure that out, how will you defeat Sorvanne? Well I guess you're stuck now, start a new game and "
    "try again Thimblewit.";

// `count` instances of `object` on the weather layer, each at a position drawn x first, then y.
void Scatter(RoutineFrame& f, int32_t object, const Value& count, const Value& x1, const Value& x2, const Value& y1,
             const Value& y2) {
  for (int32_t i = 0, n = count.Int(); i < n; ++i) {
    const Value px = f.Call(irandom_range, x1, x2);
    const Value py = f.Call(irandom_range, y1, y2);
    f.Call(instance_create_layer, px, py, "ObjsHighest", object);
  }
}
// The camera's view rectangle in room coordinates.
struct View {
  Value x1, y1, x2, y2;
};
View CameraView() {
  const Value camera = oCamera;
  return {RoutineFrame::Member(camera, X).Get(), RoutineFrame::Member(camera, Y).Get(),
          RoutineFrame::Member(camera, X2).Get(), RoutineFrame::Member(camera, Y2).Get()};
}

BW_OBJECT_EVENT(oIntro, Create, 0) {
  Self(GLighting) = Global(GlobalLighting).Get();
  Global(GlobalLighting) = true;
  Call(Intro_ShowTavin);
  Self(DarkScreenAlpha) = 1;
  Self(DrawDarkScreen) = true;
  Self(CreatedWall) = false;
  Self(alarm)[0] = 1;
  Self(alarm)[1] = Call(irandom_range, 60, 100);
  Self(alarm)[3] = 1;
  Self(alarm)[5] = Call(irandom_range, 1, 40);
  Global(RainSound) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kRainLoop), 1, true, 0.3);
  Self(Setup) = true;
  Self(NoMoreBombs) = false;
  Self(NoMoreBombsText) = kNoMoreBombsText;
}

// Rain drops fall in a band reaching 384 pixels right of the view's left edge, as they drift left.
BW_OBJECT_EVENT(oIntro, Alarm, 0) {
  const View v = CameraView();
  const Value &x = v.x1, &y = v.y1;
  Scatter(*this, oRainDrop, Call(irandom_range, 3, 6), x + Value(8), x + Value(384), y - Value(64), y);
  Self(alarm)[0] = 2;
}

BW_OBJECT_EVENT(oIntro, Alarm, 1) {
  Global(GlobalLighting) = false;
  Self(alarm)[2] = Call(choose, 2, 2, 3);
}

BW_OBJECT_EVENT(oIntro, Alarm, 2) {
  Global(GlobalLighting) = true;
  Self(alarm)[1] = Call(irandom_range, 30, 180);
}

BW_OBJECT_EVENT(oIntro, Alarm, 3) {
  const View v = CameraView();
  const Value &x = v.x1, &y = v.y1;
  Scatter(*this, oRainSplash, Call(irandom_range, 2, 4), x, x + Value(256), y, y + Value(224));
  Self(alarm)[3] = Call(irandom_range, 1, 5);
}

BW_OBJECT_EVENT(oIntro, Alarm, 5) {
  const View v = CameraView();
  const Value &x = v.x1, &y = v.y1;
  Scatter(*this, oLeaf_Outside, Call(irandom_range, 1, 3), x, x + Value(384), y, y);
  Self(alarm)[5] = Call(irandom_range, 1, 40);
}

BW_OBJECT_EVENT(oIntro, Step, 0) {
  const Value hero = oTavin;
  if (Self(State) == 2) {
    Self(DarkScreenAlpha) -= 0.075;
    if (Self(DarkScreenAlpha).Get() <= 0) {
      Self(DarkScreenAlpha) = 0;
      Member(Value(oHUD), ShowLevelName) = true;
      Self(State) = int64_t{3};
    }
  } else if (Self(State) == 3) {
    // The way back closes once the hero's entrance walk is over, however long it lasts.
    if (!Self(CreatedWall).Truthy() && Member(hero, State).Get() != kHeroAutoMove) {
      Member(hero, Castle_EntranceWallInst) =
          Call(WallObj_Create, "Objs_Upper", CameraView().x1, CameraView().y1 + Value(212), 32, 4);
      Self(CreatedWall) = true;
    }
    // The check needs the door: with no castle door in play (its room put to sleep, or gone) there
    // is no shut door to test, and reading its flag would be an error.
    if (Call(instance_exists, oCastleWallDoor).Truthy() && !Member(Value(oCastleWallDoor), Opened).Truthy() &&
        !Self(NoMoreBombs).Truthy()) {
      bool bombLeft = false;
      for (int32_t object : kBombObjects) {
        if (Call(instance_exists, object).Truthy()) {
          bombLeft = true;
          break;
        }
      }
      const Value carried = Member(Member(Global(Inventory).Get(), ItemData)[kBombItemClass].Get(), Amount).Get();
      if (!bombLeft && carried == 0) {
        Call(MsgBox, Self(NoMoreBombsText).Get());
        Self(NoMoreBombs) = true;
      }
    }
  }
}

BW_OBJECT_EVENT(oIntro, Step, 2) {
  Self(DrawDarkScreen) = true;
  // The death sequence and the game-over screen are never covered.
  bool dying = false;
  for (With death(*this, Value(oTavinDeath)); death.Next();) {
    dying = dying || Self(ShowRed).Truthy() || Self(Falling).Truthy() || Self(FadeToGameOver).Truthy() ||
            Self(GameOver).Truthy() || Self(ShowMenu).Truthy();
  }
  if (dying) Self(DrawDarkScreen) = false;
  if (Self(Setup).Truthy()) {
    const View v = CameraView();
    Scatter(*this, oRainDrop, Call(irandom_range, 10, 20), v.x1, v.x2, v.y1, v.y2);
    Scatter(*this, oRainSplash, Call(irandom_range, 10, 20), v.x1, v.x2, v.y1, v.y2);
    Scatter(*this, oLeaf_Outside, Call(irandom_range, 5, 12), v.x1, v.x2, v.y1, v.y2);
    Self(Setup) = false;
  }
}

BW_OBJECT_EVENT(oIntro, Draw, 0) {
  const View v = CameraView();
  const Value &x1 = v.x1, &x2 = v.x2, &y1 = v.y1, &y2 = v.y2;
  const bool flash = !Global(GlobalLighting).Truthy() && Member(Value(oTavin), State).Get() != kHeroDead;
  const bool drawScreen = Self(DrawDarkScreen).Truthy();
  // With every room dark under the lighting shader there is no tint, only the flash.
  if (Global(ChallengeOptions)[kDarknessChallenge].Get() >= 2 && Self(GLighting).Truthy()) {
    if (flash) {
      Call(draw_set_colour, c_white);
      Call(draw_set_alpha, 0.5);
      Call(draw_rectangle, x1, y1, x2, y2, false);
      Call(draw_set_alpha, 1);
    }
  } else {
    Call(draw_set_colour, flash ? c_white : kNightBlue);
    Call(draw_set_alpha, 0.65);
    if (drawScreen) Call(draw_rectangle, x1, y1, x2, y2, false);
    Call(draw_set_alpha, 1);
  }
  Call(draw_set_colour, c_black);
  Call(draw_set_alpha, Self(DarkScreenAlpha).Get());
  if (drawScreen) Call(draw_rectangle, x1, y1, x2, y2, false);
  Call(draw_set_alpha, 1);
  Call(draw_set_colour, c_white);
}

BW_OBJECT_EVENT(oIntro, CleanUp, 0) {
  for (int32_t object : {oRainDrop, oRainSplash, oLeaf_Outside, oCastleWallDoor}) Call(instance_destroy, object);
  Global(GlobalLighting) = Self(GLighting).Get();
}

}  // namespace bw::game::intro_sequence
