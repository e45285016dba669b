#pragma once
// The style keys by which a flex panel node tree is described as a struct (or JSON text made
// into one), applied to nodes and written back from them. The definitions of FlexNode_ApplyStruct,
// FlexNode_ToStruct and Debug_FlexPanelLastError (declared in flex_nodes.h) live here.

namespace bw {

// Interns every key name once (a node's creation calls it).
void Debug_FlexStyleKeysIntern();

}  // namespace bw
