#pragma once
// The "DebugView" window: draws every view that scripts built, each its own GUI window, with its
// sections and controls bound to script variables through refs. Controls read their variable
// every frame and write edits back at once; a section copies its controls' values to the
// clipboard as JSON and pastes them back.

#include <cstdint>
#include <string>

#include "runner/debug/overlay/debug_window.h"

struct DBGSection;
struct DBGView;

class BwDebugViewControl : public BwDebugWindowBase {
 public:
  BwDebugViewControl() : BwDebugWindowBase("DebugView", bw::kDebugWindowViews) {}
  // The views are windows of their own: this window makes none.
  void Draw() override;
};

namespace bw {
void Debug_ViewDraw(DBGView* view);
// The section's saved values as pretty-printed JSON (members named after the refs).
std::string Debug_ViewSectionCopy(const DBGSection* section);
// Writes each member of a JSON object text through the controls whose ref has that name.
void Debug_ViewSectionPaste(const DBGSection* section, const char* text);
// The colour value a colour editor writes: the edited red, green and blue (0 to 1) with the
// alpha byte of the colour it read.
int64_t Debug_ViewColourValue(uint32_t read, const float rgb[3]);
}  // namespace bw
