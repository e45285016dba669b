#pragma once
// The room asset table: rooms by index with a parallel name table, and the room order from the
// header. Room records are read from the ROOM chunk (a list); the room itself is built by the
// instance layer's CRoom loader.

#include <cstdint>
#include <vector>

class CRoom;
namespace bw {
class ChunkView;
void Rooms_LoadChecked(const ChunkView& c);
void Rooms_InitTables();
void RoomOrder_Set(const int32_t* order, uint32_t count);
}  // namespace bw

bool Rooms_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
void Rooms_Init();
void Rooms_Free();
bool Rooms_Prepare();
CRoom* Room_Get(int index);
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
const std::vector<int32_t>& RoomOrder();
