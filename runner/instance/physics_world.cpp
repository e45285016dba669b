// The physics world: creation, gravity, the per-frame step, categories and the contact stack.

#include "runner/instance/physics_world.h"

#include <algorithm>
#include <cmath>

#include "runner/instance/collision_trees.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_debug_render.h"
#include "runner/instance/physics_fixture.h"
#include "runner/instance/physics_joint.h"
#include "runner/base/consoles.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/base/room.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

constexpr int kPhysicsWorldCollisionEvent = 4;
constexpr int kPhysicsWorldOtherEvent = 7;
constexpr int kEndOfPath = 8;

// Library contacts become contact-stack entries: solved contacts every step, sensor overlaps
// when they begin. Nothing is created or destroyed here (the library is locked).
class ContactListener final : public b2ContactListener {
 public:
  // The listener keeps a plain pointer back to the world that owns it, so it must not outlive that
  // world.
  explicit ContactListener(PhysicsWorld* world) : world_(world) {}
  void BeginContact(b2Contact* contact) override {
    // Sensors are never solved, so PostSolve does not come for them and their overlap is recorded
    // as it begins. Solid pairs are left to PostSolve, which avoids recording them twice.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
      world_->PushContact(contact);
  }
  void PostSolve(b2Contact* contact, const b2ContactImpulse*) override { world_->PushContact(contact); }

 private:
  PhysicsWorld* world_;
};

// Joints the library destroys with their bodies lose their records at the same moment.
class DestructionListener final : public b2DestructionListener {
 public:
  // Box2D calls this for joints that go down with a body, not for an explicit DestroyJoint. That
  // is why DestroyJointAndGears forgets its records itself.
  void SayGoodbye(b2Joint* joint) override {
    if (PhysicsJoint* record = PhysicsJoint_FindByJoint(joint)) Instance_PhysicsJointForget(record->id);
  }
  void SayGoodbye(b2Fixture*) override {}
};
// It holds no state, so a single object serves all worlds.
DestructionListener g_destructionListener;

// The body's user data is the owning instance, put there by BindFixture. A body without one gives
// null, and callers have to allow for that.
CInstance* BodyInstance(const b2Body* body) {
  return body == nullptr ? nullptr : reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

struct PartnerScan {
  int32_t object;
  int32_t count = 0;
  int32_t* out = nullptr;  // optional: partners written here
};
// Called once per collision pair; counts those that name the scanned object and, when out is set,
// stores the other side. A pair of an object with itself counts once, with the object as its own
// partner. The caller must size out for the full count.
void CountPartners(void* user, int32_t lower, int32_t higher) {
  auto* scan = static_cast<PartnerScan*>(user);
  int32_t partner;
  if (lower == scan->object)
    partner = higher;
  else if (higher == scan->object)
    partner = lower;
  else
    return;
  if (partner == -1) return;
  if (scan->out != nullptr) scan->out[scan->count] = partner;
  ++scan->count;
}
int32_t PartnerCount(int32_t object) {
  PartnerScan scan{object};
  Instance_CollisionPairSetForEach(&CountPartners, &scan);
  return scan.count;
}

}  // namespace
}  // namespace bw

PhysicsWorld* bw::Instance_PhysicsWorldCurrent() {
  return bw::g_currentRoom != nullptr ? bw::g_currentRoom->physicsWorld : nullptr;
}

CInstance* bw::Instance_PhysicsFixtureInstance(const b2Fixture* fixture) {
  return fixture == nullptr ? nullptr : bw::BodyInstance(fixture->GetBody());
}

// A new world starts with gravity 10 along positive y, which is down the screen, until SetGravity
// changes it.
PhysicsWorld::PhysicsWorld(float scale_, int32_t updateSpeed_)
    : world(std::make_unique<b2World>(b2Vec2(0, 10))), updateSpeed(updateSpeed_), scale(scale_) {
  Init();
}

// Copies the settings only: gravity, update speed, iterations and scale. Bodies, joints, particles
// and categories stay with the source, and Init gives the copy its own listener, since a listener
// points at one world.
PhysicsWorld::PhysicsWorld(const PhysicsWorld& source)
    : world(std::make_unique<b2World>(source.world->GetGravity())),
      updateSpeed(source.updateSpeed),
      iterations(source.iterations),
      scale(source.scale) {
  Init();
}

// The library stores bare pointers to the listener and the debug renderer, so both are held by
// this object for as long as the world uses them.
void PhysicsWorld::Init() {
  contacts.entries.reserve(10);
  listener = std::make_unique<bw::ContactListener>(this);
  world->SetContactListener(listener.get());
  world->SetDestructionListener(&bw::g_destructionListener);
  debugRender = bw::Instance_PhysicsDebugRenderCreate(this);
  world->SetDebugDraw(debugRender.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Detached first, so that tearing down cannot push contacts into a world that is going away.
  world->SetContactListener(nullptr);
  // Every instance body of this world goes with it, whichever room is current, so no instance
  // keeps a pointer into the freed world.
  for (b2Body* b = world->GetBodyList(); b != nullptr;) {
    // Read before the record is deleted, so the walk does not depend on b afterwards.
    b2Body* next = b->GetNext();
    CInstance* inst = bw::BodyInstance(b);
    // The record is deleted only if it still refers to this very body; an instance that has since
    // gained another body keeps it.
    if (inst != nullptr && inst->physicsBody != nullptr && inst->physicsBody->body == b) {
      delete inst->physicsBody;
      inst->physicsBody = nullptr;
    }
    b = next;
  }
  // Joint records are dropped while the library's joints still exist; resetting the world then
  // frees the joints themselves.
  bw::Instance_PhysicsJointForgetWorld(this);
  world->SetDebugDraw(nullptr);
  world.reset();
}

void PhysicsWorld::SetGravity(float gx, float gy) {
  world->SetGravity(b2Vec2(gx, gy));
  // Sleeping bodies ignore gravity, so a new pull has to wake the dynamic ones. With zero gravity
  // there is nothing to react to and sleepers are left asleep.
  if (gx == 0 && gy == 0) return;
  for (b2Body* b = world->GetBodyList(); b != nullptr; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

// Clearing the pointer makes a second call harmless. The PhysicsBody record itself is not freed
// here.
void PhysicsWorld::DestroyBody(PhysicsBody* body) {
  if (body == nullptr || body->body == nullptr) return;
  world->DestroyBody(body->body);
  body->body = nullptr;
}

// Runs in a fixed order: paths, release of destroyed instances' bodies, the library and particle
// steps, copying body positions back to the instances, then collision events. Events come last
// because the library is locked while it steps, and by then instances are already at their new
// places.
void PhysicsWorld::Step(int32_t fps, bool anyPath) {
  using namespace bw;
  using bw::BodyInstance;
  using bw::kEndOfPath;
  using bw::kPhysicsWorldCollisionEvent;
  using bw::kPhysicsWorldOtherEvent;
  if (fps <= 0) return;
  CRoom* room = bw::g_currentRoom;
  // Path movement comes before the pause check, so instances on paths keep moving while physics is
  // paused.
  if (anyPath && room != nullptr) {
    for (CInstance* inst = room->firstActive; inst != nullptr;) {
      CInstance* next = inst->roomNext;
      if (inst->pathTimeline != nullptr) {
        if (bw::Instance_AdvancePath(inst)) Instance_PerformEventCatching(inst, inst, kPhysicsWorldOtherEvent, kEndOfPath);
        PhysicsBody* pb = inst->physicsBody;
        // Static and kinematic bodies follow the path. A dynamic body is left alone, since the
        // solver decides where it goes.
        if (pb != nullptr && pb->body != nullptr && pb->body->GetType() != b2_dynamicBody)
          pb->SetPosition(scale * inst->x, scale * inst->y);
      }
      inst = next;
    }
  }
  if (paused) return;
  for (b2Body* b = world->GetBodyList(); b != nullptr;) {
    // Releasing a body can take it out of the list, so its successor is read first.
    b2Body* next = b->GetNext();
    CInstance* inst = BodyInstance(b);
    if (inst != nullptr && inst->physicsBody != nullptr) {
      if (inst->HasFlag(INSTANCE_DESTROYED)) {
        bw::Instance_PhysicsBodyRelease(inst);
      } else {
        // Taken before stepping, in world units, so the record shows where the body was before
        // this frame's movement.
        inst->physicsBody->prevX = b->GetPosition().x;
        inst->physicsBody->prevY = b->GetPosition().y;
      }
    }
    b = next;
  }
  // The number of updates this frame may be fractional. With updateSpeed 60 at 40 fps, n is 1.5:
  // one step of 1/60 s and one of 1/120 s, together 1/40 s. Whole updates use the same dt, and
  // just the last one is shortened.
  float n = static_cast<float>(updateSpeed) / static_cast<float>(fps);
  const float dt = 1.0f / static_cast<float>(updateSpeed);
  while (n > 0) {
    const float h = n > 1 ? dt : n * dt;
    world->Step(h, iterations, iterations);
    // Particles follow each library step with the same time slice, so they are tested against
    // fixtures that have just moved.
    particles.Step(world.get(), h);
    n -= 1;
  }
  world->ClearForces();
  for (b2Body* b = world->GetBodyList(); b != nullptr; b = b->GetNext()) {
    CInstance* inst = BodyInstance(b);
    if (inst == nullptr || inst->physicsBody == nullptr) continue;
    const float a = b->GetAngle();
    float ox = inst->physicsBody->offsetX, oy = inst->physicsBody->offsetY;
    // Bodies bound in origin mode sit away from the instance's position, so the stored offset is
    // turned with the body and added back. An offset of (10, 0) at a quarter turn becomes (0, 10).
    if (ox != 0 || oy != 0) {
      const float c = std::cos(a), s = std::sin(a);
      const float rx = ox * c - oy * s, ry = ox * s + oy * c;
      ox = rx;
      oy = ry;
    }
    inst->x = b->GetPosition().x / scale + ox;
    inst->y = b->GetPosition().y / scale + oy;
    bw::Instance_SetImageAngle(inst, -a * 180 / kPhysicsPi);
    // The position was written directly, so the bounding box must be marked stale and the instance
    // queued for the collision structures.
    inst->instanceFlags |= INSTANCE_BBOX_DIRTY;
    Instance_QueueCollisionUpdate(inst);
  }
  // The pair index is emptied before popping, because its entries are about to leave the stack;
  // the next frame's contacts start with a blank table.
  std::fill(entryIndex_.begin(), entryIndex_.end(), -1);
  // A popped entry keeps its storage while its events run (nothing pushes then), and a fixture
  // an event removes is cleared from it too, so the collision queries never see a freed one.
  while (PhysicsContactEntry* entry = contacts.Pop()) {
    CInstance* a = bw::Instance_PhysicsFixtureInstance(entry->fixtureA);
    CInstance* b = bw::Instance_PhysicsFixtureInstance(entry->fixtureB);
    // A side is null when ForgetFixture cleared its fixture during an earlier event or when its
    // body has no instance. The pair then gets no event.
    if (a == nullptr || b == nullptr) continue;
    // The collision queries read this pointer, so they answer only while one of the pair's two
    // events is running.
    currentContact = entry;
    constexpr uint32_t kGone = INSTANCE_DESTROYED | INSTANCE_DESTROY_DEFERRED;
    if ((a->instanceFlags & kGone) == 0 && (b->instanceFlags & kGone) == 0) {
      // Each side gets its own event with the other's object index as the subtype, and the newest
      // entry is handled first because the stack pops from the end.
      Instance_PerformEventCatching(a, b, kPhysicsWorldCollisionEvent, b->objectIndex);
      Instance_PerformEventCatching(b, a, kPhysicsWorldCollisionEvent, a->objectIndex);
    }
    currentContact = nullptr;
  }
}

// Gives an object a filter slot and links it with partners that already have one. Partners without
// a slot are linked later, when their own call finds this one. Returns -1 when the object has no
// collision pairs or no slot is free.
int32_t PhysicsWorld::AssignCategory(int32_t objectIndex) {
  using bw::CountPartners;
  using bw::PartnerCount;
  using bw::PartnerScan;
  const int32_t k = PartnerCount(objectIndex);
  if (k == 0) return -1;
  int32_t a = objectIndex;
  // Climbs to the highest ancestor with the same number of partners, so a family can share one of
  // the few slots. If object 5 and its parent 2 both have 3 partners but the grandparent has 1,
  // the slot belongs to object 2.
  for (;;) {
    ObjectAsset* obj = bw::ObjectTable_Find(a);
    if (obj == nullptr || obj->parentIndex < 0 || !bw::ObjectTable_Exists(obj->parentIndex)) break;
    if (PartnerCount(obj->parentIndex) != k) break;
    a = obj->parentIndex;
  }
  int32_t slot = -1;
  for (int j = 0; j < kCategorySlots && slot < 0; ++j)
    if (categories[j].objectIndex == a) slot = j;
  if (slot < 0) {
    for (int j = 0; j < kCategorySlots && slot < 0; ++j)
      if (categories[j].objectIndex == -1) slot = j;
    if (slot < 0) {
      bw::Runtime_ReportError(
          "Unable to assign a collision category for object %s.\nConsider using parenting to "
          "reduce collision overheads where possible.",
          bw::ObjectTable_GetName(a));
      return -1;
    }
    // The category is a single bit taken from the slot number: slot 3 gets 8. The mask starts
    // empty and is filled in below.
    categories[slot] = {a, 1u << slot, 0};
  }
  // The first count sizes this array and the second scan fills it, so the pair set must not change
  // in between.
  std::vector<int32_t> partners(static_cast<size_t>(k));
  PartnerScan scan{objectIndex, 0, partners.data()};
  bw::Instance_CollisionPairSetForEach(&CountPartners, &scan);
  for (int32_t p : partners)
    for (CategorySlot& s : categories)
      if (s.objectIndex == p && p != -1) {
        // Box2D lets two fixtures collide only if each mask holds the other's category, so both
        // sides are updated. An object paired with itself ends up with its own bit in its mask.
        categories[slot].mask |= s.category;
        s.mask |= categories[slot].category;
      }
  return slot;
}

// Masks grow as later objects receive slots, so fixtures made earlier hold outdated filters until
// this pass. Bodies without a slot are skipped.
void PhysicsWorld::RefreshFilters() {
  for (b2Body* b = world->GetBodyList(); b != nullptr; b = b->GetNext()) {
    CInstance* inst = bw::BodyInstance(b);
    if (inst == nullptr || inst->physicsBody == nullptr || inst->physicsBody->categorySlot < 0)
      continue;
    const CategorySlot& slot = categories[inst->physicsBody->categorySlot];
    for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      const b2Filter& now = f->GetFilterData();
      // Setting a filter makes the library look for the fixture's pairs again at the next
      // step: only a changed one is set.
      if (now.categoryBits == static_cast<uint16>(slot.category) && now.maskBits == static_cast<uint16>(slot.mask))
        continue;
      b2Filter filter;
      filter.categoryBits = static_cast<uint16>(slot.category);
      filter.maskBits = static_cast<uint16>(slot.mask);
      // The group index belongs to the fixture and not to the slot, so it is carried over; a fresh
      // b2Filter would reset it to 0.
      filter.groupIndex = now.groupIndex;
      f->SetFilterData(filter);
    }
  }
}

namespace bw {
namespace {
size_t PairHash(const b2Fixture* a, const b2Fixture* b) {
  auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  // Sorting the two addresses makes (a, b) and (b, a) hash alike, since the library may report a
  // pair either way round.
  if (x > y) std::swap(x, y);
  uint64_t h = (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(y) + 0x632BE59BD9B4E019ull);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  // The table uses only the low bits, so the high half is folded into them.
  return static_cast<size_t>(h ^ (h >> 32));
}
}  // namespace
}  // namespace bw

// Probes forward from the hash until it finds the pair or a -1. IndexEntry keeps the table at
// least twice as large as the entry count, so an empty cell exists and the loop ends. The size is
// a power of two, which lets a mask stand in for the remainder.
int32_t PhysicsWorld::FindEntry(const b2Fixture* a, const b2Fixture* b) const {
  if (entryIndex_.empty()) return -1;
  const size_t mask = entryIndex_.size() - 1;
  for (size_t i = bw::PairHash(a, b) & mask;; i = (i + 1) & mask) {
    const int32_t e = entryIndex_[i];
    if (e < 0) return -1;
    const PhysicsContactEntry& entry = contacts[static_cast<size_t>(e)];
    if ((entry.fixtureA == a && entry.fixtureB == b) || (entry.fixtureA == b && entry.fixtureB == a)) return e;
  }
}

// The entry must already be on the stack, because contacts.count sets the size needed. The table
// stores positions and not pointers, so it stays right when the entries vector moves.
void PhysicsWorld::IndexEntry(int32_t entry) {
  const auto n = static_cast<size_t>(contacts.count);
  if (entryIndex_.size() < 2 * n) {
    // Twice the entries at least, so probes stay short; every entry is placed again.
    size_t size = 64;
    while (size < 4 * n) size *= 2;
    entryIndex_.assign(size, -1);
    for (int32_t e = 0; e < contacts.count; ++e) {
      // The nested call goes no deeper, since the table is now at least four times the count. The
      // new entry is left out here because it is placed below.
      if (e != entry) IndexEntry(e);
    }
  }
  const PhysicsContactEntry& c = contacts[static_cast<size_t>(entry)];
  const size_t mask = entryIndex_.size() - 1;
  size_t i = bw::PairHash(c.fixtureA, c.fixtureB) & mask;
  while (entryIndex_[i] >= 0) i = (i + 1) & mask;
  entryIndex_[i] = entry;
}

// Gathers all contacts of one fixture pair into one entry, so two updates in a frame give one
// collision event with two manifolds. Manifolds are copied because the entry is read after
// stepping, when the library's own data may have changed.
void PhysicsWorld::PushContact(b2Contact* contact) {
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  const int32_t found = FindEntry(fa, fb);
  if (found >= 0) {
    PhysicsContactEntry& e = contacts[static_cast<size_t>(found)];
    // An entry has room for eight manifolds; further ones are dropped with a warning and the first
    // eight stay.
    if (e.manifoldCount >= 8) {
      bw::Base_ConsoleMain()->Output("%s", "WARNING: Too many manifolds in collision\n");
      return;
    }
    e.manifolds[e.manifoldCount] = *contact->GetManifold();
    // Kept at the same position as the library manifold, whose pointCount tells how many of the
    // two points are meaningful. A sensor overlap has a count of 0, so its points are not read.
    e.worldManifolds[e.manifoldCount] = {wm.normal, wm.points[0], wm.points[1]};
    ++e.manifoldCount;
    return;
  }
  PhysicsContactEntry& e = contacts.Push();
  e.manifoldCount = 1;
  e.fixtureA = fa;
  e.fixtureB = fb;
  e.manifolds[0] = *contact->GetManifold();
  e.worldManifolds[0] = {wm.normal, wm.points[0], wm.points[1]};
  IndexEntry(contacts.count - 1);
}

PhysicsContactEntry& PhysicsContactStack::Push() {
  // Storage grows by doubling rather than by a fixed step: a busy world pushes thousands.
  if (static_cast<size_t>(count) == entries.size()) entries.emplace_back();
  PhysicsContactEntry& e = entries[static_cast<size_t>(count++)];
  // Only the first manifoldCount manifolds are ever read, so the reset leaves the rest alone
  // rather than copying a blank entry of uninitialised vectors over them.
  e.manifoldCount = 0;
  e.fixtureA = nullptr;
  e.fixtureB = nullptr;
  return e;
}

// The entry stays in storage and only the count drops, so the pointer holds until the next Push.
PhysicsContactEntry* PhysicsContactStack::Pop() {
  return count > 0 ? &entries[static_cast<size_t>(--count)] : nullptr;
}

// The entry whose events are running has been popped and lies beyond count, so the loop misses it
// and it is cleared separately.
void PhysicsWorld::ForgetFixture(const b2Fixture* fixture) {
  auto forget = [fixture](PhysicsContactEntry& e) {
    if (e.fixtureA == fixture) e.fixtureA = nullptr;
    if (e.fixtureB == fixture) e.fixtureB = nullptr;
  };
  for (int32_t i = 0; i < contacts.count; ++i) forget(contacts[static_cast<size_t>(i)]);
  if (currentContact != nullptr) forget(*currentContact);
}

// B is tested before A, so it wins if both fixtures belong to the instance. isB is set only when
// an entry is returned; callers must test the result for null first.
const PhysicsContactEntry* PhysicsWorld::EntryFor(const CInstance* inst, bool* isB) const {
  const PhysicsContactEntry* e = currentContact;
  if (e == nullptr) return nullptr;
  if (e->fixtureB != nullptr && bw::Instance_PhysicsFixtureInstance(e->fixtureB) == inst) {
    *isB = true;
    return e;
  }
  if (e->fixtureA != nullptr && bw::Instance_PhysicsFixtureInstance(e->fixtureA) == inst) {
    *isB = false;
    return e;
  }
  return nullptr;
}

int32_t PhysicsWorld::CollisionPointCount(const CInstance* inst) const {
  bool isB;
  const PhysicsContactEntry* e = EntryFor(inst, &isB);
  if (e == nullptr) return 0;
  int32_t total = 0;
  for (int32_t m = 0; m < e->manifoldCount; ++m) total += e->manifolds[m].pointCount;
  return total;
}

namespace bw {
namespace {
// The manifold holding point index i and the point's place in it; false past the last point.
bool SelectPoint(const PhysicsContactEntry& e, int32_t i, int32_t* m, int32_t* k) {
  if (i < 0) return false;
  int32_t before = 0;
  for (int32_t j = 0; j < e.manifoldCount; ++j) {
    const int32_t count = e.manifolds[j].pointCount;
    // Point indexes run on across manifolds. With 2, 1 and 2 points, index 3 passes the first two,
    // leaving before = 3, and selects manifold 2, place 0.
    if (i < before + count) {
      *m = j;
      *k = i - before;
      return true;
    }
    before += count;
  }
  return false;
}
}  // namespace
}  // namespace bw

bool PhysicsWorld::CollisionPoint(const CInstance* inst, int32_t index, float* x, float* y) const {
  bool isB;
  const PhysicsContactEntry* e = EntryFor(inst, &isB);
  int32_t m, k;
  if (e == nullptr || !bw::SelectPoint(*e, index, &m, &k)) return false;
  const b2Vec2& p = k == 0 ? e->worldManifolds[m].point0 : e->worldManifolds[m].point1;
  *x = p.x / scale;
  *y = p.y / scale;
  return true;
}

bool PhysicsWorld::CollisionNormal(const CInstance* inst, int32_t index, float* nx, float* ny) const {
  bool isB;
  const PhysicsContactEntry* e = EntryFor(inst, &isB);
  int32_t m, k;
  if (e == nullptr || !bw::SelectPoint(*e, index, &m, &k)) return false;
  // The library's normal points from A to B. Flipping it for B makes it point away from whichever
  // instance asks. It is a direction, so it is not divided by scale as points are.
  const float sign = isB ? -1.0f : 1.0f;
  *nx = sign * e->worldManifolds[m].normal.x;
  *ny = sign * e->worldManifolds[m].normal.y;
  return true;
}

PhysicsJoint* PhysicsWorld::CreateJoint(const b2JointDef& def) {
  b2Joint* joint = world->CreateJoint(&def);
  return joint == nullptr ? nullptr : bw::Instance_PhysicsJointAdd(this, joint);
}

void PhysicsWorld::DestroyJointAndGears(b2Joint* joint) {
  // A gear joint refers to two other joints and Box2D requires it to go before either of them, so
  // gears that use this joint are destroyed first.
  for (b2Joint* j = world->GetJointList(); j != nullptr;) {
    b2Joint* next = j->GetNext();
    if (j->GetType() == e_gearJoint) {
      auto* gear = static_cast<b2GearJoint*>(j);
      if (gear->GetJoint1() == joint || gear->GetJoint2() == joint) {
        if (next == j) next = nullptr;
        // The record is looked up by the joint's address, so this has to happen while the joint
        // still exists.
        if (PhysicsJoint* r = bw::PhysicsJoint_FindByJoint(j)) bw::Instance_PhysicsJointForget(r->id);
        world->DestroyJoint(j);
        j = world->GetJointList();  // the list changed under the walk
        continue;
      }
    }
    j = next;
  }
  if (PhysicsJoint* r = bw::PhysicsJoint_FindByJoint(joint)) bw::Instance_PhysicsJointForget(r->id);
  world->DestroyJoint(joint);
}

bool PhysicsWorld::DeleteJoint(int32_t id) {
  PhysicsJoint* record = bw::PhysicsJoint_Find(id);
  if (record == nullptr) return false;
  // Joint ids are looked up without regard to world, so one that belongs to another world is
  // refused here.
  if (record->world != this) return false;
  DestroyJointAndGears(record->joint);
  return true;
}

// Attaches a fixture to the instance, making its body on first use, and returns the new fixture's
// id or -1 when there is no shape. In origin mode the body is moved by the offset and the shape
// stays centred; otherwise the body sits on the instance and the shape is shifted.
int32_t PhysicsWorld::BindFixture(PhysicsFixture* fixture, CInstance* inst, float ox, float oy,
                                  bool originMode) {
  const bool shaped = fixture->Finalise(inst);
  if (!shaped || fixture->shape == nullptr) {
    bw::Runtime_ReportError("No fixture shape data present for %s\n",
                                 inst->object != nullptr ? inst->object->name : "<undefined>");
    return -1;
  }
  const int32_t slot = AssignCategory(inst->objectIndex);
  b2FixtureDef def = fixture->def;
  // Without a slot both fields are 0, so the category test lets nothing collide with the fixture.
  def.filter.categoryBits = slot >= 0 ? static_cast<uint16>(categories[slot].category) : 0;
  def.filter.maskBits = slot >= 0 ? static_cast<uint16>(categories[slot].mask) : 0;
  b2BodyType type = b2_staticBody;
  // A positive density makes the body dynamic even if the fixture is marked kinematic; that mark
  // counts only at zero density.
  if (def.density > 0)
    type = b2_dynamicBody;
  else if (fixture->kinematic)
    type = b2_kinematicBody;
  // Negated because image angles run anticlockwise on screen while the library's run clockwise
  // with y down. Step reverses this when it writes the angle back.
  const float a = -inst->angle * kPhysicsPi / 180;
  const float c = std::cos(a), s = std::sin(a);
  auto rotate = [&](float x, float y) { return b2Vec2(x * c - y * s, x * s + y * c); };

  if (PhysicsBody* pb = inst->physicsBody) {
    // A body without fixtures takes its type from the new one. With fixtures already present, it
    // keeps its type.
    if (pb->body->GetFixtureList() == nullptr) pb->body->SetType(type);
    b2Vec2 d(scale * ox, scale * oy);
    if (d.x != 0 || d.y != 0) d = rotate(d.x, d.y);
    // CreateFixture clones the shape, so it can be shifted for the call and shifted back, leaving
    // the record ready for another instance.
    fixture->ShiftShape(d.x, d.y);
    b2Fixture* f = pb->body->CreateFixture(&def);
    fixture->ShiftShape(-d.x, -d.y);
    return pb->AddFixture(f);
  }
  b2BodyDef bd;
  bd.type = type;
  bd.angle = a;
  bd.linearDamping = fixture->linearDamping;
  bd.angularDamping = fixture->angularDamping;
  bd.allowSleep = true;
  bd.awake = fixture->awake;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(inst);
  bd.gravityScale = 1;
  if (originMode) {
    b2Vec2 r(0, 0);
    if (ox != 0 || oy != 0) r = rotate(ox, oy);
    // With the instance at (100, 100), angle 90 and offset (8, 0), r is (0, -8) and the body goes
    // to (100, 108) times scale. Step adds the rotated offset again and arrives back at (100,
    // 100).
    bd.position.Set((inst->x - r.x) * scale, (inst->y - r.y) * scale);
  } else {
    bd.position.Set(inst->x * scale, inst->y * scale);
  }
  b2Body* body = world->CreateBody(&bd);
  b2Fixture* f;
  if (originMode) {
    f = body->CreateFixture(&def);
  } else {
    b2Vec2 d(scale * ox, scale * oy);
    if (d.x != 0 || d.y != 0) d = rotate(d.x, d.y);
    fixture->ShiftShape(d.x, d.y);
    def.shape = fixture->shape.get();
    f = body->CreateFixture(&def);
    fixture->ShiftShape(-d.x, -d.y);
  }
  auto* pb = new PhysicsBody();
  pb->body = body;
  pb->world = this;
  if (originMode) {
    pb->offsetX = ox;
    pb->offsetY = oy;
  }
  pb->prevX = body->GetPosition().x;
  pb->prevY = body->GetPosition().y;
  pb->categorySlot = slot;
  inst->physicsBody = pb;
  const int32_t id = pb->AddFixture(f);
  // Runs after the record and its slot are set, since RefreshFilters skips instances without them.
  // Older bodies need it too, because AssignCategory may have widened their masks.
  RefreshFilters();
  return id;
}

// Turns the pending definition and shape into particles plus a group record, and returns a
// groupTable index. With no shape, the group is still registered but empty.
int32_t PhysicsWorld::EndParticleGroup() {
  if (groupShape != nullptr && groupShape->GetType() == b2Shape::e_polygon) {
    auto* poly = static_cast<b2PolygonShape*>(groupShape.get());
    if (groupPoints.size() >= 3)
      poly->Set(groupPoints.data(), static_cast<int32>(groupPoints.size()));
    else
      poly->SetAsBox(1, 1);
  }
  const GroupDefinition& d = groupDef;
  PhysicsParticleGroup group;
  group.groupFlags = d.groupFlags;
  group.position = d.position;
  group.angle = d.angle;
  group.linearVelocity = d.linearVelocity;
  group.angularVelocity = d.angularVelocity;
  group.strength = d.strength;
  group.userData = d.userData;
  const auto groupIndex = static_cast<int32_t>(particles.groups.size());
  // Particles are appended at the end of the array, so the group begins as one unbroken run from
  // this index.
  group.first = group.last = static_cast<int32_t>(particles.particles.size());
  if (groupShape != nullptr) {
    // Particles fill the shape on a grid of three quarters of a particle diameter.
    const b2Transform xf(d.position, b2Rot(d.angle));
    // The lower limit keeps the loops advancing when the radius is zero.
    const float stride = std::max(1.5f * particles.radius, 1e-4f);
    b2AABB box;
    groupShape->ComputeAABB(&box, xf, 0);
    // Starts on a multiple of stride at or below the box edge: 0.7 with stride 0.5 starts at 0.5.
    // The grid therefore follows the world axes, whatever the group's angle.
    for (float y = std::floor(box.lowerBound.y / stride) * stride; y < box.upperBound.y; y += stride) {
      for (float x = std::floor(box.lowerBound.x / stride) * stride; x < box.upperBound.x; x += stride) {
        const b2Vec2 p(x, y);
        if (!groupShape->TestPoint(xf, p)) continue;
        PhysicsParticle particle;
        particle.position = p;
        // The spin adds a velocity at right angles to the line from the group's position, growing
        // with distance, so the group starts out turning as one piece.
        particle.velocity = d.linearVelocity + b2Cross(d.angularVelocity, p - d.position);
        particle.flags = d.particleFlags;
        std::copy(d.colour, d.colour + 4, particle.colour);
        particle.userData = d.userData;
        particle.group = groupIndex;
        // At the particle limit the rest of the row is skipped, and later rows fail in the same
        // way. The group keeps what was made, as last is read from the real count.
        if (particles.Create(particle) < 0) break;
      }
    }
    group.last = static_cast<int32_t>(particles.particles.size());
  }
  particles.groups.push_back(group);
  // Freed indexes are reused before the table grows.
  for (size_t i = 0; i < groupTable.size(); ++i) {
    if (groupTable[i] < 0) {
      groupTable[i] = groupIndex;
      return static_cast<int32_t>(i);
    }
  }
  const size_t slot = groupTable.size();
  // Grows by about half and marks the new cells free: sizes go 0, 1, 3, 6, 10.
  groupTable.resize((3 * slot + 3) / 2, -1);
  groupTable[slot] = groupIndex;
  return static_cast<int32_t>(slot);
}

// Both indexes must be live and different. The records stay where they are, because particles
// refer to them by position; b's is just marked not alive.
void PhysicsWorld::JoinParticleGroups(int32_t a, int32_t b) {
  const int32_t ga = groupTable[static_cast<size_t>(a)];
  const int32_t gb = groupTable[static_cast<size_t>(b)];
  PhysicsParticleGroup& from = particles.groups[static_cast<size_t>(gb)];
  PhysicsParticleGroup& into = particles.groups[static_cast<size_t>(ga)];
  // b's run moves to just after a's so the joined group stays one run.
  auto& ps = particles.particles;
  std::vector<PhysicsParticle> moved(ps.begin() + from.first, ps.begin() + from.last);
  for (PhysicsParticle& p : moved) p.group = ga;
  ps.erase(ps.begin() + from.first, ps.begin() + from.last);
  // Taking b's run out shifts whatever lies behind it, possibly a's run, so a's end must be found
  // again before it is used as the insertion point.
  particles.RecountGroups();
  ps.insert(ps.begin() + into.last, moved.begin(), moved.end());
  // The insertion moves later groups as well. With a at [0, 3) and b at [5, 8), a becomes [0, 6)
  // and the two particles between them move to 6 and 7.
  particles.RecountGroups();
  from.alive = false;
  groupTable[static_cast<size_t>(b)] = -1;
}
