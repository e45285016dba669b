/*
 * Drives the flex panel built-ins by name, as a script would, from node creation through styles,
 * tree edits and layout to deletion. Nodes are reference values that index a global node table, so
 * a handle can outlive its node, and the tests look in that table to see which nodes are gone.
 * Descriptions go in as JSON and come back through the node struct, which leaves out many
 * defaults. Values are kept in Held while a test uses them.
 */
#include "runner/debug/builtins/flex_panel_builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fixtures/runner/builtins/misc_test_support.h"
#include "runner/debug/panels/flex_nodes.h"
#include "runner/debug/panels/flex_style_keys.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"

namespace bw::flex_panel_builtins_test {

using misc_test::CallNamed;
using misc_test::Held;
using testing_io::Num;
using testing_io::Str;
using testing_io::Undef;

class FlexPanels : public misc_test::MiscWorld {
 protected:
  // A node made from a description (a JSON text), checked to have been made.
  RValue Node(const char* json = nullptr) {
    // Without a text the built-in gets no argument at all, which makes a node with default styles.
    std::vector<RValue> args;
    if (json != nullptr) args.push_back(Str(json));
    testing_io::CallResult r = CallNamed("flexpanel_create_node", std::move(args));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.value.Kind(), uint32_t(KIND_REF));
    return r.value;
  }
  static int32_t IndexOf(const RValue& ref) { return Value_RefIndex(ref.i64); }

  // A member of a struct value; null when absent.
  static const RValue* Member(const RValue& s, const char* name) {
    // A result of another kind counts as having no members, so a failed call shows up as a failed
    // comparison rather than a bad pointer read.
    if (s.Kind() != KIND_OBJECT) return nullptr;
    return VxObjectBase::FindSlotByName(s.obj, name);
  }
  static std::string MemberText(const RValue& s, const char* name) {
    const RValue* m = Member(s, name);
    const char* t = m != nullptr ? Value_StringText(m) : nullptr;
    // Given both for an absent member and for one that isn't a string.
    return t != nullptr ? t : "<none>";
  }
  static double MemberReal(const RValue& s, const char* name) {
    const RValue* m = Member(s, name);
    // A number no test expects, so an absent member can't pass for a real 0.
    return m != nullptr ? RValue_ToReal(m) : -12345;
  }
  // Neither kind nor length is checked here; the caller must have done so.
  static const RValue& Element(const RValue& array, int i) { return array.arr->elements[i]; }

  // The node's struct.
  static RValue Struct(const RValue& node) { return CallNamed("flexpanel_node_get_struct", {node}).value; }
};

TEST_F(FlexPanels, DescriptionRoundTripsThroughTheNodeStruct) {
  Held root(Node(R"({"flexDirection":"row","nodes":[{"width":"50%"},{"flexGrow":1}]})"));
  // The nodes array makes child nodes, in the order given.
  EXPECT_EQ(CallNamed("flexpanel_node_get_num_children", {root.v}).real(), 2);
  Held s(Struct(root.v));
  EXPECT_EQ(MemberText(s.v, "flexDirection"), "row");
  const RValue* nodes = Member(s.v, "nodes");
  ASSERT_NE(nodes, nullptr);
  // Kind and length are asserted, not just expected, because Element below reads the array
  // unchecked.
  ASSERT_EQ(nodes->Kind(), uint32_t(KIND_ARRAY));
  ASSERT_EQ(nodes->arr->length, 2);
  EXPECT_EQ(MemberText(Element(*nodes, 0), "width"), "50%");
  // The struct carries what was set: the first child has no flexGrow and the second no width.
  EXPECT_EQ(Member(Element(*nodes, 0), "flexGrow"), nullptr);
  EXPECT_EQ(MemberReal(Element(*nodes, 1), "flexGrow"), 1);
  EXPECT_EQ(Member(Element(*nodes, 1), "width"), nullptr);
  EXPECT_EQ(Member(s.v, "alignItems"), nullptr);
}

// What each key reads, and what the node struct writes back for it ("-" for not written).
TEST_F(FlexPanels, StyleKeysReadAndWriteBack) {
  struct Row {
    const char* description;
    const char* key;
    const char* written;
  };
  // The keys read and written can differ: marginInline comes back as two sides, position as
  // positionType, borderWidth as border and rowGap as gapRow. Names are case-sensitive, so Row
  // leaves the default direction, which isn't written. A percentage gets two decimals unless it is
  // whole: 12.5% gives 12.50%, 10% stays 10%.
  const Row rows[] = {
      {R"({"width":"auto"})", "width", "-"},
      {R"({"minWidth":"auto"})", "minWidth", "0"},
      {R"({"marginInline":4})", "marginLeft", "4"},
      {R"({"marginInline":4})", "marginRight", "4"},
      {R"({"alignItems":"initial"})", "alignItems", "-"},
      {R"({"alignItems":"center"})", "alignItems", "center"},
      {R"({"flexDirection":"Row"})", "flexDirection", "-"},
      {R"({"flexWrap":"wrap-reverse"})", "flexWrap", "wrap-reverse"},
      {R"({"justifyContent":"space-evenly"})", "justifyContent", "space-evenly"},
      {R"({"alignSelf":"initial"})", "alignSelf", "stretch"},
      {R"({"display":"none"})", "display", "none"},
      {R"({"direction":"rtl"})", "direction", "rtl"},
      {R"({"position":"absolute"})", "positionType", "absolute"},
      {R"({"positionType":"static"})", "positionType", "static"},
      {R"({"height":"12.5%"})", "height", "12.50%"},
      {R"({"flexBasis":"20px"})", "flexBasis", "20"},
      {R"({"paddingStart":3})", "paddingStart", "3"},
      {R"({"borderWidth":2})", "border", "2"},
      {R"({"rowGap":6})", "gapRow", "6"},
      {R"({"left":"10%"})", "left", "10%"},
      {R"({"name":"panel"})", "name", "panel"},
  };
  for (const Row& r : rows) {
    Held node(Node(r.description));
    Held s(Struct(node.v));
    const RValue* m = Member(s.v, r.key);
    std::string got = "-";
    // Strings are compared as they are. Numbers are cut to an integer first, so rows that expect a
    // number need a whole one.
    if (m != nullptr) got = Value_StringText(m) != nullptr ? Value_StringText(m) : std::to_string(int(RValue_ToReal(m)));
    EXPECT_EQ(got, r.written) << r.description;
  }
}

TEST_F(FlexPanels, AllEdgesPositionIsWrittenUnderThePositionTypeKey) {
  Held node(Node());
  // Edge 8 stands for all edges; 10 is the value and 1 its unit.
  EXPECT_EQ(CallNamed("flexpanel_node_style_set_position", {node.v, Num(8), Num(10), Num(1)}).error, "");
  Held s(Struct(node.v));
  EXPECT_EQ(MemberReal(s.v, "position"), 10);

  Held again(CallNamed("flexpanel_create_node", {s.Copy()}));
  // On reading, the position key means the position type, so the 10 isn't taken as an edge value.
  // Edge 8 comes back as NaN and the type getter gives 1.
  Held pos(CallNamed("flexpanel_node_style_get_position", {again.v, Num(8)}));
  EXPECT_TRUE(std::isnan(MemberReal(pos.v, "value")));
  EXPECT_EQ(CallNamed("flexpanel_node_style_get_position_type", {again.v}).real(), 1);
}

TEST_F(FlexPanels, DescriptionErrors) {
  // The table size before any failure; each slot from here on belongs to a failed description.
  const int32_t before = Debug_FlexNodeTableCount();
  // Only the start is compared, as the parser's own message follows it. A search from position 0
  // gives 0 when the text begins with the prefix.
  EXPECT_EQ(CallNamed("flexpanel_create_node", {Str("{\"width\":")}).error.rfind("json parsing error - ", 0), 0u);
  // One unknown key fails the whole description, even beside a valid one.
  EXPECT_EQ(CallNamed("flexpanel_create_node", {Str(R"({"bogus":1,"width":5})")}).error,
            "unknown flexpanel style key bogus");
  // The same message also goes to the debug console, with a line break, and is kept as the last
  // error.
  EXPECT_NE(misc_test::DebugText().find("unknown flexpanel style key bogus\n"), std::string::npos);
  EXPECT_EQ(Debug_FlexPanelLastError(), "unknown flexpanel style key bogus");
  // A bad key in a nested node fails the outer call too, so the parent already made must be
  // removed as well.
  EXPECT_EQ(CallNamed("flexpanel_create_node", {Str(R"({"nodes":[{"nope":1}]})")}).error,
            "unknown flexpanel style key nope");
  EXPECT_EQ(CallNamed("flexpanel_create_node", {Str(R"({"data":3})")}).error, "flexpanel data must be a struct");
  // The nodes of failed descriptions are gone; their slots are not handed out again.
  for (int32_t i = before; i < Debug_FlexNodeTableCount(); ++i) EXPECT_EQ(Debug_FlexNodeTableGet(i), nullptr);
  Held next(Node());
  // If the first failed node took slot n, a new node must land above n, or an old handle could
  // point at it.
  EXPECT_GT(IndexOf(next.v), before);
}

TEST_F(FlexPanels, TreeBuildingAndItsErrors) {
  Held a(Node(R"({"name":"a"})")), b(Node(R"({"name":"b"})")), c(Node(R"({"name":"c"})"));
  // An index may run from 0 to the current number of children, so 0 is the one valid index for an
  // empty node.
  EXPECT_EQ(CallNamed("flexpanel_node_insert_child", {a.v, b.v, Num(1)}).error,
            "cannot insert child at index 1, only 0 children in this node");
  EXPECT_EQ(CallNamed("flexpanel_node_insert_child", {a.v, b.v, Num(-1)}).error,
            "cannot insert child at index -1, only 0 children in this node");
  EXPECT_EQ(CallNamed("flexpanel_node_insert_child", {a.v, b.v, Num(0)}).error, "");
  EXPECT_EQ(CallNamed("flexpanel_node_insert_child", {a.v, c.v, Num(0)}).error, "");
  // A node has at most one parent; b must be removed from a before it can go elsewhere.
  EXPECT_EQ(CallNamed("flexpanel_node_insert_child", {c.v, b.v, Num(0)}).error,
            "cannot insert child that is already added to another flexpanel node");
  // c is already below a, so putting a into c would close a loop and walks over the tree would not
  // end.
  EXPECT_EQ(CallNamed("flexpanel_node_insert_child", {c.v, a.v, Num(0)}).error,
            "cannot insert a flexpanel node into itself or its own descendant");
  EXPECT_EQ(CallNamed("flexpanel_node_get_num_children", {a.v}).real(), 2);

  // c was inserted before b.
  EXPECT_EQ(IndexOf(CallNamed("flexpanel_node_get_child", {a.v, Num(0)}).value), IndexOf(c.v));
  // With two children, index 2 is one past the end and gives undefined, not an error.
  EXPECT_EQ(CallNamed("flexpanel_node_get_child", {a.v, Num(2)}).value.Kind(), uint32_t(KIND_UNDEFINED));
  // A search by name starts with the node itself, so a finds a.
  EXPECT_EQ(IndexOf(CallNamed("flexpanel_node_get_child", {a.v, Str("a")}).value), IndexOf(a.v));
  EXPECT_EQ(IndexOf(CallNamed("flexpanel_node_get_child", {a.v, Str("b")}).value), IndexOf(b.v));
  EXPECT_EQ(CallNamed("flexpanel_node_get_child", {a.v, Str("zz")}).value.Kind(), uint32_t(KIND_UNDEFINED));
  // The hash of a variable name is the same one the nodes are searched by, so it finds b as its
  // text did.
  const double hash = CallNamed("variable_get_hash", {Str("b")}).real();
  EXPECT_EQ(IndexOf(CallNamed("flexpanel_node_get_child_hash", {a.v, Num(hash)}).value), IndexOf(b.v));
  EXPECT_EQ(IndexOf(CallNamed("flexpanel_node_get_parent", {b.v}).value), IndexOf(a.v));
  EXPECT_EQ(CallNamed("flexpanel_node_get_parent", {a.v}).value.Kind(), uint32_t(KIND_UNDEFINED));

  CallNamed("flexpanel_node_set_name", {b.v, Str("renamed")});
  EXPECT_EQ(CallNamed("flexpanel_node_get_name", {b.v}).text(), "renamed");
  // The lookup follows the new name at once, and the old one no longer matches.
  EXPECT_EQ(CallNamed("flexpanel_node_get_child", {a.v, Str("b")}).value.Kind(), uint32_t(KIND_UNDEFINED));

  CallNamed("flexpanel_node_remove_child", {a.v, c.v});
  EXPECT_EQ(CallNamed("flexpanel_node_get_num_children", {a.v}).real(), 1);
  // A removed child isn't deleted: its handle still works and it has no parent.
  EXPECT_EQ(CallNamed("flexpanel_node_get_parent", {c.v}).value.Kind(), uint32_t(KIND_UNDEFINED));
  CallNamed("flexpanel_node_remove_all_children", {a.v});
  EXPECT_EQ(CallNamed("flexpanel_node_get_num_children", {a.v}).real(), 0);
}

TEST_F(FlexPanels, DeletingNodes) {
  Held root(Node(R"({"nodes":[{"name":"x","nodes":[{"name":"y"}]}]})"));
  Held x(CallNamed("flexpanel_node_get_child", {root.v, Str("x")}));
  // y is two levels down, so the search by name covers all descendants, not just direct children.
  Held y(CallNamed("flexpanel_node_get_child", {root.v, Str("y")}));
  // The second argument asks for the whole subtree, so y goes with x although its handle is still
  // held.
  EXPECT_EQ(CallNamed("flexpanel_delete_node", {x.v, Num(1)}).error, "");
  EXPECT_EQ(Debug_FlexNodeTableGet(IndexOf(x.v)), nullptr);
  EXPECT_EQ(Debug_FlexNodeTableGet(IndexOf(y.v)), nullptr);
  // The deleted node is also taken out of its parent's children, leaving no dangling entry in
  // root.
  EXPECT_EQ(CallNamed("flexpanel_node_get_num_children", {root.v}).real(), 0);
  // Deleting twice has its own message; other calls on a dead handle give the general reference
  // error.
  EXPECT_EQ(CallNamed("flexpanel_delete_node", {x.v}).error, "Flexpanel node has already been deleted");
  EXPECT_NE(CallNamed("flexpanel_node_get_name", {x.v}).error.find("invalid reference to (flexpanel)"),
            std::string::npos);

  // Without the recursive flag the children stay live and lose their parent.
  Held p(Node(R"({"nodes":[{"name":"kid"}]})"));
  Held kid(CallNamed("flexpanel_node_get_child", {p.v, Num(0)}));
  // The flag is left out here, so only p is deleted.
  EXPECT_EQ(CallNamed("flexpanel_delete_node", {p.v}).error, "");
  EXPECT_EQ(CallNamed("flexpanel_node_get_name", {kid.v}).text(), "kid");
  EXPECT_EQ(CallNamed("flexpanel_node_get_parent", {kid.v}).value.Kind(), uint32_t(KIND_UNDEFINED));
}

TEST_F(FlexPanels, UserData) {
  Held node(Node());
  // No data was set on this node, yet the getter returns a struct.
  Held made(CallNamed("flexpanel_node_get_data", {node.v}));
  ASSERT_EQ(made.v.Kind(), uint32_t(KIND_OBJECT));
  made.v.obj->SetReal("hp", 3, 0);
  Held again(CallNamed("flexpanel_node_get_data", {node.v}));
  // A second read gives the same object, so a script can keep fields such as hp on it between
  // calls.
  EXPECT_EQ(again.v.obj, made.v.obj);

  Held other(misc_test::NewStruct());
  CallNamed("flexpanel_node_set_data", {node.v, other.Copy()});
  // A number is ignored and the struct set before it stays.
  CallNamed("flexpanel_node_set_data", {node.v, Num(5)});
  EXPECT_EQ(CallNamed("flexpanel_node_get_data", {node.v}).value.obj, other.v.obj);
  Held s(Struct(node.v));
  // The node struct refers to the same data object rather than a duplicate of it.
  EXPECT_EQ(Member(s.v, "data")->obj, other.v.obj);
}

TEST_F(FlexPanels, StyleSettersAndGetters) {
  // All rows share this node, so some depend on the rows before them and their order matters.
  Held n(Node());
  struct LengthRow {
    const char* setter;
    std::vector<double> args;  // after the node
    const char* getter;
    double getterArg;          // -1: none
    double value;              // NaN: not a number
    int unit;
  };
  // Unit 3 is ignored for min width and position, whose earlier 9 and 15 remain, while width and
  // flex basis turn units 0 and 3 into NaN with unit 3. Margin and padding take no unit and report
  // 1. The last row sets edge 0 but reads edge 3, which has no value of its own: NaN with unit 0.
  const LengthRow rows[] = {
      {"flexpanel_node_style_set_width", {50, 2}, "flexpanel_node_style_get_width", -1, 50, 2},
      {"flexpanel_node_style_set_width", {50, 0}, "flexpanel_node_style_get_width", -1, NAN, 3},
      {"flexpanel_node_style_set_height", {7, 1}, "flexpanel_node_style_get_height", -1, 7, 1},
      {"flexpanel_node_style_set_min_width", {9, 1}, "flexpanel_node_style_get_min_width", -1, 9, 1},
      {"flexpanel_node_style_set_min_width", {4, 3}, "flexpanel_node_style_get_min_width", -1, 9, 1},
      {"flexpanel_node_style_set_max_height", {30, 2}, "flexpanel_node_style_get_max_height", -1, 30, 2},
      {"flexpanel_node_style_set_flex_basis", {25, 1}, "flexpanel_node_style_get_flex_basis", -1, 25, 1},
      {"flexpanel_node_style_set_flex_basis", {25, 3}, "flexpanel_node_style_get_flex_basis", -1, NAN, 3},
      {"flexpanel_node_style_set_flex_basis", {25, 0}, "flexpanel_node_style_get_flex_basis", -1, NAN, 3},
      {"flexpanel_node_style_set_margin", {1, 5}, "flexpanel_node_style_get_margin", 1, 5, 1},
      {"flexpanel_node_style_set_padding", {8, 6}, "flexpanel_node_style_get_padding", 8, 6, 1},
      {"flexpanel_node_style_set_position", {2, 15, 2}, "flexpanel_node_style_get_position", 2, 15, 2},
      {"flexpanel_node_style_set_position", {2, 99, 3}, "flexpanel_node_style_get_position", 2, 15, 2},
      {"flexpanel_node_style_set_margin", {0, 1}, "flexpanel_node_style_get_margin", 3, NAN, 0},
  };
  for (const LengthRow& r : rows) {
    std::vector<RValue> args = {n.v};
    for (double a : r.args) args.push_back(Num(a));
    EXPECT_EQ(CallNamed(r.setter, std::move(args)).error, "") << r.setter;
    std::vector<RValue> getArgs = {n.v};
    // A negative entry means the getter takes the node alone; edge getters need the edge as well.
    if (r.getterArg >= 0) getArgs.push_back(Num(r.getterArg));
    Held got(CallNamed(r.getter, std::move(getArgs)));
    const double value = MemberReal(got.v, "value");
    // NaN is unequal to itself, so an equality check would fail even on a correct result.
    if (std::isnan(r.value)) EXPECT_TRUE(std::isnan(value)) << r.setter;
    else EXPECT_EQ(value, r.value) << r.setter;
    EXPECT_EQ(MemberReal(got.v, "unit"), r.unit) << r.setter;
  }

  // These two haven't been set: grow reads 0, while flex has no value and reads NaN.
  EXPECT_EQ(CallNamed("flexpanel_node_style_get_flex_grow", {n.v}).real(), 0);
  EXPECT_TRUE(std::isnan(CallNamed("flexpanel_node_style_get_flex", {n.v}).real()));
  CallNamed("flexpanel_node_style_set_flex_shrink", {n.v, Num(2)});
  EXPECT_EQ(CallNamed("flexpanel_node_style_get_flex_shrink", {n.v}).real(), 2);
  CallNamed("flexpanel_node_style_set_gap", {n.v, Num(1), Num(7)});
  EXPECT_EQ(CallNamed("flexpanel_node_style_get_gap", {n.v, Num(1)}).real(), 7);
  // The gaps are separate; setting number 1 leaves number 0 without a value.
  EXPECT_TRUE(std::isnan(CallNamed("flexpanel_node_style_get_gap", {n.v, Num(0)}).real()));
  CallNamed("flexpanel_node_style_set_border", {n.v, Num(3), Num(2)});
  EXPECT_EQ(CallNamed("flexpanel_node_style_get_border", {n.v, Num(3)}).real(), 2);
  CallNamed("flexpanel_node_style_set_flex_direction", {n.v, Num(2)});
  // 9 is out of range and ignored, so the direction stays 2.
  CallNamed("flexpanel_node_style_set_flex_direction", {n.v, Num(9)});
  EXPECT_EQ(CallNamed("flexpanel_node_style_get_flex_direction", {n.v}).real(), 2);
  // Not set by any row, so 4 is the default.
  EXPECT_EQ(CallNamed("flexpanel_node_style_get_align_items", {n.v}).real(), 4);
}

TEST_F(FlexPanels, LayoutPositionsRelativeToParentOrRoot) {
  Held root(Node(R"({"padding":10,"flexDirection":"row",
                    "nodes":[{"width":30,"height":20,"marginLeft":5},
                             {"name":"box","flexGrow":1,"padding":4,"nodes":[{"name":"inner","height":8}]}]})"));
  // The width is fixed at 200 and the undefined height is worked out from the content.
  EXPECT_EQ(CallNamed("flexpanel_calculate_layout", {root.v, Num(200), Undef(), Num(1)}).error, "");
  Held box(CallNamed("flexpanel_node_get_child", {root.v, Str("box")}));
  Held inner(CallNamed("flexpanel_node_get_child", {root.v, Str("inner")}));

  Held p(CallNamed("flexpanel_node_layout_get_position", {box.v}));
  // Root padding 10, then the first child's margin 5 and width 30, put box at 45. It grows into
  // the rest of the 180 inside the padding: 180 - 35 = 145.
  EXPECT_EQ(MemberReal(p.v, "left"), 45);
  EXPECT_EQ(MemberReal(p.v, "top"), 10);
  EXPECT_EQ(MemberReal(p.v, "width"), 145);
  // The content of box needs 8 + 4 + 4 = 16, but it is stretched to the row's height of 20, set by
  // the first child.
  EXPECT_EQ(MemberReal(p.v, "height"), 20);
  // The right and bottom members are coordinates, 45 + 145 and 10 + 20, not distances from the
  // parent's far edges.
  EXPECT_EQ(MemberReal(p.v, "right"), 190);
  EXPECT_EQ(MemberReal(p.v, "bottom"), 30);
  EXPECT_EQ(MemberReal(p.v, "paddingLeft"), 4);
  EXPECT_EQ(MemberReal(p.v, "direction"), 1);
  EXPECT_EQ(Member(p.v, "hadOverflow")->Kind(), uint32_t(KIND_BOOL));

  // Leaving the flag undefined is the same as passing 1: the position is relative to the parent,
  // so inner sits at box's padding of 4.
  for (RValue flag : {Undef(), Num(1)}) {
    Held rel(CallNamed("flexpanel_node_layout_get_position", {inner.v, flag}));
    EXPECT_EQ(MemberReal(rel.v, "left"), 4);
    EXPECT_EQ(MemberReal(rel.v, "top"), 4);
  }
  Held abs(CallNamed("flexpanel_node_layout_get_position", {inner.v, Num(0)}));
  // With flag 0 the offsets add up to the root: 45 + 4 across and 10 + 4 down.
  EXPECT_EQ(MemberReal(abs.v, "left"), 49);
  EXPECT_EQ(MemberReal(abs.v, "top"), 14);
  EXPECT_EQ(MemberReal(abs.v, "right"), 49 + 137);
  // Inner has no width of its own and fills box inside its padding: 145 - 8.
  EXPECT_EQ(MemberReal(abs.v, "width"), 137);
  Held rootPos(CallNamed("flexpanel_node_layout_get_position", {root.v}));
  // The row's height of 20 plus padding of 10 above and below.
  EXPECT_EQ(MemberReal(rootPos.v, "height"), 40);
}

}  // namespace bw::flex_panel_builtins_test
