#pragma once
// What a hand-placed object's handler is given: the room index and the object's values worked out
// by the room's object pass (a struct whose members carry the names below). The handlers read them
// once into this view, so their bodies use the same names as the pass, and share the stamp and
// blocker steps they are built from.

#include "game/core/routine.h"

namespace bw::game::placed_objects {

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

inline BW_FUNCTION(DrawTileBlock);
inline BW_FUNCTION(WallObj_Create);
inline BW_FUNCTION(GetPropertyValue);

struct PlacedObject {
  explicit PlacedObject(const Value& o)
      : PosX(RoutineFrame::Member(o, placed_objects::PosX).Get().Real()),
        PosY(RoutineFrame::Member(o, placed_objects::PosY).Get().Real()),
        ObjW(RoutineFrame::Member(o, placed_objects::ObjW).Get().Real()),
        ObjH(RoutineFrame::Member(o, placed_objects::ObjH).Get().Real()),
        TilesW(RoutineFrame::Member(o, placed_objects::TilesW).Get().Real()),
        TilesH(RoutineFrame::Member(o, placed_objects::TilesH).Get().Real()),
        RightX(RoutineFrame::Member(o, placed_objects::RightX).Get().Real()),
        BottomY(RoutineFrame::Member(o, placed_objects::BottomY).Get().Real()),
        ObjRot(RoutineFrame::Member(o, placed_objects::ObjRot).Get()),
        Gid(RoutineFrame::Member(o, placed_objects::Gid).Get()),
        TmFloor(RoutineFrame::Member(o, placed_objects::TmFloor).Get()),
        TmWater(RoutineFrame::Member(o, placed_objects::TmWater).Get()),
        TmWalls(RoutineFrame::Member(o, placed_objects::TmWalls).Get()),
        TmDecor(RoutineFrame::Member(o, placed_objects::TmDecor).Get()),
        FloorID(RoutineFrame::Member(o, placed_objects::FloorID).Get()),
        FloorStr(RoutineFrame::Member(o, placed_objects::FloorStr).Get()),
        Props(RoutineFrame::Member(o, placed_objects::Props).Get()),
        ObjName(RoutineFrame::Member(o, placed_objects::ObjName).Get()),
        ObjType(RoutineFrame::Member(o, placed_objects::ObjType).Get()) {}

  double PosX, PosY, ObjW, ObjH, TilesW, TilesH, RightX, BottomY;
  Value ObjRot, Gid, TmFloor, TmWater, TmWalls, TmDecor, FloorID, FloorStr, Props, ObjName, ObjType;

  Value ObjsLayer() const { return Value("Objs_") + FloorStr; }
};

// The shared steps as the handlers write them: a stamp "tilemap (column, row) w x h at (x, y)" and
// a blocker of w x h tiles with the default wall object.
struct Placing {
  RoutineFrame& f;
  void Stamp(const Value& tilemap, double column, double row, double w, double h, double x, double y,
             bool mirror = false) {
    if (mirror)
      f.Call(DrawTileBlock, tilemap, x, y, column, row, w, h, true);
    else
      f.Call(DrawTileBlock, tilemap, x, y, column, row, w, h);
  }
  Value Blocker(const Value& layer, double x, double y, double w, double h) {
    return f.Call(WallObj_Create, layer, x, y, w, h);
  }
  // A flag property: set when present with any value but -1.
  bool Has(const Value& props, const char* name) { return f.Call(GetPropertyValue, props, name) != -1; }
  Value Property(const Value& props, const char* name) { return f.Call(GetPropertyValue, props, name); }
};

}  // namespace bw::game::placed_objects
