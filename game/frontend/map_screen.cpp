// The map screen: while it exists the game is paused. When it opens it composes, once, the level's
// map from the layers the player knows of (the map item, the compass, the Direction pendant, or
// standing on a map or compass lying in the world) with markers for the listed objects, and the
// hero's icon where he stands; it fades in over the play field, pulses the icon, fades out when
// the game controller asks and hands control back to the hero.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::map_screen {

BW_VAR(Alpha);
BW_VAR(AlphaSpeed);
BW_VAR(Open);
BW_VAR(Close);
BW_VAR(FrameX);
BW_VAR(FrameY);
BW_VAR(MapX);
BW_VAR(MapY);
BW_VAR(TavinAlpha);
BW_VAR(MapSprite);
BW_VAR(TavinSprite);
BW_VAR(MapInst);
BW_VAR(MapSurface);
BW_VAR(MapHidden);
BW_VAR(Paused);
BW_VAR(Level);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Owns);
BW_VAR(StandingOnMap);
BW_VAR(StandingOnCompass);
BW_VAR(TavinSpr_MapIcon);
BW_VAR(LargeMapItems);
BW_VAR(Map_Sprite_All);
BW_VAR(Map_Sprite_Explored);
BW_VAR(Map_Sprite_Doors_Explored);
BW_VAR(Map_Sprite_Doors_All);
BW_VAR(IsBossLevel);
BW_VAR(DungeonTemplate);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Boss);
BW_VAR(RoomIndex);
BW_VAR(Secret);
BW_VAR(Visited);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(Location);
BW_VAR(Status);
BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(Index);
BW_VAR(Map_RoomIndex);
BW_VAR(House_Inside);
BW_VAR(House_OldX);
BW_VAR(House_OldY);
BW_VAR(X);
BW_VAR(Y);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(audio_play_sound);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(sprite_create_from_surface);
BW_FUNCTION(sprite_delete);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(round);
BW_FUNCTION(dsin);
BW_FUNCTION(abs);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Pendant_Check);
BW_FUNCTION(Tavin_PauseHitFlashingTimer);
BW_FUNCTION(UpdateState);

using asset::oCamera;
using asset::oTavin;
// The call that plays it passes loop as false, so the sound is heard once per opening.
constexpr int32_t kOpenSound = 121;
constexpr int32_t kDirectionPendant = 4;
// Both class numbers index the inventory's ItemData. Ownership is an array there, and OwnsItem
// reads its element 0.
constexpr int32_t kMapClass = 28;
constexpr int32_t kCompassClass = 10;
constexpr int kStanding = 1;

// Sprite indexes. DrawMarker passes them through Sprite, which makes them sprite asset values for
// draw_sprite.
enum Marker : int32_t {
  kBossMarker = 482, kCrystalMarker = 483, kStairsMarker = 484, kFairyMarker = 485, kPondMarker = 486,
  kVuderedoMarker = 487, kLockMarker = 488, kRodChargerMarker = 489, kShopMarker = 490, kWarpMarker = 491,
};
// Values that object_index is compared with in DrawMarker. A listed object of another kind falls
// through to the default branch and leaves no mark.
enum MarkedObject : int32_t {
  kCrystalSwitch = 55, kDoor = 65, kFairyHealth = 134, kPondWater = 145, kItemFairy = 173, kVuderedo = 185,
  kKeyBlock = 213, kRodCharger = 273, kShop = 278, kWarp = 340,
};
// The two door states that get a marker. A door with another Status is left off the map.
constexpr int kDoorLocked = 2;
constexpr int kDoorStairsExit = 4;

Value Sprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }

// The surface's picture as a new sprite, as it stands.
Value SpriteFromSurface(RoutineFrame& f) {
  // Copies the whole 256 by 256 surface with its origin at the top left corner, so Draw can place
  // the result by its corner. Each call makes a new sprite that the caller owns; Destroy deletes
  // both.
  return f.Call(sprite_create_from_surface, RoutineFrame::Global(MapSurface).Get(), 0, 0, 256, 256, false, false, 0, 0);
}

bool OwnsItem(RoutineFrame& f, int32_t cls) {
  return RoutineFrame::Member(RoutineFrame::Member(f.Global(Inventory).Get(), ItemData)[cls].Get(), Owns)[0].Truthy();
}

// One listed object's marker, if its kind has one.
void DrawMarker(RoutineFrame& f, const Value& level, const Value& e, const Value& room) {
  auto at = [&](int32_t sprite, const Value& frame, const Value& mx, const Value& my) {
    f.Call(draw_sprite, Sprite(sprite), frame, mx, my);
  };
  // One map pixel stands for eight world pixels. The runner's round takes halves to the even
  // neighbour: 20 / 8 = 2.5 gives 2, while 28 / 8 = 3.5 gives 4.
  Value dx = f.Call(round, RoutineFrame::Member(e, x).Get() / Value(8));
  Value dy = f.Call(round, RoutineFrame::Member(e, y).Get() / Value(8));
  switch (RoutineFrame::Member(e, object_index).Int()) {
    case kCrystalSwitch:
      at(kCrystalMarker, RoutineFrame::Member(level, SwitchBlock_ActiveColor).Get(), dx, dy + Value(4));
      break;
    case kDoor: {
      const Value status = RoutineFrame::Member(e, Status).Get();
      // Zero means that the door has no marker, and the branch leaves before anything is drawn.
      const int32_t marker = status == kDoorLocked ? kLockMarker : status == kDoorStairsExit ? kStairsMarker : 0;
      if (marker == 0) break;
      const Value where = RoutineFrame::Member(e, Location).Get();
      // The side only shifts the marker; every marked door then moves one further pixel down. A
      // locked "Left" door at (20, 28) rounds to (2, 4), shifts to (3, 5) and is drawn at (3, 6).
      if (where == Value("Top") || where == Value("Bottom")) {
        dx += 2;
      } else if (where == Value("Left") || where == Value("Right")) {
        dx += 1;
        dy += 1;
      }
      at(marker, 0, dx, dy + Value(1));
      break;
    }
    case kKeyBlock:
      at(kLockMarker, 0, dx + Value(1), dy);
      break;
    case kShop:
      // Half the size is added after the rounding, so an odd TileW puts the marker on a half
      // pixel: 5 gives dx + 1.5.
      at(kShopMarker, 0, dx + RoutineFrame::Member(e, TileW).Get() / Value(2) - Value(1),
         dy + RoutineFrame::Member(e, TileH).Get() / Value(2) - Value(1));
      break;
    case kVuderedo:
      at(kVuderedoMarker, RoutineFrame::Member(e, Index).Get(), dx, dy + Value(4));
      break;
    case kRodCharger:
      // In the level with Index 6 the charger's own position is ignored: the marker sits at a
      // fixed offset from the map position of the room named by Map_RoomIndex[2][3].
      if (RoutineFrame::Member(level, Index).Get() == 6) {
        const Value fixed = RoutineFrame::Member(level, Rooms)[RoutineFrame::Member(level, Map_RoomIndex)[2][3].Int()].Get();
        at(kRodChargerMarker, 0, RoutineFrame::Member(fixed, MapX).Get() + Value(33),
           RoutineFrame::Member(fixed, MapY).Get() + Value(41));
      } else {
        at(kRodChargerMarker, 0, dx, dy);
      }
      break;
    case kItemFairy:
    case kFairyHealth:
      // Uses the room's map position, not the object's, so the marker stays put wherever in the
      // room the object is. A room at (32, 64) gives (39, 71).
      at(kFairyMarker, 0, RoutineFrame::Member(room, MapX).Get() + Value(7), RoutineFrame::Member(room, MapY).Get() + Value(7));
      break;
    case kPondWater:
      at(kPondMarker, 0, RoutineFrame::Member(room, MapX).Get() + Value(8), RoutineFrame::Member(room, MapY).Get() + Value(8));
      break;
    case kWarp:
      at(kWarpMarker, 0, dx - Value(3), dy - Value(3));
      break;
    default:
      break;
  }
}

// One surface serves for two pictures: the map is drawn and copied to a sprite, then the surface
// is wiped and the hero's icon is drawn and copied. Keeping them as separate sprites lets Draw
// pulse the icon while the map stays steady.
BW_OBJECT_EVENT(oMap, Create, 0) {
  const Value camera = oCamera;
  Self(depth) = -1000;
  Self(Alpha) = 0;
  // Five steps reach 0.9 and the sixth would give 1.08, which Step cuts to 1. Going down from 1,
  // five steps leave about 0.1 and the sixth passes zero.
  Self(AlphaSpeed) = 0.18;
  Self(Open) = true;
  Self(Close) = false;
  // The frame's place is taken from the camera once, here. With the camera at (0, 0) the frame is
  // at (26, 10) and the map, six pixels further in, at (32, 16).
  Self(FrameX) = Member(camera, X).Get() + Value(26);
  Self(FrameY) = Member(camera, Y).Get() + Value(10);
  Self(MapX) = Self(FrameX).Get() + Value(6);
  Self(MapY) = Self(FrameY).Get() + Value(6);
  Self(TavinAlpha) = 0;
  Global(Paused) = true;
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, kOpenSound), 1, false);
  // A surface lost since the last opening is made again.
  if (!Call(surface_exists, Global(MapSurface).Get()).Truthy()) Global(MapSurface) = Call(surface_create, 256, 256);
  // From here to surface_reset_target all drawing lands on the surface, in its own coordinates. A
  // way out in between would leave later drawing going there too.
  Call(surface_set_target, Global(MapSurface).Get());
  // A surface kept from an earlier opening still holds the last hero icon, so it is made fully
  // transparent first.
  Call(draw_clear_alpha, c_black, 0);

  const Value hero = oTavin;
  const bool direction = Call(Pendant_Check, kDirectionPendant).Truthy();
  // Owning the item, the pendant or standing on the object is each enough. The pendant grants both
  // the map and the compass.
  const bool knowsMap = OwnsItem(*this, kMapClass) || direction || Member(hero, StandingOnMap).Truthy();
  const bool knowsCompass = OwnsItem(*this, kCompassClass) || direction || Member(hero, StandingOnCompass).Truthy();

  const Value level = Global(Level).Get();
  // The full layer goes down before the explored one, so explored parts cover it. The explored
  // layer is drawn even when the player has nothing.
  if (knowsMap) Call(draw_sprite, Member(level, Map_Sprite_All).Get(), 0, 0, 0);
  Call(draw_sprite, Member(level, Map_Sprite_Explored).Get(), 0, 0, 0);
  // Doors, the boss marker and the object markers all hang on the compass; the map alone shows
  // none of them. Doors of unexplored parts need both.
  if (knowsCompass) {
    Call(draw_sprite, Member(level, Map_Sprite_Doors_Explored).Get(), 0, 0, 0);
    if (knowsMap) Call(draw_sprite, Member(level, Map_Sprite_Doors_All).Get(), 0, 0, 0);
    if (Member(level, IsBossLevel).Truthy()) {
      // The boss room is looked up in the template's Rooms, not the level's. A room at (256, 512)
      // gives 256 / 8 + 9 = 41 and 512 / 8 + 8 = 72.
      const Value t = Member(Member(level, DungeonTemplate).Get(), Rooms)[Member(level, RoomIndex_Boss).Int()].Get();
      Call(draw_sprite, Sprite(kBossMarker), 0, Member(t, x).Get() / Value(8) + Value(9),
           Member(t, y).Get() / Value(8) + Value(8));
    }
    // The list's size is read again on every pass, as the list may be appended to.
    const Value list = Global(LargeMapItems).Get();
    for (int32_t i = 0; Value(i) < Call(ds_list_size, list); ++i) {
      const Value e = Call(ds_list_find_value, list, i);
      const Value room = Member(level, Rooms)[Member(e, RoomIndex).Int()].Get();
      // A Secret of -1 marks an ordinary room, whose objects show before it is visited. With
      // another value they stay off the map until the room's Visited is set.
      if (Member(room, Secret).Get() != -1 && !Member(room, Visited).Truthy()) continue;
      DrawMarker(*this, level, e, room);
    }
  }
  // The copy must be taken before the next clear, which wipes the composed map off the surface.
  Self(MapSprite) = SpriteFromSurface(*this);

  Call(draw_clear_alpha, c_black, 0);
  // Inside a house the hero's current position does not belong to this map, so the one stored in
  // House_OldX and House_OldY is used.
  const bool inside = Member(hero, House_Inside).Truthy();
  const Value hx = inside ? Member(hero, House_OldX).Get() : Member(hero, x).Get();
  const Value hy = inside ? Member(hero, House_OldY).Get() : Member(hero, y).Get();
  // Unlike the markers, the icon's position is not rounded: a hero at (100, 200) is drawn at
  // (12.5, 37).
  Call(draw_sprite, Global(TavinSpr_MapIcon).Get(), 0, hx / Value(8), hy / Value(8) + Value(12));
  Self(TavinSprite) = SpriteFromSurface(*this);
  Call(surface_reset_target);
}

BW_OBJECT_EVENT(oMap, Step, 0) {
  Call(Tavin_PauseHitFlashingTimer);
  if (Self(Open).Truthy()) {
    Self(Alpha) += Self(AlphaSpeed).Get();
    if (Self(Alpha).Get() >= 1) {
      Self(Alpha) = 1;
      Self(Open) = false;
    }
  } else {
    // The angle starts moving once the fade-in is over and goes on during the fade-out. Draw takes
    // the absolute sine, so one pulse spans 180 degrees, or 60 steps.
    Self(TavinAlpha) = (Self(TavinAlpha).Get() + Value(3)) % Value(360);
  }
}

BW_OBJECT_EVENT(oMap, Step, 2) {
  if (!Self(Close).Truthy()) return;
  Self(Alpha) -= Self(AlphaSpeed).Get();
  // Destroying the instance runs its Destroy event, which frees the sprites and lifts the pause.
  if (Self(Alpha).Get() <= 0) Call(instance_destroy);
}

BW_OBJECT_EVENT(oMap, Draw, 0) {
  const Value camera = oCamera;
  const Value cx = Member(camera, X).Get();
  const Value cy = Member(camera, Y).Get();
  const Value alpha = Self(Alpha).Get();
  // The view behind is dimmed less strongly than the screen itself is shown: at full alpha this is
  // 1 / 2.2, about 0.45.
  Call(draw_set_alpha, alpha / Value(2.2));
  Call(draw_set_colour, c_black);
  Call(draw_rectangle, cx, cy, cx + Value(255), cy + Value(223), false);
  Call(draw_set_alpha, alpha);
  Call(draw_set_colour, c_white);
  // The stretched sprite takes the alpha set above, whereas draw_sprite_ext below is given its
  // own. The side of 204 is the map's 256 * 0.75 = 192 plus six pixels on either side.
  Call(draw_sprite_stretched, Self(sprite_index).Get(), 0, Self(FrameX).Get(), Self(FrameY).Get(), 204, 204);
  if (Global(MapHidden).Truthy()) {
    // The drawing alpha is shared by everything drawn afterwards, so both ways out put it back to
    // 1.
    Call(draw_set_alpha, 1);
    return;
  }
  Call(draw_sprite_ext, Self(MapSprite).Get(), 0, Self(MapX).Get(), Self(MapY).Get(), 0.75, 0.75, 0, c_white, alpha);
  // Multiplying by the screen's alpha makes the icon fade out with the map. At angle 0 it is
  // invisible, so it does not show during the fade-in; at 30 degrees it has half the map's alpha,
  // at 90 all of it.
  const Value pulse = Call(abs, Call(dsin, Self(TavinAlpha).Get())) * alpha;
  Call(draw_sprite_ext, Self(TavinSprite).Get(), 0, Self(MapX).Get(), Self(MapY).Get(), 0.75, 0.75, 0, c_white, pulse);
  Call(draw_set_alpha, 1);
}

// The work surface stays for the next opening.
BW_OBJECT_EVENT(oMap, Destroy, 0) {
  // Sprites made at run time are not freed with the instance, so without these two calls each
  // opening would leave two behind.
  Call(sprite_delete, Self(MapSprite).Get());
  Call(sprite_delete, Self(TavinSprite).Get());
  Global(MapInst) = noone;
  Global(Paused) = false;
  // Paused is already false here, so UpdateState runs with the game no longer marked as paused.
  for (With hero(*this, Value(oTavin)); hero.Next();) Call(UpdateState, kStanding);
}

}  // namespace bw::game::map_screen
