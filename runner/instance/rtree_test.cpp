/*
 * Exercises the instance R-tree from outside and checks after edits that its structure still
 * holds. CheckNode walks down from the root and tests the shape, while Found gathers a search's
 * hits into a set, so their order does not matter. Entries are made from small numbers and their
 * boxes are computed or kept beside them, because a removal takes both a rectangle and a pointer.
 * The tests go from one split, through misses and early stops, to a random run compared with a
 * plain scan.
 */
#include "runner/instance/rtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace bw {
namespace {

using Node = InstanceRTree::Node;

// Entries are opaque: the tree never reads through them.
CInstance* Entry(uintptr_t n) { return reinterpret_cast<CInstance*>(n * 16); }

RTreeRect Box(float x, float y, float w = 4, float h = 4) { return {x, y, x + w, y + h}; }

// Checks fill, levels and covers below node; returns the number of entries.
int CheckNode(const Node* node, bool isRoot) {
  EXPECT_LE(node->count, 6);
  // The root is exempt from the minimum of two: a tree with one entry or none is still valid.
  if (!isRoot) {
    EXPECT_GE(node->count, 2);
  }
  if (node->level == 0) return node->count;
  int total = 0;
  for (int i = 0; i < node->count; ++i) {
    const Node* child = node->branch[i].child;
    EXPECT_EQ(child->level, node->level - 1);
    EXPECT_EQ(child->parent, node) << "parent links follow splits, removals and reinsertions";
    for (int j = 0; j < child->count; ++j)
      EXPECT_TRUE(child->branch[j].rect.minX >= node->branch[i].rect.minX &&
                  child->branch[j].rect.maxX <= node->branch[i].rect.maxX &&
                  child->branch[j].rect.minY >= node->branch[i].rect.minY &&
                  child->branch[j].rect.maxY <= node->branch[i].rect.maxY)
          << "a branch rectangle covers its child";
    total += CheckNode(child, false);
  }
  return total;
}

std::set<CInstance*> Found(InstanceRTree& tree, const RTreeRect& r) {
  std::set<CInstance*> out;
  // Returning true asks the search to go on, so the set holds every hit and not just the first.
  tree.SearchWith(r, [&](CInstance* e) {
    out.insert(e);
    return true;
  });
  return out;
}

TEST(RTree, SeventhEntrySplitsTheLeafAndRemovalShrinksItBack) {
  InstanceRTree tree;
  // The boxes start at x = 0, 10, up to 50 and are 4 wide, so none touch. Six entries fill one
  // leaf, which is also the root.
  for (int i = 0; i < 6; ++i) tree.Insert(Box(i * 10.0f, 0), Entry(i + 1));
  EXPECT_EQ(tree.Root()->level, 0);
  tree.Insert(Box(60, 0), Entry(7));
  ASSERT_EQ(tree.Root()->level, 1);
  ASSERT_EQ(tree.Root()->count, 2);
  EXPECT_GE(tree.Root()->branch[0].child->count, 2);
  EXPECT_GE(tree.Root()->branch[1].child->count, 2);
  EXPECT_EQ(CheckNode(tree.Root(), true), 7);

  // Empty one leaf down to a single entry: that entry is reinserted, the leaf freed, and the
  // root with one branch left collapses to a leaf again.
  const Node* leaf = tree.Root()->branch[0].child;
  std::vector<CInstance*> inLeaf;
  for (int i = 0; i < leaf->count; ++i) inLeaf.push_back(leaf->branch[i].data);
  // This is the number of entries in the other leaf. If the split gave 4 and 3 and this leaf holds
  // 4, keep is 3 and four entries remain after the loop, few enough for one leaf.
  const int keep = 7 - static_cast<int>(inLeaf.size());
  for (size_t i = 0; i + 1 < inLeaf.size(); ++i) {
    // Entry(n) is the address n * 16, so dividing gives n back, and entry n was inserted at x = (n
    // - 1) * 10.
    const uintptr_t n = reinterpret_cast<uintptr_t>(inLeaf[i]) / 16;
    ASSERT_TRUE(tree.Remove(Box((n - 1) * 10.0f, 0), inLeaf[i]));
  }
  EXPECT_EQ(tree.Count(), keep + 1);
  if (keep + 1 <= 6) {
    EXPECT_EQ(tree.Root()->level, 0);
  }
  EXPECT_EQ(Found(tree, Box(-100, -100, 1000, 1000)).count(inLeaf.back()), 1u);
  CheckNode(tree.Root(), true);
}

TEST(RTree, StaleRectangleMissesAndRootCoverFinds) {
  InstanceRTree tree;
  for (int i = 0; i < 40; ++i) tree.Insert(Box(i * 7.0f, (i % 5) * 9.0f), Entry(i + 1));
  EXPECT_FALSE(tree.Remove(Box(1000, 1000), Entry(3))) << "no leaf under that rectangle";
  EXPECT_EQ(tree.Count(), 40);
  // The root cover overlaps every leaf, so the entry is found without knowing its own box. The
  // second attempt fails because the entry is gone, and the count drops only once.
  EXPECT_TRUE(tree.Remove(tree.RootCover(), Entry(3)));
  EXPECT_FALSE(tree.Remove(tree.RootCover(), Entry(3)));
  EXPECT_EQ(tree.Count(), 39);
  CheckNode(tree.Root(), true);
}

TEST(RTree, SearchMeetsTouchingEdgesAndStopsAtFalse) {
  InstanceRTree tree;
  tree.Insert(Box(0, 0, 10, 10), Entry(1));
  tree.Insert(Box(20, 0, 10, 10), Entry(2));
  EXPECT_EQ(Found(tree, Box(10, 10, 5, 5)).size(), 1u) << "sharing a corner meets";
  // The query spans x from 10.5 to 19.5, strictly between the boxes ending at 10 and starting at
  // 20.
  EXPECT_EQ(Found(tree, Box(10.5f, 0, 9, 5)).size(), 0u);
  int calls = 0;
  // The first hit raises calls to 1, so the callback returns false and the search ends. The
  // returned count includes the hit that stopped it.
  EXPECT_EQ(tree.SearchWith(Box(-5, -5, 100, 100), [&](CInstance*) { return ++calls < 1; }), 1);
  EXPECT_EQ(calls, 1);
}

// Random boxes inserted, moved and removed: every search agrees with a brute-force scan and the
// tree keeps its shape.
TEST(RTree, AgreesWithBruteForceThroughInsertsMovesAndRemovals) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(0, 500), size(1, 30);
  InstanceRTree tree;
  std::vector<RTreeRect> boxes(600);
  std::vector<bool> live(600, true);
  for (size_t i = 0; i < boxes.size(); ++i) {
    boxes[i] = Box(pos(rng), pos(rng), size(rng), size(rng));
    tree.Insert(boxes[i], Entry(i + 1));
  }
  for (int round = 0; round < 3; ++round) {
    // Round r visits indices r, r + 3, r + 6 and so on, so the three rounds touch separate thirds
    // of the boxes.
    for (size_t i = round; i < boxes.size(); i += 3) {
      if (!live[i]) continue;
      ASSERT_TRUE(tree.Remove(boxes[i], Entry(i + 1)));
      // Even indices of the last round (2, 8, 14 and so on) are not put back: 100 of the 600,
      // leaving 500 live.
      if (round == 2 && i % 2 == 0) {
        live[i] = false;
        continue;
      }
      boxes[i] = Box(pos(rng), pos(rng), size(rng), size(rng));
      tree.Insert(boxes[i], Entry(i + 1));
    }
    int liveCount = static_cast<int>(std::count(live.begin(), live.end(), true));
    EXPECT_EQ(CheckNode(tree.Root(), true), liveCount);
    EXPECT_EQ(tree.Root()->parent, nullptr);
    for (int q = 0; q < 50; ++q) {
      RTreeRect r = Box(pos(rng), pos(rng), size(rng) * 3, size(rng) * 3);
      std::set<CInstance*> want;
      for (size_t i = 0; i < boxes.size(); ++i)
        if (live[i] && Instance_RTreeRectMeet(r, boxes[i])) want.insert(Entry(i + 1));
      ASSERT_EQ(Found(tree, r), want);
    }
  }
}

}  // namespace
}  // namespace bw
