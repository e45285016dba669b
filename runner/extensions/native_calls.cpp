/*
 * Loads native libraries, finds their functions and calls them with script values. A library name
 * is mapped to a path by Extension_ResolvePath and opened by DLL_Load; DLL_DefineFunction then
 * records the symbol's address, call kind and argument kinds and returns a table index. DLL_Call
 * takes that index, sorts the arguments into numbers and texts and calls through a matching
 * pointer type. Extension_BindNative does this for the packages read from the chunk and keeps the
 * table from package function id to index, so it has to run again whenever the packages are
 * replaced.
 */
#include "runner/extensions/native_calls.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/host_file.h"
#include "runner/async/async_request.h"
#include "runner/ds/ds_services.h"
#include "runner/ds/ds_access.h"
#include "runner/extensions/extension_packages.h"
#include "runner/io/file_sandbox.h"
#include "runner/extensions/runner_interface.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Callers hold indexes into this table, so records are appended and not erased; DLL_Free only
// clears their module. Holding them by pointer keeps a record's address fixed while the vector
// grows.
std::vector<std::unique_ptr<DLL_RFunction>> g_functions;
// Extension_BindNative sizes and fills both id tables together, so one bounds check serves both.
std::vector<int32_t> g_callKinds;     // by package function id: 0 native, -1 none
std::vector<int32_t> g_nativeIndex;   // by package function id: table index or -1
bool g_callsDisabled = false;
bool g_liveWallpaper = false;
// The last path that failed to load and its report, kept so that defining several functions of one
// missing library inspects the file once.
std::string g_lastInspectedPath;
std::string g_lastInspection;

constexpr uint16_t kOwnElfMachine = 62;  // x86-64

using BuiltinShape = void (*)(RValue&, CInstance*, CInstance*, int, RValue*);

// The shapes of up to 4 arguments, each a double or a text, chosen argument by argument.
template <typename R, typename... A>
R CallWith(void* address, const int32_t* textFlags, int32_t count, const double* d,
           const char* const* p, A... acc) {
  // The number of arguments already picked, and so the position of the next. Each step adds one
  // type, double or const char*, until count is reached: flags {1, 0} with count 2 end in R(const
  // char*, double). Each return type gets 1 + 2 + 4 + 8 + 16 = 31 shapes.
  constexpr int32_t i = static_cast<int32_t>(sizeof...(A));
  // The compile-time stop: without it the template would instantiate itself without end.
  if constexpr (i == 4) {
    return reinterpret_cast<R (*)(A...)>(address)(acc...);
  } else {
    if (i == count) return reinterpret_cast<R (*)(A...)>(address)(acc...);
    if (textFlags[i] == 1) return CallWith<R>(address, textFlags, count, d, p, acc..., p[i]);
    return CallWith<R>(address, textFlags, count, d, p, acc..., d[i]);
  }
}

template <size_t>
using DoubleArg = double;

template <typename R, size_t... I>
R CallDoubles(void* address, const double* d, std::index_sequence<I...>) {
  // The sequence supplies one double parameter and one array element per index: 0 to 4 make a
  // five-double signature and pass d[0] to d[4].
  return reinterpret_cast<R (*)(DoubleArg<I>...)>(address)(d[I]...);
}

template <typename R>
R CallManyDoubles(void* address, int32_t count, const double* d) {
  // Counts up to 4 go to CallWith and DLL_Call refuses more than 16, so the default case stands
  // for 16.
  switch (count) {
    case 5: return CallDoubles<R>(address, d, std::make_index_sequence<5>());
    case 6: return CallDoubles<R>(address, d, std::make_index_sequence<6>());
    case 7: return CallDoubles<R>(address, d, std::make_index_sequence<7>());
    case 8: return CallDoubles<R>(address, d, std::make_index_sequence<8>());
    case 9: return CallDoubles<R>(address, d, std::make_index_sequence<9>());
    case 10: return CallDoubles<R>(address, d, std::make_index_sequence<10>());
    case 11: return CallDoubles<R>(address, d, std::make_index_sequence<11>());
    case 12: return CallDoubles<R>(address, d, std::make_index_sequence<12>());
    case 13: return CallDoubles<R>(address, d, std::make_index_sequence<13>());
    case 14: return CallDoubles<R>(address, d, std::make_index_sequence<14>());
    case 15: return CallDoubles<R>(address, d, std::make_index_sequence<15>());
    default: return CallDoubles<R>(address, d, std::make_index_sequence<16>());
  }
}

template <typename R>
R CallShape(const DLL_RFunction& f, const double* d, const char* const* p) {
  // Beyond four arguments only d is passed. Mixed shapes would double with each further argument,
  // and DLL_DefineFunction refuses to add such a function when one of its arguments is a text.
  if (f.argCount <= 4) return CallWith<R>(f.address, f.textFlags, f.argCount, d, p);
  return CallManyDoubles<R>(f.address, f.argCount, d);
}

void* OpenPath(const std::string& path) {
  // A library already recorded is shared instead of opened again, so its records hold one handle
  // between them and DLL_Free can give it back with one dlclose.
  for (const auto& f : g_functions)
    if (f->module && f->libraryPath == path) return f->module;
  // RTLD_NOW makes a library with unresolved symbols fail here rather than in the middle of a
  // later call; RTLD_LOCAL keeps its symbols from serving libraries loaded after it.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

std::string Resolved(const std::string& name) {
  char buffer[1024];
  // The buffer comes back terminated in each case: a refused or overlong path gives an empty
  // string, which DLL_Load takes as nothing to open.
  Extension_ResolvePath(name.c_str(), buffer, sizeof buffer);
  return buffer;
}

std::string Format(const char* pattern, const std::string& stem) {
  char out[1024];
  std::snprintf(out, sizeof out, pattern, stem.c_str());
  return out;
}

// What native extensions register to post asynchronous events with maps.
int32_t CallbackMapCreate(int32_t count, ...) {
  va_list triples;
  va_start(triples, count);
  const int32_t map = Ds_MapCreateFromTripleList(count, triples);
  va_end(triples);
  return map;
}
bool CallbackMapAddReal(int32_t map, const char* key, double value) {
  RValue k, v;
  k.flags = v.flags = 0;
  RValue_InitString(&k, key);
  RValue_InitReal(&v, value);
  const bool added = ds_access::MapAdd(map, &k, &v);
  // Only the key is released; the value is a plain number and owns no storage.
  RValue_Release(&k);
  return added;
}
bool CallbackMapAddString(int32_t map, const char* key, const char* value) {
  RValue k, v;
  k.flags = v.flags = 0;
  RValue_InitString(&k, key);
  RValue_InitString(&v, value ? value : "");
  const bool added = ds_access::MapAdd(map, &k, &v);
  RValue_Release(&k);
  RValue_Release(&v);
  return added;
}

// A library's initialise entry gets the runner interface record, built for the call. The names:
// the three forms of the other platform's compiler (nothing, a bool or a double returned), then
// this platform's.
void CallInitialiseEntry(void* module, const char* path) {
  if (module == nullptr) return;
  static const char* const kNames[] = {
      "?VxExtensionInitialise@@YAXPEBUVxRunnerInterface@@_K@Z",
      "?VxExtensionInitialise@@YA_NPEBUVxRunnerInterface@@_K@Z",
      "?VxExtensionInitialise@@YANPEBUVxRunnerInterface@@_K@Z",
      "_Z21VxExtensionInitialisePK17VxRunnerInterfacem",
  };
  // The first name found is called and ends the search. The null text flags keep
  // DLL_DefineFunction silent about the names that are absent.
  for (const char* name : kNames) {
    const int32_t index = DLL_DefineFunction(module, path, name, 0, 0, nullptr, false);
    const DLL_RFunction* f = DLL_GetFunction(index);
    if (f == nullptr || f->address == nullptr) continue;
    // The record lives in this stack frame, so a library must copy whatever it wants to keep past
    // the call.
    VxRunnerInterface record;
    Extensions_RunnerInterfaceFill(&record);
    // Each of the forms is called as if it returned nothing; a bool or double result is left
    // unread.
    reinterpret_cast<void (*)(const VxRunnerInterface*, uint64_t)>(f->address)(&record, sizeof record);
    return;
  }
}

}  // namespace

int32_t Extensions_ExtensionNativeIndex(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= g_nativeIndex.size()) return -1;
  // An id that no bound function uses stops here, while a function whose library or symbol was not
  // found passes and yields the -1 stored as its index.
  if (g_callKinds[id] != 0) return -1;
  return g_nativeIndex[id];
}

void Extensions_NativeSetCallsDisabled(bool disabled) { g_callsDisabled = disabled; }
void Extensions_NativeSetLiveWallpaper(bool on) { g_liveWallpaper = on; }
bool Extensions_NativeLiveWallpaper() { return g_liveWallpaper; }

}  // namespace bw

namespace bw {
namespace {

// True when the real location of path (links resolved) lies in the game's folder or the save
// area, whatever the sandbox switch and the allowed-path lists say: a library runs code, so
// only the game's own may load from a path.
bool InGameAreas(const std::string& real) {
  for (const std::string* folder : {&Io_FileSandboxBundleFolder(), &Io_FileSandboxSaveFolder()}) {
    if (folder->empty()) continue;
    // The folder is made canonical too, because real has its links resolved and the two are
    // compared as text.
    std::string area = host::CanonicalPath(*folder);
    if (area.empty()) continue;
    // The closing slash keeps sibling folders out: /games/one would be a prefix of
    // /games/one2/lib.so, /games/one/ is not.
    if (area.back() != '/') area += '/';
    if (real.compare(0, area.size(), area) == 0) return true;
  }
  return false;
}

// The real path of a file of the game's areas that name maps to, or "" when there is none.
std::string InGameFile(const std::string& mapped) {
  if (mapped.empty() || !host::IsReadableFile(mapped)) return {};
  // The resolved path is both the one tested and the one returned, so a link inside the folder
  // that leads elsewhere is refused.
  const std::string real = host::CanonicalPath(mapped);
  return !real.empty() && InGameAreas(real) ? real : std::string();
}

// What a library name loads: a name with a folder part only a file of the game's folder or
// the save area; a bare name the game's file of that name, else the save area's, else what
// the system's loader finds for it. "" when the name is refused.
std::string LibraryPath(const std::string& name) {
  if (name.empty()) return {};  // the loader would hand back the program itself
  // A backslash counts as a folder separator too. Such a name is looked for in the save area first
  // and then in the bundle, the reverse of a bare name, and has no fall-back to the system's
  // loader.
  if (name.find_first_of("/\\") != std::string::npos) {
    std::string real = InGameFile(Io_ResolveSavePath(name));
    return real.empty() ? InGameFile(Io_ResolveBundlePath(name)) : real;
  }
  if (std::string real = InGameFile(Io_ResolveBundlePath(name)); !real.empty()) return real;
  if (std::string real = InGameFile(Io_ResolveSavePath(name)); !real.empty()) return real;
  // Handed on without a slash, which makes dlopen use the system's search path.
  return name;
}

}  // namespace
}  // namespace bw

void bw::Extension_ResolvePath(const char* name, char* out, int32_t size) {
  if (size <= 0) return;
  const std::string path = bw::LibraryPath(name ? name : "");
  // A path cut short would name another file: refuse it instead.
  if (path.size() >= static_cast<size_t>(size)) {
    out[0] = 0;
    return;
  }
  // The size test above leaves room for the terminating zero copied here: with a size of 1024, a
  // path of 1023 characters fits and one of 1024 is refused.
  std::memcpy(out, path.c_str(), path.size() + 1);
}

void* bw::DLL_Load(const char* name, char* pathOut, int32_t pathSize) {
  // This return leaves pathOut unwritten, so a caller may rely on it only when a module came back.
  if (bw::g_liveWallpaper) {
    bw::Value_MainConsolePrintf("Unable to load DLL %s in Live Wallpaper\n", name ? name : "");
    return nullptr;
  }
  const std::string given = name ? name : "";
  Extension_ResolvePath(given.c_str(), pathOut, pathSize);
  const std::string first = pathOut;
  // A refused name (not a file of the game's) is never opened, so no code of it runs.
  void* module = first.empty() ? nullptr : bw::OpenPath(first);
  std::string system;
  if (module == nullptr && !first.empty()) {
    // Read at once, since the attempts below would replace the message that concerns the name the
    // caller gave.
    if (const char* e = dlerror()) system = e;
  }
  const size_t dot = given.rfind('.');
  // The name physics.dll leaves the stem physics, tried as libphysics.dll, physics_x64.dll,
  // physics.so and so on until one opens; a name without a dot gets no second try. Each candidate
  // passes through the same path rules as the given name, and the attempts are made even when that
  // name was refused.
  if (module == nullptr && dot != std::string::npos) {
    const std::string stem = given.substr(0, dot);
    static const char* const kPatterns[] = {
        "lib%s.dll", "%s_x64.dll", "lib%s_x64.dll", "%s_arm.dll", "lib%s_arm.dll", "%s_arm64.dll",
        "lib%s_arm64.dll", "%s.so", "lib%s.so", "%s_x64.so", "lib%s_x64.so", "%s_arm.so",
        "lib%s_arm.so", "%s_arm64.so", "lib%s_arm64.so"};
    for (const char* pattern : kPatterns) {
      const std::string path = bw::Resolved(bw::Format(pattern, stem));
      if (path.empty()) continue;
      module = bw::OpenPath(path);
      if (module) {
        // The caller must see the path that really opened, because function records are keyed by
        // it.
        std::snprintf(pathOut, static_cast<size_t>(pathSize), "%s", path.c_str());
        break;
      }
      // Fetching the message clears it, so a later reader of dlerror does not meet a stale one.
      dlerror();
    }
  }
  if (module) return module;
  // Nothing was opened under the given name, so there is no loader message for it and a fixed
  // reason is printed instead.
  if (first.empty()) {
    bw::Value_MainConsolePrintf("LoadLibraryW(\"%s\") failed with error code %d (\"%s\")\n", given.c_str(), EACCES,
                           "the library is not a file of the game's folder or save area");
    return nullptr;
  }
  const int code = errno;
  if (first != bw::g_lastInspectedPath) {
    bw::g_lastInspectedPath = first;
    bw::g_lastInspection = bw::DLL_InspectFile(first.c_str());
  }
  bw::Value_MainConsolePrintf("LoadLibraryW(\"%s\") failed with error code %d (\"%s\")%s%s\n", first.c_str(),
                         code, system.empty() ? "?" : system.c_str(),
                         bw::g_lastInspection.empty() ? "" : ". ", bw::g_lastInspection.c_str());
  return nullptr;
}

void* bw::DLL_FindSymbol(void* module, const char* name, int32_t* callKind, int32_t argCount,
                                   const int32_t* textFlags) {
  // The three name styles are tried in turn, and callKind is written only when one is found: 0 for
  // the plain name, 1 for the decorated one, 2 for the built-in style, whose functions take
  // RValues.
  if (void* a = dlsym(module, name)) {
    *callKind = 0;
    return a;
  }
  int32_t bytes = 0;
  // The decorated name carries the byte size of the arguments, 4 for a text and 8 for a number:
  // one text and two numbers give 4 + 8 + 8 = 20, so a function f is sought as _f@20. Null flags
  // count each argument as a number.
  for (int32_t i = 0; i < argCount && i < 16; ++i) bytes += textFlags && textFlags[i] == 1 ? 4 : 8;
  char decorated[1100];
  std::snprintf(decorated, sizeof decorated, "_%s@%d", name, bytes);
  if (void* a = dlsym(module, decorated)) {
    *callKind = 1;
    return a;
  }
  // The built-in style, under its Windows and its Itanium names.
  char builtin[1100];
  std::snprintf(builtin, sizeof builtin, "?%s@@YAXAEAURValue@@PEAVCInstance@@1HPEAU1@@Z", name);
  void* a = dlsym(module, builtin);
  if (a == nullptr) {
    // The Itanium form puts the length of the name before it: my_func becomes _Z7my_func, followed
    // by the parameter codes.
    std::snprintf(builtin, sizeof builtin, "_Z%zu%sR6RValueP9CInstanceS2_iPS_", std::strlen(name), name);
    a = dlsym(module, builtin);
  }
  if (a) *callKind = 2;
  return a;
}

int32_t bw::DLL_DefineFunction(void* module, const char* libraryPath, const char* functionName,
                                         int32_t, int32_t argCount, const int32_t* textFlags, bool returnsText) {
  // A failed load may leave the caller's path buffer unfilled, so the null module has to be turned
  // away before libraryPath is read.
  if (module == nullptr || libraryPath == nullptr || functionName == nullptr) return -1;
  int32_t index = -1;
  for (size_t i = 0; i < bw::g_functions.size(); ++i) {
    const auto& f = bw::g_functions[i];
    // Path and name together identify a function. Defining it again gives the same index with the
    // signature replaced further down, so earlier holders of the index see the new signature too.
    if (f->libraryPath == libraryPath && f->functionName == functionName) index = static_cast<int32_t>(i);
  }
  if (index < 0) {
    int32_t callKind = 0;
    // Looked up before the limits are checked, because a built-in style function receives a count
    // and an array and is bound by neither limit.
    void* address = DLL_FindSymbol(module, functionName, &callKind, argCount, textFlags);
    if (address == nullptr || callKind != 2) {
      if (argCount > 16) {
        bw::Value_DebugConsoleWrite(("ERROR :: Extension function " + std::string(functionName) +
                                " has too many parameters (limit 16) - has " + std::to_string(argCount) + "\n")
                                   .c_str());
        return -1;
      }
      bool anyText = false;
      // The count is at most 16 by now, so the walk stays within a flag array of 16.
      for (int32_t i = 0; textFlags && i < argCount; ++i) anyText |= textFlags[i] == 1;
      if (argCount > 4 && anyText) {
        bw::Value_DebugConsoleWrite(("ERROR :: Extension function " + std::string(functionName) +
                                " has more than 4 parameters and they are not all numbers\n")
                                   .c_str());
        return -1;
      }
    }
    if (address == nullptr) {
      // Null flags ask for silence: CallInitialiseEntry probes several names, of which most are
      // expected to be missing.
      if (textFlags == nullptr) return -1;
      std::string kinds;
      for (int32_t i = 0; i < argCount && i < 16; ++i) kinds += (i ? ", " : "") + std::to_string(textFlags[i]);
      bw::Value_MainConsolePrintf("Could not find function \"%s\" in \"%s\" with argument types [%s].\n",
                             functionName, libraryPath, kinds.c_str());
      return -1;
    }
    auto record = std::make_unique<DLL_RFunction>();
    record->libraryPath = libraryPath;
    record->functionName = functionName;
    record->module = module;
    record->address = address;
    record->callKind = callKind;
    bw::g_functions.push_back(std::move(record));
    index = static_cast<int32_t>(bw::g_functions.size() - 1);
  }
  DLL_RFunction& f = *bw::g_functions[index];
  f.argCount = argCount;
  // Flags past argCount are zeroed, so none survives from an earlier, longer signature.
  for (int32_t i = 0; i < 16; ++i) f.textFlags[i] = textFlags && i < argCount ? textFlags[i] : 0;
  f.returnsText = returnsText ? 1 : 0;
  // A function whose name contains this text is called as soon as it is defined, and again at a
  // redefinition, to receive the four callbacks in this fixed order. The substring test lets names
  // with a prefix of their own match.
  if (std::strstr(functionName, "RegisterCallbacks") != nullptr && f.module != nullptr) {
    using Register = void (*)(void*, void*, void*, void*);
    reinterpret_cast<Register>(f.address)(reinterpret_cast<void*>(&bw::Async_PostEvent),
                                          reinterpret_cast<void*>(&bw::CallbackMapCreate),
                                          reinterpret_cast<void*>(&bw::CallbackMapAddReal),
                                          reinterpret_cast<void*>(&bw::CallbackMapAddString));
  }
  return index;
}

int32_t bw::DLL_Define(const char* library, const char* functionName, int32_t convention,
                                 int32_t argCount, const int32_t* textFlags, bool returnsText) {
  char path[1024];
  void* module = DLL_Load(library, path, sizeof path);
  return DLL_DefineFunction(module, path, functionName, convention, argCount, textFlags, returnsText);
}

DLL_RFunction* bw::DLL_GetFunction(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= bw::g_functions.size()) return nullptr;
  return bw::g_functions[index].get();
}

void bw::DLL_Call(CInstance* self, CInstance* other, int32_t index, int32_t argc, RValue* args,
                            RValue* result) {
  // The old content is released first, so the caller must pass an initialised value. The 0.0 then
  // stands as the answer of each early return below.
  RValue_Release(result);
  bw::RValue_InitReal(result, 0.0);
  DLL_RFunction* f = DLL_GetFunction(index);
  if (f == nullptr || f->module == nullptr) return;
  // Functions of the built-in style get the raw values and write the result themselves, so their
  // argument count is not checked here.
  if (f->callKind == 2) {
    reinterpret_cast<bw::BuiltinShape>(f->address)(*result, self, other, argc, args);
    return;
  }
  // The pointer type called below is built from f->argCount, so the counts must agree; with fewer
  // values the remaining parameters would silently be 0.0 or null.
  if (argc != f->argCount || argc > 16) return;
  double d[16] = {};
  const char* p[16] = {};
  for (int32_t i = 0; i < argc; ++i) {
    const RValue& a = args[i];
    // Each argument fills the slot of its own position in d or p, and the declared flag later
    // picks the array. A text given for a number is therefore passed as 0.0, and a number given
    // for a text as a null pointer.
    if (bw::Value_KindIsNumberLike(a.Kind()) || a.Kind() == KIND_REF) d[i] = bw::Arg_GetReal(args, i);
    if (a.Kind() == KIND_PTR) p[i] = static_cast<const char*>(a.ptr);
    if (a.Kind() == KIND_STRING) p[i] = bw::Value_StringText(&a);
  }
  if (bw::g_callsDisabled) return;
  if (f->returnsText) {
    const char* text = bw::CallShape<const char*>(*f, d, p);
    // A null text from the library becomes an empty string.
    RValue_InitString(result, text ? text : "");
  } else {
    bw::RValue_InitReal(result, bw::CallShape<double>(*f, d, p));
  }
}

void bw::DLL_Free(const char* library) {
  char path[1024];
  Extension_ResolvePath(library, path, sizeof path);
  void* freed = nullptr;
  for (const auto& f : bw::g_functions) {
    if (f->libraryPath != path || f->module == nullptr) continue;
    // The records of one path share their handle, so it is closed with the first and only cleared
    // in the rest; closing it per record would drop references that were not taken. The records
    // stay, and DLL_Call answers 0.0 for their indexes.
    if (freed == nullptr) {
      freed = f->module;
      dlclose(freed);
    }
    f->module = nullptr;
  }
}

std::string bw::DLL_InspectFile(const char* path) {
  struct stat st;
  if (path == nullptr || stat(path, &st) != 0) return "File doesn't exist.";
  // Tested before opening, since fopen can succeed on a directory and a later message would then
  // mislead.
  if (S_ISDIR(st.st_mode)) return "Path points to a directory, not a file.";
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return "Couldn't open the file for inspection.";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> hold(file, std::fclose);
  if (st.st_size == 0) return "The file is empty.";
  // The header of a 64-bit ELF file alone takes 64 bytes.
  if (st.st_size <= 64) return "The file is too small to be a valid shared library.";
  // Twenty bytes reach just past the 2-byte machine field at offset 18. Byte 4 holds the ELF
  // class, where 2 means 64-bit.
  uint8_t head[20] = {};
  if (std::fread(head, 1, sizeof head, file) != sizeof head) return "Couldn't check the ELF signature for the file.";
  uint32_t magic;
  std::memcpy(&magic, head, 4);
  if (magic != 0x464c457f) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "The file is not a valid shared library (expected a 0x464c457f signature, got 0x%08x).%s",
                  magic, head[0] == 'M' && head[1] == 'Z' ? " Looks like a Windows binary (PE)." : "");
    return text;
  }
  uint16_t machine;
  std::memcpy(&machine, head + 18, 2);
  // An empty text means that the header fits this platform and does not explain the failure. A
  // 32-bit x86 library ends up below as type 3, 32-bit.
  if (head[4] == 2 && machine == bw::kOwnElfMachine) return "";
  char text[200];
  std::snprintf(text, sizeof text,
                "Machine type mismatch - library is type %u (%s-bit, machine %u), game is type %u (64-bit, x86-64).",
                machine, head[4] == 2 ? "64" : "32", machine, bw::kOwnElfMachine);
  return text;
}

const char* bw::PE_MachineName(uint32_t machine) {
  static const std::pair<uint32_t, const char*> kNames[] = {
      {0x1, "TARGET_HOST"}, {0x14c, "x86/I386"}, {0x162, "R3000"}, {0x166, "R4000"},
      {0x168, "R10000"}, {0x169, "WCEMIPSV2"}, {0x184, "ALPHA"}, {0x1a2, "SH3"},
      {0x1a3, "SH3DSP"}, {0x1a4, "SH3E"}, {0x1a6, "SH4"}, {0x1a8, "SH5"}, {0x1c0, "ARM"},
      {0x1c2, "THUMB"}, {0x1c4, "ARMNT"}, {0x1d3, "AM33"}, {0x1f0, "POWERPC"},
      {0x1f1, "POWERPCFP"}, {0x200, "IA64"}, {0x266, "MIPS16"}, {0x284, "ALPHA64"},
      {0x366, "MIPSFPU"}, {0x466, "MIPSFPU16"}, {0x520, "TRICORE"}, {0xcef, "CEF"},
      {0xebc, "EBC"}, {0x8664, "x64/AMD64"}, {0x9041, "M32R"}, {0xaa64, "ARM64"},
      {0xc0ee, "CEE"}};
  // A value outside the table gives "Unknown". The names are string literals, so the caller has
  // nothing to free.
  for (const auto& [value, name] : kNames)
    if (value == machine) return name;
  return "Unknown";
}

void bw::Extension_RunPreGraphicsInit(const char* files, const char* functionName, const char* argument) {
  const std::string list = files ? files : "";
  // The first piece of the list that exists in the save area or the bundle.
  std::string chosen;
  size_t start = 0;
  // The first file found ends the loop, and empty pieces are passed over: "a.so||b.so" yields
  // a.so, an empty piece and b.so. At the last piece bar is the list's length, so start ends one
  // past it and the loop stops.
  while (chosen.empty() && start <= list.size()) {
    size_t bar = list.find('|', start);
    if (bar == std::string::npos) bar = list.size();
    const std::string piece = list.substr(start, bar - start);
    if (!piece.empty() && (LoadSave_SaveFileExists(piece.c_str()) || LoadSave_BundleFileExists(piece.c_str())))
      chosen = piece;
    start = bar + 1;
  }
  if (chosen.empty()) {
    Console_DebugPrintf("Failed to initialized extension, tried files: %s.\n", list.c_str());
    return;
  }
  char path[1024];
  void* module = DLL_Load(chosen.c_str(), path, sizeof path);
  if (module == nullptr) return;
  // One text argument: the plain name, "_name@4", then the built-in style.
  int32_t kind = 0;
  const int32_t textFlags[16] = {1};
  // The symbol is sought directly, so no record is added to the function table, and the library
  // stays loaded because nothing here closes it.
  void* address = DLL_FindSymbol(module, functionName, &kind, 1, textFlags);
  if (address == nullptr) {
    bw::Value_MainConsolePrintf("Could not find function \"%s\" in \"%s\" with argument types [%s].\n", functionName,
                           path, "1");
    return;
  }
  const char* text = argument ? argument : "";
  if (kind == 2) {
    RValue result, arg;
    result.flags = arg.flags = 0;
    bw::Value_InitUndefined(&result);
    RValue_InitString(&arg, text);
    // The function runs with null for self and other, so it has no instance to work on.
    reinterpret_cast<bw::BuiltinShape>(address)(result, nullptr, nullptr, 1, &arg);
    RValue_Release(&arg);
    bw::RValue_ReleaseIfRef(&result);
    return;
  }
  // The plain and the decorated style are called alike, and the returned number is dropped.
  reinterpret_cast<double (*)(const char*)>(address)(text);
}

void bw::Extension_BindNative() {
  const auto& packages = bw::Extensions_ExtensionPackages();
  // The first pass finds the highest id, so that both tables can be sized before anything is
  // bound. Without functions it stays -1 and the tables become empty, which is how ids are unbound
  // after a refused chunk.
  int32_t maxId = -1;
  for (const auto& p : packages) {
    if (!p || p->folder == "PellucidWorks") continue;
    for (const auto& file : p->files)
      for (const auto& fn : file->functions) maxId = std::max(maxId, fn->id);
  }
  // Ids come from the file: a table for ids beyond any sane count is not made.
  constexpr int32_t kMaxIds = 1 << 20;
  // The tables thus cover ids 0 to 1048575 at most; a function with a higher id is still defined
  // but cannot be called by id.
  maxId = std::min(maxId, kMaxIds - 1);
  bw::g_callKinds.assign(static_cast<size_t>(maxId + 1), -1);
  bw::g_nativeIndex.assign(static_cast<size_t>(maxId + 1), -1);
  for (const auto& p : packages) {
    if (!p || p->folder == "PellucidWorks") continue;
    for (const auto& file : p->files) {
      const size_t dot = file->fileName.rfind('.');
      // A file without an extension, or with one that starts with bws, is not opened as a library,
      // and its functions leave the -1 entries set above in place.
      if (dot == std::string::npos || file->fileName.compare(dot + 1, 3, "bws") == 0) continue;
      char path[1024];
      void* module = DLL_Load(file->fileName.c_str(), path, sizeof path);
      // The loop runs even when the load failed: DLL_DefineFunction then answers -1 for each
      // function, which makes calls by id fail, while the link back to the package is still set.
      for (const auto& fn : file->functions) {
        fn->package = p.get();
        int32_t flags[16];
        const int32_t n = std::clamp(fn->argCount, 0, 16);
        // Kind 1 is text and becomes 1; other kinds, and the entries past the clamped count,
        // become 0 for number.
        for (int32_t i = 0; i < 16; ++i) flags[i] = i < n && fn->ArgKind(i) == 1 ? 1 : 0;
        const int32_t index = DLL_DefineFunction(module, path, fn->externalName.c_str(),
                                                           fn->kind == 12 ? 0 : 1, fn->argCount, flags,
                                                           fn->returnKind == 1);
        // Ids come from the chunk and may be negative, too high or repeated. Those outside the
        // table are skipped, and of two functions with one id the later one wins.
        if (fn->id >= 0 && fn->id <= maxId) {
          bw::g_nativeIndex[fn->id] = index;
          bw::g_callKinds[fn->id] = 0;
        }
      }
      // Comes after the loop, so the file's own functions are already in the table when its
      // initialise entry runs.
      bw::CallInitialiseEntry(module, path);
    }
  }
}
