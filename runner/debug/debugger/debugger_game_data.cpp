#include "runner/debug/debugger/debugger_game_data.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "runner/base/cevent.h"
#include "runner/base/game_data_state.h"
#include "runner/base/os_identity.h"
#include "runner/base/room.h"
#include "runner/debug/debugger/debugger_link_state.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/timelines.h"
#include "runner/room/rooms.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/main_thread.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"

namespace bw {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int32_t kEventTypes = 15;

// The address the IDE adds instruction offsets to: the start of the unit's bytecode.
uint64_t BytecodeAddress(const CCode* code) {
  if (code == nullptr || code->bytecode == nullptr) return 0;
  return uint64_t(reinterpret_cast<uintptr_t>(code->bytecode->bytecode));
}

void Objects(DebugReply& reply) {
  reply.U32(0x4F424A5Fu);  // OBJ_
  const size_t countAt = reply.size();
  reply.U32(0);
  struct Walk {
    DebugReply* reply;
    uint32_t count = 0;
  } walk{&reply};
  Instance_ObjectTableForEach(
      [](void* user, ObjectAsset* object) {
        auto* w = static_cast<Walk*>(user);
        DebugReply& r = *w->reply;
        r.U32(uint32_t(object->index));
        r.U32(object->flags);
        r.U32(uint32_t(object->spriteIndex));
        r.U32(uint32_t(object->maskIndex));
        r.U32(uint32_t(int32_t(object->depth)));
        r.U32(uint32_t(object->parentIndex));
        r.Text(object->name);
        // The event map holds its events in hash order: each type's are sent by subtype.
        std::vector<std::pair<int32_t, const CEvent*>> events[kEventTypes];
        for (int32_t i = 0; i < object->events.Capacity(); ++i) {
          const ObjectEventMap::Entry& e = object->events.At(i);
          if (e.hash <= 0 || e.value == nullptr || e.value->code == nullptr) continue;
          const int32_t type = ObjectEventMap::KeyType(e.key);
          if (type >= 0 && type < kEventTypes) events[type].emplace_back(ObjectEventMap::KeySubtype(e.key), e.value);
        }
        for (auto& list : events) {
          std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
          r.U32(uint32_t(list.size()));
          for (const auto& [subtype, event] : list) {
            r.U32(uint32_t(subtype));
            r.U32(uint32_t(event->code->index));
            r.U64(BytecodeAddress(event->code));
            r.Text(event->code->name);
          }
        }
        ++w->count;
      },
      &walk);
  reply.PatchU32(countAt, walk.count);
}

void Scripts(DebugReply& reply) {
  reply.U32(0x53435254u);  // SCRT
  const int32_t count = std::max(Script_Count(), 0);
  reply.U32(uint32_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const CScript* script = Script_Get(i);
    const CCode* code = script != nullptr ? script->code : nullptr;
    if (code != nullptr) {
      reply.U32(uint32_t(code->index) & 0x7FFFFFFFu);
      const uint64_t address = BytecodeAddress(code);
      reply.U64(address);
      reply.U64(address + code->extraOffset);
    } else {
      reply.U32(kNone);
    }
    reply.Text(script != nullptr ? script->name : nullptr);
  }
}

void Functions(DebugReply& reply) {
  reply.U32(0x46554E43u);  // FUNC
  const int32_t builtins = std::max(g_builtinFunctions.count, 0);
  reply.U32(uint32_t(builtins));
  for (int32_t i = 0; i < builtins; ++i) reply.Text(g_builtinFunctions.entries[i].name);
  const size_t countAt = reply.size();
  reply.U32(0);
  uint32_t named = 0;
  const int32_t scripts = std::max(Script_Count(), 0);
  for (int32_t i = 0; i < scripts; ++i) {
    const CScript* script = Script_Get(i);
    if (script == nullptr || script->name == nullptr) continue;
    reply.S32(100000 + i);
    reply.Text(Script_GetName(i));  // as scripts name it
    ++named;
  }
  reply.PatchU32(countAt, named);
}

// The name of the j-th placed instance's creation code, from the debug-information file's INST
// table: entry j is the file offset of a word holding the file offset of the name.
const char* InstanceCodeName(uint32_t j) {
  const GameDataState& g = g_GameData;
  if (g.debugImage == nullptr || g.dbgInstances == nullptr || j >= g.dbgInstanceCount) return nullptr;
  const uint32_t entry = g.dbgInstances[j];
  if (entry == 0 || uint64_t(entry) + 4 > g.debugSize) return nullptr;
  uint32_t name;
  std::memcpy(&name, g.debugImage + entry, 4);
  if (name == 0 || name >= g.debugSize) return nullptr;
  // The text must end inside the file.
  const void* end = std::memchr(g.debugImage + name, 0, g.debugSize - name);
  return end != nullptr ? reinterpret_cast<const char*>(g.debugImage + name) : nullptr;
}

void Rooms(DebugReply& reply) {
  reply.U32(0x43434F44u);  // CCOD
  const int32_t count = std::max(Room_Count(), 0);
  reply.U32(uint32_t(count));
  // A room is made from its record on first use; off the main thread only those made are read.
  const bool mainThread = Value_RunnerIsMainThread();
  uint32_t named = 0;  // instance creation codes written so far, across rooms
  for (int32_t i = 0; i < count; ++i) {
    const CRoom* room = mainThread ? Room_Get(i) : Room_GetMade(i);
    if (room == nullptr || room->record == nullptr) {
      reply.Text(nullptr);
      reply.U32(kNone);
      reply.U32(0);
      continue;
    }
    reply.Text(room->name);
    if (room->creationCode != nullptr) {
      reply.U32(uint32_t(room->creationCode->index));
      reply.U64(BytecodeAddress(room->creationCode));
    } else {
      reply.U32(kNone);
    }
    const size_t countAt = reply.size();
    reply.U32(0);
    uint32_t written = 0;
    for (size_t k = 0; k < room->storedInstances.size(); ++k) {
      const RoomInstanceRecord* placed = room->storedInstances[k];
      if (placed == nullptr || placed->id < 0 || 2 * k >= room->storedCodes.size()) continue;
      const int32_t slot = room->storedCodes[2 * k];
      const CCode* code = slot >= 0 ? Code_Get(slot) : nullptr;
      if (code == nullptr || code->index < 0) continue;
      reply.U32(uint32_t(code->index));
      reply.U64(BytecodeAddress(code));
      reply.Text(InstanceCodeName(named++));
      reply.U32(uint32_t(placed->id));
      ++written;
    }
    reply.PatchU32(countAt, written);
  }
}

// The code unit a moment runs: its event's, or the script's it names.
const CCode* MomentCode(uintptr_t action) {
  if (action == 0) return nullptr;
  if ((action & 1) == 0) return reinterpret_cast<const CEvent*>(action)->code;
  int32_t script = int32_t(action >> 1);
  if (script >= 100000) script -= 100000;
  const CScript* s = Script_Get(script);
  return s != nullptr ? s->code : nullptr;
}

void Timelines(DebugReply& reply) {
  reply.U32(0x544D4C4Eu);  // TMLN
  const int32_t count = std::max(Timeline_Count(), 0);
  reply.U32(uint32_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const CTimeLine* timeline = Timeline_Get(i);
    reply.Text(timeline != nullptr ? Timeline_GetName(i) : nullptr);
    const int32_t moments = timeline != nullptr ? timeline->GetMomentCount() : 0;
    reply.U32(uint32_t(moments));
    for (int32_t m = 0; m < moments; ++m) {
      reply.U32(uint32_t(timeline->GetMomentTime(m)));
      const CCode* code = MomentCode(timeline->GetAction(m));
      reply.U32(code != nullptr ? uint32_t(code->index) : kNone);
      reply.U64(BytecodeAddress(code));
    }
  }
}

}  // namespace

void Debug_WriteGameData(DebugReply& reply) {
  reply.Begin(2);
  reply.U32(0x5645525Fu);  // VER_
  reply.U32(18);
  reply.U32(uint32_t(int32_t(OS_GetType())));
  reply.U32(0x434F4445u);  // CODE
  const size_t countAt = reply.size();
  reply.U32(0);
  uint32_t units = 0;
  for (CCode* c = Value_CodeListHead(); c != nullptr; c = c->next) {
    reply.U32(uint32_t(c->index));
    reply.Text(c->name);
    ++units;
  }
  reply.PatchU32(countAt, units);
  Console_DebugPrintf("%d code buffers added (%d)\n", int(units), int(reply.size()));
  Objects(reply);
  Scripts(reply);
  Functions(reply);
  Rooms(reply);
  Timelines(reply);
}

void Debug_SendGameData(vxSocket* client) {
  DebugReply reply;
  Debug_WriteGameData(reply);
  reply.Finish();
  Debug_SendBytes(client, reply.bytes.data(), int32_t(reply.bytes.size()));
}

}  // namespace bw
