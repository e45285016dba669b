/*
 * Converts between script structs and flex nodes in both directions. FlexNode_ApplyStruct looks up
 * each member's key and passes it to ApplyMember, which sets one style field, the name or the
 * data, or builds children through ApplyNodes, which calls FlexNode_ApplyStruct again for each
 * child. FlexNode_ToStruct does the reverse, recursing into children and leaving out fields at
 * their defaults. The enum name tables and length rules are shared helpers, and the text of the
 * latest unknown key is kept in one static string.
 */
#include "runner/debug/panels/flex_style_keys.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/debug/panels/flex_key_table.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_text.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw::flex {
namespace {

// Pairs a script spelling with an enum's numeric value. SetEnum casts the number straight to the
// field's type, so the tables have to change along with the enums.
struct EnumName {
  const char* name;
  int value;
};

// Table order matters both ways: input takes the first equal name, output the first name of a value.
constexpr EnumName kAlignNames[] = {{"auto", 0}, {"stretch", 4}, {"center", 2}, {"flex-start", 1},
                                    {"flex-end", 3}, {"space-between", 6}, {"space-around", 7},
                                    {"space-evenly", 8}, {"initial", 4}};
constexpr EnumName kDisplayNames[] = {{"flex", 0}, {"none", 1}};
constexpr EnumName kFlexDirectionNames[] = {{"row", 2}, {"row-reverse", 3}, {"column", 0}, {"column-reverse", 1}};
// Two names share 0, so either is accepted as input, and a lookup by value would find "initial"
// first.
constexpr EnumName kWrapNames[] = {{"initial", 0}, {"no-wrap", 0}, {"wrap", 1}, {"wrap-reverse", 2}};
constexpr EnumName kJustifyNames[] = {{"flex-start", 0}, {"flex-end", 2}, {"center", 1}, {"space-between", 3},
                                      {"space-around", 4}, {"space-evenly", 5}};
constexpr EnumName kDirectionNames[] = {{"ltr", 1}, {"rtl", 2}, {"inherit", 0}};
constexpr EnumName kPositionTypeNames[] = {{"static", 0}, {"relative", 1}, {"absolute", 2}};

// Matches the whole text, case included. When v has no text or the name is unknown it returns
// false and leaves out untouched.
template <size_t N>
bool EnumFromText(const EnumName (&table)[N], const RValue* v, int* out) {
  const char* text = Value_StringText(v);
  if (text == nullptr) return false;
  for (const EnumName& e : table) {
    if (std::strcmp(e.name, text) == 0) {
      *out = e.value;
      return true;
    }
  }
  return false;
}

// Gives the first name with this value, so align value 4 becomes "stretch" rather than "initial".
// A value without a name, such as 5 in the align table, gives an empty string.
template <size_t N>
const char* EnumText(const EnumName (&table)[N], int value) {
  for (const EnumName& e : table)
    if (e.value == value) return e.name;
  return "";
}

// Edge order of the written struct, and each edge's key suffix (the all-edges key is the bare
// family name, except for positions, whose all-edges value is written as "position").
constexpr int kWriteEdgeOrder[] = {EDGE_LEFT, EDGE_RIGHT, EDGE_BOTTOM, EDGE_TOP, EDGE_START,
                                   EDGE_END, EDGE_HORIZONTAL, EDGE_VERTICAL, EDGE_ALL};
// This and the three tables after it are indexed by the edge constants, so their order is that of
// the enum. The order of writing is set separately by kWriteEdgeOrder.
constexpr const char* kMarginKeys[] = {"marginLeft", "marginTop", "marginRight", "marginBottom", "marginStart",
                                       "marginEnd", "marginHorizontal", "marginVertical", "margin"};
constexpr const char* kPaddingKeys[] = {"paddingLeft", "paddingTop", "paddingRight", "paddingBottom", "paddingStart",
                                        "paddingEnd", "paddingHorizontal", "paddingVertical", "padding"};
constexpr const char* kPositionKeys[] = {"left", "top", "right", "bottom", "start",
                                         "end", "horizontal", "vertical", "position"};
constexpr const char* kBorderKeys[] = {"borderLeft", "borderTop", "borderRight", "borderBottom", "borderStart",
                                       "borderEnd", "borderHorizontal", "borderVertical", "border"};

// Holds the message for the most recent unknown key. A later struct that applies cleanly doesn't
// reset it, so the return value, not this text, tells whether a call succeeded.
std::string& LastError() {
  static std::string text;
  return text;
}

float Number(const RValue* v) { return static_cast<float>(RValue_ToReal(v)); }

// Reads a length from a number or text. A value without text becomes points; "50%" becomes 50
// percent and "12" 12 points. The percent sign counts only directly after the number, and text
// with no leading number gives 0 points. With allowAuto, text beginning with "auto" gives the auto
// value.
FlexValue Length(const RValue* v, bool allowAuto) {
  const char* text = Value_StringText(v);
  if (text == nullptr) return FlexValue::Point(Number(v));
  if (allowAuto && std::strncmp(text, "auto", 4) == 0) return FlexValue::Auto();
  char* end = nullptr;
  const float n = std::strtof(text, &end);
  if (end != nullptr && *end == '%') return FlexValue::Percent(n);
  return FlexValue::Point(n);
}

bool StyleIsStruct(const RValue* v) {
  // The kind and null tests must come first, since only then does obj point at an object whose own
  // kind can be read.
  return v->Kind() == KIND_OBJECT && v->obj != nullptr && v->obj->objectKind == OBJECT_KIND_STRUCT;
}

bool ApplyMember(FlexNode* node, const KeyEntry& key, const RValue* v);

// Replaces the node's children with new ones built from an array of structs. A value that isn't an
// array leaves the present children alone and still counts as success.
bool ApplyNodes(FlexNode* node, const RValue* v) {
  if (v->Kind() != KIND_ARRAY || v->arr == nullptr) return true;
  // The old children are only detached; they keep their table slots and stay live until deleted.
  node->RemoveAllChildren();
  bool ok = true;
  const ScriptArray* a = v->arr;
  for (int32_t i = 0; i < a->length; ++i) {
    FlexNode* child = FlexNode_Create();
    node->InsertChild(child, node->ChildCount());
    // A child with an unknown key stays in the tree with its other members applied, and the
    // remaining elements are still read. An element that isn't a struct leaves a child with
    // default style.
    if (!FlexNode_ApplyStruct(child, &a->elements[i])) ok = false;
  }
  return ok;
}

// Sets the field only when the text is a known name; otherwise it keeps its earlier value and no
// error is raised.
template <size_t N, typename T>
void SetEnum(const EnumName (&table)[N], const RValue* v, T* field) {
  int value;
  if (EnumFromText(table, v, &value)) *field = static_cast<T>(value);
}

// Applies one struct member. Name, data and nodes are handled first because they don't belong to
// the style. The result is false only when something below "nodes" had an unknown key; a wrong
// kind of data is reported as a runtime error but still returns true.
bool ApplyMember(FlexNode* node, const KeyEntry& key, const RValue* v) {
  switch (key.kind) {
    case K_NAME: {
      char* text = Value_RenderValueText(v);
      Debug_FlexNodeSetName(node, text);
      // Debug_FlexNodeSetName keeps its own copy, so the rendered text can be released here,
      // through the allocator's own Free.
      MemoryManager::Free(text);
      return true;
    }
    case K_DATA:
      if (!StyleIsStruct(v)) {
        Runtime_ReportError("flexpanel data must be a struct");
        return true;
      }
      // The node pins the struct, so it stays alive even if the script drops its own reference.
      Debug_FlexNodeSetData(node, v->obj);
      return true;
    case K_NODES: return ApplyNodes(node, v);
    default: break;
  }
  // Asked for only once the key is known not to be name, data or nodes, so those leave the style
  // alone.
  FlexStyle& s = node->MutableStyle();
  switch (key.kind) {
    case K_ALIGN_CONTENT: SetEnum(kAlignNames, v, &s.alignContent); break;
    case K_ALIGN_ITEMS: SetEnum(kAlignNames, v, &s.alignItems); break;
    case K_ALIGN_SELF: SetEnum(kAlignNames, v, &s.alignSelf); break;
    case K_ASPECT_RATIO: s.aspectRatio = Number(v); break;
    case K_DISPLAY: SetEnum(kDisplayNames, v, &s.display); break;
    case K_FLEX: s.flex = Number(v); break;
    case K_FLEX_GROW: s.flexGrow = Number(v); break;
    case K_FLEX_SHRINK: s.flexShrink = Number(v); break;
    case K_FLEX_BASIS: s.flexBasis = Length(v, true); break;
    case K_FLEX_DIRECTION: SetEnum(kFlexDirectionNames, v, &s.flexDirection); break;
    case K_FLEX_WRAP: SetEnum(kWrapNames, v, &s.flexWrap); break;
    case K_JUSTIFY: SetEnum(kJustifyNames, v, &s.justifyContent); break;
    case K_DIRECTION: SetEnum(kDirectionNames, v, &s.direction); break;
    // The key's param picks the gutter here and the edge in the margin, padding, border and
    // position cases, so one kind covers a whole family of keys. Gaps and borders are always
    // points; a percentage isn't parsed for them.
    case K_GAP: s.gap[key.param] = FlexValue::Point(Number(v)); break;
    case K_MARGIN: s.margin[key.param] = Length(v, false); break;
    // Sets the physical left and right edges, so the direction doesn't matter, and leaves the
    // horizontal edge entry as it was.
    case K_MARGIN_INLINE: s.margin[EDGE_LEFT] = s.margin[EDGE_RIGHT] = Length(v, false); break;
    case K_PADDING: s.padding[key.param] = Length(v, false); break;
    case K_BORDER: s.border[key.param] = FlexValue::Point(Number(v)); break;
    case K_POSITION: s.position[key.param] = Length(v, false); break;
    case K_POSITION_TYPE: SetEnum(kPositionTypeNames, v, &s.positionType); break;
    case K_MIN_WIDTH: s.minWidth = Length(v, false); break;
    case K_MAX_WIDTH: s.maxWidth = Length(v, false); break;
    case K_MIN_HEIGHT: s.minHeight = Length(v, false); break;
    case K_MAX_HEIGHT: s.maxHeight = Length(v, false); break;
    case K_WIDTH: s.width = Length(v, true); break;
    case K_HEIGHT: s.height = Length(v, true); break;
    default: break;
  }
  return true;
}

// NaN marks a style number that was never set, so the writers below use this to leave such fields
// out.
bool IsNumber(float v) { return !std::isnan(v); }

// Points as a number, percent as its text with "%"; auto and undefined are not written.
void WriteLength(VxObjectBase* out, const char* key, const FlexValue& v) {
  if (!IsNumber(v.value)) return;
  if (v.unit == UNIT_POINT) {
    out->SetReal(key, v.value, 0);
  } else if (v.unit == UNIT_PERCENT) {
    std::string text;
    const double d = v.value;
    // Whole percentages are printed without decimals, so 50 becomes "50%". The limit keeps the
    // digits well inside the buffer, and anything else, such as 12.5, takes the runtime's own
    // number format.
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
      char digits[32];
      std::snprintf(digits, sizeof digits, "%.0f", d);
      text = digits;
    } else {
      RValue r;
      r.flags = 0;
      RValue_InitReal(&r, d);
      char* rendered = Value_RenderValueText(&r);
      text = rendered;
      // The text was copied into the std::string on the line before, so the rendered buffer can
      // go.
      MemoryManager::Free(rendered);
    }
    text += '%';
    out->SetString(key, text.c_str(), 0);
  }
}

void WriteNumber(VxObjectBase* out, const char* key, float v) {
  if (IsNumber(v)) out->SetReal(key, v, 0);
}

}  // namespace
}  // namespace bw::flex

const std::string& bw::Debug_FlexPanelLastError() { return bw::flex::LastError(); }

namespace bw {
// Applies every member it can and returns false if this struct or a nested one had an unknown key.
// Fields the struct doesn't mention keep their values, so it can be used to update a node as well
// as to fill a new one. A value that isn't a struct changes nothing and returns true.
bool FlexNode_ApplyStruct(FlexNode* node, const RValue* value) {
  using namespace bw;
  using namespace bw::flex;
  if (!StyleIsStruct(value)) return true;
  bool ok = true;
  VxObjectBase* obj = value->obj;
  // Members in the struct's own order; the map's entries stay put while members are only read.
  for (int32_t i = 0; obj->map != nullptr && i < obj->map->capacity; ++i) {
    const PropertyMapEntry& e = obj->map->entries[i];
    // The loop covers the map's whole capacity, so empty entries and unset members have to be
    // passed over.
    if (e.hash == 0 || e.slot == nullptr || e.slot->Kind() == KIND_UNSET) continue;
    const KeyEntry* key = Debug_FlexStyleKeyOf(e.key);
    if (key == nullptr) {
      // An unknown key is recorded and printed but doesn't stop the loop: members before and after
      // it are still applied.
      LastError() = std::string("unknown flexpanel style key ") + Variable_GetName(e.key);
      Console_DebugPrintf("%s\n", LastError().c_str());
      ok = false;
      continue;
    }
    if (!ApplyMember(node, *key, e.slot)) ok = false;
  }
  return ok;
}

// Fills out with a new struct describing the node and its subtree. Whatever out held before is
// overwritten without being released, so the caller must pass a fresh value and release it
// afterwards.
void FlexNode_ToStruct(FlexNode* node, RValue* out) {
  using namespace bw;
  using namespace bw::flex;
  out->flags = 0;
  Value_InitUndefined(out);
  RValue_InitNewObject(out);
  VxObjectBase* o = out->obj;
  const FlexNodeContext* ctx = bw::Debug_FlexNodeContext(node);
  // Tested for null rather than for empty text, so a node named "" still gets a name member and an
  // unnamed one doesn't.
  if (ctx->name != nullptr) o->SetString("name", ctx->name, 0);
  if (ctx->data != nullptr) o->SetObject("data", ctx->data, 0);

  const FlexStyle& s = node->Style();
  // Each enum is compared with its default before writing. If a default changes in FlexStyle, its
  // comparison here has to change too, or a struct that is read back would give a different style.
  if (s.alignContent != ALIGN_FLEX_START) o->SetString("alignContent", EnumText(kAlignNames, s.alignContent), 0);
  if (s.alignItems != ALIGN_STRETCH) o->SetString("alignItems", EnumText(kAlignNames, s.alignItems), 0);
  if (s.alignSelf != ALIGN_AUTO) o->SetString("alignSelf", EnumText(kAlignNames, s.alignSelf), 0);
  WriteNumber(o, "aspectRatio", s.aspectRatio);
  if (s.display != DISPLAY_FLEX) o->SetString("display", EnumText(kDisplayNames, s.display), 0);
  WriteNumber(o, "flex", s.flex);
  // Unset and zero are treated alike for grow and shrink, so neither is written, whereas flex and
  // aspectRatio are written even when zero.
  const float grow = IsNumber(s.flexGrow) ? s.flexGrow : 0.0f;
  const float shrink = IsNumber(s.flexShrink) ? s.flexShrink : 0.0f;
  if (grow != 0) o->SetReal("flexGrow", grow, 0);
  if (shrink != 0) o->SetReal("flexShrink", shrink, 0);
  WriteLength(o, "flexBasis", s.flexBasis);
  if (s.flexDirection != FLEX_COLUMN)
    o->SetString("flexDirection", EnumText(kFlexDirectionNames, s.flexDirection), 0);
  if (s.flexWrap != WRAP_NO_WRAP) o->SetString("flexWrap", EnumText(kWrapNames, s.flexWrap), 0);
  // Only the bare number is written, which matches the way gaps are read back as points.
  WriteNumber(o, "gapColumn", s.gap[GUTTER_COLUMN].value);
  WriteNumber(o, "gapRow", s.gap[GUTTER_ROW].value);
  WriteNumber(o, "gap", s.gap[GUTTER_ALL].value);
  if (s.justifyContent != JUSTIFY_FLEX_START)
    o->SetString("justifyContent", EnumText(kJustifyNames, s.justifyContent), 0);
  if (s.direction != DIRECTION_INHERIT) o->SetString("direction", EnumText(kDirectionNames, s.direction), 0);

  for (int e : kWriteEdgeOrder) WriteLength(o, kMarginKeys[e], s.margin[e]);
  for (int e : kWriteEdgeOrder) WriteLength(o, kPaddingKeys[e], s.padding[e]);
  for (int e : kWriteEdgeOrder) WriteLength(o, kPositionKeys[e], s.position[e]);
  // Borders are written as plain numbers too, unlike the three families above, whose percentages
  // become text.
  for (int e : kWriteEdgeOrder) WriteNumber(o, kBorderKeys[e], s.border[e].value);
  if (s.positionType != POSITION_RELATIVE)
    o->SetString("positionType", EnumText(kPositionTypeNames, s.positionType), 0);
  WriteLength(o, "minWidth", s.minWidth);
  WriteLength(o, "maxWidth", s.maxWidth);
  WriteLength(o, "minHeight", s.minHeight);
  WriteLength(o, "maxHeight", s.maxHeight);
  WriteLength(o, "width", s.width);
  WriteLength(o, "height", s.height);

  // A leaf gets no "nodes" member at all, so applying its struct to another node doesn't clear
  // that node's children.
  if (node->ChildCount() > 0) {
    RValue nodes;
    nodes.flags = 0;
    nodes.kind = KIND_ARRAY;
    nodes.arr = ScriptArray_Create();
    for (int i = 0; i < node->ChildCount(); ++i) {
      RValue child;
      // Each child is converted in full, descendants included, before it goes into the array at
      // its own index, so child order is kept.
      FlexNode_ToStruct(node->Child(i), &child);
      RValue_SetIndexed(&nodes, &child, nullptr, i);
      // Drops the local reference once the array has the value; without this each child struct
      // would be left with one reference too many.
      RValue_ReleaseIfRef(&child);
    }
    VxObjectBase::SetValue(o, "nodes", &nodes, 0);
    // The same holds for the array, after the struct has taken it as "nodes".
    RValue_ReleaseIfRef(&nodes);
  }
}
}  // namespace bw
