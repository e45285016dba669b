#pragma once
// The objects chunk ("OBJT") of the game data file: one record per object slot with the
// object's defaults, its physics settings and its event lists. Reading it fills the object
// table, connects parents, completes every event map and adds the runner's internal object.

#include <cstdint>

namespace bw {
class ChunkView;

// Reads the chunk into the (empty) object table. A damaged chunk, a parent chain that loops
// among them, throws a GameDataError; the table is left empty then.
void Objects_LoadChunk(const bw::ChunkView& c);
// Empties the object table before a load and puts the commit of object changes into the
// frame's safe point.
void Objects_Init();
// Logs the object count; the objects' events were bound to their code as they were read, so
// nothing is left to prepare.
bool Objects_Prepare();

// Connects every object to its parent, then completes the event maps: ancestors' events are
// inherited, and collision events aimed at an object are fanned out to its descendants. False
// (with the index of an object on the loop) when a parent chain loops back on itself; nothing
// is inherited then.
bool Instance_ObjectsConnectAndComplete(int32_t* loopingObject);
}  // namespace bw
