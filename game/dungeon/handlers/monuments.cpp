// A hand-placed monument: a 4 x 4 statue of the room's monument style, stamped into the walls,
// dressed by its style, and fenced by an outer blocker that lets projectiles pass and an inner one
// that stops them. The first monument of a room chooses the style; the others keep it.

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::hand_placed_monuments {

using namespace template_objects;

BW_FUNCTION(Decor_Monuments_AllowedStyle);
BW_FUNCTION(Decor_MonumentItems);
BW_FUNCTION(FlipCoin_Bool);
BW_FUNCTION(real);

BW_VAR(DungeonTemplate);
BW_VAR(Rooms);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(BlockProjectiles);

// (room, pass): gid 41
BW_SCRIPT(ForcedObj_Monument) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value pass = o.pass;
  const Value level = Member(Global(Level), Index);
  if (!Member(pass, MonumentStyleChosen).Get().Truthy()) {
    Member(pass, MonumentStyle) = Call(Decor_Monuments_AllowedStyle, o.PosX, o.PosY, true);
    if (level == 4 && Member(pass, MonumentStyle).Get() == 2) Member(pass, MonumentStyle) = 3;
    Member(pass, MonumentStyleChosen) = true;
  }
  // A template object without a type has none to give, like an empty one.
  if (!o.ObjType.IsUndefined() && !(o.ObjType == Value(""))) Member(pass, MonumentStyle) = Call(real, o.ObjType);
  const Value style = Member(pass, MonumentStyle);

  bool placeItems = true;
  Value column = Value(116) + style * 4;
  Value row = o.LevelBandRow();
  bool mirror = Call(FlipCoin_Bool).Truthy();
  if (level == 3) {
    placeItems = false;
  } else if (level == 6 || level == 10) {
    const Value cell = Member(Member(Global(Level), DungeonTemplate), Rooms).Get()[o.room.Int()];
    const Value gx = Member(cell, GridX), gy = Member(cell, GridY);
    auto at = [&](int cx, int cy) { return gx == cx && gy == cy; };
    if (level == 6 && (at(6, 6) || at(7, 1))) {
      column = 120;
      placeItems = false;
    }
    if (level == 10 && (at(4, 1) || at(7, 3) || at(7, 4))) {
      column = 124;
      placeItems = false;
    }
  } else if (level == 13) {
    column = 134;
    row = 84;
    mirror = false;
  }
  if (o.ObjName == Value("Fairy")) {
    column = 28;
    row = 0;
    placeItems = false;
    mirror = false;
  }

  o.Stamp(o.TmWalls, o.PosX, o.PosY, column, row, 4, 4, mirror);
  if (placeItems) Call(Decor_MonumentItems, o.TmDecor, o.PosX, o.PosY, style, mirror);
  const Value layer = o.Layer("Objs_");
  Member(o.Blocker(layer, o.PosX, o.PosY, 4, 4), BlockProjectiles) = false;
  Member(o.Blocker(layer, o.PosX + 8, o.PosY + 8, 2, 2), BlockProjectiles) = true;
}

}  // namespace bw::game::hand_placed_monuments
