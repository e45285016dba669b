// The hookshot: a hook on a chain fired the way the hero faces. It flies out at four pixels a step
// and turns back at its reach, at a wall that stops missiles, on a hit other than a bush (until a
// bush has been passed) or when it grabs an item, which rides on it and is set down in front of the
// hero once the hook is gone. Coming back it ignores everything; touching the hero it makes him
// stand and is removed. The hero is never moved by it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::hookshot {

// Flies a hook out from the hero and back, carrying at most one item, and draws the chain between
// them. Create fixes direction, velocity and chain start from his facing. Step moves the hook,
// decides whether it turns back, places a captured item and rebuilds the link positions, which
// Draw then reads. Touching the hero on the way back destroys the hook; Destroy sets the item down
// and CleanUp frees the two lists. Chains and the lists must agree, since Draw uses that count as
// its index range.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_angle);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(sprite_height);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);
BW_VAR(Paused);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(LastImageSpeed);
BW_VAR(WallCollided);
BW_VAR(OutsideRoomDestroy);
BW_VAR(PlaySound);
BW_VAR(Speed);
BW_VAR(Dir);
BW_VAR(DistFromTavin);
BW_VAR(DistMax);
BW_VAR(Returning);
BW_VAR(BBoxEdge);
BW_VAR(StartPointX);
BW_VAR(StartPointY);
BW_VAR(Chains);
BW_VAR(ChainXList);
BW_VAR(ChainYList);
BW_VAR(ChainAniCounter);
BW_VAR(ChainAniFrame);
BW_VAR(GoingThroughBushes);
BW_VAR(CapturedItem);
BW_VAR(CapturedItemCenterX);
BW_VAR(CapturedItemCenterY);
BW_VAR(ShopItem);
BW_VAR(Spawning);
BW_VAR(ShowShadow);
BW_VAR(SpawnAnimation);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(z);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_exists);
BW_FUNCTION(round);
BW_FUNCTION(min);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(CheckProjectileCollision);
BW_FUNCTION(PixelRender);
BW_FUNCTION(UpdateState);

namespace {

constexpr int32_t kDsList = 2;  // ds_exists type of a list
constexpr int32_t kSound = 104;
constexpr int32_t kNoone = -4;

Value Sound() { return Value::Asset(ASSET_SOUND, kSound); }
// Builds a layer name from the hero's floor at the moment of the call, not from the floor the hook
// stored when it was fired.
Value HeroLayer(RoutineFrame& f, const char* prefix) {
  return Value(prefix) + f.Call(GetFloorLevelString, f.Member(Value(asset::oTavin), FloorLevel).Get());
}

}  // namespace

BW_OBJECT_EVENT(oHookshot, Create, 0) {
  // The inherited event goes first, so the values set below win over those it assigns. y_base is
  // read further down without being set here, so it must have a value by then.
  Call(event_inherited);
  Self(Speed) = 4;
  Self(Dir) = 0;
  Self(DistFromTavin) = 8;
  Self(DistMax) = 110;
  Self(Returning) = false;
  Self(BBoxEdge) = 0;
  // A default that the facing branches adjust; when he faces sideways StartPointY keeps this
  // value.
  Self(StartPointX) = Self(x).Get();
  Self(StartPointY) = Self(y).Get();
  Self(Chains) = 0;
  // The hook owns both lists, which hold x and y of the same link at the same index.
  Self(ChainXList) = Call(ds_list_create);
  Self(ChainYList) = Call(ds_list_create);
  Self(ChainAniCounter) = 3;
  Self(ChainAniFrame) = 0;
  const Value hero(asset::oTavin);
  Self(FloorLevel) = Member(hero, FloorLevel).Get();
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(GoingThroughBushes) = false;
  Self(CapturedItem) = kNoone;
  Self(CapturedItemCenterX) = 0;
  Self(CapturedItemCenterY) = 0;

  const Value facing = Member(hero, Facing);
  if (facing == 1) {
    Self(Dir) = 90;
    Call(ObjSetY, Self(y_base).Get() - Value(4));
    // BBoxEdge is the hero's edge on the side he fires from. Step measures the chain's length from
    // it, while the chain starts a few pixels beyond it.
    Self(BBoxEdge) = Member(hero, bbox_top).Get();
    Self(x) = Self(x).Get() - Value(4);
    Self(StartPointX) = Self(x).Get();
    Self(StartPointY) = Self(BBoxEdge).Get() - Value(3);
  } else if (facing == 2) {
    Self(Dir) = 270;
    Call(ObjSetY, Self(y_base).Get() + Value(4));
    Self(BBoxEdge) = Member(hero, bbox_bottom).Get();
    Self(x) = Self(x).Get() + Value(4);
    Self(StartPointX) = Self(x).Get();
    Self(StartPointY) = Self(BBoxEdge).Get() + Value(5);
  } else if (facing == 3) {
    Self(Dir) = 180;
    Self(BBoxEdge) = Member(hero, bbox_left).Get();
    Self(x) = Self(x).Get() - Value(4);
    Self(StartPointX) = Self(BBoxEdge).Get() - Value(3);
  } else if (facing == 4) {
    Self(Dir) = 0;
    Self(BBoxEdge) = Member(hero, bbox_right).Get();
    Self(x) = Self(x).Get() + Value(4);
    Self(StartPointX) = Self(BBoxEdge).Get() + Value(4);
  }
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), Self(Dir).Get());
  // For Dir 90 this gives -4, which is upwards; turning back just flips the sign.
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), Self(Dir).Get());
  Self(image_angle) = Self(Dir).Get();
  // The last argument loops the sound, so it plays until Destroy stops it.
  Call(audio_play_sound, Sound(), 1, true);
  Self(OutsideRoomDestroy) = false;
}

BW_OBJECT_EVENT(oHookshot, Step, 0) {
  if (Global(Paused).Truthy()) {
    Self(image_speed) = 0;
    // Alarms keep counting down during a pause, so they are raised to stand still. Position and
    // chain stay untouched until the game goes on.
    Call(ObjIncAlarms);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  // The hook moves before anything is measured, so distance, hits and items are all judged at its
  // new place.
  Self(x) = Self(x).Get() + Self(vx).Get();
  Call(ObjSetY, Self(y_base).Get() + Self(vy).Get());
  bool turnBack = false;
  const Value hero(asset::oTavin);
  // This is the gap between the two collision boxes, not between their origins, so it is 0 when
  // they touch.
  Self(DistFromTavin) = Call(distance_to_object, asset::oTavin);

  if (!Self(Returning).Truthy()) {
    // Runs just on the way out, as do all the checks in this block; that is why walls, hits and
    // items do not affect a returning hook.
    Call(event_inherited);
    if (Self(WallCollided).Truthy()) {
      // The struct hands PlaySound to the new wall-hit instance as it is created.
      const Value init = NewStruct();
      Member(init, PlaySound) = true;
      Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(), HeroLayer(*this, "ObjsHigher_"),
           asset::oWallHit, init);
      turnBack = true;
    } else if (Self(DistFromTavin).Get() >= Self(DistMax).Get()) {
      // Checked once per move of four pixels, so the gap may pass DistMax slightly: 108 flies on,
      // 112 turns back.
      turnBack = true;
    }
    const Value hit = Call(CheckProjectileCollision, Self(FloorLevel).Get());
    // Never reset, so after one bush no later hit turns the hook and no item is taken; a wall or
    // the reach still turns it.
    if (hit != kNoone && Member(hit, object_index) == asset::oBush) Self(GoingThroughBushes) = true;
    if (hit != kNoone && !Self(GoingThroughBushes).Truthy()) {
      turnBack = true;
    } else {
      const Value item = Call(instance_place, Self(x).Get(), Self(y_base).Get(), asset::oItem);
      Self(CapturedItem) = item;
      if (item != kNoone) {
        bool refused = false;
        // Run as the item, so the question is whether the item itself touches the hero, not
        // whether the hook does.
        for (With w(*this, item); w.Next();)
          refused = Call(instance_place, Self(x).Get(), Self(y).Get(), asset::oTavin) != kNoone;
        refused = refused || Member(item, ShopItem).Truthy() || Member(item, object_index) == asset::oItem_Treasure ||
                  Self(GoingThroughBushes).Truthy();
        if (refused) {
          // Dropping the reference matters, because Step and Destroy move whatever CapturedItem
          // names.
          Self(CapturedItem) = kNoone;
        } else {
          Self(CapturedItemCenterX) = Member(item, sprite_width).Get() / Value(2);
          Self(CapturedItemCenterY) = Member(item, sprite_height).Get() / Value(2);
          Member(item, layer) = Call(layer_get_id, HeroLayer(*this, "ObjsHigher_"));
          Member(item, Spawning) = false;
          Member(item, ShowShadow) = false;
          Member(item, SpawnAnimation) = false;
          turnBack = true;
        }
      }
    }
  }

  // Returning guards the flip: reversing a second time would send the hook outwards again.
  if (!Self(Returning).Truthy() && turnBack) {
    Self(vx) = Value(0) - Self(vx).Get();
    Self(vy) = Value(0) - Self(vy).Get();
    Self(Returning) = true;
  }

  // Read again from the field, so an item caught in this step rides along at once. It may also
  // have vanished on the way, hence the existence test.
  const Value item = Self(CapturedItem);
  if (item != kNoone && Call(instance_exists, item).Truthy()) {
    const Value facing = Member(hero, Facing);
    const Value hx = Self(x), base = Self(y_base);
    const Value cx = Self(CapturedItemCenterX), cy = Self(CapturedItemCenterY);
    if (facing == 1) {
      Member(item, x) = hx;
      // The item is shifted by half its height: 16 pixels high and base 100 gives 100 - 6 + 8 =
      // 102.
      Member(item, y) = base - Value(6) + cy;
    } else if (facing == 2) {
      Member(item, x) = hx;
      Member(item, y) = base + Value(6) + cy;
    } else if (facing == 3) {
      Member(item, x) = hx - Value(2) - cx;
      Member(item, y) = base - Value(2) + cy;
    } else if (facing == 4) {
      Member(item, x) = hx + Value(2) + cx;
      Member(item, y) = base - Value(2) + cy;
    }
  }

  // Needs Returning, or the hook would be removed at launch beside the hero. One that turned in
  // this very step while still touching him is removed at once.
  if (Self(Returning).Truthy() && Self(DistFromTavin).Get() <= 0) {
    for (With w(*this, hero); w.Next();) Call(UpdateState, 1);
    Call(instance_destroy, Self(id).Get());
    // Leaves before the chain code, which would otherwise work on the lists of a destroyed hook.
    return;
  }

  const Value xs = Self(ChainXList), ys = Self(ChainYList);
  if (!Call(ds_exists, xs, kDsList).Truthy() || !Call(ds_exists, ys, kDsList).Truthy()) return;
  Self(ChainAniCounter) -= Value(1);
  if (Self(ChainAniCounter).Get() <= 0) {
    // Flips between 0 and 1, once every three unpaused steps.
    Self(ChainAniFrame) = Value(1) - Self(ChainAniFrame).Get();
    Self(ChainAniCounter) = 3;
  }
  // About one link for every seven pixels, at most eight: a gap of 30 gives 4, a gap of 110 gives
  // 8 instead of 16, and a gap of 3 gives none.
  Self(Chains) = Call(min, Call(round, Self(DistFromTavin).Get() / Value(7)), 8);
  Call(ds_list_clear, xs);
  Call(ds_list_clear, ys);
  const int64_t chains = Self(Chains).Get().Int();
  const bool across = Member(hero, Facing) == 3 || Member(hero, Facing) == 4;
  const Value sx = Self(StartPointX), sy = Self(StartPointY), edge = Self(BBoxEdge);
  for (int64_t i = 1; i <= chains; ++i) {
    // Dividing by one more than the count keeps links off both ends: four links lie at 0.2, 0.4,
    // 0.6 and 0.8.
    const Value t = Value(double(i)) / Value(double(chains + 1));
    if (across) {
      // With the edge at 100, the hook at 150 and t = 0.2, the link lies 10 pixels past the start
      // point.
      Call(ds_list_add, xs, sx + (Self(x).Get() - edge) * t);
      Call(ds_list_add, ys, sy);
    } else {
      Call(ds_list_add, xs, sx);
      Call(ds_list_add, ys, sy + (Self(y_base).Get() - edge) * t);
    }
  }
}

BW_OBJECT_EVENT(oHookshot, Destroy, 0) {
  Call(event_inherited);
  Call(audio_stop_sound, Sound());
  const Value item = Self(CapturedItem);
  // A hook that caught nothing, or whose item is already gone, has nothing to set down.
  if (item == kNoone || !Call(instance_exists, item).Truthy()) return;
  const Value hero(asset::oTavin);
  const Value facing = Member(hero, Facing), hx = Member(hero, x), hy = Member(hero, y);
  for (With w(*this, item); w.Next();) {
    Self(z) = 0;
    if (facing == 1) {
      // Facing up or down changes just the height; x stays where the hook carried the item.
      Call(ObjSetY, hy - Value(10));
    } else if (facing == 2) {
      Call(ObjSetY, hy + Value(10));
    } else if (facing == 3) {
      Self(x) = hx - Value(10);
      Call(ObjSetY, hy);
    } else if (facing == 4) {
      Self(x) = hx + Value(10);
      Call(ObjSetY, hy);
    }
    // Undoes the capture: the item leaves the high layer for the object layer of the hero's floor
    // and gets its shadow back.
    Self(layer) = Call(layer_get_id, HeroLayer(*this, "Objs_"));
    Self(ShowShadow) = true;
  }
}

BW_OBJECT_EVENT(oHookshot, Draw, 0) {
  const Value hero(asset::oTavin);
  const bool up = Member(hero, Facing) == 1;
  Call(PixelRender, true, true, false, -4, 0, false, Array({}), Value(), Value());
  // The start piece is left out when he faces up.
  if (!up)
    Call(draw_sprite_ext, Value::Asset(ASSET_SPRITE, asset::sHookshot_Start), 0, Self(StartPointX).Get(),
         Self(StartPointY).Get(), 1, 1, Self(Dir).Get(), 0xFFFFFF, 1);
  const int64_t chains = Self(Chains).Get().Int();
  for (int64_t i = 0; i < chains; ++i)
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, asset::sHookshot_Chain), Self(ChainAniFrame).Get(),
         Call(ds_list_find_value, Self(ChainXList).Get(), i), Call(ds_list_find_value, Self(ChainYList).Get(), i));
  // Facing up, the hook stays hidden until it is 20 pixels above the hero's y: with him at 200 it
  // appears once y_base is 180 or less.
  if (!(up && Self(y_base).Get() > Member(hero, y).Get() - Value(20)))
    Call(draw_sprite_ext, Self(sprite_index).Get(), 0, Self(x).Get(), Self(y_base).Get(), 1, 1, Self(Dir).Get(),
         0xFFFFFF, 1);
  // Keeps the shader from carrying over to whatever is drawn next.
  Call(shader_reset);
}

// CleanUp also runs when the room ends, where Destroy does not, so the lists are freed in both
// cases.
BW_OBJECT_EVENT(oHookshot, CleanUp, 0) {
  Call(ds_list_destroy, Self(ChainXList).Get());
  Call(ds_list_destroy, Self(ChainYList).Get());
}

}  // namespace bw::game::hookshot
