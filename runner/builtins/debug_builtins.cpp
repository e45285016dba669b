// Debug output, the overlay switches, debug_event's commands, the collector's controls and the
// game speed.

#include "runner/builtins/debug_builtins.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runner/audio/library/vxal_emitters.h"
#include "runner/ds/ds_services.h"
#include "runner/debug/windows/debug_overlay.h"
#include "runner/debug/overlay/debug_window.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/draw/fonts.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/graphics/surface_table.h"
#include "runner/base/instance.h"
#include "runner/instance/motion_grid.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/path_asset.h"
#include "runner/io/buffer_table.h"
#include "runner/desktop/error_dialog.h"
#include "runner/base/command_line.h"
#include "runner/base/game_data_state.h"
#include "runner/base/time_source.h"
#include "runner/instance/timelines.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"
#include "runner/base/room.h"
#include "runner/room/rooms.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_text.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
DebugEventSwitches& Builtins_DebugEventSwitches() {
  static DebugEventSwitches switches;
  return switches;
}

namespace {

void NewStruct(RValue& result) {
  RValue_ReleaseIfRef(&result);
  RValue_InitNewObject(&result);
}

bool IsUndefined(const RValue& v) { return v.Kind() == KIND_UNDEFINED || v.Kind() == KIND_UNSET; }

// The text of the `string` built-in called with these arguments: with a format text and values,
// the format with its placeholders filled. Empty when the built-in is not registered.
std::string FormatThroughString(CInstance* self, CInstance* other, int argc, RValue* args) {
  int id = -1;
  if (!Function_Find("string", &id) || id < 0 || id >= FUNCTION_ID_SCRIPT_BASE) {
    const char* format = Value_StringText(&args[0]);
    return format != nullptr ? format : "";
  }
  BuiltinRoutine routine = nullptr;
  const char* name = nullptr;
  int count = 0;
  Function_GetInfo(id, &name, &routine, &count);
  RValue text;
  text.flags = 0;
  Value_InitUndefined(&text);
  routine(text, self, other, argc, args);
  const char* t = Value_StringText(&text);
  std::string out = t != nullptr ? t : "";
  RValue_ReleaseIfRef(&text);
  return out;
}

void PrintText(const char* text) {
  const size_t length = std::strlen(text);
  constexpr size_t kPiece = 1023;
  if (length > 1024) {
    const size_t pieces = (length - 1) / kPiece;
    for (size_t i = 0; i < pieces; ++i) {
      const std::string piece(text + i * kPiece, kPiece);
      Value_MainConsolePrintf("%s", piece.c_str());
    }
    Value_MainConsolePrintf("%s\n", text + pieces * kPiece);
  } else {
    Value_MainConsolePrintf("%s\n", text);
  }
  if (!Base_DebugMessagesOff()) Debug_QueueMessage(1, "%s", text);
}

int SetReportField(void* user, const char* name, int64_t value) {
  MemoryReport_SetField(static_cast<VxObjectBase*>(user), name, value);
  return 0;
}

void SetRealField(VxObjectBase* report, const char* name, double value) {
  report->SetReal(name, value, PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
}

// The process's private memory in bytes, -1 when the system does not say.
int64_t PrivateBytes() {
  std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
  if (f == nullptr) return -1;
  char line[256];
  int64_t kib = 0;
  bool found = false;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    long long v = 0;
    if (std::sscanf(line, "Private_Clean: %lld kB", &v) == 1 ||
        std::sscanf(line, "Private_Dirty: %lld kB", &v) == 1) {
      kib += v;
      found = true;
    }
  }
  std::fclose(f);
  return found ? kib * 1024 : -1;
}

struct UsageRow {
  const char* prefix;
  const char* line;
  int32_t (*usage)(int32_t* highest, int32_t* slots);
};

int32_t MotionGridUsage(int32_t* highest, int32_t* slots) {
  int32_t count = 0;
  MotionGrid_Stats(&count, highest, slots);
  return count;
}
int32_t BufferUsage(int32_t* highest, int32_t* slots) { return Buffer_CountUsed(highest, slots); }
int32_t AudioEmitterUsage(int32_t* highest, int32_t* slots) {
  int32_t inUse = 0;
  *highest = -1;
  *slots = 0;
  VxAL_EngineGetNumEmitters(highest, slots, &inUse);
  return inUse;
}

int32_t CountLive(int32_t slots, bool (*exists)(int32_t)) {
  int32_t n = 0;
  for (int32_t i = 0; i < slots; ++i) n += exists(i) ? 1 : 0;
  return n;
}

void ResourceCounts(VxObjectBase* report, bool quiet) {
  if (!quiet) Console_DebugPrintf("Resource Counts\n");
  const auto row = [&](const char* prefix, const char* line, int32_t count, int32_t highest,
                       int32_t slots) {
    const std::string p(prefix);
    SetRealField(report, (p + "Count").c_str(), count);
    SetRealField(report, (p + "MaxIndex").c_str(), highest);
    SetRealField(report, (p + "ArrayAllocatedSize").c_str(), slots);
    if (!quiet) Console_DebugPrintf(line, count, highest, slots);
  };
  const UsageRow tables[] = {
      {"list", "DS Lists: %d (Max Index %d Allocated Size %d)\n", &Ds_GetListUsage},
      {"map", "DS Maps: %d (Max Index %d Allocated Size %d)\n", &Ds_GetMapUsage},
      {"queue", "DS Queues: %d (Max Index %d Allocated Size %d)\n", &Ds_GetQueueUsage},
      {"grid", "DS Grids: %d (Max Index %d Allocated Size %d)\n", &Ds_GetGridUsage},
      {"priority", "DS Priority: %d (Max Index %d Allocated Size %d)\n", &Ds_GetPriorityUsage},
      {"stack", "DS Stacks: %d (Max Index %d Allocated Size %d)\n", &Ds_GetStackUsage},
      {"mpGrid", "MPGrids : %d (Max Index %d Allocated Size %d)\n", &MotionGridUsage},
      {"buffer", "Buffers : %d (Max Index %d Allocated Size %d)\n", &BufferUsage},
  };
  for (const UsageRow& r : tables) {
    int32_t highest = -1, slots = 0;
    const int32_t count = r.usage(&highest, &slots);
    row(r.prefix, r.line, count, highest, slots);
  }
  const int32_t surfaces = Graphics_SurfaceCount();
  SetRealField(report, "surfaceCount", surfaces);
  {
    int32_t highest = -1, slots = 0;
    const int32_t count = AudioEmitterUsage(&highest, &slots);
    row("audioEmitter", "Audio Emitters : %d (Max Index %d Allocated Size %d)\n", count, highest, slots);
  }
  {
    int32_t highest = -1, slots = 0;
    const int32_t count = PartSystem_CountLive(&highest, &slots);
    row("partSystem", "Particle Systems : %d (Max Index %d Allocated Size %d)\n", count, highest, slots);
  }
  const int32_t emitters = Draw_PartEmitterCountLive();
  SetRealField(report, "partEmitterCount", emitters);
  {
    int32_t highest = -1, slots = 0;
    const int32_t count = PartType_CountLive(&highest, &slots);
    row("partType", "Particle Types : %d (Max Index %d Allocated Size %d)\n", count, highest, slots);
  }
  const int32_t timeSources = TimeSource_Count();
  const int32_t sprites = CountLive(Sprite_TableSize(), &Sprite_Exists);
  const int32_t paths = Path_CountExisting();
  const int32_t fonts = Font_CountLoaded();
  const int32_t rooms = Rooms_CountLive();
  const int32_t timelines = Timeline_Count();
  SetRealField(report, "timeSourceCount", timeSources);
  SetRealField(report, "spriteCount", sprites);
  SetRealField(report, "pathCount", paths);
  SetRealField(report, "fontCount", fonts);
  SetRealField(report, "roomCount", rooms);
  SetRealField(report, "timelineCount", timelines);
  if (!quiet) {
    Console_DebugPrintf("Surfaces: %d\n", surfaces);
    Console_DebugPrintf("Particle Emitters: %d\n", emitters);
    Console_DebugPrintf("Time Sources: %d\n", timeSources);
    Console_DebugPrintf("Sprites: %d\n", sprites);
    Console_DebugPrintf("Paths: %d\n", paths);
    Console_DebugPrintf("Fonts: %d\n", fonts);
    Console_DebugPrintf("Rooms: %d\n", rooms);
    Console_DebugPrintf("Timelines: %d\n", timelines);
  }
  if (g_currentRoom != nullptr) {
    SetRealField(report, "instanceCount", g_currentRoom->instanceCount);
    if (!quiet) Console_DebugPrintf("Instances: %d\n", g_currentRoom->instanceCount);
  }
}

void DumpInstances() {
  int32_t n = 0;
  for (CInstance* inst = Base_RoomFirstActive(); inst != nullptr; inst = inst->roomNext, ++n) {
    const ObjectAsset* object = ObjectTable_Find(inst->objectIndex);
    if (object != nullptr) {
      Console_DebugPrintf("Instance %d of type %s\n", n, object->name != nullptr ? object->name : "");
    } else {
      Console_DebugPrintf("Instance %d of unknown type \n", n);
    }
  }
}

enum class Command {
  DumpMemory, CrashNow, Nothing, VMTraceOn, VMTraceOff, BadRefsIgnore, BadRefsCrash,
  GCThreadOn, GCThreadOff, OutputOn, OutputOff, BreakOnError, ResourceCounts, DumpInstances,
  UsedMemory, Unknown
};

struct CommandEntry {
  const char* text;
  size_t n;  // a command matches when the text begins with its first n characters
  Command command;
};

const CommandEntry kCommands[] = {
    {"DumpMemory", 6, Command::DumpMemory},        {"CrashNow", 8, Command::CrashNow},
    {"gg_callback", 11, Command::Nothing},         {"glDebug", 7, Command::Nothing},
    {"VMTraceOn", 9, Command::VMTraceOn},          {"VMTraceOff", 10, Command::VMTraceOff},
    {"VMBadRefsIgnore", 15, Command::BadRefsIgnore}, {"VMBadRefsCrash", 14, Command::BadRefsCrash},
    {"MultithreadGCOn", 15, Command::GCThreadOn},  {"MultithreadGCOff", 15, Command::GCThreadOff},
    {"OutputDebugOn", 13, Command::OutputOn},      {"OutputDebugOff", 14, Command::OutputOff},
    {"BreakOnError", 12, Command::BreakOnError},   {"ResourceCounts", 14, Command::ResourceCounts},
    {"DumpInstances", 10, Command::DumpInstances}, {"GetUsedMem", 10, Command::UsedMemory},
};

Command Match(const char* text) {
  for (const CommandEntry& c : kCommands) {
    if (std::strncmp(text, c.text, c.n) == 0) return c.command;
  }
  return Command::Unknown;
}

}  // namespace
}  // namespace bw

using bw::Value_InitUndefined;

void bw::MemoryReport_SetField(VxObjectBase* report, const char* name, int64_t value) {
  report->SetInt64(name, value, PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
}

namespace bw {
namespace {

// Prints a value's text on the main console as show_debug_message does (long texts in pieces
// of 1023 bytes) and queues it for the IDE debugger.
void Debug_PrintValue(const RValue* value) {
  if (const char* text = bw::Value_StringText(value)) {
    bw::PrintText(text);
    return;
  }
  char* text = bw::Value_RenderValueText(value);
  bw::PrintText(text != nullptr ? text : "");
  MemoryManager::Free(text);
}

}  // namespace
}  // namespace bw

void show_debug_message(RValue&, CInstance* self, CInstance* other, int argc, RValue* args) {
  if (argc < 1) return;
  if (args[0].Kind() == KIND_STRING && argc > 1) {
    const std::string text = bw::FormatThroughString(self, other, argc, args);
    RValue v;
    v.flags = 0;
    bw::RValue_InitString(&v, text.c_str());
    bw::Debug_PrintValue(&v);
    bw::RValue_ReleaseIfRef(&v);
    return;
  }
  bw::Debug_PrintValue(&args[0]);
}

void show_debug_message_ext(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  if (args[0].Kind() != KIND_STRING) {
    bw::Runtime_ReportError("show_debug_message_ext :: argument 0 is not a string");
    return;
  }
  if (args[1].Kind() != KIND_ARRAY) {
    bw::Runtime_ReportError("show_debug_message_ext :: argument 1 is not an array");
    return;
  }
  std::vector<RValue> call;
  call.push_back(args[0]);
  const ScriptArray* values = args[1].arr;
  for (int32_t i = 0; values != nullptr && i < values->length; ++i) call.push_back(values->elements[i]);
  // With no values the format prints as it stands.
  const std::string text = call.size() > 1
                               ? bw::FormatThroughString(self, other, int(call.size()), call.data())
                               : std::string(bw::Value_StringText(&args[0]));
  RValue v;
  v.flags = 0;
  bw::RValue_InitString(&v, text.c_str());
  bw::Debug_PrintValue(&v);
  bw::RValue_ReleaseIfRef(&v);
}

void show_debug_overlay(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  uint32_t& flags = bw::Base_DebugFlags();
  uint32_t& open = bw::Base_DebugCollapseFlags();
  if (bw::Arg_GetBool(args, 0)) {
    flags |= bw::kDebugOverlayOpen | bw::kDebugWindowFps;
    open |= bw::kDebugOverlayOpen | bw::kDebugWindowFps;
  } else {
    flags &= ~bw::kDebugOverlayOpen;
  }
  if (argc > 1 && !bw::IsUndefined(args[1])) {
    if (bw::Arg_GetBool(args, 1)) {
      open |= bw::kDebugOverlayOpen | bw::kDebugWindowFps;
    } else {
      open &= ~bw::kDebugWindowFps;
    }
  }
  if (argc > 2 && !bw::IsUndefined(args[2])) {
    const float scale = bw::Arg_GetFloat(args, 2);
    bw::Debug_OverlayState().scale = scale < 0.5f ? 0.5f : (scale > 4.0f ? 4.0f : scale);
  }
  if (argc > 3 && !bw::IsUndefined(args[3])) {
    const float alpha = bw::Arg_GetFloat(args, 3);
    bw::Debug_OverlayState().alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
  }
}

void is_debug_overlay_open(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::RValue_InitBool(&result, (bw::Base_DebugFlags() & bw::kDebugOverlayOpen) != 0);
}

void show_debug_log(RValue&, CInstance*, CInstance*, int, RValue* args) {
  uint32_t& flags = bw::Base_DebugFlags();
  if (bw::Arg_GetBool(args, 0)) {
    flags |= bw::kDebugOverlayOpen | bw::kDebugWindowLog;
  } else {
    flags &= ~(bw::kDebugOverlayOpen | bw::kDebugWindowLog);
  }
}

void debug_event(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::NewStruct(result);
  VxObjectBase* report = result.obj;
  const char* text = argc > 0 ? bw::Arg_GetString(args, 0) : "";
  if (text == nullptr) text = "";
  const bool quiet = argc == 2 && bw::Arg_GetBool(args, 1);
  switch (bw::Match(text)) {
    case bw::Command::DumpMemory:
      MemoryManager::ReportStats(&bw::SetReportField, report, quiet);
      break;
    case bw::Command::CrashNow:
      std::raise(SIGSEGV);
      break;
    case bw::Command::VMTraceOn: bw::Base_Switches().vmTrace = true; break;
    case bw::Command::VMTraceOff: bw::Base_Switches().vmTrace = false; break;
    case bw::Command::BadRefsIgnore: bw::Builtins_DebugEventSwitches().vmBadRefsIgnore = true; break;
    case bw::Command::BadRefsCrash: bw::Builtins_DebugEventSwitches().vmBadRefsIgnore = false; break;
    case bw::Command::GCThreadOn: bw::Value_GCSetMultithreadedRelease(true); break;
    case bw::Command::GCThreadOff: bw::Value_GCSetMultithreadedRelease(false); break;
    case bw::Command::OutputOn: bw::Base_Switches().outputDebugString = true; break;
    case bw::Command::OutputOff: bw::Base_Switches().outputDebugString = false; break;
    case bw::Command::BreakOnError: bw::Desktop_ErrorDialogSetBreakOnError(); break;
    case bw::Command::ResourceCounts: bw::ResourceCounts(report, quiet); break;
    case bw::Command::DumpInstances: bw::DumpInstances(); break;
    case bw::Command::UsedMemory: bw::MemoryReport_SetField(report, "usedMem", bw::PrivateBytes()); break;
    case bw::Command::Nothing:
    case bw::Command::Unknown:
      break;
  }
  if (!bw::Base_DebugMessagesOff()) bw::Debug_QueueMessage(1, "%s", text);
}

void gc_collect(RValue&, CInstance*, CInstance*, int, RValue*) { bw::Value_GCRequestCollection(); }

void gc_enable(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Value_GCSetEnabled(bw::Arg_GetBool(args, 0)); }

void gc_is_enabled(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::RValue_InitReal(&result, bw::Value_GCIsEnabled() ? 1 : 0);
}

void gc_target_frame_time(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::Value_GCSetTargetFrameTime(bw::Arg_GetInt64(args, 0));
}

void gc_get_target_frame_time(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::RValue_InitInt64(&result, bw::Value_GCGetTargetFrameTime());
}

void gc_get_stats(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::NewStruct(result);
  VxObjectBase* stats = result.obj;
  const bw::GCStats s = bw::Value_GCGetStats();
  const bool covered = s.valid && s.generationCollected >= 0 && s.generationCollected < GC_GENERATION_COUNT;
  bw::SetRealField(stats, "objects_touched", covered ? s.objectsTouched : 0);
  bw::SetRealField(stats, "objects_collected", covered ? s.objectsCollected : 0);
  bw::SetRealField(stats, "traversal_time", covered ? double(s.traversalTime) : 0);
  bw::SetRealField(stats, "collection_time", double(s.collectionTime));
  bw::SetRealField(stats, "gc_frame", s.gcFrame);
  bw::SetRealField(stats, "generation_collected", s.generationCollected);
  bw::SetRealField(stats, "num_generations", GC_GENERATION_COUNT);
  RValue counts;
  counts.flags = 0;
  counts.kind = KIND_ARRAY;
  counts.arr = bw::ScriptArray_Create();
  bw::Value_ScriptArrayResize(counts.arr, GC_GENERATION_COUNT);
  for (int g = 0; g < GC_GENERATION_COUNT; ++g) bw::RValue_InitReal(&counts.arr->elements[g], s.objectsInGeneration[g]);
  VxObjectBase::SetValue(stats, "num_objects_in_generation", &counts,
                         PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
  bw::RValue_ReleaseIfRef(&counts);
}

void game_get_speed(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t type = bw::Arg_GetInt32(args, 0);
  // The setting itself, as the script last set it (0 for none), not the measured rate.
  const double fps = FrameClock::Speed();
  double speed = 0;
  if (fps > 0) speed = type == 0 ? fps : 1000000.0 / fps;
  bw::RValue_InitReal(&result, speed);
}

void game_set_speed(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const double speed = bw::Arg_GetReal(args, 0);
  const int32_t type = bw::Arg_GetInt32(args, 1);
  if (speed < 0) {
    bw::Runtime_ReportError("game_set_speed() - game time can't run backwards");
    return;
  }
  if (speed == 0) {
    bw::Base_FrameSetSpeed(0);
  } else if (type == 0) {
    bw::Base_FrameSetSpeed(speed);
  } else if (type == 1) {
    bw::Base_FrameSetSpeed(1000000.0 / speed);
  }
}
