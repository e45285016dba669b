/*
 * Checks the flex layout engine by building small node trees, running CalculateLayout on them and
 * comparing the resulting rectangles. A table of cases runs through Tree, CalculateLayout and
 * ExpectRects, with expected numbers worked out by hand. Separate tests cover a root sized by its
 * content, a second layout after style or child changes, and the resolved edges in the result. The
 * last part draws seeded random trees in pairs and requires a changed, laid-out-again tree to
 * match its twin that was laid out once. Nodes are linked by plain pointers, so each test keeps
 * them alive itself while layouts run.
 */
#include "runner/debug/panels/flex_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bw::flex_layout_test {

using namespace bw::flex;

using Styler = std::function<void(FlexStyle&)>;

// Expected box of one child, measured from the root's left and top edges in both text directions.
// In the right-to-left row case a 50 wide first child of a 300 wide root is therefore written as
// left 250.
struct Rect {
  float left, top, width, height;
};

// A root with leaf children, owned for the length of a test.
struct Tree {
  std::unique_ptr<FlexNode> root = std::make_unique<FlexNode>();
  // Owns the children; the root is only given their plain pointers. The nodes sit on the heap, so
  // those pointers stay good when this vector grows.
  std::vector<std::unique_ptr<FlexNode>> kids;

  Tree(const Styler& rootStyle, const std::vector<Styler>& kidStyles) {
    rootStyle(root->MutableStyle());
    for (const Styler& s : kidStyles) {
      kids.push_back(std::make_unique<FlexNode>());
      s(kids.back()->MutableStyle());
      // Inserting at the current child count appends, so kids[i] is also child i of the root,
      // which ExpectRects relies on when it pairs children with rectangles.
      root->InsertChild(kids.back().get(), root->ChildCount());
    }
  }
};

// Builds a styler for a fixed size. NAN for either side leaves that side at its default, which the
// stretch and aspect ratio cases need, and more runs last so it can add to or override the size.
// Everything is captured by value, so the styler may outlive the arguments.
Styler Size(float w, float h, Styler more = [](FlexStyle&) {}) {
  return [=](FlexStyle& s) {
    if (!std::isnan(w)) s.width = FlexValue::Point(w);
    if (!std::isnan(h)) s.height = FlexValue::Point(h);
    more(s);
  };
}

// Sets the row direction before running more. The default direction is column, so a case that
// doesn't go through here or set a direction itself lays out downwards.
Styler Row(Styler more = [](FlexStyle&) {}) {
  return [=](FlexStyle& s) {
    s.flexDirection = FLEX_ROW;
    more(s);
  };
}

void ExpectRects(const Tree& t, const std::vector<Rect>& want, const std::string& name) {
  // A fatal assertion leaves only this function, so a wrong count stops the indexing below from
  // running past either vector while the calling loop still goes on to its next case.
  ASSERT_EQ(want.size(), t.kids.size()) << name;
  for (size_t i = 0; i < want.size(); ++i) {
    const FlexLayoutResult& l = t.kids[i]->Layout();
    // Floats are compared exactly, which works because the expected edges and sizes are whole
    // numbers. A case with a fractional result would need a different comparison or a rounded
    // expectation.
    EXPECT_EQ(l.left, want[i].left) << name << " child " << i << " left";
    EXPECT_EQ(l.top, want[i].top) << name << " child " << i << " top";
    // Three equal growers in a width of 100 have edges near 33.3 and 66.7, which become 33 and 67.
    // The widths are then 33, 34 and 33, so rounding opens no gap and the sum stays 100.
    EXPECT_EQ(l.width, want[i].width) << name << " child " << i << " width";
    EXPECT_EQ(l.height, want[i].height) << name << " child " << i << " height";
  }
}

// One row of the table: stylers for the root and its children, the size and direction handed to
// CalculateLayout, and one rectangle for each child in child order.
struct Case {
  const char* name;
  Styler root;
  std::vector<Styler> kids;
  float width, height;
  FlexDirection direction;
  std::vector<Rect> want;
};

const Styler kNone = [](FlexStyle&) {};
const Styler kWrapRow = Row([](FlexStyle& s) { s.flexWrap = WRAP_WRAP; });

Styler Justify(FlexJustify j) { return Row([=](FlexStyle& s) { s.justifyContent = j; }); }
Styler AlignItems(FlexAlign a) { return Row([=](FlexStyle& s) { s.alignItems = a; }); }
// Wrapping is switched on together with the alignment because these cases are about how several
// lines share the cross axis.
Styler AlignContent(FlexAlign a) {
  return Row([=](FlexStyle& s) {
    s.flexWrap = WRAP_WRAP;
    s.alignContent = a;
  });
}

// Runs every row of the table on its own tree. The shared child lists below have sizes that leave
// easy remainders, so an expected position can be checked by hand from the free space alone.
TEST(FlexLayout, HandComputedRectangles) {
  // Together 150 wide, so a 300 wide row has 150 free: centring starts at 75 and space-evenly
  // makes three gaps of 50. Space-around uses 350 instead, where 200 free gives each child 100,
  // half on either side, so the lefts are 50 and 50 + 50 + 50 + 50 = 200.
  const std::vector<Styler> twoKids = {Size(50, 20), Size(100, 30)};
  // The same sums turned downwards: 150 of 300 used in height. Column-reverse counts from the
  // bottom, so the first child's top is 300 - 50 = 250 and the second's is 250 - 100 = 150.
  const std::vector<Styler> colKids = {Size(20, 50), Size(30, 100)};
  const std::vector<Styler> threeSmall = {Size(40, 10), Size(40, 10), Size(40, 10)};
  // Without a height the children can show the stretched lines: two lines share a height of 100,
  // so each line and each child in it becomes 50 tall.
  const std::vector<Styler> threeAuto = {Size(40, NAN), Size(40, NAN), Size(40, NAN)};
  // Column order follows Case. Cases that grow or shrink divide the difference between the root's
  // width and the sum of the bases: at 250 wide, two children of 50 leave 150, which factors 1 and
  // 2 split into 50 and 100, giving widths of 100 and 150.
  const Case cases[] = {
      {"row", Row(), twoKids, 300, 100, DIRECTION_LTR, {{0, 0, 50, 20}, {50, 0, 100, 30}}},
      {"row-reverse", [](FlexStyle& s) { s.flexDirection = FLEX_ROW_REVERSE; }, twoKids, 300, 100, DIRECTION_LTR,
       {{250, 0, 50, 20}, {150, 0, 100, 30}}},
      {"column", kNone, colKids, 100, 300, DIRECTION_LTR, {{0, 0, 20, 50}, {0, 50, 30, 100}}},
      {"column-reverse", [](FlexStyle& s) { s.flexDirection = FLEX_COLUMN_REVERSE; }, colKids, 100, 300,
       DIRECTION_LTR, {{0, 250, 20, 50}, {0, 150, 30, 100}}},
      {"rtl row", Row(), twoKids, 300, 100, DIRECTION_RTL, {{250, 0, 50, 20}, {150, 0, 100, 30}}},
      {"rtl row-reverse", [](FlexStyle& s) { s.flexDirection = FLEX_ROW_REVERSE; }, twoKids, 300, 100,
       DIRECTION_RTL, {{0, 0, 50, 20}, {50, 0, 100, 30}}},
      {"rtl column aligns to the right", [](FlexStyle& s) { s.alignItems = ALIGN_FLEX_START; }, colKids, 100, 300,
       DIRECTION_RTL, {{80, 0, 20, 50}, {70, 50, 30, 100}}},
      {"rtl margin start", Row(), {Size(50, 20, [](FlexStyle& s) { s.margin[EDGE_START] = FlexValue::Point(10); })},
       300, 100, DIRECTION_RTL, {{240, 0, 50, 20}}},
      {"justify center", Justify(JUSTIFY_CENTER), twoKids, 300, 100, DIRECTION_LTR, {{75, 0, 50, 20}, {125, 0, 100, 30}}},
      {"justify flex-end", Justify(JUSTIFY_FLEX_END), twoKids, 300, 100, DIRECTION_LTR,
       {{150, 0, 50, 20}, {200, 0, 100, 30}}},
      {"justify space-between", Justify(JUSTIFY_SPACE_BETWEEN), twoKids, 300, 100, DIRECTION_LTR,
       {{0, 0, 50, 20}, {200, 0, 100, 30}}},
      {"justify space-around", Justify(JUSTIFY_SPACE_AROUND), twoKids, 350, 100, DIRECTION_LTR,
       {{50, 0, 50, 20}, {200, 0, 100, 30}}},
      {"justify space-evenly", Justify(JUSTIFY_SPACE_EVENLY), twoKids, 300, 100, DIRECTION_LTR,
       {{50, 0, 50, 20}, {150, 0, 100, 30}}},
      {"justify space-around overflowing centres", Justify(JUSTIFY_SPACE_AROUND), {Size(120, 10), Size(120, 10)},
       200, 100, DIRECTION_LTR, {{-20, 0, 120, 10}, {100, 0, 120, 10}}},
      {"align flex-start", AlignItems(ALIGN_FLEX_START), {Size(50, 20), Size(50, NAN)}, 300, 100, DIRECTION_LTR,
       {{0, 0, 50, 20}, {50, 0, 50, 0}}},
      {"align center", AlignItems(ALIGN_CENTER), {Size(50, 20)}, 300, 100, DIRECTION_LTR, {{0, 40, 50, 20}}},
      {"align flex-end", AlignItems(ALIGN_FLEX_END), {Size(50, 20)}, 300, 100, DIRECTION_LTR, {{0, 80, 50, 20}}},
      {"align stretch", Row(), {Size(50, NAN), Size(50, 20)}, 300, 100, DIRECTION_LTR,
       {{0, 0, 50, 100}, {50, 0, 50, 20}}},
      {"align self over items", AlignItems(ALIGN_FLEX_START),
       {Size(50, 20, [](FlexStyle& s) { s.alignSelf = ALIGN_FLEX_END; })}, 300, 100, DIRECTION_LTR,
       {{0, 80, 50, 20}}},
      {"wrap", kWrapRow, threeSmall, 100, 100, DIRECTION_LTR, {{0, 0, 40, 10}, {40, 0, 40, 10}, {0, 10, 40, 10}}},
      {"wrap-reverse", Row([](FlexStyle& s) { s.flexWrap = WRAP_REVERSE; }), threeSmall, 100, 100, DIRECTION_LTR,
       {{0, 90, 40, 10}, {40, 90, 40, 10}, {0, 80, 40, 10}}},
      {"align-content flex-end", AlignContent(ALIGN_FLEX_END), threeSmall, 100, 100, DIRECTION_LTR,
       {{0, 80, 40, 10}, {40, 80, 40, 10}, {0, 90, 40, 10}}},
      {"align-content center", AlignContent(ALIGN_CENTER), threeSmall, 100, 100, DIRECTION_LTR,
       {{0, 40, 40, 10}, {40, 40, 40, 10}, {0, 50, 40, 10}}},
      {"align-content space-between", AlignContent(ALIGN_SPACE_BETWEEN), threeSmall, 100, 100, DIRECTION_LTR,
       {{0, 0, 40, 10}, {40, 0, 40, 10}, {0, 90, 40, 10}}},
      {"align-content space-around", AlignContent(ALIGN_SPACE_AROUND), threeSmall, 100, 100, DIRECTION_LTR,
       {{0, 20, 40, 10}, {40, 20, 40, 10}, {0, 70, 40, 10}}},
      {"align-content space-evenly", AlignContent(ALIGN_SPACE_EVENLY), threeSmall, 40, 70, DIRECTION_LTR,
       {{0, 10, 40, 10}, {0, 30, 40, 10}, {0, 50, 40, 10}}},
      {"align-content stretch", AlignContent(ALIGN_STRETCH), threeAuto, 100, 100, DIRECTION_LTR,
       {{0, 0, 40, 50}, {40, 0, 40, 50}, {0, 50, 40, 50}}},
      {"column gap", Row([](FlexStyle& s) { s.gap[GUTTER_COLUMN] = FlexValue::Point(10); }), twoKids, 300, 100,
       DIRECTION_LTR, {{0, 0, 50, 20}, {60, 0, 100, 30}}},
      {"gap on both gutters while wrapping", Row([](FlexStyle& s) {
         s.flexWrap = WRAP_WRAP;
         // One value serves both axes. Across, 40 + 10 + 40 = 90 still fits in 100 but a third
         // child doesn't, and down, the second line starts at 10 + 10 = 20.
         s.gap[GUTTER_ALL] = FlexValue::Point(10);
       }),
       threeSmall, 100, 100, DIRECTION_LTR, {{0, 0, 40, 10}, {50, 0, 40, 10}, {0, 20, 40, 10}}},
      {"percent sizes and padding", Row([](FlexStyle& s) { s.padding[EDGE_ALL] = FlexValue::Percent(10); }),
       {[](FlexStyle& s) {
         // The root's padding of 10 percent is taken from its width on all four edges, so it is 20
         // even at the top of a 140 tall root. That leaves 160 by 100, of which 50 and 25 percent
         // are 80 and 25.
         s.width = FlexValue::Percent(50);
         s.height = FlexValue::Percent(25);
       }},
       200, 140, DIRECTION_LTR, {{20, 20, 80, 25}}},
      {"grow shares the free space", Row(),
       {Size(50, 10, [](FlexStyle& s) { s.flexGrow = 1; }), Size(50, 10, [](FlexStyle& s) { s.flexGrow = 2; })},
       250, 100, DIRECTION_LTR, {{0, 0, 100, 10}, {100, 0, 150, 10}}},
      {"grow clamped by max", Row(),
       {Size(50, 10, [](FlexStyle& s) {
          s.flexGrow = 1;
          // An even split of the 200 free would make both children 150. This one stops at 60 and
          // what it can't take goes to its sibling, which ends at 300 - 60 = 240.
          s.maxWidth = FlexValue::Point(60);
        }),
        Size(50, 10, [](FlexStyle& s) { s.flexGrow = 1; })},
       300, 100, DIRECTION_LTR, {{0, 0, 60, 10}, {60, 0, 240, 10}}},
      {"flex shorthand grows from zero", Row(),
       {[](FlexStyle& s) { s.flex = 1; }, [](FlexStyle& s) { s.flex = 3; }}, 200, 100, DIRECTION_LTR,
       {{0, 0, 50, 100}, {50, 0, 150, 100}}},
      {"shrink weighted by basis", Row(),
       {Size(100, 10, [](FlexStyle& s) { s.flexShrink = 1; }), Size(300, 10, [](FlexStyle& s) { s.flexShrink = 1; })},
       200, 100, DIRECTION_LTR, {{0, 0, 50, 10}, {50, 0, 150, 10}}},
      {"shrink clamped by min", Row(),
       {Size(100, 10, [](FlexStyle& s) {
          s.flexShrink = 1;
          // Shrinking is weighted by factor times basis, so an overflow of 200 would take 50 from
          // the 100 wide child and 150 from the 300 wide one. The minimum holds this child at 80,
          // and the sibling gives up the rest and ends at 120.
          s.minWidth = FlexValue::Point(80);
        }),
        Size(300, 10, [](FlexStyle& s) { s.flexShrink = 1; })},
       200, 100, DIRECTION_LTR, {{0, 0, 80, 10}, {80, 0, 120, 10}}},
      {"no shrink by default", Row(), {Size(150, 10), Size(150, 10)}, 200, 100, DIRECTION_LTR,
       {{0, 0, 150, 10}, {150, 0, 150, 10}}},
      {"basis over width", Row(), {Size(50, 10, [](FlexStyle& s) { s.flexBasis = FlexValue::Point(80); })}, 300, 100,
       DIRECTION_LTR, {{0, 0, 80, 10}}},
      {"margins", Row(), {Size(50, 20, [](FlexStyle& s) { s.margin[EDGE_ALL] = FlexValue::Point(10); }), Size(50, 20)},
       300, 100, DIRECTION_LTR, {{10, 10, 50, 20}, {70, 0, 50, 20}}},
      {"auto margin pushes to the end", Row(),
       {Size(50, 50, [](FlexStyle& s) { s.margin[EDGE_LEFT] = FlexValue::Auto(); })}, 300, 100, DIRECTION_LTR,
       {{250, 0, 50, 50}}},
      {"auto margins centre both ways", Row(),
       {Size(50, 50, [](FlexStyle& s) { s.margin[EDGE_ALL] = FlexValue::Auto(); })}, 300, 100, DIRECTION_LTR,
       {{125, 25, 50, 50}}},
      {"auto margins take the space before justify", Justify(JUSTIFY_FLEX_END),
       {Size(50, 50, [](FlexStyle& s) { s.margin[EDGE_RIGHT] = FlexValue::Auto(); }), Size(50, 50)}, 300, 100,
       DIRECTION_LTR, {{0, 0, 50, 50}, {250, 0, 50, 50}}},
      {"absolute against the padding box", [](FlexStyle& s) {
         // Padding and border differ so that the two origins can be told apart: insets of absolute
         // children count from inside the border, at 5, while the last child, which is in the
         // flow, starts at 5 + 10 = 15.
         s.padding[EDGE_ALL] = FlexValue::Point(10);
         s.border[EDGE_ALL] = FlexValue::Point(5);
       },
       {Size(50, 50, [](FlexStyle& s) {
          s.positionType = POSITION_ABSOLUTE;
          // Left is 5 + 20 = 25 and, with the top inset below, top is 5 + 30 = 35; the padding
          // plays no part.
          s.position[EDGE_LEFT] = FlexValue::Point(20);
          s.position[EDGE_TOP] = FlexValue::Point(30);
        }),
        Size(20, 20, [](FlexStyle& s) {
          s.positionType = POSITION_ABSOLUTE;
          // Far-side insets count back from the inner edge of the border: 200 - 5 - 10 - 20 = 165,
          // for the right and the bottom alike.
          s.position[EDGE_RIGHT] = FlexValue::Point(10);
          s.position[EDGE_BOTTOM] = FlexValue::Point(10);
        }),
        Size(NAN, 10, [](FlexStyle& s) {
          s.positionType = POSITION_ABSOLUTE;
          // With no width, opposite insets decide it. The box inside the border is 190 wide, 50
          // percent of that is 95, and 190 - 0 - 95 leaves a width of 95. No vertical inset is
          // given, so top falls back to the content start at 15.
          s.position[EDGE_LEFT] = FlexValue::Point(0);
          s.position[EDGE_RIGHT] = FlexValue::Percent(50);
        }),
        Size(30, 30)},
       200, 200, DIRECTION_LTR, {{25, 35, 50, 50}, {165, 165, 20, 20}, {5, 15, 95, 10}, {15, 15, 30, 30}}},
      {"absolute without insets follows justify and align", [](FlexStyle& s) {
         // The root is a column here, so justify works vertically, (100 - 40) / 2 = 30, and align
         // works horizontally, 100 - 20 = 80.
         s.justifyContent = JUSTIFY_CENTER;
         s.alignItems = ALIGN_FLEX_END;
       },
       {Size(20, 40, [](FlexStyle& s) { s.positionType = POSITION_ABSOLUTE; })}, 100, 100, DIRECTION_LTR,
       {{80, 30, 20, 40}}},
      {"relative offsets and static ignores them", Row(),
       {Size(50, 20, [](FlexStyle& s) {
          // A relative offset moves only the child that has it: left 10 shifts it right, bottom 5
          // lifts it to -5, and the next child still starts at 50 as if nothing had moved.
          s.position[EDGE_LEFT] = FlexValue::Point(10);
          s.position[EDGE_BOTTOM] = FlexValue::Point(5);
        }),
        Size(50, 20, [](FlexStyle& s) {
          // Static position makes the same left inset have no effect, so the child stays at 50.
          s.positionType = POSITION_STATIC;
          s.position[EDGE_LEFT] = FlexValue::Point(10);
        })},
       300, 100, DIRECTION_LTR, {{10, -5, 50, 20}, {50, 0, 50, 20}}},
      {"display none takes no room", Row(),
       {Size(50, 20, [](FlexStyle& s) { s.display = DISPLAY_NONE; }), Size(50, 20)}, 300, 100, DIRECTION_LTR,
       {{0, 0, 0, 0}, {0, 0, 50, 20}}},
      {"aspect ratio gives the cross size", AlignItems(ALIGN_FLEX_START),
       {Size(50, NAN, [](FlexStyle& s) { s.aspectRatio = 2; })}, 300, 100, DIRECTION_LTR, {{0, 0, 50, 25}}},
      {"fractions round to whole pixels", Row(),
       {[](FlexStyle& s) { s.flexGrow = 1; }, [](FlexStyle& s) { s.flexGrow = 1; },
        [](FlexStyle& s) { s.flexGrow = 1; }},
       100, 10, DIRECTION_LTR, {{0, 0, 33, 10}, {33, 0, 34, 10}, {67, 0, 33, 10}}},
  };
  for (const Case& c : cases) {
    // A new tree for each case keeps styles and remembered layouts from leaking into the next. All
    // cases share one test, so the name passed along is what tells a failure apart.
    Tree t(c.root, c.kids);
    CalculateLayout(t.root.get(), c.width, c.height, c.direction);
    ExpectRects(t, c.want, c.name);
  }
}

// Without a given size the root takes its content's, within its own bounds.
TEST(FlexLayout, RootSizesToContentWithinBounds) {
  Tree t(Row(), {Size(50, 20), Size(100, 30)});
  // NAN stands for a size that isn't given. The row then adds widths, 50 + 100 = 150, and takes
  // the tallest child, 30.
  CalculateLayout(t.root.get(), NAN, NAN, DIRECTION_LTR);
  EXPECT_EQ(t.root->Layout().width, 150);
  EXPECT_EQ(t.root->Layout().height, 30);

  // The same tree is laid out again, so the second call has to notice the new bounds rather than
  // return the sizes it found before.
  t.root->MutableStyle().maxWidth = FlexValue::Point(120);
  t.root->MutableStyle().minHeight = FlexValue::Point(40);
  CalculateLayout(t.root.get(), NAN, NAN, DIRECTION_LTR);
  EXPECT_EQ(t.root->Layout().width, 120);
  EXPECT_EQ(t.root->Layout().height, 40);
  // Children don't shrink by default, so they still need 150 inside the capped 120, and the
  // overflow is flagged.
  EXPECT_TRUE(t.root->Layout().hadOverflow);
}

// A nested row sizes its column parent; the remembered layout is redone after a style change.
TEST(FlexLayout, NestedContentAndRelayoutAfterChange) {
  // The nodes live on the stack and are linked by address, so all of them have to stay in scope
  // until the last layout call.
  FlexNode root, row, a, b;
  root.MutableStyle().width = FlexValue::Point(200);
  row.MutableStyle().flexDirection = FLEX_ROW;
  row.MutableStyle().padding[EDGE_VERTICAL] = FlexValue::Point(5);
  a.MutableStyle().width = FlexValue::Point(30);
  a.MutableStyle().height = FlexValue::Point(30);
  // Only b grows, so its width is whatever a leaves over, which makes a stale width of a visible
  // in b.
  b.MutableStyle().flexGrow = 1;
  b.MutableStyle().height = FlexValue::Point(40);
  row.InsertChild(&a, 0);
  row.InsertChild(&b, 1);
  root.InsertChild(&row, 0);

  CalculateLayout(&root, NAN, NAN, DIRECTION_LTR);
  // The taller child gives 40 and the vertical padding adds 5 above and below, making 50. The
  // column parent stretches the row to 200, leaving 200 - 30 = 170 for b.
  EXPECT_EQ(root.Layout().height, 50);
  EXPECT_EQ(row.Layout().width, 200);
  EXPECT_EQ(b.Layout().left, 30);
  EXPECT_EQ(b.Layout().top, 5);
  EXPECT_EQ(b.Layout().width, 170);

  // Both changes are made two levels below the root, so they must reach the remembered sizes of
  // row and root: the height becomes 60 + 10 = 70 and b shrinks to 200 - 80 = 120.
  a.MutableStyle().width = FlexValue::Point(80);
  b.MutableStyle().height = FlexValue::Point(60);
  CalculateLayout(&root, NAN, NAN, DIRECTION_LTR);
  EXPECT_EQ(root.Layout().height, 70);
  EXPECT_EQ(b.Layout().left, 80);
  EXPECT_EQ(b.Layout().width, 120);

  // Removing a child must also cause a new layout. The node itself lives on with its parent link
  // cleared, and b gets the full 200 from the left edge.
  row.RemoveChild(&a);
  CalculateLayout(&root, NAN, NAN, DIRECTION_LTR);
  EXPECT_EQ(b.Layout().left, 0);
  EXPECT_EQ(b.Layout().width, 200);
  EXPECT_EQ(a.Parent(), nullptr);
}

// The root's own right-to-left style wins over the left-to-right direction passed in, and the
// child inherits it. Start and end edges are reported as physical ones: in the result arrays index
// 0 is left, 1 is top and 2 is right.
TEST(FlexLayout, LayoutResultCarriesBoxAndDirection) {
  Tree t([](FlexStyle& s) { s.direction = DIRECTION_RTL; },
         {[](FlexStyle& s) {
           s.margin[EDGE_START] = FlexValue::Point(3);
           s.padding[EDGE_END] = FlexValue::Point(4);
           s.border[EDGE_TOP] = FlexValue::Point(2);
         }});
  CalculateLayout(t.root.get(), 100, 100, DIRECTION_LTR);
  const FlexLayoutResult& l = t.kids[0]->Layout();
  EXPECT_EQ(l.direction, DIRECTION_RTL);
  EXPECT_EQ(l.margin[2], 3);  // start is the right edge right-to-left
  EXPECT_EQ(l.padding[0], 4);
  EXPECT_EQ(l.border[1], 2);
  // The child is stretched across the 100 wide column less its margin of 3; padding and border lie
  // inside the width and don't reduce it.
  EXPECT_EQ(l.width, 97);
}

}  // namespace bw::flex_layout_test

namespace bw::flex_layout_test {

// Seeded random trees: after a style change, the re-layout (which keeps what unchanged subtrees
// remembered) gives exactly the rectangles of a twin tree laid out afresh, and never NaN.
class RandomTrees {
 public:
  // The C++ standard fixes the sequence std::mt19937 yields for a seed, so the same trees come up
  // on each run and a failing trial number can be repeated.
  explicit RandomTrees(uint32_t seed) : rng_(seed) {}

  // Gives 0 to n - 1. n must be above zero, as it is the divisor. Plain remainder is used instead
  // of a standard distribution, whose results may differ between libraries.
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  // Draws a point length from 0 to 79, a percentage from 0 to 99, auto, or unset. Unset has two of
  // the five outcomes, or three when auto isn't allowed.
  FlexValue Length(bool allowAuto) {
    switch (Pick(5)) {
      case 0: return FlexValue::Point(static_cast<float>(Pick(80)));
      case 1: return FlexValue::Percent(static_cast<float>(Pick(100)));
      case 2: return allowAuto ? FlexValue::Auto() : FlexValue{};
      default: return FlexValue{};
    }
  }
  void Style(FlexStyle& s) {
    // Starts from the defaults so that restyling a node leaves nothing behind from its earlier
    // style.
    s = FlexStyle{};
    // The counts in these casts have to match the number of values in each enum: a larger count
    // would make invalid values, and a smaller one would leave some untested.
    s.flexDirection = static_cast<FlexFlexDirection>(Pick(4));
    s.justifyContent = static_cast<FlexJustify>(Pick(6));
    s.alignItems = static_cast<FlexAlign>(Pick(9));
    s.alignSelf = static_cast<FlexAlign>(Pick(9));
    s.alignContent = static_cast<FlexAlign>(Pick(9));
    s.flexWrap = static_cast<FlexWrap>(Pick(3));
    s.direction = static_cast<FlexDirection>(Pick(3));
    if (Pick(8) == 0) s.display = DISPLAY_NONE;
    // One node in six is absolute; the others are split between the first two position types.
    s.positionType = Pick(6) == 0 ? POSITION_ABSOLUTE : static_cast<FlexPositionType>(Pick(2));
    if (Pick(2)) s.flexGrow = static_cast<float>(Pick(3));
    if (Pick(2)) s.flexShrink = static_cast<float>(Pick(3));
    // Yields -1, 0 or 1, so negative flex is covered as well as zero and positive.
    if (Pick(5) == 0) s.flex = static_cast<float>(Pick(3) - 1);
    if (Pick(5) == 0) s.flexBasis = Length(true);
    s.width = Length(true);
    s.height = Length(true);
    if (Pick(3) == 0) s.minWidth = Length(false);
    if (Pick(3) == 0) s.maxHeight = Length(false);
    if (Pick(3) == 0) s.margin[Pick(EDGE_COUNT)] = Pick(4) ? FlexValue::Point(static_cast<float>(Pick(10))) : FlexValue::Auto();
    if (Pick(3) == 0) s.padding[Pick(EDGE_COUNT)] = FlexValue::Point(static_cast<float>(Pick(10)));
    if (Pick(3) == 0) s.border[Pick(EDGE_COUNT)] = FlexValue::Point(static_cast<float>(Pick(5)));
    if (Pick(3) == 0) s.position[Pick(EDGE_COUNT)] = Length(false);
    if (Pick(4) == 0) s.gap[Pick(GUTTER_COUNT)] = FlexValue::Point(static_cast<float>(Pick(8)));
    // Ratios are 0.5, 1.5 or 2.5, so zero never comes up.
    if (Pick(6) == 0) s.aspectRatio = 0.5f + static_cast<float>(Pick(3));
  }
  // Twin subtrees under a and b.
  void Grow(FlexNode* a, FlexNode* b, int depth) {
    // Called with depth 0 for the root, this stops after four levels of children. With at most
    // four children each, a tree has no more than 4 + 16 + 64 + 256 = 340 nodes below the root.
    const int n = depth > 3 ? 0 : Pick(5);
    for (int i = 0; i < n; ++i) {
      // Both lists grow in step, so the same index names twins in as and bs; the later change of a
      // single node depends on that.
      as.push_back(std::make_unique<FlexNode>());
      bs.push_back(std::make_unique<FlexNode>());
      Style(as.back()->MutableStyle());
      // The style is drawn once and copied. Drawing again for the twin would advance the generator
      // and give it a different style.
      bs.back()->MutableStyle() = as.back()->Style();
      a->InsertChild(as.back().get(), i);
      b->InsertChild(bs.back().get(), i);
      Grow(as.back().get(), bs.back().get(), depth + 1);
    }
  }

  std::vector<std::unique_ptr<FlexNode>> as, bs;

 private:
  std::mt19937 rng_;
};

// Walks both trees together, which needs them to have the same shape. NaN counts as a mismatch.
// Only the first mismatch of the whole run reports its trial; later ones are just counted, so one
// broken rule doesn't flood the output.
void ExpectTwins(const FlexNode* a, const FlexNode* b, int trial, int* mismatches) {
  const FlexLayoutResult& la = a->Layout();
  const FlexLayoutResult& lb = b->Layout();
  const bool same = la.left == lb.left && la.top == lb.top && la.width == lb.width && la.height == lb.height;
  const bool numbers = !std::isnan(la.left) && !std::isnan(la.top) && !std::isnan(la.width) && !std::isnan(la.height);
  if ((!same || !numbers) && (*mismatches)++ == 0) ADD_FAILURE() << "trial " << trial << " differs";
  for (int i = 0; i < a->ChildCount(); ++i) ExpectTwins(a->Child(i), b->Child(i), trial, mismatches);
}

TEST(FlexLayout, RelayoutAfterAChangeMatchesAFreshLayout) {
  // One generator serves all trials, so each tree depends on the draws made before it. Adding or
  // removing a draw anywhere changes every later tree.
  RandomTrees random(7);
  int mismatches = 0;
  for (int trial = 0; trial < 400; ++trial) {
    // The previous trial's roots are already gone here, since a and b belong to the loop body, so
    // no root is left pointing at the nodes being freed.
    random.as.clear();
    random.bs.clear();
    FlexNode a, b;
    random.Style(a.MutableStyle());
    // Style hides one node in eight, so the root is set back to flex. This has to come before the
    // copy to b for the twins to start equal.
    a.MutableStyle().display = DISPLAY_FLEX;
    b.MutableStyle() = a.Style();
    random.Grow(&a, &b, 0);
    // A third of the widths and half of the heights are left open, so roots sized by their content
    // are covered too.
    const float w = random.Pick(3) ? 200.0f : NAN, h = random.Pick(2) ? 150.0f : NAN;
    const FlexDirection dir = random.Pick(2) ? DIRECTION_LTR : DIRECTION_RTL;
    CalculateLayout(&a, w, h, dir);
    // Pick can't take zero, so a root without children skips the change and the two trees are
    // simply compared after one layout each.
    if (!random.as.empty()) {
      const size_t k = static_cast<size_t>(random.Pick(static_cast<int>(random.as.size())));
      // The first tree has been laid out by now and its twin hasn't. Giving both the same new
      // style makes any difference come from what the first tree remembered.
      random.Style(random.as[k]->MutableStyle());
      random.bs[k]->MutableStyle() = random.as[k]->Style();
      CalculateLayout(&a, w, h, dir);
    }
    // The twin's only layout, run after the change and with the same size and direction.
    CalculateLayout(&b, w, h, dir);
    ExpectTwins(&a, &b, trial, &mismatches);
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace bw::flex_layout_test
