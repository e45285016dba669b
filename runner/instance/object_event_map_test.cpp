#include "runner/instance/object_event_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runner/base/cevent.h"

namespace bw::object_event_map_test {

// Keys of every event type with positive, zero and negative subtypes, across several growths;
// a key entered again replaces its value and keeps the count.
TEST(ObjectEventMap, FindsEveryKeyAcrossGrowthAndReplacement) {
  ObjectEventMap map;
  std::vector<std::unique_ptr<CEvent>> events;
  std::vector<int64_t> keys;
  for (int32_t type = 0; type < 15; ++type) {
    for (int32_t subtype : {0, 1, 7, 255, -1, 100000}) {
      events.push_back(std::make_unique<CEvent>());
      keys.push_back(ObjectEventMap::Key(type, subtype));
      map.Insert(keys.back(), events.back().get());
    }
  }
  const int32_t count = map.Count();
  EXPECT_EQ(count, static_cast<int32_t>(keys.size()) - 14)
      << "subtype -1 widens with its sign, so every type shares one key for it";
  EXPECT_GT(map.Capacity(), 8);
  CEvent replacement;
  map.Insert(ObjectEventMap::Key(3, 7), &replacement);
  EXPECT_EQ(map.Count(), count);
  EXPECT_EQ(map.Find(ObjectEventMap::Key(3, 7)), &replacement);
  EXPECT_EQ(map.Find(ObjectEventMap::Key(3, 255)), events[3 * 6 + 3].get());
  EXPECT_EQ(map.Find(ObjectEventMap::Key(4, 100000)), events[4 * 6 + 5].get());
  EXPECT_FALSE(map.Contains(ObjectEventMap::Key(3, 8)));
  EXPECT_EQ(ObjectEventMap::KeyType(ObjectEventMap::Key(4, 12)), 4);
  EXPECT_EQ(ObjectEventMap::KeySubtype(ObjectEventMap::Key(4, 12)), 12);
  const int32_t capacity = map.Capacity();
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Capacity(), capacity);
  EXPECT_EQ(map.Find(ObjectEventMap::Key(3, 255)), nullptr);
}

}  // namespace bw::object_event_map_test
