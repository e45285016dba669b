// The member log: a store into an old object that names its member records that member, and the
// collections between the two generations mark from it. What it must never do is lose a young
// object whose only reference is such a member, whenever the store happened; nor keep a pointer
// to a container that is gone.
#include <gtest/gtest.h>

#include <vector>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/member_slots.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"

namespace bw::gc_member_log_test {

using testing_support::HeapTest;
using testing_support::IsRegistered;
using testing_support::LoadObject;
using testing_support::NewStruct;
using testing_support::StoreObject;

constexpr int32_t kFirstContainer = 1000;  // the global object's members holding the old ones
constexpr int32_t kFirstMember = 100000;   // an old container's members
constexpr int32_t kIdMember = 1;           // a young object's own number
constexpr int kContainers = 8;
constexpr int kMembers = 400;  // wide enough to be marked over many steps at no budget

class MemberLog : public HeapTest {
 protected:
  std::vector<VxObjectBase*> containers;

  // Old containers with many members (numbers and small structs), aged by wide collections.
  void BuildOldContainers() {
    for (int c = 0; c < kContainers; ++c) {
      VxObjectBase* container = NewStruct();
      StoreObject(global, kFirstContainer + c, container);
      for (int m = 0; m < kMembers; ++m) {
        if (m % 2 == 0) {
          container->SetRealById(kFirstMember + m, m, 0);
        } else {
          StoreObject(container, kFirstMember + m, NewStruct());
        }
      }
      containers.push_back(container);
    }
    for (int g : {2, 3, 3, 3}) GC_Collect(g);
    for (VxObjectBase* c : containers) ASSERT_GE(c->generation, 2) << "the containers are old";
  }

  VxObjectBase* Young(int32_t number) {
    VxObjectBase* o = NewStruct();
    o->SetRealById(kIdMember, number, 0);
    return o;
  }
};

struct Kept {
  VxObjectBase* container;
  int32_t member;
  VxObjectBase* object;
  int32_t number;
};

void ExpectKept(const std::vector<Kept>& kept, const char* after) {
  for (const Kept& k : kept) {
    ASSERT_EQ(LoadObject(k.container, k.member), k.object) << after;
    ASSERT_TRUE(IsRegistered(k.object)) << "object " << k.number << " was freed " << after;
    ASSERT_EQ(k.object->FindMapSlot(kIdMember)->real, k.number) << after;
  }
}

// For each collected generation, young objects are stored into old containers before the
// collection (logged members its marking takes as roots) and between every two of its steps,
// by stores that name their member and by stores through the cell handed out for writing:
// into containers it has marked already (a wide one marks them) and ones it has not, into
// members logged before and taken already, and moved out of a young holder so that the old
// member is the only reference. Each survives that collection and the younger ones after it,
// which see the old containers only through the log.
TEST_F(MemberLog, AYoungObjectStoredIntoAnOldMemberDuringMarkingSurvives) {
  BuildOldContainers();
  if (HasFatalFailure()) return;
  std::vector<Kept> kept;
  int32_t number = 0;
  auto storeYoung = [&](int c, int m, VxObjectBase* object) {
    VxObjectBase* container = containers[static_cast<size_t>(c) % containers.size()];
    const int32_t member = kFirstMember + m % kMembers;
    if (object->gcSlot % 2 == 0) {
      StoreObject(container, member, object);
    } else {
      testing_support::StoreObjectThroughCell(container, member, object);
    }
    for (Kept& k : kept) {
      if (k.container == container && k.member == member) k.object = nullptr;
    }
    std::erase_if(kept, [](const Kept& k) { return k.object == nullptr; });
    kept.push_back(Kept{container, member, object, static_cast<int32_t>(object->FindMapSlot(kIdMember)->real)});
  };
  Value_GCSetTargetFrameTime(0);
  for (int g : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "collecting generation " << g);
    for (int i = 0; i < 40; ++i) storeYoung(i, 7 * i, Young(++number));
    // Promoted, so that the collections of generation 1 are theirs to judge.
    for (int i = 0; i < static_cast<int>(kTenureAge) + 1; ++i) GC_Collect(0);
    ASSERT_GT(Value_GCLoggedContainerCount(), 0) << "the stores named their members";
    VxObjectBase* holder = NewStruct();
    StoreObject(global, 1, holder);
    int pass = 0;
    bool markedContainerSeen = false;
    GC_RunCollection(g, pass, false);
    ASSERT_TRUE(Value_GCIsMarking()) << "the collection runs in steps";
    while (Value_GCIsMarking()) {
      ASSERT_LT(++pass, 200000) << "the collection never ended";
      const int c = pass % kContainers;
      markedContainerSeen |= containers[c]->markCycle == g_gc.markCycle;
      // A new object into an old member, one into a member logged before, and one moved out of
      // the young holder (which lets go of it) into an old member.
      storeYoung(c, pass * 13, Young(++number));
      storeYoung(c, 7 * (pass % 40), Young(++number));
      if (VxObjectBase* moving = LoadObject(holder, 2)) {
        storeYoung(c + 1, pass * 13 + 1, moving);
        StoreObject(holder, 2, nullptr);
      }
      StoreObject(holder, 2, Young(++number));
      GC_RunCollection(g, pass, false);
    }
    StoreObject(global, 1, nullptr);
    if (g == 3) {
      EXPECT_TRUE(markedContainerSeen) << "some stores went into containers already marked";
    }
    ExpectKept(kept, "by the collection they were stored during");
    if (HasFatalFailure()) return;
    for (int young = 0; young <= static_cast<int>(kTenureAge); ++young) {
      GC_Collect(0);
      ExpectKept(kept, "by a young collection after it");
      if (HasFatalFailure()) return;
    }
    GC_Collect(1);
    ExpectKept(kept, "by a collection of generation 1 after it");
    if (HasFatalFailure()) return;
  }
  Value_GCSetTargetFrameTime(100);
}

// A compiled member store (Value_MemberAssign with its site) names its member: the old container is
// logged rather than remembered, and a collection of generation 1 keeps the stored object through
// the log alone. Overwritten with a number, the member lets the object go at the next one, and the
// log forgets the member.
TEST_F(MemberLog, AMemberAssignLogsItsMemberAndTheLogLetsGoOfWhatItNoLongerHolds) {
  BuildOldContainers();
  if (HasFatalFailure()) return;
  VxObjectBase* container = containers[0];
  VxObjectBase* young = Young(1);
  RValue value;
  value.obj = young;
  value.flags = 0;
  value.kind = KIND_OBJECT;
  MemberSite site;
  Value_MemberAssign(container, kFirstMember + 1, &value, site);
  EXPECT_TRUE(Value_GCIsMemberLogged(container, kFirstMember + 1));
  for (int k = 1; k < container->generation; ++k) {
    EXPECT_EQ(Value_GCGetGeneration(k)->rememberedSet.Find(container), nullptr) << "not remembered whole in " << k;
  }
  for (int i = 0; i < static_cast<int>(kTenureAge) + 1; ++i) GC_Collect(0);
  ASSERT_EQ(young->generation, 1);
  GC_Collect(1);
  EXPECT_TRUE(IsRegistered(young)) << "kept through the logged member";
  EXPECT_EQ(LoadObject(container, kFirstMember + 1), young);
  EXPECT_TRUE(Value_GCIsMemberLogged(container, kFirstMember + 1)) << "still holds a younger object";

  const int32_t live = Live();
  container->SetRealById(kFirstMember + 1, 5, 0);
  GC_Collect(1);
  EXPECT_EQ(Live(), live - 1) << "the object the member no longer holds is freed";
  EXPECT_FALSE(Value_GCIsMemberLogged(container, kFirstMember + 1));
}

// A store through the cell handed out for writing names no member to the barrier, which takes
// the cell it handed out for the member written, once, and only while that cell is the
// container's and holds the stored object. Each case stores one young object into member B of an
// old container whose member A is a number: through B's cell; through B's cell after A's was
// handed out last; or into A and B both, each with its barrier. A logged member must be one that holds the object, and every member that
// holds it must be logged or the container remembered whole: once A lets go of it, a collection
// of generation 1 keeps it through B alone.
TEST_F(MemberLog, AStoreThroughTheCellHandedOutLogsThatMemberOnlyWhileItHoldsTheObject) {
  BuildOldContainers();
  if (HasFatalFailure()) return;
  constexpr int32_t kA = kFirstMember;  // numbers in every container
  constexpr int32_t kB = kFirstMember + 2;
  enum class Store { kThroughCell, kOtherCellHandedOut, kIntoBothMembers };
  struct Case {
    const char* name;
    Store store;
    bool logged;  // B logged rather than the container remembered whole
  };
  const Case cases[] = {
      {"through its cell", Store::kThroughCell, true},
      {"after another member's cell was handed out", Store::kOtherCellHandedOut, false},
      {"into two members, a barrier each", Store::kIntoBothMembers, false},
  };
  int c = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    VxObjectBase* container = containers[static_cast<size_t>(c++)];
    RValue* b = container->GetVarSlotForWrite(kB);
    VxObjectBase* young = Young(c);
    auto fill = [&](RValue* cell) {
      cell->obj = young;
      cell->flags = 0;
      cell->kind = KIND_OBJECT;
    };
    if (k.store == Store::kOtherCellHandedOut) container->GetVarSlotForWrite(kA);
    if (k.store == Store::kIntoBothMembers) {
      fill(container->GetVarSlotForWrite(kA));
      GC_WriteBarrier(container, young);
      ASSERT_TRUE(Value_GCIsMemberLogged(container, kA));
    }
    fill(b);
    GC_WriteBarrier(container, young);
    EXPECT_EQ(Value_GCIsMemberLogged(container, kB), k.logged);
    EXPECT_EQ(Value_GCGetGeneration(1)->rememberedSet.Find(container) != nullptr, !k.logged)
        << "remembered whole in generation 1";
    container->SetRealById(kA, 0, 0);
    for (int i = 0; i < static_cast<int>(kTenureAge) + 1; ++i) GC_Collect(0);
    ASSERT_EQ(young->generation, 1);
    GC_Collect(1);
    ASSERT_TRUE(IsRegistered(young)) << "kept through member B alone";
    EXPECT_EQ(LoadObject(container, kB), young);
    container->SetRealById(kB, 0, 0);
  }
}

// Past its share of the container's members (an eighth, at most 256) the log gives way to
// remembering the container whole; every stored object is kept either way.
TEST_F(MemberLog, AContainerGivenManyYoungMembersIsRememberedWhole) {
  struct Case {
    int32_t members;
    int32_t logged;  // the most members its log keeps
  };
  for (const Case& c : {Case{400, 50}, Case{4000, 256}}) {
    SCOPED_TRACE(testing::Message() << c.members << " members");
    VxObjectBase* container = NewStruct();
    StoreObject(global, 2, container);
    for (int32_t m = 0; m < c.members; ++m) container->SetRealById(kFirstMember + m, m, 0);
    for (int g : {2, 3, 3, 3}) GC_Collect(g);
    ASSERT_GE(container->generation, 2);
    std::vector<VxObjectBase*> stored;
    for (int32_t m = 0; m <= c.logged; ++m) {
      stored.push_back(Young(m));
      StoreObject(container, kFirstMember + m, stored.back());
      if (m == c.logged - 1) {
        ASSERT_TRUE(Value_GCIsMemberLogged(container, kFirstMember + m)) << "logged up to its share";
      }
    }
    EXPECT_FALSE(Value_GCIsMemberLogged(container, kFirstMember));
    EXPECT_NE(Value_GCGetGeneration(1)->rememberedSet.Find(container), nullptr);
    for (int i = 0; i < static_cast<int>(kTenureAge) + 1; ++i) GC_Collect(0);
    GC_Collect(1);
    for (size_t m = 0; m < stored.size(); ++m) {
      ASSERT_TRUE(IsRegistered(stored[m])) << m;
      ASSERT_EQ(LoadObject(container, kFirstMember + static_cast<int32_t>(m)), stored[m]) << m;
    }
    StoreObject(global, 2, nullptr);
  }
}

// A container freed while its log entry waits (in the log, or taken by a collection under way and
// not yet marked from) leaves no entry behind: the entry would be read after the memory is reused.
TEST_F(MemberLog, AContainerFreedAtOnceLeavesNoLogEntry) {
  // Enough logged containers that a step under no budget cannot take them all.
  constexpr int kLogged = 2000;
  std::vector<VxObjectBase*> logged;
  Value_GCSetAllocGeneration(3);
  for (int i = 0; i < kLogged; ++i) logged.push_back(NewStruct());
  Value_GCSetAllocGeneration(0);
  for (VxObjectBase* c : logged) StoreObject(c, kFirstMember, NewStruct());
  ASSERT_EQ(Value_GCLoggedContainerCount(), kLogged);

  logged[0]->FreeImmediately(true);
  EXPECT_FALSE(Value_GCIsMemberLogged(logged[0], kFirstMember));
  EXPECT_EQ(Value_GCLoggedContainerCount(), kLogged - 1);

  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(1, 0, false);
  ASSERT_TRUE(Value_GCLoggedMembersPending()) << "the log's entries wait to be taken";
  VxObjectBase* waiting = nullptr;
  for (int i = 1; i < kLogged && waiting == nullptr; ++i) {
    if (g_gc.memberLogRoots.Find(logged[static_cast<size_t>(i)]) != nullptr) waiting = logged[static_cast<size_t>(i)];
  }
  ASSERT_NE(waiting, nullptr) << "some entry is taken and not yet marked from";
  waiting->FreeImmediately(true);
  EXPECT_FALSE(Value_GCIsMemberLogged(waiting, kFirstMember));
  EXPECT_EQ(g_gc.memberLogRoots.Find(waiting), nullptr);
  while (Value_GCIsMarking()) GC_RunCollection(1, 1, false);
  Value_GCSetTargetFrameTime(100);
  for (VxObjectBase* c : logged) {
    if (c != logged[0] && c != waiting) c->FreeImmediately(true);
  }
  EXPECT_EQ(Value_GCLoggedContainerCount(), 0);
}

}  // namespace bw::gc_member_log_test
