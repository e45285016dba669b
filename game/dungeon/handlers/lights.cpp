// Light fittings. A wall light of type "Light" is a working light on the doors layer of the upper
// level, lit unless the darkness option takes the lights away (then only those marked "AlwaysLit"
// stay lit) and coloured by the room's forced theme; of any other type it is only the fitting's
// tiles, from the level's band. The free-standing light is left out altogether when the darkness
// option takes the lights away.

#include "game/dungeon/handlers/placed_object_values.h"

namespace bw::game::placed_lights {

using placed_objects::Placing;
using placed_objects::PlacedObject;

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
BW_FUNCTION(ForcedObj_WallLight);
BW_FUNCTION(ForcedObj_Light);

constexpr int32_t kWallLight = 339;
constexpr int32_t kTorch = 302;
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

// (room, values); the wall is chosen by the values' Gid.
BW_SCRIPT(ForcedObj_WallLight) {
  const Value room = Arg(0);
  const PlacedObject o(Arg(1));
  Placing p{*this};
  const WallLightRow* w = nullptr;
  for (const WallLightRow& r : kWallLights)
    if (o.Gid == r.gid) w = &r;
  if (w == nullptr) return;
  if (o.ObjType == Value("Light")) {
    bool lit = true;
    if (Global(ChallengeOptions).Get()[3] == kNoLightsNoLamps) lit = p.Has(o.Props, "AlwaysLit");
    Value preset = NewStruct();
    Member(preset, RoomIndex) = room;
    Member(preset, Location) = w->location;
    Member(preset, Status) = lit;
    const Value light = Call(instance_create_layer, o.PosX + w->dx, o.PosY + w->dy, "ObjsDoors_Upper", kWallLight, preset);
    const Value theme = Member(Member(Global(Level), Rooms).Get()[room.Int()], ForcedTheme).Get();
    if (theme != -1) Member(light, PaletteIndex) = theme + Value(1);
  } else {
    const double R = 4 + 6 * (Member(Global(Level), LevelNumber).Get().Real() - 1);
    p.Stamp(o.TmDecor, w->column, R + w->row, w->w, w->h, o.PosX, o.PosY);
  }
}

// (room, values)
BW_SCRIPT(ForcedObj_Light) {
  const Value room = Arg(0);
  const PlacedObject o(Arg(1));
  Placing p{*this};
  if (Global(ChallengeOptions).Get()[3] == kNoLightsNoLamps) return;
  Value preset = NewStruct();
  Member(preset, RoomIndex) = room;
  Member(preset, Lit) = p.Has(o.Props, "Lit");
  Call(instance_create_layer, o.PosX, o.PosY, o.ObjsLayer(), kTorch, preset);
}

}  // namespace bw::game::placed_lights
