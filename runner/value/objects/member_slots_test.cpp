#include "runner/value/heap/member_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runner/value/objects/array_access.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/value_cell.h"

namespace bw::member_slots_test {

using testing_support::HeapTest;
using testing_support::NewStruct;
using testing_support::StoreObject;
using MemberSites = HeapTest;

// A struct whose map keeps its members' order, as an instance's does.
VxObjectBase* NewLaidOutStruct() {
  VxObjectBase* obj = NewStruct();
  if (obj->map == nullptr) {
    obj->map = new PropertyMap();
    obj->map->ShowTableTo(&obj->memberTable);
  }
  if (obj->map->count == 0) obj->map->layout = MemberLayout::Root();
  return obj;
}

// Takes obj's map away and gives it a fresh one made by `make` (members gone), its members' cells
// with it: made at the same address, the old map's slots come back as the new map's first cells.
void ReplaceMap(VxObjectBase* obj, PropertyMap* (*make)(PropertyMap* old)) {
  PropertyMap* old = obj->map;
  for (int32_t i = 0; i < old->capacity; ++i)
    if (old->entries[i].hash != 0) Value_InitUndefined(old->entries[i].slot);
  obj->map = make(old);
  obj->map->ShowTableTo(&obj->memberTable);
  obj->map->layout = MemberLayout::Root();
}

// The two ways compiled code asks a member site: a site that may meet several ids, and a site of
// one access, which only ever meets its own id.
struct SiteForm {
  const char* name;
  RValue* (*read)(VxObjectBase*, int32_t, MemberSite&);
  RValue* (*write)(VxObjectBase*, int32_t, MemberSite&);
};
const SiteForm kSiteForms[] = {
    {"site of any id", [](VxObjectBase* o, int32_t id, MemberSite& s) { return Value_MemberForRead(o, id, s); },
     [](VxObjectBase* o, int32_t id, MemberSite& s) { return Value_MemberForWrite(o, id, s); }},
    {"site of one access", [](VxObjectBase* o, int32_t id, MemberSite& s) { return Value_MemberForReadAtSite(o, id, s); },
     [](VxObjectBase* o, int32_t id, MemberSite& s) { return Value_MemberForWriteAtSite(o, id, s); }},
};

// What a member site must never do: answer with a cell its object no longer binds to the id.
// Each case changes the object between two accesses through the same site.
TEST_F(MemberSites, AnswerTheSlotTheMapBindsNowAfterEveryChange) {
  struct Case {
    const char* what;
    // Changes obj's member 3 (or obj itself); returns the object the second access is on.
    VxObjectBase* (*change)(VxObjectBase* obj, VxObjectBase* global);
  };
  const Case cases[] = {
      {"member removed and made again",
       [](VxObjectBase* obj, VxObjectBase*) {
         RValue* cell = obj->map->Find(3);
         Value_InitUndefined(cell);
         obj->map->ReleaseCell(cell);
         obj->map->Remove(3);
         // The freed cell is the next one handed out: give it to another member first.
         obj->SetRealById(4, -1.0, 0);
         obj->SetRealById(3, 20.0, 0);
         return obj;
       }},
      {"member removed, another member in its cell",
       [](VxObjectBase* obj, VxObjectBase*) {
         RValue* cell = obj->map->Find(3);
         Value_InitUndefined(cell);
         obj->map->ReleaseCell(cell);
         obj->map->Remove(3);
         obj->SetRealById(4, -1.0, 0);
         EXPECT_EQ(obj->map->Find(3), nullptr);
         return obj;
       }},
      {"pooled object released and reused with its map",
       [](VxObjectBase* obj, VxObjectBase*) {
         obj->FreeImmediately(true);
         VxObjectBase* next = NewLaidOutStruct();
         next->SetRealById(4, -1.0, 0);
         next->SetRealById(3, 20.0, 0);
         return next;
       }},
      {"map freed and a new map made at its address",
       [](VxObjectBase* obj, VxObjectBase*) {
         ReplaceMap(obj, [](PropertyMap* old) {
           old->~PropertyMap();
           return ::new (static_cast<void*>(old)) PropertyMap();
         });
         obj->SetRealById(4, -1.0, 0);  // in the first cell, where member 3 was
         obj->SetRealById(3, 20.0, 0);
         return obj;
       }},
      {"map replaced by one made on another thread",
       [](VxObjectBase* obj, VxObjectBase*) {
         ReplaceMap(obj, [](PropertyMap* old) {
           delete old;
           PropertyMap* made = nullptr;
           std::thread([&made] { made = new PropertyMap(); }).join();
           return made;
         });
         obj->SetRealById(4, -1.0, 0);
         obj->SetRealById(3, 20.0, 0);
         return obj;
       }},
      {"map grown past its threshold",
       [](VxObjectBase* obj, VxObjectBase*) {
         for (int32_t id = 10; id < 40; ++id) obj->SetRealById(id, id, 0);
         obj->SetRealById(3, 20.0, 0);
         return obj;
       }},
      {"slot of the id replaced in the map",
       [](VxObjectBase* obj, VxObjectBase*) {
         RValue* old = obj->map->Find(3);
         RValue* cell = ValueSlotPool_Alloc();
         cell->real = 20.0;
         cell->flags = 0;
         cell->kind = KIND_REAL;
         obj->map->Insert(3, cell);
         Value_InitUndefined(old);
         obj->map->ReleaseCell(old);
         return obj;
       }},
      {"another object of the same shape",
       [](VxObjectBase*, VxObjectBase*) {
         VxObjectBase* other = NewLaidOutStruct();
         other->SetRealById(3, 20.0, 0);
         return other;
       }},
      {"another object whose member 3 is not its first",
       [](VxObjectBase*, VxObjectBase*) {
         VxObjectBase* other = NewStruct();
         other->SetRealById(4, -1.0, 0);
         other->SetRealById(3, 20.0, 0);
         return other;
       }},
      {"a collection that frees other structs and moves the object to another slot",
       [](VxObjectBase* obj, VxObjectBase* global) {
         StoreObject(global, 9, obj);
         const int32_t before = obj->gcSlot;
         for (int k = 0; k < 64; ++k) NewStruct()->SetRealById(3, -1.0, 0);
         GC_CollectAll();
         Value_GCWaitForThread();
         GC_ProcessDecrefList();
         // The structs it freed are made again: their maps are pooled with them.
         for (int k = 0; k < 64; ++k) NewLaidOutStruct()->SetRealById(3, -1.0, 0);
         EXPECT_NE(obj->gcSlot, before) << "the compaction moved it down";
         obj->SetRealById(3, 20.0, 0);
         return obj;
       }},
  };
  for (const SiteForm& form : kSiteForms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form.name) + ": " + c.what);
      VxObjectBase* obj = NewLaidOutStruct();
      obj->SetRealById(3, 10.0, 0);
      MemberSite site;
      RValue* first = form.read(obj, 3, site);
      ASSERT_EQ(first, obj->FindMapSlot(3));
      ASSERT_EQ(form.read(obj, 3, site), first) << "a repeated access hits";
      EXPECT_EQ(first->real, 10.0);

      VxObjectBase* now = c.change(obj, global);
      if (RValue* own = now->FindMapSlot(3)) {
        RValue* read = form.read(now, 3, site);
        EXPECT_EQ(read, own);
        EXPECT_EQ(read->real, 20.0);
        EXPECT_EQ(form.write(now, 3, site), own);
        EXPECT_EQ(form.read(now, 3, site), own) << "the site learnt the new slot";
      } else {
        // Gone: the object's own routine decides what a read of it is.
        RValue* read = form.read(now, 3, site);
        EXPECT_NE(read, first);
        EXPECT_EQ(read, now->GetVarSlotForRead(3));
      }
      StoreObject(global, 9, nullptr);
    }
  }
}

// Maps made on two threads at once never show one stamp: each thread hands out stamps of runs of
// its own, and a site filled on one thread from the other's map must not match a map of its own.
TEST(PropertyMapStamp, MapsOfTwoThreadsNeverShareAStamp) {
  constexpr int kMaps = 70000;  // more than one run of stamps each
  std::vector<uint64_t> stamps[2];
  auto make = [](std::vector<uint64_t>* out) {
    out->reserve(kMaps);
    for (int k = 0; k < kMaps; ++k) {
      PropertyMap map;
      out->push_back(map.bindingStamp);
      map.RenewBindingStamp();
      out->push_back(map.bindingStamp);
    }
  };
  std::thread other(make, &stamps[1]);
  make(&stamps[0]);
  other.join();
  std::vector<uint64_t> all = stamps[0];
  all.insert(all.end(), stamps[1].begin(), stamps[1].end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a stamp handed out twice";
  EXPECT_EQ(std::count(all.begin(), all.end(), 0u), 0) << "stamp 0 is the empty site's";
}

// A site consulted for another id answers for that id, not the one it remembers.
TEST_F(MemberSites, AnswerForTheIdAskedNotTheIdRemembered) {
  VxObjectBase* obj = NewStruct();
  obj->SetRealById(1, 1.0, 0);
  obj->SetRealById(2, 2.0, 0);
  MemberSite site;
  EXPECT_EQ(Value_MemberForRead(obj, 1, site)->real, 1.0);
  EXPECT_EQ(Value_MemberForRead(obj, 2, site)->real, 2.0);
  EXPECT_EQ(Value_MemberForRead(obj, 1, site)->real, 1.0);

  RValue two;
  two.real = 5.0;
  two.flags = 0;
  two.kind = KIND_REAL;
  Value_MemberAssign(obj, 2, &two, site);
  EXPECT_EQ(obj->FindMapSlot(2)->real, 5.0);
  EXPECT_EQ(obj->FindMapSlot(1)->real, 1.0);
}

// A member store whose value lives inside what the member holds (an element of the member's own
// array, the only holder of that array): the array goes when it is overwritten, and the member
// takes the element as it was. Both store forms, each through its out-of-line half (a reference
// is stored).
TEST_F(MemberSites, StoreAnElementOfTheMembersOwnArrayIntoTheMember) {
  const std::pair<const char*, void (*)(VxObjectBase*, int32_t, const RValue*, MemberSite&)> kForms[] = {
      {"site of any id", [](VxObjectBase* o, int32_t id, const RValue* v, MemberSite& s) { Value_MemberAssign(o, id, v, s); }},
      {"site of one access",
       [](VxObjectBase* o, int32_t id, const RValue* v, MemberSite& s) { Value_MemberAssignAtSite(o, id, v, s); }},
  };
  for (const auto& [name, store] : kForms) {
    SCOPED_TRACE(name);
    VxObjectBase* obj = NewStruct();
    MemberSite site;
    RValue text;
    text.flags = 0;
    RValue_InitString(&text, "kept after its array goes");
    RValue array;
    array.flags = 0;
    Value_InitUndefined(&array);
    RValue_SetIndexed(&array, &text, nullptr, 0);
    RValue_ReleaseIfRef(&text);
    store(obj, 4, &array, site);
    RValue_ReleaseIfRef(&array);
    RValue* member = obj->FindMapSlot(4);
    ASSERT_EQ(member->Kind(), KIND_ARRAY);
    store(obj, 4, &member->arr->elements[0], site);
    member = obj->FindMapSlot(4);
    ASSERT_EQ(member->Kind(), KIND_STRING);
    EXPECT_STREQ(Value_StringText(member), "kept after its array goes");
  }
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
         Value_InitUndefined(cell);
         obj->map->ReleaseCell(cell);
         obj->map->Remove(2);
       }},
      {"1 2 3, 3 removed and added again",
       {1, 2, 3},
       [](VxObjectBase* obj) {
         const double keep = obj->map->Find(3)->real;
         RValue* cell = obj->map->Find(3);
         Value_InitUndefined(cell);
         obj->map->ReleaseCell(cell);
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
         Value_InitUndefined(old);
         obj->map->ReleaseCell(old);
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
      RValue* read = Value_MemberForRead(obj, 3, site);
      ASSERT_EQ(read, obj->FindMapSlot(3));
      EXPECT_EQ(read->real, objects[i].second + round);
      RValue next;
      next.real = objects[i].second + round + 1;
      next.flags = 0;
      next.kind = KIND_REAL;
      Value_MemberAssign(obj, 3, &next, site);
      EXPECT_EQ(obj->FindMapSlot(3)->real, next.real);
      if (RValue* one = obj->FindMapSlot(1)) { EXPECT_EQ(Value_MemberForRead(obj, 1, other), one); }
      EXPECT_EQ(Value_MemberForRead(obj, 3, other), obj->FindMapSlot(3));
    }
  }
}

// Instances of many species of one parent: each runs the parent's Create (the same members in
// the same order), then adds its own, then members every species sets. Every map keeps an order
// however many species branch off the parent's last layout, two of one species share it, and one
// site reading a common member across all of them answers each one's own cell.
TEST_F(MemberSites, ManySpeciesOfOneParentEachKeepTheirOrder) {
  constexpr int32_t kSpecies = 60;
  const std::vector<int32_t> parent = {810001, 810002, 810003, 810004};
  const std::vector<int32_t> common = {830001, 830002};
  std::vector<VxObjectBase*> objects;
  for (int32_t k = 0; k < 2 * kSpecies; ++k) {
    VxObjectBase* obj = NewLaidOutStruct();
    StoreObject(global, 9000 + k, obj);
    for (int32_t id : parent) obj->SetRealById(id, 1.0, 0);
    obj->SetRealById(820000 + k % kSpecies, 2.0, 0);
    for (int32_t id : common) obj->SetRealById(id, 1000.0 * k + id, 0);
    objects.push_back(obj);
  }
  for (int32_t k = 0; k < kSpecies; ++k) {
    SCOPED_TRACE(testing::Message() << "species " << k);
    const MemberLayout* layout = objects[size_t(k)]->map->layout;
    ASSERT_NE(layout, MemberLayout::None());
    EXPECT_EQ(layout->depth, int32_t(parent.size() + 1 + common.size()));
    EXPECT_EQ(objects[size_t(k + kSpecies)]->map->layout, layout);
    if (k > 0) {
      EXPECT_NE(objects[size_t(k - 1)]->map->layout, layout);
    }
  }
  MemberSite site;
  for (int round = 0; round < 2; ++round)
    for (size_t k = 0; k < objects.size(); ++k) {
      RValue* read = Value_MemberForRead(objects[k], common[1], site);
      ASSERT_EQ(read, objects[k]->FindMapSlot(common[1])) << "object " << k;
      EXPECT_EQ(read->real, 1000.0 * double(k) + common[1]);
    }
}

// Member cells of maps that keep their order (an instance's) against the same operations on a map
// that keeps none: members added in many orders and counts (within a block, across blocks, past
// the last block), removed, their kinds changed, the object copied into another, a collection run
// over them. Each map must read back every value, enumerate its ids at the same entries (the
// order member names and saves see) and share no cell with another member.
namespace {

void RemoveMember(VxObjectBase* obj, int32_t id) {
  RValue* cell = obj->map->Find(id);
  RValue_Release(cell);
  Value_InitUndefined(cell);
  obj->map->ReleaseCell(cell);
  obj->map->Remove(id);
}

void SetText(VxObjectBase* obj, int32_t id, const std::string& text) {
  RValue* slot = obj->GetOwnSlot(id);
  RValue_Release(slot);
  RValue_InitString(slot, text.c_str());
}

std::string Value_Text(const RValue* v) {
  if (v->Kind() == KIND_STRING) return std::string("s:") + v->str->text;
  return "r:" + std::to_string(v->real);
}

int32_t Id(int32_t i) { return 50000 + i * 7; }

std::vector<int32_t> Ids(int32_t n, uint32_t seed) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < n; ++i) ids.push_back(Id(i));
  if (seed == 1) std::reverse(ids.begin(), ids.end());
  if (seed > 1) std::shuffle(ids.begin(), ids.end(), std::mt19937(seed));
  return ids;
}

}  // namespace

TEST_F(MemberSites, CellsOfOrderedMapsReadBackAndEnumerateAsAMapWithoutOrder) {
  struct Case {
    const char* what;
    std::vector<int32_t> ids;
    // Applied alike to both objects after the ids are added; returns the object to compare (the
    // object itself or a copy of it).
    VxObjectBase* (*after)(VxObjectBase* obj, bool ordered);
  };
  const auto same = [](VxObjectBase* obj, bool) { return obj; };
  const Case cases[] = {
      {"5 ascending", Ids(5, 0), same},
      {"40 descending (two blocks)", Ids(40, 1), same},
      {"150 shuffled", Ids(150, 7), same},
      {"300 shuffled (past the last block)", Ids(300, 9), same},
      {"40, some removed and one added again",
       Ids(40, 3),
       [](VxObjectBase* obj, bool) {
         for (int32_t id : {Id(3), Id(33), Id(39)}) RemoveMember(obj, id);
         obj->SetRealById(Id(33), -33.0, 0);
         obj->SetRealById(5000, -1.0, 0);
         return obj;
       }},
      {"70, kinds changed to strings and back",
       Ids(70, 4),
       [](VxObjectBase* obj, bool) {
         for (int32_t i = 0; i < 70; i += 3) SetText(obj, Id(i), "text " + std::to_string(i));
         for (int32_t i = 0; i < 70; i += 9) obj->SetRealById(Id(i), 9.0 * i, 0);
         return obj;
       }},
      {"60, strings, copied into a new object in entry order",
       Ids(60, 5),
       [](VxObjectBase* obj, bool ordered) {
         for (int32_t i = 0; i < 60; i += 4) SetText(obj, Id(i), "copied " + std::to_string(i));
         VxObjectBase* copy = ordered ? NewLaidOutStruct() : NewStruct();
         for (int32_t i = 0; i < obj->map->capacity; ++i) {
           const PropertyMapEntry& e = obj->map->entries[i];
           if (e.hash > 0) RValue_CopyOver(copy->GetOwnSlot(e.key), e.slot);
         }
         return copy;
       }},
  };
  int32_t holder = 1;
  std::vector<std::pair<VxObjectBase*, VxObjectBase*>> kept;  // (ordered, without order)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VxObjectBase* pair[2] = {NewLaidOutStruct(), NewStruct()};
    for (VxObjectBase*& obj : pair) {
      StoreObject(global, holder++, obj);
      for (int32_t id : c.ids) obj->SetRealById(id, id * 0.5, 0);
      obj = c.after(obj, obj == pair[0]);
      StoreObject(global, holder++, obj);
    }
    kept.emplace_back(pair[0], pair[1]);
  }
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < kept.size(); ++i) {
      SCOPED_TRACE(testing::Message() << cases[i].what << ", round " << round);
      const PropertyMap* ordered = kept[i].first->map;
      const PropertyMap* plain = kept[i].second->map;
      ASSERT_EQ(ordered->count, plain->count);
      ASSERT_EQ(ordered->capacity, plain->capacity);
      std::vector<const RValue*> cells;
      MemberSite site;
      for (int32_t e = 0; e < plain->capacity; ++e) {
        ASSERT_EQ(ordered->entries[e].hash, plain->entries[e].hash) << "entry " << e;
        if (plain->entries[e].hash <= 0) continue;
        const int32_t id = plain->entries[e].key;
        ASSERT_EQ(ordered->entries[e].key, id);
        const RValue* cell = ordered->entries[e].slot;
        EXPECT_EQ(Value_Text(cell), Value_Text(plain->entries[e].slot)) << "id " << id;
        EXPECT_EQ(Value_MemberForRead(kept[i].first, id, site), cell) << "id " << id;
        cells.push_back(cell);
      }
      std::sort(cells.begin(), cells.end());
      EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << "a cell serves two members";
      if (ordered->layout != MemberLayout::None()) {
        // The order's positions name exactly the members' cells.
        std::vector<const RValue*> positions;
        for (int32_t k = 0; k < ordered->count; ++k) positions.push_back(ordered->CellAt(k));
        std::sort(positions.begin(), positions.end());
        EXPECT_EQ(positions, cells);
      }
    }
    GC_Collect(4);  // everything is held by the global: the collection keeps and may move them
  }
}

// A map's block cells stay its own: releasing its object on the main thread or through the
// collector's list gives the value-cell pool back exactly the map's pool cells (those past its
// blocks) and drops every string the members held once, after the list's decref on the main thread.
TEST_F(MemberSites, ReleasedOrderedMapsReturnOnlyPoolCellsAndDropEachStringOnce) {
  struct Case {
    const char* what;
    int32_t members;
    bool collectorList;
  };
  const Case cases[] = {
      {"40 members, main thread", 40, false},
      {"40 members, collector list", 40, true},
      {"300 members, main thread", 300, false},
      {"300 members, collector list", 300, true},
  };
  RValue text;
  RValue_InitString(&text, "held by members");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VxObjectBase* obj = NewLaidOutStruct();
    std::vector<int32_t> ids = {90001};
    while (int32_t(ids.size()) < c.members) ids.push_back(60000 + int32_t(ids.size()));
    for (int32_t i = 0; i < c.members; ++i) {
      RValue* slot = obj->GetOwnSlot(ids[size_t(i)]);
      if (i % 3 == 0) RValue_CopyOver(slot, &text);
      else obj->SetRealById(ids[size_t(i)], i, 0);
    }
    const int32_t strings = (c.members + 2) / 3;
    ASSERT_EQ(text.str->refcount, 1 + strings);
    const int32_t blockCells = std::min(c.members, PropertyMap::kMaxBlocks * PropertyMap::kBlockCells);
    const int32_t blocks = (blockCells + PropertyMap::kBlockCells - 1) / PropertyMap::kBlockCells;
    int32_t owned = 0;
    for (int32_t e = 0; e < obj->map->capacity; ++e)
      if (obj->map->entries[e].hash > 0 && obj->map->OwnsCell(obj->map->entries[e].slot)) ++owned;
    ASSERT_EQ(owned, blockCells) << "members up to the blocks' cells live in them";
    const int64_t freeBefore = Value_SlotPoolFastFreeCount();
    if (c.collectorList) {
      GCDeferredRelease* list = Value_GCDeferredRelease();
      const int32_t blocksBefore = list->cellBlockCount;
      Value_GCReleaseSlot(obj->gcSlot);
      obj->gcSlot = -1;
      obj->PrepareRelease();
      ObjectPool_FreeToCollectorList(obj, true, list);
      EXPECT_EQ(list->cellBlockCount, blocksBefore + blocks);
      EXPECT_EQ(text.str->refcount, 1 + strings) << "not dropped on the collector's side";
      GC_ProcessDecrefList();
      EXPECT_EQ(list->cellBlockCount, 0);
    } else {
      obj->FreeImmediately(true);
    }
    EXPECT_EQ(text.str->refcount, 1);
    EXPECT_EQ(Value_SlotPoolFastFreeCount() - freeBefore, c.members - blockCells);
  }
  RValue_Release(&text);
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

// Compiled code's member slot routines answer the home entry of the map inline and leave every
// other case to the object's own routines: each case builds the same object twice, reads (or
// writes) one member of the first through the compiled-code routine and of the second through
// the object's routine, and the two must give the same value and leave the same members behind.
RValue& GetterOfSeven(CInstance*, CInstance*, RValue& result, int, RValue**) {
  result.real = 7.0;
  result.flags = 0;
  result.kind = KIND_REAL;
  return result;
}

// The compiled-code routines' inline home test names an id's home entry by a doubled mask the map
// keeps beside its own: through every growth an id the map's own probe finds at its home entry is
// the entry the inline test reads, and every hash (negative ids and the largest too) names an
// entry inside the current table.
TEST(PropertyMapHome, TheInlineHomeEntryIsTheMapsOwnAtEveryTableSize) {
  PropertyMap map;
  static RValue cells[300];
  const int32_t probes[] = {-2147483647 - 1, -7, -2, -1, 0, 1, 2147483646, 2147483647};
  int32_t lastCapacity = 0;
  for (int32_t n = 0; n < 300; ++n) {
    map.Insert(n * 5 + 1, &cells[n]);
    if (map.capacity == lastCapacity) continue;  // check each table size once, just after it is made
    lastCapacity = map.capacity;
    SCOPED_TRACE("capacity " + std::to_string(map.capacity));
    int32_t atHome = 0;
    for (int32_t k = 0; k <= n; ++k) {
      const int32_t id = k * 5 + 1;
      const int32_t index = map.IndexOf(id);
      ASSERT_GE(index, 0);
      const PropertyMapEntry& home = Value_HomeEntryOf(&map, Value_HomeHashOf(id));
      if (index == (PropertyMap::HashOf(id) & map.mask)) {
        ++atHome;
        EXPECT_EQ(&home, &map.entries[index]) << "id " << id;
        EXPECT_EQ(home.slot, &cells[k]);
      }
    }
    EXPECT_GT(atHome, 0);
    for (const int32_t id : probes) {
      const PropertyMapEntry* home = &Value_HomeEntryOf(&map, Value_HomeHashOf(id));
      EXPECT_TRUE(home >= map.entries && home < map.entries + map.capacity) << "id " << id;
    }
  }
  EXPECT_GE(lastCapacity, 512);
}

// The copy an owner keeps of the map's table is the map's own after every new array (each growth)
// and after a table handed to another keeper, and is emptied when the map goes.
TEST(PropertyMapTable, TheOwnersCopyFollowsEveryNewArrayAndEmptiesWithTheMap) {
  static RValue cells[100];
  PropertyMapTable first, second;
  auto* map = new PropertyMap();
  map->ShowTableTo(&first);
  const auto shows = [&](const PropertyMapTable& t) {
    return t.entries == map->entries && t.entryWordMask == static_cast<uint32_t>(map->entryWordMask);
  };
  EXPECT_TRUE(shows(first));
  for (int32_t n = 0; n < 100; ++n) {
    const PropertyMapEntry* before = map->entries;
    map->Insert(n * 3, &cells[n]);
    if (map->entries != before) {
      ASSERT_TRUE(shows(first)) << "after growing to " << map->capacity;
    }
  }
  map->ShowTableTo(&second);
  EXPECT_EQ(first.entries, kNoMemberEntries) << "a table no longer kept still names the array";
  EXPECT_TRUE(shows(second));
  delete map;
  EXPECT_EQ(second.entries, kNoMemberEntries);
}

TEST_F(MemberSites, CompiledCodeSlotRoutinesAnswerAsTheObjectsOwn) {
  // Capacity 8: ids 3 and 11 share the home entry 4, so 11 lies past its home.
  struct Case {
    const char* what;
    void (*build)(VxObjectBase* obj);
    int32_t id;
  };
  const Case cases[] = {
      {"own member at its home entry", [](VxObjectBase* obj) { obj->SetRealById(3, 1.5, 0); }, 3},
      {"own member past its home entry",
       [](VxObjectBase* obj) {
         obj->SetRealById(3, 1.5, 0);
         obj->SetRealById(11, 2.5, 0);
       },
       11},
      {"home entry holds another id, the member is missing", [](VxObjectBase* obj) { obj->SetRealById(3, 1.5, 0); },
       11},
      {"no map yet", [](VxObjectBase*) {}, 3},
      // The inline home test takes id + 1 whole: a negative id's home is an entry of the table
      // (here entry 7, where id 6 lives), and it must not be taken for the member found there.
      {"negative id whose home entry holds a member", [](VxObjectBase* obj) { obj->SetRealById(6, 1.5, 0); },
       -2},
      // Id -1 (no variable) has the hash of an empty entry: an empty home entry must not be taken
      // for its member. Capacity 8: id 3's home is entry 4, entry 0 stays empty.
      {"id -1 whose home entry is empty", [](VxObjectBase* obj) { obj->SetRealById(3, 1.5, 0); }, -1},
      // The inline test compares the home entry's key alone: no empty entry may show a key an id
      // has, whether never used, emptied by a removal or by a map emptied for reuse.
      {"id 0 whose home entry is empty", [](VxObjectBase* obj) { obj->SetRealById(3, 1.5, 0); }, 0},
      {"id 0 on an object with no map", [](VxObjectBase*) {}, 0},
      {"member removed from its home entry",
       [](VxObjectBase* obj) {
         obj->SetRealById(3, 1.5, 0);
         RValue* slot = obj->map->Find(3);
         Value_InitUndefined(slot);
         obj->map->ReleaseCell(slot);
         obj->map->Remove(3);
       },
       3},
      {"member gone with its map emptied for reuse",
       [](VxObjectBase* obj) {
         obj->SetRealById(3, 1.5, 0);
         obj->ReleaseSlots(true, nullptr);
       },
       3},
      {"member of the prototype",
       [](VxObjectBase* obj) {
         obj->prototype = NewStruct();
         obj->prototype->SetRealById(3, 4.5, 0);
       },
       3},
      {"a struct member is the struct",
       [](VxObjectBase* obj) {
         obj->SetRealById(5, 0, 0);
         StoreObject(obj, 3, NewStruct());
       },
       3},
      {"accessor member",
       [](VxObjectBase* obj) { StoreObject(obj, 3, Accessor_Create(nullptr, &GetterOfSeven, nullptr)); }, 3},
      // The inline routines reach the table through the object's own copy of it.
      {"own member after the table grew twice",
       [](VxObjectBase* obj) {
         for (int32_t id = 0; id < 40; ++id) obj->SetRealById(id, id + 0.5, 0);
       },
       37},
      {"member made again after the map was freed",
       [](VxObjectBase* obj) {
         for (int32_t id = 0; id < 20; ++id) obj->SetRealById(id, id + 0.5, 0);
         obj->ReleaseSlots(false, nullptr);
         obj->SetRealById(11, 3.5, 0);
       },
       11},
      {"member made again in a map emptied for reuse",
       [](VxObjectBase* obj) {
         obj->SetRealById(3, 1.5, 0);
         obj->ReleaseSlots(true, nullptr);
         obj->SetRealById(11, 3.5, 0);
       },
       11},
      {"members gone with their freed map", [](VxObjectBase* obj) {
         for (int32_t id = 0; id < 20; ++id) obj->SetRealById(id, id + 0.5, 0);
         obj->ReleaseSlots(false, nullptr);
       },
       11},
  };
  for (const Case& c : cases) {
    for (bool write : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (write ? " (write)" : " (read)"));
      VxObjectBase* viaEntry = NewStruct();
      VxObjectBase* viaObject = NewStruct();
      c.build(viaEntry);
      c.build(viaObject);
      RValue* got = write ? VxObjectBase_CallGetVarSlotForWrite(viaEntry, c.id)
                          : VxObjectBase_CallGetVarSlotForRead(viaEntry, c.id);
      RValue* want = write ? viaObject->GetVarSlotForWrite(c.id) : viaObject->GetVarSlotForRead(c.id);
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->kind, want->kind);
      if (got->kind == KIND_OBJECT) {
        EXPECT_EQ(got->obj->objectKind, want->obj->objectKind);
      } else {
        EXPECT_EQ(got->i64, want->i64);
      }
      // The slot handed out is the object's own where the object's routine hands out its own.
      EXPECT_EQ(got == viaEntry->FindMapSlot(c.id), want == viaObject->FindMapSlot(c.id));
      if (viaEntry->prototype != nullptr) {
        EXPECT_EQ(got == viaEntry->prototype->FindMapSlot(c.id), want == viaObject->prototype->FindMapSlot(c.id));
      }
      const auto members = [](const VxObjectBase* o) { return o->map != nullptr ? o->map->count : -1; };
      EXPECT_EQ(members(viaEntry), members(viaObject));
    }
  }
}

}  // namespace bw::member_slots_test
