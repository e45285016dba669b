/*
 * Keeps instances in a balanced R-tree, so that a search descends only into branches whose
 * rectangles meet the one asked for. An insertion goes down by least area growth, splits full
 * nodes on the way back up and adds a new root when the old one splits. A removal starts at the
 * leaf recorded in leafOf_, climbs by parent pointers and reinserts the branches of nodes left too
 * small. Parent pointers and leaf records must therefore follow every branch that moves, which
 * Adopt does. Nodes are drawn from and returned to a pool shared by these steps.
 */
#include "runner/instance/rtree.h"

#include <limits>

namespace bw {
namespace {

inline float Area(const RTreeRect& r) { return (r.maxX - r.minX) * (r.maxY - r.minY); }

inline RTreeRect Union(const RTreeRect& a, const RTreeRect& b) {
  return {a.minX < b.minX ? a.minX : b.minX, a.minY < b.minY ? a.minY : b.minY,
          a.maxX > b.maxX ? a.maxX : b.maxX, a.maxY > b.maxY ? a.maxY : b.maxY};
}

template <typename NodeT>
RTreeRect Cover(const NodeT* node) {
  // An empty node, such as the root of an empty tree, has no first branch to start from.
  if (node->count == 0) return {0, 0, 0, 0};
  RTreeRect r = node->branch[0].rect;
  for (int i = 1; i < node->count; ++i) r = Union(r, node->branch[i].rect);
  return r;
}

// Moves the last branch into slot i.
template <typename NodeT>
void DisconnectBranch(NodeT* node, int i) {
  // The order of branches is not kept: with 4 branches, dropping slot 1 puts the former slot 3
  // there. Slot numbers held across this call go stale.
  node->branch[i] = node->branch[node->count - 1];
  --node->count;
}

}  // namespace
}  // namespace bw

using bw::RTreeRect;
using Tree = RTree<CInstance*, float, float, 6, 2>;

Tree::RTree() {
  root_ = TakeNode();
  root_->level = 0;
}

Tree::~RTree() {
  for (Node* block : blocks_) delete[] block;
}

Tree::Node* Tree::TakeNode() {
  Node* n;
  if (freeList_ != nullptr) {
    n = freeList_;
    freeList_ = n->nextFree;
  } else {
    // usedInNewest_ starts at kBlockNodes, so the very first call also lands here and
    // blocks_.back() is never asked of an empty vector.
    if (usedInNewest_ == kBlockNodes) {
      blocks_.push_back(new Node[kBlockNodes]);
      usedInNewest_ = 0;
    }
    n = &blocks_.back()[usedInNewest_++];
  }
  n->count = 0;
  // The caller must set the level before adopting branches, since Adopt reads it to tell a child
  // from an instance.
  n->level = -1;
  n->nextFree = nullptr;
  n->parent = nullptr;
  return n;
}

void Tree::ReturnNode(Node* node) {
  node->count = 0;  // nothing may be found in a returned node
  node->level = -1;
  node->nextFree = freeList_;
  freeList_ = node;
}

RTreeRect Tree::RootCover() const { return bw::Cover(root_); }

namespace bw {
namespace {
template <typename NodeT>
int Entries(const NodeT* node) {
  if (node->level == 0) return node->count;
  int total = 0;
  for (int i = 0; i < node->count; ++i) total += Entries(node->branch[i].child);
  return total;
}
}  // namespace
}  // namespace bw

int Tree::Count() const { return bw::Entries(root_); }

int Tree::Search(const RTreeRect& rect, Callback fn, void* context) {
  return SearchWith(rect, [fn, context](CInstance* inst) { return fn(inst, context); });
}

// Least area increase; then the smaller area; then the first.
int Tree::PickBranch(const RTreeRect& rect, const Node* node) const {
  // For a rectangle (0,0)-(1,1), a branch (0,0)-(3,3) grows by 0 and wins over a branch
  // (1,0)-(2,1), which has area 1 but would grow to 2.
  int best = 0;
  float bestIncrease = 0, bestArea = 0;
  for (int i = 0; i < node->count; ++i) {
    const RTreeRect& cur = node->branch[i].rect;
    const float area = bw::Area(cur);
    const float increase = bw::Area(bw::Union(rect, cur)) - area;
    if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
      best = i;
      bestIncrease = increase;
      bestArea = area;
    }
  }
  return best;
}

// Records that branch i of node now lives there.
void Tree::Adopt(Node* node, int i) {
  if (node->level > 0)
    node->branch[i].child->parent = node;
  else
    leafOf_[node->branch[i].data] = node;
}

// True means the node was split and newNode set; the caller must then give the new node a place in
// the parent or under a new root.
bool Tree::AddBranch(const Branch& b, Node* node, Node** newNode) {
  if (node->count < kMax) {
    node->branch[node->count++] = b;
    Adopt(node, node->count - 1);
    return false;
  }
  SplitNode(node, b, newNode);
  return true;
}

// Quadratic split of a full node plus one branch into the node (group 0) and a new node of the
// same level (group 1).
void Tree::SplitNode(Node* node, const Branch& b, Node** newNode) {
  constexpr int kTotal = kMax + 1;
  // 7 - 2 = 5: once a group holds 5 of the 7 branches, the other must get the remaining ones to
  // reach kMin.
  constexpr int kGroupLimit = kTotal - kMin;
  Branch all[kTotal];
  for (int i = 0; i < kMax; ++i) all[i] = node->branch[i];
  all[kMax] = b;

  int group[kTotal];
  for (int& g : group) g = -1;
  int count[2] = {0, 0};
  RTreeRect cover[2] = {};
  float area[2] = {0, 0};
  auto classify = [&](int i, int g) {
    group[i] = g;
    cover[g] = count[g] == 0 ? all[i].rect : bw::Union(all[i].rect, cover[g]);
    area[g] = bw::Area(cover[g]);
    ++count[g];
  };

  int seed0 = 0, seed1 = 1;
  // The waste can be negative (two identical unit squares give 1 - 1 - 1 = -1), so a start at zero
  // could pass over every pair.
  float worst = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < kTotal - 1; ++i)
    for (int j = i + 1; j < kTotal; ++j) {
      const float waste =
          bw::Area(bw::Union(all[i].rect, all[j].rect)) - bw::Area(all[i].rect) - bw::Area(all[j].rect);
      if (waste > worst) {
        worst = waste;
        seed0 = i;
        seed1 = j;
      }
    }
  classify(seed0, 0);
  classify(seed1, 1);

  while (count[0] + count[1] < kTotal && count[0] < kGroupLimit && count[1] < kGroupLimit) {
    // Below any real difference, so a branch that costs both groups the same can still be chosen.
    float biggest = -1;
    int chosen = -1, chosenGroup = 0;
    for (int i = 0; i < kTotal; ++i) {
      if (group[i] >= 0) continue;
      const float inc0 = bw::Area(bw::Union(all[i].rect, cover[0])) - area[0];
      const float inc1 = bw::Area(bw::Union(all[i].rect, cover[1])) - area[1];
      // The branch with the strongest preference goes first: growths of 2 and 5 give 3 for group
      // 0, growths of 5 and 2 give 3 for group 1.
      float diff = inc1 - inc0;
      int g = 0;
      if (diff < 0) {
        g = 1;
        diff = -diff;
      }
      if (diff > biggest || (diff == biggest && count[g] < count[chosenGroup])) {
        biggest = diff;
        chosen = i;
        chosenGroup = g;
      }
    }
    classify(chosen, chosenGroup);
  }
  if (count[0] + count[1] < kTotal)
    for (int i = 0; i < kTotal; ++i)
      if (group[i] < 0) classify(i, count[0] >= kGroupLimit ? 1 : 0);

  const int level = node->level;
  Node* other = TakeNode();
  other->level = level;
  // The node can be refilled in place because all[] holds copies of its branches.
  node->count = 0;
  for (int i = 0; i < kTotal; ++i) {
    Node* into = group[i] == 0 ? node : other;
    into->branch[into->count++] = all[i];
    Adopt(into, into->count - 1);
  }
  *newNode = other;
}

// Descends to the given level, 0 for an entry and higher for a subtree put back by Condense, so
// that all leaves stay at the same depth.
bool Tree::InsertRect(const Branch& b, Node* node, Node** newNode, int level) {
  if (node->level > level) {
    const int i = PickBranch(b.rect, node);
    Node* other = nullptr;
    if (!InsertRect(b, node->branch[i].child, &other, level)) {
      node->branch[i].rect = bw::Union(b.rect, node->branch[i].rect);
      return false;
    }
    // The split moved some branches out of the child, so its cover may have shrunk and is computed
    // afresh; a union would only grow.
    node->branch[i].rect = bw::Cover(node->branch[i].child);
    Branch added;
    added.rect = bw::Cover(other);
    added.child = other;
    return AddBranch(added, node, newNode);
  }
  return AddBranch(b, node, newNode);
}

void Tree::InsertAtLevel(const Branch& b, int level) {
  Node* other = nullptr;
  if (!InsertRect(b, root_, &other, level)) return;
  Node* newRoot = TakeNode();
  newRoot->level = root_->level + 1;
  newRoot->branch[0].rect = bw::Cover(root_);
  newRoot->branch[0].child = root_;
  newRoot->branch[1].rect = bw::Cover(other);
  newRoot->branch[1].child = other;
  newRoot->count = 2;
  // The new root is filled without AddBranch, so both parent pointers are set by hand.
  root_->parent = newRoot;
  other->parent = newRoot;
  root_ = newRoot;
}

void Tree::Insert(const RTreeRect& rect, CInstance* data) {
  // The counter is shared by all trees, so no two of them ever show the same version.
  version_ = ++versions_;
  Branch b;
  b.rect = rect;
  b.data = data;
  InsertAtLevel(b, 0);
}


Tree::Node* Tree::LeafOf(CInstance* data) const {
  auto it = leafOf_.find(data);
  if (it == leafOf_.end()) return nullptr;
  Node* leaf = it->second;
  // Remove leaves its record behind, and the node may since have been returned (level -1) or
  // reused higher up, where the branches hold children. Reading it is still possible because
  // blocks live as long as the tree.
  if (leaf->level != 0) return nullptr;
  for (int i = 0; i < leaf->count; ++i)
    if (leaf->branch[i].data == data) return leaf;
  return nullptr;
}

// Going up from a node that lost a branch: a child keeping 2 or more branches gets its cover as
// its branch rectangle, a child with fewer leaves its parent and goes on the reinsertion list;
// then every branch of the list is inserted again at its node's level, and a root left with one
// branch above the leaves gives way to its child.
void Tree::Condense(Node* node) {
  Node* reinsert = nullptr;
  for (Node* n = node; n->parent != nullptr;) {
    Node* p = n->parent;
    int i = 0;
    while (p->branch[i].child != n) ++i;
    if (n->count >= kMin) {
      const RTreeRect cover = bw::Cover(n);
      const RTreeRect& was = p->branch[i].rect;
      // An unchanged cover leaves every cover above unchanged too.
      if (cover.minX == was.minX && cover.minY == was.minY && cover.maxX == was.maxX &&
          cover.maxY == was.maxY)
        break;
      p->branch[i].rect = cover;
    } else {
      // nextFree is free to link this list, as a node in the tree is not on the pool's free list.
      n->nextFree = reinsert;
      reinsert = n;
      bw::DisconnectBranch(p, i);
    }
    n = p;
  }
  while (reinsert != nullptr) {
    Node* n = reinsert;
    // The link is read first because ReturnNode overwrites it. The node goes back only after its
    // branches are inserted, as a split during those insertions may take a node from the pool.
    reinsert = n->nextFree;
    for (int i = 0; i < n->count; ++i) InsertAtLevel(n->branch[i], n->level);
    ReturnNode(n);
  }
  if (root_->count == 1 && root_->level > 0) {
    Node* old = root_;
    root_ = old->branch[0].child;
    root_->parent = nullptr;
    ReturnNode(old);
  }
}

// The rectangle is checked against the branches above the leaf, not against the entry's own; when
// the root is a leaf, nothing is checked.
bool Tree::Remove(const RTreeRect& rect, CInstance* data) {
  Node* leaf = LeafOf(data);
  if (leaf == nullptr) return false;
  // Found only under a rectangle that meets every branch on the way down to the leaf.
  for (Node* n = leaf; n->parent != nullptr; n = n->parent) {
    const Node* p = n->parent;
    int i = 0;
    while (p->branch[i].child != n) ++i;
    if (!bw::Instance_RTreeRectMeet(rect, p->branch[i].rect)) return false;
  }
  // This ends without a bound because LeafOf has just found the entry in this leaf.
  int i = 0;
  while (leaf->branch[i].data != data) ++i;
  version_ = ++versions_;
  bw::DisconnectBranch(leaf, i);
  Condense(leaf);
  return true;
}

bool Tree::RemoveAndForget(const RTreeRect& rect, CInstance* data) {
  // The record is erased only after a successful removal, since Remove needs it to find the leaf
  // and a failed one leaves the entry in place.
  if (!Remove(rect, data)) return false;
  leafOf_.erase(data);
  return true;
}


