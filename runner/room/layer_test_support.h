#pragma once
// Test support for the layer tests: an event world whose room makes its instances through the
// room's own creation paths, with calls into the layer built-ins and the console lines they
// write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/io/builtin_call_test_support.h"
#include "runner/base/consoles.h"
#include "runner/instance/event_test_support.h"
#include "runner/base/frame_state.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/value/gc.h"
#include "runner/value/object_container.h"
#include "runner/value/pointer_map.h"
#include "runner/sequence/sequence_model.h"

namespace bw::layer_test {

using testing_io::Num;
using testing_io::Str;
using testing_io::Undef;

inline std::string& ConsoleText() {
  static std::string text;
  return text;
}

// The global object container, made and rooted as the loader makes it (in the oldest generation
// and remembered there), for the life of one test: it is what holds a layer's collector proxy
// while the layer exists. Afterwards it holds nothing and is left to the collector.
class RootedObjectContainer {
 public:
  RootedObjectContainer() : saved_(g_globalObjectContainer) {
    const int generation = GC_GetAllocGeneration();
    GC_SetAllocGeneration(GC_GENERATION_COUNT - 1);
    container_ = new GCObjectContainer();
    GC_SetAllocGeneration(generation);
    GCGeneration_Remember(GC_GetGeneration(GC_GENERATION_COUNT - 1), container_);
    g_globalObjectContainer = container_;
  }
  ~RootedObjectContainer() {
    GC_ForgetObject(container_);
    container_->flags &= ~VXOBJ_GC_REMEMBERED;
    delete container_->set;
    container_->set = new PointerMap(8);
    g_globalObjectContainer = saved_;
  }
  RootedObjectContainer(const RootedObjectContainer&) = delete;
  RootedObjectContainer& operator=(const RootedObjectContainer&) = delete;
  bool Holds(const VxObjectBase* object) const { return container_->set->Find(object) != nullptr; }

 private:
  GCObjectContainer* saved_;
  GCObjectContainer* container_;
};

class LayerWorld : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    // No sequence of an earlier test is left in the table: once its test's objects are gone the
    // collector may free it, and a later search of the table by name would read freed memory.
    SequenceTable_Reset();
    object_ = AddObject(0);
    ConsoleText().clear();
    Console_SetHostCallback([](const char* text) { ConsoleText() += text; });
    LayerTargetRoom = -1;
  }
  void TearDown() override {
    Console_SetHostCallback(nullptr);
    room_->RemoveAllActiveInstances();
    room_->RemoveAllDeactivatedInstances();
    RoomLayers_DestroyAll(room_.get());
    g_pendingLists.activation.clear();
    g_depthChangeList.clear();
    LayerTargetRoom = -1;
    SequenceTable_Reset();
    EventWorld::TearDown();
  }
  CRoom* Room() { return room_.get(); }
  // The ids of a layer's elements in list order.
  static std::vector<int32_t> ElementIds(const RoomLayer* layer) {
    std::vector<int32_t> ids;
    for (const LayerElement* e = layer->firstElement; e != nullptr; e = e->next) ids.push_back(e->id);
    return ids;
  }
  // The depths of the room's layers in list order.
  std::vector<int32_t> Depths() {
    std::vector<int32_t> d;
    for (const RoomLayer* l = Room()->firstLayer; l != nullptr; l = l->next) d.push_back(l->depth);
    return d;
  }
  static RValue LayerRef(int32_t id) {
    RValue r;
    r.flags = 0;
    InitRef(&r, 0x8000006, id);
    return r;
  }
  ObjectAsset* object_ = nullptr;
};

}  // namespace bw::layer_test
