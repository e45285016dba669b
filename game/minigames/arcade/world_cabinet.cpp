// `oArcades`: the arcade cabinet standing in a dungeon room, ancestor of every cabinet. It gives a
// cabinet its body in the world (a blocking wall, a light over its screen, an animated mini
// screen), notices the hero standing at its front facing it, opens a visit (the viewport on, the
// game sets itself up), hands the hero and the music to the game when play starts, and closes the
// visit again. Each cabinet object adds its game; it draws its own body.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/minigames/arcade/arcade_states.h"

namespace bw::game::world_cabinet {

using asset::oTavin;

BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(WallInst);
BW_VAR(GameName);
BW_VAR(MiniScreen_Sprite);
BW_VAR(MiniScreen_LightID);
BW_VAR(MiniScreen_SpriteIndex);
BW_VAR(MiniScreenX);
BW_VAR(MiniScreenY);
BW_VAR(MiniScreenFrames);
BW_VAR(RoomW);
BW_VAR(RoomH);
BW_VAR(GameSurface);
BW_VAR(State);
BW_VAR(TavinInFront);
BW_VAR(GameAllowed);
BW_VAR(RoomIndex);
BW_VAR(Facing);
BW_VAR(ArcadeVP_Show);
BW_VAR(Arcade_ActiveInst);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(UpdateState);
BW_FUNCTION(object_get_name);
BW_FUNCTION(string_pos);
BW_FUNCTION(string_length);
BW_FUNCTION(string_copy);
BW_FUNCTION(string);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(sprite_get_number);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_free);

constexpr int kHeroVideoGame = 28;
constexpr int kHeroStanding = 1;
constexpr int kMiniScreenDelay = 8;

void HeroState(RoutineFrame& f, int state) {
  for (With w(f, Value(oTavin)); w.Next();) f.Call(UpdateState, state);
}

// The hero stands in front facing up: his x within 7 of the cabinet's, his y 5 to 7 below it.
bool HeroInFront(RoutineFrame& f) {
  const double cx = f.Self(x).Real(), cy = f.Self(y).Real();
  const double hx = f.Member(oTavin, x).Real();
  if (!(cx - 7 <= hx && hx <= cx + 7)) return false;
  const double hy = f.Member(oTavin, y).Real() - 6;
  if (!(cy - 1 <= hy && hy <= cy + 1)) return false;
  return f.Member(oTavin, Facing) == 1;
}

BW_OBJECT_EVENT(oArcades, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Call(WallObj_Create, Value("ObjsHigher_") + Self(FloorLevelStr).Get(), Self(x) - Value(12), Self(y) - Value(28), 3,
       2.5);
  Member(Self(WallInst).Get(), FloorLevel) = Self(FloorLevel).Get();
  // The game's name is what follows the object name's first "_"; a name without one is whole.
  const Value name = Call(object_get_name, Self(object_index).Get());
  const Value cut = Call(string_pos, "_", name);
  Self(GameName) = Call(string_copy, name, cut + Value(1), Call(string_length, name));
  if (Self(GameName) == Value("Fake")) {
    Self(MiniScreen_Sprite) = Call(asset_get_index, Value("sArcadeScreen") + Call(string, Call(irandom, 3)));
  } else {
    Self(MiniScreen_Sprite) = Call(asset_get_index, Value("sArcade_Screen_") + Self(GameName).Get());
  }
  Self(MiniScreen_LightID) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y) - Value(23),
                                  0.35, Array({1.1, 1.1, 1.1}));
  Self(MiniScreen_SpriteIndex) = Call(choose, 0, 1, 2);
  Self(MiniScreenX) = Self(x) - Value(6);
  Self(MiniScreenY) = Self(y) - Value(27);
  Self(MiniScreenFrames) = Call(sprite_get_number, Self(MiniScreen_Sprite).Get());
  Self(alarm)[0] = kMiniScreenDelay;
  Self(RoomW) = 0;
  Self(RoomH) = 0;
  Self(GameSurface) = arcade::kNoSurface;
  Self(State) = arcade::kIdle;
  Self(TavinInFront) = false;
  Self(GameAllowed) = true;
}

BW_OBJECT_EVENT(oArcades, Alarm, 0) {
  Self(MiniScreen_SpriteIndex) = (Self(MiniScreen_SpriteIndex) + Value(1)) % Self(MiniScreenFrames).Get();
  Self(alarm)[0] = kMiniScreenDelay;
}

// A lost game surface is made again while the game has a size.
BW_OBJECT_EVENT(oArcades, Step, 1) {
  if (!Call(surface_exists, Self(GameSurface).Get()).Truthy() && Self(RoomW) != 0 && Self(RoomH) != 0)
    Self(GameSurface) = Call(surface_create, Self(RoomW).Get(), Self(RoomH).Get());
}

BW_OBJECT_EVENT(oArcades, Step, 0) {
  Self(TavinInFront) = HeroInFront(*this);
  const bool inFront = Self(TavinInFront).Truthy();
  if (!Self(GameAllowed).Truthy() && !inFront) Self(GameAllowed) = true;
  const Value state = Self(State);
  if (state == arcade::kIdle) {
    if (inFront && Self(GameAllowed).Truthy()) {
      Global(ArcadeVP_Show) = true;
      Self(State) = arcade::kActivate;
    }
  } else if (state == arcade::kReady || state == arcade::kReleased) {
    if (!inFront) Self(State) = arcade::kExit;
  }
}

BW_OBJECT_EVENT(oArcades, Step, 2) {
  const Value state = Self(State);
  if (state == arcade::kStart) {
    Call(Music_Fade, 0.25, 12);
    HeroState(*this, kHeroVideoGame);
    Self(State) = arcade::kPlaying;
  } else if (state == arcade::kReleased) {
    HeroState(*this, kHeroStanding);
  } else if (state == arcade::kExit) {
    // The id stays: the Begin Step makes the surface again from the kept size.
    if (Call(surface_exists, Self(GameSurface).Get()).Truthy()) Call(surface_free, Self(GameSurface).Get());
    Global(Arcade_ActiveInst) = noone;
    Call(Music_Fade, 1, 12);
    HeroState(*this, kHeroStanding);
    Global(ArcadeVP_Show) = false;
    Self(GameAllowed) = false;
    Self(State) = arcade::kIdle;
  }
}

}  // namespace bw::game::world_cabinet
