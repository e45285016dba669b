// The door coordinates table: for each room size and each of the 24 door positions, where the door
// stands in the room, on which floor level and on which side. Positions 1-12 run round the upper
// level like a clock face (12 top centre); 13-24 are the same places on the lower level, 24 pixels
// further from the wall.

#include "game/core/door_coordinates_table.h"
#include "game/core/routine.h"

namespace bw::game::door_coordinates {

BW_FUNCTION(Array_Create2D);
BW_FUNCTION(Data_CreateStruct_DoorCoordinate);

BW_VAR(DoorCoordinates);
BW_BUILTIN_VAR(x);  // struct members named like the instance built-ins keep their ids
BW_BUILTIN_VAR(y);
BW_VAR(Level);
BW_VAR(Location);

BW_SCRIPT(Data_InitDoorCoordinates) {
  Global(DoorCoordinates) = Call(Array_Create2D, 24, 4, Value());
  for (int s = 0; s < 4; ++s) {
    for (int j = 0; j < 24; ++j) {
      const int px = kDoorXY[s][2 * j], py = kDoorXY[s][2 * j + 1];
      // Position 24 grows each row from 24 to 25 entries; entry 0 stays the number 0.
      Global(DoorCoordinates)[s][j + 1] = New(Data_CreateStruct_DoorCoordinate, px, py, j + 1);
    }
  }
}

// Constructor (x, y, position).
BW_SCRIPT(Data_CreateStruct_DoorCoordinate) {
  const Value position = Arg(2);
  Self(x) = Arg(0);
  Self(y) = Arg(1);
  // A position that does not compare with a number (undefined) is not <= 12: "Lower".
  Self(Level) = position <= 12 ? "Upper" : "Lower";
  static constexpr struct {
    int position;
    const char* side;
  } kSides[] = {{11, "Top"},    {12, "Top"},    {1, "Top"},     {23, "Top"},    {24, "Top"},    {13, "Top"},
                {2, "Right"},   {3, "Right"},   {4, "Right"},   {14, "Right"},  {15, "Right"},  {16, "Right"},
                {5, "Bottom"},  {6, "Bottom"},  {7, "Bottom"},  {17, "Bottom"}, {18, "Bottom"}, {19, "Bottom"},
                {8, "Left"},    {9, "Left"},    {10, "Left"},   {20, "Left"},   {21, "Left"},   {22, "Left"}};
  for (const auto& side : kSides) {
    if (position == side.position) {
      Self(Location) = side.side;
      return;
    }
  }
  // No match (a position outside 1-24) leaves Location unset.
}

}  // namespace bw::game::door_coordinates
