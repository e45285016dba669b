#pragma once
// What the value runtime reaches of the current room. The room belongs to a higher subsystem, so
// value code never includes its headers: it calls these entries, which the room's owner fills
// when it starts. A null entry means there is no room.

class CInstance;

namespace bw {

struct RoomHooks {
  // The head of the current room's active instance list (followed through `roomNext`, in list
  // order), null when there is no current room or it holds no instance.
  CInstance* (*firstActive)() = nullptr;
};

RoomHooks& Room_Hooks();

// The current room's first active instance, null without a room.
inline CInstance* Room_FirstActive() {
  return Room_Hooks().firstActive != nullptr ? Room_Hooks().firstActive() : nullptr;
}

}  // namespace bw
