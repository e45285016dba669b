#pragma once
// The debug overlay's flags word (overlay open and the window bits) and the collapse word beside
// it. They sit below the overlay because the command line, the ini file and built-ins of several
// folders set them before the overlay exists.

#include <cstdint>

namespace bw {
uint32_t& Base_DebugFlags();
uint32_t& Base_DebugCollapseFlags();
constexpr uint32_t kDebugOverlayOpen = 0x40000000u;
constexpr uint32_t kDebugWindowFps = 0x2u;
constexpr uint32_t kDebugWindowLog = 0x4u;
constexpr uint32_t kDebugWindowAudio = 0x10u;
constexpr uint32_t kDebugTextureGroupText = 0x80u;
constexpr uint32_t kDebugWindowViews = 0x100u;
constexpr uint32_t kDebugWindowMemory = 0x200u;
constexpr uint32_t kDebugWindowTexture = 0x400u;
constexpr uint32_t kDebugWindowFlexPanel = 0x1000u;
}  // namespace bw
