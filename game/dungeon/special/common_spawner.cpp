// SpawnObj: one special object of a kind on a free spot of its room. The kind names the template
// lists its spots come from; the spots are walked in random order and the first one that is on
// the asked side of the section boundary, in the room's unused zone when there is one, not used
// yet, clear of doors and, by the kind's own rule, of walls, torches and taken space, gets the
// object. Its rectangle goes into the room's used space and the spot is marked as used.

#include <algorithm>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::common_spawner {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(Sections);
BW_VAR(Section_ID);
BW_VAR(UnusedZone);
BW_VAR(Lighting);
BW_VAR(TemplateClass);
BW_VAR(Switch);
BW_VAR(Action);
BW_VAR(HiddenObjInst);
BW_VAR(WarpDest_X);
BW_VAR(WarpDest_Y);
BW_VAR(SpecialObjTemplateType);
BW_VAR(TemplateObjsThatCanRotate);
BW_VAR(UsedObjs);
BW_VAR(Switch_Add);
BW_VAR(PotGroupAmount);
BW_VAR(PotSpawnedGroup);
BW_VAR(TorchGroupIndex);
BW_VAR(SpawnedStarInst);
BW_VAR(Challenges);
BW_VAR(RoomIndex);
BW_VAR(Lit);
BW_VAR(Type);
BW_VAR(From);
BW_VAR(GroupIndex);
BW_VAR(IsSwitch);
BW_VAR(properties);
BW_VAR(rotation);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_set);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_create_sequence);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(point_distance);
BW_FUNCTION(irandom_range);
BW_FUNCTION(choose);
BW_FUNCTION(Prob);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(Pot_Create);
BW_FUNCTION(Warp_Create);
BW_FUNCTION(Treasure_Create);
BW_FUNCTION(Probs_RandomItemClass_Pot);
BW_FUNCTION(Crystal_Create);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(InUnusedZone);
BW_FUNCTION(CheckUsedObj);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(AddUsedSpace);
BW_FUNCTION(TransformObj);
BW_FUNCTION(SpawnTreasureRow);

namespace {

constexpr int32_t oDecorationType4 = 147;
constexpr int32_t oHungryGuy = 151;
constexpr int32_t oLargeChest = 184;
constexpr int32_t oStar = 206;
constexpr int32_t oWarp = 340;

// One spot under test: its rectangle after the shift codes, the anchor handed to the creator and
// the rectangle it reserves.
struct Spot {
  Value obj;
  double x = 0, y = 0, w = 0, h = 0, x2 = 0, y2 = 0;
  // Size in tiles of 8 pixels as the template states it, taken before the room's transformation,
  // whereas w and h are the transformed pixels.
  double gw = 0, gh = 0;
  double ax = 0, ay = 0;
  double rx1 = 0, ry1 = 0, rx2 = 0, ry2 = 0;
  bool inSect = false;
  int rowLength = 1;
  bool large = false;
  bool lit = false;
  // Reserves the spot with a margin on all four sides. The far edges are inclusive: a 16 pixel
  // spot at x = 100 grown by 16 reserves 84 to 131.
  void Grow(double by) {
    rx1 = x - by;
    ry1 = y - by;
    rx2 = x2 + by;
    ry2 = y2 + by;
  }
};

// Holds what stays the same during one SpawnObj call. SiteRule decides on a spot and leaves
// anchor, reservation and variant in it; Create then relies on those values, so it must only get a
// spot that SiteRule accepted.
struct Spawner {
  RoutineFrame& f;
  Value room;
  Value r;
  int type;
  Value contents;

  bool Hits(double x1, double y1, double x2, double y2, int32_t object) {
    // collision_rectangle answers -4 when it finds nothing. The two flags ask for bounding boxes
    // instead of precise masks and leave out the calling instance.
    return f.Call(collision_rectangle, x1, y1, x2, y2, object, false, true) != -4;
  }
  bool Free(const Spot& s, int spaceType = 0) {
    return !f.Call(UsedSpaceConflict, room, s.rx1, s.ry1, s.rx2, s.ry2, spaceType, s.inSect).Truthy();
  }
  bool SwitchActionTwo() {
    // The room's Switch is read only while Switch_Add is set; otherwise the first test ends the
    // expression.
    return f.Global(Switch_Add).Truthy() && f.Member(f.Member(r, Switch).Get(), Action).Get() == 2;
  }

  // The kind's site rule: whether the spot can take the object, with its anchor and reservation.
  bool SiteRule(Spot& s, const Value& listName) {
    switch (type) {
      case 0: {
        if (SwitchActionTwo()) {
          // A pot that acts as this switch must stand at least 48 pixels from the object it
          // reveals, measured between centres. A warp's centre is 8 pixels right of and below its
          // position; other objects are taken to have their origin at the bottom middle, the way
          // Create places decorations and stars, so theirs is 8 pixels up.
          const Value hid = f.Member(f.Member(r, Switch).Get(), HiddenObjInst);
          double px, py;
          if (f.Member(hid, object_index).Get() == oWarp) {
            px = f.Member(hid, x).Get().Real() + 8;
            py = f.Member(hid, y).Get().Real() + 8;
          } else {
            px = f.Member(hid, x).Get().Real();
            py = f.Member(hid, y).Get().Real() - 8;
          }
          if (f.Call(point_distance, s.x + s.w / 2, s.y + s.h / 2, px, py).Real() < 48) return false;
        }
        return Free(s);
      }
      case 1: {
        // Treasures of this kind also need the 16 pixels below the spot free.
        s.ry2 = s.y2 + 16;
        if (listName == "PotTreasures") {
          s.rowLength = 1;
          // A spot 64 pixels wide has gw 8 and asks for one to four treasures, but a switch that
          // reveals treasure stays a single one.
          if (!SwitchActionTwo()) s.rowLength = f.Call(irandom_range, 1, s.gw / 2).Int();
          // The row is centred and shortened by one until it fits with 16 free pixels at both
          // ends. With x = 100, w = 64 and two treasures, the row starts at 116 and reserves 100
          // to 163. At length zero the spot is refused.
          while (s.rowLength > 0) {
            const double rowWidth = s.rowLength * 16;
            s.ax = s.x + (s.w - rowWidth) / 2;
            s.rx1 = s.ax - 16;
            s.rx2 = s.ax + rowWidth + 15;
            if (Free(s)) return true;
            --s.rowLength;
          }
          return false;
        }
        // The large chest is limited to contents 20, outside switch mode, in section 0 and not in
        // class 2 rooms. Once the roll picks it, lack of space refuses the spot; there is no
        // second try with a small chest here.
        if (contents == 20 && f.Call(Prob, 0.45).Truthy() && !f.Global(Switch_Add).Truthy() &&
            f.Member(r, Section_ID).Get() == 0 && f.Member(r, TemplateClass).Get() != 2) {
          s.large = true;
          s.Grow(16);
          return Free(s);
        }
        // A single chest also refuses walls in its reserved area, which the row and the large
        // chest do not test.
        s.rx1 = s.x - 16;
        s.rx2 = s.x2 + 16;
        return Free(s) && !Hits(s.rx1, s.ry1, s.rx2, s.ry2, asset::oWall);
      }
      case 3: {
        for (With w(f, Value(asset::oTorch)); w.Next();) {
          // Only torches of the same room count, including those that earlier calls created.
          if (f.Self(RoomIndex).Get() != room) continue;
          const double d = f.Call(point_distance, f.Self(x).Get().Real() + 8, f.Self(y).Get().Real() + 8, s.x + 8,
                                  s.y2 + 8).Real();
          if (d < 88) return false;
        }
        // Switch torches always start unlit. Otherwise a room with Lighting 1 lights 45 percent of
        // them and other rooms light them all. An unlit torch keeps 16 pixels free around it, a
        // lit one just its own rectangle.
        s.lit = false;
        if (!f.Global(Switch_Add).Truthy())
          s.lit = f.Member(r, Lighting).Get() == 1 ? f.Call(Prob, 0.45).Truthy() : true;
        if (!s.lit) s.Grow(16);
        return Free(s);
      }
      case 2:
      case 6:
        s.Grow(16);
        return Free(s);
      case 8:
        s.Grow(16);
        return Free(s, 2);
      case 7:
        s.Grow(24);
        return Free(s);
      case 5:
        // A spot can opt out through its NoDeadGuy property, where -1 means that it is not set.
        // The kind is kept to section 0 and then follows the decoration's rule below.
        if (f.Call(GetPropertyValue, f.Member(s.obj, properties).Get(), "NoDeadGuy") != -1) return false;
        if (f.Member(r, Section_ID).Get() > 0) return false;
        [[fallthrough]];
      case 4: {
        // The 32 pixels below the spot must be free of walls.
        if (Hits(s.x, s.y2, s.x2, s.y2 + 32, asset::oWall)) return false;
        // The anchor needs the spot's own width, so it is worked out before w is replaced by the
        // object's width. A type 4 object on a spot at x = 100 that is 32 wide gets ax 108 and w
        // 16, and Create puts it at 116, the spot's middle.
        s.ax = s.x + s.w / 2 - 8;
        s.w = type == 5 ? 26 : 16;
        s.rx1 = s.ax;
        s.ry1 = s.ay;
        s.rx2 = s.ax + s.w - 1;
        s.ry2 = s.y2 + 16;
        return Free(s);
      }
      default:
        return false;
    }
  }

  // The pot group of a type-0 spot; false when a "Full" spot gives up because a group stands.
  bool PotGroup(Spot& s, bool inSection) {
    // Group sizes count cells of 16 pixels, capped by PotGroupAmount: a spot 64 by 16 with an
    // amount of 3 allows 3 by 1.
    const Value amount = f.Global(PotGroupAmount);
    double gw = std::min(s.gw / 2, amount.Real()), gh = std::min(s.gh / 2, amount.Real());
    Value dir = f.Call(GetPropertyValue, f.Member(s.obj, properties).Get(), "SpawnDir");
    if (dir == -1 || dir == "") {
      dir = "R";
      gw = gh = 1;
    } else if (dir == "Any") {
      // Equal sides name no direction: such a group grows from the top-left cell.
      if (gw > gh) dir = f.Call(choose, "R", "L");
      else if (gh > gw) dir = f.Call(choose, "U", "D");
      else dir = "R";
    } else if (dir == "Full") {
      // A full group is refused once the flag is up, before any pot is made. SpawnObj has already
      // listed the spot as used by then, so it goes on with another one.
      if (f.Global(PotSpawnedGroup).Truthy()) return false;
      gw = s.w / 16;
      gh = s.h / 16;
    }
    const bool full = dir == "Full";
    // Groups are rare: unless the spot is a full one, 88 percent of them shrink to a single pot,
    // and all do once a group has been recorded.
    if (f.Global(PotSpawnedGroup).Truthy() || (f.Call(Prob, 0.88).Truthy() && !full)) gw = gh = 1;
    // A group normally raises the flag that blocks later ones, but 16 percent of them leave it
    // down, so a further group remains possible.
    if (!f.Global(PotSpawnedGroup).Truthy() && (gw > 1 || gh > 1) && !f.Call(Prob, 0.16).Truthy())
      f.Global(PotSpawnedGroup) = true;
    Value potContents = contents;
    const bool same = f.Call(Prob, 0.24).Truthy();
    const Value groupContents = f.Call(Probs_RandomItemClass_Pot, true, true);
    const bool fromEnd = dir == "L" || dir == "U";
    // The requested contents go to the first pot only. Setting first to -99 makes the later pots
    // roll: in 24 percent of the groups they share one result, otherwise each rolls its own. A
    // request of -99 rolls for the first pot too.
    Value first = contents;
    for (int row = 0; row < gh; ++row) {
      for (int column = 0; column < gw; ++column) {
        if (first == -99) potContents = same ? groupContents : f.Call(Probs_RandomItemClass_Pot, false, false);
        // L and U fill from the far corner backwards: with ax = 100 and w = 48 the columns stand
        // at 132, 116 and 100.
        const double px = fromEnd ? s.ax + s.w - 16 - column * 16 : s.ax + column * 16;
        const double py = fromEnd ? s.ay + s.h - 16 - row * 16 : s.ay + row * 16;
        f.Call(Pot_Create, room, px, py, potContents, inSection);
        first = -99;
      }
    }
    return true;
  }

  // Creates the object on the spot; false when the spot gave up after all.
  bool Create(Spot& s, const Value& floorLevel, const Value& floorName, bool inSection) {
    switch (type) {
      case 0:
        return PotGroup(s, inSection);
      case 1:
        // A row longer than one comes only from the PotTreasures list and large only from the
        // others, so the two never compete.
        if (s.rowLength > 1)
          f.Call(SpawnTreasureRow, room, s.ax, s.ay, inSection, contents, s.rowLength);
        else if (s.large)
          f.Call(instance_create_layer, s.ax + 8, s.ay + 16, Value("Objs_") + f.Call(GetFloorLevelString, s.ax, s.ay),
                 oLargeChest);
        else
          f.Call(Treasure_Create, room, s.ax, s.ay, contents, true, Value(), inSection, Value(), Value());
        return true;
      case 2:
        f.Call(Crystal_Create, room, s.ax, s.ay);
        return true;
      case 3: {
        // The struct's values are set before the new instance's Create event runs, so that event
        // can already read RoomIndex and Lit. The group and switch fields are assigned only
        // afterwards.
        Value vars = RoutineFrame::NewStruct();
        f.Member(vars, RoomIndex) = room;
        f.Member(vars, Lit) = s.lit;
        const Value torch = f.Call(instance_create_layer, s.ax, s.ay, Value("ObjsDoors_") + floorName, asset::oTorch, vars);
        f.Member(torch, GroupIndex) = f.Global(TorchGroupIndex).Get();
        // In switch mode the torch itself becomes the trigger and takes over the action and hidden
        // instance of the room's switch.
        if (f.Global(Switch_Add).Truthy()) {
          const Value sw = f.Member(r, Switch);
          f.Member(torch, Action) = f.Member(sw, Action).Get();
          f.Member(torch, HiddenObjInst) = f.Member(sw, HiddenObjInst).Get();
          f.Member(torch, IsSwitch) = true;
        }
        return true;
      }
      case 4: {
        Value vars = RoutineFrame::NewStruct();
        f.Member(vars, Type) = f.Call(choose, 1, 2);
        f.Call(instance_create_layer, s.ax + s.w / 2, s.ay + 16, Value("Objs_") + floorName, oDecorationType4, vars);
        return true;
      }
      case 5: {
        // The roll comes first, so it is made even when the challenge rules the hungry guy out.
        const bool hungry = f.Call(Prob, 0.5).Truthy() && !f.Global(Challenges)[1].Get().Truthy();
        f.Call(instance_create_layer, s.ax + s.w / 2, s.ay + 16, Value("ObjsDoors_") + floorName,
               hungry ? oHungryGuy : asset::oDeadGuy);
        return true;
      }
      case 6:
        f.Call(Warp_Create, room, s.ax, s.ay, floorLevel);
        return true;
      case 7:
        // This kind creates no instance: it draws a block of 2 by 2 tiles and stores its middle as
        // the room's warp destination.
        f.Call(DrawTileBlock, f.Call(GetFloorLevelTMID, "Tiles_Water", s.ax, s.ay), s.ax, s.ay, 9, 0, 2, 2);
        f.Member(r, WarpDest_X) = s.ax + 8;
        f.Member(r, WarpDest_Y) = s.ay + 8;
        return true;
      case 8: {
        Value vars = RoutineFrame::NewStruct();
        f.Member(vars, From) = 23;
        // The instance is kept in a global so that code outside this call can reach the star.
        f.Global(SpawnedStarInst) =
            f.Call(instance_create_layer, s.ax + s.w / 2, s.ay + 16, Value("Objs_") + floorName, oStar, vars);
        return true;
      }
      default:
        return false;
    }
  }
};

int32_t Length(RoutineFrame& f, const Value& list) {
  // A section may lack the list a kind asks for; it then counts as empty instead of having a
  // missing value measured.
  return f.Call(is_array, list).Truthy() ? f.Call(array_length, list).Int() : 0;
}

}  // namespace

// (room, type 0-8, in section, unused zone, contents, option)
BW_SCRIPT(SpawnObj) {
  const Value room = Arg(0);
  const int type = Arg(1).Int();
  bool inSection = Arg(2).Truthy();
  const Value unusedZone = Arg(3);
  const Value r = Member(Global(Level), Rooms)[room.Int()];
  const Value sectionId = Member(r, Section_ID);
  // Section 0 has no boundary to be inside of. The flag is dropped so that it agrees with inSect,
  // which stays false for such rooms.
  if (sectionId == 0) inSection = false;
  Spawner sp{*this, room, r, type, Arg(4)};
  bool spawned = false;

  const Value names = Global(SpecialObjTemplateType)[type];
  const Value nameOrder = Call(ds_list_create_sequence, 0, Call(array_length, names) - Value(1));
  // Types 6 and 7 try their lists in the stored order, so an earlier list is preferred; the other
  // kinds mix them.
  if (type != 6 && type != 7) Call(ds_list_shuffle, nameOrder);
  const Value section = Member(Member(r, Template), Sections)[sectionId.Int()];
  const Value roomX = Member(r, x), roomY = Member(r, y);
  const int32_t nameCount = Call(ds_list_size, nameOrder).Int();
  // Success ends both loops through the flag and not by a return, so the order lists are always
  // destroyed; they are not freed by themselves.
  for (int32_t i = 0; i < nameCount && !spawned; ++i) {
    const Value name = names[Call(ds_list_find_value, nameOrder, i).Int()];
    const Value spots = Call(variable_struct_get, section, name);
    const bool canRotate = Call(ds_list_find_index, Global(TemplateObjsThatCanRotate), name) != -1;
    const Value spotOrder = Call(ds_list_create_sequence_shuffled, 0, Length(*this, spots) - 1);
    const int32_t spotCount = Call(ds_list_size, spotOrder).Int();
    for (int32_t j = 0; j < spotCount && !spawned; ++j) {
      Spot s;
      s.obj = spots[Call(ds_list_find_value, spotOrder, j).Int()];
      const Value& obj = s.obj;
      // Spots of the types that can rotate are used only where their rotation is 0.
      if (canRotate && Member(obj, rotation).Get() != 0) continue;
      if (sectionId != 0) {
        s.inSect = Call(InSectionArea, room, Member(obj, x), Member(obj, y), sectionId, false).Truthy();
        if (inSection != s.inSect) continue;
      }
      if (Call(InUnusedZone, room, unusedZone, obj) == 1) continue;
      if (Call(CheckUsedObj, obj).Truthy()) continue;

      const double spotW = Member(obj, width).Get().Real(), spotH = Member(obj, height).Get().Real();
      s.gw = spotW / 8;
      s.gh = spotH / 8;
      // The list carries x, y, width and height into TransformObj, which changes it in place. It
      // is read back in the same order and destroyed before any of the tests below can skip the
      // spot.
      const Value rect = Call(ds_list_create);
      Call(ds_list_add, rect, roomX + Member(obj, x), roomY + Member(obj, y), spotW, spotH);
      Call(TransformObj, room, obj, rect);
      s.x = Call(ds_list_find_value, rect, 0).Real();
      s.y = Call(ds_list_find_value, rect, 1).Real();
      s.w = Call(ds_list_find_value, rect, 2).Real();
      s.h = Call(ds_list_find_value, rect, 3).Real();
      Call(ds_list_destroy, rect);
      s.x2 = s.x + s.w - 1;
      s.y2 = s.y + s.h - 1;
      s.ax = s.x;
      s.ay = s.y;

      // The warp destination also needs the strip of 8 pixels directly above it free of walls.
      if (type == 7 && sp.Hits(s.x, s.y - 8, s.x2, s.y - 1, asset::oWall)) continue;
      // Every side is asked, as the rule reads, before a door on any of them rejects the spot.
      const bool left = sp.Hits(s.x - 16, s.y, s.x, s.y2, asset::oDoor);
      const bool right = sp.Hits(s.x2, s.y, s.x2 + 16, s.y2, asset::oDoor);
      const bool above = sp.Hits(s.x, s.y - 16, s.x2, s.y, asset::oDoor);
      const bool below = sp.Hits(s.x, s.y2, s.x2, s.y2 + 16, asset::oDoor);
      if (left || right || above || below) continue;

      // The spot's own rectangle is the default reservation. It must be set before SiteRule, which
      // replaces it only for some kinds and tests it unchanged for pots and lit torches.
      s.rx1 = s.x;
      s.ry1 = s.y;
      s.rx2 = s.x2;
      s.ry2 = s.y2;
      if (!sp.SiteRule(s, name)) continue;

      // The floor is looked up at the anchor, so this has to follow SiteRule, which may have moved
      // it.
      const Value floorLevel = Call(GetFloorLevelID, s.ax, s.ay);
      const Value floorName = Call(GetFloorLevelString, floorLevel);
      // The spot is marked before Create and stays marked even if Create gives up, whereas its
      // space is reserved only after success.
      Call(ds_list_add, Global(UsedObjs), obj);
      if (!sp.Create(s, floorLevel, floorName, inSection)) continue;
      Call(AddUsedSpace, room, s.rx1, s.ry1, s.rx2, s.ry2, 0, s.inSect);
      spawned = true;
    }
    Call(ds_list_destroy, spotOrder);
  }
  // The zone is given up only when an object was really placed and the caller had named a zone;
  // after a failure it remains for another attempt.
  if (spawned && unusedZone != -1) Member(r, UnusedZone) = -1;
  Call(ds_list_destroy, nameOrder);
  Return(spawned);
}

}  // namespace bw::game::common_spawner
