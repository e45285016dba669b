#pragma once
// The runner interface record handed to a native extension library's initialise entry: 100
// eight-byte entries (98 routines and 2 data addresses) in a fixed order, 800 bytes, so code
// built separately can print, report errors, allocate, read arguments and values, run scripts,
// start HTTP requests, post asynchronous events with ds_maps, use buffers, lists, maps and
// structs, the sandbox's allowed paths, the clock, sleeps and locks, and read extension options.
// Entry n sits at byte 8 × n. The record is filled anew for each library and lives for the call;
// the routines live for the whole run.

#include <cstdint>

#include "runner/async/async_request.h"

struct VxRunnerInterface {
  static constexpr int32_t kEntries = 100;
  void* entries[kEntries];
};
static_assert(sizeof(VxRunnerInterface) == 800, "the record's layout is an interface");

// Entry numbers a caller may want by name.
enum RunnerInterfaceEntry : int32_t {
  kRunnerInterfaceBase64Encode = 65,
  kRunnerInterfacePackageList = 54,
  kRunnerInterfaceRequestCounter = 55,
  kRunnerInterfaceVersionText = 99,
};

namespace bw {
void Extensions_RunnerInterfaceFill(VxRunnerInterface* record);

// What the record offers that lives above io, filled at start-up by the owners (null entries
// stay null in the record's routines' answers: no sprite).
struct RunnerInterfaceUpcalls {
  AsyncProcessCallback spriteImageLoaded = nullptr;   // entry 36
  AsyncCleanupCallback spriteRequestFree = nullptr;   // entry 37
  void* (*spriteNewRequest)(int32_t* index, int32_t xOrigin, int32_t yOrigin, int32_t frames,
                            int32_t flags) = nullptr;  // entry 38
};

// Bit 16 of the game's options, which a library reads through entry 97. The options reader
// (runner/main) sets it as it reads the options chunk; false until a game is loaded.
extern bool g_extensionOptionFlag;
RunnerInterfaceUpcalls& Extensions_RunnerInterfaceUpcalls();
}  // namespace bw
