/*
 * Runs the event phases on a small world and compares the events recorded in Records() with those
 * expected. Tests of listed events add objects and events, call BuildLists, add instances and then
 * run a phase; the OnEvent hook lets a test act from within an event. Derived fixtures add scripts
 * and a timeline, or a joystick reader that returns a position set by the test. The cases cover
 * visiting order, alarms, room and view geometry, timelines, asynchronous requests, deferred calls
 * and joystick input.
 */
#include "runner/main/event_phases.h"

#include <gtest/gtest.h>

#include "runner/async/async_request.h"
#include "runner/base/command_line.h"
#include "runner/input/joystick_devices.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/object_types.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/instance/timelines.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/scripts.h"

namespace bw::event_phases_test {

using event_test::CountEvents;
using event_test::OnEvent;
using event_test::Records;

class Phases : public event_test::EventWorld {};

TEST_F(Phases, StepVisitsListedObjectsInOrderAndSkipsInstancesMadeDuringThePhase) {
  ObjectAsset* low = AddObject(1);
  ObjectAsset* high = AddObject(3);
  AddObject(2);  // no step event: never visited
  AddEvent(low, 3, 0);
  AddEvent(high, 3, 0);
  AddEvent(high, 3, 2);
  BuildLists();
  CInstance* h1 = AddInstance(high);
  // Created after h1 yet expected first in the records: the walk goes object by object, and by age
  // only within one object.
  CInstance* l1 = AddInstance(low);
  CInstance* h2 = AddInstance(high);
  CInstance* made = nullptr;
  OnEvent() = [&](CInstance* self, CInstance*) {
    // The test on made limits this to one new instance, so the second step does not create
    // another.
    if (self == l1 && made == nullptr) made = AddInstance(low);  // a step event creates one
  };
  EventPhase_Step(0);
  ASSERT_EQ(Records().size(), 3u);
  EXPECT_EQ(Records()[0].self, l1);
  EXPECT_EQ(Records()[1].self, h1);
  EXPECT_EQ(Records()[2].self, h2);
  Records().clear();
  EventPhase_Step(0);  // the next phase steps it
  // The four are l1, made, h1 and h2: the new instance now follows l1 on the list of their object.
  ASSERT_EQ(Records().size(), 4u);
  EXPECT_EQ(Records()[1].self, made);
  Records().clear();
  h1->SetFlag(INSTANCE_DESTROYED, true);
  // Only high has event (3, 2), and its h1 is marked destroyed, which leaves h2.
  EventPhase_Step(2);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].self, h2);
  EXPECT_EQ(Records()[0].context.number, 2);
}

TEST_F(Phases, WalkSurvivesAnInstanceLeavingItsObjectList) {
  ObjectAsset* o = AddObject(0);
  AddEvent(o, 3, 1);
  BuildLists();
  CInstance* a = AddInstance(o);
  CInstance* b = AddInstance(o);
  CInstance* c = AddInstance(o);
  OnEvent() = [&](CInstance* self, CInstance*) {
    // Unlinks the instance whose event is running. The walk must still reach b and c, so it cannot
    // rely on a's place in the list afterwards.
    if (self == a) o->RemoveInstance(a);
  };
  EventPhase_Step(1);
  ASSERT_EQ(Records().size(), 3u);
  EXPECT_EQ(Records()[1].self, b);
  EXPECT_EQ(Records()[2].self, c);
  // Puts a back so that the world ends with the list it was built with.
  o->AddInstance(a);
}

TEST_F(Phases, AlarmsCountDownAndFireAtZero) {
  ObjectAsset* o = AddObject(0);
  AddEvent(o, 2, 0);
  AddEmptyEvent(o, 2, 3);  // listed without code: it still counts down
  BuildLists();
  CInstance* one = AddInstance(o);
  CInstance* zero = AddInstance(o);
  CInstance* idle = AddInstance(o);
  // One instance for each case: 1 drops to 0 and fires, 0 drops to -1 in silence, and the idle one
  // stays at -1.
  one->SetAlarm(0, 1);
  zero->SetAlarm(0, 0);
  one->SetAlarm(3, 2);
  EventPhase_Alarms();
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].self, one);
  EXPECT_EQ(Records()[0].context.type, 2);
  EXPECT_EQ(one->GetAlarm(0), 0);
  EXPECT_EQ(zero->GetAlarm(0), -1);
  EXPECT_EQ(idle->GetAlarm(0), -1);
  EXPECT_EQ(one->GetAlarm(3), 1);
  // The second pass brings alarm 3 from 1 to 0, but its event has no code and leaves no record, so
  // the total stays at 1.
  EventPhase_Alarms();
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_EQ(one->GetAlarm(0), -1);
  EXPECT_EQ(one->GetAlarm(3), 0);
}

TEST_F(Phases, OutsideRoomOncePerPassageBoundaryEveryStep) {
  ObjectAsset* o = AddObject(0);
  AddEvent(o, 7, 0);
  AddEvent(o, 7, 1);
  BuildLists();
  CInstance* inst = AddInstance(o, 50, 50);
  // The instance has no sprite, so its extent is the point (x, 50). At 130 the flag holds back a
  // second outside event while the boundary event repeats. At 100 it counts as in the room, which
  // clears the flag, so -1 raises the outside event again.
  const struct {
    float x;
    int outside, boundary;  // totals after the step
  } steps[] = {{50, 0, 0}, {120, 1, 1}, {130, 1, 2}, {100, 1, 2}, {-1, 2, 3}};
  for (const auto& s : steps) {
    inst->x = s.x;
    EventPhase_Other();
    EXPECT_EQ(CountEvents(7, 0), s.outside) << s.x;
    EXPECT_EQ(CountEvents(7, 1), s.boundary) << s.x;
  }
  inst->SetFlag(INSTANCE_TREE_A, true);  // on a non-world layer: no boundary events
  // x is still -1, so without the flag the boundary total would rise to 4.
  EventPhase_Other();
  EXPECT_EQ(CountEvents(7, 1), 3);
}

TEST_F(Phases, ViewEventsFollowTheCameraQuadrilateral) {
  CSprite sprite;
  sprite.width = sprite.height = 10;
  sprite.bbox[2] = sprite.bbox[3] = 9;
  // The sprite is a local variable, so the table is cleared before the test ends.
  Sprite_TablePut(0, &sprite);
  CameraRegistry_Init();
  ObjectAsset* o = AddObject(0);
  o->spriteIndex = 0;
  for (int32_t n : {40, 41, 50, 51}) AddEvent(o, 7, n);
  BuildLists();
  room_->viewsEnabled = true;
  room_->views[0].visible = true;
  room_->views[0].cameraId = TestCamera_Make(0, 0, 100, 100, 0);
  room_->views[1].visible = true;  // no camera: a 0 x 0 rectangle
  // The three boxes are about ten units wide: 40 to 50 lies within the view, 95 to 105 crosses its
  // right edge at 100, and 300 is beyond it.
  CInstance* inside = AddInstance(o, 40, 40);
  CInstance* straddling = AddInstance(o, 95, 40);
  CInstance* outside = AddInstance(o, 300, 40);
  EventPhase_Other();
  auto count = [](CInstance* inst, int32_t number) {
    int n = 0;
    for (const auto& r : Records()) n += r.self == inst && r.context.number == number;
    return n;
  };
  EXPECT_EQ(count(inside, 40), 0);
  EXPECT_EQ(count(straddling, 40), 0);
  EXPECT_EQ(count(outside, 40), 1);
  EXPECT_EQ(count(inside, 50), 0);
  EXPECT_EQ(count(straddling, 50), 1);
  EXPECT_EQ(count(outside, 50), 0);
  // The camera-less view: everything misses its rectangle.
  EXPECT_EQ(count(inside, 41) + count(straddling, 41) + count(outside, 41), 3);
  // The instances miss the empty rectangle, and RunViewBoundary returns on a miss before it can
  // fire.
  EXPECT_EQ(CountEvents(7, 51), 0);
  EXPECT_FALSE(CameraRegistry::GetCamera(room_->views[0].cameraId)->dirty);  // refreshed before use
  // Turned 45 degrees the view is a diamond: a corner of its bounding rectangle is outside it.
  Records().clear();
  ViewCamera* camera = CameraRegistry::GetCamera(room_->views[0].cameraId);
  camera->angle = 45;
  // Writing the angle does not rebuild the matrix by itself; MakeViewRegion does so only for a
  // dirty camera.
  camera->dirty = true;
  // With a sprite the extent comes from the stored box, so writing x and y directly, as the
  // outside-room test does, would leave the old box in use.
  bw::Instance_SetPosition(inside, 45, 45);
  // Turned about (50,50), the view's edges lie 50 from the centre. The nearest corner of this box,
  // near (9,9), is 41 * 1.41 = 58 away along the diagonal, so the box is outside although it
  // overlaps the bounding rectangle.
  CInstance* corner = AddInstance(o, 0, 0);
  EventPhase_Other();
  EXPECT_EQ(count(corner, 40), 1);
  EXPECT_EQ(count(inside, 40), 0);
  EXPECT_EQ(count(inside, 50), 0);
  CameraRegistry_Init();
  Sprite_TableClear();
}

// Timelines with script moments that record the instance's position.
std::vector<int32_t> g_moments;
// The event context's number is the step of the moment being run, not its place in the timeline,
// so the tests can list steps such as 0 and 10.
RValue& MomentScript(CInstance*, CInstance*, RValue& result, int, RValue**) {
  g_moments.push_back(Base_EventContextGet().number);
  return result;
}
RValue& MovingMoment(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  g_moments.push_back(Base_EventContextGet().number);
  // Changes the position from inside a moment, the case in which RunTimeline must not add the
  // speed.
  self->SetTimelinePosition(7);
  return result;
}

// Gives each test one instance with an empty timeline, running from position 0 at speed 1.
// BuildLists is not called, as the timeline phase walks the room's active instances and uses no
// event list.
class TimelinePhase : public Phases {
 protected:
  void SetUp() override {
    Phases::SetUp();
    g_moments.clear();
    Value_FillCompiledEntry(&routines_[0], "bws_Script_moment", &MomentScript);
    Value_FillCompiledEntry(&routines_[1], "bws_Script_move", &MovingMoment);
    Value_SetCompiledRoutineTable(routines_, 2);
    const uint32_t emptyBody = 0;
    const AdditionalScriptEntry extra[2] = {{"bws_Script_moment", 0, 0},
                                            {"bws_Script_move", 1, 0}};
    const auto* body = reinterpret_cast<const uint8_t*>(&emptyBody);
    ASSERT_TRUE(Script_LoadChunk(body, 4, body, 4, extra, 2));
    // The tests name these scripts by number in the second argument of InsertMoment: 0 only
    // records, 1 also moves the position.
    ASSERT_TRUE(Script_Get(0)->BindCode());
    ASSERT_TRUE(Script_Get(1)->BindCode());
    Instance_TimelinesInitTables();
    timeline_ = Timelines_Add();
    inst_ = AddInstance(AddObject(0));
    inst_->SetTimelineIndex(timeline_);
    inst_->SetTimelinePosition(0);
    inst_->SetTimelineSpeed(1);
    inst_->SetFlag(INSTANCE_TIMELINE_RUNNING, true);
  }
  void TearDown() override {
    Instance_TimelinesInitTables();
    Script_Free();
    // The routine array is a member of the fixture, so it is taken out of use before the fixture
    // is destroyed.
    Value_SetCompiledRoutineTable(nullptr, 0);
    Phases::TearDown();
  }
  CTimeLine* Line() { return Timeline_Get(timeline_); }
  CompiledRoutineEntry routines_[2] = {};
  int timeline_ = -1;
  CInstance* inst_ = nullptr;
};

TEST_F(TimelinePhase, MomentsRunOnePerStepAndAMovedPositionIsKept) {
  Line()->InsertMoment(0, 0);
  Line()->InsertMoment(1, 1);  // sets the position to 7
  Line()->InsertMoment(8, 0);
  EXPECT_TRUE(Main_TimelinesAnyRunning());
  EventPhase_Timelines();
  EXPECT_EQ(g_moments, std::vector<int32_t>{0});
  EXPECT_EQ(inst_->pathTimeline->timelinePosition, 1.0f);
  EventPhase_Timelines();
  EXPECT_EQ(g_moments, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(inst_->pathTimeline->timelinePosition, 7.0f) << "the moment's position stands";
  // Two steps are needed: the first covers 7 up to 8 and finds nothing, the second starts at 8 and
  // runs the last moment.
  EventPhase_Timelines();
  EventPhase_Timelines();
  EXPECT_EQ(g_moments, (std::vector<int32_t>{0, 1, 8}));
  inst_->SetFlag(INSTANCE_TIMELINE_RUNNING, false);
  EXPECT_FALSE(Main_TimelinesAnyRunning());
}

TEST_F(TimelinePhase, LoopingReturnsToTheStartAfterTheLastMoment) {
  Line()->InsertMoment(0, 0);
  Line()->InsertMoment(10, 0);
  inst_->SetFlag(INSTANCE_TIMELINE_LOOP, true);
  // The eleven steps start at positions 0 to 10. The last one runs the moment at 10 and moves to
  // 11, which is past the end, so the position returns to 0.
  for (int i = 0; i < 11; ++i) EventPhase_Timelines();
  EXPECT_EQ(g_moments, (std::vector<int32_t>{0, 10}));
  EXPECT_EQ(inst_->pathTimeline->timelinePosition, 0.0f);
  EventPhase_Timelines();
  EXPECT_EQ(g_moments, (std::vector<int32_t>{0, 10, 0}));
}

TEST_F(TimelinePhase, PlayedBackwardsItRunsTheMomentsPassed) {
  Line()->InsertMoment(0, 0);
  Line()->InsertMoment(5, 0);
  Line()->InsertMoment(10, 0);
  inst_->SetTimelinePosition(10);
  inst_->SetTimelineSpeed(-1);
  // The steps start at 10, 9 and so on down to 0, and each runs a moment only at its own starting
  // position. Without the loop flag the position is not wrapped at the end.
  for (int i = 0; i < 11; ++i) EventPhase_Timelines();
  EXPECT_EQ(g_moments, (std::vector<int32_t>{10, 5, 0}));
}

// Asynchronous events and deferred calls.
int32_t FinishWith(HTTP_REQ_CONTEXT*, void* userData, int32_t*) {
  // The test packs the event subtype into the user data pointer, and this hands it back as the
  // result of the finished request.
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(userData));
}

TEST_F(Phases, AsyncPassRaisesAllowedSubtypesOnListedInstancesEvenDuringARoomChange) {
  ObjectAsset* o = AddObject(0);
  for (int32_t n : {50, 62, 65, 70}) AddEvent(o, 7, n);
  BuildLists();
  CInstance* inst = AddInstance(o);
  // Starts from an empty list, so the check for null afterwards speaks only of the three requests
  // made here.
  AsyncRequestList = nullptr;
  g_pendingRoomChange = 3;
  for (intptr_t subtype : {50, 65, 70}) {
    auto* r = new HTTP_REQ_CONTEXT(nullptr, 0, &FinishWith, nullptr,
                                   reinterpret_cast<void*>(subtype), true);
    r->m_State = ASYNC_FINISHED;
  }
  EventPhase_Async();
  EXPECT_EQ(AsyncRequestList, nullptr) << "finished records leave, with or without an event";
  // Events 50, 65 and 70 are all listed for the object and all three requests have finished, but
  // only 70 is raised. Being listed is not enough; the pass also filters by subtype.
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].self, inst);
  EXPECT_EQ(Records()[0].context.number, 70);
  Records().clear();
  Async_DispatchEvent(62);
  // 65 is held back although the object has that event, and 81 is not among its events, so 62 is
  // the one record.
  Async_DispatchEvent(65);
  Async_DispatchEvent(81);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].context.number, 62);
}

std::vector<double> g_deferredArgs;
void DeferredTarget(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  // The value -999 marks a call with no argument or with one that is not a real number, which
  // keeps it apart from a genuine 0.
  g_deferredArgs.push_back(argc > 0 && args[0].Kind() == KIND_REAL ? args[0].real : -999);
}

TEST_F(Phases, DeferredCallsRunInOrderOnTheNextPass) {
  g_deferredArgs.clear();
  Function_Clear();
  Function_Add("deferred_target", &DeferredTarget, 1);
  RValue method;
  method.real = 0;  // function index 0
  method.flags = 0;
  method.kind = KIND_REAL;
  DeferredCall_Queue(method, "12.5");
  // A null text still reaches the target as a real argument of 0; the result below would show -999
  // if the argument were missing.
  DeferredCall_Queue(method, nullptr);
  EXPECT_TRUE(g_deferredArgs.empty());
  EventPhase_Async();
  EXPECT_EQ(g_deferredArgs, (std::vector<double>{12.5, 0}));
  // A second pass adds nothing, which shows that a deferred call leaves the queue once it has run.
  EventPhase_Async();
  EXPECT_EQ(g_deferredArgs.size(), 2u);
  Function_Clear();
}

// Joysticks.
JoystickPosition g_pad;
bool g_padPresent = true;
// Only device 0 exists. Clearing g_padPresent makes its reads fail too, as if it were unplugged.
bool FakeReader(int32_t id, JoystickPosition* out) {
  if (id != 0 || !g_padPresent) return false;
  *out = g_pad;
  return true;
}

class JoystickPhase : public Phases {
 protected:
  void SetUp() override {
    Phases::SetUp();
    g_pad = JoystickPosition{};
    g_padPresent = true;
    Input_SetJoystickReader(&FakeReader);
    // Must follow the change of reader: it drops devices and answers cached earlier, so the next
    // joystick step searches through the fake.
    Main_JoystickResetState();
    Base_Switches().noDirectInput = false;
  }
  void TearDown() override {
    Input_SetJoystickReader(nullptr);
    Main_JoystickResetState();
    Base_Switches().noDirectInput = false;
    Phases::TearDown();
  }
};

TEST_F(JoystickPhase, ButtonsAndAxesRaiseTheirMouseEvents) {
  ObjectAsset* o = AddObject(0);
  for (int32_t n = 16; n <= 43; ++n) AddEvent(o, 6, n);
  BuildLists();
  AddInstance(o);
  // Bit 2 is the third button, and buttons of the first joystick count from 21, so the event is 21
  // + 2 = 23.
  g_pad.buttons = 1u << 2;  // button 3 only
  EventPhase_Joystick();
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].context.number, 23);
  Records().clear();
  g_pad = JoystickPosition{};
  // A low x raises 16, left, and a high y raises 19, down. The position was reset just before, so
  // no button adds an event.
  g_pad.x = 10000;
  g_pad.y = 50000;
  EventPhase_Joystick();
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[0].context.number, 16);
  EXPECT_EQ(Records()[1].context.number, 19);
  Records().clear();
  g_padPresent = false;  // unplugged: a failed read skips it for the step
  EventPhase_Joystick();
  EXPECT_TRUE(Records().empty());
  g_padPresent = true;
  Joystick_Redetect();  // as the window's device-change notice does
  g_pad = JoystickPosition{};
  // Bit 7 gives 21 + 7 = 28, the last button event of the first joystick.
  g_pad.buttons = 1u << 7;
  EventPhase_Joystick();
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].context.number, 28);
  Records().clear();
  // The button is still held down, so the empty record list comes from the switch alone.
  Base_Switches().noDirectInput = true;
  EventPhase_Joystick();
  EXPECT_TRUE(Records().empty());
}

TEST_F(JoystickPhase, NothingIsReadWithoutJoystickEvents) {
  ObjectAsset* o = AddObject(0);
  AddEvent(o, 6, 20);  // not a joystick event
  BuildLists();
  AddInstance(o);
  // Eight buttons are down, yet the object's only mouse event is 20, which lies in the gap between
  // the direction events ending at 19 and the button events starting at 21.
  g_pad.buttons = 0xff;
  EventPhase_Joystick();
  EXPECT_TRUE(Records().empty());
}

}  // namespace bw::event_phases_test
