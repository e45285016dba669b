#pragma once
// What the hand-placed object pass works out for each template object, shared by the pass and
// its handlers. The pass keeps one struct per room: the per-object values, rewritten for each
// object, beside the values that live for the whole room (the monument style, the tall pieces'
// variant). Every handler is called as (room index, that struct) and reads the struct once.

#include <string>

#include "game/core/routine.h"

namespace bw::game::template_objects {

inline BW_VAR(TemplateObject);
inline BW_VAR(PosX);
inline BW_VAR(PosY);
inline BW_VAR(ObjW);
inline BW_VAR(ObjH);
inline BW_VAR(TilesW);
inline BW_VAR(TilesH);
inline BW_VAR(ObjRot);
inline BW_VAR(RightX);
inline BW_VAR(BottomY);
inline BW_VAR(Gid);
inline BW_VAR(TmFloor);
inline BW_VAR(TmWater);
inline BW_VAR(TmWalls);
inline BW_VAR(TmDecor);
inline BW_VAR(FloorID);
inline BW_VAR(FloorStr);
inline BW_VAR(Props);
inline BW_VAR(ObjName);
inline BW_VAR(ObjType);
inline BW_VAR(MonumentStyleChosen);
inline BW_VAR(MonumentStyle);
inline BW_VAR(VariantCoin);

inline BW_FUNCTION(DrawTileBlock);
inline BW_FUNCTION(ClearTileBlock);
inline BW_FUNCTION(WallObj_Create);
inline BW_FUNCTION(GetPropertyValue);
inline BW_FUNCTION(instance_create_layer);
inline BW_FUNCTION(Error);
inline BW_FUNCTION(string);
inline BW_FUNCTION(variable_struct_get);
inline BW_VAR(Level);
inline BW_VAR(Index);
inline BW_VAR(Rooms);
inline BW_VAR(Template);

// One template object as its handler sees it.
struct ObjectValues {
  ObjectValues(RoutineFrame& f, const Value& room, const Value& pass)
      : f(f),
        room(room),
        pass(pass),
        PosX(f.Member(pass, template_objects::PosX)),
        PosY(f.Member(pass, template_objects::PosY)),
        ObjW(f.Member(pass, template_objects::ObjW)),
        ObjH(f.Member(pass, template_objects::ObjH)),
        TilesW(f.Member(pass, template_objects::TilesW)),
        TilesH(f.Member(pass, template_objects::TilesH)),
        ObjRot(f.Member(pass, template_objects::ObjRot)),
        RightX(f.Member(pass, template_objects::RightX)),
        BottomY(f.Member(pass, template_objects::BottomY)),
        Gid(f.Member(pass, template_objects::Gid)),
        TmFloor(f.Member(pass, template_objects::TmFloor)),
        TmWater(f.Member(pass, template_objects::TmWater)),
        TmWalls(f.Member(pass, template_objects::TmWalls)),
        TmDecor(f.Member(pass, template_objects::TmDecor)),
        FloorID(f.Member(pass, template_objects::FloorID)),
        FloorStr(f.Member(pass, template_objects::FloorStr)),
        Props(f.Member(pass, template_objects::Props)),
        ObjName(f.Member(pass, template_objects::ObjName)),
        ObjType(f.Member(pass, template_objects::ObjType)) {}

  // The layer of this object's floor level with the given prefix ("Objs_", "ObjsFloor_" ...).
  Value Layer(const char* prefix) const { return Value(prefix) + FloorStr; }
  // The property's value; -1 when the object has none.
  Value Property(const char* name) const { return f.Call(GetPropertyValue, Props, name); }
  // Present: set to anything but -1.
  bool Has(const char* name) const { return !(Property(name) == -1); }
  // The first tileset row of the current level's band.
  Value LevelBandRow() const { return Value(4) + (f.Member(f.Global(Level), Index).Get() - 1) * 6; }

  // Reports an object the handler cannot place, naming its room's template and the object; the
  // template check refuses such objects when the templates load, so this only guards the pass.
  void Report(const std::string& what) const {
    const Value tmpl = f.Member(f.Member(f.Global(Level), Rooms).Get()[room.Int()], Template);
    const Value message = Value("Room template ") + f.Call(string, f.Call(variable_struct_get, tmpl, "name")) + ", object at (" +
                          f.Call(string, PosX) + ", " + f.Call(string, PosY) + "): " + what.c_str();
    f.Call(Error, message, false);
  }

  // The shared placement steps.
  void Stamp(const Value& tilemap, const Value& x, const Value& y, const Value& column, const Value& row,
             const Value& w = 1, const Value& h = 1, bool mirror = false) const {
    f.Call(DrawTileBlock, tilemap, x, y, column, row, w, h, mirror);
  }
  // The stamp in DrawTileBlock's short form: the mirror argument is passed only when it is set.
  void StampBare(const Value& tilemap, double x, double y, double column, double row, double w, double h,
                 bool mirror = false) const {
    if (mirror)
      f.Call(DrawTileBlock, tilemap, x, y, column, row, w, h, true);
    else
      f.Call(DrawTileBlock, tilemap, x, y, column, row, w, h);
  }
  Value Blocker(const Value& layer, const Value& x, const Value& y, const Value& w, const Value& h) const {
    return f.Call(WallObj_Create, layer, x, y, w, h);
  }
  Value Blocker(const Value& layer, const Value& x, const Value& y, const Value& w, const Value& h,
                const Value& object) const {
    return f.Call(WallObj_Create, layer, x, y, w, h, Value(), Value(), object);
  }
  Value Create(const Value& x, const Value& y, const Value& layer, int32_t object) const {
    return f.Call(instance_create_layer, x, y, layer, object);
  }
  Value Create(const Value& x, const Value& y, const Value& layer, int32_t object, const Value& preset) const {
    return f.Call(instance_create_layer, x, y, layer, object, preset);
  }

  RoutineFrame& f;
  const Value room, pass;
  const Value PosX, PosY, ObjW, ObjH, TilesW, TilesH, ObjRot, RightX, BottomY, Gid;
  const Value TmFloor, TmWater, TmWalls, TmDecor, FloorID, FloorStr, Props, ObjName, ObjType;
};

}  // namespace bw::game::template_objects
