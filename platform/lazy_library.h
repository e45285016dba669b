#pragma once
// A shared library opened the first time something needs it, not when the process starts.
//
// Video decoding and HTTP bring in about a hundred libraries between them (codecs, TLS, name
// services). Linked at start-up, every one is mapped and relocated before the first frame, and
// every symbol the graphics driver binds when it loads searches them all; most games never play
// a video or make a request. Their adapters link them through this instead.

#include <initializer_list>
#include <mutex>
#include <string>

namespace bw::host {

class LazyLibrary {
 public:
  // soname: the file name the system loader looks up (libcurl.so.4).
  explicit LazyLibrary(const char* soname) : soname_(soname) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // Opens the library once (later calls answer the first call's outcome); false when it cannot
  // be opened, with the system loader's text in *error. Safe from any thread.
  bool Open(std::string* error);
  // The address of a function of the opened library, null when it has none (the loader's text in
  // *error). Null also when Open has not succeeded.
  void* Find(const char* name, std::string* error);

 private:
  const char* soname_;
  std::once_flag once_;
  void* handle_ = nullptr;
  std::string openError_;
};

// The address of `name` in `library`, opening it first. A missing library or function ends the
// process with the loader's text: the callers' own entry points (VideoCodecs_Open ...) have
// opened the library and reported a failure before any call can get here.
void* LazyLibrary_Need(LazyLibrary& library, const char* name);

// Opens each library in turn; false, with the loader's text in *error, at the first missing one.
bool LazyLibraries_Open(std::initializer_list<LazyLibrary*> libraries, std::string* error);

}  // namespace bw::host

// Defines the C function `name` of `library` as a forwarder that finds the library's own once
// and calls it. The declaration comes from the library's header, so a forwarder whose parameters
// differ from the library's does not compile.
#define BW_LAZY_LIBRARY_CALL(library, result, name, params, args)                                \
  extern "C" result name params {                                                                \
    static const auto fn =                                                                       \
        reinterpret_cast<decltype(&name)>(::bw::host::LazyLibrary_Need(library, #name));         \
    return fn args;                                                                              \
  }
