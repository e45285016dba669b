#pragma once
// A room's physics world: the library world plus what turns it into room behaviour: units
// (pixels and degrees against metres and radians), collision categories per object type, the
// contact stack that becomes collision events after each step, particles and debug drawing.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "runner/instance/physics_particles.h"

class CInstance;
struct CRoom;
struct PhysicsBody;
struct PhysicsFixture;
struct PhysicsJoint;

constexpr float kPhysicsPi = 3.1415927f;

struct PhysicsContactEntry {
  struct WorldManifold {
    b2Vec2 normal, point0, point1;
  };
  int32_t manifoldCount = 0;
  b2Fixture* fixtureA = nullptr;
  b2Fixture* fixtureB = nullptr;
  b2Manifold manifolds[8];
  WorldManifold worldManifolds[8];
};

// Contacts of one step, pushed during the library step and popped (top first) by the dispatch.
// Storage is kept between frames; a popped entry stays readable until the next push.
struct PhysicsContactStack {
  std::vector<PhysicsContactEntry> entries;  // the first `count` are on the stack
  int32_t count = 0;

  PhysicsContactEntry& Push();
  // The top entry, taken off the stack; null when it is empty.
  PhysicsContactEntry* Pop();
  bool Empty() const { return count == 0; }
  PhysicsContactEntry& operator[](size_t i) { return entries[i]; }
  const PhysicsContactEntry& operator[](size_t i) const { return entries[i]; }
};

struct PhysicsWorld {
  // The library's filter words are 16 bits wide, so at most 16 object types get categories.
  static constexpr int kCategorySlots = 16;
  struct CategorySlot {
    int32_t objectIndex = -1;
    uint32_t category = 0, mask = 0;
  };

  PhysicsWorld(float scale, int32_t updateSpeed);
  explicit PhysicsWorld(const PhysicsWorld& source);
  ~PhysicsWorld();
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetGravity(float gx, float gy);
  void Step(int32_t fps, bool anyPath);
  void DestroyBody(PhysicsBody* body);
  int32_t BindFixture(PhysicsFixture* fixture, CInstance* inst, float ox, float oy, bool originMode);

  int32_t AssignCategory(int32_t objectIndex);
  void PushContact(b2Contact* contact);
  void ForgetFixture(const b2Fixture* fixture);
  int32_t CollisionPointCount(const CInstance* inst) const;
  bool CollisionPoint(const CInstance* inst, int32_t index, float* x, float* y) const;
  bool CollisionNormal(const CInstance* inst, int32_t index, float* nx, float* ny) const;

  // Particle groups: the definition under construction, its shape (kept after the group is
  // made), and the table of group slots (an index into particles.groups, -1 for a free slot).
  struct GroupDefinition {
    uint32_t particleFlags = 0, groupFlags = 0;
    b2Vec2 position{0, 0};
    float angle = 0;
    b2Vec2 linearVelocity{0, 0};
    float angularVelocity = 0;
    uint8_t colour[4] = {0, 0, 0, 0};
    float strength = 1;
    int64_t userData = 0;
  };
  int32_t EndParticleGroup();
  void JoinParticleGroups(int32_t a, int32_t b);

  PhysicsJoint* CreateJoint(const b2JointDef& def);
  bool DeleteJoint(int32_t id);
  // Destroys a library joint together with the gear joints that couple it (the library would
  // leave those pointing at freed memory) and their records.
  void DestroyJointAndGears(b2Joint* joint);

  PhysicsContactStack contacts;
  PhysicsContactEntry* currentContact = nullptr;
  std::unique_ptr<b2World> world;
  PhysicsParticles particles;
  GroupDefinition groupDef;
  std::unique_ptr<b2Shape> groupShape;
  std::vector<b2Vec2> groupPoints;
  std::vector<int32_t> groupTable;
  std::unique_ptr<b2ContactListener> listener;
  std::unique_ptr<b2Draw> debugRender;
  int32_t updateSpeed = 60;
  int32_t iterations = 10;
  float scale = 0.1f;
  bool paused = false;
  CategorySlot categories[kCategorySlots];

 private:
  void Init();
  const PhysicsContactEntry* EntryFor(const CInstance* inst, bool* isB) const;
  // The stack entry of a fixture pair (either order), or -1; the index is an open-addressing
  // table over the entries, emptied with the stack, so a report finds its pair without a walk.
  int32_t FindEntry(const b2Fixture* a, const b2Fixture* b) const;
  void IndexEntry(int32_t entry);
  std::vector<int32_t> entryIndex_;
  void RefreshFilters();
};

namespace bw {
// The current room's world, or null.
PhysicsWorld* Instance_PhysicsWorldCurrent();
// The instance whose body owns the fixture, or null.
CInstance* Instance_PhysicsFixtureInstance(const b2Fixture* fixture);
}  // namespace bw
