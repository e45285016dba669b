#pragma once
// The flexbox layout engine behind flex panels: a tree of nodes, each with a style, laid out by
// the flexbox rules (main size from the flex basis, line breaking, grow and shrink with min/max
// clamping, stretch, justify and align distribution, align-content across lines, absolutely
// positioned children against the padding box, right-to-left mirroring) into rectangles relative
// to the parent's border box, rounded to whole pixels.
//
// The enumerations' numbers are script-visible (the flex panel built-ins read and write them).
// Layout allocates nothing: per-node working fields live in the nodes, and each node remembers
// its last layout inputs so that an unchanged subtree is not laid out again; a style or tree
// change forgets what the node and its ancestors remembered.

#include <cmath>
#include <cstdint>
#include <vector>

namespace bw::flex {

enum FlexEdge : int { EDGE_LEFT, EDGE_TOP, EDGE_RIGHT, EDGE_BOTTOM, EDGE_START, EDGE_END,
                      EDGE_HORIZONTAL, EDGE_VERTICAL, EDGE_ALL, EDGE_COUNT };
enum FlexGutter : int { GUTTER_COLUMN, GUTTER_ROW, GUTTER_ALL, GUTTER_COUNT };
enum FlexUnit : uint8_t { UNIT_UNDEFINED, UNIT_POINT, UNIT_PERCENT, UNIT_AUTO };
enum FlexDirection : uint8_t { DIRECTION_INHERIT, DIRECTION_LTR, DIRECTION_RTL };
enum FlexFlexDirection : uint8_t { FLEX_COLUMN, FLEX_COLUMN_REVERSE, FLEX_ROW, FLEX_ROW_REVERSE };
enum FlexJustify : uint8_t { JUSTIFY_FLEX_START, JUSTIFY_CENTER, JUSTIFY_FLEX_END, JUSTIFY_SPACE_BETWEEN,
                             JUSTIFY_SPACE_AROUND, JUSTIFY_SPACE_EVENLY };
enum FlexAlign : uint8_t { ALIGN_AUTO, ALIGN_FLEX_START, ALIGN_CENTER, ALIGN_FLEX_END, ALIGN_STRETCH,
                           ALIGN_BASELINE, ALIGN_SPACE_BETWEEN, ALIGN_SPACE_AROUND, ALIGN_SPACE_EVENLY };
enum FlexPositionType : uint8_t { POSITION_STATIC, POSITION_RELATIVE, POSITION_ABSOLUTE };
enum FlexWrap : uint8_t { WRAP_NO_WRAP, WRAP_WRAP, WRAP_REVERSE };
enum FlexDisplay : uint8_t { DISPLAY_FLEX, DISPLAY_NONE };

struct FlexValue {
  float value = NAN;
  FlexUnit unit = UNIT_UNDEFINED;

  static FlexValue Point(float v) { return {v, UNIT_POINT}; }
  static FlexValue Percent(float v) { return {v, UNIT_PERCENT}; }
  static FlexValue Auto() { return {NAN, UNIT_AUTO}; }
  bool IsDefinite() const { return unit == UNIT_POINT || unit == UNIT_PERCENT; }
};

struct FlexStyle {
  FlexDirection direction = DIRECTION_INHERIT;
  FlexFlexDirection flexDirection = FLEX_COLUMN;
  FlexJustify justifyContent = JUSTIFY_FLEX_START;
  FlexAlign alignContent = ALIGN_FLEX_START;
  FlexAlign alignItems = ALIGN_STRETCH;
  FlexAlign alignSelf = ALIGN_AUTO;
  FlexPositionType positionType = POSITION_RELATIVE;
  FlexWrap flexWrap = WRAP_NO_WRAP;
  FlexDisplay display = DISPLAY_FLEX;
  float flex = NAN;
  float flexGrow = NAN;
  float flexShrink = NAN;
  float aspectRatio = NAN;
  FlexValue flexBasis = FlexValue::Auto();
  FlexValue margin[EDGE_COUNT];
  FlexValue padding[EDGE_COUNT];
  FlexValue position[EDGE_COUNT];
  FlexValue border[EDGE_COUNT];  // points only
  FlexValue gap[GUTTER_COUNT];   // points only
  FlexValue width = FlexValue::Auto();
  FlexValue height = FlexValue::Auto();
  FlexValue minWidth, minHeight, maxWidth, maxHeight;
};

// Physical edges of a computed box: left, top, right, bottom.
struct FlexLayoutResult {
  float left = 0, top = 0, width = 0, height = 0;
  float margin[4] = {};
  float padding[4] = {};
  float border[4] = {};
  FlexDirection direction = DIRECTION_LTR;
  bool hadOverflow = false;
};

// A node's margins, padding and borders resolved to physical edges (left, top, right, bottom).
struct FlexResolvedBox {
  float margin[4], padding[4], border[4];
  bool marginAuto[4];
  float PadBorder(int edge) const { return padding[edge] + border[edge]; }
  float PadBorderH() const { return PadBorder(0) + PadBorder(2); }
  float PadBorderV() const { return PadBorder(1) + PadBorder(3); }
};

enum FlexSizing : uint8_t { SIZING_UNDEFINED, SIZING_EXACTLY, SIZING_AT_MOST };

class FlexNode {
 public:
  FlexNode() = default;
  FlexNode(const FlexNode&) = delete;
  FlexNode& operator=(const FlexNode&) = delete;

  const FlexStyle& Style() const { return style_; }
  // The style to change; the node forgets its remembered layouts (and its ancestors theirs).
  FlexStyle& MutableStyle() {
    MarkDirty();
    return style_;
  }
  const FlexLayoutResult& Layout() const { return layout_; }

  FlexNode* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  FlexNode* Child(int i) const { return i >= 0 && i < ChildCount() ? children_[i] : nullptr; }
  // The child must have no parent; index is clamped to 0..ChildCount().
  void InsertChild(FlexNode* child, int index);
  void RemoveChild(FlexNode* child);
  void RemoveAllChildren();

  // The resolved values the scripts read back (defaults where unset).
  float FlexGrow() const;
  float FlexShrink() const;

  void* context = nullptr;

  void MarkDirty();

 private:
  friend class FlexLayouter;
  friend void CalculateLayout(FlexNode* root, float width, float height, FlexDirection direction);

  // What one remembered computation was asked and answered.
  struct Remembered {
    float availWidth, availHeight, ownerWidth, ownerHeight;
    FlexSizing widthSizing, heightSizing;
    FlexDirection direction;
    bool valid = false;
    float width, height;
  };

  FlexStyle style_;
  FlexLayoutResult layout_;
  float unroundedLeft_ = 0, unroundedTop_ = 0, unroundedWidth_ = 0, unroundedHeight_ = 0;
  FlexNode* parent_ = nullptr;
  std::vector<FlexNode*> children_;
  Remembered laidOut_;
  Remembered measured_[2];
  int nextMeasured_ = 0;
  // The parent's working fields for this node during the parent's layout.
  FlexResolvedBox box_;
  float basis_ = 0, mainSize_ = 0, crossSize_ = 0, lineCross_ = 0, target_ = 0;
  bool frozen_ = false, lineStart_ = false;
};

// Lays out the tree from the node: an undefined (NaN) width or height leaves that dimension
// unconstrained unless the node's style fixes it.
void CalculateLayout(FlexNode* root, float width, float height, FlexDirection direction);

}  // namespace bw::flex
