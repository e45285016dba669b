#pragma once
// The style keys by which a flex panel node tree is described as a struct (or JSON text made
// into one), applied to nodes and written back from them; the keys' names and kinds are
// flex_key_table.h's.

#include <string>

#include "runner/debug/panels/flex_nodes.h"

struct RValue;

namespace bw {
// Applies a struct's members as style keys; false when an unknown key was met (its message is
// then the last flex panel error text). A value that is not a struct changes nothing: true.
bool FlexNode_ApplyStruct(FlexNode* node, const RValue* value);
// The node's struct (style keys that differ from the defaults, children under "nodes"), in *out
// (overwritten without release).
void FlexNode_ToStruct(FlexNode* node, RValue* out);
// The last flex panel error text ("" when none yet).
const std::string& Debug_FlexPanelLastError();
}  // namespace bw
