#include "runner/instance/object_event_map.h"

#include <gtest/gtest.h>

#include <map>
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

// The step events' own slots answer as the map does through every change: each key (the three
// step events, their neighbours in type and subtype, the shared key of subtype -1) is asked after
// each insert, replacement, stored null, removal and clear, for its value (asked with and without
// its presence, which the table answers) and its presence.
TEST(ObjectEventMap, StepEventsAnswerAsTheMapThroughEveryChange) {
  const int64_t keys[] = {ObjectEventMap::Key(3, 0),  ObjectEventMap::Key(3, 1), ObjectEventMap::Key(3, 2),
                          ObjectEventMap::Key(3, 3),  ObjectEventMap::Key(3, -1), ObjectEventMap::Key(2, 2),
                          ObjectEventMap::Key(4, 0),  ObjectEventMap::Key(3, 0x7fffffff)};
  CEvent a, b, c;
  enum class Op { kInsert, kRemove, kClear };
  struct Step {
    Op op;
    int64_t key;
    CEvent* value;
  };
  const Step steps[] = {
      {Op::kInsert, keys[1], &a}, {Op::kInsert, keys[0], &b},  {Op::kInsert, keys[3], &c},
      {Op::kInsert, keys[4], &a}, {Op::kInsert, keys[1], &c},  {Op::kInsert, keys[2], nullptr},
      {Op::kRemove, keys[1], nullptr}, {Op::kRemove, keys[6], nullptr}, {Op::kInsert, keys[5], &b},
      {Op::kClear, 0, nullptr},   {Op::kInsert, keys[2], &a},  {Op::kInsert, keys[7], &b},
  };
  ObjectEventMap map;
  std::map<int64_t, CEvent*> model;
  int n = 0;
  for (const Step& step : steps) {
    if (step.op == Op::kInsert) {
      map.Insert(step.key, step.value);
      model[step.key] = step.value;
    } else if (step.op == Op::kRemove) {
      map.Remove(step.key);
      model.erase(step.key);
    } else {
      map.Clear();
      model.clear();
    }
    ++n;
    for (const int64_t key : keys) {
      bool found = true;
      CEvent* value = map.Find(key, &found);
      const auto it = model.find(key);
      EXPECT_EQ(found, it != model.end()) << "change " << n << ", key " << key;
      EXPECT_EQ(value, it != model.end() ? it->second : nullptr) << "change " << n << ", key " << key;
      EXPECT_EQ(map.Find(key), value) << "change " << n << ", key " << key << " (asked without presence)";
      EXPECT_EQ(map.Contains(key), it != model.end()) << "change " << n << ", key " << key;
    }
    EXPECT_EQ(map.Count(), static_cast<int32_t>(model.size())) << "change " << n;
  }
}

}  // namespace bw::object_event_map_test
