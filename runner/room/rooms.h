#pragma once
// The room asset table: rooms by index with a parallel name table, and the room order from the
// header. Room records are read from the ROOM chunk (a list); each becomes a CRoom
// (room_record.h). Rooms can also be added, duplicated and assigned at run time.

#include <cstdint>
#include <vector>

struct CRoom;
class CInstance;

namespace bw {
class ChunkView;
void Rooms_LoadChunk(const ChunkView& c);
void Room_RoomsInitTables();
void Room_OrderSet(const int32_t* order, uint32_t count);
// Room start and end, the live room table (one room per index while it lives; persistent rooms
// keep theirs), freed at shutdown.
void Room_Start(int32_t index, bool firstRoom);
void Room_End(bool gameEnding);
// The persistent instances carried from the room that ended into the next one.
std::vector<CInstance*>& Room_CarriedInstances();
CRoom* Room_GetLive(int32_t index);
// The live room table: one slot per room index, the CRoom made for it while it lives. The saved
// game state reads and restores it.
std::vector<CRoom*>& Room_Table();
void Room_RoomsFreeLive();

// Ends the current room and starts room `index` now, not at the frame's end; the pending change
// is dropped. The frame's room change and the rollback frame's load of another room's state.
void Room_Switch(int32_t index);

// The persistent instances still carried between rooms, handed to the collector.
void PersistentInstances_Free();
void Rooms_Init();
void Rooms_Free();
bool Rooms_Prepare();
CRoom* Room_Get(int index);
// The room of an index as far as it is made: null for no room and for a room asset not asked for
// since the load (it is made from its record on first use and holds no layers until then).
CRoom* Room_GetMade(int index);
const std::vector<int32_t>& Room_Order();
bool Room_Exists(int index);
int Room_Count();
const char* Room_GetName(int index);
int Room_FindByName(const char* name);
int Rooms_CountLive();
void Rooms_CollectIndices(std::vector<int>& out);
int Room_First();
int Room_Last();
int Room_Next(int room);
int Room_Previous(int room);
int Rooms_Add();
int Rooms_Duplicate(int index);
bool Rooms_Assign(int destination, int source);
}  // namespace bw
