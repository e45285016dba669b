// `oArcade_Fake`: a cabinet somebody else is already playing. A character stands in front of it,
// shifting between three poses, while its small screen shows one of four generic pictures. Its
// taller blocker keeps the hero off the place where a visit would open, so it stays idle. The
// characters come from a bag shared by every occupied cabinet of the run: none repeats before all
// fourteen have stood somewhere.

#include "game/core/routine.h"

namespace bw::game::occupied_cabinet {

BW_VAR(WallInst);
BW_VAR(Front);
BW_VAR(Player);
BW_VAR(PlayerY);
BW_VAR(PlayerImageIndex);
BW_VAR(Arcade_UsedPlayers);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(MiniScreen_Sprite);
BW_VAR(MiniScreen_SpriteIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_yscale);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(choose);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(string);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

constexpr int kFrontSprite = 26;  // five frames
constexpr int kShadow = 648;
constexpr int kCharacters = 14;
constexpr int kTurtleLevel = 5;

BW_OBJECT_EVENT(oArcade_Fake, Create, 0) {
  Call(event_inherited);
  Member(Self(WallInst).Get(), image_yscale) = 3.5;
  Self(Front) = Call(irandom, 4);
  const Value bag = Global(Arcade_UsedPlayers);
  if (Call(ds_list_size, bag) == 0) {
    for (int n = 0; n < kCharacters; ++n) Call(ds_list_add, bag, n);
    Call(ds_list_shuffle, bag);
  }
  if (Member(Global(Level).Get(), Index) == kTurtleLevel) {
    Self(Player) = Call(asset_get_index, "sArcadePlayerTMNT");
  } else {
    Self(Player) = Call(asset_get_index, Value("sArcadePlayer") + Call(string, Call(ds_list_find_value, bag, 0)));
    Call(ds_list_delete, bag, 0);
  }
  Self(PlayerY) = Self(y) + Value(4);
  Self(PlayerImageIndex) = Call(choose, 0, 1, 2);
  Self(alarm)[1] = 8;
}

BW_OBJECT_EVENT(oArcade_Fake, Alarm, 1) {
  Self(PlayerImageIndex) = Call(choose, 0, 1, 2);
  Self(alarm)[1] = Call(irandom_range, 8, 16);
}

BW_OBJECT_EVENT(oArcade_Fake, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(draw_sprite, kFrontSprite, Self(Front).Get(), Self(x).Get(), Self(y).Get());
  Call(draw_sprite, Self(MiniScreen_Sprite).Get(), Self(MiniScreen_SpriteIndex).Get(), Self(x) - Value(6),
       Self(y) - Value(27));
  Call(draw_sprite, kShadow, 0, Self(x).Get(), Self(PlayerY).Get());
  Call(draw_sprite, Self(Player).Get(), Self(PlayerImageIndex).Get(), Self(x).Get(), Self(PlayerY).Get());
  Call(shader_reset);
}

}  // namespace bw::game::occupied_cabinet
