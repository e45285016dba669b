#pragma once
// The overlay's built-in windows share this base: a window knows its name and the bit of the debug
// flags word that shows it, keeps its own visible flag in step with that word around each frame,
// and tells the GUI whether it starts collapsed. Windows are made once and live for the process,
// so the base has no virtual destructor on purpose.

#include <cstdint>
#include <string>

#include "runner/base/debug_flags.h"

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
