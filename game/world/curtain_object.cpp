// `oCurtain`: a curtain on a room wall, over plain wall or over a door it keeps shut until it is
// revealed. It draws its rail into the highest tile layer every frame, and keeps the doorway's
// floor light off itself while it draws.

#include "game/core/routine.h"

namespace bw::game::curtain_object {

// The creator supplies Location and DoorInst, where -4 means plain wall. Create picks the sprite,
// style and rail column and puts the door into status 10; Step waits for Revealed to be set from
// outside, then opens the curtain and hands the door back once. Draw reads the door's current
// status every frame to decide whether its floor light comes back on.
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_VAR(Location);
BW_VAR(DoorInst);
BW_VAR(FloorLevel);
BW_VAR(LevelIndex);
BW_VAR(BeamTileX);
BW_VAR(Revealed);
BW_VAR(RevealedDone);
BW_VAR(CurtainInst);
BW_VAR(Status);
BW_VAR(UpdateStatus);
BW_VAR(RoomIndex);
BW_VAR(FloorLight);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(TMID_Tiles_Highest);

BW_FUNCTION(asset_get_index);
BW_FUNCTION(instance_exists);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(DrawTileBlock);

namespace {
constexpr int64_t kCurtained = 10;

// The -4 test covers a curtain without a door, and instance_exists covers a door that has since
// been destroyed, whose members could not be read.
bool HasDoor(RoutineFrame& f) {
  const Value door = f.Self(DoorInst);
  return door != Value(-4) && f.Call(instance_exists, door).Truthy();
}
}  // namespace

BW_OBJECT_EVENT(oCurtain, Create, 0) {
  Self(FloorLevel) = 1;
  Self(sprite_index) = Call(asset_get_index, Value("sCurtain_") + Self(Location).Get());
  // The builder hangs curtains only on the levels with a style; any other level takes the first
  // style and the first rail.
  Self(LevelIndex) = 0;
  Self(BeamTileX) = 121;
  // Level 8, for example, gets style 3 and rail column 125, while level 3 changes the style and
  // keeps column 121.
  switch (Member(Global(Level), Index).Get().Int()) {
    case 3: Self(LevelIndex) = 1; break;
    case 5: Self(BeamTileX) = 121; Self(LevelIndex) = 2; break;
    case 8: Self(BeamTileX) = 125; Self(LevelIndex) = 3; break;
    default: break;
  }
  // The style is the sprite's frame number. Step swaps the sprite without touching it, so the open
  // curtain keeps the style.
  Self(image_index) = Self(LevelIndex).Get();
  Self(Revealed) = false;
  Self(RevealedDone) = false;
  if (HasDoor(*this)) {
    const Value door = Self(DoorInst);
    Member(door, CurtainInst) = Self(id).Get();
    // UpdateStatus is left alone here, unlike at the reveal, which sets it along with the status.
    Member(door, Status) = kCurtained;
  }
}

BW_OBJECT_EVENT(oCurtain, Step, 0) {
  if (!Self(Revealed).Truthy() || Self(RevealedDone).Truthy()) return;
  // "Top" leads to "sCurtain_Top_Open_Secret" with a door and "sCurtain_Top_Open" over plain wall.
  const Value base = Value("sCurtain_") + Self(Location).Get();
  if (Self(DoorInst).Get() != Value(-4)) {
    Self(sprite_index) = Call(asset_get_index, base + Value("_Open_Secret"));
    const Value door = Self(DoorInst);
    Member(door, Status) = 0;
    Member(door, UpdateStatus) = true;
  } else {
    Self(sprite_index) = Call(asset_get_index, base + Value("_Open"));
  }
  // Latches the reveal, so later changes to the door's status are not overwritten with 0.
  Self(RevealedDone) = true;
}

BW_OBJECT_EVENT(oCurtain, Draw, 0) {
  const Value tilemap = Global(TMID_Tiles_Highest);
  const bool door = HasDoor(*this);
  const Value d = Self(DoorInst);
  // Must precede the draw, or the doorway's light would fall on the curtain.
  if (door) Call(Lighting_UpdateLight_Visible, Member(d, RoomIndex).Get(), Member(d, FloorLight).Get(), false);
  Call(PixelRender, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get());
  if (door) {
    const Value status = Member(d, Status);
    // With any other status, including the 10 set in Create, the light stays off after the draw.
    if (status == Value(0) || status == Value(6) || status == Value(9))
      Call(Lighting_UpdateLight_Visible, Member(d, RoomIndex).Get(), Member(d, FloorLight).Get(), true);
  }
  Call(shader_reset);
  const Value px = Self(x), py = Self(y), column = Self(BeamTileX);
  const Value location = Self(Location);
  // Each rail is two blocks placed 16 pixels apart along the wall. Bottom and Right shift theirs
  // by 24 across it, and the side walls use other columns: from 125, Left takes 127 and Right 128.
  // Any other Location draws no rail.
  if (location == Value("Top")) {
    Call(DrawTileBlock, tilemap, px, py, column, 0, 2, 1);
    Call(DrawTileBlock, tilemap, px + Value(16), py, column, 0, 2, 1);
  } else if (location == Value("Bottom")) {
    Call(DrawTileBlock, tilemap, px, py + Value(24), column, 1, 2, 1);
    Call(DrawTileBlock, tilemap, px + Value(16), py + Value(24), column, 1, 2, 1);
  } else if (location == Value("Left")) {
    Call(DrawTileBlock, tilemap, px, py, column + Value(2), 0, 1, 2);
    Call(DrawTileBlock, tilemap, px, py + Value(16), column + Value(2), 0, 1, 2);
  } else if (location == Value("Right")) {
    Call(DrawTileBlock, tilemap, px + Value(24), py, column + Value(3), 0, 1, 2);
    Call(DrawTileBlock, tilemap, px + Value(24), py + Value(16), column + Value(3), 0, 1, 2);
  }
}

}  // namespace bw::game::curtain_object
