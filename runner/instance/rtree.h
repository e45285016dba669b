#pragma once
// A two-dimensional R-tree over single-precision rectangles holding instances: at most 6
// branches per node, at least 2 after a split (quadratic split). Nodes come from a pool that
// grows in blocks of 1024 and never gives memory back until the tree is destroyed, so moving an
// entry allocates nothing once the pool is warm.

#include <cstdint>
#include <unordered_map>
#include <vector>

class CInstance;

namespace bw {

struct RTreeRect {
  float minX, minY, maxX, maxY;
};

// Rectangles that share only an edge meet.
inline bool Instance_RTreeRectMeet(const RTreeRect& a, const RTreeRect& b) {
  return !(a.minX > b.maxX || b.minX > a.maxX || a.minY > b.maxY || b.minY > a.maxY);
}

}  // namespace bw

template <typename Data, typename Coord, typename Real, int MaxBranches, int MinBranches>
class RTree;

// The one instantiation the collision trees use.
template <>
class RTree<CInstance*, float, float, 6, 2> {
 public:
  static constexpr int kMax = 6;
  static constexpr int kMin = 2;
  static constexpr int kBlockNodes = 1024;
  // Every node but the root holds at least kMin branches, so a tree this high would hold more
  // entries than memory can.
  static constexpr int kMaxHeight = 64;

  struct Node;
  struct Branch {
    bw::RTreeRect rect;
    union {
      Node* child;      // internal nodes
      CInstance* data;  // leaves
    };
  };
  struct Node {
    int32_t count;
    int32_t level;  // 0 = leaf
    Branch branch[kMax];
    Node* nextFree;  // pool free list and reinsertion list
    Node* parent;    // null for the root
  };
  using Callback = bool (*)(CInstance* inst, void* context);

  RTree();
  virtual ~RTree();
  RTree(const RTree&) = delete;
  RTree& operator=(const RTree&) = delete;

  void Insert(const bw::RTreeRect& rect, CInstance* data);
  // False when no leaf under the rectangle holds the entry.
  bool Remove(const bw::RTreeRect& rect, CInstance* data);
  // The entry leaves for good: its leaf record is dropped too (Remove keeps it, so that moving an
  // entry, a removal and an insertion, allocates nothing).
  bool RemoveAndForget(const bw::RTreeRect& rect, CInstance* data);
  // Calls fn for every entry meeting rect until it returns false; the number of entries met.
  int Search(const bw::RTreeRect& rect, Callback fn, void* context);
  // The same walk with any callable (bool(CInstance*)), inlined.
  template <typename F>
  int SearchWith(const bw::RTreeRect& rect, F&& fn) {
    return SearchEntries(rect, [&fn](CInstance* inst, const bw::RTreeRect&) { return fn(inst); });
  }
  // The same walk, fn (bool(CInstance*, const RTreeRect&)) given each entry's rectangle too.
  template <typename F>
  int SearchEntries(const bw::RTreeRect& rect, F&& fn) {
    // Depth first, each node's branches in order (the order a recursive walk takes), with the
    // path kept here: every mover searches every step, and a call per node costs more than the
    // node's own tests.
    struct Resume {
      const Node* node;
      int next;
    };
    Resume path[kMaxHeight];
    int depth = 0;
    int found = 0;
    const Node* node = root_;
    int i = 0;
    for (;;) {
      const int count = node->count;
      if (node->level > 0) {
        while (i < count && !bw::Instance_RTreeRectMeet(rect, node->branch[i].rect)) ++i;
        if (i < count) {
          path[depth++] = {node, i + 1};
          node = node->branch[i].child;
          i = 0;
          continue;
        }
      } else {
        for (; i < count; ++i) {
          if (!bw::Instance_RTreeRectMeet(rect, node->branch[i].rect)) continue;
          ++found;
          if (!fn(node->branch[i].data, node->branch[i].rect)) return found;
        }
      }
      if (depth == 0) return found;
      --depth;
      node = path[depth].node;
      i = path[depth].next;
    }
  }
  // The cover of the whole tree (empty tree: all zero).
  bw::RTreeRect RootCover() const;
  Node* Root() const { return root_; }
  int Count() const;  // entries, by walking the tree (tests)
  // Holds no entry and no leaf record, its root a leaf: as good as a new tree.
  bool IsPristine() const { return root_->count == 0 && root_->level == 0 && leafOf_.empty() && !busy; }

  bool busy = false;
  // Changes with every entry added or removed, and differs from the version of every other tree
  // ever made: a walk's answer recorded at one version holds while the tree keeps it.
  uint64_t Version() const { return version_; }

 private:
  Node* TakeNode();
  void ReturnNode(Node* node);
  bool InsertRect(const Branch& b, Node* node, Node** newNode, int level);
  void InsertAtLevel(const Branch& b, int level);
  bool AddBranch(const Branch& b, Node* node, Node** newNode);
  void SplitNode(Node* node, const Branch& b, Node** newNode);
  int PickBranch(const bw::RTreeRect& rect, const Node* node) const;
  void Adopt(Node* node, int i);
  Node* LeafOf(CInstance* data) const;
  void Condense(Node* node);

  std::vector<Node*> blocks_;
  int usedInNewest_ = kBlockNodes;
  Node* freeList_ = nullptr;
  Node* root_ = nullptr;
  // The leaf each entry was last filed in, so that a removal walks up one path instead of
  // searching for the entry; checked against the leaf before it is trusted.
  std::unordered_map<CInstance*, Node*> leafOf_;
  static inline uint64_t versions_ = 0;
  uint64_t version_ = ++versions_;
};

namespace bw {
using InstanceRTree = RTree<CInstance*, float, float, 6, 2>;
}  // namespace bw
