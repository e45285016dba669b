// Stand-ins for services owned by other branches and later subsystems (see seams_instance.h).

#include "runner/value/seams_instance.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "runner/io/buffer.h"
#include "runner/value/instance.h"
#include "runner/value/property_map.h"
#include "runner/value/rvalue_stream.h"
#include "runner/value/runtime_error.h"

// ---- subsystem 2 -----------------------------------------------------------------------------

namespace bw {
int64_t g_phaseCounter = 0;
uint32_t g_instanceVariableCount = 2;
bool g_integerCollisionMode = false;
Instance_PendingLists g_pendingLists;
int g_errorConsoleLines = 0;
void ErrorConsole_Line(const char* text) {
  // The text is passed on as an argument, not as the format, so percent signs in it print
  // unchanged.
  ++g_errorConsoleLines;
  ErrorConsole_Printf("%s", text);
}
}  // namespace bw

// Drops every occurrence of the instance from both lists and keeps the order of the rest; an
// instance in neither list changes nothing.
void Instance_RemoveFromPendingLists(CInstance* inst) {
  auto& a = bw::g_pendingLists.activation;
  auto& c = bw::g_pendingLists.changed;
  a.erase(std::remove(a.begin(), a.end(), inst), a.end());
  c.erase(std::remove(c.begin(), c.end(), inst), c.end());
}

namespace bw::seams_instance_detail {
int g_endOfPathEvents = 0;
}
// No event code runs here: the pair 7, 8 is counted and any other pair passes without effect.
void PerformEventCatching(CInstance*, CInstance*, int type, int subtype) {
  if (type == 7 && subtype == 8) ++bw::seams_instance_detail::g_endOfPathEvents;
}

// ---- subsystem 3 -----------------------------------------------------------------------------

void ObjectAsset::AddInstance(CInstance* inst) {
  if (std::find(instances.begin(), instances.end(), inst) == instances.end())
    instances.push_back(inst);
  // The walk starts at this object itself. Adding to a child of a base object puts the instance in
  // the child's two lists and in the base's instancesWithChildren, but not in the base's own
  // instances. The search before each insertion makes a repeated add harmless.
  for (ObjectAsset* o = this; o != nullptr; o = o->parent) {
    auto& list = o->instancesWithChildren;
    if (std::find(list.begin(), list.end(), inst) == list.end()) list.push_back(inst);
  }
}
void ObjectAsset::RemoveInstance(CInstance* inst) {
  instances.erase(std::remove(instances.begin(), instances.end(), inst), instances.end());
  // Follows the parent links as they are now, so an instance must be removed before its object's
  // parent changes, or the former ancestors keep the pointer.
  for (ObjectAsset* o = this; o != nullptr; o = o->parent) {
    auto& list = o->instancesWithChildren;
    list.erase(std::remove(list.begin(), list.end(), inst), list.end());
  }
}

namespace bw::seams_instance_detail {
std::vector<CSprite*> g_sprites;  // indexed like the real sprite table
std::unordered_map<int32_t, CInstance*> g_ids;
}  // namespace bw::seams_instance_detail

namespace bw {
CollisionQueues g_collisionQueues;
CRoom* g_currentRoom = nullptr;
CInstance* g_skeletonBoundsInstance = nullptr;
}  // namespace bw

bool Collision_AllObjectsSwitch = false;

void Instance_QueueCollisionUpdate(CInstance* inst) {
  // An instance without an object qualifies only by being solid; one that does not qualify keeps
  // its links as they were.
  bool collides = inst->HasFlag(bw::INSTANCE_SOLID) ||
                  (inst->object && (inst->object->flags & (bw::OBJECT_COLLIDES |
                                                           bw::OBJECT_COLLIDES_EVENTS)));
  if (!collides) return;
  ++bw::g_collisionQueues.queued;
  inst->bboxLink.next = inst->bboxLink.prev = nullptr;  // linked (the queue itself is not built)
  if (inst->object && inst->object->hasCollisionEvents)
    inst->collisionLink.next = inst->collisionLink.prev = nullptr;
}

void Instance_RemoveFromCollision(CInstance* inst) {
  // Has to come before the resets below, which clear the state it reads. An instance found in none
  // of the three places is not counted.
  if (inst->bboxLink.Linked() || inst->collisionLink.Linked() ||
      inst->HasFlag(bw::INSTANCE_IN_COLLISION_TREE))
    ++bw::g_collisionQueues.removed;
  inst->bboxLink.Reset();
  inst->collisionLink.Reset();
  inst->instanceFlags &= ~bw::INSTANCE_IN_COLLISION_TREE;
}

bool Instance_UpdateCollisionTree(CInstance* inst, const float*) {
  ++bw::g_collisionQueues.treeUpdates;
  // Instance_RemoveFromCollision reads this flag to tell that the instance has something to be
  // removed from.
  inst->instanceFlags |= bw::INSTANCE_IN_COLLISION_TREE;
  return true;
}

// The path records and the path table are in seams_instance_paths.cpp.

PhysicsBody* PhysicsWorld::CreateBody(PhysicsFixture* fixture, CInstance*, float ox, float oy) {
  ++bodiesCreated;
  auto* body = new PhysicsBody();
  // The body takes a copy of the fixture, not the pointer, so the caller keeps ownership of its
  // own; the pointer must not be null.
  body->fixture = *fixture;
  body->offsetX = ox;
  body->offsetY = oy;
  return body;
}
void PhysicsWorld::DestroyBody(PhysicsBody*) { ++bodiesDestroyed; }
PhysicsFixture* PhysicsFixture_Create() { return new PhysicsFixture(); }
void PhysicsFixture_Delete(PhysicsFixture* fixture) { delete fixture; }

// An id that is already present is rebound to the new instance.
void InstanceIdMap_Add(int32_t id, CInstance* inst) { bw::seams_instance_detail::g_ids[id] = inst; }
CInstance* InstanceIdMap_Find(int32_t id) {
  auto& t = bw::seams_instance_detail::g_ids;
  // Looked up with find because indexing the map would insert a null entry for an unknown id.
  auto it = t.find(id);
  return it == t.end() ? nullptr : it->second;
}
void InstanceIdMap_Remove(int32_t id) { bw::seams_instance_detail::g_ids.erase(id); }
namespace bw {
// Hands over the pointers in no particular order and leaves the map empty; the instances
// themselves are not deleted.
std::vector<CInstance*> InstanceIdMap_TakeAll() {
  std::vector<CInstance*> all;
  for (auto& [id, inst] : seams_instance_detail::g_ids) all.push_back(inst);
  seams_instance_detail::g_ids.clear();
  return all;
}
}  // namespace bw

// ---- subsystem 6 -----------------------------------------------------------------------------
// Skeleton tests have no runtime yet: a skeleton reports no bounds, no pose change and no hit.

bool SkeletonState::ComputeBounds(float*, float, float, float, float, float, float) {
  // The box is left unwritten, so a caller must check the result before reading it.
  return false;
}
bool SkeletonState::UpdatePose(float, float, float, float, float, float) { return false; }
bool SkeletonState::CollidesWithPoint(float, const CInstance*, float, float) { return false; }
bool SkeletonState::CollidesWithRect(float, const CInstance*, float, float, float, float) {
  return false;
}
bool SkeletonState::CollidesWithEllipse(float, const CInstance*, float, float, float, float) {
  return false;
}
bool SkeletonState::CollidesWithLine(float, const CInstance*, float, float, float, float) {
  return false;
}
bool SkeletonState::CollidesWithSpriteMask(float, const CInstance*, const CSprite*, float,
                                           const CInstance*) {
  return false;
}
bool SkeletonState::CollidesWithSkeleton(float, float, float, float, float, float, SkeletonState*,
                                         float, float, float, float, float, float) {
  return false;
}
SkeletonState* SkeletonState_Clone(SkeletonState* source) { return new SkeletonState(*source); }

CSprite* Sprite_Get(int32_t index) {
  auto& t = bw::seams_instance_detail::g_sprites;
  // Null stands both for an index outside the table and for a gap that SpriteTable_Put left.
  return index >= 0 && static_cast<size_t>(index) < t.size() ? t[index] : nullptr;
}
namespace bw {
void SpriteTable_Put(int32_t index, CSprite* sprite) {
  auto& t = seams_instance_detail::g_sprites;
  // Skipped indexes are filled with null: putting index 5 into an empty table gives six entries, 0
  // to 4 null.
  if (static_cast<size_t>(index) >= t.size()) t.resize(index + 1, nullptr);
  t[index] = sprite;
}
// Only the pointers are dropped; the sprites are not freed.
void SpriteTable_Clear() { seams_instance_detail::g_sprites.clear(); }
}  // namespace bw

void CSprite::ComputeScaledBBox(float box[4], float xs, float ys) const {
  // The box is relative to the origin and unrotated. Right and bottom are inclusive pixel indexes,
  // hence the + 1: left 0, right 15, origin 8 and scale 2 give -16 to 16, the full 32 units. A
  // negative scale swaps the edges, so box[0] may exceed box[2].
  box[0] = static_cast<float>(bboxLeft - originX) * xs;
  box[1] = static_cast<float>(bboxTop - originY) * ys;
  box[2] = static_cast<float>(bboxRight + 1 - originX) * xs;
  box[3] = static_cast<float>(bboxBottom + 1 - originY) * ys;
}

// Pixel masks: a world point is taken back into the sprite's unscaled, unrotated frame and looked
// up in the shared mask; area tests sample the pixel centres of the overlap with the box.
namespace bw::seams_instance_detail {
bool MaskPixel(const CSprite* s, const CInstance* inst, float px, float py) {
  // A sprite without mask data counts as solid at every point, with no check against its size; in
  // SampleArea the clipping to the bounding box is then the only limit.
  if (s->mask.empty()) return true;
  float a = inst->angle * 3.14159274f / 180.0f;
  float c = std::cos(a), sn = std::sin(a);
  float dx = px - inst->x, dy = py - inst->y;
  // Undoes the instance's rotation. At 90 degrees a point with dx = 0, dy = -10 gives lx = 10, ly
  // = 0: the sprite's x axis points towards smaller y.
  float lx = dx * c - dy * sn, ly = dx * sn + dy * c;
  // Scale is undone after rotation and before the origin is added: lx = 10 with xscale 2 and
  // originX 8 gives column 13.
  float mx = lx / inst->xscale + s->originX, my = ly / inst->yscale + s->originY;
  // Floor, not a plain cast: a cast would turn -0.5 into 0 and let points just outside the left or
  // top edge pass the range check.
  int ix = static_cast<int>(std::floor(mx)), iy = static_cast<int>(std::floor(my));
  if (ix < 0 || iy < 0 || ix >= s->width || iy >= s->height) return false;
  return s->mask[static_cast<size_t>(iy) * s->width + ix] != 0;
}

template <typename Inside>
bool SampleArea(const CSprite* s, const CInstance* inst, float l, float t, float r, float b,
                Inside inside) {
  // Clips the area to the instance's bounding box, which must be up to date. Its right and bottom
  // are inclusive, hence the + 1. Without an overlap the loops do not run and the answer is false.
  l = std::max(l, inst->bboxLeft);
  t = std::max(t, inst->bboxTop);
  r = std::min(r, inst->bboxRight + 1);
  b = std::min(b, inst->bboxBottom + 1);
  // From l = 2 to r = 5 the columns sampled are 2.5, 3.5 and 4.5. The shape test runs first, which
  // spares the mask lookup and its trigonometry for points outside the shape.
  for (float py = std::floor(t) + 0.5f; py < b; py += 1.0f)
    for (float px = std::floor(l) + 0.5f; px < r; px += 1.0f)
      if (inside(px, py) && MaskPixel(s, inst, px, py)) return true;
  return false;
}
}  // namespace bw::seams_instance_detail

bool CSprite::MaskCollidesWithPoint(float, const CInstance* inst, float px, float py) const {
  // The instance's bounding box is not consulted here, unlike in the area tests.
  return bw::seams_instance_detail::MaskPixel(this, inst, px, py);
}
bool CSprite::MaskCollidesWithRect(float, const CInstance* inst, float x1, float y1, float x2,
                                   float y2) const {
  // The corners may come in any order; SampleArea needs them sorted. A rectangle fills its whole
  // box, so its shape test accepts every sample.
  return bw::seams_instance_detail::SampleArea(this, inst, std::min(x1, x2), std::min(y1, y2),
                                               std::max(x1, x2), std::max(y1, y2),
                                               [](float, float) { return true; });
}
bool CSprite::MaskCollidesWithEllipse(float, const CInstance* inst, float x1, float y1, float x2,
                                      float y2) const {
  float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = std::fabs(x2 - x1) / 2,
        ry = std::fabs(y2 - y1) / 2;
  return bw::seams_instance_detail::SampleArea(
      this, inst, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
      [=](float px, float py) {
        // Scales the ellipse to a unit circle. Corners (0, 0) and (20, 10) give centre (10, 5) and
        // radii 10 and 5; the sample (17.5, 7.5) becomes 0.75, 0.5 and lies inside, as 0.8125 <=
        // 1. With a zero radius the quotient is infinite or NaN and no sample passes.
        float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
      });
}
bool CSprite::MaskCollidesWithLine(float, const CInstance* inst, float x1, float y1, float x2,
                                   float y2) const {
  float len = std::hypot(x2 - x1, y2 - y1);
  // Keeps samples less than half a unit apart: length 10 gives 21 steps. The + 1 also keeps steps
  // above zero for a line of no length, so the division below is defined.
  int steps = static_cast<int>(len * 2) + 1;
  // Runs up to and including steps, so both end points are sampled.
  for (int i = 0; i <= steps; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(steps);
    if (bw::seams_instance_detail::MaskPixel(this, inst, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f))
      return true;
  }
  return false;
}
bool CSprite::MaskCollidesWithSprite(float, const CInstance* inst, const CSprite* other, float,
                                     const CInstance* otherInst) const {
  // Samples the overlap of the two bounding boxes; a hit needs one sample that is solid in both
  // masks, each looked up through its own instance's position, angle and scale.
  return bw::seams_instance_detail::SampleArea(
      this, inst, otherInst->bboxLeft, otherInst->bboxTop, otherInst->bboxRight + 1,
      otherInst->bboxBottom + 1, [=](float px, float py) {
        return bw::seams_instance_detail::MaskPixel(other, otherInst, px, py);
      });
}

float Draw_CurrentDepth = 0;

// ---- subsystem 13 ----------------------------------------------------------------------------

namespace bw {
bool g_profilerOn = false;
int g_profilerSectionsTimed = 0;
void Profiler_BeginSection(int, int) {}
// Counts each call without looking at g_profilerOn, so testing that switch is up to the caller.
void Profiler_EndSection(int, int) { ++g_profilerSectionsTimed; }
}  // namespace bw

// ---- subsystem 3: the instance id counter ----------------------------------------------------
int32_t Instance_LastId = 100000;
