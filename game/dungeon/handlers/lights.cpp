// Light fittings. A wall light of type "Light" is a working light on the doors layer of the upper
// level, lit unless the darkness option takes the lights away (then only those marked "AlwaysLit"
// stay lit) and coloured by the room's forced theme; of any other type it is only the fitting's
// tiles, from the level's band. The free-standing light is left out altogether when the darkness
// option takes the lights away. A mine fire, which the pass finds by its name, is a burning fire
// whose own light needs the room it burns in.

#include "game/dungeon/template_object_values.h"

namespace bw::game::placed_lights {

using template_objects::ObjectValues;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(ForcedTheme);
BW_VAR(ChallengeOptions);
BW_VAR(RoomIndex);
BW_VAR(Location);
BW_VAR(Status);
BW_VAR(PaletteIndex);
BW_VAR(Lit);
BW_VAR_AS(LevelNumber, "Index");
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ForcedObj_Light);
BW_FUNCTION(ForcedObj_MineFire);

constexpr int32_t kWallLight = 339;
constexpr int32_t kTorch = 302;
constexpr int32_t kMineFire = 229;
constexpr int kNoLightsNoLamps = 3;

struct WallLightRow {
  int gid, location;
  double dx, dy;    // the light instance's place from the object's corner
  int column, row;  // the fitting, its row counted from the level band's first
  int w, h;
};
constexpr WallLightRow kWallLights[] = {
    {226, 1, 0, 8, 132, 0, 4, 3},
    {223, 2, 0, 0, 132, 3, 4, 3},
    {224, 3, 8, 0, 136, 0, 3, 4},
    {225, 4, 0, 0, 139, 0, 3, 4},
};

void WallLight(RoutineFrame& f, const Value& room, const ObjectValues& o) {
  const WallLightRow* w = nullptr;
  for (const WallLightRow& r : kWallLights)
    if (o.Gid == r.gid) w = &r;
  if (w == nullptr) return;
  if (o.ObjType == Value("Light")) {
    bool lit = true;
    if (f.Global(ChallengeOptions).Get()[3] == kNoLightsNoLamps) lit = o.Has("AlwaysLit");
    Value preset = f.NewStruct();
    f.Member(preset, RoomIndex) = room;
    f.Member(preset, Location) = w->location;
    f.Member(preset, Status) = lit;
    const Value light = f.Call(instance_create_layer, o.PosX.Real() + w->dx, o.PosY.Real() + w->dy, "ObjsDoors_Upper",
                               kWallLight, preset);
    const Value theme = f.Member(f.Member(f.Global(Level), Rooms).Get()[room.Int()], ForcedTheme).Get();
    if (theme != -1) f.Member(light, PaletteIndex) = theme + Value(1);
  } else {
    const double R = 4 + 6 * (f.Member(f.Global(Level), LevelNumber).Get().Real() - 1);
    o.StampBare(o.TmDecor, o.PosX.Real(), o.PosY.Real(), w->column, R + w->row, w->w, w->h);
  }
}

void StandingLight(RoutineFrame& f, const Value& room, const ObjectValues& o) {
  if (f.Global(ChallengeOptions).Get()[3] == kNoLightsNoLamps) return;
  Value preset = f.NewStruct();
  f.Member(preset, RoomIndex) = room;
  f.Member(preset, Lit) = o.Has("Lit");
  f.Call(instance_create_layer, o.PosX.Real(), o.PosY.Real(), o.Layer("Objs_"), kTorch, preset);
}

// (room, values); gid 265 is the free-standing light, the others wall lights.
BW_SCRIPT(ForcedObj_Light) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  if (o.Gid == 265)
    StandingLight(*this, Arg(0), o);
  else
    WallLight(*this, Arg(0), o);
}

// (room, values): the pass runs it for every object after its gid handler; only an object named
// "MineFire" becomes a fire. The fire makes its light in its first step from the room it is given
// here: without it the light would belong to no room.
BW_SCRIPT(ForcedObj_MineFire) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  if (o.ObjName != Value("MineFire")) return;
  Value preset = NewStruct();
  Member(preset, RoomIndex) = Arg(0);
  Call(instance_create_layer, o.PosX.Real(), o.PosY.Real(), o.Layer("Objs_"), kMineFire, preset);
}

}  // namespace bw::game::placed_lights
