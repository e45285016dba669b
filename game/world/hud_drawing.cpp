// The HUD's Draw: every frame, from scratch, the level-name banner, hearts, magic meter, equipped
// item, counters, equipment window, pendants, crystals, dungeon-progress column, small map and
// the ending's fade over the panel, at the places the layout gave and with what the End Step
// worked out. It runs every frame, so it reads by id and keeps no state.

#include <algorithm>
#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::hud_drawing {

using asset::oCamera;
using asset::oHUD;
using asset::oIntro;
using asset::oTavin;

// The event paints the panel in a fixed order, later pieces over earlier ones. Font, colour, alpha
// and alignment are shared by the draw calls, so a block that changes them has to leave them right
// for the next. Item figures come from the inventory's own ItemData, indexed by item class, and
// most positions from arrays and fields on the HUD. With the HUD preference off, the event ends
// after the level name.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(MainAlpha);
BW_VAR(DarkScreenAlpha);
BW_VAR(ShowLevelName);
BW_VAR(ShowLevelName_Alpha);
BW_VAR(HealthLowPulseColor);
BW_VAR(AddHealth);
BW_VAR(MagicW);
BW_VAR(RupeesStr);
BW_VAR(AttackColor);
BW_VAR(DefenseColor);
BW_VAR(ArrowsColor);
BW_VAR(BombsColor);
BW_VAR(DrawMap);
BW_VAR(DrawCompass);
BW_VAR(ShowCrystals);
BW_VAR(BossesDefeated);
BW_VAR(HUD_Left);
BW_VAR(MainSide);
BW_VAR(MapSide);
BW_VAR(HeartsX);
BW_VAR(HeartsY);
BW_VAR(MMX);
BW_VAR(MMY);
BW_VAR(ItemX);
BW_VAR(ItemY);
BW_VAR(KeysX);
BW_VAR(KeysY);
BW_VAR(RupeesX);
BW_VAR(RupeesY);
BW_VAR(AttackX);
BW_VAR(AttackY);
BW_VAR(DefenseX);
BW_VAR(DefenseY);
BW_VAR(ArrowsX);
BW_VAR(ArrowsY);
BW_VAR(BombsX);
BW_VAR(BombsY);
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
BW_VAR(MasterKeyX);
BW_VAR(MasterKeyY);
BW_VAR(LampX);
BW_VAR(LampY);
BW_VAR(PendantsX);
BW_VAR(PendantsY);
BW_VAR(CrystalsX);
BW_VAR(CrystalsY);
BW_VAR(DungeonIconsX);
BW_VAR(DungeonIconsX_Save);
BW_VAR(DungeonIconsY);
BW_VAR(DungeonTavinX);
BW_VAR(DungeonTavinY);
BW_VAR(SmallMapX);
BW_VAR(SmallMapY);
BW_VAR(Offset);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Index);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(Map_Sprite_All);
BW_VAR(Map_Sprite_Explored);
BW_VAR(Map_Sprite_Doors_Explored);
BW_VAR(Map_Sprite_Doors_All);
BW_VAR(DungeonNames);
BW_VAR(MapHidden);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(TavinSpr_DungeonIcon);
BW_VAR(Font_Blue);
BW_VAR(FontNumbers);
BW_VAR(Font_ItemValues);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(AttackPoints);
BW_VAR(DefensePoints);
BW_VAR(House_Inside);
BW_VAR(House_OldX);
BW_VAR(House_OldY);
BW_VAR(Exiting);
BW_VAR(ExitFade);

BW_FUNCTION(instance_find);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_text);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(object_get_sprite);
BW_FUNCTION(string);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Inventory_GetPosOffset);
BW_FUNCTION(ScoreText);
BW_FUNCTION(Map_GetCoordinate_Small);

namespace {
constexpr int32_t oSorvane_End = 1;
constexpr int fa_left = 0, fa_center = 1, fa_right = 2;
constexpr int kPrefHud = 2;
constexpr int kHeartPlaces = 16;
// Sprites of the HUD.
constexpr int sHeader = 386, sHeart = 375, sMagicFrame = 387, sMagicFill = 388, sItemBox = 384, sMasterKeyIcon = 383,
              sEquipmentWindow = 396, sMapWindow = 397, sSword = 399, sTunic = 400, sShield = 395, sMap = 389,
              sCompass = 371, sGloves = 374, sSwitchItem = 391, sMasterKey = 390, sLamp = 385, sPendantOwned = 394,
              sPendantNone = 393, sCrystal = 372, sDungeonIcon = 373, sHeroMarker = 507;
// Item classes read here.
constexpr int kArrows = 1, kBombs = 5, kGloves = 16, kHealth = 17, kContainers = 18, kKeys = 20, kMasterKey = 21,
              kLamp = 24, kSwitchItem = 31, kPendants = 34, kShield = 41, kSword = 44, kTunic = 46;
// Items of this type show their amount even when it is 1 or 0.
constexpr int kTypeCharged = 4;
}  // namespace

BW_OBJECT_EVENT(oHUD, Draw, 0) {
  const Value level = Global(Level).Get();
  // The intro's darkness dims the HUD on level 0; with no intro (before it is made, after it has
  // gone) there is none to follow, and the HUD keeps its alpha. The intro sets its darkness when
  // it is made.
  if (Member(level, Index) == 0) {
    const Value intro = Call(instance_find, oIntro, 0);
    // A darkness of 0.25 gives a MainAlpha of 0.75.
    if (intro != noone) Self(MainAlpha) = Value(1) - Member(intro, DarkScreenAlpha).Get();
  }
  Call(draw_set_colour, c_white);
  Call(draw_set_alpha, Self(MainAlpha).Get());
  if (Self(ShowLevelName).Truthy()) {
    Call(draw_set_halign, fa_center);
    Call(draw_set_font, Global(Font_Blue).Get());
    // The banner fades by its own alpha, separately from MainAlpha.
    Call(draw_set_alpha, Self(ShowLevelName_Alpha).Get());
    // Placed relative to the camera, unlike the panel pieces below, and centred on its x. The name
    // is looked up by the level's Index, so DungeonNames needs an entry for each level that shows
    // a banner.
    Call(draw_text, Member(oCamera, X) + Value(128), Member(oCamera, Y) + Value(100),
         Global(DungeonNames)[Member(level, Index).Int()].Get());
    Call(draw_set_alpha, 1);
  }
  // Undoes the banner's centring; the counters below are placed by their left edge.
  Call(draw_set_halign, fa_left);
  Call(draw_set_font, Global(FontNumbers).Get());
  // Leaving here skips the small map and the ending's fade as well as the counters. The banner is
  // drawn above this test, so it shows with the preference off.
  if (!Member(Global(Users)[Global(UserIndex).Int()].Get(), Prefs)[kPrefHud].Truthy()) return;

  const Value inventory = Global(Inventory).Get();
  // This is the player's record for each class (Amount, Owns, Index). The global of the same name,
  // used for the equipped item, is a different table and supplies the Type.
  const Value items = Member(inventory, ItemData).Get();
  const Value pulse = Self(HealthLowPulseColor).Get();
  const Value heartsX = Self(HeartsX).Get(), heartsY = Self(HeartsY).Get();
  const Value mainSide = Self(MainSide).Get();
  Call(draw_sprite_ext, sHeader, 0, mainSide + Value(15), 3, 1, 1, 0, pulse, 1);

  // Hearts: the empty ones for every container, the full ones and a partial one for the health
  // shown (the health less what is still being counted up).
  // The layout has sixteen places; a saved game with more hearts shows the first sixteen.
  const double containers = std::min(Member(items[kContainers], Amount).Real(), double(kHeartPlaces));
  for (int i = 0; i < containers; ++i) Call(draw_sprite_ext, sHeart, 0, heartsX[i], heartsY[i], 1, 1, 0, pulse, 1);
  // Health 5.75 with 2 still being counted up gives 3.75: three full hearts and a partial one at
  // place 3. A count larger than the health stops at zero and draws no full or partial heart.
  const double h = std::max(Member(items[kHealth], Amount).Real() - Self(AddHealth).Real(), 0.0);
  const int n = int(std::min(std::floor(h), double(kHeartPlaces)));
  for (int i = 0; i < n; ++i) Call(draw_sprite_ext, sHeart, 4, heartsX[i], heartsY[i], 1, 1, 0, pulse, 1);
  const double f = h - n;
  // Health above sixteen leaves a remainder too: 20 gives n 16 and f 4. Without the second test
  // the next heart would be read from a seventeenth place.
  if (f > 0 && n < kHeartPlaces) {
    // Quarters map to frames 1 to 3: 0.5 gives 2 and 0.75 gives 3. Anything below a quarter is
    // raised to frame 1, since 0.1 would otherwise give frame 0, the empty heart.
    const double frame = f < 0.25 ? 1 : std::clamp(std::floor(f * 4), 0.0, 3.0);
    Call(draw_sprite_ext, sHeart, frame, heartsX[n], heartsY[n], 1, 1, 0, pulse, 1);
  }

  Call(draw_sprite, sMagicFrame, 0, mainSide + Value(2), 31);
  // The fill is stretched to MagicW by a fixed height of 6, so the width alone shows the magic
  // left.
  Call(draw_sprite_stretched, sMagicFill, 0, Self(MMX).Get(), Self(MMY).Get(), Self(MagicW).Get(), 6);
  Call(draw_sprite, sItemBox, 0, mainSide + Value(4), 52);

  // The equipped item, with its amount when it counts.
  const Value equipped = Member(inventory, SlotEquiped).Get();
  // The pair is bag, then slot. A -1 in either means nothing is equipped, and it must be caught
  // before the two are used as indexes.
  if (equipped[0] != -1 && equipped[1] != -1) {
    const Value slot = Member(Member(inventory, Bags)[equipped[0].Int()].Get(), Slots)[equipped[1].Int()].Get();
    const Value obj = Call(ObjIndexFromItemClass, Member(slot, ItemClass).Get());
    // A class with no object gives -1, and the box stays empty.
    if (obj != -1) {
      const Value sprite = Call(object_get_sprite, obj);
      const Value frame = Member(slot, ItemIndex).Get();
      // The offset depends on both sprite and frame, so it is worked out again on each draw;
      // element 0 is added to x and element 1 to y.
      Self(Offset) = Call(Inventory_GetPosOffset, sprite, frame);
      const Value offset = Self(Offset).Get();
      const Value itemX = Self(ItemX).Get(), itemY = Self(ItemY).Get();
      Call(draw_sprite, sprite, frame, itemX + offset[0] + Value(3), itemY + offset[1] + Value(2));
      const Value amount = Member(slot, Amount).Get();
      // Other types show a number from 2 upwards, so a single item has none.
      if (Member(Global(ItemData)[Member(slot, ItemClass).Int()].Get(), Type) == kTypeCharged || amount > 1) {
        Call(draw_set_font, Global(Font_ItemValues).Get());
        // Right alignment keeps the last digit in the same column, whether the amount is 9 or 10.
        Call(draw_set_halign, fa_right);
        Call(draw_text, itemX + Value(19), itemY + Value(12), Call(string, amount));
        Call(draw_set_halign, fa_left);
      }
    }
  }
  // Set outside the block above because the item font is chosen on just one of its paths.
  Call(draw_set_font, Global(FontNumbers).Get());

  const bool masterKey = Member(items[kMasterKey], Owns)[0].Truthy();
  // The master key's icon takes the place of the key count, one pixel lower. The same flag picks
  // the master key's frame in the equipment window.
  if (masterKey)
    Call(draw_sprite, sMasterKeyIcon, 0, Self(KeysX).Get(), Self(KeysY) + Value(1));
  else
    Call(draw_text, Self(KeysX).Get(), Self(KeysY).Get(), Call(string, Member(items[kKeys], Amount).Get()));
  Call(draw_text, Self(RupeesX).Get(), Self(RupeesY).Get(), Self(RupeesStr).Get());
  const Value hero = Value(oTavin);
  Call(draw_set_colour, Self(AttackColor).Get());
  Call(draw_text, Member(oHUD, AttackX).Get(), Member(oHUD, AttackY).Get(), Call(string, Member(hero, AttackPoints).Get()));
  Call(draw_set_colour, Self(DefenseColor).Get());
  Call(draw_text, Member(oHUD, DefenseX).Get(), Member(oHUD, DefenseY).Get(),
       Call(string, Member(hero, DefensePoints).Get()));
  Call(draw_set_colour, Self(ArrowsColor).Get());
  // Arrows and bombs keep Amount as an array and use element 0, while keys, health and heart
  // containers hold a plain number there.
  Call(draw_text, Self(ArrowsX).Get(), Self(ArrowsY).Get(), Call(ScoreText, Member(items[kArrows], Amount)[0].Get(), 2));
  Call(draw_set_colour, Self(BombsColor).Get());
  Call(draw_text, Self(BombsX).Get(), Self(BombsY).Get(), Call(ScoreText, Member(items[kBombs], Amount)[0].Get(), 2));
  Call(draw_set_colour, c_white);

  Call(draw_sprite, sEquipmentWindow, 0, mainSide + Value(3), 92);
  Call(draw_sprite, sMapWindow, 0, Self(MapSide) + Value(2), 2);
  const bool drawMap = Self(DrawMap).Truthy(), drawCompass = Self(DrawCompass).Truthy();
  // Adding 1 makes an Index of -1 land on frame 0 and an Index of 0 on frame 1. Shield, gloves and
  // lamp work the same way.
  Call(draw_sprite, sSword, Member(items[kSword], Index) + Value(1), Self(SwordX).Get(), Self(SwordY).Get());
  // The tunic has no such shift: -1 and 0 both draw frame 0.
  Call(draw_sprite, sTunic, std::max(Member(items[kTunic], Index).Real(), 0.0), Self(TunicX).Get(), Self(TunicY).Get());
  Call(draw_sprite, sShield, Member(items[kShield], Index) + Value(1), Self(ShieldX).Get(), Self(ShieldY).Get());
  Call(draw_sprite, sMap, drawMap ? 1 : 0, Self(MapItemX).Get(), Self(MapItemY).Get());
  Call(draw_sprite, sCompass, drawCompass ? 1 : 0, Self(CompassX).Get(), Self(CompassY).Get());
  Call(draw_sprite, sGloves, Member(items[kGloves], Index) + Value(1), Self(GlovesX).Get(), Self(GlovesY).Get());
  // Frame 0 means not owned, so the level's active colour is moved up by one: colour 0 draws frame
  // 1.
  Call(draw_sprite, sSwitchItem,
       Member(items[kSwitchItem], Owns)[0].Truthy() ? Member(level, SwitchBlock_ActiveColor) + Value(1) : Value(0),
       Self(MoonPearlX).Get(), Self(MoonPearlY).Get());
  Call(draw_sprite, sMasterKey, masterKey ? 1 : 0, Self(MasterKeyX).Get(), Self(MasterKeyY).Get());
  Call(draw_sprite, sLamp, Member(items[kLamp], Index) + Value(1), Self(LampX).Get(), Self(LampY).Get());

  const Value pendantsOwned = Member(items[kPendants], Owns).Get();
  const Value pendantsX = Member(oHUD, PendantsX).Get(), pendantsY = Member(oHUD, PendantsY).Get();
  // The sprite tells owned from missing, and the frame picks which of the eight pendants is drawn.
  for (int i = 0; i < 8; ++i)
    Call(draw_sprite, pendantsOwned[i].Truthy() ? sPendantOwned : sPendantNone, i, pendantsX[i], pendantsY[i]);

  const double bosses = Member(oHUD, BossesDefeated).Real();
  const bool crystals = Self(ShowCrystals).Truthy();
  const Value crystalsX = Self(CrystalsX).Get(), crystalsY = Self(CrystalsY).Get();
  // With two bosses beaten, crystals 0 and 1 are lit and 2 is not. When ShowCrystals is off, the
  // three are drawn unlit whatever the count.
  for (int i = 0; i < 3; ++i)
    Call(draw_sprite, sCrystal, crystals && i <= bosses - 1 ? 1 : 0, crystalsX[i], crystalsY);

  // The dungeon-progress column: the boss dungeons not yet beaten, the two others, the save
  // levels, and the hero.
  const Value iconsX = Member(oHUD, DungeonIconsX).Get(), iconsY = Member(oHUD, DungeonIconsY).Get();
  // One boss beaten leaves icons 1 and 2; three or more leave none. The rows of iconsY are shared
  // out by index: 0 to 2 for bosses, 3 and 4 for the other two, 5 to 9 for the save levels, so it
  // needs ten entries.
  for (int i = int(std::ceil(bosses)); i < 3; ++i) Call(draw_sprite, sDungeonIcon, 0, iconsX, iconsY[i]);
  Call(draw_sprite, sDungeonIcon, 1, iconsX, iconsY[3]);
  Call(draw_sprite, sDungeonIcon, 2, iconsX, iconsY[4]);
  const Value iconsSaveX = Member(oHUD, DungeonIconsX_Save).Get();
  for (int i = 5; i <= 9; ++i) Call(draw_sprite, sDungeonIcon, 3, iconsSaveX, iconsY[i]);
  Call(draw_sprite, Global(TavinSpr_DungeonIcon).Get(), 0, Self(DungeonTavinX).Get(), Self(DungeonTavinY).Get());

  // Hides the map pictures and the hero's marker together; the window around them is already
  // drawn.
  if (!Global(MapHidden).Truthy()) {
    const Value mapX = Self(SmallMapX).Get(), mapY = Self(SmallMapY).Get(), alpha = Self(MainAlpha).Get();
    // Draws one of the level's map pictures at quarter size, so 256 pixels take up 64. The
    // pictures share one corner and so line up when stacked.
    const auto layer = [&](VariableName& picture) {
      Call(draw_sprite_ext, Member(level, picture).Get(), 0, mapX, mapY, 0.25, 0.25, 0, c_white, alpha);
    };
    // The full map goes down first so that the explored part covers it. The compass alone adds the
    // explored doors; the doors of the whole level need the map as well.
    if (drawMap) layer(Map_Sprite_All);
    layer(Map_Sprite_Explored);
    if (drawCompass) {
      layer(Map_Sprite_Doors_Explored);
      if (drawMap) layer(Map_Sprite_Doors_All);
    }
    // Inside a house the marker stays at the house's entrance.
    const bool inside = Member(hero, House_Inside).Truthy();
    const Value hx = inside ? Member(hero, House_OldX).Get() : Member(hero, x).Get();
    const Value hy = inside ? Member(hero, House_OldY).Get() : Member(hero, y).Get();
    // The converted coordinate is relative to the map, so the map's corner is added to place the
    // marker.
    Call(draw_sprite, sHeroMarker, 0, mapX + Call(Map_GetCoordinate_Small, hx) - Value(0.5),
         mapY + Call(Map_GetCoordinate_Small, hy) - Value(0.5));
  }

  // The ending's fade over the panel.
  Call(draw_set_alpha, 1);
  // Inside the loop Self is the ending's instance, which is why HUD_Left is read through oHUD.
  // With no such instance the body never runs.
  for (With w(*this, Value(oSorvane_End)); w.Next();) {
    if (Self(Exiting).Truthy()) {
      Call(draw_set_alpha, Self(ExitFade).Get());
      Call(draw_set_colour, c_black);
      // A filled black rectangle from HUD_Left to x 0, 224 high; ExitFade sets how strongly it
      // covers the panel.
      Call(draw_rectangle, Member(oHUD, HUD_Left).Get(), 0, 0, 224, false);
    }
    // Puts alpha and colour back after the fade, so that drawing after this event does not inherit
    // a faded black.
    Call(draw_set_alpha, 1);
    Call(draw_set_colour, c_white);
  }
}

}  // namespace bw::game::hud_drawing
