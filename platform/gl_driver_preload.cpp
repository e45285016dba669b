#include "platform/gl_driver_preload.h"

#include "platform/folder_list.h"
#include "platform/gl_driver_settings.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace bw::host {

namespace {

constexpr const char* kDriverFile = "swrast_dri.so";

// Never destroyed: a game that ends while the worker is still loading leaves the worker to
// finish into it after the process's own objects are gone.
struct Preload {
  std::mutex mutex;
  std::condition_variable finished;
  bool started = false;
  bool done = false;
  std::string loaded;
};

Preload& GlDriverPreloadState() {
  static Preload* state = new Preload();
  return *state;
}

// The vendor library the window's GL load opens: EGL's where SDL makes its context through EGL
// (off screen, Wayland), GLX's on X.
const char* VendorLibrary() {
  const char* video = std::getenv("SDL_VIDEODRIVER");
  if (video != nullptr && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "wayland") == 0))
    return "libEGL_mesa.so.0";
  return "libGLX_mesa.so.0";
}

bool IsFile(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// Mesa's own driver folder: dri beside its vendor library.
std::string DriverBeside(const std::string& vendorPath) {
  const size_t slash = vendorPath.rfind('/');
  if (slash == std::string::npos) return {};
  return vendorPath.substr(0, slash) + "/dri/" + kDriverFile;
}

// Mesa looks in the folders of LIBGL_DRIVERS_PATH first, in order, when it is set.
std::string DriverFromSearchPath() {
  for (const std::string& folder : FolderList_Split(std::getenv("LIBGL_DRIVERS_PATH"))) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + kDriverFile;
    if (IsFile(candidate)) return candidate;
  }
  return {};
}

// The allocator's and the loader's entry points as this program's own calls are bound to them. A
// preloaded allocator may define its names only at the C library's symbol versions (the C
// library's own checking allocator does): every call bound when the process starts goes to it,
// while a lookup by name alone asks for the default version and finds the C library's.
struct BoundName {
  const char* name;
  void* address;
};
const BoundName kBoundNames[] = {
    {"malloc", reinterpret_cast<void*>(&malloc)},
    {"calloc", reinterpret_cast<void*>(&calloc)},
    {"realloc", reinterpret_cast<void*>(&realloc)},
    {"free", reinterpret_cast<void*>(&free)},
    {"posix_memalign", reinterpret_cast<void*>(&posix_memalign)},
    {"aligned_alloc", reinterpret_cast<void*>(&aligned_alloc)},
    {"dlopen", reinterpret_cast<void*>(&dlopen)},
    {"dlsym", reinterpret_cast<void*>(&dlsym)},
};

}  // namespace

const void* GlDriver_ProcessDefiner(const char* name) {
  void* address = nullptr;
  for (const BoundName& bound : kBoundNames)
    if (std::strcmp(bound.name, name) == 0) address = bound.address;
  if (address == nullptr) address = dlsym(RTLD_DEFAULT, name);
  Dl_info at{};
  if (address == nullptr || dladdr(address, &at) == 0) return nullptr;
  return at.dli_fbase;
}

namespace {

// How the driver's libraries are bound. Each name they use is looked up in the process's global
// scope first, every library the program was linked with (about seventy, through the window and
// sound libraries' own), before their own: for the names the driver and its compiler library
// take from each other that walk made the load take 16-18 ms on the worker, 13 with their own
// libraries searched first. Where no library ahead of the C library defines its allocator or
// loader (a preloaded allocator, a hooking overlay), searching their own first finds the same
// definitions, so the driver loads that way; anywhere else, and under a sanitizer, whose runtime
// refuses it, it loads as Mesa's own load would.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
constexpr bool kUnderSanitizer =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer);
#else
constexpr bool kUnderSanitizer = false;
#endif

int DriverBinding() {
  constexpr int kAsMesaLoads = RTLD_NOW | RTLD_LOCAL;
  if (kUnderSanitizer || !GlDriver_MayBindOwnScopeFirst(GlDriver_ProcessDefiner)) return kAsMesaLoads;
  return kAsMesaLoads | RTLD_DEEPBIND;
}

std::string LoadDriver() {
  // Another vendor named for GLX loads no Mesa driver at all.
  const char* vendorName = std::getenv("__GLX_VENDOR_LIBRARY_NAME");
  if (vendorName != nullptr && std::strcmp(vendorName, "mesa") != 0) return {};
  const int binding = DriverBinding();
  // The GLX library is bound through the process's scope first, as Mesa's own load binds it: its
  // query of the window's geometry goes to the process's answer (x11_window_geometry.h). It uses
  // few names; the driver's own lookups are the ones its own scope speeds up.
  void* vendor = dlopen(VendorLibrary(), RTLD_NOW | RTLD_LOCAL);
  if (vendor == nullptr) return {};
  std::string driver = DriverFromSearchPath();
  if (driver.empty()) {
    link_map* map = nullptr;
    if (dlinfo(vendor, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr)
      driver = DriverBeside(map->l_name);
  }
  // Bound now, as Mesa's own load binds it. Kept local: nothing loaded before the window binds
  // to the driver's names; Mesa's load then makes them global as it always does. The handles are
  // kept, as the window's load keeps its own.
  if (!IsFile(driver) || dlopen(driver.c_str(), binding) == nullptr) return {};
  return driver;
}

void Load() {
  std::string driver = LoadDriver();
  Preload& state = GlDriverPreloadState();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.loaded = std::move(driver);
  state.done = true;
  state.finished.notify_all();
}

}  // namespace

bool GlDriver_MayBindOwnScopeFirst(const std::function<const void*(const char*)>& definer) {
  const void* library = definer("gnu_get_libc_version");
  if (library == nullptr) return false;
  for (const char* name : {"malloc", "calloc", "realloc", "free", "posix_memalign", "aligned_alloc", "dlopen", "dlsym"})
    if (definer(name) != library) return false;
  return true;
}

void GlDriver_PreloadAhead() {
  Preload& state = GlDriverPreloadState();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.started) return;
  state.started = true;
  // The driver's settings are in the environment before the worker starts: writing the
  // environment while another thread reads it is a race.
  GlDriver_ChooseSettings();
  // Detached: nothing waits for it unless asked, and a process that ends meanwhile ends with it.
  // With no thread to spare the window loads the driver itself, as it would anyway.
  try {
    std::thread(Load).detach();
  } catch (const std::system_error&) {
    state.done = true;
  }
}

std::string GlDriver_WaitForPreload() {
  Preload& state = GlDriverPreloadState();
  std::unique_lock<std::mutex> lock(state.mutex);
  if (!state.started) return {};
  state.finished.wait(lock, [&] { return state.done; });
  return state.loaded;
}

}  // namespace bw::host
