#pragma once
// Flex panel nodes: the process-wide node table whose slot numbers are the script-visible
// "flexpanel" handle indices, and each node's context (name, user data, name id, index).
//
// Indices come from a counter that is never reset, so an index is never handed out twice; a
// deleted node leaves its slot null. The node's user data struct stays alive through the global
// object container while it is set.

#include <cstdint>
#include <string>

#include "runner/debug/panels/flex_layout.h"

struct RValue;
class VxObjectBase;

struct FlexNodeContext {
  char* name = nullptr;           // owned, null when unnamed
  VxObjectBase* data = nullptr;   // pinned in the global object container while set
  int32_t nameId = 0;             // interned id of the name, 0 while unnamed
  uint32_t index = 0;             // the node's table slot
};

using bw::flex::FlexNode;

namespace bw {
// A new node in the next table slot, with a fresh context.
FlexNode* FlexNode_Create();
// Depth-first pre-order: the first of the node and its descendants whose name equals name (when
// given) or whose name id equals nameId.
FlexNode* FlexNode_FindByNameOrId(FlexNode* node, const char* name, int32_t nameId);
// Frees the node's context and slot and the node itself (with every descendant when recursive;
// otherwise its children are detached and stay live).
void Debug_FlexNodeDelete(FlexNode* node, bool recursive);

// The node's context (never null for a node made by FlexNode_Create).
FlexNodeContext* Debug_FlexNodeContext(const FlexNode* node);
void Debug_FlexNodeSetName(FlexNode* node, const char* name);
// Stores a struct as the user data (null clears it); the previous one is unpinned.
void Debug_FlexNodeSetData(FlexNode* node, VxObjectBase* data);

void Debug_FlexNodeCalculateLayout(FlexNode* node, float width, float height, bw::flex::FlexDirection direction);
// The computed rectangle, relative to the parent's border box.
inline float Debug_FlexNodeGetLayoutLeft(const FlexNode* node) { return node->Layout().left; }
inline float Debug_FlexNodeGetLayoutTop(const FlexNode* node) { return node->Layout().top; }
inline float Debug_FlexNodeGetLayoutWidth(const FlexNode* node) { return node->Layout().width; }
inline float Debug_FlexNodeGetLayoutHeight(const FlexNode* node) { return node->Layout().height; }
inline int Debug_FlexNodeGetChildCount(const FlexNode* node) { return node->ChildCount(); }
inline FlexNode* Debug_FlexNodeGetChild(const FlexNode* node, int index) { return node->Child(index); }

// Node table access for the built-ins: slot count and the node of a slot (null when deleted or
// out of range).
int32_t Debug_FlexNodeTableCount();
FlexNode* Debug_FlexNodeTableGet(int32_t index);
// The table's slot array (for the handle reader's null-slot test).
void* const* Debug_FlexNodeTableSlots();
}  // namespace bw
