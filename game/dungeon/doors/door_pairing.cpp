// Once every room has its doors: each door finds the door facing it (its own shape placed 56
// pixels beyond it, 104 on the lower floor), secret pairs agree on their kind, doorways into a
// darkened room from a lit one get their two lights, every door is drawn, and walk-through walls
// open at once without lights.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::door_pairing {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Map_RoomIndex);
BW_VAR(TemplateName);
BW_VAR(Lighting);
BW_VAR(Secret);
BW_VAR(FloorLevel);
BW_VAR(Location);
BW_VAR(RoomIndex);
BW_VAR(Entrance);
BW_VAR(Status);
BW_VAR(SecretType);
BW_VAR(LinkedDoor);
BW_VAR(LightingFrame);
BW_VAR(EntranceLight);
BW_VAR(FloorLight);

BW_FUNCTION(instance_place);
BW_FUNCTION(floor);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(Door_UpdateLights);
BW_FUNCTION(Door_DrawTiles);

struct Side {
  const char* location;
  int32_t dx, dy;
  int32_t entranceX, entranceY, floorX, floorY;  // light positions from the door
};
constexpr Side kSides[] = {
    {"Top", 0, -1, 16, 16, 16, 16},
    {"Bottom", 0, 1, 16, 11, 16, 10},
    {"Left", -1, 0, 16, 16, 16, 16},
    {"Right", 1, 0, 9, 16, 8, 16},
};
constexpr double kEntranceRadius = 0.47;
constexpr double kFloorRadius = 0.7;

const Side* SideOf(const Value& location) {
  if (location.Kind() != KIND_STRING) return nullptr;
  for (const Side& s : kSides)
    if (location == Value(s.location)) return &s;
  return nullptr;
}

BW_SCRIPT(Dungeon_InitDoors) {
  const Value rooms = Member(Global(Level), Rooms);
  for (With w(*this, Value(asset::oDoor)); w.Next();) {
    Value gx = Call(floor, Self(x).Get() / Value(256));
    Value gy = Call(floor, Self(y).Get() / Value(256));
    const Value d = Self(FloorLevel) == 1 ? Value(56) : Value(104);
    const Side* side = SideOf(Self(Location));
    const Value dx = side != nullptr ? side->dx : 0, dy = side != nullptr ? side->dy : 0;
    Self(LinkedDoor) = Call(instance_place, Self(x).Get() + dx * d, Self(y).Get() + dy * d, asset::oDoor);
    gx += dx;
    gy += dy;
    const Value linked = Self(LinkedDoor);
    // A door with no partner (a secret door on the floor's outer edge) has no kind to share.
    if (linked != -4 && Self(SecretType) != -1 && Member(linked, SecretType) != Self(SecretType).Get()) {
      Member(linked, Status) = 8;
      Member(linked, SecretType) = Self(SecretType).Get();
    }
    const Value room = rooms[Self(RoomIndex).Int()];
    if (Member(room, TemplateName) == Value("Arcade")) continue;
    if (gx >= 0 && gx <= 7 && gy >= 0 && gy <= 7) {
      const Value beyond = Member(Global(Level), Map_RoomIndex)[gy.Int()][gx.Int()];
      const Value status = Self(Status);
      if (!beyond.IsUndefined() && beyond != -1 && !Self(Entrance).Truthy() && status != 3 && status != 4) {
        const Value lit = Member(rooms[beyond.Int()], Lighting);
        if (Member(room, Lighting) == 0) {
          Self(LightingFrame) = lit == 0 ? 0 : 1;
        } else if (lit == 0) {
          Self(LightingFrame) = 2;
          if (side != nullptr) {
            const Value colour = Array({0.6, 0.6, 0.6});
            Self(EntranceLight) =
                Call(Lighting_CreateLight, Self(RoomIndex), Self(x).Get() + Value(side->entranceX),
                     Self(y).Get() + Value(side->entranceY), kEntranceRadius, colour, Value());
            Self(FloorLight) = Call(Lighting_CreateLight, Self(RoomIndex), Self(x).Get() + Value(side->floorX),
                                    Self(y).Get() + Value(side->floorY), kFloorRadius, colour, Value());
          }
        } else {
          Self(LightingFrame) = 3;
        }
      }
    }
    Call(Door_UpdateLights);
  }

  for (With w(*this, Value(asset::oDoor)); w.Next();) {
    Call(Door_DrawTiles, Self(id).Get());
    if (Self(SecretType) != 2) continue;
    if (Self(LinkedDoor) != -4) {
      const Value partnerRoom = rooms[Member(Self(LinkedDoor).Get(), RoomIndex).Int()];
      if (Member(partnerRoom, Secret) == 1) Member(partnerRoom, Secret) = 2;
    }
    Self(Status) = 9;
    Self(EntranceLight) = Call(Lighting_DestroyLight, Self(RoomIndex), Self(EntranceLight));
    Self(FloorLight) = Call(Lighting_DestroyLight, Self(RoomIndex), Self(FloorLight));
  }
}

}  // namespace bw::game::door_pairing
