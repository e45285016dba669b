#pragma once
// The overlay's "FlexPanel" window: a flex panel described as JSON beside the boxes its layout
// gives, for trying panel layouts while the game runs.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/debug/overlay/debug_window.h"

namespace bw::flex {
class FlexNode;
}

class BwFlexPanelView : public BwDebugWindowBase {
 public:
  static constexpr int32_t kSourceSize = 16384;

  BwFlexPanelView();
  void Draw() override;
  // Makes the root node on first use and loads the source into it, setting the status.
  void Parse();

  std::vector<char> source;
  bw::flex::FlexNode* root = nullptr;
  std::string status;  // empty: ok
  bool needsParse = true;
  // The boxes of the last drawing, relative to the panel's top left, root first, depth first.
  struct Box {
    float x, y, width, height;
  };
  std::vector<Box> boxes;
};
