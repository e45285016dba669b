/*
 * Runs the event built-ins by name against small object trees and checks which events the
 * dispatcher ran. A test adds objects and events, installs a callback through OnEvent to act from
 * inside a running event, then reads Records for the order, context and self of what ran. Room
 * state and the event context are global, so the tests also check or restore them.
 */
#include "runner/builtins/event_builtins.h"

#include <gtest/gtest.h>

#include "runner/ds/ds_services.h"
#include "tests/fixtures/runner/builtins/misc_test_support.h"
#include "runner/async/async_request.h"
#include "tests/fixtures/runner/instance/event_test_support.h"

namespace bw::event_builtins_test {

using namespace bw::event_test;
using misc_test::CallNamed;
using misc_test::Num;

class EventCalls : public EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    // The function table is global, so it is emptied before registration and again in TearDown,
    // ahead of the world it was set up on.
    Function_Clear();
    MiscFunctions_Register();
  }
  void TearDown() override {
    Function_Clear();
    EventWorld::TearDown();
  }
};

// Child, parent and grandparent each define the step event; the child's and the parent's call
// event_inherited, which runs the next one up at that point.
TEST_F(EventCalls, InheritedClimbsOneLevelPerCall) {
  ObjectAsset* grand = AddObject(0);
  ObjectAsset* parent = AddObject(1, grand);
  ObjectAsset* child = AddObject(2, parent);
  AddEvent(grand, 3, 0);
  AddEvent(parent, 3, 0);
  AddEvent(child, 3, 0);
  CInstance* inst = AddInstance(child);
  std::vector<int32_t> after;
  OnEvent() = [&](CInstance* self, CInstance* other) {
    // The context names the object that owns the running event, not the instance's own object,
    // which is 2 throughout.
    const int32_t owner = Base_EventContextGet().object;
    // Object 0 has no parent, so the chain stops there.
    if (owner != 0) {
      EXPECT_EQ(CallNamed("event_inherited", {}, self, other).error, "");
    }
    // Placed after the nested call, so owners are noted as events finish, while Records lists them
    // as they start: 2, 1, 0 against 0, 1, 2.
    after.push_back(owner);
  };
  Instance_PerformEvent(inst, inst, child->index, 3, 0);
  ASSERT_EQ(Records().size(), 3u);
  EXPECT_EQ(Records()[0].context.object, 2);
  EXPECT_EQ(Records()[1].context.object, 1);
  EXPECT_EQ(Records()[2].context.object, 0);
  EXPECT_EQ(Records()[2].depth, 3);
  EXPECT_EQ(after, (std::vector<int32_t>{0, 1, 2}));  // each ends after the one it called
  // Each dispatch restores the context it found, which leaves -1 once the outermost one ends.
  EXPECT_EQ(Base_EventContextGet().object, -1);
}

TEST_F(EventCalls, InheritedWithoutParentOrOutsideAnEvent) {
  ObjectAsset* lone = AddObject(4);
  AddEvent(lone, 3, 0);
  CInstance* inst = AddInstance(lone);
  // A start value that can't pass as success, so the empty error proves the callback ran.
  std::string error = "not run";
  OnEvent() = [&](CInstance* self, CInstance* other) {
    error = CallNamed("event_inherited", {}, self, other).error;
  };
  Instance_PerformEvent(inst, inst, lone->index, 3, 0);
  EXPECT_EQ(error, "");
  // With no parent the call does nothing and raises no error.
  EXPECT_EQ(Records().size(), 1u);
  // The callback refers to locals of this test and isn't needed for the calls below, which are
  // made outside an event.
  OnEvent() = nullptr;
  EXPECT_NE(CallNamed("event_inherited", {}, inst, inst).error.find("Attempt to dispatch event on non-instance object"),
            std::string::npos);
  // The entry point of compiled scripts does the same.
  EXPECT_THROW(Direct_event_inherited(inst, inst), VxBWSException);
}

// A child's event that asks for a room change, or runs with no room, then calls event_inherited:
// the parent's event runs only where a dispatch of it would.
TEST_F(EventCalls, InheritedRunsWhereADispatchWould) {
  struct Case {
    int32_t type;
    bool pending, persistent, noRoom;
    // With a change pending, type 3 is held back even on a persistent instance, type 0 runs if the
    // instance is persistent, and type 12 runs regardless. Without a room, type 3 doesn't run.
    bool parentRuns;
  } cases[] = {
      {3, false, false, false, true},  {3, true, false, false, false}, {3, true, true, false, false},
      {0, true, true, false, true},    {0, true, false, false, false}, {12, true, false, false, true},
      {3, false, false, true, false},
  };
  ObjectAsset* parent = AddObject(0);
  ObjectAsset* child = AddObject(1, parent);
  for (int32_t type : {0, 3, 12}) {
    AddEvent(parent, type, 0);
    AddEvent(child, type, 0);
  }
  CInstance* inst = AddInstance(child);
  CRoom* const room = g_currentRoom;
  for (const Case& c : cases) {
    Records().clear();
    g_pendingRoomChange = -1;
    inst->SetFlag(INSTANCE_PERSISTENT, c.persistent);
    OnEvent() = [&](CInstance* self, CInstance* other) {
      // The parent's event must neither change the state again nor call up further.
      if (Base_EventContextGet().object != child->index) return;
      // Set inside the child's event because the child's own dispatch obeys the same conditions.
      // Set earlier, it would stop the child's event too and the parent would never be asked for.
      g_pendingRoomChange = c.pending ? 4 : -1;
      if (c.noRoom) g_currentRoom = nullptr;
      // A held-back parent event is skipped silently, not reported as an error.
      EXPECT_EQ(CallNamed("event_inherited", {}, self, other).error, "");
      // The room comes back before the child's dispatch ends, so later cases start with one.
      g_currentRoom = room;
    };
    Instance_PerformEvent(inst, inst, child->index, c.type, 0);
    // The child's event accounts for one record, the parent's for the second.
    ASSERT_EQ(Records().size(), c.parentRuns ? 2u : 1u)
        << "type " << c.type << " pending " << c.pending << " persistent " << c.persistent << " no room " << c.noRoom;
    if (c.parentRuns) { EXPECT_EQ(Records()[1].context.object, parent->index); }
  }
  // This global outlives the test, and the last case's value must not hold back events in later
  // ones.
  g_pendingRoomChange = -1;
}

// Called on a record that is not an instance inside an instance's event: the dispatch's report.
TEST_F(EventCalls, InheritedOnANonInstanceIsReported) {
  ObjectAsset* parent = AddObject(0);
  ObjectAsset* child = AddObject(1, parent);
  AddEvent(parent, 3, 0);
  AddEvent(child, 3, 0);
  CInstance* inst = AddInstance(child);
  // A bare object record with no instance kind. The cast below gives it the type the call expects,
  // so the kind must be checked before any instance field is read.
  VxObjectBase notAnInstance(0, KIND_UNSET);
  std::string error = "not run";
  OnEvent() = [&](CInstance*, CInstance*) {
    if (Base_EventContextGet().object != child->index) return;
    error = CallNamed("event_inherited", {}, reinterpret_cast<CInstance*>(&notAnInstance), inst).error;
  };
  Instance_PerformEvent(inst, inst, child->index, 3, 0);
  EXPECT_NE(error.find("Attempt to dispatch event on non-instance object"), std::string::npos) << error;
  // The one record is the child's; the parent's event was refused before it ran.
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(EventCalls, PerformUserAndObjectEvents) {
  ObjectAsset* mine = AddObject(5);
  ObjectAsset* theirs = AddObject(6);
  struct Case {
    const char* builtin;
    std::vector<double> args;
    int32_t type, number;
  } cases[] = {
      {"event_user", {0}, 7, 10},
      {"event_user", {15}, 7, 25},
      {"event_perform", {3, 2}, 3, 2},
      {"event_perform_object", {6, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    // Events for all cases are added before the instance is made. Only the named-object case goes
    // on object 6, which the instance doesn't belong to.
    AddEvent(c.builtin == std::string("event_perform_object") ? theirs : mine, c.type, c.number);
  }
  CInstance* inst = AddInstance(mine);
  for (const Case& c : cases) {
    Records().clear();
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Num(a));
    EXPECT_EQ(CallNamed(c.builtin, args, inst, inst).error, "") << c.builtin;
    ASSERT_EQ(Records().size(), 1u) << c.builtin;
    EXPECT_EQ(Records()[0].context.type, c.type);
    EXPECT_EQ(Records()[0].context.number, c.number);
    EXPECT_EQ(Records()[0].self, inst);  // another object's event runs on self too
  }
  // An event the object does not have runs nothing.
  Records().clear();
  // Subtype 2 exists but 1 doesn't, user event 3 would be subtype 13, and there is no object 99.
  // None of these is an error.
  EXPECT_EQ(CallNamed("event_perform", {Num(3), Num(1)}, inst, inst).error, "");
  EXPECT_EQ(CallNamed("event_user", {Num(3)}, inst, inst).error, "");
  EXPECT_EQ(CallNamed("event_perform_object", {Num(99), Num(0), Num(0)}, inst, inst).error, "");
  Direct_event_perform(inst, inst, 3, 2);
  // The single record comes from the direct call just above, so the three before it ran nothing.
  EXPECT_EQ(Records().size(), 1u);
}

// The map arrives at the next asynchronous pass as async_load of the event of that subtype.
TEST_F(EventCalls, PerformAsyncRaisesTheEventWithTheMap) {
  ObjectAsset* listener = AddObject(7);
  AddEvent(listener, 7, 75);
  CInstance* inst = AddInstance(listener);
  BuildLists();
  const int32_t map = DsMap_CreateFromTriples(0);
  // Stays at -2 if the event never runs, so the last check can't pass by accident.
  int32_t seenMap = -2;
  // The load map is read while the event runs, since that is when async_load is set for it.
  OnEvent() = [&](CInstance*, CInstance*) { seenMap = Async_GetLoadMap(); };
  CallNamed("event_perform_async", {Num(75), Num(map)}, inst, inst);
  EXPECT_TRUE(Records().empty());  // nothing runs before the pass
  Async_ProcessRequests();
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].context.number, 75);
  EXPECT_EQ(seenMap, map);
}

}  // namespace bw::event_builtins_test
