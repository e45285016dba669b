#include "runner/room/layer_room_data.h"
#include "runner/room/rooms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "runner/base/game_data_state.h"
#include "runner/base/game_data_view.h"
#include "runner/room/room_record.h"
#include "runner/base/room.h"
#include "runner/room/room_sequences.h"
#include "runner/graphics/camera_registry.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/graphics/display_gui_builtins.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/memory/record_pool.h"

namespace bw {
namespace {
std::vector<CRoom*> g_rooms;
// A room's name: the file's text for the rooms read from it (the image outlives the table, as
// the pending rooms' records do), a text of g_addedNames for a room added while the game runs.
std::vector<const char*> g_roomNames;
std::deque<std::string> g_addedNames;
std::vector<int32_t> g_roomOrder;

// A room asset read from the file but not made yet: a large game has tens of thousands of rooms
// and enters few of them, and a room record is about a kilobyte made, so a room whose record
// builds nothing but the room itself (no layers, sequences or physics world) is registered at
// load (its codes and cameras take their slots in load order) and made from its record when it
// is first asked for. Index-aligned with g_rooms; a record offset of 0 is no pending room (no
// record lies at the image's start).
//
// The table is written for every room at load, so an entry is kept small: the view cameras a
// room registers take one run of ids in view order, so only the first id and which views have
// one are kept. A room whose cameras did not come as one run is made at once instead.
struct PendingRoom {
  uint32_t record = 0;  // the record's offset in g_pendingImage
  int32_t creationCodeId = -1;
  int32_t firstCode = 0;
  uint32_t codeCount = 0;
  int32_t firstCamera = -1;
  uint8_t cameraViews = 0;  // bit i: view i has a camera
  bool holdsCode = false;
  bool readsPhysics = false;
};
static_assert(sizeof(PendingRoom) <= 24, "a pending room stays small");
std::vector<PendingRoom> g_pending;
const uint8_t* g_pendingImage = nullptr;

bool Present(size_t index) {
  return g_rooms[index] != nullptr || g_pending[index].record != 0;
}

// The entry for a registered record, or false when its camera ids are not one run.
bool PackPending(uint32_t record, const RoomRecordIds& ids, PendingRoom* out) {
  PendingRoom p;
  p.record = record;
  p.creationCodeId = ids.creationCodeId;
  p.firstCode = ids.firstCode;
  p.codeCount = ids.codeCount;
  p.holdsCode = ids.holdsCode;
  p.readsPhysics = ids.readsPhysics;
  int32_t next = -1;
  for (int v = 0; v < 8; ++v) {
    const int32_t id = ids.cameraIds[v];
    if (id == -1) continue;
    if (next == -1) {
      p.firstCamera = id;
    } else if (id != next) {
      return false;
    }
    next = id + 1;
    p.cameraViews = static_cast<uint8_t>(p.cameraViews | (1u << v));
  }
  *out = p;
  return true;
}

RoomRecordIds UnpackPending(const PendingRoom& p) {
  RoomRecordIds ids;
  ids.creationCodeId = p.creationCodeId;
  ids.firstCode = p.firstCode;
  ids.codeCount = p.codeCount;
  ids.holdsCode = p.holdsCode;
  ids.readsPhysics = p.readsPhysics;
  int32_t id = p.firstCamera;
  for (int v = 0; v < 8; ++v) {
    if ((p.cameraViews & (1u << v)) != 0) ids.cameraIds[v] = id++;
  }
  return ids;
}

// Room assets come from one pool: a large game has tens of thousands of them. The pool stays
// for the process: rooms still in the table when the process ends keep their memory reachable.
RecordPool<CRoom>& AssetRooms() {
  static RecordPool<CRoom>& pool = *new RecordPool<CRoom>;
  return pool;
}

void FreeRoom(CRoom* room) { AssetRooms().Drop(room); }
struct RoomFree {
  void operator()(CRoom* room) const { FreeRoom(room); }
};
using AssetRoomPtr = std::unique_ptr<CRoom, RoomFree>;
AssetRoomPtr MakeAssetRoom() { return AssetRoomPtr(AssetRooms().Make()); }

void ClearRooms() {
  for (CRoom* r : g_rooms) FreeRoom(r);
  g_rooms.clear();
  g_roomNames.clear();
  g_addedNames.clear();
  g_pending.clear();
  g_pendingImage = nullptr;
}

// Makes a pending room from its record, as the load would have made it.
CRoom* MakePending(size_t index);

// A list field naming no list, or an empty one lying in the chunk: what the layer builder reads
// without building anything or failing.
bool NamesEmptyList(const ChunkView& c, uint32_t list) {
  if (list == 0) return true;
  const uint64_t end = uint64_t{c.BodyOffset()} + c.Length();
  if (list < c.BodyOffset() || uint64_t{list} + 4 > end) return false;
  return c.U32(list) == 0;
}

int16_t RecordVersion(const uint8_t* record) {
  int16_t version;
  std::memcpy(&version, record + 38, 2);
  return version;
}

// A checked record whose room can be made later: it builds no layer, sequence or physics world.
bool CanWait(const ChunkView& c, uint32_t record) {
  const uint8_t* p = c.Image() + record;
  const int16_t version = RecordVersion(p);
  uint32_t field;
  if (g_GameData.version >= 6) {
    std::memcpy(&field, p + 56, 4);
    if (field != 0) return false;
  }
  if (version >= 2) {
    std::memcpy(&field, p + 88, 4);
    if (!NamesEmptyList(c, field)) return false;
  }
  if (version >= 3) {
    std::memcpy(&field, p + 92, 4);
    // The record check read the list's count already.
    if (field != 0 && c.I32(field) > 0) return false;
  }
  return true;
}

// A list the record names: its count and entries lie in the file; the count, 0 for none.
uint32_t CheckList(const ChunkView& c, uint32_t list) {
  if (list == 0) return 0;
  const uint32_t n = c.U32(list);
  c.NeedList(uint64_t{list} + 4, uint64_t{n} * 4, "a room's list");
  return n;
}

// Every record of a list lies in the file, at least `size` bytes each.
void CheckRecords(const ChunkView& c, uint32_t list, uint32_t size) {
  const uint32_t n = CheckList(c, list);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t at = c.U32(uint64_t{list} + 4 + 4 * uint64_t{i});
    if (at != 0) c.Record(at, size);
  }
}

// Checks that what the room loader follows from a record lies in the file: the record for its
// version, its texts, every view record and every stored instance record (used in place, so
// also aligned for its fields).
void CheckRecord(const ChunkView& c, uint32_t record) {
  c.Record(record, 40);
  int16_t version;
  std::memcpy(&version, c.Image() + record + 38, 2);
  c.Record(record, Room_RecordSize(version));
  for (uint32_t field : {0u, 4u}) {
    if (const uint32_t text = c.U32(uint64_t{record} + field)) c.String(text);
  }
  // The layer list is checked by the layer builder as it reads it; the sequence list's
  // entries must lie in the file for the sequence loader.
  if (version >= 3) CheckRecords(c, c.U32(uint64_t{record} + 92), 4);
  for (uint32_t field : {40u, 44u, 48u, 52u}) {
    const uint32_t list = c.U32(uint64_t{record} + field);
    if (list == 0) continue;
    const uint32_t n = c.U32(list);
    c.NeedList(uint64_t{list} + 4, uint64_t{n} * 4, "a room's list");
    if (field == 44 || field == 48) {
      const uint32_t size = field == 44 ? kRoomViewRecordSize : kRoomInstanceRecordSize;
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t at = c.U32(uint64_t{list} + 4 + 4 * uint64_t{i});
        c.Record(at, size);
        if (at % 4 != 0) c.Fail("a room's stored instance or view record is not aligned");
      }
    }
  }
}

// What the room records will ask for at most, so the tables grow once: code-table slots (a
// creation code per room, two per stored instance) and view cameras (at most eight per room).
// Bounded from the chunk's size alone, with no pass over the records: in a sound file every
// stored instance is a 48-byte record with its 4-byte list entry, and every view a 56-byte one
// with its entry, all inside the chunk. A file whose rooms share their lists, or keep them
// outside the chunk, asks for more, and the tables then grow as they go. The reservation is
// address space only until slots are written.
struct RoomRecordCounts {
  int64_t codeSlots = 0;
  int64_t views = 0;
};
RoomRecordCounts RecordNeedsBound(const ChunkView& c, uint32_t n) {
  constexpr uint32_t kStoredInstanceBytes = kRoomInstanceRecordSize + 4;
  constexpr uint32_t kViewBytes = kRoomViewRecordSize + 4;
  RoomRecordCounts bound;
  bound.codeSlots = int64_t{n} + 2 * int64_t{c.Length() / kStoredInstanceBytes};
  bound.views = std::min<int64_t>(8 * int64_t{n}, c.Length() / kViewBytes);
  return bound;
}

// Reads one word of each cache line a later room's load reads, so that the walk over tens of
// thousands of records waits on memory less: its record and what follows it up to the next record
// (a room's lists and stored instances lie there in a file as the game's tools write it), within
// the image. The reads depend on nothing the walk computes, so the processor has them all in
// flight at once, while the checks of a room depend on each other's reads and would take their
// misses one after another. Plain reads, not a prefetch hint: the compiler dropped the hint from
// the built program, and the walk of 20,000 rooms took 4.1 ms on a loaded machine, 1.6 with the
// reads.
constexpr uint32_t kPrefetchMostBytes = 4096;
void PrefetchRoom(const ChunkView& c, uint32_t record, uint32_t bytes) {
  if (record == 0 || record >= c.ImageSize()) return;
  const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{record} + bytes, c.ImageSize()));
  uint32_t sum = 0;
  for (uint32_t at = record; uint64_t{at} + 4 <= end; at += 64) {
    uint32_t word;
    std::memcpy(&word, c.Image() + at, 4);
    sum += word;
  }
  // Kept, so that the reads are made.
  __asm__ volatile("" : : "r"(sum));
}

// A checked record's name as it lies in the file; empty for none.
const char* NameOf(const ChunkView& c, uint32_t record) {
  const uint32_t text = c.U32(record);
  return text != 0 ? reinterpret_cast<const char*>(c.Image() + text) : "";
}

// Grows both tables by one slot holding the room and a name made from its index.
int32_t AppendRoom(CRoom* room) {
  const int32_t index = static_cast<int32_t>(g_roomNames.size());
  char name[128];
  std::snprintf(name, sizeof name, "__newroom%d", index);
  g_roomNames.push_back(g_addedNames.emplace_back(name).c_str());
  g_rooms.resize(g_roomNames.size(), nullptr);
  g_pending.resize(g_roomNames.size());
  g_rooms[index] = room;
  return index;
}

CRoom* MakePending(size_t index) {
  PendingRoom& pending = g_pending[index];
  AssetRoomPtr room = MakeAssetRoom();
  bw::Room_FillFromData(room.get(), g_pendingImage + pending.record, g_pendingImage, UnpackPending(pending));
  pending = PendingRoom{};
  g_rooms[index] = room.release();
  return g_rooms[index];
}
}  // namespace

void Room_RoomsInitTables() {
  ClearRooms();
  g_roomOrder.clear();
  Graphics_GuiResetSettings();
}

void Room_OrderSet(const int32_t* order, uint32_t count) {
  g_roomOrder.resize(count);
  if (count) std::memcpy(g_roomOrder.data(), order, 4 * size_t{count});
}

void Rooms_LoadChunk(const ChunkView& c) {
  const uint32_t n = c.ListCount();
  for (size_t i = n; i < g_rooms.size(); ++i) FreeRoom(g_rooms[i]);
  g_rooms.resize(n, nullptr);
  g_roomNames.assign(n, "");
  g_pending.assign(n, PendingRoom{});
  g_pendingImage = c.Image();
  const RoomRecordCounts needs = RecordNeedsBound(c, n);
  Value_CodeReserveSlots(needs.codeSlots);
  CameraRegistry::ReserveViewRuns(n);
  // The camera slots are reserved only once a room is made here: a waiting room's cameras take
  // their ids as a run and write no slot, and a table reserved for every view of a large file
  // (over a megabyte) would only push the heap into fresh pages the load never uses.
  bool slotsReserved = false;
  auto reserveSlots = [&] {
    if (!slotsReserved) CameraRegistry::ReserveSlots(needs.views);
    slotsReserved = true;
  };
  // Whether the collision state is as a fresh room's reset leaves it: resetting it again for
  // the next waiting room would change nothing until a room is made here.
  bool collisionReset = false;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t record = c.ListEntry(i);
    if (i + 2 < n) {
      // Two rooms ahead; how far this record lies from the next stands for how much that room spans.
      const uint32_t ahead = c.ListEntry(i + 2), next = c.ListEntry(i + 1);
      PrefetchRoom(c, ahead, next > record && next - record <= kPrefetchMostBytes ? next - record : 128);
    }
    FreeRoom(g_rooms[i]);
    g_rooms[i] = nullptr;
    if (record == 0) continue;
    CheckRecord(c, record);
    if (CanWait(c, record)) {
      // What LoadFromData's reset of the fresh room would have done, in its place.
      if (!collisionReset) Room_ResetCollisionState();
      collisionReset = true;
      const uint8_t* p = c.Image() + record;
      const RoomRecordIds ids = Room_RegisterRecord(p, c.Image());
      // The layer builder, given an empty list, would only have readied its pools.
      if (RecordVersion(p) >= 2 && c.U32(uint64_t{record} + 88) != 0) RoomLayers_InitPools();
      g_roomNames[i] = NameOf(c, record);
      if (PackPending(record, ids, &g_pending[i])) continue;
      reserveSlots();
      AssetRoomPtr room = MakeAssetRoom();
      bw::Room_FillFromData(room.get(), p, c.Image(), ids);
      g_rooms[i] = room.release();
      // A room made here may leave the collision state changed: the next waiting room resets it.
      collisionReset = false;
      continue;
    }
    collisionReset = false;
    reserveSlots();
    AssetRoomPtr room = MakeAssetRoom();
    bw::Room_LoadFromData(room.get(), c.Image() + record, c.Image());
    if (room->layerData != nullptr)
      RoomLayers_BuildFromRoomData(room.get(), c, static_cast<uint32_t>(room->layerData - c.Image()));
    if (room->sequenceData != nullptr)
      Room_AddSequences(room.get(), c, static_cast<uint32_t>(room->sequenceData - c.Image()));
    g_roomNames[i] = NameOf(c, record);
    g_rooms[i] = room.release();
  }
  // Cameras made from here on take slots after the room assets' cameras.
  CameraRegistry::SetStartIndexToLastFound();
}

}  // namespace bw


namespace bw {
void Rooms_Init() { bw::Room_RoomsInitTables(); }
void Rooms_Free() {
  bw::Room_RoomsFreeLive();
  bw::ClearRooms();
  bw::g_roomOrder.clear();
}
bool Rooms_Prepare() { return true; }

CRoom* Room_Get(int index) {
  using bw::MakePending;
  using bw::g_pending;
  using bw::g_rooms;
  if (index < 0 || static_cast<size_t>(index) >= g_rooms.size()) return nullptr;
  if (g_rooms[index] == nullptr && g_pending[index].record != 0) return MakePending(index);
  return g_rooms[index];
}
}  // namespace bw
CRoom* bw::Room_GetMade(int index) {
  return index >= 0 && static_cast<size_t>(index) < g_rooms.size() ? g_rooms[index] : nullptr;
}
namespace bw {
bool Room_Exists(int index) {
  return index >= 0 && static_cast<size_t>(index) < bw::g_rooms.size() &&
         bw::Present(static_cast<size_t>(index));
}
int Room_Count() { return static_cast<int>(bw::g_rooms.size()); }

const char* Room_GetName(int index) {
  using bw::g_roomNames;
  if (!Room_Exists(index)) {
    return "<undefined>";
  }
  return g_roomNames[index];
}

int Room_FindByName(const char* name) {
  using bw::Present;
  using bw::g_roomNames;
  if (name == nullptr) return -1;
  for (size_t i = 0; i < g_roomNames.size(); ++i) {
    if (Present(i) && std::strcmp(g_roomNames[i], name) == 0) return static_cast<int>(i);
  }
  return -1;
}

int Rooms_CountLive() {
  int n = 0;
  for (size_t i = 0; i < bw::g_rooms.size(); ++i) n += bw::Present(i);
  return n;
}

void Rooms_CollectIndices(std::vector<int>& out) {
  for (size_t i = 0; i < bw::g_rooms.size(); ++i) {
    if (bw::Present(i)) out.push_back(static_cast<int>(i));
  }
}
}  // namespace bw

const std::vector<int32_t>& bw::Room_Order() { return bw::g_roomOrder; }

namespace bw {
int Room_First() {
  const auto& o = bw::g_roomOrder;
  return o.empty() ? -1 : o.front();
}
int Room_Last() {
  const auto& o = bw::g_roomOrder;
  return o.empty() ? -1 : o.back();
}

int Room_Next(int room) {
  const auto& o = bw::g_roomOrder;
  if (o.size() < 2) return -1;
  for (size_t p = o.size() - 1; p-- > 0;) {
    if (o[p] == room) return o[p + 1];
  }
  return o[1];
}

int Room_Previous(int room) {
  const auto& o = bw::g_roomOrder;
  if (o.size() < 2) return -1;
  for (size_t p = 1; p < o.size(); ++p) {
    if (o[p] == room) return o[p - 1];
  }
  return o[o.size() - 2];
}

int Rooms_Add() {
  auto room = bw::MakeAssetRoom();
  bw::Room_InitBlankData(room.get());
  return bw::AppendRoom(room.release());
}

int Rooms_Duplicate(int index) {
  const CRoom* source = Room_Get(index);
  if (source == nullptr) return -1;
  auto room = bw::MakeAssetRoom();
  // The copy owns its record, so it gets a stored instance list of its own.
  room->ownsRecord = true;
  bw::Room_CopyFrom(room.get(), source, false, false);
  return bw::AppendRoom(room.release());
}

bool Rooms_Assign(int destination, int source) {
  const CRoom* from = Room_Get(source);
  if (from == nullptr || Room_Get(destination) == nullptr) return false;
  auto room = bw::MakeAssetRoom();
  // A room asset holds no live instances: they are made when the room is entered. Made here
  // they would join their objects' lists and the id map while no room runs them, and the
  // room's later entry would find their ids taken.
  bw::Room_CopyFrom(room.get(), from, false, false);
  // The room the slot held goes with its slot; nothing else refers to an asset room.
  CRoom*& slot = bw::g_rooms[destination];
  bw::FreeRoom(slot);
  slot = room.release();
  return true;
}
}  // namespace bw
