#include "runner/value/memory/member_layout.h"

#include <atomic>
#include <mutex>

namespace bw {
namespace {

// Bounds on the tree: 65,536 nodes (1 MiB) at most, and a child table of twice as many places
// (another 1 MiB, its pages touched only as nodes land on them), so that a probe always ends at
// an empty place and stays short when the tree is full.
constexpr int32_t kChunkSize = 1024;
constexpr int32_t kMaxChunks = 64;
constexpr uint32_t kTableSize = 2u * kChunkSize * kMaxChunks;
static_assert((kTableSize & (kTableSize - 1)) == 0, "the table is indexed by a mask");

MemberLayout g_root;
MemberLayout g_none;
std::mutex g_growLock;
// Chunks of nodes, never freed (maps keep pointers to their layouts until the process ends).
MemberLayout* g_chunks[kMaxChunks];
int32_t g_chunkCount = 0;
int32_t g_usedInLast = kChunkSize;
// Every node but the root and None, by its parent and id, open addressing with linear probes.
// A place, once filled, is never emptied or changed: readers probe without the lock.
std::atomic<const MemberLayout*> g_children[kTableSize];

uint32_t PlaceOf(const MemberLayout* parent, int32_t id) {
  const uint64_t key = reinterpret_cast<uintptr_t>(parent) ^ (uint64_t(uint32_t(id)) << 32);
  return uint32_t((key * 0x9E3779B97F4A7C15ull) >> 40) & (kTableSize - 1);
}

// The child of parent that adds id, or null; with `place` set to where the probe ended.
const MemberLayout* FindChild(const MemberLayout* parent, int32_t id, uint32_t* place) {
  for (uint32_t i = PlaceOf(parent, id);; i = (i + 1) & (kTableSize - 1)) {
    const MemberLayout* c = g_children[i].load(std::memory_order_acquire);
    if (c == nullptr || (c->parent == parent && c->id == id)) {
      *place = i;
      return c;
    }
  }
}

MemberLayout* NewNode() {
  if (g_usedInLast == kChunkSize) {
    if (g_chunkCount == kMaxChunks) return nullptr;
    g_chunks[g_chunkCount++] = new MemberLayout[kChunkSize];
    g_usedInLast = 0;
  }
  return &g_chunks[g_chunkCount - 1][g_usedInLast++];
}

}  // namespace
}  // namespace bw

const MemberLayout* MemberLayout::Root() { return &bw::g_root; }
const MemberLayout* MemberLayout::None() { return &bw::g_none; }

const MemberLayout* MemberLayout::Child(int32_t addedId) const {
  uint32_t place = 0;
  return this == None() ? nullptr : bw::FindChild(this, addedId, &place);
}

const MemberLayout* MemberLayout::Next(int32_t addedId) const {
  if (this == None()) return this;
  uint32_t place = 0;
  if (const MemberLayout* found = bw::FindChild(this, addedId, &place)) return found;
  std::lock_guard<std::mutex> lock(bw::g_growLock);
  // Another thread may have added it, or filled the place the probe ended at, meanwhile.
  if (const MemberLayout* found = bw::FindChild(this, addedId, &place)) return found;
  MemberLayout* node = bw::NewNode();
  if (node == nullptr) return None();
  node->parent = this;
  node->id = addedId;
  node->depth = depth + 1;
  // The node is whole before readers can find it through the release.
  bw::g_children[place].store(node, std::memory_order_release);
  return node;
}
