#include "platform/alsa_messages.h"

#include <dlfcn.h>

namespace bw {

namespace {
// The library's handler shape: file, line, function, error code, then a printf format.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(ErrorHandler);
void Drop(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

bool AlsaMessages_Silence() {
  static const bool silenced = [] {
    // The library SDL opens later is this same loaded copy, with the handler in it; it stays
    // loaded for the process.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    const auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    return set != nullptr && set(&Drop) == 0;
  }();
  return silenced;
}

}  // namespace bw
