// The rectangles a room's special objects and enemies already take, and the template objects that
// already served as a spawn point while the room is being filled. Every spawner asks here before it
// places something and records what it took afterwards, so later objects neither overlap earlier
// ones nor reuse their spots.

#include "game/core/routine.h"

namespace bw::game::used_space {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(UsedSpace);
BW_VAR(UsedObjs);
BW_VAR(x1);
BW_VAR(y1);
BW_VAR(x2);
BW_VAR(y2);
BW_VAR(SpaceType);
BW_VAR(IsInSection);
BW_VAR(Inst);

BW_FUNCTION(array_push);
BW_FUNCTION(array_length);
BW_FUNCTION(array_delete);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);

namespace {

// The used-space test compares as single-precision floats, each corner pair put in order first;
// closed rectangles, so a shared border column or row counts as overlap.
struct Box {
  float left, top, right, bottom;
};
Box Ordered(double ax, double ay, double bx, double by) {
  const float x1 = float(ax), y1 = float(ay), x2 = float(bx), y2 = float(by);
  return {x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1};
}
bool Overlap(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

Value RoomSpace(const Value& room) { return RoutineFrame::Member(RoutineFrame::Member(RoutineFrame::Global(Level), Rooms)[room.Int()], UsedSpace); }

}  // namespace

// (room, x1, y1, x2, y2, space type, in section, owner instance = noone)
BW_SCRIPT(AddUsedSpace) {
  const Value owner = Arg(7, Value(-4));
  Value entry = NewStruct();
  Member(entry, x1) = Arg(1);
  Member(entry, y1) = Arg(2);
  Member(entry, x2) = Arg(3);
  Member(entry, y2) = Arg(4);
  Member(entry, SpaceType) = Arg(5);
  Member(entry, IsInSection) = Arg(6);
  Member(entry, Inst) = owner;
  Call(array_push, RoomSpace(Arg(0)), entry);
}

// (room, x1, y1, x2, y2, space type, in section): whether an entry of the room's used space blocks
// the rectangle. Exclusive space (kind 0) blocks everything; a kind-1 request is also blocked by
// kind 1; a kind-2 request only by kind 0. Entries on the other side of the section boundary never
// block.
BW_SCRIPT(UsedSpaceConflict) {
  const Value space = RoomSpace(Arg(0));
  const Box request = Ordered(Arg(1).Real(), Arg(2).Real(), Arg(3).Real(), Arg(4).Real());
  const Value requested = Arg(5), inSection = Arg(6);
  for (int32_t i = 0; i < Call(array_length, space).Int(); ++i) {
    const Value e = space[i];
    if (Member(e, IsInSection).Get() != inSection) continue;
    const Box taken = Ordered(Member(e, x1).Get().Real(), Member(e, y1).Get().Real(), Member(e, x2).Get().Real(),
                              Member(e, y2).Get().Real());
    if (!Overlap(request, taken)) continue;
    const Value recorded = Member(e, SpaceType).Get();
    if (recorded == 0 || requested == 0 || (requested == 1 && recorded == 1)) {
      Return(true);
      return;
    }
  }
  Return(false);
}

// (room, instance): forgets the first rectangle the instance owns.
BW_SCRIPT(UsedSpaceDelInstSpace) {
  const Value space = RoomSpace(Arg(0));
  const Value owner = Arg(1);
  const int32_t n = Call(array_length, space).Int();
  for (int32_t i = 0; i < n; ++i) {
    if (Member(space[i], Inst).Get() == owner) {
      Call(array_delete, space, i, 1);
      return;
    }
  }
}

// (template object): whether it already served as a spawn point in this room.
BW_SCRIPT(CheckUsedObj) {
  const Value used = Global(UsedObjs);
  const Value obj = Arg(0);
  for (int32_t i = 0; i < Call(ds_list_size, used).Int(); ++i) {
    if (Call(ds_list_find_value, used, i) == obj) {
      Return(true);
      return;
    }
  }
  Return(false);
}

}  // namespace bw::game::used_space
