// Every benchmark's rooms end as the runner's do: a room's destructor reaches the rooms' work
// through the hook that the process entry fills (Base_RoomHooks, runner/base/room.h). The benchmark
// program has no such entry, so the hook is filled here before any benchmark runs; it touches no
// other static state.

#include "runner/room/room_record.h"

namespace bw::room_hooks_fill_bench {

const bool kRoomHooksFilled = (Room_RoomsFillRoomHooks(), true);

}  // namespace bw::room_hooks_fill_bench
