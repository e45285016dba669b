#include "runner/value/member_slots.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runner/value/gc_test_fixture.h"
#include "runner/value/property_map.h"
#include "runner/value/value_cell.h"

namespace bw::member_slots_test {

using testing_support::HeapTest;
using testing_support::NewStruct;
using MemberSites = HeapTest;

// A struct whose map keeps its members' order, as an instance's does.
VxObjectBase* NewLaidOutStruct() {
  VxObjectBase* obj = NewStruct();
  if (obj->map == nullptr) obj->map = new PropertyMap();
  if (obj->map->count == 0) obj->map->layout = MemberLayout::Root();
  return obj;
}

// What a member site must never do: answer with a cell its object no longer binds to the id.
// Each case changes the object between two accesses through the same site.
TEST_F(MemberSites, AnswerTheSlotTheMapBindsNowAfterEveryChange) {
  struct Case {
    const char* what;
    // Changes obj's member 3 (or obj itself); returns the object the second access is on.
    VxObjectBase* (*change)(VxObjectBase* obj);
  };
  const Case cases[] = {
      {"member removed and made again",
       [](VxObjectBase* obj) {
         RValue* cell = obj->map->Find(3);
         InitUndefined(cell);
         ValueSlot_Free(cell, nullptr);
         obj->map->Remove(3);
         // The freed cell is the next one handed out: give it to another member first.
         obj->SetRealById(4, -1.0, 0);
         obj->SetRealById(3, 20.0, 0);
         return obj;
       }},
      {"pooled object released and reused with its map",
       [](VxObjectBase* obj) {
         obj->FreeImmediately(true);
         VxObjectBase* next = NewLaidOutStruct();
         next->SetRealById(4, -1.0, 0);
         next->SetRealById(3, 20.0, 0);
         return next;
       }},
      {"map grown past its threshold",
       [](VxObjectBase* obj) {
         for (int32_t id = 10; id < 40; ++id) obj->SetRealById(id, id, 0);
         obj->SetRealById(3, 20.0, 0);
         return obj;
       }},
      {"slot of the id replaced in the map",
       [](VxObjectBase* obj) {
         RValue* old = obj->map->Find(3);
         RValue* cell = ValueSlotPool_Alloc();
         cell->real = 20.0;
         cell->flags = 0;
         cell->kind = KIND_REAL;
         obj->map->Insert(3, cell);
         InitUndefined(old);
         ValueSlot_Free(old, nullptr);
         return obj;
       }},
      {"another object of the same shape",
       [](VxObjectBase*) {
         VxObjectBase* other = NewLaidOutStruct();
         other->SetRealById(3, 20.0, 0);
         return other;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VxObjectBase* obj = NewLaidOutStruct();
    obj->SetRealById(3, 10.0, 0);
    MemberSite site;
    RValue* first = Member_ForRead(obj, 3, site);
    ASSERT_EQ(first, obj->FindMapSlot(3));
    ASSERT_EQ(Member_ForRead(obj, 3, site), first) << "a repeated access hits";
    EXPECT_EQ(first->real, 10.0);

    VxObjectBase* now = c.change(obj);
    RValue* read = Member_ForRead(now, 3, site);
    EXPECT_EQ(read, now->FindMapSlot(3));
    EXPECT_EQ(read->real, 20.0);
    RValue* written = Member_ForWrite(now, 3, site);
    EXPECT_EQ(written, now->FindMapSlot(3));
  }
}

// A site consulted for another id answers for that id, not the one it remembers.
TEST_F(MemberSites, AnswerForTheIdAskedNotTheIdRemembered) {
  VxObjectBase* obj = NewStruct();
  obj->SetRealById(1, 1.0, 0);
  obj->SetRealById(2, 2.0, 0);
  MemberSite site;
  EXPECT_EQ(Member_ForRead(obj, 1, site)->real, 1.0);
  EXPECT_EQ(Member_ForRead(obj, 2, site)->real, 2.0);
  EXPECT_EQ(Member_ForRead(obj, 1, site)->real, 1.0);

  RValue two;
  two.real = 5.0;
  two.flags = 0;
  two.kind = KIND_REAL;
  Member_Assign(obj, 2, &two, site);
  EXPECT_EQ(obj->FindMapSlot(2)->real, 5.0);
  EXPECT_EQ(obj->FindMapSlot(1)->real, 1.0);
}

// One site read and written in turn on objects that share the order their members were added in
// and on objects that do not: every access answers the slot the object's own map binds now. Among
// them, maps that lost, replaced or outgrew members, and more first members than the layout tree
// keeps children for (those maps have no shared layout).
TEST_F(MemberSites, AnswerEachObjectsOwnSlotAcrossObjectsOfOneLayoutAndOthers) {
  struct Case {
    const char* what;
    std::vector<int32_t> ids;  // added in this order, each with the value 100 * object + id
    void (*after)(VxObjectBase* obj);
  };
  const auto none = [](VxObjectBase*) {};
  const Case cases[] = {
      {"1 2 3", {1, 2, 3}, none},
      {"1 2 3 again", {1, 2, 3}, none},
      {"2 1 3", {2, 1, 3}, none},
      {"3 alone", {3}, none},
      {"3 first", {3, 1, 2}, none},
      {"1 2 3, 2 removed",
       {1, 2, 3},
       [](VxObjectBase* obj) {
         RValue* cell = obj->map->Find(2);
         InitUndefined(cell);
         ValueSlot_Free(cell, nullptr);
         obj->map->Remove(2);
       }},
      {"1 2 3, 3 removed and added again",
       {1, 2, 3},
       [](VxObjectBase* obj) {
         const double keep = obj->map->Find(3)->real;
         RValue* cell = obj->map->Find(3);
         InitUndefined(cell);
         ValueSlot_Free(cell, nullptr);
         obj->map->Remove(3);
         obj->SetRealById(3, keep, 0);
       }},
      {"1 2 3, slot of 3 replaced",
       {1, 2, 3},
       [](VxObjectBase* obj) {
         RValue* old = obj->map->Find(3);
         RValue* cell = ValueSlotPool_Alloc();
         *cell = *old;
         obj->map->Insert(3, cell);
         InitUndefined(old);
         ValueSlot_Free(old, nullptr);
       }},
      {"1 2 3, grown past its threshold",
       {1, 2, 3},
       [](VxObjectBase* obj) {
         for (int32_t id = 10; id < 40; ++id) obj->SetRealById(id, id, 0);
       }},
  };
  std::vector<std::pair<VxObjectBase*, double>> objects;  // with the value of member 3
  for (const Case& c : cases) {
    VxObjectBase* obj = NewLaidOutStruct();
    const double base = 100.0 * double(objects.size() + 1);
    for (int32_t id : c.ids) obj->SetRealById(id, base + id, 0);
    c.after(obj);
    objects.emplace_back(obj, base + 3);
  }
  for (int32_t first = 200; first < 220; ++first) {
    VxObjectBase* obj = NewLaidOutStruct();
    const double base = 100.0 * double(objects.size() + 1);
    obj->SetRealById(first, 0.0, 0);
    obj->SetRealById(3, base + 3, 0);
    objects.emplace_back(obj, base + 3);
  }
  MemberSite site;
  MemberSite other;  // consulted for another id between the rounds
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < objects.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "object " << i << " round " << round);
      VxObjectBase* obj = objects[i].first;
      RValue* read = Member_ForRead(obj, 3, site);
      ASSERT_EQ(read, obj->FindMapSlot(3));
      EXPECT_EQ(read->real, objects[i].second + round);
      RValue next;
      next.real = objects[i].second + round + 1;
      next.flags = 0;
      next.kind = KIND_REAL;
      Member_Assign(obj, 3, &next, site);
      EXPECT_EQ(obj->FindMapSlot(3)->real, next.real);
      if (RValue* one = obj->FindMapSlot(1)) EXPECT_EQ(Member_ForRead(obj, 1, other), one);
      EXPECT_EQ(Member_ForRead(obj, 3, other), obj->FindMapSlot(3));
    }
  }
}

// Binding stamps never repeat between maps or between states of one map.
TEST(PropertyMapStamp, EveryUnbindingTakesAStampNoMapHadBefore) {
  PropertyMap a;
  PropertyMap b;
  EXPECT_NE(a.bindingStamp, 0u);
  EXPECT_NE(a.bindingStamp, b.bindingStamp);
  RValue cells[2] = {};
  a.Insert(7, &cells[0]);
  const uint64_t afterInsert = a.bindingStamp;
  a.Remove(7);
  EXPECT_NE(a.bindingStamp, afterInsert);
  const uint64_t afterRemove = a.bindingStamp;
  a.Insert(7, &cells[0]);
  a.Insert(7, &cells[1]);  // replacing the slot of a present id
  EXPECT_NE(a.bindingStamp, afterRemove);
  EXPECT_NE(a.bindingStamp, b.bindingStamp);
}

}  // namespace bw::member_slots_test
