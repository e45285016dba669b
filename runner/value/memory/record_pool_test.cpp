#include "runner/value/memory/record_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace bw::record_pool_test {

struct Counted {
  static int alive;
  explicit Counted(int v, bool fail = false) : value(v) {
    if (fail) throw std::runtime_error("no");
    ++alive;
  }
  ~Counted() { --alive; }
  int value;
  char pad[100] = {};
};
int Counted::alive = 0;

// Records span many blocks without moving; a dropped record's cell serves the next one; a
// constructor that throws leaves the pool as it was.
TEST(RecordPool, RecordsNeverMoveAndDroppedCellsAreReused) {
  RecordPool<Counted> pool;
  std::vector<Counted*> made;
  for (int i = 0; i < 50000; ++i) made.push_back(pool.Make(i));
  EXPECT_EQ(pool.Live(), 50000u);
  EXPECT_EQ(Counted::alive, 50000);
  EXPECT_EQ(std::set<Counted*>(made.begin(), made.end()).size(), made.size());
  for (int i = 0; i < 50000; ++i) ASSERT_EQ(made[static_cast<size_t>(i)]->value, i);

  Counted* gone = made[1234];
  pool.Drop(gone);
  pool.Drop(nullptr);
  EXPECT_EQ(Counted::alive, 49999);
  EXPECT_THROW(pool.Make(7, true), std::runtime_error);
  EXPECT_EQ(pool.Live(), 49999u);
  Counted* next = pool.Make(-1);
  EXPECT_EQ(next, gone);
  EXPECT_EQ(next->value, -1);
  EXPECT_EQ(made[1235]->value, 1235);

  for (Counted* c : made) pool.Drop(c);
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_EQ(pool.Live(), 0u);
  pool.Release();
  EXPECT_EQ(pool.Make(3)->value, 3);  // usable again after its storage went
  pool.Drop(pool.Make(4));
  EXPECT_EQ(Counted::alive, 1);
}

}  // namespace bw::record_pool_test
