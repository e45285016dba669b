// Monuments: 4 x 4 tile ornaments whose style (0-3) the level allows for a spot, and their item
// overlays from rows R + 4 and R + 5 of the level's art band (R = 4 + 6 * (Index - 1)): dead
// prisoners on level 3 (each at most once a level), the catacomb grave's heading sign on level 4.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::monuments {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(CatacombGrave);
BW_VAR(JailMonumentItem_DeadFemale);
BW_VAR(JailMonumentItem_DeadMale);
BW_VAR(Gore);
BW_VAR(CatacombGraveHeadings);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(UsedCatacombGraveHeadings);

BW_FUNCTION(ds_list_create_sequence);
BW_FUNCTION(ds_list_finddelete);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(irandom);
BW_FUNCTION(Prob);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(DialogueCycle);
BW_FUNCTION(SignCreate);

// (x, y[, restrict]): the style for a monument whose top-left corner is at (x, y).
BW_SCRIPT(Decor_Monuments_AllowedStyle) {
  const Value mx = Arg(0), my = Arg(1);
  const bool restrict = Arg(2).IsUndefined() ? false : Arg(2).Truthy();
  const Value level = Member(Global(Level), Index);
  const Value styles = Call(ds_list_create_sequence, 0, 3);
  // Five tile rows right under the 32-pixel monument and just as wide; -4 means that no wall was
  // found there.
  const bool wallBelow =
      Call(collision_rectangle, mx, my + Value(32), mx + Value(31), my + Value(71), asset::oWall, false, true) != -4;
  if (wallBelow || restrict) {
    // Leaves styles 2 and 3 here and only style 3 in the next branch; the remaining levels keep
    // all four.
    if (level == 1 || level == 7 || level == 11) {
      for (int s : {0, 1}) Call(ds_list_finddelete, styles, s);
    } else if (level == 4 || level == 8 || level == 9 || level == 12) {
      for (int s : {0, 1, 2}) Call(ds_list_finddelete, styles, s);
    }
  }
  // Until the grave exists, a spot that still allows style 2 is sure to get it.
  // Decor_MonumentItems sets CatacombGrave when it puts up the sign, so it has to run for one
  // monument before the style of the next is asked for.
  if (level == 4 && !Member(Global(Level), CatacombGrave).Truthy() && Call(ds_list_find_index, styles, 2) != -1) {
    Call(ds_list_destroy, styles);
    return Return(2);
  }
  if (level == 12 && !Global(Gore).Truthy()) {
    Call(ds_list_finddelete, styles, 3);
    // A restricted spot had only style 3 left, and that has just been removed. Styles 1 and 2 come
    // back, restricted or not, so that the pick below does not read an empty list.
    if (Call(ds_list_size, styles) == 0) {
      Call(ds_list_add, styles, 1);
      Call(ds_list_add, styles, 2);
    }
  }
  Call(ds_list_shuffle, styles);
  const Value style = Call(ds_list_find_value, styles, 0);
  Call(ds_list_destroy, styles);
  Return(style);
}

// (tilemap, x, y, style, mirror): the overlay's variant, or undefined when nothing is drawn.
BW_SCRIPT(Decor_MonumentItems) {
  const Value tilemap = Arg(0), mx = Arg(1), my = Arg(2), style = Arg(3), mirror = Arg(4);
  const Value levelRecord = Global(Level);
  const Value level = Member(levelRecord, Index);
  const int32_t R = 4 + 6 * (level.Int() - 1);
  Value ox = mx, oy = my + Value(8);
  // Used as it stands on levels 1 and 2 and for style 0 on level 10: style 3 reads columns 128 to
  // 131.
  int32_t column = 116 + 4 * style.Int();
  int32_t width = 4;
  int32_t variant = 0;
  if (level == 1) {
    if (Call(Prob, 0.85).Truthy()) return;
    oy = my;
  } else if (level == 2) {
    if (Call(Prob, 0.75).Truthy()) return;
  } else if (level == 3) {
    // Style 2 passes whatever the draw says.
    if (Call(Prob, 0.6).Truthy() && style != 2) return;
    const bool gore = Global(Gore).Truthy();
    if (!gore && Call(Prob, 0.6).Truthy()) return;
    const Value candidates = Call(ds_list_create_sequence, 0, 3);
    if (Member(levelRecord, JailMonumentItem_DeadFemale).Truthy() || !gore) Call(ds_list_finddelete, candidates, 1);
    if (Member(levelRecord, JailMonumentItem_DeadMale).Truthy() || !gore) Call(ds_list_finddelete, candidates, 2);
    if (!gore) Call(ds_list_finddelete, candidates, 3);
    // With Gore off only variant 0 gets this far, so style 3 then empties the list and nothing is
    // drawn.
    if (style == 3) Call(ds_list_finddelete, candidates, 0);
    if (Call(ds_list_size, candidates) == 0) {
      Call(ds_list_destroy, candidates);
      return;
    }
    Call(ds_list_shuffle, candidates);
    variant = Call(ds_list_find_value, candidates, 0).Int();
    Call(ds_list_destroy, candidates);
    const int32_t columns[] = {116, 120, 124, 128};
    column = columns[variant];
    // Marked only when picked, so a figure that lost the draw can still appear at a later
    // monument.
    if (variant == 1) Member(levelRecord, JailMonumentItem_DeadFemale) = true;
    if (variant == 2) Member(levelRecord, JailMonumentItem_DeadMale) = true;
  } else if (level == 4) {
    if (style == 0) return;
    if (style == 1) {
      variant = Call(irandom, 3).Int();
      // Two tiles wide and moved in by one, the overlay sits in the middle of the four-tile
      // monument.
      ox = mx + Value(8), column = 116 + 2 * variant, width = 2;
    } else if (style == 2) {
      if (Member(levelRecord, CatacombGrave).Truthy()) {
        variant = 0;
      } else {
        // The first grave takes variant 1, column 126, and gets a heading; later ones take variant
        // 0, column 124, and no sign.
        variant = 1;
        const Value user = Global(Users)[Global(UserIndex).Int()];
        const Value i = Call(DialogueCycle, Global(CatacombGraveHeadings), Member(user, UsedCatacombGraveHeadings));
        Call(SignCreate, mx + Value(16), my + Value(32), Global(CatacombGraveHeadings)[i.Int()], true);
        Member(levelRecord, CatacombGrave) = true;
      }
      ox = mx + Value(8), column = 124 + 2 * variant, width = 2;
    } else if (style == 3) {
      if (Call(Prob, 0.75).Truthy()) return;
      variant = Call(irandom, 1).Int();
      ox = mx + Value(8), oy = my, column = 128 + 2 * variant, width = 2;
    } else {
      return;
    }
  } else if (level == 10) {
    if (style == 0) {
      if (Call(Prob, 0.5).Truthy()) return;
    } else if (style == 1) {
      variant = Call(irandom, 2).Int();
      column = 120 + 4 * variant;
    } else {
      return;
    }
  } else {
    return;
  }
  // The last two rows of the level band: on level 3 R is 16, so rows 20 and 21.
  Call(DrawTileBlock, tilemap, ox, oy, column, R + 4, width, 2, mirror);
  // Variant 0 is a real result, so a caller has to test for undefined and not for a false value.
  Return(variant);
}

}  // namespace bw::game::monuments
