#pragma once
// The overlay's built-in windows share this base: a window knows its name and the bit of the debug
// flags word that shows it, keeps its own visible flag in step with that word around each frame,
// and tells the GUI whether it starts collapsed. Windows are made once and live for the process,
// so the base has no virtual destructor on purpose.

#include <cstdint>
#include <string>

namespace bw {
// The debug flags word (overlay open and the window bits) and the collapse word beside it.
uint32_t& DebugFlags();
uint32_t& DebugCollapseFlags();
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

class BwDebugWindowBase {
 public:
  BwDebugWindowBase(const char* name, uint32_t windowBit) : name(name), windowBit(windowBit) {}

  virtual void SyncFromFlags();
  virtual void BeforeDraw();
  virtual void Draw() = 0;
  virtual void AfterDraw() {}
  // Called by each Draw after its content, before the GUI window ends.
  virtual void RecordCollapsed();
  virtual void SyncToFlags();

  BwDebugWindowBase* next = nullptr;
  std::string name;
  bool visible = false;
  uint32_t windowBit = 0;

 protected:
  ~BwDebugWindowBase() = default;
};
