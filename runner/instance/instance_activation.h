#pragma once
// Deactivating and re-activating instances by target, all at once or by region. These only flip
// the instances' deactivated flags and queue them for the room's activation-change pass, which
// moves them between the room's lists at a safe point; until then an instance may sit on its old
// list, so the selections look at both lists while changes are pending.

#include <cstdint>
#include <vector>

class CInstance;

namespace bw {
// Activates what the target selects: -1 self, -2 other (either when it is not going away), -3
// every exactly deactivated instance, an instance id (100000 and up) when that instance is
// deactivated, otherwise every exactly deactivated instance of that object or its descendants.
void Instance_ActivateTarget(CInstance* self, CInstance* other, int32_t target);

// The active instances of the current room: its active list, then, while activation changes
// are pending, the active instances still on its deactivated list.
const std::vector<CInstance*>& Instance_ActivationActiveSnapshot();
// The exactly deactivated instances: while changes are pending those still on the active list,
// then those on the deactivated list.
const std::vector<CInstance*>& Instance_ActivationDeactivatedSnapshot();
}  // namespace bw
