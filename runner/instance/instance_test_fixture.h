#pragma once
// Shared fixture of the instance tests: object, sprite and path tables filled per test, and the
// text of a reported runtime error.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runner/base/instance.h"
#include "runner/base/consoles.h"
#include "runner/value/shared_string.h"
#include "runner/value/vx_exception.h"
#include "runner/instance/object_types.h"
#include "runner/base/path_asset.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::instance_detail {
extern VxObjectBase* g_instancePrototype;
}  // namespace bw::instance_detail

namespace bw::instance_test {

// Lines the runner's consoles write while fn runs.
template <typename Fn>
int ConsoleLinesDuring(Fn fn) {
  static int lines;
  lines = 0;
  Console_SetHostCallback([](const char*) { ++lines; });
  fn();
  Console_SetHostCallback(nullptr);
  return lines;
}

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared instance prototype is not a collector root in these tests: a full collection
    // elsewhere may have reclaimed it, so each test starts without one.
    instance_detail::g_instancePrototype = nullptr;
    g_phaseCounter = 0;
    ObjectTable_Clear();
    SpriteTable_Clear();
    Path_FreeAll();
    g_integerCollisionMode = false;
    g_pendingLists = Instance_PendingLists{};
    CollisionTrees_Reset();
    Collision_AllObjectsSwitch = false;
    g_currentRoom = nullptr;
  }
  void TearDown() override {
    for (CInstance* inst : made_) delete inst;
    made_.clear();
    ObjectTable_Clear();  // the fixture frees its object types; later tests must not find them
  }

  ObjectAsset* Object(int32_t index, uint32_t flags = 0, int32_t sprite = -1) {
    auto* o = new ObjectAsset();
    keepObjects_.emplace_back(o);
    o->index = index;
    o->name = "oThing";
    o->flags = flags;
    o->spriteIndex = sprite;
    ObjectTable_Put(o);
    return o;
  }
  // A w × h sprite with the mask box covering all of it and the origin at (ox, oy).
  CSprite* Sprite(int32_t index, int32_t w, int32_t h, int32_t frames = 1, int32_t ox = 0,
                  int32_t oy = 0, int32_t collisionKind = 0) {
    auto* s = new CSprite();
    keepSprites_.emplace_back(s);
    s->width = w;
    s->height = h;
    s->frameCount = frames;
    s->xOrigin = ox;
    s->yOrigin = oy;
    s->bbox[0] = 0;
    s->bbox[1] = 0;
    s->bbox[2] = w - 1;
    s->bbox[3] = h - 1;
    s->collisionKind = collisionKind;
    SpriteTable_Put(index, s);
    return s;
  }
  PathAsset* Path(int32_t index, std::initializer_list<PathAsset::Point> points) {
    auto* p = new PathAsset();
    keepPaths_.emplace_back(p);
    p->points = points;
    p->closed = false;
    PathTable_Put(index, p);
    return p;
  }
  CInstance* Make(float x, float y, int32_t objectIndex = -1, int32_t id = 100001) {
    auto* inst = new CInstance(x, y, id, objectIndex, true);
    made_.push_back(inst);
    return inst;
  }
  void Forget(CInstance* inst) { std::erase(made_, inst); }

 private:
  std::vector<CInstance*> made_;
  std::vector<std::unique_ptr<ObjectAsset>> keepObjects_;
  std::vector<std::unique_ptr<CSprite>> keepSprites_;
  std::vector<std::unique_ptr<PathAsset>> keepPaths_;
};

// Runs fn, expecting a runtime error report; returns its text when the raised value carries one.
inline std::string ReportedError(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const VxBWSException& e) {
    const RValue& v = e.Value();
    if (v.Kind() == KIND_STRING && v.str) return v.str->text;
    return "<reported>";
  }
  return "<none>";
}

}  // namespace bw::instance_test
