#pragma once
// The style keys' names: each key a flex panel node's struct description may hold, what it sets
// and on which edge or gutter, looked up by the interned id of the member's name. The node table
// interns them as it makes a node, so a description's members find their keys by id alone.

#include <cstdint>

namespace bw::flex {

enum KeyKind : uint8_t {
  K_NAME, K_DATA, K_NODES, K_ALIGN_CONTENT, K_ALIGN_ITEMS, K_ALIGN_SELF, K_ASPECT_RATIO, K_DISPLAY,
  K_FLEX, K_FLEX_GROW, K_FLEX_SHRINK, K_FLEX_BASIS, K_FLEX_DIRECTION, K_FLEX_WRAP, K_JUSTIFY, K_DIRECTION,
  K_GAP, K_MARGIN, K_MARGIN_INLINE, K_PADDING, K_BORDER, K_POSITION, K_POSITION_TYPE,
  K_MIN_WIDTH, K_MAX_WIDTH, K_MIN_HEIGHT, K_MAX_HEIGHT, K_WIDTH, K_HEIGHT
};

struct KeyEntry {
  const char* name;
  KeyKind kind;
  int8_t param;  // edge or gutter
};

}  // namespace bw::flex

namespace bw {

// Interns every key name once (a node's creation calls it).
void Debug_FlexStyleKeysIntern();
// The key a member name id stands for, or null for a name that is no style key.
const flex::KeyEntry* Debug_FlexStyleKeyOf(int32_t nameId);

}  // namespace bw
