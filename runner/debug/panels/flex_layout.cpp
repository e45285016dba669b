/*
 * Computes flexbox layout for a tree of nodes. CalculateLayout turns the root's size into an Ask;
 * Compute answers an ask from what the node remembers or through Run, which sizes the children,
 * breaks them into lines, shares out free space and recurses. A measuring ask yields only a size,
 * while a performing one also places the subtree. Undefined lengths are NaN. Positions stay
 * fractional and relative to the parent until Round makes whole pixels of them at the end. A
 * change to a node that affects layout has to be followed by MarkDirty, or remembered answers are
 * used again.
 */
#include "runner/debug/panels/flex_layout.h"

#include <algorithm>
#include <cmath>

namespace bw::flex {

namespace {

bool Defined(float v) { return !std::isnan(v); }
// NaN never equals itself, so with a plain comparison an ask that has an undefined length would
// never match a remembered one.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A percentage scales the reference, so 25 percent of 200 is 50. A percentage of an undefined
// reference, like an auto or undefined value, gives NaN, which callers take as "not set".
float Resolve(const FlexValue& v, float reference) {
  if (v.unit == UNIT_POINT) return v.value;
  if (v.unit == UNIT_PERCENT) return Defined(reference) ? v.value * reference * 0.01f : NAN;
  return NAN;
}

// Minimum wins over maximum, as in the flexbox rules; undefined bounds do not apply.
float Clamp(float v, float lo, float hi) {
  // The order makes the minimum win: v 100 with lo 80 and hi 60 is first cut to 60, then raised to
  // 80.
  if (Defined(hi) && v > hi) v = hi;
  if (Defined(lo) && v < lo) v = lo;
  return v;
}

// The order is relied on: opposite edges are two apart, which Opposite and CrossStart use, and the
// values index the four-entry margin, padding and border arrays.
enum Physical : int { P_LEFT, P_TOP, P_RIGHT, P_BOTTOM };

// The style entry that decides a physical edge: the logical edge first, then the physical one,
// then the axis, then all edges.
const FlexValue& PickEdge(const FlexValue* edges, int physical, FlexDirection dir) {
  const bool rtl = dir == DIRECTION_RTL;
  int order[4];
  int n = 0;
  switch (physical) {
    // Start and end swap sides with the text direction, so in a right-to-left node the left edge
    // asks for the end entry first.
    case P_LEFT: order[n++] = rtl ? EDGE_END : EDGE_START; order[n++] = EDGE_LEFT; order[n++] = EDGE_HORIZONTAL; break;
    case P_RIGHT: order[n++] = rtl ? EDGE_START : EDGE_END; order[n++] = EDGE_RIGHT; order[n++] = EDGE_HORIZONTAL; break;
    case P_TOP: order[n++] = EDGE_TOP; order[n++] = EDGE_VERTICAL; break;
    default: order[n++] = EDGE_BOTTOM; order[n++] = EDGE_VERTICAL; break;
  }
  order[n++] = EDGE_ALL;
  for (int i = 0; i < n; ++i)
    if (edges[order[i]].unit != UNIT_UNDEFINED) return edges[order[i]];
  // Nothing was set, so this hands back an undefined entry that resolves to NaN. An auto entry
  // does count as set and stops the search in the loop above.
  return edges[EDGE_ALL];
}

using Box = FlexResolvedBox;

// Percentages are taken of the owner's width for all four edges, top and bottom included, as CSS
// does. An auto margin is flagged and counts as 0 until free space is shared out. Margins may be
// negative; negative padding and borders become 0.
Box ResolveBox(const FlexStyle& s, FlexDirection dir, float ownerWidth) {
  Box b;
  for (int e = 0; e < 4; ++e) {
    const FlexValue& m = PickEdge(s.margin, e, dir);
    b.marginAuto[e] = m.unit == UNIT_AUTO;
    const float mv = Resolve(m, ownerWidth);
    b.margin[e] = Defined(mv) ? mv : 0.0f;
    const float pv = Resolve(PickEdge(s.padding, e, dir), ownerWidth);
    b.padding[e] = Defined(pv) && pv > 0 ? pv : 0.0f;
    const float bv = Resolve(PickEdge(s.border, e, dir), ownerWidth);
    b.border[e] = Defined(bv) && bv > 0 ? bv : 0.0f;
  }
  return b;
}

// A node's own direction wins, then the parent's; with neither set it is left to right, so the
// result is never DIRECTION_INHERIT.
FlexDirection ResolveDirection(const FlexStyle& s, FlexDirection parent) {
  if (s.direction != DIRECTION_INHERIT) return s.direction;
  return parent == DIRECTION_INHERIT ? DIRECTION_LTR : parent;
}

bool IsRow(FlexFlexDirection d) { return d == FLEX_ROW || d == FLEX_ROW_REVERSE; }

// The physical edge where the main axis starts.
int MainStart(FlexFlexDirection d, FlexDirection dir) {
  const bool rtl = dir == DIRECTION_RTL;
  switch (d) {
    case FLEX_ROW: return rtl ? P_RIGHT : P_LEFT;
    case FLEX_ROW_REVERSE: return rtl ? P_LEFT : P_RIGHT;
    case FLEX_COLUMN_REVERSE: return P_BOTTOM;
    default: return P_TOP;
  }
}

// Reversed wrapping moves the start of the cross axis to the opposite edge, so a row's lines stack
// up from the bottom.
int CrossStart(FlexFlexDirection d, FlexDirection dir, FlexWrap wrap) {
  int start = IsRow(d) ? P_TOP : (dir == DIRECTION_RTL ? P_RIGHT : P_LEFT);
  if (wrap == WRAP_REVERSE) start = (start + 2) % 4;
  return start;
}

int Opposite(int edge) { return (edge + 2) % 4; }
// Whether a physical start edge lays out from the far side.
bool FromFarSide(int startEdge) { return startEdge == P_RIGHT || startEdge == P_BOTTOM; }

float ResolvedGap(const FlexStyle& s, int gutter) {
  // There is no reference length here, so a gap given in percent resolves to NaN. The entry for
  // the particular gutter is tried first, then the one for all gutters, and a gap that is unset or
  // negative ends up as 0.
  float g = Resolve(s.gap[gutter], NAN);
  if (!Defined(g)) g = Resolve(s.gap[GUTTER_ALL], NAN);
  return Defined(g) && g > 0 ? g : 0.0f;
}

// A positive flex shorthand without a basis starts the item from 0, so that the main axis is
// shared by the grow factors alone. Auto tells Run to try the item's own size, its aspect ratio
// and lastly its content.
FlexValue ResolvedBasis(const FlexStyle& s) {
  if (s.flexBasis.unit != UNIT_AUTO && s.flexBasis.unit != UNIT_UNDEFINED) return s.flexBasis;
  if (Defined(s.flex) && s.flex > 0) return FlexValue::Point(0);
  return FlexValue::Auto();
}

bool IsInFlow(const FlexNode* n) {
  return n->Style().display != DISPLAY_NONE && n->Style().positionType != POSITION_ABSOLUTE;
}

// How free space along an axis is shared out, for justify-content and align-content alike.
enum class Spread { kStart, kCenter, kEnd, kBetween, kAround, kEvenly };

// Moves the start cursor and widens the space between `count` items (or lines) to share out
// `free`; space that is short centres around and evenly spread content instead.
void SpreadFree(Spread how, float free, int count, float* cursor, float* between) {
  // With 60 free and 3 items, "between" adds 30 to each space; "around" adds 20 and starts 10 in;
  // "evenly" adds 15 and starts 15 in. Centre and end also accept a negative amount, which moves
  // the cursor back before the start edge.
  const float n = static_cast<float>(count);
  switch (how) {
    case Spread::kCenter: *cursor += free / 2; break;
    case Spread::kEnd: *cursor += free; break;
    // A single item, or content that does not fit, stays at the start; the count test also keeps
    // the divisor from being 0.
    case Spread::kBetween: if (free > 0 && count > 1) *between += free / (n - 1); break;
    case Spread::kAround:
      if (free > 0) {
        *between += free / n;
        *cursor += free / n / 2;
      } else {
        *cursor += free / 2;
      }
      break;
    case Spread::kEvenly:
      if (free > 0) {
        *between += free / (n + 1);
        *cursor += free / (n + 1);
      } else {
        *cursor += free / 2;
      }
      break;
    default: break;
  }
}

Spread SpreadOf(FlexJustify j) {
  switch (j) {
    case JUSTIFY_CENTER: return Spread::kCenter;
    case JUSTIFY_FLEX_END: return Spread::kEnd;
    case JUSTIFY_SPACE_BETWEEN: return Spread::kBetween;
    case JUSTIFY_SPACE_AROUND: return Spread::kAround;
    case JUSTIFY_SPACE_EVENLY: return Spread::kEvenly;
    default: return Spread::kStart;
  }
}

Spread SpreadOf(FlexAlign a) {
  switch (a) {
    case ALIGN_CENTER: return Spread::kCenter;
    case ALIGN_FLEX_END: return Spread::kEnd;
    case ALIGN_SPACE_BETWEEN: return Spread::kBetween;
    case ALIGN_SPACE_AROUND: return Spread::kAround;
    case ALIGN_SPACE_EVENLY: return Spread::kEvenly;
    // Stretch lands here as well and would behave like start; Run deals with stretched lines
    // before it calls this.
    default: return Spread::kStart;
  }
}

}  // namespace

float FlexNode::FlexGrow() const {
  if (Defined(style_.flexGrow)) return style_.flexGrow;
  if (Defined(style_.flex) && style_.flex > 0) return style_.flex;
  return 0.0f;
}

// The shorthand's negative half sets the shrink factor, so flex -2 means shrink 2. Without either
// value the factor is 0, unlike the CSS default of 1, and the item keeps its size when space is
// short.
float FlexNode::FlexShrink() const {
  if (Defined(style_.flexShrink)) return style_.flexShrink;
  if (Defined(style_.flex) && style_.flex < 0) return -style_.flex;
  return 0.0f;
}

// Goes up to the root because an ancestor's size may depend on this node's. Remembered answers of
// siblings and children stay, as their inputs have not changed.
void FlexNode::MarkDirty() {
  for (FlexNode* n = this; n != nullptr; n = n->parent_) {
    n->laidOut_.valid = false;
    n->measured_[0].valid = false;
    n->measured_[1].valid = false;
  }
}

// An index out of range is moved to the nearest end. The child is not taken out of a previous
// parent's list, so it has to be detached first.
void FlexNode::InsertChild(FlexNode* child, int index) {
  index = std::clamp(index, 0, ChildCount());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  MarkDirty();
}

// Only unlinks; the child is not deleted. A node that is not a child here is ignored and leaves
// the remembered layouts valid.
void FlexNode::RemoveChild(FlexNode* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  MarkDirty();
}

void FlexNode::RemoveAllChildren() {
  for (FlexNode* c : children_) c->parent_ = nullptr;
  children_.clear();
  MarkDirty();
}

class FlexLayouter {
 public:
  // One sizing question, and also the key under which its answer is remembered. On each axis the
  // sizing says how to read the available length: as the exact size, as an upper limit, or not at
  // all. The owner sizes serve as the reference for percentages.
  struct Ask {
    float availWidth, availHeight;
    FlexSizing widthSizing, heightSizing;
    float ownerWidth, ownerHeight;
    FlexDirection direction;
  };

  // The node's border-box size for the ask; with perform, also lays out its subtree.
  static void Compute(FlexNode* n, const Ask& ask, bool perform, float* outW, float* outH);
  static void Round(FlexNode* n, float parentAbsLeft, float parentAbsTop);
  static void Hide(FlexNode* n);
  static void SetPosition(FlexNode* n, float left, float top) {
    n->unroundedLeft_ = left;
    n->unroundedTop_ = top;
  }

 private:
  static bool Matches(const FlexNode::Remembered& r, const Ask& a) {
    return r.valid && r.widthSizing == a.widthSizing && r.heightSizing == a.heightSizing &&
           Same(r.availWidth, a.availWidth) && Same(r.availHeight, a.availHeight) &&
           Same(r.ownerWidth, a.ownerWidth) && Same(r.ownerHeight, a.ownerHeight) && r.direction == a.direction;
  }
  static void Remember(FlexNode::Remembered* r, const Ask& a, float w, float h) {
    r->availWidth = a.availWidth;
    r->availHeight = a.availHeight;
    r->widthSizing = a.widthSizing;
    r->heightSizing = a.heightSizing;
    r->ownerWidth = a.ownerWidth;
    r->ownerHeight = a.ownerHeight;
    r->direction = a.direction;
    r->width = w;
    r->height = h;
    r->valid = true;
  }
  static void Run(FlexNode* n, const Ask& ask, bool perform, float* outW, float* outH);
  static void LayoutAbsolute(FlexNode* n, FlexNode* c, const Box& box, FlexDirection dir, float width, float height);
};

void FlexLayouter::Hide(FlexNode* n) {
  n->layout_ = FlexLayoutResult{};
  n->unroundedLeft_ = n->unroundedTop_ = n->unroundedWidth_ = n->unroundedHeight_ = 0;
  // The layout has just been zeroed, so a later ask that matched the remembered one would return a
  // size without putting the positions back. Measurements write no positions and can stay.
  n->laidOut_.valid = false;
  for (FlexNode* c : n->children_) Hide(c);
}

// A performed layout can answer either kind of ask, since its positions are still in place. The
// measured answers serve measuring only: taking one for a performing ask would leave the subtree
// unplaced.
void FlexLayouter::Compute(FlexNode* n, const Ask& ask, bool perform, float* outW, float* outH) {
  if (Matches(n->laidOut_, ask)) {
    *outW = n->laidOut_.width;
    *outH = n->laidOut_.height;
    return;
  }
  if (!perform) {
    for (const FlexNode::Remembered& r : n->measured_) {
      if (Matches(r, ask)) {
        *outW = r.width;
        *outH = r.height;
        return;
      }
    }
  }
  Run(n, ask, perform, outW, outH);
  if (perform) {
    Remember(&n->laidOut_, ask, *outW, *outH);
  } else {
    Remember(&n->measured_[n->nextMeasured_], ask, *outW, *outH);
    // Alternating between the two slots keeps the two latest measurements. A child is often asked
    // twice in one layout, once for its base size and once with its final main size, and neither
    // answer then pushes out the other.
    n->nextMeasured_ ^= 1;
  }
}

// Goes over the children in passes: base sizes, then lines with their flexible lengths and cross
// sizes, then the node's own size and, when performing, the placement. Results pass between the
// passes in scratch fields on the children, such as basis_, target_, mainSize_ and crossSize_, so
// the order of the passes matters, and a value is only good until this node runs again.
void FlexLayouter::Run(FlexNode* n, const Ask& ask, bool perform, float* outW, float* outH) {
  const FlexStyle& s = n->style_;
  const FlexDirection dir = ResolveDirection(s, ask.direction);
  const Box box = ResolveBox(s, dir, ask.ownerWidth);
  const float pbW = box.PadBorderH(), pbH = box.PadBorderV();
  // The argument order matters: std::max returns its first argument when that is NaN, so an unset
  // minimum stays NaN and does not bound anything. The floor of padding plus border is applied
  // separately, in ownSize.
  const float minW = std::max(Resolve(s.minWidth, ask.ownerWidth), pbW);
  const float maxW = Resolve(s.maxWidth, ask.ownerWidth);
  const float minH = std::max(Resolve(s.minHeight, ask.ownerHeight), pbH);
  const float maxH = Resolve(s.maxHeight, ask.ownerHeight);

  if (perform) {
    FlexLayoutResult& l = n->layout_;
    for (int e = 0; e < 4; ++e) {
      l.margin[e] = box.margin[e];
      l.padding[e] = box.padding[e];
      l.border[e] = box.border[e];
    }
    l.direction = dir;
    l.hadOverflow = false;
  }

  // The inner space offered, narrowed by the node's own maximum.
  float availW = ask.availWidth, availH = ask.availHeight;
  FlexSizing wm = ask.widthSizing, hm = ask.heightSizing;
  // An exact size was already settled by the parent and is left alone. Otherwise a maximum of 300
  // turns an offer of 500 into "at most 300", so with 10 of padding on each side the children see
  // 280.
  if (wm != SIZING_EXACTLY && Defined(maxW) && (wm == SIZING_UNDEFINED || maxW < availW)) {
    availW = maxW;
    wm = SIZING_AT_MOST;
  }
  if (hm != SIZING_EXACTLY && Defined(maxH) && (hm == SIZING_UNDEFINED || maxH < availH)) {
    availH = maxH;
    hm = SIZING_AT_MOST;
  }
  const float innerW = wm == SIZING_UNDEFINED ? NAN : std::max(0.0f, availW - pbW);
  const float innerH = hm == SIZING_UNDEFINED ? NAN : std::max(0.0f, availH - pbH);

  const bool row = IsRow(s.flexDirection);
  const float mainAvail = row ? innerW : innerH;
  const float crossAvail = row ? innerH : innerW;
  const FlexSizing mainMode = row ? wm : hm;
  const FlexSizing crossMode = row ? hm : wm;
  const float pbMain = row ? pbW : pbH, pbCross = row ? pbH : pbW;
  const float minMainInner = (row ? minW : minH) - pbMain;
  const float maxMainInner = (row ? maxW : maxH) - pbMain;
  const int mainStart = MainStart(s.flexDirection, dir);
  const int crossStart = CrossStart(s.flexDirection, dir, s.flexWrap);
  const int mainEnd = Opposite(mainStart), crossEnd = Opposite(crossStart);
  // In a row, neighbouring items are separated by the column gutter and wrapped lines by the row
  // gutter; in a column it is the other way round.
  const float gapMain = ResolvedGap(s, row ? GUTTER_COLUMN : GUTTER_ROW);
  const float gapCross = ResolvedGap(s, row ? GUTTER_ROW : GUTTER_COLUMN);
  const bool wraps = s.flexWrap != WRAP_NO_WRAP;

  // The child's sizing for a measurement: fixed main, cross offered as room or as a stretch.
  // Resolved once per layout of this node, in the flex base size pass.
  auto childBox = [](const FlexNode* c) -> const Box& { return c->box_; };
  auto mainOf = [&](float w, float h) { return row ? w : h; };
  auto crossOf = [&](float w, float h) { return row ? h : w; };
  auto styleMain = [&](const FlexNode* c) { return Resolve(row ? c->style_.width : c->style_.height, mainAvail); };
  auto styleCross = [&](const FlexNode* c) { return Resolve(row ? c->style_.height : c->style_.width, crossAvail); };
  auto minMain = [&](const FlexNode* c, const Box& cb) {
    return std::max(Resolve(row ? c->style_.minWidth : c->style_.minHeight, mainAvail), row ? cb.PadBorderH() : cb.PadBorderV());
  };
  auto maxMain = [&](const FlexNode* c) { return Resolve(row ? c->style_.maxWidth : c->style_.maxHeight, mainAvail); };
  auto minCross = [&](const FlexNode* c, const Box& cb) {
    return std::max(Resolve(row ? c->style_.minHeight : c->style_.minWidth, crossAvail), row ? cb.PadBorderV() : cb.PadBorderH());
  };
  auto maxCross = [&](const FlexNode* c) { return Resolve(row ? c->style_.maxHeight : c->style_.maxWidth, crossAvail); };
  auto marginsMain = [&](const Box& cb) { return cb.margin[mainStart] + cb.margin[mainEnd]; };
  auto marginsCross = [&](const Box& cb) { return cb.margin[crossStart] + cb.margin[crossEnd]; };
  auto alignOf = [&](const FlexNode* c) { return c->style_.alignSelf == ALIGN_AUTO ? s.alignItems : c->style_.alignSelf; };
  auto measure = [&](FlexNode* c, float mainSize, FlexSizing mainSizing, float crossSize, FlexSizing crossSizing,
                     float* w, float* h) {
    Ask a;
    a.availWidth = row ? mainSize : crossSize;
    a.availHeight = row ? crossSize : mainSize;
    a.widthSizing = row ? mainSizing : crossSizing;
    a.heightSizing = row ? crossSizing : mainSizing;
    a.ownerWidth = innerW;
    a.ownerHeight = innerH;
    a.direction = dir;
    Compute(c, a, false, w, h);
  };
  // The room offered across to a child being measured.
  auto crossOffer = [&](const FlexNode* c, const Box& cb, float* size, FlexSizing* sizing) {
    const float fixed = styleCross(c);
    if (Defined(fixed)) {
      *size = Clamp(fixed, minCross(c, cb), maxCross(c));
      *sizing = SIZING_EXACTLY;
    } else if (Defined(crossAvail)) {
      *size = std::max(0.0f, crossAvail - marginsCross(cb));
      // The stretched size is known this early only if the node's cross size is exact and there is
      // a single line, which then fills it. In other cases the child is measured with the room as
      // a limit, and the placement pass stretches it once the line's size is known.
      const bool stretched = crossMode == SIZING_EXACTLY && !wraps && alignOf(c) == ALIGN_STRETCH &&
                             !cb.marginAuto[crossStart] && !cb.marginAuto[crossEnd];
      *sizing = stretched ? SIZING_EXACTLY : SIZING_AT_MOST;
    } else {
      *size = NAN;
      *sizing = SIZING_UNDEFINED;
    }
  };

  // Flex base sizes.
  bool anyInFlow = false;
  for (FlexNode* c : n->children_) {
    if (c->style_.display == DISPLAY_NONE) {
      // Only when performing, so that a mere measurement does not wipe positions from an earlier
      // layout.
      if (perform) Hide(c);
      continue;
    }
    if (c->style_.positionType == POSITION_ABSOLUTE) continue;
    anyInFlow = true;
    c->box_ = ResolveBox(c->style_, ResolveDirection(c->style_, dir), innerW);
    const Box& cb = c->box_;
    const float pbCMain = row ? cb.PadBorderH() : cb.PadBorderV();
    // The base size comes from the first source that gives one: flex basis, size along the main
    // axis, aspect ratio with a fixed cross size, and last a measurement of the content.
    float basis = Resolve(ResolvedBasis(c->style_), mainAvail);
    if (!Defined(basis)) basis = styleMain(c);
    // The ratio is width over height: with a ratio of 2, a row item 50 high gets a base width of
    // 100, and a column item 50 wide a base height of 25.
    if (!Defined(basis) && Defined(c->style_.aspectRatio) && c->style_.aspectRatio > 0) {
      const float cross = styleCross(c);
      if (Defined(cross)) basis = row ? cross * c->style_.aspectRatio : cross / c->style_.aspectRatio;
    }
    if (!Defined(basis)) {
      float crossSize, w, h;
      FlexSizing crossSizing;
      crossOffer(c, cb, &crossSize, &crossSizing);
      // The main axis is left open, so the answer is the size the child's content wants.
      measure(c, NAN, SIZING_UNDEFINED, crossSize, crossSizing, &w, &h);
      basis = mainOf(w, h);
    }
    c->basis_ = std::max(basis, pbCMain);
  }

  // Lines, and within each line the resolved flexible lengths and the line's cross size.
  float maxLineMain = 0, totalCross = 0;
  int lineCount = 0;
  const int count = n->ChildCount();
  for (int i = 0; i < count;) {
    while (i < count && !IsInFlow(n->children_[i])) ++i;
    if (i >= count) break;
    const int first = i;
    float consumed = 0;
    int items = 0;
    for (; i < count; ++i) {
      FlexNode* c = n->children_[i];
      if (!IsInFlow(c)) continue;
      const Box& cb = childBox(c);
      const float outer = Clamp(c->basis_, minMain(c, cb), maxMain(c)) + marginsMain(cb);
      const float add = (items > 0 ? gapMain : 0.0f) + outer;
      // With 200 available, a gap of 10 and items of 90, two items use 190 and the third would
      // reach 290, so it starts a new line. The first item is accepted whatever its size, so each
      // line holds one at least and the loop moves on. The small tolerance keeps rounding noise
      // from breaking a line that fits exactly.
      if (wraps && items > 0 && mainMode != SIZING_UNDEFINED && consumed + add > mainAvail + 0.001f) break;
      consumed += add;
      ++items;
    }
    const int last = i;
    // The breaks are marked on the children so that the placement pass can find the same lines
    // again; the first item of a line also carries the line's cross size.
    n->children_[first]->lineStart_ = true;
    for (int k = first + 1; k < last; ++k) n->children_[k]->lineStart_ = false;

    float avail;
    // A node sized by its content offers a line just the length its items use, so there is nothing
    // to share out unless the node's own minimum or maximum changes that length.
    if (mainMode == SIZING_EXACTLY) avail = mainAvail;
    else if (mainMode == SIZING_AT_MOST) avail = std::min(consumed, mainAvail);
    else avail = consumed;
    avail = Clamp(avail, minMainInner, maxMainInner);

    const float gaps = gapMain * static_cast<float>(items - 1);
    float sumBase = gaps;
    for (int k = first; k < last; ++k) {
      FlexNode* c = n->children_[k];
      if (IsInFlow(c)) sumBase += c->basis_ + marginsMain(childBox(c));
    }
    // Decided once for the whole line: its items either all grow or all shrink, and the choice
    // stays the same through the rounds below.
    const bool growing = sumBase < avail;
    float initialFree = avail - gaps;
    for (int k = first; k < last; ++k) {
      FlexNode* c = n->children_[k];
      if (!IsInFlow(c)) continue;
      const Box& cb = childBox(c);
      const float hypo = Clamp(c->basis_, minMain(c, cb), maxMain(c));
      const float factor = growing ? c->FlexGrow() : c->FlexShrink();
      // Some items are settled before any sharing: those without a factor, and those whose limits
      // already push against the line's direction. In a growing line, an item with base 100 and
      // maximum 80 is fixed at 80.
      c->frozen_ = factor <= 0 || (growing && c->basis_ > hypo) || (!growing && c->basis_ < hypo);
      c->target_ = c->frozen_ ? hypo : c->basis_;
      initialFree -= c->target_ + marginsMain(cb);
    }
    // Each round shares the space among the open items and then freezes those that hit a limit. A
    // round freezes at least one item, or all of them if no limit was hit, so one round more than
    // there are items is enough.
    for (int round = 0; round <= items; ++round) {
      float free = avail - gaps, sumFactors = 0, sumScaled = 0;
      bool anyOpen = false;
      for (int k = first; k < last; ++k) {
        FlexNode* c = n->children_[k];
        if (!IsInFlow(c)) continue;
        free -= (c->frozen_ ? c->target_ : c->basis_) + marginsMain(childBox(c));
        if (c->frozen_) continue;
        anyOpen = true;
        sumFactors += growing ? c->FlexGrow() : c->FlexShrink();
        sumScaled += c->FlexShrink() * c->basis_;
      }
      if (!anyOpen) break;
      // Factors that add up to less than 1 take just that fraction of the space: a lone item with
      // grow 0.5 and 100 free gets 50.
      if (sumFactors < 1 && std::fabs(initialFree * sumFactors) < std::fabs(free)) free = initialFree * sumFactors;
      float violation = 0;
      for (int k = first; k < last; ++k) {
        FlexNode* c = n->children_[k];
        if (!IsInFlow(c) || c->frozen_) continue;
        float t = c->basis_;
        // Growth is split by factor alone, shrinking by factor times base size, so that large
        // items give up more. With bases 300 and 100, both with shrink 1, and 100 too little, the
        // items lose 75 and 25.
        if (growing && sumFactors > 0) t += free * c->FlexGrow() / sumFactors;
        else if (!growing && sumScaled > 0) t += free * c->FlexShrink() * c->basis_ / sumScaled;
        const Box& cb = childBox(c);
        const float clamped = std::max(Clamp(t, minMain(c, cb), maxMain(c)), 0.0f);
        c->target_ = clamped;
        c->crossSize_ = clamped - t;  // the violation, kept until the freeze below
        violation += clamped - t;
      }
      for (int k = first; k < last; ++k) {
        FlexNode* c = n->children_[k];
        if (!IsInFlow(c) || c->frozen_) continue;
        const float v = c->crossSize_;
        // Freezes only the side that dominates. Take two items with base 0 and grow 1 in 300, one
        // with maximum 50: both aim for 150, the limited one falls short by 100 and is frozen at
        // 50, and the next round gives the other 250.
        if (violation == 0 || (violation > 0 && v > 0) || (violation < 0 && v < 0)) c->frozen_ = true;
      }
    }

    float lineMain = gaps, lineCross = 0;
    for (int k = first; k < last; ++k) {
      FlexNode* c = n->children_[k];
      if (!IsInFlow(c)) continue;
      const Box& cb = childBox(c);
      c->mainSize_ = c->target_;
      lineMain += c->mainSize_ + marginsMain(cb);
      float cross = styleCross(c);
      if (!Defined(cross) && Defined(c->style_.aspectRatio) && c->style_.aspectRatio > 0)
        cross = row ? c->mainSize_ / c->style_.aspectRatio : c->mainSize_ * c->style_.aspectRatio;
      if (Defined(cross)) {
        cross = Clamp(cross, minCross(c, cb), maxCross(c));
      } else {
        float crossSize, w, h;
        FlexSizing crossSizing;
        crossOffer(c, cb, &crossSize, &crossSizing);
        // Measured again now that the main size is final, because content that wraps may need a
        // different cross size at this width than it did at its base size.
        measure(c, c->mainSize_, SIZING_EXACTLY, crossSize, crossSizing, &w, &h);
        cross = crossOf(w, h);
      }
      c->crossSize_ = cross;
      lineCross = std::max(lineCross, cross + marginsCross(cb));
    }
    n->children_[first]->lineCross_ = lineCross;
    maxLineMain = std::max(maxLineMain, lineMain);
    totalCross += lineCross;
    ++lineCount;
  }
  if (lineCount > 1) totalCross += gapCross * static_cast<float>(lineCount - 1);

  // The node's own size.
  auto ownSize = [](FlexSizing sizing, float avail, float content, float pb, float lo, float hi) {
    if (sizing == SIZING_EXACTLY) return std::max(avail, pb);
    float size = content + pb;
    if (sizing == SIZING_AT_MOST) size = std::min(size, avail);
    return std::max(Clamp(size, lo, hi), pb);
  };
  const float contentMain = anyInFlow ? maxLineMain : 0.0f;
  const float contentCross = anyInFlow ? totalCross : 0.0f;
  const float width = ownSize(wm, availW, row ? contentMain : contentCross, pbW, minW, maxW);
  const float height = ownSize(hm, availH, row ? contentCross : contentMain, pbH, minH, maxH);
  *outW = width;
  *outH = height;
  // A measurement ends here. So far the children have received only scratch values, so positions
  // from an earlier layout are still intact.
  if (!perform) return;

  const float mainSize = row ? width : height, crossSizeOwn = row ? height : width;
  const float innerMain = mainSize - pbMain, innerCross = crossSizeOwn - pbCross;
  const float finalInnerW = width - pbW, finalInnerH = height - pbH;

  // Lines across the node.
  if (!wraps && lineCount == 1) {
    for (FlexNode* c : n->children_)
      if (IsInFlow(c)) {
        // A node that does not wrap has one line as deep as its whole inner cross size, so
        // alignment works against the node and not just against its tallest item. The first item
        // in flow carries the value, hence the break.
        c->lineCross_ = innerCross;
        break;
      }
  }
  float freeCross = innerCross - totalCross;
  float crossCursor = box.PadBorder(crossStart), lineBetween = gapCross, lineExtra = 0;
  if (wraps && lineCount > 0) {
    if (s.alignContent == ALIGN_STRETCH) {
      // Stretched lines share the spare room equally: 60 left over for 3 lines makes each of them
      // 20 deeper.
      if (freeCross > 0) lineExtra = freeCross / static_cast<float>(lineCount);
    } else {
      SpreadFree(SpreadOf(s.alignContent), freeCross, lineCount, &crossCursor, &lineBetween);
    }
  }
  if (freeCross < 0 && anyInFlow) n->layout_.hadOverflow = true;

  for (int i = 0; i < count;) {
    while (i < count && !IsInFlow(n->children_[i])) ++i;
    if (i >= count) break;
    // Steps past the first item before searching, as its own mark would end the search at once.
    // Children out of flow may hold an old mark, so the loop tests for flow as well.
    const int first = i++;
    while (i < count && !(IsInFlow(n->children_[i]) && n->children_[i]->lineStart_)) ++i;
    const int last = i;
    const float lineCross = n->children_[first]->lineCross_ + lineExtra;

    // Along the main axis: auto margins take the free space first, else the justification.
    float used = 0;
    int items = 0, autoMargins = 0;
    for (int k = first; k < last; ++k) {
      FlexNode* c = n->children_[k];
      if (!IsInFlow(c)) continue;
      const Box& cb = childBox(c);
      used += c->mainSize_ + marginsMain(cb);
      autoMargins += (cb.marginAuto[mainStart] ? 1 : 0) + (cb.marginAuto[mainEnd] ? 1 : 0);
      ++items;
    }
    const float free = innerMain - used - gapMain * static_cast<float>(items - 1);
    if (free < 0) n->layout_.hadOverflow = true;
    float cursor = box.PadBorder(mainStart), between = gapMain, perAuto = 0;
    if (autoMargins > 0) {
      // Auto margins use up the free space before the justification sees it: 90 free and three
      // auto margins make 30 each. If the content overflows they get 0, so they never pull items
      // together.
      perAuto = std::max(free, 0.0f) / static_cast<float>(autoMargins);
    } else {
      SpreadFree(SpreadOf(s.justifyContent), free, items, &cursor, &between);
    }

    for (int k = first; k < last; ++k) {
      FlexNode* c = n->children_[k];
      if (!IsInFlow(c)) continue;
      const Box& cb = childBox(c);
      cursor += cb.margin[mainStart] + (cb.marginAuto[mainStart] ? perAuto : 0);
      const float mainPos = cursor;
      cursor += c->mainSize_ + cb.margin[mainEnd] + (cb.marginAuto[mainEnd] ? perAuto : 0) + between;

      // Across: stretch, auto margins, then the alignment within the line.
      const FlexAlign align = alignOf(c);
      const bool autoS = cb.marginAuto[crossStart], autoE = cb.marginAuto[crossEnd];
      float cross = c->crossSize_;
      // Replaces the measured cross size with the line's, less the margins and within the child's
      // limits. A child with its own cross size or an auto margin across keeps the size it has.
      if (align == ALIGN_STRETCH && !Defined(styleCross(c)) && !autoS && !autoE)
        cross = Clamp(lineCross - marginsCross(cb), minCross(c, cb), maxCross(c));
      const float crossFree = lineCross - cross - marginsCross(cb);
      float offset = 0;
      // Two auto margins centre the item and a single one at the start pushes it to the end, but
      // neither moves it when it is larger than the line. End and centre alignment do let such an
      // item stick out past the start edge.
      if (autoS && autoE) offset = std::max(crossFree, 0.0f) / 2;
      else if (autoS) offset = std::max(crossFree, 0.0f);
      else if (autoE) offset = 0;
      else if (align == ALIGN_FLEX_END) offset = crossFree;
      else if (align == ALIGN_CENTER) offset = crossFree / 2;
      const float crossPos = crossCursor + cb.margin[crossStart] + offset;

      Ask a;
      a.availWidth = row ? c->mainSize_ : cross;
      a.availHeight = row ? cross : c->mainSize_;
      // Both axes are already decided, so the child must take these sizes; only its own padding
      // and border can make it larger.
      a.widthSizing = a.heightSizing = SIZING_EXACTLY;
      a.ownerWidth = finalInnerW;
      a.ownerHeight = finalInnerH;
      a.direction = dir;
      float w, h;
      Compute(c, a, true, &w, &h);
      // Sizes and positions are stored by the parent, so they are renewed even when Compute
      // answered from memory and did not run.
      c->unroundedWidth_ = w;
      c->unroundedHeight_ = h;
      const float mainExtent = row ? w : h, crossExtent = row ? h : w;
      // The cursor counts from the start edge, so a start at the right or bottom is mirrored: in a
      // node 200 wide, an item 50 wide at 10 from the right gets a left of 200 - 10 - 50 = 140.
      const float mainPhys = FromFarSide(mainStart) ? mainSize - mainPos - mainExtent : mainPos;
      const float crossPhys = FromFarSide(crossStart) ? crossSizeOwn - crossPos - crossExtent : crossPos;
      float left = row ? mainPhys : crossPhys;
      float top = row ? crossPhys : mainPhys;
      if (c->style_.positionType == POSITION_RELATIVE) {
        const FlexDirection cdir = ResolveDirection(c->style_, dir);
        // Insets shift the child after the cursor has moved on, so its neighbours stay where they
        // were. Left wins over right and top over bottom when both are set.
        const float l = Resolve(PickEdge(c->style_.position, P_LEFT, cdir), finalInnerW);
        const float r = Resolve(PickEdge(c->style_.position, P_RIGHT, cdir), finalInnerW);
        const float t = Resolve(PickEdge(c->style_.position, P_TOP, cdir), finalInnerH);
        const float b = Resolve(PickEdge(c->style_.position, P_BOTTOM, cdir), finalInnerH);
        if (Defined(l)) left += l;
        else if (Defined(r)) left -= r;
        if (Defined(t)) top += t;
        else if (Defined(b)) top -= b;
      }
      SetPosition(c, left, top);
    }
    crossCursor += lineCross + lineBetween;
  }

  // Done last, because these children are placed against the node's final size and take no part in
  // its lines.
  for (FlexNode* c : n->children_)
    if (c->style_.display != DISPLAY_NONE && c->style_.positionType == POSITION_ABSOLUTE)
      LayoutAbsolute(n, c, box, dir, width, height);
}

// An absolutely positioned child: sized and placed against the node's padding box; an axis with
// neither inset takes the place a lone flex item would have there.
void FlexLayouter::LayoutAbsolute(FlexNode* n, FlexNode* c, const Box& box, FlexDirection dir, float width,
                                  float height) {
  const FlexStyle& s = n->style_;
  const FlexStyle& cs = c->style_;
  const FlexDirection cdir = ResolveDirection(cs, dir);
  // The padding box is the node without its borders, and all the child's percentages refer to it.
  const float padW = width - box.border[P_LEFT] - box.border[P_RIGHT];
  const float padH = height - box.border[P_TOP] - box.border[P_BOTTOM];
  const Box cb = ResolveBox(cs, cdir, padW);
  const float l = Resolve(PickEdge(cs.position, P_LEFT, cdir), padW);
  const float r = Resolve(PickEdge(cs.position, P_RIGHT, cdir), padW);
  const float t = Resolve(PickEdge(cs.position, P_TOP, cdir), padH);
  const float b = Resolve(PickEdge(cs.position, P_BOTTOM, cdir), padH);
  const float pbW = cb.PadBorderH(), pbH = cb.PadBorderV();
  const float minW = std::max(Resolve(cs.minWidth, padW), pbW), maxW = Resolve(cs.maxWidth, padW);
  const float minH = std::max(Resolve(cs.minHeight, padH), pbH), maxH = Resolve(cs.maxHeight, padH);

  float w = Resolve(cs.width, padW), h = Resolve(cs.height, padH);
  // Two opposite insets define a missing size: in a box 200 wide, left 10 and right 30 leave 160
  // before margins. An explicit width takes precedence.
  if (!Defined(w) && Defined(l) && Defined(r)) w = padW - l - r - cb.margin[P_LEFT] - cb.margin[P_RIGHT];
  if (!Defined(h) && Defined(t) && Defined(b)) h = padH - t - b - cb.margin[P_TOP] - cb.margin[P_BOTTOM];
  const float ratio = cs.aspectRatio;
  if (Defined(ratio) && ratio > 0) {
    if (Defined(w) && !Defined(h)) h = w / ratio;
    else if (Defined(h) && !Defined(w)) w = h * ratio;
  }
  Ask a;
  a.ownerWidth = padW;
  a.ownerHeight = padH;
  a.direction = dir;
  // Only a missing axis is measured; a known one is passed as exact so that the content adapts to
  // it. The limits are applied afterwards, and the final Compute then lays the child out at the
  // bounded size.
  if (!Defined(w) || !Defined(h)) {
    a.availWidth = w;
    a.availHeight = h;
    a.widthSizing = Defined(w) ? SIZING_EXACTLY : SIZING_UNDEFINED;
    a.heightSizing = Defined(h) ? SIZING_EXACTLY : SIZING_UNDEFINED;
    float mw, mh;
    Compute(c, a, false, &mw, &mh);
    if (!Defined(w)) w = mw;
    if (!Defined(h)) h = mh;
  }
  w = std::max(Clamp(w, minW, maxW), pbW);
  h = std::max(Clamp(h, minH, maxH), pbH);
  a.availWidth = w;
  a.availHeight = h;
  a.widthSizing = a.heightSizing = SIZING_EXACTLY;
  float fw, fh;
  Compute(c, a, true, &fw, &fh);
  c->unroundedWidth_ = fw;
  c->unroundedHeight_ = fh;

  // The place without insets: the justification along the main axis, the alignment across.
  const bool row = IsRow(s.flexDirection);
  auto staticPos = [&](bool horizontal) {
    // True for the horizontal axis of a row and the vertical axis of a column. On the main axis
    // only centre and end move the child; the spacing modes leave a lone child at the start.
    const bool isMain = horizontal == row;
    const int start = isMain ? MainStart(s.flexDirection, dir) : CrossStart(s.flexDirection, dir, s.flexWrap);
    const int end = Opposite(start);
    const float size = horizontal ? width : height;
    const float extent = horizontal ? fw : fh;
    const float room = size - box.PadBorder(start) - box.PadBorder(end) - extent - cb.margin[start] - cb.margin[end];
    float offset = 0;
    if (isMain) {
      if (s.justifyContent == JUSTIFY_CENTER) offset = room / 2;
      else if (s.justifyContent == JUSTIFY_FLEX_END) offset = room;
    } else {
      const FlexAlign align = cs.alignSelf == ALIGN_AUTO ? s.alignItems : cs.alignSelf;
      if (align == ALIGN_CENTER) offset = room / 2;
      else if (align == ALIGN_FLEX_END) offset = room;
    }
    const float pos = box.PadBorder(start) + cb.margin[start] + offset;
    return FromFarSide(start) ? size - pos - extent : pos;
  };
  float left, top;
  // Insets count from the inner side of the border. When both sides are set left and top decide
  // the place, while right and bottom matter only for the size worked out above.
  if (Defined(l)) left = box.border[P_LEFT] + l + cb.margin[P_LEFT];
  else if (Defined(r)) left = width - box.border[P_RIGHT] - r - cb.margin[P_RIGHT] - fw;
  else left = staticPos(true);
  if (Defined(t)) top = box.border[P_TOP] + t + cb.margin[P_TOP];
  else if (Defined(b)) top = height - box.border[P_BOTTOM] - b - cb.margin[P_BOTTOM] - fh;
  else top = staticPos(false);
  SetPosition(c, left, top);
}

// Whole pixels: positions rounded as given, sizes as the distance between rounded absolute edges,
// so that neighbours never gap or overlap.
void FlexLayouter::Round(FlexNode* n, float parentAbsLeft, float parentAbsTop) {
  const float absLeft = parentAbsLeft + n->unroundedLeft_;
  const float absTop = parentAbsTop + n->unroundedTop_;
  n->layout_.left = std::round(n->unroundedLeft_);
  n->layout_.top = std::round(n->unroundedTop_);
  // Three children of 33.33 in a node 100 wide have edges at 33, 67 and 100, so their widths
  // become 33, 34 and 33 and add up exactly. The recursion passes the fractional positions on, so
  // rounding errors do not pile up with depth.
  n->layout_.width = std::round(absLeft + n->unroundedWidth_) - std::round(absLeft);
  n->layout_.height = std::round(absTop + n->unroundedHeight_) - std::round(absTop);
  for (FlexNode* c : n->children_)
    if (c->style_.display != DISPLAY_NONE) Round(c, absLeft, absTop);
}

// The entry point for a whole tree. An undefined width or height means the root is sized by its
// content on that axis. The nodes hold usable pixel values only once the final Round has run.
void CalculateLayout(FlexNode* root, float width, float height, FlexDirection direction) {
  const FlexStyle& s = root->Style();
  const FlexDirection dir = ResolveDirection(s, direction);
  const Box box = ResolveBox(s, dir, width);
  FlexLayouter::Ask a;
  a.ownerWidth = width;
  a.ownerHeight = height;
  a.direction = direction;
  const float w = Resolve(s.width, width), h = Resolve(s.height, height);
  if (Defined(w)) {
    a.availWidth = w;
    a.widthSizing = SIZING_EXACTLY;
  } else {
    // An undefined width stays NaN through the subtraction, which agrees with the undefined sizing
    // chosen on the next line.
    a.availWidth = width - box.margin[P_LEFT] - box.margin[P_RIGHT];
    a.widthSizing = Defined(width) ? SIZING_EXACTLY : SIZING_UNDEFINED;
  }
  if (Defined(h)) {
    a.availHeight = h;
    a.heightSizing = SIZING_EXACTLY;
  } else {
    a.availHeight = height - box.margin[P_TOP] - box.margin[P_BOTTOM];
    a.heightSizing = Defined(height) ? SIZING_EXACTLY : SIZING_UNDEFINED;
  }
  if (s.display == DISPLAY_NONE) {
    FlexLayouter::Hide(root);
    return;
  }
  float outW, outH;
  FlexLayouter::Compute(root, a, true, &outW, &outH);
  // A root's exact size still honours its own bounds.
  const float pbW = box.PadBorderH(), pbH = box.PadBorderV();
  const float fw = Defined(w) ? outW : std::max(Clamp(outW, Resolve(s.minWidth, width), Resolve(s.maxWidth, width)), pbW);
  const float fh = Defined(h) ? outH : std::max(Clamp(outH, Resolve(s.minHeight, height), Resolve(s.maxHeight, height)), pbH);
  // Laid out again only if a limit changed the result: a root offered 800 with a maximum of 600 is
  // first computed at 800, then at 600, and the second pass overwrites the children's places.
  if (fw != outW || fh != outH) {
    a.availWidth = fw;
    a.availHeight = fh;
    a.widthSizing = a.heightSizing = SIZING_EXACTLY;
    FlexLayouter::Compute(root, a, true, &outW, &outH);
  }
  root->unroundedWidth_ = outW;
  root->unroundedHeight_ = outH;
  // The root has no parent to place it, so its own left and top margins become its position.
  FlexLayouter::SetPosition(root, box.margin[P_LEFT], box.margin[P_TOP]);
  FlexLayouter::Round(root, 0, 0);
}

}  // namespace bw::flex
