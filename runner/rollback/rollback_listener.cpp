// The game's side of the rollback library (rollback_listener.h): the state layout a save writes
// and a load reads back, compression of a state (no back end of this build asks for it), the
// sync test's mismatch report, and the events that reach scripts. All on the main thread, inside
// the rollback frame.
#include "runner/rollback/rollback_listener.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/base/instance.h"
#include "runner/instance/instance_builtins.h"
#include "runner/instance/object_table.h"
#include "runner/io/buffer.h"
#include "runner/io/platform_support.h"
#include "runner/io/random_gen.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/frame_context.h"
#include "runner/base/room_change.h"
#include "runner/room/rooms.h"
#include "runner/rollback/rollback_diff.h"
#include "runner/rollback/rollback_frame.h"
#include "runner/rollback/rollback_input.h"
#include "runner/rollback/rollback_session.h"
#include "runner/rollback/rollback_state.h"
#include "runner/rollback/rollback_state_format.h"
#include "runner/base/frame_clock.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Event type 7 (other events), subtype 78: the rollback event scripts handle, numbered as the
// game data's event tables number it.
constexpr int32_t kRollbackListenerOtherEvent = 7, kRollbackEvent = 78;

// A fixed buffer over a copy of the bytes: the reader may then move through them and fail at the
// end without touching the caller's block. Costs one copy of the state per load.
struct StateBuffer {
  IBuffer buffer;
  StateBuffer(const uint8_t* bytes, int32_t length)
      : buffer(length > 0 ? length : 0, buffer_fixed, 1) {
    if (length > 0 && bytes != nullptr) std::memcpy(buffer.m_pData, bytes, static_cast<size_t>(length));
    buffer.m_UsedSize = length > 0 ? length : 0;
    buffer.m_Position = 0;
  }
};

// The generator's words, then its index and seed as 32-bit words. The index is kept to 0..15 on
// reading (the generator has 16 words), so a damaged state cannot point it outside them.
void PutRandomState(IBuffer* b) {
  RandomState r;
  Io_RandomSave(r);
  Rollback_Put(b, r.words, sizeof r.words);
  Rollback_RollbackPutScalar<uint32_t>(b, static_cast<uint32_t>(r.index));
  Rollback_RollbackPutScalar<uint32_t>(b, r.seed);
}

bool GetRandomState(IBuffer* b, RandomState* r) {
  uint32_t index = 0;
  if (!Rollback_Get(b, r->words, sizeof r->words) || !Rollback_RollbackGetScalar(b, &index) ||
      !Rollback_RollbackGetScalar(b, &r->seed))
    return false;
  r->index = static_cast<int32_t>(index & 15);
  return true;
}

VxObjectBase* NewStruct() {
  RValue v;
  v.flags = 0;
  RValue_InitNewStruct(&v);
  v.obj->className = "___struct___";
  return v.obj;
}

// The reset itself waits for the next frame's hook (Rollback_FrameHook): an event arrives from
// inside the back end, which must not be destroyed under its own call.
void RequestReset() {
  RollbackState& s = Rollback_State();
  s.resetRequested = true;
  s.running = false;
}

}  // namespace
}  // namespace bw

namespace bw::rollback {

BwSessionListener& SessionListenerInstance() {
  static BwSessionListener listener;
  return listener;
}

// The state's layout, which LoadState reads back in the same order: the frame number, the room,
// the instances (RollbackState_Save), the frame before's synchronised input, then the
// simulation's random generator. The input and the generator are part of the state because
// re-running a frame must see the same inputs and draw the same numbers to give the same state.
bool BwSessionListener::SaveState(uint8_t** bytes, int32_t* length, int32_t** idList, int32_t* idListLength) {
  RollbackState& s = bw::Rollback_State();
  IBuffer buffer(128, buffer_grow, 1);
  bw::Rollback_RollbackPutScalar<uint64_t>(&buffer, static_cast<uint64_t>(s.currentFrame));
  bw::Rollback_RollbackPutScalar<int32_t>(&buffer, bw::g_currentRoomIndex);
  const int32_t before = buffer.m_Position;
  int32_t count = 0;
  if (!RollbackState_Save(&buffer, idList, idListLength, &count)) return false;
  if (s.session) {
    s.session->statistics.instanceBytes = buffer.m_Position - before;
    s.session->statistics.instanceCount = count;
  }
  const std::vector<uint8_t>& previous = bw::Rollback_PreviousInput();
  if (!previous.empty()) bw::Rollback_Put(&buffer, previous.data(), static_cast<int32_t>(previous.size()));
  bw::PutRandomState(&buffer);
  *length = buffer.m_UsedSize;
  *bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(buffer.m_UsedSize)));
  std::memcpy(*bytes, buffer.m_pData, static_cast<size_t>(buffer.m_UsedSize));
  return true;
}

bool BwSessionListener::LoadState(const uint8_t* bytes, int32_t length, const int32_t* idList, int32_t idListLength) {
  RollbackState& s = bw::Rollback_State();
  bw::StateBuffer state(bytes, length);
  IBuffer* b = &state.buffer;
  uint64_t frame = 0;
  int32_t room = 0;
  bool ok = bw::Rollback_RollbackGetScalar(b, &frame) && bw::Rollback_RollbackGetScalar(b, &room);
  if (ok) {
    s.currentFrame = static_cast<int64_t>(frame);
    Rollback_SetFrame(s.currentFrame);
  }
  try {
    if (ok && idList == nullptr) {
      if (room != bw::g_currentRoomIndex) Room_Switch(room);
      if (bw::g_currentRoom != nullptr) bw::Instance_RoomRemoveManagedInstances(bw::g_currentRoom);
    }
    ok = ok && RollbackState_Load(b, idList, idList != nullptr ? idListLength : 0);
  } catch (const VxBWSException&) {
    ok = false;
  }
  std::vector<uint8_t>& previous = bw::Rollback_PreviousInput();
  bw::RandomState random{};
  // The generator is restored only once the whole state has read well, so a damaged state never
  // leaves the game drawing from half a state.
  ok = ok && bw::Rollback_Get(b, previous.data(), static_cast<int32_t>(previous.size())) &&
       bw::GetRandomState(b, &random);
  if (!ok) {
    // A state that cannot be read back cannot be played on from: the session ends.
    RollbackEvent ended;
    ended.id = 1012;
    std::snprintf(ended.text, sizeof ended.text, "%s", "The saved rollback state is damaged.");
    OnEvent(ended);
    return false;
  }
  bw::Io_RandomRestore(random);
  return true;
}

bool BwSessionListener::CompressState(const uint8_t* bytes, int32_t length, uint8_t** out, int32_t* outLength) {
  bw::StateBuffer state(bytes, length);
  int32_t size = 0;
  uint8_t* block = state.buffer.Compress(0, length, size);
  if (block == nullptr || size == 0) {
    std::free(block);
    return false;
  }
  *out = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  std::memcpy(*out, block, static_cast<size_t>(size));
  *outLength = size;
  std::free(block);
  return true;
}

bool BwSessionListener::DecompressState(const uint8_t* bytes, int32_t length, uint8_t** out, int32_t* outLength) {
  bw::StateBuffer state(bytes, length);
  int32_t size = 0;
  uint8_t* block = state.buffer.Decompress(size);
  if (block == nullptr || size == 0) {
    std::free(block);
    return false;
  }
  *out = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  std::memcpy(*out, block, static_cast<size_t>(size));
  *outLength = size;
  std::free(block);
  return true;
}

// The file name is not used: the report goes to the debug console, 32 bytes a line in hex. False
// tells the caller no file was written.
bool BwSessionListener::LogState(const char*, const uint8_t* bytes, int32_t length) {
  bw::Rollback_Console("--------------------------\n");
  Rollback_LogStateSummary(bytes, length);
  bw::Rollback_Console("\n");
  std::string line;
  for (int32_t i = 0; i < length; ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x ", bytes[i]);
    line += hex;
    if ((i + 1) % 32 == 0) {
      line += "\n";
      bw::Rollback_Console("%s", line.c_str());
      line.clear();
    }
  }
  if (!line.empty()) bw::Rollback_Console("%s", line.c_str());
  bw::Rollback_Console("\n--------------------------\n");
  return false;
}

bool BwSessionListener::CompareStates(const uint8_t* first, int32_t firstLength, const uint8_t* second,
                                      int32_t secondLength) {
  RollbackState_Diff(first, firstLength, second, secondLength);
  return true;
}

void* BwSessionListener::AllocateBlock(int32_t size) { return std::malloc(static_cast<size_t>(size > 0 ? size : 1)); }
void BwSessionListener::FreeBlock(void* block) { std::free(block); }
bool BwSessionListener::AdvanceFrame() { return Rollback_RunFrame(); }

bool BwSessionListener::PlayersReady() {
  const RollbackState& s = bw::Rollback_State();
  if (s.running) return true;
  for (const auto& [id, object] : s.playerObjects) {
    (void)object;
    auto it = s.players.find(id);
    if (it == s.players.end()) return false;
    CSprite* sprite = bw::Sprite_Get(it->second.avatarSprite);
    if (sprite == nullptr || (sprite->width == 1 && sprite->height == 1)) return false;
  }
  return true;
}

bool BwSessionListener::OnEvent(const RollbackEvent& e) {
  using bw::g_currentRoom;
  RollbackState& s = bw::Rollback_State();
  VxObjectBase* params = bw::NewStruct();
  GCRoots_Push(params);
  struct Unroot {
    ~Unroot() { GCRoots_Pop(1); }
  } unroot;
  switch (e.id) {
    case 1000:
      bw::Rollback_Console("Connected to player %d.\n", e.first);
      params->SetReal("player_id", e.first, 0);
      s.playerObjects[e.first] = -1;
      break;
    case 1001:
      if (e.second == 1)
        bw::Rollback_Console("Synchronizing with player %d, progress: %d%%\n", e.first,
                         e.third != 0 ? 100 / e.third : 0);
      params->SetReal("player_id", e.first, 0);
      params->SetReal("count", e.second, 0);
      params->SetReal("total", e.third, 0);
      break;
    case 1002:
      bw::Rollback_Console("Synchronized with player %d.\n", e.first);
      params->SetReal("player_id", e.first, 0);
      break;
    case 1003:
      bw::Rollback_Console("Game is running! You are player %u.\n", static_cast<uint32_t>(s.localPlayerId));
      if (!s.lateJoin) s.playerObjects[s.localPlayerId] = -1;
      if (s.gameKind == kRollbackSyncTest)
        for (int32_t i = 0; i < s.playerCount; ++i) s.playerObjects[i] = -1;
      if (s.gameKind == kRollbackSinglePlayer || s.gameKind == kRollbackSyncTest)
        Rollback_SetupInputBuffers(s.playerCount);
      s.running = true;
      Rollback_SetFrame(s.currentFrame);
      if (!s.lateJoin) {
        bw::Random_SetSeed(static_cast<uint32_t>(s.randomSeed));
        for (CInstance* inst : bw::Rollback_StateSavedInstances()) inst->imageIndex = 0;
      }
      return true;
    case 1004: {
      bw::Rollback_Console("Disconnected from player %u.\n", static_cast<uint32_t>(e.first));
      params->SetReal("player_id", e.first, 0);
      auto it = s.playerObjects.find(e.first);
      if (it != s.playerObjects.end()) {
        const int32_t object = it->second;
        s.playerObjects.erase(it);
        if (object != -1) bw::Instance_DestroyTarget(nullptr, nullptr, object, true, false);
      }
      Rollback_SetPlayerStatus(e.first, "DISCONNECTED");
      break;
    }
    case 1005: {
      // The others are e.first frames behind: the frame's start skips the simulation until that
      // many frames' time (at the measured rate, 30 a second when none is measured yet) has gone.
      const double fps = FrameClock::GetFPS();
      const int32_t micros = static_cast<int32_t>(static_cast<uint32_t>(e.first) * 1000000u);
      s.timeSyncWait = Platform_TimeMicroseconds() + static_cast<int64_t>(micros / (fps > 0 ? fps : 30));
      return true;
    }
    case 1006:
      bw::Rollback_Console("Connection to player %u interrupted, timeout: %d\n", static_cast<uint32_t>(e.first),
                       e.second);
      params->SetReal("player_id", e.first, 0);
      params->SetReal("timeout", e.second, 0);
      Rollback_SetPlayerStatus(e.first, "INTERRUPTED");
      break;
    case 1007:
      bw::Rollback_Console("Connection to player %u resumed.\n", static_cast<uint32_t>(e.first));
      params->SetReal("player_id", e.first, 0);
      Rollback_SetPlayerStatus(e.first, "RESUMED");
      break;
    case 1008:
      bw::Rollback_Console("Game is full!\n");
      bw::RequestReset();
      break;
    case 1009:
      bw::Random_SetSeed(static_cast<uint32_t>(s.randomSeed));
      bw::Rollback_Console("Server says you are player %d of total %d players.\n", e.first, e.second);
      params->SetReal("player_id", e.first, 0);
      params->SetReal("num_players", e.second, 0);
      s.currentFrame = 0;
      if (e.third >= 0) {
        s.lateJoin = true;
        s.currentFrame = e.third;
      }
      s.localPlayerId = e.first;
      s.playerCount = e.second;
      s.connected = true;
      if (s.session) {
        s.session->SetFrameDelay(s.inputFrameDelay);
        s.session->SetExtraNetworkLatency(s.extraNetworkLatency);
        if (s.usePlayerPreferences && s.defaultPreferences.set)
          s.session->SetPreferences(s.defaultPreferences.data, static_cast<int32_t>(s.defaultPreferences.size));
      }
      Rollback_SetupInputBuffers(s.playerCount);
      break;
    case 1010:
      bw::Rollback_Console("Client version unsupported\n");
      bw::RequestReset();
      break;
    case 1011:
      bw::Rollback_Console("Unsupported protocol version. Error: %s\n", e.text + 1);
      if (s.displayEvents) Rollback_DisplayEvent("%s", e.text + 1);
      bw::RequestReset();
      break;
    case 1012:
      bw::Rollback_Console("The game has ended. Error: %s\n", e.text);
      if (s.displayEvents) Rollback_DisplayEvent("%s", e.text);
      Rollback_SetManagedMode(false);
      bw::RequestReset();
      break;
    case 1013: {
      // One byte more than the event's text, so a text that fills all 128 bytes still ends.
      char text[sizeof e.text + 1] = {};
      std::memcpy(text, e.text, sizeof e.text);
      if (e.second == -1)
        bw::Rollback_Console("Received chat message from player %d to everyone: \"%s\".\n", e.first, text);
      else
        bw::Rollback_Console("Received chat message from player %d to %d: \"%s\".\n", e.first, e.second, text);
      params->SetString("message", text, 0);
      params->SetReal("from", e.first, 0);
      params->SetReal("to", e.second, 0);
      break;
    }
    case 1014: {
      bw::Rollback_Console("Preferences set for player %d.\n", e.first);
      RollbackPreferences& record = s.preferences[e.first];
      const int32_t size = e.dataSize < 0 ? 0 : (e.dataSize > kRollbackPreferencesBytes ? kRollbackPreferencesBytes : e.dataSize);
      record.size = static_cast<uint32_t>(size);
      record.set = true;
      std::memcpy(record.data, e.data, static_cast<size_t>(size));
      RValue value;
      bw::Value_InitUndefined(&value);
      value.flags = 0;
      record.ToValue(&value);
      VxObjectBase::SetValue(params, "preferences", &value, 0);
      RValue_ReleaseIfRef(&value);
      params->SetReal("player_id", e.first, 0);
      break;
    }
    case 1015:
      bw::Rollback_Console("Latency too high, not allowed to join game.\n");
      bw::RequestReset();
      break;
    case 1016: {
      bw::Rollback_Console("Player %d joined the game.\n", e.first);
      const char* name = s.playerLayer.empty() ? "Instances" : s.playerLayer.c_str();
      RoomLayer* layer = g_currentRoom != nullptr ? RoomLayers_FindLayerByName(g_currentRoom, name) : nullptr;
      if (layer == nullptr)
        bw::Runtime_ReportError(
            "Could not get the layer to create players. You should pass layer name to the "
            "rollback_define_player function or create Instances layer.");
      else
        Rollback_CreatePlayerObject(layer, e.first);
      break;
    }
    default:
      break;
  }
  s.eventId = e.id;
  bw::Rollback_SetEventParameters(params);
  bw::Instance_PerformEventAll(bw::kRollbackListenerOtherEvent, bw::kRollbackEvent);
  return true;
}

}  // namespace bw::rollback

namespace bw {
// Reads the instances into detached copies (never into the room) with errors suppressed, so a
// damaged state gives a shorter summary instead of a script error; what follows the instances is
// printed only when they read whole.
void Rollback_LogStateSummary(const uint8_t* bytes, int32_t length) {
  bw::StateBuffer state(bytes, length);
  IBuffer* b = &state.buffer;
  uint64_t frame = 0;
  int32_t room = 0;
  bw::Rollback_RollbackGetScalar(b, &frame);
  bw::Rollback_RollbackGetScalar(b, &room);
  bw::Rollback_Console("** state summary **\n");
  bw::Rollback_Console("current frame: %d, current room: %d\n", static_cast<int32_t>(frame), room);
  bw::Rollback_Console("size: %d bytes\n\n", length);
  std::vector<CInstance*> instances;
  bool ok = false;
  try {
    bw::ErrorSuppressionScope quiet;
    ok = RollbackState_ReadDetached(b, &instances);
  } catch (const VxBWSException&) {
    ok = false;
  }
  if (ok) {
    bw::Rollback_Console("number of instances: %d\n", static_cast<int32_t>(instances.size()));
    for (CInstance* inst : instances)
      bw::Rollback_Console("- %s, x: %4f, y: %4f\n", bw::ObjectTable_GetName(inst->objectIndex), inst->x, inst->y);
    bw::Rollback_Console("\n");
    bw::Rollback_Console("\ninput data:\n");
    const int32_t inputBytes = static_cast<int32_t>(bw::Rollback_PreviousInput().size());
    std::string line;
    for (int32_t i = 0; i < inputBytes && b->m_Position < b->m_Size; ++i) {
      uint8_t byte = 0;
      bw::Rollback_RollbackGetScalar(b, &byte);
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02x ", byte);
      line += hex;
    }
    bw::Rollback_Console("%s\n", line.c_str());
    bw::RandomState random{};
    bw::GetRandomState(b, &random);
    bw::Rollback_Console("random state:\n");
    bw::Rollback_Console("seed: %d\n", static_cast<int32_t>(random.seed));
    bw::Rollback_Console("index: %d\n", random.index);
    line = "state: ";
    for (uint32_t w : random.words) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%04x ", w);
      line += hex;
    }
    bw::Rollback_Console("%s\n", line.c_str());
  }
  bw::Rollback_StateDeleteDetached(&instances);
}
}  // namespace bw
