/*
 * Lets scripts build and style a tree of flex nodes, lay it out and read the results. A script
 * holds a node as a ref with an index into the node table; most calls turn it back into a living
 * node first and do nothing more if that fails. Getters write the result as a number, a text, a
 * node ref or a new struct, while setters change the node's style. Many style accessors are
 * stamped out from macro lists, and the same lists drive their registration at the end. Adding an
 * accessor to a list therefore both defines and registers it.
 */
#include "runner/debug/builtins/flex_panel_builtins.h"

#include <cmath>
#include <cstring>

#include "runner/debug/panels/flex_nodes.h"
#include "runner/debug/panels/flex_style_keys.h"
#include "runner/json/json_convert.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

using namespace bw::flex;

// A live node of argument i; a deleted one is reported with the argument's 0-based position.
FlexNode* NodeArg(const RValue* args, int i) {
  const int32_t h = Arg_GetHandleInRange(args, i, kHandleFlexPanel, Debug_FlexNodeTableCount(), Debug_FlexNodeTableSlots(),
                                              false, false);
  // The table gives null for a slot whose node is gone, so an old handle is caught here and not
  // used as a pointer.
  FlexNode* node = Debug_FlexNodeTableGet(h);
  // Null is still returned if reporting comes back, so each caller must test the node before it
  // uses it.
  if (node == nullptr) Runtime_ReportError("invalid flexpanel node at argument %d", i);
  return node;
}

// The bound is tested before the value, so nothing is read past the given arguments. An explicit
// undefined counts as left out.
bool FlexPanelPresent(int argc, const RValue* args, int i) { return i < argc && args[i].Kind() != KIND_UNDEFINED; }

// The old value is released first; overwriting it directly would lose a string or object it held.
void SetUndefined(RValue& result) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  Value_InitUndefined(&result);
}

// A null node becomes undefined, so callers can pass on a failed search or a missing parent
// without a test of their own. Otherwise the script gets the node's table index and never its
// address.
void SetNode(RValue& result, const FlexNode* node) {
  if (node == nullptr) {
    SetUndefined(result);
    return;
  }
  Value_ResultSetRef(result, kHandleFlexPanel, static_cast<int32_t>(Debug_FlexNodeContext(node)->index));
}

// The returned pointer is borrowed: the struct belongs to result, and callers only fill it in or
// attach it to a node.
VxObjectBase* SetNewStruct(RValue& result) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  Value_InitUndefined(&result);
  RValue_InitNewObject(&result);
  return result.obj;
}

// Gives a struct with value and unit. Only points and percent carry a number: 50 percent gives
// value 50 and UNIT_PERCENT, while an auto length gives NaN with its own unit, so scripts should
// look at unit first.
void SetLength(RValue& result, const FlexValue& v) {
  VxObjectBase* o = SetNewStruct(result);
  const bool hasValue = v.unit == UNIT_POINT || v.unit == UNIT_PERCENT;
  o->SetReal("value", hasValue ? v.value : NAN, 0);
  VxObjectBase::SetInt(o, "unit", v.unit, 0);
}

// The object kind is tested as well, because other things than structs can be held as KIND_OBJECT.
bool IsStruct(const RValue& v) {
  return v.Kind() == KIND_OBJECT && v.obj != nullptr && v.obj->objectKind == OBJECT_KIND_STRUCT;
}

// Edge and gutter numbers outside their ranges name nothing.
bool EdgeArg(const RValue* args, int i, int* edge) {
  *edge = Arg_GetInt32(args, i);
  // The number is written to edge even when the answer is false, so callers may use it as an array
  // index only after true. EDGE_COUNT itself is already out of range.
  return *edge >= 0 && *edge < EDGE_COUNT;
}
bool GutterArg(const RValue* args, int i, int* gutter) {
  *gutter = Arg_GetInt32(args, i);
  return *gutter >= 0 && *gutter < GUTTER_COUNT;
}

// Whether a is b or one of b's ancestors.
bool IsSelfOrAncestor(const FlexNode* a, const FlexNode* b) {
  // The walk starts at b itself, so a node counts as its own ancestor here.
  for (const FlexNode* n = b; n != nullptr; n = n->Parent())
    if (n == a) return true;
  return false;
}

// Self and other stay unnamed because none of these functions needs an instance. The attributes
// quiet warnings in functions that use neither result nor argc.
#define FLEX_BUILTIN(name) void name([[maybe_unused]] RValue& result, CInstance*, CInstance*, [[maybe_unused]] int argc, RValue* args)

// Takes an optional description, either a struct or JSON text. The node is created before the
// description is read, so each way out that fails has to delete it; only a finished node reaches
// the result.
FLEX_BUILTIN(flexpanel_create_node) {
  FlexNode* node = FlexNode_Create();
  try {
    if (FlexPanelPresent(argc, args, 0)) {
      bool ok;
      if (IsStruct(args[0])) {
        ok = FlexNode_ApplyStruct(node, &args[0]);
      } else {
        RValue parsed;
        if (!JSON_ParseText(&parsed, Arg_GetString(args, 0))) {
          // Reporting may throw or return. If it throws, the catch block deletes the node; if it
          // returns, the next line does. Either way it is deleted once.
          Runtime_ReportError("json parsing error - %s", Json_JSONLastParseError().c_str());
          Debug_FlexNodeDelete(node, true);
          return;
        }
        ok = FlexNode_ApplyStruct(node, &parsed);
        // The parsed value belongs to this function, unlike a struct passed in by the script,
        // which is left alone.
        RValue_ReleaseIfRef(&parsed);
      }
      if (!ok) {
        // The text goes in through "%s", so a percent sign in the message is not taken as a
        // format.
        Runtime_ReportError("%s", Debug_FlexPanelLastError().c_str());
        Debug_FlexNodeDelete(node, true);
        return;
      }
    }
  } catch (...) {
    // A description that fails leaves no half-built node behind.
    Debug_FlexNodeDelete(node, true);
    // The error goes on to the script after the clean-up.
    throw;
  }
  SetNode(result, node);
}

FLEX_BUILTIN(flexpanel_delete_node) {
  // Does not use NodeArg, because a node that is already deleted gets a message of its own here.
  const int32_t h = Arg_GetHandleInRange(args, 0, kHandleFlexPanel, Debug_FlexNodeTableCount(), Debug_FlexNodeTableSlots(),
                                              true, false);
  FlexNode* node = Debug_FlexNodeTableGet(h);
  if (node == nullptr) {
    // An index inside the table with no node behind it means the node was deleted earlier; one
    // outside the table was never a node.
    if (h >= 0 && h < Debug_FlexNodeTableCount()) Runtime_ReportError("Flexpanel node has already been deleted");
    else Runtime_ReportError("invalid flexpanel node at argument %d", 0);
    return;
  }
  // The second argument is optional and counts as false when left out.
  Debug_FlexNodeDelete(node, argc >= 2 && Arg_GetBool(args, 1));
}

// The checks run before any change, so a refused insert leaves both trees as they were.
FLEX_BUILTIN(flexpanel_node_insert_child) {
  FlexNode* parent = NodeArg(args, 0);
  if (parent == nullptr) return;
  FlexNode* child = NodeArg(args, 1);
  if (child == nullptr) return;
  const int32_t index = Arg_GetInt32(args, 2);
  // A node can have one parent at most; a script has to remove it from the old one before it
  // inserts it elsewhere.
  if (child->Parent() != nullptr) {
    Runtime_ReportError("cannot insert child that is already added to another flexpanel node");
    return;
  }
  // The parent check alone would not stop a loop. With root A holding B, inserting A into B passes
  // it, since A has no parent; walking up from B then finds A. Without this, walks along Parent()
  // would never end.
  if (IsSelfOrAncestor(child, parent)) {
    Runtime_ReportError("cannot insert a flexpanel node into itself or its own descendant");
    return;
  }
  // An index equal to the number of children is allowed and appends: with 3 children, 0 to 3 are
  // valid and 4 is reported.
  if (index < 0 || index > parent->ChildCount()) {
    Runtime_ReportError("cannot insert child at index %d, only %d children in this node", index, parent->ChildCount());
    return;
  }
  parent->InsertChild(child, index);
}

FLEX_BUILTIN(flexpanel_node_remove_child) {
  FlexNode* parent = NodeArg(args, 0);
  if (parent == nullptr) return;
  // Each handle is checked with its own position, so the message tells which of the two was wrong.
  FlexNode* child = NodeArg(args, 1);
  if (child == nullptr) return;
  parent->RemoveChild(child);
}

FLEX_BUILTIN(flexpanel_node_remove_all_children) {
  if (FlexNode* node = NodeArg(args, 0)) node->RemoveAllChildren();
}

FLEX_BUILTIN(flexpanel_node_get_num_children) {
  // For a bad node the result is left as it came in, as in the other getters that answer through a
  // tested node.
  if (FlexNode* node = NodeArg(args, 0)) Value_ResultSetReal(result, node->ChildCount());
}

FLEX_BUILTIN(flexpanel_node_get_child) {
  FlexNode* node = NodeArg(args, 0);
  if (node == nullptr) return;
  // A text searches by name or id; anything else is taken as a child's position. A search that
  // finds nothing gives undefined.
  if (const char* name = Value_StringText(&args[1])) SetNode(result, FlexNode_FindByNameOrId(node, name, 0));
  else SetNode(result, node->Child(Arg_GetInt32(args, 1)));
}

FLEX_BUILTIN(flexpanel_node_get_child_hash) {
  FlexNode* node = NodeArg(args, 0);
  if (node == nullptr) return;
  // Differs from flexpanel_node_get_child only for numbers: here a number is a key for the search
  // and not a position among the children.
  if (const char* name = Value_StringText(&args[1])) SetNode(result, FlexNode_FindByNameOrId(node, name, 0));
  else SetNode(result, FlexNode_FindByNameOrId(node, nullptr, Arg_GetInt32(args, 1)));
}

FLEX_BUILTIN(flexpanel_node_get_parent) {
  // The root has no parent and gives undefined.
  if (FlexNode* node = NodeArg(args, 0)) SetNode(result, node->Parent());
}

FLEX_BUILTIN(flexpanel_node_get_name) {
  FlexNode* node = NodeArg(args, 0);
  if (node == nullptr) return;
  const char* name = Debug_FlexNodeContext(node)->name;
  // A node that was never named gives undefined, which a script can tell from an empty name.
  if (name != nullptr) RValue_AssignString(&result, name);
  else SetUndefined(result);
}

FLEX_BUILTIN(flexpanel_node_set_name) {
  if (FlexNode* node = NodeArg(args, 0)) Debug_FlexNodeSetName(node, Arg_GetString(args, 1));
}

FLEX_BUILTIN(flexpanel_node_get_data) {
  FlexNode* node = NodeArg(args, 0);
  if (node == nullptr) return;
  VxObjectBase* data = Debug_FlexNodeContext(node)->data;
  // The struct is made on the first request and attached to the node, so that later calls return
  // the same one and what the script writes into it is kept.
  if (data == nullptr) {
    data = SetNewStruct(result);
    Debug_FlexNodeSetData(node, data);
    return;
  }
  // A temporary wrapper around the node's pointer, needed because copying works on values. It
  // holds no reference of its own, so it is not released.
  RValue v;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  v.obj = data;
  RValue_ReleaseIfRef(&result);
  // The copy gives the script a hold of its own on the struct, apart from the node's.
  RValue_CopyInit(&result, &v);
}

FLEX_BUILTIN(flexpanel_node_set_data) {
  FlexNode* node = NodeArg(args, 0);
  // Anything but a struct is ignored without a report, and the old data stays.
  if (node != nullptr && IsStruct(args[1])) Debug_FlexNodeSetData(node, args[1].obj);
}

FLEX_BUILTIN(flexpanel_node_get_struct) {
  FlexNode* node = NodeArg(args, 0);
  if (node == nullptr) return;
  // Released first, because the next call fills result with a new value.
  RValue_ReleaseIfRef(&result);
  FlexNode_ToStruct(node, &result);
}

FLEX_BUILTIN(flexpanel_calculate_layout) {
  FlexNode* node = NodeArg(args, 0);
  if (node == nullptr) return;
  // NaN stands for a size that is not given. The function is registered with four arguments, so a
  // script passes undefined to leave a size open.
  const float width = FlexPanelPresent(argc, args, 1) ? Arg_GetFloat(args, 1) : NAN;
  const float height = FlexPanelPresent(argc, args, 2) ? Arg_GetFloat(args, 2) : NAN;
  const int32_t direction = Arg_GetInt32(args, 3);
  // The number is checked before the cast, so that no value outside the enumeration gets into the
  // layout; anything out of range falls back to DIRECTION_INHERIT.
  const FlexDirection dir = direction >= DIRECTION_INHERIT && direction <= DIRECTION_RTL
                                ? static_cast<FlexDirection>(direction) : DIRECTION_INHERIT;
  Debug_FlexNodeCalculateLayout(node, width, height, dir);
}

// Positions are relative to the parent unless the second argument is given and false; then the
// offsets of all ancestors are added. No layout is calculated here, the stored one is read.
FLEX_BUILTIN(flexpanel_node_layout_get_position) {
  FlexNode* node = NodeArg(args, 0);
  if (node == nullptr) return;
  const FlexLayoutResult& l = node->Layout();
  float sumLeft = 0, sumTop = 0;
  if (FlexPanelPresent(argc, args, 1) && !Arg_GetBool(args, 1)) {
    // Starts at the parent, because the node's own offset is added below. With left 5 in a parent
    // at 10 in a root at 20, sumLeft is 30 and the reported left is 35.
    for (const FlexNode* n = node->Parent(); n != nullptr; n = n->Parent()) {
      sumLeft += n->Layout().left;
      sumTop += n->Layout().top;
    }
  }
  VxObjectBase* o = SetNewStruct(result);
  o->SetReal("left", l.left + sumLeft, 0);
  o->SetReal("top", l.top + sumTop, 0);
  o->SetReal("width", l.width, 0);
  o->SetReal("height", l.height, 0);
  // Bottom and right are coordinates of the far edges, not distances from the parent's edges: left
  // 35 with width 40 gives right 75.
  o->SetReal("bottom", l.top + l.height + sumTop, 0);
  o->SetReal("right", l.left + l.width + sumLeft, 0);
  o->SetBool("hadOverflow", l.hadOverflow, 0);
  VxObjectBase::SetInt(o, "direction", l.direction, 0);
  // The padding and margin arrays run left, top, right, bottom, so right is at 2 and top at 1.
  o->SetReal("paddingLeft", l.padding[0], 0);
  o->SetReal("paddingRight", l.padding[2], 0);
  o->SetReal("paddingTop", l.padding[1], 0);
  o->SetReal("paddingBottom", l.padding[3], 0);
  o->SetReal("marginLeft", l.margin[0], 0);
  o->SetReal("marginRight", l.margin[2], 0);
  o->SetReal("marginTop", l.margin[1], 0);
  o->SetReal("marginBottom", l.margin[3], 0);
}

// Style getters and setters of enumerations: the number as stored; a number outside the
// enumeration's range changes nothing.
#define FLEX_ENUM_ACCESSORS(X)                  \
  X(align_content, alignContent, ALIGN_SPACE_EVENLY) \
  X(align_items, alignItems, ALIGN_SPACE_EVENLY)     \
  X(align_self, alignSelf, ALIGN_SPACE_EVENLY)       \
  X(direction, direction, DIRECTION_RTL)             \
  X(display, display, DISPLAY_NONE)                  \
  X(flex_direction, flexDirection, FLEX_ROW_REVERSE) \
  X(flex_wrap, flexWrap, WRAP_REVERSE)               \
  X(justify_content, justifyContent, JUSTIFY_SPACE_EVENLY) \
  X(position_type, positionType, POSITION_ABSOLUTE)

// Stamps out a getter and a setter for one style field. The entry's last column must be the
// highest number of its enumeration, because the setter accepts 0 up to it and casts without
// another check. The cast takes its type from the field, so an entry needs no type name.
#define FLEX_ENUM_DEFINE(suffix, field, last)                                               \
  FLEX_BUILTIN(flexpanel_node_style_get_##suffix) {                                         \
    if (FlexNode* node = NodeArg(args, 0)) Value_ResultSetReal(result, node->Style().field); \
  }                                                                                         \
  FLEX_BUILTIN(flexpanel_node_style_set_##suffix) {                                         \
    FlexNode* node = NodeArg(args, 0);                                                      \
    if (node == nullptr) return;                                                            \
    const int32_t v = Arg_GetInt32(args, 1);                                                \
    if (v >= 0 && v <= static_cast<int32_t>(last))                                          \
      node->MutableStyle().field = static_cast<decltype(node->Style().field)>(v);           \
  }
// Nine entries, so this line defines eighteen functions.
FLEX_ENUM_ACCESSORS(FLEX_ENUM_DEFINE)

// Real-valued factors: the getters of grow and shrink give their defaults (0) while unset.
#define FLEX_REAL_ACCESSORS(X)         \
  X(aspect_ratio, aspectRatio, NAN)    \
  X(flex, flex, NAN)                   \
  X(flex_grow, flexGrow, 0.0f)         \
  X(flex_shrink, flexShrink, 0.0f)

#define FLEX_REAL_DEFINE(suffix, field, unset)                  \
  FLEX_BUILTIN(flexpanel_node_style_get_##suffix) {             \
    FlexNode* node = NodeArg(args, 0);                          \
    if (node == nullptr) return;                                \
    const float v = node->Style().field;                        \
    Value_ResultSetReal(result, std::isnan(v) ? (unset) : v);    \
  }                                                             \
  FLEX_BUILTIN(flexpanel_node_style_set_##suffix) {             \
    if (FlexNode* node = NodeArg(args, 0)) node->MutableStyle().field = Arg_GetFloat(args, 1); \
  }
FLEX_REAL_ACCESSORS(FLEX_REAL_DEFINE)

FLEX_BUILTIN(flexpanel_node_style_get_border) {
  // In this getter and the next, an edge or gutter out of range leaves the result untouched and
  // reports nothing.
  FlexNode* node = NodeArg(args, 0);
  int edge;
  if (node == nullptr) return;
  // Only the bare number is given, without a unit; the matching setter stores points.
  if (EdgeArg(args, 1, &edge)) Value_ResultSetReal(result, node->Style().border[edge].value);
}

FLEX_BUILTIN(flexpanel_node_style_get_gap) {
  FlexNode* node = NodeArg(args, 0);
  int gutter;
  if (node == nullptr) return;
  if (GutterArg(args, 1, &gutter)) Value_ResultSetReal(result, node->Style().gap[gutter].value);
}

// Lengths whose getters give a struct, because the number means nothing without its unit.
// Registration uses this list again.
#define FLEX_LENGTH_GETTERS(X) \
  X(flex_basis, flexBasis)     \
  X(width, width)              \
  X(height, height)            \
  X(min_width, minWidth)       \
  X(max_width, maxWidth)       \
  X(min_height, minHeight)     \
  X(max_height, maxHeight)

#define FLEX_LENGTH_GETTER_DEFINE(suffix, field)                                    \
  FLEX_BUILTIN(flexpanel_node_style_get_##suffix) {                                 \
    if (FlexNode* node = NodeArg(args, 0)) SetLength(result, node->Style().field); \
  }
FLEX_LENGTH_GETTERS(FLEX_LENGTH_GETTER_DEFINE)

#define FLEX_EDGE_GETTERS(X) \
  X(margin, margin)          \
  X(padding, padding)        \
  X(position, position)

#define FLEX_EDGE_GETTER_DEFINE(suffix, field)                                   \
  FLEX_BUILTIN(flexpanel_node_style_get_##suffix) {                              \
    FlexNode* node = NodeArg(args, 0);                                           \
    int edge;                                                                    \
    if (node != nullptr && EdgeArg(args, 1, &edge)) SetLength(result, node->Style().field[edge]); \
  }
FLEX_EDGE_GETTERS(FLEX_EDGE_GETTER_DEFINE)

FLEX_BUILTIN(flexpanel_node_style_set_border) {
  FlexNode* node = NodeArg(args, 0);
  int edge;
  // The order of the conditions matters: the edge is read only for a living node, and it indexes
  // the array only after the range check. The setters for gap, margin and padding work the same
  // way.
  if (node != nullptr && EdgeArg(args, 1, &edge))
    node->MutableStyle().border[edge] = FlexValue::Point(Arg_GetFloat(args, 2));
}

FLEX_BUILTIN(flexpanel_node_style_set_gap) {
  FlexNode* node = NodeArg(args, 0);
  int gutter;
  // The gutter has its own, separate range, so EdgeArg must not be used for it.
  if (node != nullptr && GutterArg(args, 1, &gutter))
    node->MutableStyle().gap[gutter] = FlexValue::Point(Arg_GetFloat(args, 2));
}

FLEX_BUILTIN(flexpanel_node_style_set_margin) {
  FlexNode* node = NodeArg(args, 0);
  int edge;
  // Always stored as points; this setter has no unit argument.
  if (node != nullptr && EdgeArg(args, 1, &edge))
    node->MutableStyle().margin[edge] = FlexValue::Point(Arg_GetFloat(args, 2));
}

FLEX_BUILTIN(flexpanel_node_style_set_padding) {
  FlexNode* node = NodeArg(args, 0);
  int edge;
  // As with the margin, the number is taken as points.
  if (node != nullptr && EdgeArg(args, 1, &edge))
    node->MutableStyle().padding[edge] = FlexValue::Point(Arg_GetFloat(args, 2));
}

// Unit 1 points, 2 percent; other units give `other` (false: no change).
bool UnitValue(const RValue* args, int valueIndex, int unitIndex, bool autoForOthers, FlexValue* out) {
  // Both arguments are read whatever the unit, so a script has to pass a value even when it ends
  // up as auto.
  const float v = Arg_GetFloat(args, valueIndex);
  switch (Arg_GetInt32(args, unitIndex)) {
    case UNIT_POINT: *out = FlexValue::Point(v); return true;
    case UNIT_PERCENT: *out = FlexValue::Percent(v); return true;
    default:
      // Unit 7 shows the two modes: for width the length becomes auto, for min_width the function
      // returns false and the old limit stays. On false, out has not been written and must not be
      // used.
      if (!autoForOthers) return false;
      *out = FlexValue::Auto();
      return true;
  }
}

FLEX_BUILTIN(flexpanel_node_style_set_position) {
  FlexNode* node = NodeArg(args, 0);
  int edge;
  FlexValue v;
  // Arguments 2 and 3 are value and unit, one place later than in the size setters, because the
  // edge comes first. A unit other than points or percent changes nothing.
  if (node != nullptr && EdgeArg(args, 1, &edge) && UnitValue(args, 2, 3, false, &v))
    node->MutableStyle().position[edge] = v;
}

FLEX_BUILTIN(flexpanel_node_style_set_flex_basis) {
  FlexNode* node = NodeArg(args, 0);
  if (node == nullptr) return;
  FlexValue v;
  // Auto has to be picked out first, because UnitValue is called in the mode that refuses it.
  // Other unknown units leave the basis as it was, where width and height would turn to auto.
  if (Arg_GetInt32(args, 2) == UNIT_AUTO) node->MutableStyle().flexBasis = FlexValue::Auto();
  else if (UnitValue(args, 1, 2, false, &v)) node->MutableStyle().flexBasis = v;
}

// The last column tells what a unit other than points or percent does: true sets the size to auto,
// false leaves the limit unchanged.
#define FLEX_SIZE_SETTERS(X)          \
  X(width, width, true)               \
  X(height, height, true)             \
  X(min_width, minWidth, false)       \
  X(max_width, maxWidth, false)       \
  X(min_height, minHeight, false)     \
  X(max_height, maxHeight, false)

// The style is touched only when UnitValue succeeds, so v is never stored without having been set.
#define FLEX_SIZE_SETTER_DEFINE(suffix, field, autoForOthers)                               \
  FLEX_BUILTIN(flexpanel_node_style_set_##suffix) {                                         \
    FlexNode* node = NodeArg(args, 0);                                                      \
    FlexValue v;                                                                            \
    if (node != nullptr && UnitValue(args, 1, 2, autoForOthers, &v)) node->MutableStyle().field = v; \
  }
FLEX_SIZE_SETTERS(FLEX_SIZE_SETTER_DEFINE)

}  // namespace
}  // namespace bw

// Enters each function under its script name with its argument count, where -1 allows a varying
// number. The bodies with a fixed count read their arguments without looking at argc, so a count
// here must cover the highest index its function reads.
void bw::Debug_FlexPanelBuiltinsRegister() {
  Function_Add("flexpanel_create_node", &flexpanel_create_node, -1);
  // Varying, because the second argument may be left out.
  Function_Add("flexpanel_delete_node", &flexpanel_delete_node, -1);
  Function_Add("flexpanel_node_insert_child", &flexpanel_node_insert_child, 3);
  Function_Add("flexpanel_node_remove_child", &flexpanel_node_remove_child, 2);
  Function_Add("flexpanel_node_remove_all_children", &flexpanel_node_remove_all_children, 1);
  Function_Add("flexpanel_node_get_num_children", &flexpanel_node_get_num_children, 1);
  Function_Add("flexpanel_node_get_child", &flexpanel_node_get_child, 2);
  Function_Add("flexpanel_node_get_child_hash", &flexpanel_node_get_child_hash, 2);
  Function_Add("flexpanel_node_get_parent", &flexpanel_node_get_parent, 1);
  Function_Add("flexpanel_node_get_name", &flexpanel_node_get_name, 1);
  Function_Add("flexpanel_node_set_name", &flexpanel_node_set_name, 2);
  Function_Add("flexpanel_node_get_data", &flexpanel_node_get_data, 1);
  Function_Add("flexpanel_node_set_data", &flexpanel_node_set_data, 2);
  Function_Add("flexpanel_node_get_struct", &flexpanel_node_get_struct, 1);
  Function_Add("flexpanel_calculate_layout", &flexpanel_calculate_layout, 4);
  // Varying as well: the choice between relative and summed positions is optional.
  Function_Add("flexpanel_node_layout_get_position", &flexpanel_node_layout_get_position, -1);
// Takes the name from a list entry and drops the remaining columns, so lists with two and with
// three columns both fit. The macro ends with its own semicolon, which is why its uses have none.
#define FLEX_REGISTER_GET(suffix, ...) \
  Function_Add("flexpanel_node_style_get_" #suffix, &flexpanel_node_style_get_##suffix, 1);
  FLEX_ENUM_ACCESSORS(FLEX_REGISTER_GET)
  FLEX_REAL_ACCESSORS(FLEX_REGISTER_GET)
  Function_Add("flexpanel_node_style_get_border", &flexpanel_node_style_get_border, 2);
  // Border and gap need the edge or gutter beside the node, hence 2 where the plain getters have
  // 1.
  Function_Add("flexpanel_node_style_get_gap", &flexpanel_node_style_get_gap, 2);
  FLEX_LENGTH_GETTERS(FLEX_REGISTER_GET)
#undef FLEX_REGISTER_GET
#define FLEX_REGISTER_EDGE_GET(suffix, ...) \
  Function_Add("flexpanel_node_style_get_" #suffix, &flexpanel_node_style_get_##suffix, 2);
  FLEX_EDGE_GETTERS(FLEX_REGISTER_EDGE_GET)
#undef FLEX_REGISTER_EDGE_GET
#define FLEX_REGISTER_SET(suffix, ...) \
  Function_Add("flexpanel_node_style_set_" #suffix, &flexpanel_node_style_set_##suffix, 2);
  FLEX_ENUM_ACCESSORS(FLEX_REGISTER_SET)
  FLEX_REAL_ACCESSORS(FLEX_REGISTER_SET)
#undef FLEX_REGISTER_SET
  Function_Add("flexpanel_node_style_set_border", &flexpanel_node_style_set_border, 3);
  Function_Add("flexpanel_node_style_set_gap", &flexpanel_node_style_set_gap, 3);
  Function_Add("flexpanel_node_style_set_margin", &flexpanel_node_style_set_margin, 3);
  Function_Add("flexpanel_node_style_set_padding", &flexpanel_node_style_set_padding, 3);
  // Node, edge, value and unit: the one style setter with four arguments.
  Function_Add("flexpanel_node_style_set_position", &flexpanel_node_style_set_position, 4);
  Function_Add("flexpanel_node_style_set_flex_basis", &flexpanel_node_style_set_flex_basis, 3);
// Node, value and unit, for both the sizes and their limits.
#define FLEX_REGISTER_SIZE(suffix, ...) \
  Function_Add("flexpanel_node_style_set_" #suffix, &flexpanel_node_style_set_##suffix, 3);
  FLEX_SIZE_SETTERS(FLEX_REGISTER_SIZE)
#undef FLEX_REGISTER_SIZE
}
