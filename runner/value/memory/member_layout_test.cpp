#include "runner/value/memory/member_layout.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace bw::member_layout_test {

// A path of its own from the root, clear of the ids other tests add.
const MemberLayout* FreshNode(int32_t first) {
  const MemberLayout* node = MemberLayout::Root()->Next(first)->Next(first + 1);
  EXPECT_NE(node, MemberLayout::None());
  return node;
}

// A node takes a child for every id asked (a parent's last layout has one per species), each
// found again as the same node, with its parent, id and depth; an id never asked has none.
TEST(MemberLayoutTree, ANodeTakesAChildForEveryIdAndFindsEachAgain) {
  const MemberLayout* node = FreshNode(710000);
  std::vector<const MemberLayout*> children;
  for (int32_t k = 0; k < 300; ++k) {
    const MemberLayout* child = node->Next(720000 + k);
    ASSERT_NE(child, MemberLayout::None()) << "child " << k;
    EXPECT_EQ(child->parent, node);
    EXPECT_EQ(child->id, 720000 + k);
    EXPECT_EQ(child->depth, node->depth + 1);
    for (const MemberLayout* earlier : children) ASSERT_NE(child, earlier) << "child " << k;
    children.push_back(child);
  }
  for (int32_t k = 0; k < 300; ++k) {
    EXPECT_EQ(node->Next(720000 + k), children[size_t(k)]) << "child " << k;
    EXPECT_EQ(node->Child(720000 + k), children[size_t(k)]) << "child " << k;
    // The same id under another parent is another node.
    EXPECT_NE(children[0]->Next(720000 + k), children[size_t(k)]);
  }
  EXPECT_EQ(node->Child(720000 + 300), nullptr);
  EXPECT_EQ(node->Child(710000), nullptr);
  EXPECT_EQ(MemberLayout::None()->Next(720000), MemberLayout::None());
  EXPECT_EQ(MemberLayout::None()->Child(720000), nullptr);
}

// Threads that add the same children at once get the same nodes, each whole.
TEST(MemberLayoutTree, ThreadsAddingTheSameChildrenGetOneNodeEach) {
  const MemberLayout* node = FreshNode(730000);
  constexpr int kThreads = 4, kChildren = 2000;
  std::vector<std::vector<const MemberLayout*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&seen, node, t] {
      for (int32_t k = 0; k < kChildren; ++k) {
        // Each thread walks the ids in its own order, so that they meet on different ones.
        const int32_t id = 740000 + (t % 2 == 0 ? k : kChildren - 1 - k);
        const MemberLayout* child = node->Next(id);
        seen[size_t(t)].push_back(child);
        if (child->parent != node || child->id != id) seen[size_t(t)].back() = nullptr;
      }
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int32_t k = 0; k < kChildren; ++k) {
      const int32_t i = t % 2 == 0 ? k : kChildren - 1 - k;
      ASSERT_NE(seen[size_t(t)][size_t(i)], nullptr) << "thread " << t << " id " << k;
      ASSERT_EQ(seen[size_t(t)][size_t(i)], node->Child(740000 + k)) << "thread " << t << " id " << k;
    }
  }
}

}  // namespace bw::member_layout_test
