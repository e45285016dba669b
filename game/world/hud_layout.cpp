// The HUD's layout (`__HUD`): every element's place in the strip left of x = 0, the height of the
// hero's marker in the dungeon-progress column, and numbers as zero-padded text.

#include <algorithm>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::hud_layout {

using asset::oHUD;

// HUD_Left and HUD_Right are read here and never assigned. The HUD's Create event sets them to
// -400 and -72 before it calls HUD_SetPositions, and that order has to stay.
BW_VAR(HUD_Left);
BW_VAR(HUD_Right);
BW_VAR(MainSide);
BW_VAR(MapSide);
BW_VAR(SmallMapX);
BW_VAR(SmallMapY);
BW_VAR(HeartsTLX);
BW_VAR(HeartsTLY);
BW_VAR(MMX);
BW_VAR(MMY);
BW_VAR(ItemX);
BW_VAR(ItemY);
BW_VAR(AttackX);
BW_VAR(AttackY);
BW_VAR(DefenseX);
BW_VAR(DefenseY);
BW_VAR(RupeesX);
BW_VAR(RupeesY);
BW_VAR(ArrowsX);
BW_VAR(ArrowsY);
BW_VAR(BombsX);
BW_VAR(BombsY);
BW_VAR(KeysX);
BW_VAR(KeysY);
BW_VAR(Window1X);
BW_VAR(Window1Y);
BW_VAR(SwordX);
BW_VAR(SwordY);
BW_VAR(TunicX);
BW_VAR(TunicY);
BW_VAR(ShieldX);
BW_VAR(ShieldY);
BW_VAR(MapItemX);
BW_VAR(MapItemY);
BW_VAR(CompassX);
BW_VAR(CompassY);
BW_VAR(GlovesX);
BW_VAR(GlovesY);
BW_VAR(MoonPearlX);
BW_VAR(MoonPearlY);
BW_VAR(LampX);
BW_VAR(LampY);
BW_VAR(MasterKeyX);
BW_VAR(MasterKeyY);
BW_VAR(DungeonX);
BW_VAR(DungeonY);
BW_VAR(DungeonTavinX);
BW_VAR(DungeonTavinY);
BW_VAR(DungeonIconsX);
BW_VAR(DungeonIconsX_Save);
BW_VAR(HeartsX);
BW_VAR(HeartsY);
BW_VAR(PendantsX);
BW_VAR(PendantsY);
BW_VAR(CrystalsX);
BW_VAR(CrystalsY);
BW_VAR(DungeonIconsY);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(SaveLevel);
// The C++ names take a suffix because BW_FUNCTION below declares the plain names in the same
// namespace.
BW_VAR_AS(ScoreText_global, "ScoreText");
BW_VAR_AS(HUD_SetPositions_global, "HUD_SetPositions");
BW_VAR_AS(HUD_DungeonTavinY_global, "HUD_DungeonTavinY");

BW_FUNCTION(ScoreText);
BW_FUNCTION(HUD_SetPositions);
BW_FUNCTION(HUD_DungeonTavinY);
BW_FUNCTION(array_create);
BW_FUNCTION(string);
BW_FUNCTION(string_length);
BW_FUNCTION(string_repeat);

namespace {
// hud_object.cpp keeps its own copy of this 3 and passes it from Create, so the two have to change
// together.
constexpr int kSideLeft = 3;
}  // namespace

BW_GLOBAL_SCRIPT(__HUD) {
  Global(ScoreText_global) = FunctionValue(ScoreText);
  Global(HUD_SetPositions_global) = FunctionValue(HUD_SetPositions);
  Global(HUD_DungeonTavinY_global) = FunctionValue(HUD_DungeonTavinY);
}

// (value, width): the value's text left-padded with "0" to `width` characters, never cut.
BW_SCRIPT(ScoreText) {
  // The pad count is width minus length: 7 at width 4 gets three zeros, "0007". For 12345 the
  // count is -1 and string_repeat adds nothing. A minus sign counts as a character, so -5 becomes
  // "00-5".
  const Value s = Call(string, Arg(0));
  Return(Call(string_repeat, "0", Arg(1) - Call(string_length, s)) + s);
}

// (side): side 3 puts the main column on the left, any other side on the right.
BW_SCRIPT(HUD_SetPositions) {
  const Value side = Arg(0);
  // Inside the loop Self means the oHUD instance, so another object may call this; with no HUD
  // nothing is written.
  for (With w(*this, Value(oHUD)); w.Next();) {
    Self(MainSide) = side == kSideLeft ? Self(HUD_Left).Get() : Self(HUD_Right).Get();
    // Compares with the side just stored, so MainSide must be assigned first. Side 3 gives main
    // -400 and map -72.
    Self(MapSide) = Self(MainSide) == Self(HUD_Left) ? Self(HUD_Right).Get() : Self(HUD_Left).Get();
    const Value main = Self(MainSide).Get(), map = Self(MapSide).Get();
    Self(SmallMapX) = map + Value(4);
    Self(SmallMapY) = 4;
    Self(HeartsTLX) = main + Value(5);
    Self(HeartsTLY) = 12;
    Self(MMX) = main + Value(4);
    Self(MMY) = Self(HeartsTLY) + Value(28);
    Self(ItemX) = main + Value(4);
    Self(ItemY) = Self(MMY) + Value(12);
    Self(AttackX) = main + Value(39);
    Self(AttackY) = 54;
    Self(DefenseX) = main + Value(60);
    Self(DefenseY) = 54;
    Self(RupeesX) = main + Value(38);
    Self(RupeesY) = 67;
    Self(ArrowsX) = main + Value(10);
    Self(ArrowsY) = 80;
    Self(BombsX) = main + Value(36);
    Self(BombsY) = 80;
    Self(KeysX) = main + Value(61);
    Self(KeysY) = 80;
    Self(Window1X) = main + Value(3);
    Self(Window1Y) = 93;
    // The equipment icons hang off the window's corner, so moving Window1X or Window1Y moves them
    // together: on the left LampX is -397 + 49 = -348 and LampY is 93 + 38 = 131.
    const Value wx = Self(Window1X).Get(), wy = Self(Window1Y).Get();
    Self(SwordX) = wx + Value(6);
    Self(SwordY) = wy + Value(3);
    Self(TunicX) = wx + Value(26);
    Self(TunicY) = wy + Value(4);
    Self(ShieldX) = wx + Value(47);
    Self(ShieldY) = wy + Value(3);
    Self(MapItemX) = wx + Value(6);
    Self(MapItemY) = wy + Value(20);
    Self(CompassX) = wx + Value(27);
    Self(CompassY) = wy + Value(21);
    Self(GlovesX) = wx + Value(47);
    Self(GlovesY) = wy + Value(20);
    Self(MoonPearlX) = wx + Value(7);
    Self(MoonPearlY) = wy + Value(40);
    Self(LampX) = wx + Value(49);
    Self(LampY) = wy + Value(38);
    Self(MasterKeyX) = wx + Value(26);
    Self(MasterKeyY) = wy + Value(38);

    Self(HeartsX) = Call(array_create, 16);
    Self(HeartsY) = Call(array_create, 16);
    const double heartsX = Self(HeartsTLX).Real(), heartsY = Self(HeartsTLY).Real();
    for (int i = 0; i < 16; ++i) {
      // Rows of eight, 8 pixels apart: with the column at -400, heart 7 is at (-339, 12) and heart
      // 8 starts the next row at (-395, 20).
      Self(HeartsX)[i] = heartsX + (i % 8) * 8;
      Self(HeartsY)[i] = heartsY + (i / 8) * 8;
    }
    for (int i = 0; i < 8; ++i) {
      // Rows of four: on the left, i = 5 gives x = -400 + 6 + 15 = -379 and y = 158 + 19 = 177.
      Self(PendantsX)[i] = main + Value(6 + (i % 4) * 15);
      Self(PendantsY)[i] = 158 + (i / 4) * 19;
    }
    Self(CrystalsY) = 205;
    for (int i = 0; i < 3; ++i) Self(CrystalsX)[i] = main + Value(12 + i * 19);

    Self(DungeonX) = map + Value(2);
    Self(DungeonY) = 73;
    Self(DungeonTavinX) = Self(DungeonX) + Value(12);
    Self(DungeonTavinY) = Self(DungeonY) + Value(31);
    Self(DungeonIconsX) = Self(DungeonX) + Value(26);
    Self(DungeonIconsX_Save) = Self(DungeonIconsX) + Value(23);
    // Later entries are built from earlier ones, so the order matters. The result is 99, 139, 179,
    // then 129 and 169 (entries 1 and 2 raised by 10), then 103 to 183 in steps of 20.
    const VariableRef icons = Self(DungeonIconsY);
    icons[0] = Self(DungeonY) + Value(26);
    icons[1] = icons[0] + Value(40);
    icons[2] = icons[1] + Value(40);
    icons[3] = icons[1] - Value(10);
    icons[4] = icons[2] - Value(10);
    icons[5] = icons[0] + Value(4);
    for (int i = 6; i <= 9; ++i) icons[i] = icons[i - 1] + Value(20);
  }
}

// The hero marker's height in the dungeon-progress column for the current level.
BW_SCRIPT(HUD_DungeonTavinY) {
  const double index = Member(Global(Level), Index).Real();
  // Reads DungeonY from the calling instance, so this has to run as the HUD after the layout is
  // set. Levels 0 and 1 share 73 + 23 = 96; level 3 with SaveLevel set gives 96 + 20 + 4 = 120.
  double y = Self(DungeonY).Real() + 23 + 10 * std::max(index - 1, 0.0);
  if (Global(SaveLevel).Truthy()) y += 4;
  // Level 13 sits 5 lower than the even spacing: 96 + 120 + 5 = 221.
  if (Member(Global(Level), Index) == 13) y += 5;
  Return(y);
}

}  // namespace bw::game::hud_layout
