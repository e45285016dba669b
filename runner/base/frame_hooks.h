#pragma once
// The one call that floors below the main loop make up into the input: the error report
// (runner/base/error_report.cpp) lets go of every key and button as its dialog takes the input,
// and runner/input stands above it. The frame itself (runner/main/main_loop.cpp) calls its phases,
// the safe point, the room change and the game's start and end directly. runner/main fills the
// entry once at start-up (Runner_WireFrame); a null entry is skipped.

namespace bw {

struct FrameHooks {
  void (*inputClear)() = nullptr;  // every key and button let go (runner/input, IO_Clear)
};

FrameHooks& Frame_Hooks();

}  // namespace bw
