// The two doors outside the room-to-room door system: a house's front door, which the hero walks
// through into the house, and a door hidden in a castle wall, which opens once to a bomb.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::house_castle_doors {

// Each door works out its floor and its passage rectangle when it is created, and blocks movement
// through a separate wall object whose flags it then edits. The house door makes that wall in
// Create. The castle door makes one in Step, when Closed and Opened are both true, after cutting
// the wall that already stands there.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_VAR(FloorLevel);
BW_VAR(Location);
BW_VAR(PassageOrientation);
BW_VAR(PassageArea);
BW_VAR(House_RoomIndex);
BW_VAR(House_X);
BW_VAR(House_Y);
BW_VAR(WallInst);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(Closed);
BW_VAR(Opened);

BW_FUNCTION(array_create);
BW_FUNCTION(instance_position);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(WallObj_Cutout_H);
BW_FUNCTION(PixelRender_Normal);

namespace {
constexpr int32_t kOpenSound = 146;

// Corners go in as left, top, right, bottom: a house door at (100, 80) stores 96, 40, 120, 78.
void SetPassage(RoutineFrame& f, double left, double top, double right, double bottom) {
  f.Self(PassageArea) = f.Call(array_create, 4, 0);
  f.Self(PassageArea)[0] = left;
  f.Self(PassageArea)[1] = top;
  f.Self(PassageArea)[2] = right;
  f.Self(PassageArea)[3] = bottom;
}
}  // namespace

BW_OBJECT_EVENT(oHouseDoor, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(Location) = "Top";
  Self(PassageOrientation) = 0;
  const double px = Self(x).Get().Real(), py = Self(y).Get().Real();
  SetPassage(*this, px - 4, py - 40, px + 20, py - 2);
  Self(House_RoomIndex) = 0;
  Self(House_X) = 0;
  Self(House_Y) = 0;
  // FloorLevel must be set by now, since its word completes the layer name: level 0 gives
  // "Objs_Lower".
  Self(WallInst) = Call(WallObj_Create, Value("Objs_") + Call(GetFloorLevelString, Self(FloorLevel).Get()), px, py, 2, 2);
  const Value wall = Self(WallInst);
  Member(wall, FloorLevel) = Self(FloorLevel).Get();
  Member(wall, BlockTavin) = false;
}

BW_OBJECT_EVENT(oHouseDoor, Draw, 0) { Call(PixelRender_Normal); }

BW_OBJECT_EVENT(oCastleWallDoor, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  const double px = Self(x).Get().Real(), py = Self(y).Get().Real();
  SetPassage(*this, px, py - 64, px + 32, py + 8);
  Self(PassageOrientation) = 0;
  // Opened is the request, set from outside; Closed is the door's own state.
  Self(Closed) = true;
  Self(Opened) = false;
}

BW_OBJECT_EVENT(oCastleWallDoor, Step, 0) {
  if (!Self(Closed).Truthy() || !Self(Opened).Truthy()) return;
  Self(image_index) = 1;
  Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kOpenSound));
  const Value px = Self(x), py = Self(y);
  // With no wall left at the door to cut, the opening is simply made.
  const Value wall = Call(instance_position, px, py, asset::oWall);
  // The lookup gives -4 when no wall is there. A door at x 64 cuts from 72 to 87.
  if (wall != Value(-4)) Call(WallObj_Cutout_H, wall, px + Value(8), px + Value(23));
  // Made after the lookup, because this wall sits on the same point and could be found in place of
  // the old one.
  Self(WallInst) = Call(WallObj_Create, "Objs_Upper", px, py, 4, 3);
  const Value opening = Self(WallInst);
  Member(opening, BlockTavin) = false;
  Member(opening, BlockTavinCarry) = true;
  // Clearing this makes later Steps return at the top, even while Opened stays true.
  Self(Closed) = false;
}

BW_OBJECT_EVENT(oCastleWallDoor, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::house_castle_doors
