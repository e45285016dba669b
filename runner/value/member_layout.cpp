#include "runner/value/member_layout.h"

#include <mutex>

namespace bw::member_layout_detail {

// Bounds on the tree: about 2 MiB of nodes at most, and a node's children are searched in turn.
constexpr int32_t kChunkSize = 1024;
constexpr int32_t kMaxChunks = 64;
constexpr int32_t kMaxChildren = 8;

MemberLayout g_root;
MemberLayout g_none;
std::mutex g_growLock;
// Chunks of nodes, never freed (maps keep pointers to their layouts until the process ends).
MemberLayout* g_chunks[kMaxChunks];
int32_t g_chunkCount = 0;
int32_t g_usedInLast = kChunkSize;

const MemberLayout* FindChild(const MemberLayout* parent, int32_t id, int32_t* children) {
  int32_t n = 0;
  for (MemberLayout* c = parent->firstChild.load(std::memory_order_acquire); c != nullptr; c = c->nextSibling, ++n)
    if (c->id == id) return c;
  *children = n;
  return nullptr;
}

MemberLayout* NewNode() {
  if (g_usedInLast == kChunkSize) {
    if (g_chunkCount == kMaxChunks) return nullptr;
    g_chunks[g_chunkCount++] = new MemberLayout[kChunkSize];
    g_usedInLast = 0;
  }
  return &g_chunks[g_chunkCount - 1][g_usedInLast++];
}

}  // namespace bw::member_layout_detail

const MemberLayout* MemberLayout::Root() { return &bw::member_layout_detail::g_root; }
const MemberLayout* MemberLayout::None() { return &bw::member_layout_detail::g_none; }

const MemberLayout* MemberLayout::Next(int32_t addedId) const {
  namespace d = bw::member_layout_detail;
  if (this == None()) return this;
  int32_t children = 0;
  if (const MemberLayout* found = d::FindChild(this, addedId, &children)) return found;
  std::lock_guard<std::mutex> lock(d::g_growLock);
  if (const MemberLayout* found = d::FindChild(this, addedId, &children)) return found;
  if (children >= d::kMaxChildren) return None();
  MemberLayout* node = d::NewNode();
  if (node == nullptr) return None();
  node->id = addedId;
  node->depth = depth + 1;
  node->nextSibling = firstChild.load(std::memory_order_relaxed);
  // Children are only ever prepended, under the lock; readers see whole nodes through the release.
  const_cast<MemberLayout*>(this)->firstChild.store(node, std::memory_order_release);
  return node;
}
