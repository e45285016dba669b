/*
 * Writes the running game's state into a buffer and later rebuilds the game from such a buffer. A
 * save runs at once. A load takes two steps: a request parks a buffer in g_queued, and
 * GameLoad_ApplyQueued later reads it and replaces the live state. There is one slot, so a second
 * request is refused while the first waits. The stream carries no field names, so the writer and
 * the readers must keep the same order and types: tag, header, globals, cameras, rooms, virtual
 * keys.
 */
#include "runner/instance/instance_ties.h"
#include "runner/main/game_state_save.h"

#include <cstdio>
#include <string>

#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/globals_stream.h"
#include "runner/main/game_data.h"
#include "runner/main/main_loop.h"
#include "runner/graphics/camera_registry.h"
#include "runner/room/room_views.h"
#include "runner/instance/object_types.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/room.h"
#include "runner/base/layers.h"
#include "runner/room/room_state.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/room/rooms.h"
#include "runner/input/virtual_keys.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/base/room_draw_state.h"
#include "runner/instance/object_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/globals.h"
#include "runner/base/instance.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/base/room_change.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// A starting size, not a limit: the buffer is created as buffer_grow.
constexpr int32_t kSaveBufferSize = 131072;
constexpr int32_t kDebugCategoryGameFlow = 2;

// The queued load: the buffer and its index (checked again when the load is applied, since a
// script may free its buffer in between), and the index of a buffer the loader made itself.
struct QueuedLoad {
  // Doubles as the "load waiting" mark: null means the slot is free.
  IBuffer* buffer = nullptr;
  int32_t index = -1;
  // Equals index when the loader made the buffer and must free it; -1 leaves the buffer to the
  // script that owns it.
  int32_t temporary = -1;
};
QueuedLoad g_queued;

// A null caption goes out as empty text, so the stream does not tell the two apart.
void PutText(IBuffer* b, const SharedString* s) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, s != nullptr ? s->text : "");
  b->Write(buffer_string, v);
  RValue_Release(&v);
}

void QueueDebugMessage(const char* text) {
  if (!g_GameData.quiet) Debug_QueueMessage(kDebugCategoryGameFlow, "%s", text);
}

// Typed reads; false when the stream ends.
bool GetReal(IBuffer* b, int32_t type, double* out) {
  // The value lands in the buffer's own scratch slot, which the next typed read reuses, so callers
  // get a converted copy rather than a reference. An int64 beyond 2^53 may be rounded on its way
  // to double.
  RValue& v = b->m_Scratch;
  if (b->Read(type, v) != 0) return false;
  switch (v.Kind()) {
    case KIND_REAL:
      *out = v.real;
      return true;
    case KIND_INT32:
      *out = v.i32;
      return true;
    case KIND_INT64:
      *out = static_cast<double>(v.i64);
      return true;
    default:
      return false;
  }
}
// The detour through double loses nothing, since a double holds each int32 exactly. On failure
// *out keeps its old value.
bool GetInt(IBuffer* b, int32_t* out) {
  double d = 0;
  if (!GetReal(b, buffer_s32, &d)) return false;
  *out = Value_TruncateToInt32(d);
  return true;
}
// Flags are stored as 32-bit 1 or 0. Other integers are accepted too: 2 reads as true, -1 as
// false.
bool GetFlag(IBuffer* b, bool* out) {
  double d = 0;
  if (!GetReal(b, buffer_s32, &d)) return false;
  *out = d > 0.5;
  return true;
}
// Copies the text out because the scratch value does not outlive the next read.
bool GetText(IBuffer* b, std::string* out) {
  RValue& v = b->m_Scratch;
  if (b->Read(buffer_string, v) != 0 || v.Kind() != KIND_STRING) return false;
  *out = v.str != nullptr ? v.str->text : "";
  return true;
}

// The size passed matches the duplicated characters because GetText fills the string from a C
// string, so it has no embedded zeros.
SharedString* NewCaption(const std::string& text) {
  return Value_SharedStringAdopt(String_Duplicate(text.c_str()), static_cast<uint32_t>(text.size()));
}
// The slot points at the new caption before the old one is released, so it does not hold a
// released string at any point.
void ReplaceCaption(SharedString** slot, const std::string& text) {
  SharedString* old = *slot;
  *slot = NewCaption(text);
  if (old != nullptr) SharedString_Release(old);
}

// The header fields after the tag, read whole before any of them is applied, so a stream that
// ends inside the header changes nothing.
struct Header {
  int32_t gameId, room, roomChange, transition, score;
  bool showScore, showScoreSet;
  std::string captionScore;
  int32_t lives;
  bool showLives;
  std::string captionLives;
  double health;
  bool showHealth;
  std::string captionHealth;
  int32_t cursorSprite, frameCounter;
  bool drawEvents;
};

// The && chain fixes the read order, left to right, and stops at the first failed read. It must
// mirror the writes in Main_GameStateWrite after the tag; health is the one f64 among the numbers.
bool ReadHeader(IBuffer* b, Header* h) {
  return GetInt(b, &h->gameId) && GetInt(b, &h->room) && GetInt(b, &h->roomChange) &&
         GetInt(b, &h->transition) && GetInt(b, &h->score) && GetFlag(b, &h->showScore) &&
         GetFlag(b, &h->showScoreSet) && GetText(b, &h->captionScore) && GetInt(b, &h->lives) &&
         GetFlag(b, &h->showLives) && GetText(b, &h->captionLives) &&
         GetReal(b, buffer_f64, &h->health) && GetFlag(b, &h->showHealth) &&
         GetText(b, &h->captionHealth) && GetInt(b, &h->cursorSprite) &&
         GetInt(b, &h->frameCounter) && GetFlag(b, &h->drawEvents);
}

// Has to run before ReadRooms, which uses g_currentRoomIndex to pick the current room. The index
// is stored as read; ReadRooms checks its range.
void ApplyHeader(const Header& h) {
  GameVariableState& g = g_gameVars;
  g.gameId = h.gameId;
  g_currentRoomIndex = h.room;
  g_pendingRoomChange = h.roomChange;
  g.transitionKind = h.transition;
  g.score = h.score;
  g.showScore = h.showScore;
  g.showScoreWasSet = h.showScoreSet;
  ReplaceCaption(&g.captionScore, h.captionScore);
  g.lives = h.lives;
  g.showLives = h.showLives;
  ReplaceCaption(&g.captionLives, h.captionLives);
  g.health = h.health;
  g.showHealth = h.showHealth;
  ReplaceCaption(&g.captionHealth, h.captionHealth);
  g.cursorSprite = h.cursorSprite;
  Base_DrawFrameCounter() = h.frameCounter;
  Base_FrameTiming().drawEventsEnabled = h.drawEvents;
}

// Cuts the views loose from their cameras before the delete, so nothing run by the delete sees the
// id of a restored camera.
void TearDownRoom(CRoom* room) {
  // The cameras belong to the registry, which the load has just restored.
  for (RoomView& v : room->views) v.cameraId = -1;
  // Avoids a dangling pointer; ReadRooms sets the current room again once the new table is filled.
  if (room == g_currentRoom) g_currentRoom = nullptr;
  delete room;
}

// Replaces all rooms. Old instances leave the current room, the object lists and the id map first,
// because loading the rooms fills these again. A false return does not bring the old rooms back.
bool ReadRooms(IBuffer* b) {
  if (CRoom* current = g_currentRoom) {
    Instance_RoomRemoveAllActiveInstances(current);
    Instance_RoomRemoveAllDeactivatedInstances(current);
  }
  ObjectTable_ClearInstanceLists();
  InstanceIdMap_DeleteAll();

  int32_t count = 0, lastInstance = 0, lastTile = 0;
  // Every room slot takes at least its presence flag, so a count above the bytes left must be
  // wrong. With 100 bytes left, 101 is refused here, before the resize could allocate for it.
  if (!GetInt(b, &count) || !GetInt(b, &lastInstance) || !GetInt(b, &lastTile) || count < 0 ||
      count > b->m_Size - b->m_Position)
    return false;
  Instance_LastId = lastInstance;
  // The id travels as a signed number and the cast restores it: 3000000000 is written as
  // -1294967296 and comes back as 3000000000.
  g_GameData.lastTileId = static_cast<uint32_t>(lastTile);

  std::vector<CRoom*>& table = Room_Table();
  // Rooms past the new count would be lost by the resize: tear them down first.
  for (size_t i = static_cast<size_t>(count); i < table.size(); ++i) {
    if (table[i] != nullptr) TearDownRoom(table[i]);
  }
  // With five old rooms and a count of 3, slots 3 and 4 are already torn down and are dropped
  // here. A larger count adds null slots.
  table.resize(static_cast<size_t>(count), nullptr);
  for (int32_t i = 0; i < count; ++i) {
    if (table[i] != nullptr) {
      TearDownRoom(table[i]);
      // Cleared before the flag is read, since a failed read or an absent room leaves the slot as
      // it is now.
      table[i] = nullptr;
    }
    bool present = false;
    if (!GetFlag(b, &present)) return false;
    if (!present) continue;
    // The table holds the room before its state is read, so a room whose load fails is still
    // reachable for a later teardown.
    table[i] = new CRoom();
    if (!bw::Room_LoadState(table[i], b, i == g_currentRoomIndex)) return false;
  }

  const int32_t index = g_currentRoomIndex;
  // An index outside the table, such as -1, gives no current room.
  g_currentRoom = index >= 0 && index < count ? table[index] : nullptr;
  Room_FitWindowToViews(g_currentRoom);
  if (g_currentRoom != nullptr) {
    // The room's state put them in the id map and on their layers.
    for (CInstance* inst = g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext)
      Instance_RefreshCollision(inst);
  }
  // Runs after the refreshes above, and also when there is no current room.
  CollisionTrees_Rebuild(true);
  return true;
}

}  // namespace

// Writes from the buffer's current position without rewinding. Loading starts at offset 0, so a
// state meant to be loaded must have been written from there.
void Main_GameStateWrite(IBuffer* b) {
  const GameVariableState& g = g_gameVars;
  Io_BufferWriteNumber(b, buffer_s32, kGameStateTag);
  Io_BufferWriteNumber(b, buffer_s32, g.gameId);
  Io_BufferWriteNumber(b, buffer_s32, g_currentRoomIndex);
  Io_BufferWriteNumber(b, buffer_s32, g_pendingRoomChange);
  Io_BufferWriteNumber(b, buffer_s32, g.transitionKind);
  Io_BufferWriteNumber(b, buffer_s32, g.score);
  Io_BufferWriteNumber(b, buffer_s32, g.showScore ? 1 : 0);
  Io_BufferWriteNumber(b, buffer_s32, g.showScoreWasSet ? 1 : 0);
  PutText(b, g.captionScore);
  Io_BufferWriteNumber(b, buffer_s32, g.lives);
  Io_BufferWriteNumber(b, buffer_s32, g.showLives ? 1 : 0);
  PutText(b, g.captionLives);
  Io_BufferWriteNumber(b, buffer_f64, g.health);
  Io_BufferWriteNumber(b, buffer_s32, g.showHealth ? 1 : 0);
  PutText(b, g.captionHealth);
  Io_BufferWriteNumber(b, buffer_s32, g.cursorSprite);
  Io_BufferWriteNumber(b, buffer_s32, Base_DrawFrameCounter());
  Io_BufferWriteNumber(b, buffer_s32, Base_FrameTiming().drawEventsEnabled ? 1 : 0);
  GlobalVariables_Save(b);
  CameraRegistry::SaveState(b);
  const std::vector<CRoom*>& table = Room_Table();
  // Counts slots, not live rooms, so room indices survive. A table of room, null, room writes 3,
  // then 1 and a state, 0, then 1 and a state.
  Io_BufferWriteNumber(b, buffer_s32, static_cast<double>(table.size()));
  Io_BufferWriteNumber(b, buffer_s32, Instance_LastId);
  Io_BufferWriteNumber(b, buffer_s32, static_cast<int32_t>(g_GameData.lastTileId));
  for (CRoom* room : table) {
    Io_BufferWriteNumber(b, buffer_s32, room != nullptr ? 1 : 0);
    if (room != nullptr) bw::Room_SaveState(room, b);
  }
  VirtualKey_SaveState(b);
  QueueDebugMessage("Save game");
}

bool Main_GameLoadIsQueued() { return g_queued.buffer != nullptr; }

}  // namespace bw

bool bw::GameSave_ToFile(const char* name) {
  const int32_t index = bw::Buffer_Create(bw::kSaveBufferSize, buffer_grow, 1);
  IBuffer* b = bw::Buffer_Get(index);
  if (b == nullptr) return false;
  // The destructor runs after the return expression is evaluated, so the bytes stay valid while
  // the file is written.
  struct FreeBuffer {
    int32_t index;
    ~FreeBuffer() { bw::Buffer_Free(index); }
  } release{index};
  bw::Main_GameStateWrite(b);
  // The position is the number of bytes written, which keeps the unused rest of the buffer out of
  // the file.
  return bw::LoadSave_WriteSaveFile(name, b->m_pData, b->m_Position);
}

// True means the buffer was found; the results of the writes are not checked. The buffer stays
// with the caller.
bool bw::GameSave_ToBuffer(int32_t index) {
  IBuffer* b = bw::Buffer_Get(index);
  if (b == nullptr) return false;
  bw::Main_GameStateWrite(b);
  return true;
}

// Looks in the save area first, then in the bundle, so a saved file hides a bundled one of the
// same name. The file is read into memory now, but the game changes only when the queued load is
// applied.
void bw::GameLoad_FromFile(const char* name) {
  if (name == nullptr) {
    bw::Value_MainConsolePrintf("WARNING: Game load failed, null filename passed\n");
    return;
  }
  std::string path;
  if (bw::LoadSave_SaveFileExists(name))
    path = bw::Io_ResolveSavePath(name);
  else if (bw::LoadSave_BundleFileExists(name))
    path = bw::Io_ResolveBundlePath(name);
  std::FILE* f = path.empty() ? nullptr : bw::File_OpenUTF8(path.c_str(), "rb");
  if (f == nullptr) {
    bw::Value_MainConsolePrintf("WARNING: Game load failed, %s not found\n", path.c_str());
    return;
  }
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  // A failed ftell gives -1, which asks for a zero-sized buffer, as does a size the int32 cast
  // could not hold.
  const int32_t index =
      bw::Buffer_Create(size > 0 && size < INT32_MAX ? static_cast<int32_t>(size) : 0, buffer_grow, 1);
  IBuffer* b = bw::Buffer_Get(index);
  if (b != nullptr && size > 0) {
    // Bounded by the buffer's size rather than the file's, so the read cannot run past the
    // allocation. A short read is recorded through m_UsedSize.
    const size_t got = std::fread(b->m_pData, 1, static_cast<size_t>(b->m_Size), f);
    b->m_UsedSize = static_cast<int32_t>(got);
  }
  std::fclose(f);
  if (b == nullptr) return;
  if (bw::g_queued.buffer != nullptr) {
    bw::Value_MainConsolePrintf("WARNING: Load game being ignored due to load game already queued\n");
    // The queue is checked after the file was read, so the new buffer has no other owner and is
    // freed here.
    bw::Buffer_Free(index);
    return;
  }
  bw::g_queued = {b, index, index};
  bw::QueueDebugMessage("Load game");
}

// Queues the script's buffer itself, not a copy: what it holds when the load is applied is what
// gets read.
bool bw::GameLoad_FromBuffer(int32_t index) {
  if (bw::g_queued.buffer != nullptr) {
    bw::Value_MainConsolePrintf("WARNING: Load game being ignored due to load game already queued\n");
    return false;
  }
  IBuffer* b = bw::Buffer_Get(index);
  if (b == nullptr) {
    bw::Value_MainConsolePrintf("WARNING: No buffer available for %d\n", index);
    return false;
  }
  bw::g_queued = {b, index, -1};
  bw::QueueDebugMessage("Load game");
  return true;
}

// Nothing changes until the tag and the whole header have been read. After ApplyHeader a false
// return means a partly applied load, with no rollback.
bool bw::GameLoad_ApplyQueued() {
  if (bw::g_queued.buffer == nullptr) return false;
  const bw::QueuedLoad queued = bw::g_queued;
  // Emptied before any reading, so each outcome, failed ones included, leaves the slot free for
  // another request.
  bw::g_queued = {};
  struct FreeTemporary {
    int32_t index;
    ~FreeTemporary() {
      if (index != -1) bw::Buffer_Free(index);
    }
  } release{queued.temporary};
  // A buffer freed (or replaced) since the load was queued is not read.
  IBuffer* b = bw::Buffer_Get(queued.index);
  // Compares pointers because the index alone could by now name a different buffer.
  if (b != queued.buffer) return false;
  // A buffer that was just saved into still stands at the end of its data.
  if (b->m_Position != 0) b->Seek(buffer_seek_start, 0);
  int32_t tag = 0;
  if (!bw::GetInt(b, &tag) || tag != bw::kGameStateTag) return false;
  bw::Header header{};
  if (!bw::ReadHeader(b, &header)) return false;
  bw::ApplyHeader(header);
  if (!bw::GlobalVariables_Load(b)) return false;
  // Cameras come before rooms, as TearDownRoom relies on the registry being restored already.
  if (!bw::CameraRegistry::LoadState(b)) return false;
  if (!bw::ReadRooms(b)) return false;
  return bw::VirtualKey_LoadState(b);
}
