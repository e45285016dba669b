/*
 * Fills the table of addresses through which a native extension library calls back into the
 * runner. Where a runner function already has a fitting signature its address is stored directly;
 * elsewhere a captureless lambda adapts it, fixing extra arguments, tolerating null input or
 * turning a result into bool. Single values bound for a map are built as a temporary RValue and go
 * through MapAddValue, which adds and then releases them; the struct setters go through StructOf
 * and ignore other kinds. A library finds a routine by its index alone, so an entry must keep both
 * its position and its signature.
 */
#include "runner/extensions/runner_interface.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "runner/io/base64.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/desktop/dialogs.h"
#include "runner/ds/ds_services.h"
#include "runner/ds/ds_access.h"
#include "runner/extensions/extension_builtins.h"
#include "runner/extensions/extension_packages.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/folder_paths.h"
#include "runner/async/http_requests.h"
#include "runner/io/mutex.h"
#include "runner/io/platform_support.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"
#include "platform/monotonic_clock.h"

namespace bw {
namespace {

// Entries 36 to 38 read these hooks at the moment they are called, so a hook set after a record
// was filled still takes effect.
RunnerInterfaceUpcalls g_upcalls;

// Formats in two passes: the first measures the text, the second writes it into a string of that
// size. A format error or an empty result prints an empty string.
void OutputPrintf(const char* format, ...) {
  va_list args, copy;
  va_start(args, format);
  // The measuring pass uses up its argument list, so it works on a copy and leaves args intact for
  // the writing pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The size passed counts the terminator, which lands on the null the string already keeps after
  // its last character.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  // The finished text goes in as an argument, not as the format, so a percent sign in it is
  // printed and not interpreted again.
  Value_MainConsolePrintf("%s", text.c_str());
}

// Null text becomes an empty string. The caller owns the returned value and has to release it.
RValue RunnerInterfaceText(const char* text) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, text ? text : "");
  return v;
}

// Adds the value under a string key while holding the container lock. Both the temporary key and
// the caller's value are released after the add, so a caller must pass a value it can give up;
// entry 73 makes a copy for this reason.
bool MapAddValue(int32_t map, const char* key, RValue* value) {
  if (key == nullptr) return false;
  RValue k = RunnerInterfaceText(key);
  ds_access::Hold hold;
  const bool added = ds_access::MapAdd(map, &k, value);
  RValue_Release(&k);
  RValue_ReleaseIfRef(value);
  return added;
}

// Runs a container built-in by name (the containers live above this layer).
void RunBuiltin(const char* name, int32_t index) {
  // An unknown name, or one registered without a routine, makes the call do nothing.
  int id = -1;
  if (!Function_Find(name, &id)) return;
  const char* found = nullptr;
  BuiltinRoutine routine = nullptr;
  int argc = 0;
  Function_GetInfo(id, &found, &routine, &argc);
  if (routine == nullptr) return;
  RValue result, arg;
  result.flags = arg.flags = 0;
  // The result needs a defined value before the call, because it is released afterwards whatever
  // the routine did with it.
  Value_InitUndefined(&result);
  // The container's index travels as a real, in the form of a single script argument.
  RValue_InitReal(&arg, index);
  ds_access::Hold hold;
  routine(result, nullptr, nullptr, 1, &arg);
  RValue_ReleaseIfRef(&result);
}

// Adds a path unless the list already matches it, and returns true only when it was added. The
// prefix flag picks the matcher used for the check and is also stored with the path.
bool AddPath(PathList& list, const char* path, int32_t prefix) {
  if (path == nullptr) return false;
  if (prefix ? PathList_MatchesPrefix(list, path) : PathList_Matches(list, path)) return false;
  PathList_Add(list, path, prefix);
  return true;
}

// Gives null both for a null pointer and for a value of another kind, which lets the struct
// entries test a single pointer.
VxObjectBase* StructOf(const RValue* v) {
  return v != nullptr && v->Kind() == KIND_OBJECT ? v->obj : nullptr;
}

// The frame lock, when the main loop has made it (a library may call before the first frame).
struct FrameLock {
  // The pointer is read once, so the destructor unlocks the same mutex the constructor locked even
  // if the global changes in between. With no mutex yet, both do nothing.
  Mutex* lock = g_pBufferMutex;
  FrameLock() {
    if (lock) lock->Lock();
  }
  ~FrameLock() {
    if (lock) lock->Unlock();
  }
  FrameLock(const FrameLock&) = delete;
  FrameLock& operator=(const FrameLock&) = delete;
};

// The unary plus turns a captureless lambda into a plain function pointer. A lambda with captures
// has no such conversion and would not compile here.
template <typename F>
void* Entry(F f) {
  return reinterpret_cast<void*>(+f);
}

}  // namespace

bool g_extensionOptionFlag = false;
RunnerInterfaceUpcalls& Extensions_RunnerInterfaceUpcalls() { return g_upcalls; }
}  // namespace bw

void bw::Extensions_RunnerInterfaceFill(VxRunnerInterface* record) {
  using namespace bw;
  using bw::Entry;
  void** e = record->entries;
  // Clearing comes first because it covers the whole record; placed later, it would wipe entries
  // already set.
  std::memset(record, 0, sizeof *record);
  e[0] = reinterpret_cast<void*>(&Console_DebugPrintf);
  e[1] = reinterpret_cast<void*>(&bw::OutputPrintf);
  e[2] = Entry([](const char* text) -> int { return Desktop_ShowMessageBox(text); });
  e[3] = reinterpret_cast<void*>(&Runtime_ReportError);
  // Blocks from entries 4 and 5 belong to the runner's memory manager, so a library has to release
  // them through entry 6 and not with its own free.
  e[4] = Entry([](size_t size) -> void* { return MemoryManager::Alloc(size, __FILE__, __LINE__, false); });
  e[5] = Entry([](void* block, size_t size) -> void* { return MemoryManager::Realloc(block, size, __FILE__, __LINE__); });
  e[6] = Entry([](void* block) { MemoryManager::Free(block); });
  e[7] = Entry([](const char* text) -> char* { return text ? String_Duplicate(text) : nullptr; });
  e[8] = reinterpret_cast<void*>(&bw::Arg_GetBool);
  e[9] = reinterpret_cast<void*>(&bw::Arg_GetFloat);
  e[10] = reinterpret_cast<void*>(&bw::Arg_GetReal);
  e[11] = reinterpret_cast<void*>(&bw::Arg_GetInt32);
  e[12] = reinterpret_cast<void*>(&Arg_GetUInt32);
  e[13] = reinterpret_cast<void*>(&bw::Arg_GetInt64);
  e[14] = reinterpret_cast<void*>(&Arg_GetPointer);
  e[15] = reinterpret_cast<void*>(&Arg_GetNumberOrPointer);
  e[16] = reinterpret_cast<void*>(&Arg_GetString);
  e[17] = Entry([](const RValue* v) -> bool { return RValue_ToBool(v); });
  // A real is returned straight from its field; other kinds go through the conversion.
  e[18] = Entry([](const RValue* v) -> double { return v->Kind() == KIND_REAL ? v->real : RValue_ToReal(v); });
  e[19] = reinterpret_cast<void*>(&RValue_ToPointer);
  e[20] = Entry([](const RValue* v) -> int64_t { return RValue_ToInt64(v); });
  e[21] = Entry([](const RValue* v) -> int32_t { return bw::RValue_ToInt32(v); });
  e[22] = reinterpret_cast<void*>(&RValue_Hash32);
  e[23] = Entry([](RValue* target, const RValue* source, VxObjectBase* self, int32_t index) {
    bw::RValue_SetIndexed(target, source, self, index);
  });
  e[24] = Entry([](RValue* dest, RValue* source, VxObjectBase* self, int32_t index, bool byReference, bool grow) {
    bw::RValue_GetIndexed(dest, source, self, index, byReference, grow);
  });
  e[25] = Entry([](RValue* dest, const RValue* source) { bw::RValue_Assign(dest, source); });
  e[26] = Entry([](const RValue* v) -> int32_t { return static_cast<int32_t>(v->Kind()); });
  // Resets a value to undefined, releasing what it held first. The argument must therefore already
  // be a valid value.
  e[27] = Entry([](RValue* v) {
    bw::RValue_ReleaseIfRef(v);
    bw::Value_InitUndefined(v);
  });
  e[28] = Entry([](RValue* v, const char* text) { RValue_AssignString(v, text ? text : ""); });
  // Replaces a value with an array of reals. With a count of 0 or less the loop does not run and
  // the value stays undefined.
  e[29] = Entry([](RValue* v, int32_t count, const double* values) {
    bw::RValue_ReleaseIfRef(v);
    v->flags = 0;
    bw::Value_InitUndefined(v);
    // Elements are written from the last down: for a count of 3 the order is 2, 1, 0, so the first
    // write already reaches the array's final length.
    for (int32_t i = count - 1; i >= 0; --i) {
      RValue element;
      element.flags = 0;
      bw::RValue_InitReal(&element, values[i]);
      bw::RValue_SetIndexed(v, &element, nullptr, i);
    }
  });
  e[30] = Entry([](const char* name) -> int { return Script_FindByName(name); });
  e[31] = Entry([](int id, CInstance* self, CInstance* other, int argc, RValue* result, RValue* args) -> bool {
    return Script_Run(id, self, other, argc, result, args);
  });
  e[32] = Entry([](const char* name, int* id) -> bool { return Function_Find(name, id); });
  // The connect timeout is read as each request starts, so a changed setting applies to the next
  // request and not to those already under way.
  e[33] = Entry([](const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup, void* user) {
    LoadSave_HttpGet(url, process, cleanup, user, Async_HttpConnectTimeout());
  });
  e[34] = Entry([](const char* url, const char* body, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                   void* user) { LoadSave_HttpPost(url, body, process, cleanup, user, Async_HttpConnectTimeout()); });
  e[35] = Entry([](const char* url, const char* method, const char* headers, const void* body,
                   AsyncProcessCallback process, AsyncCleanupCallback cleanup, void* user, int32_t size) {
    LoadSave_HttpRequest(url, method, headers, body, process, cleanup, user, Async_HttpConnectTimeout(), size, false);
  });
  // Without a hook the answer is 0 and map is left untouched.
  e[36] = Entry([](HTTP_REQ_CONTEXT* request, void* spriteRequest, int32_t* map) -> int32_t {
    auto f = Extensions_RunnerInterfaceUpcalls().spriteImageLoaded;
    return f ? f(request, spriteRequest, map) : 0;
  });
  e[37] = Entry([](HTTP_REQ_CONTEXT* request) {
    if (auto f = Extensions_RunnerInterfaceUpcalls().spriteRequestFree) f(request);
  });
  e[38] = Entry([](int32_t* index, int32_t x, int32_t y, int32_t frames, int32_t flags) -> void* {
    auto f = Extensions_RunnerInterfaceUpcalls().spriteNewRequest;
    if (f == nullptr) {
      // Without a hook the caller sees a sprite index of -1 as well as a null request, so it can
      // test either one.
      if (index) *index = -1;
      return nullptr;
    }
    return f(index, x, y, frames, flags);
  });
  e[39] = reinterpret_cast<void*>(&Platform_TimeMicroseconds);
  e[40] = Entry([](int64_t microseconds, bool precise) { Platform_SleepMicroseconds(microseconds, precise); });
  // The caller owns the mutex and gives it back through entry 42, which accepts null.
  e[41] = Entry([](const char* name) -> Mutex* { return new Mutex(name ? name : "ExtensionMutex"); });
  e[42] = Entry([](Mutex* m) { delete m; });
  // False for a null mutex as well as for a failed lock, so the result must be checked before
  // entering the guarded section.
  e[43] = Entry([](Mutex* m) -> bool { return m != nullptr && m->Lock(); });
  e[44] = Entry([](Mutex* m) {
    if (m) m->Unlock();
  });
  e[45] = reinterpret_cast<void*>(&Async_PostEvent);
  e[46] = reinterpret_cast<void*>(&Async_PostEventWithBuffer);
  e[47] = reinterpret_cast<void*>(&ds_access::MapFromTriples);
  e[48] = Entry([](int32_t map, const char* key, double value) -> bool {
    RValue v;
    v.flags = 0;
    bw::RValue_InitReal(&v, value);
    return bw::MapAddValue(map, key, &v);
  });
  e[49] = Entry([](int32_t map, const char* key, const char* text) -> bool {
    RValue v = bw::RunnerInterfaceText(text);
    return bw::MapAddValue(map, key, &v);
  });
  // Stored as a 64-bit integer and not as a real, since a double is exact only up to 2^53:
  // 9007199254740993 would turn into 9007199254740992.
  e[50] = Entry([](int32_t map, const char* key, int64_t value) -> bool {
    RValue v;
    v.flags = 0;
    bw::RValue_InitInt64(&v, value);
    return bw::MapAddValue(map, key, &v);
  });
  // Hands out a copy of the buffer's used bytes, made under the frame lock. False means there is
  // no such buffer and leaves both outputs untouched. The caller frees the block through entry 6.
  e[51] = Entry([](int32_t index, void** block, int32_t* size) -> bool {
    bw::FrameLock hold;
    IBuffer* b = Buffer_Get(index);
    if (b == nullptr) return false;
    *block = nullptr;
    *size = 0;
    // An empty buffer still counts as success, with a null block and a size of 0, so callers must
    // look at the size before reading.
    if (b->m_UsedSize <= 0) return true;
    *block = MemoryManager::Alloc(static_cast<size_t>(b->m_UsedSize), __FILE__, __LINE__, false);
    std::memcpy(*block, b->m_pData, static_cast<size_t>(b->m_UsedSize));
    *size = b->m_UsedSize;
    return true;
  });
  // A result of -1 stands for a missing buffer; otherwise the answer is the one the copy routine
  // gives.
  e[52] = Entry([](int32_t index, int32_t offset, const uint8_t* bytes, int32_t length, bool mayGrow, bool wrap) -> int32_t {
    bw::FrameLock hold;
    IBuffer* b = Buffer_Get(index);
    if (b == nullptr) return -1;
    return Buffer_CopyFromMemory(b, bytes, length, 0, length, offset, mayGrow, wrap, false);
  });
  e[53] = reinterpret_cast<void*>(&Buffer_Create);
  // This entry and the next are addresses of data, to be read and not called. The record holds
  // plain void pointers, so the const is cast away here.
  e[54] = const_cast<void*>(static_cast<const void*>(&Extensions_ExtensionPackages()));
  e[55] = Async_RequestIdCounter();
  e[56] = Entry([]() -> int32_t { return bw::ds_access::ListCreate(); });
  e[57] = Entry([](int32_t map, const char* key, int32_t list) {
    RValue v;
    v.flags = 0;
    bw::RValue_InitReal(&v, list);
    // The list goes in as its index number; the mark added to the kind is what sets list 3 apart
    // from the plain number 3.
    v.kind |= bw::ds_access::kMarkList;
    bw::MapAddValue(map, key, &v);
  });
  e[58] = Entry([](int32_t list, int32_t map) {
    RValue v;
    v.flags = 0;
    bw::RValue_InitReal(&v, map);
    v.kind |= bw::ds_access::kMarkMap;
    // This add does not pass through MapAddValue, so it takes the container lock itself.
    bw::ds_access::Hold hold;
    bw::ds_access::ListAdd(list, &v);
  });
  e[59] = Entry([](int32_t map) { bw::RunBuiltin("ds_map_clear", map); });
  e[60] = Entry([](int32_t list) { bw::RunBuiltin("ds_list_clear", list); });
  e[61] = Entry([](const char* name) -> bool { return LoadSave_BundleFileExists(name); });
  e[62] = Entry([](char* out, int size, const char* name) -> bool { return LoadSave_ResolveBundlePath(out, size, name) != 0; });
  e[63] = Entry([](const char* name) -> bool { return LoadSave_SaveFileExists(name); });
  e[64] = Entry([](char* out, int size, const char* name) -> bool { return LoadSave_ResolveSavePath(out, size, name) != 0; });
  e[65] = Entry([](const uint8_t* bytes, int32_t length, char* out, int32_t size) -> bool {
    // Each started group of 3 bytes becomes 4 characters, and one more group of 4 must fit for the
    // terminator. A length of 5 gives 2 groups, so a size of 12 passes (12 / 4 - 1 = 2) and 11 is
    // refused.
    const int32_t groups = (length + 2) / 3;
    if (size < 4 || size / 4 - 1 < groups) return false;
    Base64_Encode(bytes, length, out, size);
    return true;
  });
  e[66] = Entry([](int32_t list, int64_t value) {
    RValue v;
    v.flags = 0;
    bw::RValue_InitInt64(&v, value);
    bw::ds_access::Hold hold;
    bw::ds_access::ListAdd(list, &v);
  });
  e[67] = Entry([](const char* path) -> bool { return bw::AddPath(AllowedReadPaths, path, 1); });
  e[68] = Entry([](const char* path) -> bool { return bw::AddPath(AllowedReadPaths, path, 0); });
  e[69] = Entry([](const char* path) -> bool { return bw::AddPath(AllowedWritePaths, path, 1); });
  e[70] = Entry([](const char* path) -> bool { return bw::AddPath(AllowedWritePaths, path, 0); });
  e[71] = reinterpret_cast<void*>(&RValue_KindName);
  e[72] = Entry([](int32_t map, const char* key, bool value) -> bool {
    // A missing map is refused before a value is built.
    if (key == nullptr || !bw::ds_access::MapExists(map)) return false;
    RValue v;
    v.flags = 0;
    bw::RValue_InitBool(&v, value);
    return bw::MapAddValue(map, key, &v);
  });
  e[73] = Entry([](int32_t map, const char* key, const RValue* value) {
    if (key == nullptr || !bw::ds_access::MapExists(map)) return;
    RValue copy;
    copy.flags = 0;
    bw::Value_InitUndefined(&copy);
    // MapAddValue releases the value it is given, so the map add works on a copy and the library's
    // own value stays valid.
    bw::RValue_Assign(&copy, value);
    bw::MapAddValue(map, key, &copy);
  });
  e[74] = Entry([](int32_t map) {
    bw::ds_access::Hold hold;
    bw::ds_access::MapDestroy(map);
  });
  // The old contents are released before the new struct is put in place, so the argument must
  // already hold a valid value.
  e[75] = Entry([](RValue* v) {
    bw::RValue_ReleaseIfRef(v);
    v->flags = 0;
    bw::RValue_InitNewStruct(v);
  });
  e[76] = Entry([](RValue* s, const char* name, bool value) {
    if (VxObjectBase* o = bw::StructOf(s)) o->SetBool(name, value, 0);
  });
  e[77] = Entry([](RValue* s, const char* name, double value) {
    if (VxObjectBase* o = bw::StructOf(s)) o->SetReal(name, value, 0);
  });
  // The integer is stored as a real, which holds every 32-bit integer exactly. Entry 90 keeps
  // 64-bit values as integers.
  e[78] = Entry([](RValue* s, const char* name, int32_t value) {
    if (VxObjectBase* o = bw::StructOf(s)) o->SetReal(name, value, 0);
  });
  e[79] = Entry([](RValue* s, const char* name, const RValue* value) {
    if (VxObjectBase* o = bw::StructOf(s)) VxObjectBase::SetValue(o, name, value, 0);
  });
  e[80] = Entry([](RValue* s, const char* name, const char* text) {
    if (VxObjectBase* o = bw::StructOf(s)) o->SetString(name, text ? text : "", 0);
  });
  e[81] = Entry([](const char* path) -> bool { return path && PathList_MatchesPrefix(AllowedReadPaths, path); });
  e[82] = Entry([](const char* path) -> bool { return path && PathList_Matches(AllowedWritePaths, path); });
  // Adds directly, without the check for an existing match that entries 67 and 68 make through
  // AddPath.
  e[83] = Entry([](const char* path, int32_t prefix) {
    if (path) PathList_Add(AllowedReadPaths, path, prefix);
  });
  e[84] = Entry([](const char* path) -> bool { return Directory_Exists(path); });
  e[85] = reinterpret_cast<void*>(&Buffer_Get);
  e[86] = Entry([](IBuffer* b) -> int32_t { return b ? b->m_Position : 0; });
  // This is the buffer's own storage and not a copy as in entry 51, so the caller must not free
  // it.
  e[87] = Entry([](IBuffer* b) -> void* { return b ? b->m_pData : nullptr; });
  e[88] = Entry([]() -> const char* { return Io_FileSandboxSaveFolder().c_str(); });
  // Two positions share one routine. Entry 78 has to be set before this line, or a null would be
  // copied.
  e[89] = e[78];
  e[90] = Entry([](RValue* s, const char* name, int64_t value) {
    if (VxObjectBase* o = bw::StructOf(s)) o->SetInt64(name, value, 0);
  });
  e[91] = Entry([](RValue* s, const char* name) -> RValue* {
    VxObjectBase* o = bw::StructOf(s);
    return o ? VxObjectBase::FindSlotByName(o, name) : nullptr;
  });
  // Lists a struct's member names. On entry count holds the room in names, on return the number
  // written; the result is the full number of members. With 5 members and room for 3, it writes 3
  // names, sets count to 3 and returns 5, so a caller can size its array and ask again.
  e[92] = Entry([](RValue* s, const char** names, int32_t* count) -> int32_t {
    VxObjectBase* o = bw::StructOf(s);
    // A null count means no room, so names is never touched and the call just counts.
    const int32_t room = count ? *count : 0;
    int32_t written = 0, members = 0;
    if (o != nullptr && o->map != nullptr) {
      for (int32_t i = 0; i < o->map->capacity; ++i) {
        const PropertyMapEntry& entry = o->map->entries[i];
        // A hash of 0 marks an unused slot of the table, which has no member to report.
        if (entry.hash == 0) continue;
        if (written < room) names[written++] = Variable_GetName(entry.key);
        ++members;
      }
    }
    if (count) *count = written;
    return members;
  });
  e[93] = Entry([](RValue* args, int32_t index) -> RValue* {
    RValue* v = &args[index];
    if (v->Kind() == KIND_OBJECT) return v;
    const BuiltinFunctionEntry* current = bw::Value_CurrentBuiltin();
    // The index counts from 0 but the message counts from 1: index 0 is reported as argument 1.
    // The name is that of the built-in now running, or empty when there is none.
    Runtime_ReportError("%s argument %d incorrect type (%s) expecting a struct (object)",
                             current && current->name ? current->name : "", index + 1, RValue_KindName(v));
    return nullptr;
  });
  e[94] = reinterpret_cast<void*>(&Extension_GetOptionValueByName);
  e[95] = Entry([](const char* extension, const char* option) -> const char* {
    RValue v;
    v.flags = 0;
    bw::Value_InitUndefined(&v);
    Extension_GetOptionValueByName(&v, extension, option);
    const char* text = bw::Value_StringText(&v);
    // The text stays with the option (the package keeps its decoded values only as base64).
    thread_local std::string kept;
    if (text == nullptr) {
      bw::RValue_ReleaseIfRef(&v);
      return nullptr;
    }
    // The text is copied before v is released, since it may live in v. The returned pointer holds
    // until the same thread calls this entry again, so a library that needs it longer must copy
    // it.
    kept = text;
    bw::RValue_ReleaseIfRef(&v);
    return kept.c_str();
  });
  e[96] = reinterpret_cast<void*>(&Extension_GetOptionReal);
  e[97] = Entry([]() -> bool { return g_extensionOptionFlag; });
  e[98] = Entry([](const RValue* v) -> int32_t {
    // -1 means the value is not an array, which keeps it apart from an array with no elements,
    // reported as 0.
    return v->Kind() == KIND_ARRAY ? (v->arr ? v->arr->length : 0) : -1;
  });
  e[99] = Entry([](const char* extension) -> const char* {
    // This string is separate from the one in entry 95, so reading an option does not overwrite a
    // version text the same thread still uses.
    thread_local std::string kept;
    kept = bw::Extension_GetVersionText(extension);
    return kept.c_str();
  });
}
