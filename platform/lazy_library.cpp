/*
 * Opens a shared library on first use and finds its functions by name. Find goes through Open,
 * which tries once and keeps the handle or the loader's text for later calls; LazyLibrary_Need
 * aborts when Find fails.
 */
#include "platform/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace bw::host {

bool LazyLibrary::Open(std::string* error) {
  std::call_once(once_, [this] {
    // RTLD_NOW resolves the library's symbols here, so a missing one fails the open, not a later
    // call.
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* text = dlerror();
      openError_ = text != nullptr ? text : std::string("cannot open ") + soname_;
    }
  });
  if (handle_ == nullptr && error != nullptr) *error = openError_;
  return handle_ != nullptr;
}

void* LazyLibrary::Find(const char* name, std::string* error) {
  if (!Open(error)) return nullptr;
  // Clears any older error, so the text read below belongs to this lookup.
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr && error != nullptr) {
    const char* text = dlerror();
    *error = text != nullptr ? text : std::string(soname_) + " has no " + name;
  }
  return address;
}

void* LazyLibrary_Need(LazyLibrary& library, const char* name) {
  std::string error;
  void* address = library.Find(name, &error);
  if (address == nullptr) {
    std::fprintf(stderr, "%s needed but not available: %s\n", name, error.c_str());
    std::abort();
  }
  return address;
}

bool LazyLibraries_Open(std::initializer_list<LazyLibrary*> libraries, std::string* error) {
  for (LazyLibrary* library : libraries)
    if (!library->Open(error)) return false;
  return true;
}

}  // namespace bw::host
