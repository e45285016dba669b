// Where an item (or a thrown liftable object) comes down: over a hole of the lower floor it falls
// and is gone; in a pond it splashes and is gone, a gem or a wishing stone calling up the pond's
// answer; on water it is marked as lying in water; on the upper floor it moves down once both its
// ground point and its centre lie past the floor's edge.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::items_on_ground {

// Each script runs as the item instance and settles one outcome of its landing from its height,
// position and floor. Item_OverHole only answers a question, and Item_FallInHole acts on it;
// Item_CheckPondWater both tests and acts, returning true once the item has been destroyed.
// Item_CheckWater and Item_CheckFloorLevelSwitch keep the item and update InWater, or its floor
// and layer. The floor chosen there decides which water tilemap is consulted next.
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(OnWaterTile);
BW_FUNCTION(GemsInPond);
BW_FUNCTION(GetGemCombo);
BW_FUNCTION(UpdateState);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_position);
BW_FUNCTION(instance_exists);
BW_FUNCTION(point_in_rectangle);
BW_FUNCTION(layer_get_id);

BW_VAR(TMID_Floor_Lower);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(InWater);
BW_VAR(Index);
BW_VAR(RoomIndex);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(W);
BW_VAR(H);
BW_VAR(GID);
BW_VAR(GemsInWater);
BW_VAR(PalIndex);
BW_VAR(GemCombo);
BW_VAR(Paused);
BW_VAR(InView);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(object_index);

using asset::oCamera;
using asset::oFairy_Queen;
using asset::oSparkle;
using asset::oGem;
using asset::oGemPondWater;
using asset::oInventory;
using asset::oRazi;
using asset::oTavin;
using asset::oWaterSplash;
using asset::oWishStone;

namespace {

constexpr int kFallSound = 97;
constexpr int kSplashSound = 173;
// Ponds are told apart by GID. A pond with any other value still splashes and swallows the item,
// but nothing answers.
constexpr int kGemPond = 262;
constexpr int kWishingPond = 314;

}  // namespace

// An empty tile (0) of the lower floor under the item's centre is a hole. Height and FloorLevel
// are not looked at, so the caller decides when the question applies.
BW_SCRIPT(Item_OverHole) {
  Return(Call(tilemap_get_at_pixel, Global(TMID_Floor_Lower), Call(ObjCenterX), Call(ObjCenterY)) == Value(0));
}

BW_SCRIPT(Item_FallInHole) {
  Call(instance_create_layer, Call(ObjCenterX), Call(ObjCenterY), "ObjsHigher_Upper", oSparkle);
  Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kFallSound));
  Call(instance_destroy);
}

BW_SCRIPT(Item_CheckPondWater) {
  if (Self(z).Get() >= Value(1)) return Return(false);
  // Copied now because inside the With loop Self means the pond, not the item.
  const Value cx = Self(x);
  const Value cy = Self(y);
  Value pond = -4;
  for (With w(*this, oGemPondWater); w.Next();) {
    if (Call(point_in_rectangle, cx, cy, Self(x).Get(), Self(y).Get(), Self(X2).Get(), Self(Y2).Get()).Truthy()) {
      pond = Call(instance_position, Self(x).Get(), Self(y).Get(), Self(id).Get());
      break;
    }
  }
  // -4 means no instance: either no pond's rectangle held the item or the lookup at the pond's
  // origin found nothing.
  if (pond == Value(-4)) return Return(false);
  const Value floorLayer = Value("Objs_") + Self(FloorLevelStr).Get();
  const Value splash = NewStruct();
  Member(splash, PalIndex) = Member(pond, GID).Get() == Value(kWishingPond) ? 1 : 0;
  Call(instance_create_layer, cx, cy, floorLayer, oWaterSplash, splash);
  const Value centreX = Member(pond, x).Get() + Member(pond, W).Get() / Value(2);
  const Value centreY = Member(pond, y).Get() + Member(pond, H).Get() / Value(2);
  const Value object = Self(object_index);
  if (object == Value(oGem)) {
    // Counted before GemsInPond is asked, so the gem just thrown is included, and counted in every
    // pond, not only the gem pond.
    Member(pond, GemsInWater)[Self(Index).Int()] += Value(1);
    if (Member(pond, GID).Get() == Value(kGemPond) && Call(GemsInPond, pond) >= Value(2)) {
      const Value razi = NewStruct();
      Member(razi, GemCombo) = Call(GetGemCombo, pond);
      Call(instance_create_layer, centreX, centreY, floorLayer, oRazi, razi);
    }
  } else if (object == Value(oWishStone)) {
    if (Member(pond, GID).Get() == Value(kWishingPond)) {
      const Value queen = NewStruct();
      Member(queen, RoomIndex) = Self(RoomIndex).Get();
      Call(instance_create_layer, centreX, centreY, "System", oFairy_Queen, queen);
      // The hero is put in state 0 before the game is paused.
      for (With w(*this, oTavin); w.Next();) Call(UpdateState, 0);
      Global(Paused) = true;
    }
  }
  // Comes last because the item's Index, RoomIndex and object are read above. It applies to
  // whatever fell in, not just gems and stones.
  Call(instance_destroy);
  Return(true);
}

BW_SCRIPT(Item_CheckWater) {
  // Above a height of 2 the mark is cleared, so coming down on water again counts as a new entry.
  if (Self(z).Get() > Value(2)) {
    Self(InWater) = false;
    return;
  }
  const Value tilemap = Self(FloorLevel).Get() == Value(1) ? Global(TMID_Water_Upper) : Global(TMID_Water_Lower);
  const bool onWater = Call(OnWaterTile, tilemap, Self(x).Get(), Self(y_base).Get()).Truthy();
  const bool inWater = Self(InWater).Truthy();
  // Only a change is acted on, so the splash sounds once on entry and not at every check while the
  // item lies there.
  if (inWater && !onWater) {
    Self(InWater) = false;
  } else if (!inWater && onWater) {
    Self(InWater) = true;
    bool inView = false;
    // Self is the camera here and Other the item. With no camera, inView stays false and the entry
    // is silent, though InWater is set all the same.
    for (With w(*this, oCamera); w.Next();) inView = CallMethod(Self(InView).Get(), Other(x).Get(), Other(y_base).Get()).Truthy();
    if (inView && !Call(instance_exists, oInventory).Truthy())
      Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kSplashSound));
  }
}

BW_SCRIPT(Item_CheckFloorLevelSwitch) {
  // Only an item on floor 1 at height 13 or less is considered, so this never moves one up.
  if (!(Self(z).Get() <= Value(13) && Self(FloorLevel).Get() == Value(1))) return;
  const Value a = Call(GetFloorLevelID, Self(x).Get(), Self(y_base).Get());
  const Value b = Call(GetFloorLevelID, Call(ObjCenterX), Call(ObjCenterY));
  // While the ground point is past the edge and the centre is not, the two floors differ and the
  // item waits. If both are still on the upper floor, the writes below just repeat its present
  // state.
  if (a != b) return;
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y_base).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  // The layer name is built from the new FloorLevelStr, which in turn comes from the new
  // FloorLevel, so these three steps must keep their order.
  Self(layer) = Call(layer_get_id, Value("Objs_") + Self(FloorLevelStr).Get());
}

}  // namespace bw::game::items_on_ground
