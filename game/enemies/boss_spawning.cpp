// The boss of a boss level, placed in its room while the level is built.

#include "game/core/routine.h"

namespace bw::game::boss_spawning {

// Given a room index, creates the current level's boss if that is its boss room, and otherwise
// leaves the room alone.
BW_VAR(Level);
BW_VAR(IsBossLevel);
BW_VAR(RoomIndex_Boss);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(instance_create_layer);

BW_SCRIPT(SpawnBoss) {
  const Value roomIndex = Arg(0);
  const Value level = Global(Level);
  if (!Member(level, IsBossLevel).Truthy() || roomIndex != Member(level, RoomIndex_Boss).Get()) return;
  // These fields are set on the new instance before its Create event runs, so that event can
  // already read them.
  Value init = NewStruct();
  Member(init, FloorLevel) = 1;
  Member(init, ItemHolding) = -1;
  Member(init, SectionID) = 0;
  Member(init, RoomIndex) = roomIndex;
  struct Boss {
    int level, object;
    double dx, dy;
    const char* layer;
  };
  // Offsets count from the room's own x and y: with Index 7 and a room at (256, 224), object 29
  // lands at (276, 244). An Index without a row creates nothing.
  static constexpr Boss kBosses[] = {
      {3, 25, 20, 20, "System"}, {7, 29, 20, 20, "System"}, {11, 39, 128, 80, "ObjsHigher_Upper"}};
  const Value room = Member(level, Rooms)[roomIndex.Int()];
  for (const Boss& b : kBosses)
    if (Member(level, Index).Get() == b.level) {
      Call(instance_create_layer, Member(room, x) + b.dx, Member(room, y) + b.dy, b.layer, b.object, init);
      return;
    }
}

}  // namespace bw::game::boss_spawning
