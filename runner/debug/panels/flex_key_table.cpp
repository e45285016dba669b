/*
 * Maps interned member-name ids to style keys. Debug_FlexStyleKeysIntern fills the id map from the
 * fixed key table and must have run before Debug_FlexStyleKeyOf can find anything; later calls
 * return early unless the name tables have been replaced.
 */
#include "runner/debug/panels/flex_key_table.h"

#include <cstring>
#include <unordered_map>

#include "runner/debug/panels/flex_layout.h"
#include "runner/value/heap/variable_names.h"

namespace bw::flex {
namespace {

// Several names may share one kind. For margins, padding, borders and insets the number is the
// edge: left, top, right, bottom, start, end, horizontal, vertical, then 8 for all. Insets have no
// 8, because "position" names the position type. The first entry also serves as the probe for
// stale ids, so it must stay a name that is interned.
constexpr KeyEntry kKeys[] = {
    {"name", K_NAME, 0}, {"data", K_DATA, 0}, {"nodes", K_NODES, 0},
    {"alignContent", K_ALIGN_CONTENT, 0}, {"alignItems", K_ALIGN_ITEMS, 0}, {"alignSelf", K_ALIGN_SELF, 0},
    {"aspectRatio", K_ASPECT_RATIO, 0}, {"display", K_DISPLAY, 0},
    {"flex", K_FLEX, 0}, {"flexGrow", K_FLEX_GROW, 0}, {"flexShrink", K_FLEX_SHRINK, 0},
    {"flexBasis", K_FLEX_BASIS, 0}, {"flexDirection", K_FLEX_DIRECTION, 0}, {"flexWrap", K_FLEX_WRAP, 0},
    {"justifyContent", K_JUSTIFY, 0}, {"direction", K_DIRECTION, 0},
    {"gapColumn", K_GAP, GUTTER_COLUMN}, {"gapRow", K_GAP, GUTTER_ROW}, {"rowGap", K_GAP, GUTTER_ROW},
    {"gap", K_GAP, GUTTER_ALL},
    {"marginLeft", K_MARGIN, 0}, {"marginTop", K_MARGIN, 1}, {"marginRight", K_MARGIN, 2},
    {"marginBottom", K_MARGIN, 3}, {"marginStart", K_MARGIN, 4}, {"marginEnd", K_MARGIN, 5},
    {"marginHorizontal", K_MARGIN, 6}, {"marginVertical", K_MARGIN, 7}, {"margin", K_MARGIN, 8},
    {"marginInline", K_MARGIN_INLINE, 0},
    {"paddingLeft", K_PADDING, 0}, {"paddingTop", K_PADDING, 1}, {"paddingRight", K_PADDING, 2},
    {"paddingBottom", K_PADDING, 3}, {"paddingStart", K_PADDING, 4}, {"paddingEnd", K_PADDING, 5},
    {"paddingHorizontal", K_PADDING, 6}, {"paddingVertical", K_PADDING, 7}, {"padding", K_PADDING, 8},
    {"borderLeft", K_BORDER, 0}, {"borderTop", K_BORDER, 1}, {"borderRight", K_BORDER, 2},
    {"borderBottom", K_BORDER, 3}, {"borderStart", K_BORDER, 4}, {"borderEnd", K_BORDER, 5},
    {"borderHorizontal", K_BORDER, 6}, {"borderVertical", K_BORDER, 7}, {"border", K_BORDER, 8},
    {"borderWidth", K_BORDER, 8},
    {"left", K_POSITION, 0}, {"top", K_POSITION, 1}, {"right", K_POSITION, 2}, {"bottom", K_POSITION, 3},
    {"start", K_POSITION, 4}, {"end", K_POSITION, 5}, {"horizontal", K_POSITION, 6}, {"vertical", K_POSITION, 7},
    {"position", K_POSITION_TYPE, 0}, {"positionType", K_POSITION_TYPE, 0},
    {"minWidth", K_MIN_WIDTH, 0}, {"maxWidth", K_MAX_WIDTH, 0}, {"minHeight", K_MIN_HEIGHT, 0},
    {"maxHeight", K_MAX_HEIGHT, 0}, {"width", K_WIDTH, 0}, {"height", K_HEIGHT, 0},
};

// The stored pointers lead into kKeys, which lives as long as the process, so they survive a clear
// of the map.
std::unordered_map<int32_t, const KeyEntry*>& KeyIds() {
  static std::unordered_map<int32_t, const KeyEntry*> ids;
  return ids;
}

}  // namespace
}  // namespace bw::flex

namespace bw {

void Debug_FlexStyleKeysIntern() {
  using namespace bw::flex;
  auto& ids = KeyIds();
  // The interned ids hold while the name tables they came from do (a new game's tables start over).
  static int32_t firstId = -1;
  // If firstId no longer spells the first key, the ids belong to older tables and are rebuilt. The
  // empty test comes first so that the initial -1 is not looked up.
  if (!ids.empty() && std::strcmp(Variable_GetName(firstId), kKeys[0].name) == 0) return;
  // Needed before refilling, because emplace keeps an existing entry: an id reused for another key
  // would go on finding the old one.
  ids.clear();
  firstId = Variable_GetOrAddId(kKeys[0].name);
  for (const KeyEntry& k : kKeys) ids.emplace(Variable_GetOrAddId(k.name), &k);
}

const bw::flex::KeyEntry* Debug_FlexStyleKeyOf(int32_t nameId) {
  const auto it = flex::KeyIds().find(nameId);
  return it == flex::KeyIds().end() ? nullptr : it->second;
}

}  // namespace bw
