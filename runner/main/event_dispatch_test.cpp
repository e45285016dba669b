/*
 * Drives event dispatch on a small made-up world and checks which routines run, with what context,
 * and what state is left afterwards. Each routine that runs leaves an entry in Records(), and
 * OnEvent() lets a test act from inside it. Event context, nesting depth, the relative flag, the
 * pending error and the pending room change are shared state, so many tests set them to marked
 * values first and compare them after the dispatch. The last fixture does the same for timeline
 * moments, which run a script instead of an object's event.
 */
#include "tests/fixtures/runner/io/builtin_call_test_support.h"  // ThrownMessage
#include "runner/instance/event_dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/instance/timelines.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/base/room_change.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/instance/object_types.h"
#include "runner/base/room.h"

namespace bw::event_dispatch_test {

using event_test::EventRecord;
using event_test::OnEvent;
using event_test::Records;

// An empty result means that fn returned normally. Only VxBWSException is turned into text;
// another exception type would pass through and fail the test.
std::string ReportedText(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const VxBWSException& e) {
    return bw::testing_io::ThrownMessage(e.Value());
  }
  return "";
}

void Throw(const char* text) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, text);
  VxBWSException e(v);
  // Released before the throw, since nothing after the throw would run.
  RValue_Release(&v);
  throw e;
}

class Dispatch : public event_test::EventWorld {};

TEST_F(Dispatch, NestingStopsAtThirtyTwoAndUnwindsDepthAndContext) {
  ObjectAsset* o = AddObject(0);
  AddEvent(o, 3, 0);
  CInstance* inst = AddInstance(o);
  // The routine dispatches its own event again, so each level leaves one record until the depth
  // limit raises the error.
  OnEvent() = [](CInstance* self, CInstance*) { Instance_PerformEvent(self, self, 0, 3, 0); };
  // These values differ from the event's own 3, 0, 0, so a context that was not restored would
  // show.
  Base_EventContextSet({9, 8, 7});
  const std::string text = ReportedText([&] { Instance_PerformEvent(inst, inst, 0, 3, 0); });
  EXPECT_EQ(text,
            "PerformEvent recursion depth failure - check for infinite loops, check objects for "
            "parenting");
  ASSERT_EQ(Records().size(), 32u) << "the 33rd dispatch runs nothing";
  EXPECT_EQ(Records().back().depth, 32);
  EXPECT_EQ(Instance_EventDispatchDepth(), 0);
  const EventContext c = Base_EventContextGet();
  EXPECT_EQ(c.type, 9);
  EXPECT_EQ(c.number, 8);
  EXPECT_EQ(c.object, 7);
}

TEST_F(Dispatch, InheritedEventNamesItsOwnerAndContextIsRestored) {
  ObjectAsset* parent = AddObject(2);
  ObjectAsset* child = AddObject(5, parent);
  // The event sits in the map of object 5 but belongs to object 2, which is why the context below
  // must report 2 although the dispatch is asked for index 5.
  AddEvent(child, 7, 10, /*owner=*/2);  // the child's map holds the parent's event
  CInstance* inst = AddInstance(child);
  CInstance* other = AddInstance(parent);
  Base_EventContextSet({1, 2, 3});
  Instance_PerformEvent(inst, other, inst->objectIndex, 7, 10);
  ASSERT_EQ(Records().size(), 1u);
  const EventRecord& r = Records()[0];
  EXPECT_EQ(r.self, inst);
  EXPECT_EQ(r.other, other);
  EXPECT_EQ(r.context.type, 7);
  EXPECT_EQ(r.context.number, 10);
  EXPECT_EQ(r.context.object, 2);
  EXPECT_EQ(g_gameVars.eventType, 1);  // what event_type reads, restored
  EXPECT_EQ(g_gameVars.eventObject, 3);
}

TEST_F(Dispatch, ExceptionPassesThroughWithContextAndDepthRestored) {
  ObjectAsset* o = AddObject(0);
  AddEvent(o, 3, 1);
  CInstance* inst = AddInstance(o);
  OnEvent() = [](CInstance*, CInstance*) { Throw("boom"); };
  Base_EventContextSet({4, 5, 6});
  EXPECT_EQ(ReportedText([&] { Instance_PerformEvent(inst, inst, 0, 3, 1); }), "boom");
  EXPECT_EQ(Instance_EventDispatchDepth(), 0);
  EXPECT_EQ(Base_EventContextGet().type, 4);
  EXPECT_EQ(Base_EventContextGet().number, 5);
  EXPECT_EQ(Base_EventContextGet().object, 6);
}

// An event's routine runs with relative arguments off and no error pending, and the caller's
// relative flag is back once the event ends, by return or by exception; with code execution off
// the routine does not run.
TEST_F(Dispatch, EventRunsWithRelativeArgumentsOffAndGivesTheFlagBack) {
  ObjectAsset* o = AddObject(0);
  AddEvent(o, 3, 0);
  CInstance* inst = AddInstance(o);
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "returns");
    // Both start as true, the opposite of what is expected, so a routine that never ran would fail
    // the checks too.
    bool sawRelative = true;
    bool sawPending = true;
    OnEvent() = [&](CInstance*, CInstance*) {
      sawRelative = RelativeArgumentFlag;
      sawPending = Value_ErrorPending();
      if (throws) Throw("boom");
    };
    // Set again on each pass, because the dispatch clears the pending error before the routine
    // runs.
    RelativeArgumentFlag = true;
    Value_SetErrorPending(true);
    EXPECT_EQ(ReportedText([&] { Instance_PerformEvent(inst, inst, 0, 3, 0); }), throws ? "boom" : "");
    EXPECT_FALSE(sawRelative);
    EXPECT_FALSE(sawPending);
    EXPECT_TRUE(RelativeArgumentFlag);
  }
  RelativeArgumentFlag = false;
  // The last routine refers to locals of the loop body that no longer exist, so it must be removed
  // before the next dispatch.
  OnEvent() = nullptr;
  Records().clear();
  Value_SetCodeExecutionEnabled(false);
  Instance_PerformEvent(inst, inst, 0, 3, 0);
  Value_SetCodeExecutionEnabled(true);
  EXPECT_TRUE(Records().empty());
  // The same call now leaves a record, so the switch alone kept the routine from running before.
  Instance_PerformEvent(inst, inst, 0, 3, 0);
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(Dispatch, MissingObjectsEventsAndRoomsRunNothing) {
  ObjectAsset* o = AddObject(0);
  AddEmptyEvent(o, 3, 0);  // an event without code
  CInstance* inst = AddInstance(o);
  Instance_PerformEvent(inst, inst, 0, 3, 0);
  Instance_PerformEvent(inst, inst, 0, 3, 2);  // no such event
  Instance_PerformEvent(inst, inst, 44, 3, 0);  // no such object
  // This event has code and would run; it is added only now so that the lack of a current room is
  // the one thing stopping the next calls.
  AddEvent(o, 3, 1);
  g_currentRoom = nullptr;
  Instance_PerformEvent(inst, inst, 0, 3, 1);
  Instance_PerformEventCatching(nullptr, nullptr, 3, 1);
  EXPECT_TRUE(Records().empty());
}

TEST_F(Dispatch, NonInstanceTargetIsReported) {
  // This is only a VxObjectBase behind a cast, so dispatch has to reject it before reading any
  // field that belongs to CInstance.
  VxObjectBase notAnInstance(0, KIND_UNSET);
  EXPECT_EQ(ReportedText([&] {
              Instance_PerformEvent(reinterpret_cast<CInstance*>(&notAnInstance), nullptr, 0, 3, 0);
            }),
            "Attempt to dispatch event on non-instance object");
  EXPECT_EQ(ReportedText([&] { Instance_PerformEvent(nullptr, nullptr, 0, 3, 0); }),
            "Attempt to dispatch event on non-instance object");
  // With reporting suppressed the report returns, and nothing runs on the non-instance.
  ObjectAsset* o = AddObject(0);
  // With a runnable event on object 0, the empty record list shows that the target was refused,
  // not that the event was missing.
  AddEvent(o, 3, 0);
  {
    ErrorSuppressionScope quiet;
    Instance_PerformEvent(reinterpret_cast<CInstance*>(&notAnInstance), nullptr, 0, 3, 0);
    // Under suppression the error is left pending instead of thrown. The flag outlives the scope,
    // so it is cleared by hand below.
    EXPECT_TRUE(Value_ErrorPending());
  }
  Value_SetErrorPending(false);
  EXPECT_TRUE(Records().empty());
}

TEST_F(Dispatch, RoomChangeGate) {
  // With a change pending, type 3 is held back, and so is type 8 even when instance and room are
  // both persistent. Type 0 runs for a persistent instance but not for an ordinary one, type 1
  // runs in a persistent room, and type 12 runs with neither. A pending error stops type 12,
  // although an earlier test shows type 3 running with one pending.
  struct Case {
    int32_t type;
    bool pending, persistentInstance, persistentRoom, errorPending;
    bool runs;
  } cases[] = {
      {3, false, false, false, false, true},  {3, true, false, false, false, false},
      {8, true, true, true, false, false},    {12, true, false, false, false, true},
      {12, false, false, false, true, false}, {0, true, true, false, false, true},
      {1, true, false, true, false, true},    {2, true, true, false, false, true},
      {7, true, true, false, false, true},    {14, true, true, false, false, true},
      {0, true, false, false, false, false},
  };
  ObjectAsset* o = AddObject(0);
  for (int32_t type : {0, 1, 2, 3, 7, 8, 12, 14}) AddEvent(o, type, 0);
  CInstance* inst = AddInstance(o);
  for (const Case& c : cases) {
    Records().clear();
    // 4 is just some room to go to; -1 means that no change is pending.
    g_pendingRoomChange = c.pending ? 4 : -1;
    inst->SetFlag(INSTANCE_PERSISTENT, c.persistentInstance);
    room_->persistent = c.persistentRoom;
    Value_SetErrorPending(c.errorPending);
    Instance_PerformEvent(inst, inst, 0, c.type, 0);
    EXPECT_EQ(Records().size(), c.runs ? 1u : 0u)
        << "type " << c.type << " pending " << c.pending << " instance " << c.persistentInstance
        << " room " << c.persistentRoom << " error " << c.errorPending;
  }
  // The asynchronous form ignores the gate.
  Records().clear();
  g_pendingRoomChange = 4;
  Instance_PerformEventDirect(inst, inst, 0, 3, 0);
  EXPECT_EQ(Records().size(), 1u);
  Value_SetErrorPending(false);
}

TEST_F(Dispatch, PerformEventAllSkipsDeadInstancesAndSurvivesRemoval) {
  ObjectAsset* o = AddObject(0);
  AddEvent(o, 7, 4);
  CInstance* a = AddInstance(o);
  CInstance* b = AddInstance(o);
  CInstance* c = AddInstance(o);
  CInstance* d = AddInstance(o);
  b->SetFlag(INSTANCE_DEACTIVATED, true);
  d->SetFlag(INSTANCE_DESTROY_DEFERRED, true);
  // The running instance takes itself off the room list.
  OnEvent() = [this](CInstance* self, CInstance*) {
    // Instance a unlinks itself, making b the first and clearing its own roomNext. A walk that
    // read roomNext only after the routine would end at a and never reach c. When c runs, the
    // first is b, so c stays linked.
    if (self == room_->firstActive) {
      room_->firstActive = self->roomNext;
      self->roomNext = nullptr;
    }
  };
  Instance_PerformEventAll(7, 4);
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[0].self, a);
  EXPECT_EQ(Records()[1].self, c);
  Records().clear();
  // c is still on the list and would be recorded again, so the empty result comes from the pending
  // change. A negative value other than -1 counts as pending too.
  g_pendingRoomChange = -100;
  Instance_PerformEventAll(7, 4);
  EXPECT_TRUE(Records().empty());
}

// Timeline moments that are scripts.
int g_momentRuns = 0;
EventContext g_momentContext{};
RValue& MomentScript(CInstance*, CInstance*, RValue& result, int, RValue**) {
  ++g_momentRuns;
  g_momentContext = Base_EventContextGet();
  return result;
}

// Sets up one timeline with a single moment bound to a compiled script. routine_ is a member
// because the routine table is given its address, and TearDown takes the table away before the
// fixture goes.
class TimelineMoment : public Dispatch {
 protected:
  void SetUp() override {
    Dispatch::SetUp();
    g_momentRuns = 0;
    Value_FillCompiledEntry(&routine_, "bws_Script_moment", &MomentScript);
    Value_SetCompiledRoutineTable(&routine_, 1);
    // The chunk body is four zero bytes and brings no script, so the extra entry becomes script 0,
    // the one bound and used below.
    const uint32_t emptyBody = 0;
    const AdditionalScriptEntry extra{"bws_Script_moment", 0, 0};
    ASSERT_TRUE(Script_LoadChunk(reinterpret_cast<const uint8_t*>(&emptyBody), 4,
                                      reinterpret_cast<const uint8_t*>(&emptyBody), 4, &extra, 1));
    ASSERT_TRUE(Script_Get(0)->BindCode());
    Instance_TimelinesInitTables();
    timeline_ = Timelines_Add();
    // The moment lies at 12 and runs script 0. Tests ask for it by its position in the timeline,
    // 0, while the event context reports the 12.
    Timeline_Get(timeline_)->InsertMoment(12, 0);
  }
  void TearDown() override {
    // Undone in reverse order: the timeline that uses the script goes first, then the script, then
    // the routine table it was bound to.
    Instance_TimelinesInitTables();
    Script_Free();
    Value_SetCompiledRoutineTable(nullptr, 0);
    Dispatch::TearDown();
  }
  CompiledRoutineEntry routine_{};
  int timeline_ = -1;
};

TEST_F(TimelineMoment, RunsWithTimelineContextOutsideTheDepthCount) {
  CInstance* inst = AddInstance(AddObject(0));
  Base_EventContextSet({1, 1, 1});
  Instance_PerformTimelineMoment(inst, inst, timeline_, 0);
  ASSERT_EQ(g_momentRuns, 1);
  EXPECT_EQ(g_momentContext.type, 100000);
  EXPECT_EQ(g_momentContext.number, 12);
  EXPECT_EQ(g_momentContext.object, timeline_);
  EXPECT_EQ(Base_EventContextGet().type, 1);
  Instance_PerformTimelineMoment(inst, inst, timeline_, 5);   // no such moment
  Instance_PerformTimelineMoment(inst, inst, timeline_ + 1, 0);  // no such timeline
  g_pendingRoomChange = 2;
  Instance_PerformTimelineMoment(inst, inst, timeline_, 0);
  // Still 1: the wrong position, the unknown timeline and the pending room change each ran
  // nothing.
  EXPECT_EQ(g_momentRuns, 1);
}

}  // namespace bw::event_dispatch_test
