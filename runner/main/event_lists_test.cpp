#include "runner/instance/event_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/base/cevent.h"
#include "runner/main/game_data.h"
#include "runner/instance/object_types.h"
#include "runner/instance/object_table.h"
#include "runner/value/objects/code_unit.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"

namespace bw::event_lists_test {

class EventLists : public ::testing::Test {
 protected:
  void SetUp() override {
    EventLists_Free();
    Instance_ObjectTableClear();
    g_GameData.featureFlags = 0;
  }
  void TearDown() override {
    EventLists_Free();
    Instance_ObjectTableClear();
    Instance_ObjectTableSetSlotCount(0);
    g_GameData.featureFlags = ~uint64_t{0};
  }

  ObjectAsset* Object(int32_t index, uint32_t flags = 0) {
    objects_.push_back(std::make_unique<ObjectAsset>());
    ObjectAsset* o = objects_.back().get();
    o->index = index;
    o->flags = flags;
    Instance_ObjectTablePut(o);
    if (index + 1 > Instance_ObjectTableSlotCount()) Instance_ObjectTableSetSlotCount(index + 1);
    return o;
  }
  // An event owned by `owner`, with or without a code unit; the object map holds it.
  void Event(ObjectAsset* object, int32_t type, int32_t subtype, bool withCode, int32_t owner = -1) {
    events_.push_back(std::make_unique<CEvent>());
    CEvent* e = events_.back().get();
    e->objectIndex = owner < 0 ? object->index : owner;
    if (withCode) e->code = new CCode(0, 0);
    (object)->events.Insert(ObjectEventMap::Key(type, subtype), e);
  }
  static std::vector<int32_t> List(int32_t type, int32_t subtype) {
    const int32_t* items = Instance_EventListItems(type, subtype);
    return std::vector<int32_t>(items, items + Instance_EventListCount(type, subtype));
  }
  static std::string BuildLog() {
    ::testing::internal::CaptureStdout();
    EventLists_Build();
    return ::testing::internal::GetCapturedStdout();
  }

  std::vector<std::unique_ptr<ObjectAsset>> objects_;
  std::vector<std::unique_ptr<CEvent>> events_;
};

TEST_F(EventLists, ListsHoldObjectsWithCodeInAscendingOrder) {
  ObjectAsset* parent = Object(0);
  ObjectAsset* child = Object(3);  // slots 1 and 2 are empty
  Object(7);                       // no events at all
  Event(parent, 3, 0, true);
  Event(child, 3, 0, true, 0);      // inherited step: the child is listed itself
  Event(child, 2, 3, false);        // alarm without code still counts down
  Event(child, 7, 10, false);       // other events need code
  Event(parent, 8, 77, true);       // the highest draw subtype built
  BuildLog();
  EXPECT_EQ(List(3, 0), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(List(2, 3), (std::vector<int32_t>{3}));
  EXPECT_TRUE(List(7, 10).empty());
  EXPECT_EQ(List(8, 77), (std::vector<int32_t>{0}));
}

// Many objects with events of every kind in their maps, in no order: each list is what asking
// every object for the event, subtype by subtype, gives (its objects ascending), every subtype
// past a type's highest listed one and every unlisted type stays empty, and a list's storage
// grows as the same appends would grow it.
TEST_F(EventLists, ListsAreWhatAskingEveryObjectForEverySubtypeGives) {
  const int32_t highest[EVENT_TYPE_COUNT] = {0, 0, 12, 16, -1, 128, 128, 128, 77, 128, 128, -1, -1, 128, 0};
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 1000; };
  for (int32_t i = 0; i < 60; ++i) {
    if (next() % 5 == 0) continue;  // an empty slot
    ObjectAsset* o = Object(i);
    for (int32_t n = 0, events = int32_t(next() % 40); n < events; ++n) {
      const int32_t type = int32_t(next() % 15), subtype = int32_t(next() % 140);
      if (type == 4 || o->HasEvent(type, subtype)) continue;
      Event(o, type, subtype, next() % 3 != 0);
    }
    if (next() % 4 == 0) Event(o, 3, 1, true);  // a step, kept in a slot of its own too
  }
  BuildLog();
  for (int32_t type = 0; type < EVENT_TYPE_COUNT; ++type) {
    if (type == 4) continue;
    for (int32_t subtype = 0; subtype < 140; ++subtype) {
      std::vector<int32_t> want;
      for (int32_t i = 0; i < Instance_ObjectTableSlotCount() && subtype <= highest[type]; ++i) {
        const ObjectAsset* o = ObjectTable_Find(i);
        const CEvent* e = o != nullptr ? o->GetEvent(type, subtype) : nullptr;
        if (e != nullptr && (e->code != nullptr || type == 2)) want.push_back(i);
      }
      EXPECT_EQ(List(type, subtype), want) << type << "/" << subtype;
      const int32_t n = static_cast<int32_t>(want.size());
      EXPECT_EQ(g_eventObjectLists[type][subtype].capacity, n == 0 ? 0 : (n + 4) / 5 * 5) << type << "/" << subtype;
    }
  }
}

TEST_F(EventLists, ListsGrowPastTheirFirstBlock) {
  for (int32_t i = 0; i < 12; ++i) Event(Object(i), 0, 0, true);
  BuildLog();
  EXPECT_EQ(List(0, 0).size(), 12u);
  EXPECT_EQ(List(0, 0).back(), 11);
  EXPECT_EQ(g_eventObjectLists[0][0].capacity, 15);
  EventLists_Free();
  EXPECT_EQ(Instance_EventListCount(0, 0), 0);
  EXPECT_EQ(g_eventObjectLists[0][0].items, nullptr);
}

TEST_F(EventLists, CollisionEventsFlagBothObjectsAndPairOnlyWhenAsked) {
  ObjectAsset* a = Object(1);
  ObjectAsset* b = Object(5);
  ObjectAsset* c = Object(6);
  Event(a, 4, 5, true);
  Event(b, 4, 1, true);
  Event(c, 4, 6, true);  // with itself
  std::string log = BuildLog();
  EXPECT_NE(a->flags & OBJECT_FLAG_COLLISION_EVENTS, 0u);
  EXPECT_NE(b->flags & OBJECT_FLAG_COLLISION_EVENTS, 0u);
  EXPECT_EQ(Instance_CollisionPairSetSize(), 0);
  EXPECT_NE(log.find("obj_col_numb=0 physobjcount=0 resizes 0 final size 0\n"), std::string::npos) << log;
  EXPECT_EQ(Instance_EventListCount(4, 5), 0);

  EventLists_Free();
  b->usesPhysics = true;  // any physics object switches the pairs on
  log = BuildLog();
  EXPECT_EQ(Instance_CollisionPairSetSize(), 2);  // (1,5) and (5,1) are one pair
  EXPECT_TRUE(Instance_CollisionPairSetContains(5, 1));
  EXPECT_TRUE(Instance_CollisionPairSetContains(6, 6));
  EXPECT_EQ(Instance_CollisionPairKey(1, 5), uint64_t{5} << 32 | 1);
  EXPECT_NE(log.find("for 7 object types obj_col_numb=0 physobjcount=3 resizes 0 final size 2\n"), std::string::npos) << log;
}

TEST_F(EventLists, HeaderFeatureBitSwitchesPairsOn) {
  Event(Object(0), 4, 0, true);
  g_GameData.featureFlags = uint64_t{1} << 57;
  BuildLog();
  EXPECT_EQ(Instance_CollisionPairSetSize(), 1);
}

// The pairs follow the feature flags of the header the loader read: a header old enough to have
// none reads as all ones.
TEST_F(EventLists, PairsFollowTheLoadedHeadersFeatureFlags) {
  struct Case {
    uint8_t version;
    uint64_t flags;
    int32_t pairs;
  };
  Event(Object(0), 4, 0, true);
  const uint64_t bit57 = uint64_t{1} << 57;
  for (const Case& c : {Case{17, 0, 0}, Case{17, bit57, 1}, Case{17, ~bit57, 0}, Case{11, 0, 1}}) {
    datawin::Writer w;
    datawin::GameHeader h;
    h.version = c.version;
    h.featureFlags = c.flags;
    h.roomOrder = {0};
    datawin::WriteHeaderChunk(w, h);
    std::vector<uint8_t> file = w.Finish();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    GameData_Free();
    GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EventLists_Free();
    BuildLog();
    EXPECT_EQ(Instance_CollisionPairSetSize(), c.pairs)
        << "version " << int(c.version) << " flags " << c.flags;
  }
  GameData_Free();
}

// Action list {count, offsets} at 8 and an action record whose ninth word is the code index.
struct ImageCase {
  uint32_t count;
  uint32_t actionOffset;
  int32_t codeIndex;
  uint32_t listOffset;
  bool bound;
};

TEST(CEventBinding, BindsTheFirstActionsCodeOnlyWhenItIsThere) {
  const bool compiled = Value_CompiledMode();
  Value_SetCompiledMode(true);
  const ImageCase cases[] = {
      {1, 16, 5, 8, true},
      {1, 16, -1, 8, false},   // action without code
      {0, 16, 5, 8, false},    // empty list
      {1, 16, 5, 0, false},    // no list
      {1, 40, 5, 8, false},    // action record past the image
      {1, 16, 5, 60, false},   // list past the image
  };
  for (const ImageCase& c : cases) {
    uint8_t image[64] = {};
    std::memcpy(image + 8, &c.count, 4);
    std::memcpy(image + 12, &c.actionOffset, 4);
    std::memcpy(image + 16 + 32, &c.codeIndex, 4);
    CEvent event;
    event.BindCode(c.listOffset, image, sizeof image);
    EXPECT_EQ(event.code != nullptr, c.bound) << c.actionOffset << " " << c.listOffset;
    if (event.code != nullptr) {
      EXPECT_EQ(event.code->index, c.codeIndex);
    }
  }
  Value_SetCompiledMode(compiled);
}

}  // namespace bw::event_lists_test
