/*
 * Creates, names, searches and deletes flex nodes and keeps the table that maps slot numbers to
 * them. FlexNode_Create appends a node and stores the slot number in its context, which the other
 * functions reach through the node's context pointer. Deletion unlinks a node from its parent
 * first, then releases what its context holds and nulls its slot. The table is one unguarded
 * static vector, so callers must not change it from several threads at once.
 */
#include "runner/debug/panels/flex_nodes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/debug/panels/flex_key_table.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

// Slots are never reused: the counter only grows, and a deleted node leaves a null slot.
std::vector<FlexNode*>& FlexTable() {
  static std::vector<FlexNode*> table;
  return table;
}

FlexNodeContext* FlexContextOf(const FlexNode* node) { return static_cast<FlexNodeContext*>(node->context); }

void FlexReleaseNode(FlexNode* node) {
  FlexNodeContext* ctx = FlexContextOf(node);
  if (ctx != nullptr) {
    // The data is unpinned while the context still holds the pointer to it.
    if (ctx->data != nullptr) GlobalObjectContainer_Remove(ctx->data);
    // The name comes from strdup, so it goes back through free, while the context was made with
    // new and is deleted.
    std::free(ctx->name);
    if (ctx->index < FlexTable().size()) FlexTable()[ctx->index] = nullptr;
    delete ctx;
  }
  delete node;
}

void FlexReleaseSubtree(FlexNode* node) {
  // Children go first, because the list that leads to them belongs to the node released last.
  for (int i = 0; i < node->ChildCount(); ++i) FlexReleaseSubtree(node->Child(i));
  FlexReleaseNode(node);
}

}  // namespace

FlexNode* FlexNode_Create() {
  bw::Debug_FlexStyleKeysIntern();
  std::vector<FlexNode*>& table = bw::FlexTable();
  // Asks for 10 slots, then half as many again, such as 15 and 22. Growth can move the array, so a
  // pointer from Debug_FlexNodeTableSlots must be fetched again after a node is created.
  if (table.size() == table.capacity())
    table.reserve(std::max<size_t>(10, table.capacity() * 3 / 2));
  auto* node = new FlexNode();
  auto* ctx = new FlexNodeContext();
  // Read before push_back, so it equals the slot the node is about to take.
  ctx->index = static_cast<uint32_t>(table.size());
  node->context = ctx;
  table.push_back(node);
  return node;
}
}  // namespace bw

void bw::Debug_FlexNodeDelete(FlexNode* node, bool recursive) {
  // The parent must drop the node before it is freed, or its child list would keep a dangling
  // pointer.
  if (FlexNode* parent = node->Parent()) parent->RemoveChild(node);
  if (recursive) {
    FlexReleaseSubtree(node);
    return;
  }
  node->RemoveAllChildren();
  FlexReleaseNode(node);
}

FlexNodeContext* bw::Debug_FlexNodeContext(const FlexNode* node) { return bw::FlexContextOf(node); }

void bw::Debug_FlexNodeSetName(FlexNode* node, const char* name) {
  FlexNodeContext* ctx = FlexContextOf(node);
  std::free(ctx->name);
  // Null is stored as an empty string, so a node counts as named once this has run.
  ctx->name = strdup(name != nullptr ? name : "");
  ctx->nameId = Variable_GetOrAddId(ctx->name);
}

void bw::Debug_FlexNodeSetData(FlexNode* node, VxObjectBase* data) {
  FlexNodeContext* ctx = FlexContextOf(node);
  if (ctx->data == data) return;
  // The new struct is pinned before the old one is let go, and setting the same struct again
  // changes nothing.
  if (data != nullptr) GlobalObjectContainer_Add(data);
  if (ctx->data != nullptr) GlobalObjectContainer_Remove(ctx->data);
  ctx->data = data;
}

namespace bw {
FlexNode* FlexNode_FindByNameOrId(FlexNode* node, const char* name, int32_t nameId) {
  const FlexNodeContext* ctx = bw::FlexContextOf(node);
  if (ctx->name != nullptr) {
    // The id matters only when no text is given, and unnamed nodes never match, even for id 0.
    if (name != nullptr ? std::strcmp(ctx->name, name) == 0 : ctx->nameId == nameId) return node;
  }
  for (int i = 0; i < node->ChildCount(); ++i)
    if (FlexNode* found = FlexNode_FindByNameOrId(node->Child(i), name, nameId)) return found;
  return nullptr;
}
}  // namespace bw

void bw::Debug_FlexNodeCalculateLayout(FlexNode* node, float width, float height, bw::flex::FlexDirection direction) {
  bw::flex::CalculateLayout(node, width, height, direction);
}

int32_t bw::Debug_FlexNodeTableCount() { return static_cast<int32_t>(bw::FlexTable().size()); }

FlexNode* bw::Debug_FlexNodeTableGet(int32_t index) {
  // The sign is tested before the index is used, so negative handles give null as well.
  return index >= 0 && index < Debug_FlexNodeTableCount() ? FlexTable()[index] : nullptr;
}

void* const* bw::Debug_FlexNodeTableSlots() { return reinterpret_cast<void* const*>(bw::FlexTable().data()); }
