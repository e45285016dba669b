#include "runner/value/heap/vx_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include <algorithm>
#include <map>
#include <random>

#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/id_hash_map.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/pointer_map.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/value_cell.h"

namespace bw::vx_object_test {

using testing_support::HeapTest;
using testing_support::NewStruct;
using testing_support::StoreObject;

RValue* Cell(double v) {
  RValue* c = ValueSlotPool_Alloc();
  c->real = v;
  c->flags = 0;
  c->kind = KIND_REAL;
  return c;
}

TEST(PropertyMap, GrowsOnTheInsertionThatFindsCountAboveThreshold) {
  PropertyMap map;
  std::vector<RValue*> cells;
  for (int id = 0; id < 5; ++id) {
    cells.push_back(Cell(id));
    map.Insert(id, cells.back());
  }
  EXPECT_EQ(map.capacity, 8);
  EXPECT_EQ(map.growThreshold, 4);
  cells.push_back(Cell(5));
  map.Insert(5, cells.back());
  EXPECT_EQ(map.capacity, 16);
  EXPECT_EQ(map.growThreshold, 9);
  for (int id = 0; id < 6; ++id) EXPECT_EQ(map.Find(id), cells[id]);
  // Order of enumeration is by entry index; small ids sit at their home index.
  int previous = -1;
  for (int i = 0; i < map.capacity; ++i) {
    if (map.entries[i].hash > 0) {
      EXPECT_GT(map.entries[i].key, previous);
      previous = map.entries[i].key;
    }
  }
  for (RValue* c : cells) ValueSlot_Free(c, nullptr);
}

TEST(PropertyMap, RandomInsertsAndRemovesAgreeWithAReferenceMap) {
  // Ids that collide on their home index force long probe runs and backward shifts.
  std::mt19937 rng(7);
  PropertyMap map;
  std::map<int32_t, RValue*> reference;
  for (int step = 0; step < 20000; ++step) {
    const int32_t id = static_cast<int32_t>(rng() % 64) * 16 + static_cast<int32_t>(rng() % 3);
    auto it = reference.find(id);
    if (it == reference.end()) {
      RValue* c = Cell(id);
      map.Insert(id, c);
      reference[id] = c;
    } else if (rng() % 2) {
      map.Remove(id);
      ValueSlot_Free(it->second, nullptr);
      reference.erase(it);
    }
    if (step % 97 == 0) {
      ASSERT_EQ(map.count, static_cast<int32_t>(reference.size()));
      for (auto& [k, v] : reference) ASSERT_EQ(map.Find(k), v) << "id " << k;
      ASSERT_EQ(map.Find(100000), nullptr);
      // Absent ids whose home entry another id holds end their probe with no slot.
      for (int32_t id = 0; id < 64 * 16; ++id) {
        if (reference.count(id) == 0) {
          ASSERT_EQ(map.Find(id), nullptr) << "absent id " << id;
        }
      }
    }
  }
  for (auto& [k, v] : reference) ValueSlot_Free(v, nullptr);
}

TEST(PointerMap, ReplacingAndRemovingCallTheReleaseCallback) {
  static int released;
  released = 0;
  PointerMap map(8);
  map.releaseEntry = [](void*, PointerMapEntry*) { ++released; };
  int objects[40];
  for (int& o : objects) map.Insert(&o, &o);
  EXPECT_EQ(map.count, 40);
  EXPECT_EQ(released, 0);
  map.Insert(&objects[3], &objects[4]);  // same key: value replaced
  EXPECT_EQ(released, 1);
  EXPECT_EQ(map.count, 40);
  EXPECT_EQ(map.Find(&objects[3]), &objects[4]);
  for (int i = 0; i < 40; i += 2) map.Remove(&objects[i]);
  EXPECT_EQ(released, 21);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(map.Find(&objects[i]) != nullptr, i % 2 == 1) << i;
  }
}

// Keys at a large power-of-two stride (objects at one offset of the pools' blocks) spread over
// the table: no key lands far from its home slot, so lookups, misses and removals stay short.
TEST(PointerMap, KeysAtPowerOfTwoStridesSpreadOut) {
  const uintptr_t strides[] = {uintptr_t{1} << 12, uintptr_t{1} << 16, uintptr_t{1} << 21};
  for (uintptr_t stride : strides) {
    PointerMap map(8);
    constexpr int kKeys = 4000;
    auto key = [&](int i) { return reinterpret_cast<void*>(uintptr_t{0x7f0000000040} + stride * i); };
    for (int i = 0; i < kKeys; ++i) map.Insert(key(i), key(i));
    int32_t longest = 0;
    for (int32_t i = 0; i < map.capacity; ++i) {
      const PointerMapEntry& e = map.entries[i];
      if (e.hash > 0) longest = std::max(longest, (map.capacity + i - (e.hash & map.mask)) & map.mask);
    }
    EXPECT_LT(longest, 32) << "stride " << stride;
    for (int i = 0; i < kKeys; i += 2) map.Remove(key(i));
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(map.Find(key(i)) != nullptr, i % 2 == 1) << i;
  }
}

void* HandedKey(int i) { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x10000 + 64 * i)); }
void* HandedValue(int i) { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x900000 + 8 * i)); }

// The map taking the entries finds every one of them; the map handing them over starts empty at
// the capacity asked for, whichever array it starts in (the taker's old one, cleared, when that
// has the capacity): no entry of either shows through in it, and what is inserted into it
// afterwards is its own, never the taker's.
// An entry array prepared ahead is the one the next map of its capacity takes, cleared; only the
// capacities kept (powers of two from 16 to 8192) are prepared.
TEST(PointerMap, AnArrayPreparedAheadIsTheNextOneOfItsCapacity) {
  struct Case {
    int32_t capacity;
    bool kept;
  };
  for (const Case c : {Case{16, true}, Case{2048, true}, Case{8192, true}, Case{3000, false}, Case{16384, false}}) {
    SCOPED_TRACE(c.capacity);
    const PointerMapEntry* prepared = Value_PreparePointerEntries(c.capacity);
    EXPECT_EQ(prepared != nullptr, c.kept);
    EXPECT_EQ(Value_PointerEntriesReady(c.capacity), c.kept);
    if (!c.kept) continue;
    EXPECT_EQ(Value_PreparePointerEntries(c.capacity), prepared) << "a second one was made";
    // Written over first, so that the taker's clearing shows.
    std::memset(const_cast<PointerMapEntry*>(prepared), 0xff, sizeof(PointerMapEntry) * static_cast<size_t>(c.capacity));
    PointerMap map(c.capacity);
    EXPECT_EQ(map.entries, prepared);
    EXPECT_FALSE(Value_PointerEntriesReady(c.capacity));
    for (int32_t i = 0; i < c.capacity; ++i) ASSERT_EQ(map.entries[i].hash, 0) << i;
    map.Insert(HandedKey(1), HandedValue(1));
    EXPECT_EQ(map.Find(HandedKey(1)), HandedValue(1));
  }
}

TEST(PointerMap, HandingTheEntriesOverLeavesTheMapEmptyAndTheTakerWhole) {
  struct Case {
    const char* name;
    int32_t takerCapacity;
    int takerEntries;  // entries the taker held before (in its old array)
    int32_t newCapacity;
  };
  const Case cases[] = {
      {"the taker's old array has the capacity asked for", 64, 20, 64},
      {"a larger capacity than the taker's old array", 64, 20, 128},
      {"a smaller capacity than the taker's old array", 128, 50, 32},
      {"an empty taker of the capacity asked for", 16, 0, 16},
  };
  constexpr int kHanded = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointerMap map(64);
    PointerMap taker(c.takerCapacity);
    for (int i = 0; i < c.takerEntries; ++i) taker.Insert(HandedKey(1000 + i), HandedValue(1000 + i));
    for (int i = 0; i < kHanded; ++i) map.Insert(HandedKey(i), HandedValue(i));
    map.HandEntriesTo(&taker, c.newCapacity);

    EXPECT_EQ(taker.count, kHanded);
    for (int i = 0; i < kHanded; ++i) EXPECT_EQ(taker.Find(HandedKey(i)), HandedValue(i)) << i;
    for (int i = 0; i < c.takerEntries; ++i) EXPECT_EQ(taker.Find(HandedKey(1000 + i)), nullptr) << i;

    EXPECT_EQ(map.count, 0);
    EXPECT_EQ(map.capacity, c.newCapacity);
    for (int i = 0; i < kHanded; ++i) EXPECT_EQ(map.Find(HandedKey(i)), nullptr) << i;
    for (int i = 0; i < c.takerEntries; ++i) EXPECT_EQ(map.Find(HandedKey(1000 + i)), nullptr) << i;

    for (int i = 0; i < kHanded; ++i) map.Insert(HandedKey(2000 + i), HandedValue(2000 + i));
    for (int i = 0; i < kHanded; ++i) {
      EXPECT_EQ(map.Find(HandedKey(2000 + i)), HandedValue(2000 + i)) << i;
      EXPECT_EQ(taker.Find(HandedKey(2000 + i)), nullptr) << i;
      EXPECT_EQ(taker.Find(HandedKey(i)), HandedValue(i)) << i;
    }
  }
}

// A freed entry array is kept for the next map of its capacity (16 to 8192) made on the main
// thread, which starts empty in it: nothing of the freed map's entries shows through. Other
// capacities, and arrays freed on another thread, go back to the heap, and a map made then starts
// empty too.
TEST(PointerMap, AFreedArrayIsKeptForTheNextMapOfItsCapacityAndStartsItEmpty) {
  struct Case {
    const char* name;
    int32_t capacity;
    bool freedOnAnotherThread;
    bool kept;
  };
  const Case cases[] = {
      {"the smallest kept capacity", 16, false, true},
      {"a remembered set's capacity", 2048, false, true},
      {"the largest kept capacity", 8192, false, true},
      {"below the kept capacities", 8, false, false},
      {"above the kept capacities", 16384, false, false},
      {"freed on another thread", 2048, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the array kept for this capacity, if any, so the one freed below finds its place free.
    auto drain = std::make_unique<PointerMap>(c.capacity);
    auto freed = std::make_unique<PointerMap>(c.capacity);
    for (int i = 0; i < 5; ++i) freed->Insert(HandedKey(i), HandedValue(i));
    const PointerMapEntry* array = freed->entries;
    if (c.freedOnAnotherThread) {
      std::thread([&] { freed.reset(); }).join();
    } else {
      freed.reset();
    }
    PointerMap next(c.capacity);
    // An array the heap takes back may come back from it too: only a kept one is sure to.
    if (c.kept) {
      EXPECT_EQ(next.entries, array);
    }
    EXPECT_EQ(next.count, 0);
    for (int32_t i = 0; i < next.capacity; ++i) ASSERT_EQ(next.entries[i].hash, 0) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(next.Find(HandedKey(i)), nullptr) << i;
    next.Insert(HandedKey(7), HandedValue(7));
    EXPECT_EQ(next.Find(HandedKey(7)), HandedValue(7));
  }
}

using VxObject = HeapTest;

TEST_F(VxObject, ReadMissCreatesTheMemberOnTheObjectReadNotOnItsPrototype) {
  VxObjectBase* proto = NewStruct();
  VxObjectBase* obj = NewStruct();
  obj->prototype = proto;
  proto->SetRealById(7, 2.5, 0);

  RValue* inherited = obj->GetVarSlotForRead(7);
  EXPECT_EQ(inherited, proto->FindMapSlot(7));
  EXPECT_EQ(obj->FindMapSlot(7), nullptr);

  RValue* miss = obj->GetVarSlotForRead(8);
  EXPECT_EQ(miss->Kind(), KIND_UNSET);
  EXPECT_EQ(obj->FindMapSlot(8), miss);
  EXPECT_EQ(proto->FindMapSlot(8), nullptr);

  RValue* own = obj->GetVarSlotForWrite(7);
  EXPECT_NE(own, proto->FindMapSlot(7));
  EXPECT_EQ(proto->FindMapSlot(7)->real, 2.5);
}

TEST_F(VxObject, TypedSettersWriteKindAndFlagsAndRefuseWhenNotExtensible) {
  VxObjectBase* obj = NewStruct();
  RValue* r = obj->SetIntById(1, 42, PROPERTY_WRITABLE);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Kind(), KIND_REAL);
  EXPECT_EQ(r->real, 42.0);
  EXPECT_EQ(r->flags, PROPERTY_WRITABLE);
  RValue* b = obj->SetBoolById(2, true, 0);
  EXPECT_EQ(b->Kind(), KIND_BOOL);
  EXPECT_EQ(b->real, 1.0);
  RValue* i = obj->SetInt64("big", int64_t{1} << 40, 0);
  EXPECT_EQ(i->Kind(), KIND_INT64);
  EXPECT_EQ(i->i64, int64_t{1} << 40);

  obj->flags &= ~VXOBJ_EXTENSIBLE;
  EXPECT_EQ(obj->SetRealById(1, 7.0, 0), nullptr);
  EXPECT_EQ(obj->SetObject("child", NewStruct(), 0), nullptr);
  EXPECT_EQ(obj->FindMapSlot(1)->real, 42.0);
}

TEST_F(VxObject, HasVariableSeesOnlySetMembers) {
  VxObjectBase* obj = NewStruct();
  EXPECT_FALSE(VxObjectBase::HasVariable(obj, "never_named_member"));
  VxObjectBase::SetInt(obj, "hp", 3, 0);
  EXPECT_TRUE(VxObjectBase::HasVariable(obj, "hp"));
  EXPECT_EQ(VxObjectBase::FindSlotByName(obj, "hp")->real, 3.0);
  VxObjectBase::GetSlotByName(obj, "mp");  // created unset
  EXPECT_FALSE(VxObjectBase::HasVariable(obj, "mp"));
}

TEST_F(VxObject, ReleaseWithKeepMapKeepsOnlyAnUngrownMap) {
  VxObjectBase* small = NewStruct();
  VxObjectBase* grown = NewStruct();
  for (int id = 0; id < 3; ++id) small->SetRealById(id, id, 0);
  for (int id = 0; id < 12; ++id) grown->SetRealById(id, id, 0);
  ASSERT_EQ(grown->map->capacity, 32);
  const int64_t freeBefore = Value_SlotPoolFastFreeCount();

  small->FreeImmediately(true);
  grown->FreeImmediately(true);
  ASSERT_NE(small->map, nullptr);
  EXPECT_EQ(small->map->capacity, 8);
  EXPECT_EQ(small->map->count, 0);
  EXPECT_EQ(grown->map, nullptr);
  EXPECT_EQ(Value_SlotPoolFastFreeCount(), freeBefore + 15) << "member cells went back";

  VxObjectBase* reused = NewStruct();
  EXPECT_TRUE(reused == small || reused == grown);
  EXPECT_EQ(reused->className, nullptr);
  EXPECT_TRUE(testing_support::IsRegistered(reused));
  reused->FreeImmediately(true);
}

// The young object is remembered in its own generation either way; the old one in the
// generations between when the barrier cannot know the member, its member logged instead when
// the store names it or goes through the cell handed out for writing.
TEST_F(VxObject, StoringAYoungStructIntoAnOldObjectRemembersBoth) {
  struct Case {
    const char* name;
    void (*store)(VxObjectBase* container, int32_t id, VxObjectBase* value);
    bool named;  // the member is logged
  };
  const Case cases[] = {
      {"a store naming its member", StoreObject, true},
      {"a store through the cell handed out", testing_support::StoreObjectThroughCell, true},
      {"a store the barrier cannot know the member of", testing_support::StoreObjectUnnamed, false},
  };
  int32_t member = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool named = c.named;
    Value_GCSetAllocGeneration(4);
    VxObjectBase* old = NewStruct();
    Value_GCSetAllocGeneration(0);
    StoreObject(global, member++, old);
    VxObjectBase* young = NewStruct();
    c.store(old, 1, young);

    EXPECT_NE(Value_GCGetGeneration(0)->rememberedSet.Find(young), nullptr);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(Value_GCGetGeneration(k)->rememberedSet.Find(old) != nullptr, !named) << k;
    }
    EXPECT_EQ(Value_GCIsMemberLogged(old, 1), named);
    EXPECT_EQ(Value_GCGetGeneration(4)->rememberedSet.Find(old), nullptr);
    EXPECT_TRUE(young->flags & VXOBJ_GC_REMEMBERED);
    EXPECT_TRUE(old->flags & VXOBJ_GC_REMEMBERED);
  }
}

TEST_F(VxObject, BarrierDuringMarkingQueuesOnlyStoresIntoMarkedContainers) {
  // Roots: a chain global -> a; b and c are young, reachable only once stored.
  VxObjectBase* a = NewStruct();
  StoreObject(global, 1, a);
  for (int i = 0; i < 200; ++i) StoreObject(a, 100 + i, NewStruct());
  VxObjectBase* unmarkedContainer = NewStruct();
  StoreObject(a, 1000, unmarkedContainer);  // enumerated after the 200 others
  VxObjectBase* b = NewStruct();
  VxObjectBase* c = NewStruct();

  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(0, 0, false);
  ASSERT_TRUE(Value_GCIsMarking());
  // a was traversed (it came from the remembered set), unmarkedContainer not yet.
  ASSERT_EQ(a->markCycle, g_gc.markCycle);
  ASSERT_NE(unmarkedContainer->markCycle, g_gc.markCycle);

  StoreObject(a, 3, b);
  EXPECT_TRUE(b->flags & VXOBJ_GC_WAITING) << "stored into a marked container: queued";
  StoreObject(unmarkedContainer, 1, c);
  EXPECT_FALSE(c->flags & VXOBJ_GC_WAITING) << "container still to be traversed";

  while (Value_GCIsMarking()) GC_RunCollection(0, 0, false);
  EXPECT_TRUE(testing_support::IsRegistered(b));
  EXPECT_TRUE(testing_support::IsRegistered(c));
  testing_support::ExpectReachableRegistered(global);
}

}  // namespace bw::vx_object_test

namespace bw::id_hash_map_test {

TEST(IdHashMap, AgreesWithAReferenceMapThroughGrowthAndRemoval) {
  std::mt19937 rng(3);
  IdHashMap map;
  std::map<int64_t, void*> reference;
  for (int step = 0; step < 20000; ++step) {
    // Keys from a narrow set, negative ones and pointer-sized ones alike.
    const int64_t high = (rng() % 4 == 0) ? (int64_t{1} << 40) : 0;
    const int64_t key = static_cast<int64_t>(rng() % 300) - 50 + high;
    void* value = reinterpret_cast<void*>(static_cast<uintptr_t>(step + 1));
    if (rng() % 3 == 0) {
      map.Remove(key);
      reference.erase(key);
    } else {
      map.Insert(key, value);
      reference[key] = value;
    }
  }
  ASSERT_EQ(map.Count(), static_cast<int32_t>(reference.size()));
  for (auto& [k, v] : reference) EXPECT_EQ(map.Find(k), v) << k;
  bool found = true;
  EXPECT_EQ(map.Find(int64_t{1} << 50, &found), nullptr);
  EXPECT_FALSE(found);
  map.Insert(7, nullptr);
  map.Find(7, &found);
  EXPECT_TRUE(found) << "a stored null is still present";
}

// A map that is never filled holds no table: every query and walk over it answers as empty,
// and the first insert makes the table at the constructed capacity.
TEST(IdHashMap, UnfilledMapAnswersAsEmptyUntilTheFirstInsert) {
  IdHashMap map{4};
  EXPECT_EQ(map.Capacity(), 0);
  bool found = true;
  EXPECT_EQ(map.Find(3, &found), nullptr);
  EXPECT_FALSE(found);
  EXPECT_FALSE(map.Contains(3));
  map.Remove(3);
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
  map.Insert(3, &found);
  EXPECT_EQ(map.Capacity(), 4);
  EXPECT_EQ(map.Find(3), &found);
  EXPECT_EQ(map.Count(), 1);
}

}  // namespace bw::id_hash_map_test

namespace bw::native_class_test {

RValue& SevenGetter(CInstance*, CInstance*, RValue& result, int, RValue**) {
  result.real = 7;
  result.flags = 0;
  result.kind = KIND_REAL;
  return result;
}

using NativeClass = testing_support::HeapTest;

TEST_F(NativeClass, ObjectsOfAClassShareOnePrototypeWhoseAccessorsRunOnRead) {
  static VxObjectBase* prototypeHolder;
  prototypeHolder = nullptr;
  const NativeAccessorEntry accessors[] = {{"native_seven", SevenGetter, nullptr}};
  VxObjectBase* a = testing_support::NewStruct();
  VxObjectBase* b = testing_support::NewStruct();
  testing_support::StoreObject(global, 1, a);
  testing_support::StoreObject(global, 2, b);
  a->InitNativeClass(&prototypeHolder, "NativeThing", "[[NativeThing]]", accessors, 1);
  b->InitNativeClass(&prototypeHolder, "NativeThing", "[[NativeThing]]", accessors, 1);

  ASSERT_NE(prototypeHolder, nullptr);
  EXPECT_EQ(a->prototype, prototypeHolder);
  EXPECT_EQ(b->prototype, prototypeHolder);
  EXPECT_EQ(prototypeHolder->objectKind, OBJECT_KIND_NATIVE_PROTOTYPE);
  EXPECT_STREQ(prototypeHolder->className, "[[NativeThing]]");
  EXPECT_STREQ(a->className, "NativeThing");
  const RValue* read = a->GetVarSlotForRead(Variable_GetOrAddId("native_seven"));
  EXPECT_EQ(read->Kind(), KIND_REAL);
  EXPECT_EQ(read->real, 7.0);
}

}  // namespace bw::native_class_test
