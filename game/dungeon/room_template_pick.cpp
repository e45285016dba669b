// RoomTemplates_Pick: the room template a room is built from. Fixed rooms (classes 4, 5 and 9) are
// looked up by name, type or map position and returned as the shared record; special rooms
// (class 8) are left to the special-room pick; every other room searches its subclass, in a
// shuffled order, for a template and one of the eight transformations that fit its doors, the
// section the plan gives it and the template's zones, and gets a transformed deep copy.

#include "game/core/routine.h"

namespace bw::game::room_template_pick {

BW_FUNCTION(RoomTemplates_PickSpecial);
BW_FUNCTION(RoomTemplate_GetNextIndex);
BW_FUNCTION(RoomTemplate_GetIndex);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(SectionFamilyCheck);
BW_FUNCTION(GetTransformedSectionIDReversed);
BW_FUNCTION(StructCopy);
BW_FUNCTION(TransformObjArray);
BW_FUNCTION(string);
BW_FUNCTION(array_create);
BW_FUNCTION(array_push);
BW_FUNCTION(array_get_index);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_find_value);

BW_VAR(Level);
BW_VAR(Templates_Room);
BW_VAR(Templates_Room_Count);
BW_VAR(RoomTransformTypeList);
BW_VAR(RoomTemplateObjTypes);
BW_VAR(RoomTemplateObjTypes_Section);
BW_VAR(MainTemplates_Mine);

BW_VAR(Rooms);
BW_VAR(DungeonTemplate);
BW_VAR(RoomIndex_BossAdjacent);
BW_VAR(RoomIndex_Entrance);
BW_VAR(Index);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateName);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(DoorCode);
BW_VAR(SizeIndex);
BW_VAR(Section_ID);
BW_VAR(Section_WallType);
BW_VAR(Doors);
BW_VAR(Status);
BW_VAR(Position);
BW_VAR(BonusTreasure);
BW_VAR(SpecialObject);
BW_VAR(UnusedZone);
BW_VAR(name);
BW_VAR(type);
BW_VAR(properties);
BW_VAR(width);
BW_VAR(height);
BW_VAR(Holes);
BW_VAR(RoomTransformationsAllowed);
BW_VAR(Split_MainSectionIDs);
BW_VAR(Sections);
BW_VAR(Zones);
BW_VAR(ZoneCodes);

int64_t Bits(const Value& v) { return int64_t(v.Real()); }

// The fixed lookups of classes 4, 5 and 9; undefined when the scan finds nothing.
Value FixedLookup(RoutineFrame& f, const Value& level, const Value& room, int r, int cls, int sub) {
  const Value templates = f.Global(Templates_Room)[cls][sub];
  const int count = f.Global(Templates_Room_Count)[cls][sub].Int();
  auto prop = [&](const Value& t, const char* key) { return f.Call(GetPropertyValue, f.Member(t, properties), key); };
  auto house = [&](const Value& t) {
    return f.Member(t, type) == "House" && prop(t, "House_MapGridX") == f.Member(room, GridX) &&
           prop(t, "House_MapGridY") == f.Member(room, GridY);
  };
  for (int i = 0; i < count; ++i) {
    const Value t = templates[i];
    if (cls == 4 && sub == 0) {
      if (f.Member(t, name) == f.Call(string, r)) return t;
    } else if ((cls == 4 || cls == 5) && sub == 1) {
      if (house(t)) {
        f.Member(room, TemplateName) = f.Member(t, name);
        return t;
      }
    } else if ((cls == 4 || cls == 9) && sub == 2) {
      if (f.Member(t, name) == f.Member(room, TemplateName)) return t;
    } else if (cls == 4 && sub == 3) {
      if (f.Member(t, type) == "Exit") return t;
    } else if (cls == 5 && sub == 0) {
      const Value cell = f.Global(MainTemplates_Mine)[f.Member(room, GridY).Int()][f.Member(room, GridX).Int()];
      if (f.Member(t, name) == f.Call(string, cell)) return t;
    } else if (cls == 9 && sub == 0) {
      const char* boss = f.Member(level, Index) == 11 ? "Dozazid" : "Default";
      return templates[f.Call(RoomTemplate_GetIndex, 9, 0, boss, "Boss").Int()];
    } else if (cls == 9 && sub == 1) {
      // Only rooms 0 and 1 have a start template; any other room, or a missing template, falls
      // through to the searched pick instead of indexing the subclass with -1.
      const char* start = r == 0 ? "South" : r == 1 ? "North" : nullptr;
      if (start == nullptr) return Value();
      const int at = f.Call(RoomTemplate_GetIndex, 9, 1, start, "Start").Int();
      if (at < 0) return Value();
      return templates[at];
    } else if (cls == 9 && sub == 3) {
      return templates[0];
    } else {
      return Value();
    }
  }
  return Value();
}

// The transformation checks for template t under tr; the chosen section id is left in *sectionId.
bool Fits(RoutineFrame& f, const Value& level, const Value& room, int r, int cls, int sub, const Value& t, int tr,
          const Value& builtIn, const Value& layoutSection, Value* sectionId) {
  f.Member(room, UnusedZone) = -1;
  if (!f.Member(t, RoomTransformationsAllowed)[tr].Truthy()) return false;
  const bool bossAdjacent = f.Member(level, RoomIndex_BossAdjacent) == r;
  if (bossAdjacent) {
    if (tr != 0) return false;
    if (f.Call(GetPropertyValue, f.Member(t, properties), "NoBossAdjacent") != -1) return false;
  }
  if ((cls == 0 || cls == 1) && sub != 0) {
    if (f.Member(room, SizeIndex) == 1 && tr > 3) return false;
    if (f.Member(room, SizeIndex) == 2 && tr < 4) return false;
  }
  const int64_t doors = Bits(f.Member(room, DoorCode));
  if ((Bits(f.Member(t, DoorCode)[tr]) & doors) != doors) return false;

  *sectionId = 0;
  const bool wide = f.Member(room, SizeIndex) == 2;
  if (layoutSection > 0) {
    if (tr == 0 && cls == 7) {
      if (builtIn != layoutSection) return false;
    } else if (tr == 0) {
      if (f.Call(array_get_index, f.Member(t, Split_MainSectionIDs), layoutSection) == -1) return false;
      *sectionId = layoutSection;
    } else if (cls == 7) {
      if (f.Call(GetTransformedSectionIDReversed, builtIn, layoutSection, wide) != tr) return false;
    } else {
      const Value ids = f.Member(t, Split_MainSectionIDs);
      const int n = f.Call(array_length, ids).Int();
      bool found = false;
      for (int k = 1; k < n && !found; ++k) {
        const Value v = ids[k];
        if (v == 0) continue;
        *sectionId = v;
        found = f.Call(GetTransformedSectionIDReversed, v, layoutSection, wide) == tr;
      }
      if (!found) return false;
    }
  }
  if (cls == 7) *sectionId = 0;

  // A template must hold every section the room and the result are built from (the room's own, the
  // layout's and the chosen one); one that lacks any of them cannot stand for this room.
  Value zones;
  const Value sections = f.Call(variable_struct_get, t, "Sections");
  if (sections.Kind() == KIND_ARRAY) {
    const Value count = f.Call(array_length, sections);
    auto inside = [&](const Value& id) { return id >= 0 && id < count; };
    if (!inside(f.Member(room, Section_ID)) || !inside(layoutSection) || !inside(*sectionId)) return false;
    zones = f.Member(sections[f.Member(room, Section_ID).Int()], Zones);
  }

  // Zones: at most one may stay unreached, and only where the room can use it.
  int zoneCount = f.Call(array_length, zones).Int();
  int split = 0;
  if (f.Call(variable_struct_exists, t, "Split_MainSectionIDs").Truthy())
    split = f.Call(array_get_index, f.Member(t, Split_MainSectionIDs), *sectionId).Int();
  if (bossAdjacent) zoneCount = 0;
  // Zone codes are kept per position in the split list: a section the list lacks has none to read.
  if (split < 0 && zoneCount > 0) return false;
  int free = zoneCount;
  bool used[64] = {};
  if (zoneCount > 64) zoneCount = 64;
  const Value roomDoors = f.Member(room, Doors);
  const int doorCount = f.Call(array_length, roomDoors).Int();
  for (int z = 0; z < zoneCount; ++z) {
    const int64_t code = Bits(f.Member(t, ZoneCodes)[tr][split][z]);
    if (code == 0) continue;
    for (int d = 0; d < doorCount; ++d) {
      const Value door = roomDoors[d];
      if (f.Member(door, Status) == 11) continue;
      if (((int64_t{1} << (f.Member(door, Position).Int() - 1)) & code) != 0) {
        if (!used[z]) --free;
        used[z] = true;
      }
    }
  }
  if (free > 1) return false;
  if (free == 1 && f.Member(level, Index) == 1 && f.Member(level, RoomIndex_Entrance) == r) return false;
  for (int z = 0; z < zoneCount; ++z) {
    if (!used[z]) {
      f.Member(room, UnusedZone) = z;
      break;
    }
  }
  if (free == 1) {
    if (f.Member(zones[f.Member(room, UnusedZone).Int()], type) == "NoObjects") return false;
    const Value special = f.Member(room, SpecialObject);
    return f.Member(room, BonusTreasure).Truthy() || special == 2 || special == 1 || special == 4;
  }
  return true;
}

Value BuildResult(RoutineFrame& f, const Value& t, int cls, int tr, const Value& sectionId, const Value& layoutSection) {
  const Value copy = f.Call(StructCopy, t);
  const bool transform = tr != 0 || cls == 7;
  if (transform) {
    const Value layers = f.Global(RoomTemplateObjTypes)[cls];
    const int n = f.Call(array_length, layers).Int();
    for (int k = 0; k < n; ++k) {
      const Value layer = layers[k];
      f.Call(variable_struct_set, copy, layer,
             f.Call(TransformObjArray, f.Call(variable_struct_get, copy, layer), tr, layer, f.Member(copy, width),
                    f.Member(copy, height)));
    }
  }
  const Value copySections = f.Call(variable_struct_get, copy, "Sections");
  Value target;
  if (copySections.Kind() == KIND_ARRAY) target = copySections[layoutSection.Int()];
  if (f.Call(variable_struct_exists, copy, "Sections").Truthy() && transform) {
    const Value layers = f.Global(RoomTemplateObjTypes_Section)[cls];
    const int n = f.Call(array_length, layers).Int();
    for (int k = 0; k < n; ++k) {
      const Value layer = layers[k];
      const Value objs = f.Call(TransformObjArray, f.Call(variable_struct_get, copySections[sectionId.Int()], layer),
                                tr, layer, f.Member(copy, width), f.Member(copy, height));
      const Value fresh = f.Call(array_create, 0);
      f.Call(variable_struct_set, target, layer, fresh);
      // The transformed objects are already copies of their own that nothing else holds: they
      // go into the section as they are, not copied once more.
      const int m = f.Call(array_length, objs).Int();
      for (int j = 0; j < m; ++j) f.Call(array_push, fresh, objs[j]);
    }
  }
  return copy;
}

// (room index)
BW_SCRIPT(RoomTemplates_Pick) {
  const int r = Arg(0).Int();
  const Value level = Global(Level);
  const Value room = Member(level, Rooms)[r];
  const Value clsValue = Member(room, TemplateClass), subValue = Member(room, TemplateSubClass);
  const int cls = clsValue.Int(), sub = subValue.Int();
  if (cls == 8) {
    Return(Call(RoomTemplates_PickSpecial, r));
    return;
  }
  if (cls == 4 || cls == 5 || cls == 9) {
    const Value fixed = FixedLookup(*this, level, room, r, cls, sub);
    if (!fixed.IsUndefined()) {
      Return(fixed);
      return;
    }
  }

  const int n = Global(Templates_Room_Count)[cls][sub].Int();
  if (n == 0) {
    Return(-1);
    return;
  }
  const Value layoutSection =
      Call(variable_struct_get, Member(Member(level, DungeonTemplate), Rooms)[r], "Section_ID").IsUndefined()
          ? Value(0)
          : Value(Member(Member(Member(level, DungeonTemplate), Rooms)[r], Section_ID));
  for (int attempt = 0; attempt < 2 * n; ++attempt) {
    const Value idx = Call(RoomTemplate_GetNextIndex, clsValue, subValue);
    const Value t = Global(Templates_Room)[cls][sub][idx.Int()];
    Value builtIn = -1;
    if (cls == 7) {
      builtIn = Call(GetPropertyValue, Member(t, properties), "BuiltInSection");
      if (!Call(SectionFamilyCheck, builtIn, layoutSection).Truthy()) continue;
      if (Member(room, Section_WallType) == 1 && Call(GetPropertyValue, Member(t, properties), "SwitchBlock") == -1)
        continue;
    }
    if (Member(level, RoomIndex_BossAdjacent) == r) {
      const Value holes = Call(variable_struct_get, t, "Holes");
      if (holes.Kind() == KIND_ARRAY && Call(array_length, holes) > 0) continue;
    }
    Call(ds_list_shuffle, Global(RoomTransformTypeList));
    for (int k = 0; k < 8; ++k) {
      const int tr = Call(ds_list_find_value, Global(RoomTransformTypeList), k).Int();
      Value sectionId = 0;
      if (!Fits(*this, level, room, r, cls, sub, t, tr, builtIn, layoutSection, &sectionId)) continue;
      Return(BuildResult(*this, t, cls, tr, sectionId, layoutSection));
      return;
    }
  }
  Return(-1);
}

}  // namespace bw::game::room_template_pick
