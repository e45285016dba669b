// Instance creation, change and destruction: the order of their events, the struct variables a
// new instance takes, events that run at most once, and creation and destruction while the
// instances are being walked.

#include "runner/instance/instance_lifecycle.h"

#include "runner/instance/instance_builtins.h"
#include "runner/instance/instance_iterator.h"
#include "tests/fixtures/runner/instance/instance_lifecycle_test_support.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/variable_names.h"
#include "runner/instance/instance_ties.h"

namespace bw::registries_test {

class InstanceLifecycle : public Lifecycle {
 protected:
  void SetUp() override {
    Lifecycle::SetUp();
    thing_ = AddObject(1, "oThing");
    AddEvent(thing_, 14, 0);
    AddEvent(thing_, 0, 0);
    AddEvent(thing_, 1, 0);
    AddEvent(thing_, 12, 0);
    plain_ = AddObject(2, "oPlain");
  }
  std::vector<int32_t> EventTypesOf(const CInstance* inst) {
    std::vector<int32_t> types;
    for (const auto& r : event_test::Records())
      if (r.self == inst) types.push_back(r.context.type);
    return types;
  }
  ObjectAsset *thing_, *plain_;
};

TEST_F(InstanceLifecycle, CreationFilesTheInstanceAndRunsPreCreateThenCreate) {
  CInstance* inst = Instance_CreateAtDepth(1, 5, 6, -20, nullptr, nullptr);
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->id, 200001);
  EXPECT_EQ(inst->depth, -20);
  EXPECT_EQ(Instance_FindById(200001), inst);
  EXPECT_EQ(room_->firstActive, inst);
  EXPECT_TRUE(inst->HasFlag(INSTANCE_CREATED));
  EXPECT_EQ(EventTypesOf(inst), (std::vector<int32_t>{14, 0}));
  EXPECT_EQ(thing_->instances.front(), inst);

  struct Case {
    int32_t object;
    const char* error;
  };
  EXPECT_EQ(RaisedError([] { Instance_CreateAtDepth(9, 0, 0, 0, nullptr, nullptr); }),
            "Creating instance for non-existing object: 9");
  g_currentRoom = nullptr;
  EXPECT_EQ(Instance_CreateAtDepth(1, 0, 0, 0, nullptr, nullptr), nullptr);
  g_currentRoom = room_.get();
  EXPECT_EQ(Instance_LastId, 200001) << "nothing else was made";
}

TEST_F(InstanceLifecycle, LayerCreationNeedsTheLayer) {
  Layers_RoomLayersAddForTests(room_.get(), 7, "Walls", 300);
  CInstance* byId = Instance_CreateOnLayerId(1, 0, 0, 7, nullptr, nullptr);
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(byId->depth, 300);
  ASSERT_NE(Instance_CreateOnLayerName(1, 0, 0, "Walls", nullptr, nullptr), nullptr);
  EXPECT_EQ(Instance_CreateOnLayerId(1, 0, 0, 8, nullptr, nullptr), nullptr);
  EXPECT_EQ(RaisedError([] { Instance_CreateOnLayerName(1, 0, 0, "Floor", nullptr, nullptr); }),
            "instance_create_layer :: specified layer \"Floor\" does not exist");
  RoomLayers_DestroyAll(room_.get());
}

// The struct's variables are copied between the pre-create and the create event, and a method
// the struct holds bound to itself is bound to the new instance.
TEST_F(InstanceLifecycle, CreationCopiesAStructsVariablesBeforeTheCreateEvent) {
  const int32_t a = Variable_GetOrAddId("a");
  const int32_t f = Variable_GetOrAddId("f");
  RValue from;
  RValue_InitNewStruct(&from);
  RValue one = Real(1);
  Variable_SetOnObject(from.obj, a, ARRAY_INDEX_NONE, &one);
  RValue method;
  Method_CreateFromRoutine(&method, nullptr, from.obj);
  Variable_SetOnObject(from.obj, f, ARRAY_INDEX_NONE, &method);
  std::vector<bool> seenA;
  event_test::OnEvent() = [&](CInstance* self, CInstance*) {
    seenA.push_back(self->map != nullptr && self->GetOwnSlot(a) != nullptr &&
                    (self->GetOwnSlot(a)->kind & KIND_MASK) == KIND_REAL);
  };
  CInstance* inst = Instance_CreateAtDepth(1, 0, 0, 0, nullptr, from.obj);
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(seenA, (std::vector<bool>{false, true})) << "pre-create, then create";
  RValue* own = inst->GetOwnSlot(f);
  ASSERT_TRUE(Value_IsMethodValue(own));
  EXPECT_EQ(static_cast<CScriptRef*>(own->obj)->boundSelf.obj, inst);
  RValue* structs = from.obj->GetOwnSlot(f);
  EXPECT_EQ(static_cast<CScriptRef*>(structs->obj)->boundSelf.obj, inst);
  // The instance is deleted by the fixture, not collected: nothing may keep pointing at it.
  for (RValue* m : {own, structs}) static_cast<CScriptRef*>(m->obj)->boundSelf.kind = KIND_UNDEFINED;
  RValue_Release(&method);
  RValue_Release(&from);
}

TEST_F(InstanceLifecycle, ChangeRunsItsEventsOnlyWhenAsked) {
  CInstance* inst = Live(thing_, 100001);
  Instance_Change(inst, 1, true);
  EXPECT_TRUE(EventTypesOf(inst).empty()) << "into its own object: nothing at all";
  Instance_Change(inst, 2, true);
  EXPECT_EQ(EventTypesOf(inst), (std::vector<int32_t>{1, 12}))
      << "the old object's destroy and clean up; the new object has no events";
  EXPECT_EQ(inst->objectIndex, 2);
  EXPECT_TRUE(inst->HasFlag(INSTANCE_OBJECT_CHANGED));
  event_test::Records().clear();
  inst->instanceFlags |= INSTANCE_CLEANED_UP;
  Instance_Change(inst, 1, true);
  EXPECT_EQ(EventTypesOf(inst), (std::vector<int32_t>{14, 0}))
      << "destroy events already ran: only pre-create and create";
  EXPECT_EQ(RaisedError([&] { Instance_Change(inst, 40, true); }),
            "Asking to change into non-existing object: 40");
  EXPECT_EQ(inst->objectIndex, 1);
}

// A coverage run counts the instances each object gains, made or changed into it, and only while
// it counts: a normal run leaves every count at zero.
TEST_F(InstanceLifecycle, ObjectsCountTheirInstancesOnlyWhileCounting) {
  Instance_CreateAtDepth(1, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(thing_->instancesMade, 0);
  g_countInstancesMade = true;
  CInstance* first = Instance_CreateAtDepth(1, 0, 0, 0, nullptr, nullptr);
  Instance_CreateAtDepth(1, 0, 0, 0, nullptr, nullptr);
  Instance_Change(first, 2, false);
  Instance_Change(first, 2, false);  // already of that object: no change
  g_countInstancesMade = false;
  Instance_CreateAtDepth(2, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(thing_->instancesMade, 2);
  EXPECT_EQ(plain_->instancesMade, 1);
}

TEST_F(InstanceLifecycle, DestroyEventsRunOnceAndTheInstanceStaysUntilThePurge) {
  CInstance* inst = Live(thing_, 100001);
  Instance_RunDestroyEvents(inst);
  Instance_RunDestroyEvents(inst);
  EXPECT_EQ(EventTypesOf(inst), (std::vector<int32_t>{1, 12}));
  EXPECT_TRUE(inst->HasFlag(INSTANCE_DESTROYED));
  EXPECT_EQ(g_destroyedInstanceCount, 1);
  InstanceIterator it;
  it.Begin(1, nullptr, nullptr, false);
  EXPECT_EQ(it.Current(), inst) << "still walked, flagged destroyed";
  EXPECT_EQ(room_->firstActive, inst);
}

// Destroying all instances of an object whose destroy event makes a new one must end, and
// leave the new ones alive; creating during a with loop over the same object never reaches
// the loop either.
TEST_F(InstanceLifecycle, CreationDuringDestructionOfTheSameObjectEnds) {
  for (int32_t i = 0; i < 3; ++i) Live(thing_, 100001 + i);
  int made = 0;
  event_test::OnEvent() = [&](CInstance* self, CInstance*) {
    if (Base_EventContextGet().type == 1 && made < 1000) {
      ++made;
      Instance_CreateAtDepth(1, self->x, self->y, 0, nullptr, nullptr);
    }
  };
  Instance_DestroyTarget(nullptr, nullptr, 1, true, false);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(Instance_CountTarget(1), 3) << "the three made by the destroy events live on";
}

TEST_F(InstanceLifecycle, PositionCommandsActOnInstancesCoveringThePoint) {
  EXPECT_EQ(RaisedError([] { Instance_ChangeAtPosition(0, 0, 33, false); }),
            "Asking to change into non-existing object: 33");
  CSprite box;  // a 10 x 10 rectangle mask
  box.width = box.height = 10;
  box.frameCount = 1;
  box.bbox[2] = box.bbox[3] = 9;
  box.collisionKind = 1;
  Sprite_TablePut(0, &box);
  thing_->spriteIndex = plain_->spriteIndex = 0;
  CInstance* inst = Live(thing_, 100001);
  Instance_DestroyAtPosition(50, 50);
  EXPECT_FALSE(inst->HasFlag(INSTANCE_DESTROYED));
  Instance_ChangeAtPosition(5, 5, 2, false);
  EXPECT_EQ(inst->objectIndex, 2);
  EXPECT_TRUE(EventTypesOf(inst).empty());
  Instance_DestroyAtPosition(5, 5);
  EXPECT_TRUE(inst->HasFlag(INSTANCE_DESTROYED));
  Sprite_TableClear();
}

// An instance whose object changed this step is filed under its old object until the commit;
// leaving the game before then must take it out of the old object's lists.
TEST_F(InstanceLifecycle, AnInstanceChangedThisStepLeavesItsOldObjectsLists) {
  auto* inst = new CInstance(0, 0, 100050, 1, true);
  Instance_ChangeObject(inst, 2);
  EXPECT_EQ(thing_->instances.size(), 1u);
  delete inst;
  EXPECT_TRUE(thing_->instances.empty());
  EXPECT_TRUE(thing_->instancesWithChildren.empty());
  EXPECT_TRUE(plain_->instances.empty());
}

}  // namespace bw::registries_test
