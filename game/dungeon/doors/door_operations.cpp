// Door work during play: opening a secret pair, keeping a door's lights in step with its state,
// and turning a door's wall side into a direction code (1 up, 2 down, 3 left, 4 right, -1 none).

#include "game/core/routine.h"

namespace bw::game::door_operations {

BW_VAR(Status);
BW_VAR(UpdateStatus);
BW_VAR(LinkedDoor);
BW_VAR(SecretType);
BW_VAR(RoomIndex);
BW_VAR(FloorLight);
BW_VAR(EntranceLight);

BW_FUNCTION(Lighting_UpdateLight_Visible);

// Both doors show the opening on their next step; without a partner the door opens alone.
BW_SCRIPT(Door_OpenSecretDoor) {
  for (With w(*this, Arg(0)); w.Next();) {
    Self(Status) = 9;
    Self(UpdateStatus) = true;
    const Value linked = Self(LinkedDoor);
    if (linked == -4) continue;
    Member(linked, Status) = 9;
    Member(linked, SecretType) = Self(SecretType).Get();
    Member(linked, UpdateStatus) = true;
  }
}

// The shut states hide the lights; every other state shows them.
BW_SCRIPT(Door_UpdateLights) {
  const Value status = Self(Status);
  const bool shown = !(status == 1 || status == 2 || status == 8 || status == 10);
  Call(Lighting_UpdateLight_Visible, Self(RoomIndex), Self(FloorLight), shown);
  Call(Lighting_UpdateLight_Visible, Self(RoomIndex), Self(EntranceLight), shown);
}

int32_t DirOf(const Value& location, bool opposite) {
  const char* const names[] = {"Top", "Bottom", "Left", "Right"};
  const int32_t dirs[] = {1, 2, 3, 4}, opposites[] = {2, 1, 4, 3};
  for (int32_t k = 0; k < 4; ++k)
    if (location.Kind() == KIND_STRING && location == Value(names[k])) return opposite ? opposites[k] : dirs[k];
  return -1;
}

BW_SCRIPT(Door_LocationToDir) { Return(DirOf(Arg(0), false)); }
BW_SCRIPT(Door_LocationToOppositeDir) { Return(DirOf(Arg(0), true)); }

}  // namespace bw::game::door_operations
