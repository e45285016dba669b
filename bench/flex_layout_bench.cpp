// Flex panel layout over a 10,001-node tree: a column of 100 rows (every other one wrapping) of
// 99 children each, mixing fixed sizes, growth, shrinking, margins and alignment. A full layout
// (every node's remembered layout forgotten first, outside the timing) against a layout after
// one child's width changes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "runner/debug/panels/flex_layout.h"

namespace bw {
namespace {

using namespace bw::flex;

// Builds one fixed tree and times its layout from scratch and after a single change. Panel owns
// every node through nodes, while root and leaves only point into it, so they are valid as long as
// the Panel is. Both benchmarks lay out at width 1280 with the height left undefined (NAN), so the
// height follows from the content.
struct Panel {
  std::vector<std::unique_ptr<FlexNode>> nodes;
  FlexNode* root = nullptr;
  std::vector<FlexNode*> leaves;

  Panel() {
    nodes.push_back(std::make_unique<FlexNode>());
    root = nodes.back().get();
    root->MutableStyle().padding[EDGE_ALL] = FlexValue::Point(4);
    for (int r = 0; r < 100; ++r) {
      nodes.push_back(std::make_unique<FlexNode>());
      FlexNode* row = nodes.back().get();
      FlexStyle& rs = row->MutableStyle();
      rs.flexDirection = FLEX_ROW;
      rs.flexWrap = (r % 2 == 0) ? WRAP_WRAP : WRAP_NO_WRAP;
      rs.gap[GUTTER_ALL] = FlexValue::Point(2);
      // Cycles through the enum's values 0 to 5.
      rs.justifyContent = static_cast<FlexJustify>(r % 6);
      root->InsertChild(row, r);
      for (int c = 0; c < 99; ++c) {
        nodes.push_back(std::make_unique<FlexNode>());
        FlexNode* leaf = nodes.back().get();
        FlexStyle& s = leaf->MutableStyle();
        // Widths run from 8 to 30: c = 3 gives 8 + 21 = 29, c = 4 gives 8 + 5 = 13. With gaps and
        // margins a row wants 2118 against the 1272 inside the padding, so wrapping rows break and
        // the others must shrink.
        s.width = FlexValue::Point(static_cast<float>(8 + (c * 7) % 23));
        s.height = FlexValue::Point(static_cast<float>(10 + c % 5));
        if (c % 3 == 0) s.flexGrow = 1;
        if (c % 4 == 0) s.flexShrink = 1;
        if (c % 5 == 0) s.margin[EDGE_HORIZONTAL] = FlexValue::Point(1);
        if (c % 7 == 0) s.alignSelf = ALIGN_CENTER;
        row->InsertChild(leaf, c);
        leaves.push_back(leaf);
      }
    }
  }
};

}  // namespace
}  // namespace bw

static void BM_FlexLayoutFull10k(benchmark::State& state) {
  using namespace bw;
  Panel panel;
  for (auto _ : state) {
    state.PauseTiming();
    // Marking the leaves is enough because the mark climbs to their rows and the root.
    for (FlexNode* leaf : panel.leaves) leaf->MarkDirty();
    state.ResumeTiming();
    CalculateLayout(panel.root, 1280, NAN, DIRECTION_LTR);
    benchmark::DoNotOptimize(panel.root->Layout().height);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(panel.nodes.size()));
}
BENCHMARK(BM_FlexLayoutFull10k)->Unit(benchmark::kMicrosecond);

static void BM_FlexLayoutAfterOneChange10k(benchmark::State& state) {
  using namespace bw;
  Panel panel;
  // Laid out once beforehand, so that even the first timed pass has a remembered layout to reuse.
  CalculateLayout(panel.root, 1280, NAN, DIRECTION_LTR);
  // Leaf 4950 is the first child of row 50, a wrapping row.
  FlexNode* changed = panel.leaves[panel.leaves.size() / 2];
  float width = 10;
  for (auto _ : state) {
    // Alternates 14, 10, 14, so each pass brings a real change.
    width = width == 10 ? 14 : 10;
    changed->MutableStyle().width = FlexValue::Point(width);
    CalculateLayout(panel.root, 1280, NAN, DIRECTION_LTR);
    benchmark::DoNotOptimize(panel.root->Layout().height);
  }
}
BENCHMARK(BM_FlexLayoutAfterOneChange10k)->Unit(benchmark::kMicrosecond);
