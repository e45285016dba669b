#include "runner/main/rooms.h"

#include <cstring>
#include <string>

#include "runner/main/game_data.h"
#include "runner/main/game_data_view.h"
#include "runner/main/seams_data.h"

namespace bw::rooms_detail {
std::vector<CRoom*> g_rooms;
std::vector<std::string> g_roomNames;
// Whether slot i holds a room read from a record (or added); false: an empty slot, named by
// nothing. Kept beside the room pointers so that the table answers for its slots even while
// the room builder hands back no room object.
std::vector<bool> g_roomNamed;
std::vector<int32_t> g_roomOrder;

void ClearRooms() {
  for (CRoom* r : g_rooms) bw::Room_DeleteRoom(r);
  g_rooms.clear();
  g_roomNames.clear();
  g_roomNamed.clear();
}
}  // namespace bw::rooms_detail

namespace bw {

void Rooms_InitTables() {
  rooms_detail::ClearRooms();
  rooms_detail::g_roomOrder.clear();
  GameData_ResetGuiLayer();
}

void RoomOrder_Set(const int32_t* order, uint32_t count) {
  rooms_detail::g_roomOrder.resize(count);
  if (count) std::memcpy(rooms_detail::g_roomOrder.data(), order, 4 * size_t{count});
}

void Rooms_LoadChecked(const ChunkView& c) {
  using namespace rooms_detail;
  const uint32_t n = c.ListCount();
  for (size_t i = n; i < g_rooms.size(); ++i) Room_DeleteRoom(g_rooms[i]);
  g_rooms.resize(n, nullptr);
  g_roomNames.resize(n);
  g_roomNamed.resize(n, false);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t record = c.Record(c.ListEntry(i), 88);
    Room_DeleteRoom(g_rooms[i]);
    g_rooms[i] = nullptr;
    g_roomNamed[i] = false;
    g_roomNames[i].clear();
    if (record == 0) continue;
    const char* name = c.String(c.U32(record));
    // Views and instance lists are followed by the room builder; check they lie in the file.
    for (uint32_t field : {40u, 44u, 48u, 52u}) {
      const uint32_t list = c.U32(uint64_t{record} + field);
      if (list != 0) c.Need(uint64_t{list} + 4, uint64_t{c.U32(list)} * 4, "a room's list");
    }
    g_rooms[i] = Room_CreateFromRecord(c.Image() + record, c.Image());
    g_roomNames[i] = name ? name : "";
    g_roomNamed[i] = true;
  }
}

}  // namespace bw

bool Rooms_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image) {
  bw::Rooms_LoadChecked(
      bw::ChunkView(image, g_GameData.size, static_cast<uint32_t>(body - image), length, "ROOM"));
  return true;
}

void Rooms_Init() { bw::Rooms_InitTables(); }
void Rooms_Free() {
  bw::rooms_detail::ClearRooms();
  bw::rooms_detail::g_roomOrder.clear();
}
bool Rooms_Prepare() { return true; }

CRoom* Room_Get(int index) {
  using namespace bw::rooms_detail;
  return index >= 0 && static_cast<size_t>(index) < g_rooms.size() ? g_rooms[index] : nullptr;
}
bool Room_Exists(int index) {
  using namespace bw::rooms_detail;
  return index >= 0 && static_cast<size_t>(index) < g_roomNamed.size() && g_roomNamed[index];
}
int Room_Count() { return static_cast<int>(bw::rooms_detail::g_rooms.size()); }

const char* Room_GetName(int index) {
  using namespace bw::rooms_detail;
  if (index < 0 || static_cast<size_t>(index) >= g_roomNames.size() || !g_roomNamed[index]) {
    return "<undefined>";
  }
  return g_roomNames[index].c_str();
}

int Room_FindByName(const char* name) {
  using namespace bw::rooms_detail;
  for (size_t i = 0; i < g_roomNames.size(); ++i) {
    if (g_roomNamed[i] && g_roomNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int Rooms_CountLive() {
  int n = 0;
  for (bool present : bw::rooms_detail::g_roomNamed) n += present;
  return n;
}

void Rooms_CollectIndices(std::vector<int>& out) {
  const auto& present = bw::rooms_detail::g_roomNamed;
  for (size_t i = 0; i < present.size(); ++i) {
    if (present[i]) out.push_back(static_cast<int>(i));
  }
}

const std::vector<int32_t>& RoomOrder() { return bw::rooms_detail::g_roomOrder; }

int Room_First() {
  const auto& o = bw::rooms_detail::g_roomOrder;
  return o.empty() ? -1 : o.front();
}
int Room_Last() {
  const auto& o = bw::rooms_detail::g_roomOrder;
  return o.empty() ? -1 : o.back();
}

int Room_Next(int room) {
  const auto& o = bw::rooms_detail::g_roomOrder;
  if (o.size() < 2) return -1;
  for (size_t p = o.size() - 1; p-- > 0;) {
    if (o[p] == room) return o[p + 1];
  }
  return o[1];
}

int Room_Previous(int room) {
  const auto& o = bw::rooms_detail::g_roomOrder;
  if (o.size() < 2) return -1;
  for (size_t p = 1; p < o.size(); ++p) {
    if (o[p] == room) return o[p - 1];
  }
  return o[o.size() - 2];
}
