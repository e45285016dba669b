// Playing sequence elements of a room frame by frame: the loop modes folding the head, moments
// and broadcast messages firing once each whichever way the head passes them, the instance
// table's ids, and the driven instances an instance track makes and moves.
#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/sequence/sequence_playback_mode.h"
#include "runner/sequence/sequence_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/ds/ds_access.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/base/frame_timing.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/sequence/sequence_events.h"
#include "runner/sequence/sequence_instance.h"
#include "tests/fixtures/runner/sequence/sequence_builders_test_support.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw::sequence_update_test {

using namespace bw::sequence_test;

// What the event methods saw: moments by the head when they ran, messages by text.
struct Seen {
  std::vector<float> moments;
  std::vector<std::string> messages;
  std::vector<double> elementIds;
};
Seen& Log() {
  static Seen seen;
  return seen;
}

RValue& OnMoment(CInstance* self, CInstance*, RValue& r, int, RValue**) {
  Log().moments.push_back(static_cast<CSequenceInstance*>(Value_AsObject(self))->headPosition);
  return r;
}
RValue& OnMessage(CInstance*, CInstance*, RValue& r, int, RValue**) {
  RValue v;
  if (ds_access::MapFind(g_gameVars.asyncLoadMap, "message", &v)) {
    Log().messages.push_back(v.str != nullptr ? v.str->text : "");
    RValue_ReleaseIfRef(&v);
  }
  if (ds_access::MapFind(g_gameVars.asyncLoadMap, "element_id", &v)) Log().elementIds.push_back(v.real);
  return r;
}

class SequencePlayback : public layer_test::LayerWorld {
 protected:
  void SetUp() override {
    LayerWorld::SetUp();
    Log() = Seen{};
    layer_ = RoomLayers_CreateLayer(Room(), 0, "seq");
  }
  // A sequence of `length` frames advancing one frame per game frame.
  static CSequence* NewSequence(float length, int32_t loopmode) {
    CSequence* s = Sequence_Create();
    s->length = length;
    s->loopmode = loopmode;
    s->playbackSpeed = 1;
    s->playbackSpeedType = 1;
    return s;
  }
  // A moment at frame and a broadcast message key with the texts at frame, both one frame long.
  static void AddEvents(CSequence* s, float momentFrame, float messageFrame, std::vector<std::string> texts) {
    auto* moment = static_cast<CMomentEventKey*>(Sequence_TrackKeyCreate(16));
    RValue method;
    Method_CreateFromRoutine(&method, OnMoment, nullptr);
    moment->SetObject("event", method.obj, 0);
    KeyframeBase* m = Sequence_KeyframeCreate(16);
    m->frame = momentFrame;
    m->channelMap.Insert(0, moment);
    s->momentKeyframes->keyframes.push_back(m);
    auto* message = static_cast<CMessageEventKey*>(Sequence_TrackKeyCreate(15));
    message->messages = std::move(texts);
    KeyframeBase* k = Sequence_KeyframeCreate(15);
    k->frame = messageFrame;
    k->channelMap.Insert(0, message);
    s->messageEventKeyframes->keyframes.push_back(k);
    RValue onMessage;
    Method_CreateFromRoutine(&onMessage, OnMessage, nullptr);
    s->SetObject("event_broadcast_message", onMessage.obj, 0);
  }
  SequenceElement* AddElement(CSequence* s, float head = 0) {
    SequenceElement* e = RoomLayers_NewSequenceElement();
    e->sequence = s->index;
    e->headPosition = head;
    RoomLayers_AddElement(Room(), layer_, e, true);
    return e;
  }
  static CSequenceInstance* InstanceOf(const SequenceElement* e) { return SequenceInstance_Get(e->instance); }
  void Step(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) Sequences_UpdateRoom(Room());
  }
  RoomLayer* layer_ = nullptr;
};

TEST_F(SequencePlayback, LoopModesFoldTheHead) {
  struct Case {
    int32_t mode;
    float head, direction;
    float wantHead, wantDirection;
    bool finished, wrapped;
  } cases[] = {
      {0, 12, 1, 10, 1, true, true},    // play once reaches its end
      {0, 0, -1, 0, -1, true, true},    // backwards from 0 finishes at once
      {0, 0, 1, 0, 1, false, false},    // at an end, moving away from it
      {0, 5, 0, 5, 0, false, false},
      {1, 12, 1, 2, 1, false, true},    // loop: length + 2 becomes 2
      {1, -1, -1, 9, -1, false, true},  // -1 becomes length - 1
      {1, 5, 1, 5, 1, false, false},
      {2, 12, 1, 8, -1, false, true},   // ping-pong turns back at the end
      {2, -0.5f, -1, 0.5f, 1, false, true},
      {3, 12, 1, 12, 1, false, false},  // an unknown mode leaves it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.head);
    CSequence* s = NewSequence(10, c.mode);
    float head = c.head, direction = c.direction;
    bool finished = true, wrapped = false;
    Sequence_ApplyPlaybackMode(s, &head, &direction, &finished, &wrapped);
    EXPECT_FLOAT_EQ(head, c.wantHead);
    EXPECT_EQ(direction, c.wantDirection);
    EXPECT_EQ(finished, c.finished);
    EXPECT_EQ(wrapped, c.wrapped);
  }
  CSequence* empty = NewSequence(0, 1);
  float head = 3, direction = 1;
  bool finished = false, wrapped = false;
  Sequence_ApplyPlaybackMode(empty, &head, &direction, &finished, &wrapped);
  EXPECT_EQ(head, 0) << "a looping sequence without length stays at 0";
}

TEST_F(SequencePlayback, HeadAdvancesBySpeedAndTheElementsScale) {
  CSequence* s = NewSequence(100, 0);
  s->playbackSpeed = static_cast<float>(bw::Base_FrameTime().rate) / 2;
  s->playbackSpeedType = 0;  // frames per second: half a frame a game frame
  SequenceElement* e = AddElement(s);
  Step(2);
  EXPECT_FLOAT_EQ(InstanceOf(e)->headPosition, 1);
  InstanceOf(e)->speedScale = 0;
  Step(3);
  EXPECT_FLOAT_EQ(InstanceOf(e)->headPosition, 1) << "speed scale 0 holds the head";
}

// Each playback passes the moment at 5 and the message key at 3 the given number of times; each
// pass runs the moment once and raises one event per text.
TEST_F(SequencePlayback, MomentsAndMessagesFireOncePerPass) {
  struct Case {
    const char* name;
    int32_t mode;
    float start, direction, speed;
    int32_t frames, passes;
  } cases[] = {
      {"forwards", 0, 0, 1, 1, 15, 1},
      {"backwards", 0, 10, -1, 1, 15, 1},
      {"ping-pong there and back", 2, 0, 1, 1, 20, 2},
      {"looping twice round", 1, 0, 1, 1, 20, 2},
      {"slowly", 0, 0, 1, 0.25f, 60, 1},
      {"quickly (several frames a step)", 1, 0, 1, 3, 10, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log() = Seen{};
    CSequence* s = NewSequence(10, c.mode);
    s->playbackSpeed = c.speed;
    AddEvents(s, 5, 3, {"left", "right"});
    SequenceElement* e = AddElement(s, c.start);
    InstanceOf(e)->headDirection = c.direction;
    Step(c.frames);
    EXPECT_EQ(Log().moments.size(), size_t(c.passes));
    ASSERT_EQ(Log().messages.size(), size_t(2 * c.passes));
    EXPECT_EQ(Log().messages[0], "left");
    EXPECT_EQ(Log().messages[1], "right");
    EXPECT_EQ(Log().elementIds[0], e->id);
    RoomLayers_RemoveElement(Room(), e->id, true, false);
  }
}

TEST_F(SequencePlayback, AFinishedOrPausedInstanceStaysPut) {
  CSequence* s = NewSequence(4, 0);
  AddEvents(s, 3, 3, {"m"});
  SequenceElement* e = AddElement(s);
  Step(6);
  CSequenceInstance* i = InstanceOf(e);
  EXPECT_TRUE(i->finished);
  EXPECT_EQ(i->headPosition, 4);
  Step(3);
  EXPECT_EQ(Log().moments.size(), 1u);
  SequenceElement* paused = AddElement(NewSequence(10, 1));
  SequenceInstance_Pause(InstanceOf(paused));
  Step(3);
  EXPECT_EQ(InstanceOf(paused)->headPosition, 0);
  EXPECT_TRUE(InstanceOf(paused)->started) << "a paused instance is still evaluated once";
}

// The room's step methods run for each playing instance, with the instance as self; a paused or
// finished one, and other event kinds, run nothing.
TEST_F(SequencePlayback, StepMethodsRunForPlayingInstances) {
  static std::vector<VxObjectBase*> selves;
  selves.clear();
  CSequence* s = NewSequence(10, 1);
  for (const char* member : {"event_step", "event_step_begin", "event_step_end", "event_async_system"}) {
    RValue method;
    Method_CreateFromRoutine(
        &method,
        [](CInstance* self, CInstance*, RValue& r, int, RValue**) -> RValue& {
          selves.push_back(Value_AsObject(self));
          return r;
        },
        nullptr);
    s->SetObject(member, method.obj, 0);
  }
  SequenceElement* playing = AddElement(s);
  SequenceElement* paused = AddElement(s);
  SequenceInstance_Pause(InstanceOf(paused));
  struct Case {
    int32_t type, subtype;
    size_t runs;
  } cases[] = {{3, 0, 1}, {3, 1, 1}, {3, 2, 1}, {7, 75, 1}, {3, 5, 0}, {0, 0, 0}, {12, 0, 0}};
  for (const Case& c : cases) {
    selves.clear();
    Sequences_PerformRoomEvent(Room(), c.type, c.subtype);
    ASSERT_EQ(selves.size(), c.runs) << c.type << "," << c.subtype;
    if (c.runs == 1) {
      EXPECT_EQ(selves[0], InstanceOf(playing));
    }
  }
}

TEST_F(SequencePlayback, InstanceIdsAreSlotsReusedAfterDestruction) {
  CSequenceInstance* a = Sequence_CreateInstance();
  CSequenceInstance* b = Sequence_CreateInstance();
  const int32_t freed = a->index;
  Sequence_DestroyInstance(a);
  EXPECT_EQ(SequenceInstance_Get(freed), nullptr);
  CSequenceInstance* c = Sequence_CreateInstance();
  EXPECT_EQ(c->index, freed);
  EXPECT_EQ(SequenceInstance_Get(freed), c);
  EXPECT_EQ(SequenceInstance_Get(-1), nullptr);
  EXPECT_EQ(SequenceInstance_Get(Sequence_InstanceCapacity()), nullptr);
  Sequence_DestroyInstance(b);
  Sequence_DestroyInstance(c);
}

// Shutdown empties both tables: no instance and no sequence is left to draw or be found.
TEST_F(SequencePlayback, DestroyAllEmptiesBothTables) {
  CSequence* s = Sequence_Create();
  const int32_t sequenceIndex = s->index;
  const int32_t instanceIndex = Sequence_CreateInstance()->index;
  Sequence_DestroyAll();
  EXPECT_EQ(SequenceInstance_Get(instanceIndex), nullptr);
  EXPECT_EQ(Sequence_Get(sequenceIndex), nullptr);
}

// An instance track with two keyframes for one object makes two instances on the element's
// layer at the first update; each shows only during its own keyframe, placed by the track's
// position; destroying the element destroys them.
TEST_F(SequencePlayback, InstanceTracksMakeAndDriveInstances) {
  ObjectAsset* object = AddObject(3);
  BuildLists();
  CSequence* s = NewSequence(20, 0);
  CSequenceBaseTrack* track = NewTrack(14);
  for (float start : {0.0f, 10.0f}) {
    auto* key = NewKey<CInstanceTrackKey>(14);
    key->objectIndex = object->index;
    AddKeyframe(track, start, 10, {key});
  }
  CSequenceBaseTrack* position = AddChild(track, NewTrack(3, "position"));
  AddKeyframe(position, 0, 1, {RealKey(0), RealKey(7)});
  AddKeyframe(position, 20, 1, {RealKey(40), RealKey(7)});
  s->AddTrack(track);
  SequenceElement* e = AddElement(s);
  e->x = 5;
  Step(1);
  CSequenceInstance* i = InstanceOf(e);
  ASSERT_EQ(i->instanceMap.Count(), 2);
  std::vector<CInstance*> made;
  for (int32_t slot = 0; slot < i->instanceMap.Capacity(); ++slot)
    if (i->instanceMap.At(slot).hash != 0) made.push_back(Instance_FindById(i->instanceMap.At(slot).record.instanceId));
  ASSERT_EQ(made.size(), 2u);
  for (CInstance* inst : made) {
    ASSERT_NE(inst, nullptr);
    EXPECT_TRUE(inst->HasFlag(INSTANCE_SEQUENCE_OWNED | INSTANCE_SEQUENCE_FLAG));
    EXPECT_EQ(inst->sequenceInstance, i);
    EXPECT_EQ(inst->layer, layer_->id);
  }
  const auto visible = [&] {
    int32_t n = 0;
    for (CInstance* inst : made) n += inst->HasFlag(INSTANCE_VISIBLE) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(visible(), 1);
  ASSERT_NE(i->activeTracks, nullptr);
  const int32_t first = i->activeTracks->instanceID;
  EXPECT_FLOAT_EQ(Instance_FindById(first)->x, 5 + 2) << "element x plus the track's position at frame 1";
  EXPECT_FLOAT_EQ(Instance_FindById(first)->y, 7);
  Step(10);
  EXPECT_EQ(visible(), 1);
  EXPECT_NE(i->activeTracks->instanceID, first) << "the second keyframe's instance shows now";
  RoomLayers_RemoveElement(Room(), e->id, true, false);
  for (CInstance* inst : made) EXPECT_TRUE(inst->HasFlag(INSTANCE_CLEANED_UP)) << "made by the sequence, destroyed with it";
}

}  // namespace bw::sequence_update_test
