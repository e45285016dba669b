// Stand-ins for services owned by other branches and later subsystems (see seams_instance.h).

#include "runner/instance/seams_instance.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "runner/io/buffer.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_release.h"
#include "runner/value/object_container.h"
#include "runner/value/property_map.h"
#include "runner/io/rvalue_stream.h"
#include "runner/instance/seams_variable_world.h"
#include "runner/value/runtime_error.h"

// ---- subsystem 2 -----------------------------------------------------------------------------

namespace bw {
int64_t g_phaseCounter = 0;
uint32_t g_instanceVariableCount = 2;
bool g_integerCollisionMode = false;
Instance_PendingLists g_pendingLists;
int g_errorConsoleLines = 0;
void ErrorConsole_Line(const char* text) {
  ++g_errorConsoleLines;
  ErrorConsole_Printf("%s", text);
}
}  // namespace bw

// Drops every occurrence of the instance from both lists and keeps the order of the rest. An
// instance that is in neither list changes nothing.
void Instance_RemoveFromPendingLists(CInstance* inst) {
  auto& a = bw::g_pendingLists.activation;
  auto& c = bw::g_pendingLists.changed;
  a.erase(std::remove(a.begin(), a.end(), inst), a.end());
  c.erase(std::remove(c.begin(), c.end(), inst), c.end());
}


// ---- subsystem 3 -----------------------------------------------------------------------------

void ObjectAsset::AddInstance(CInstance* inst) {
  if (std::find(instances.begin(), instances.end(), inst) == instances.end())
    instances.push_back(inst);
  // The walk starts at the object itself. An instance of a child is therefore in the child's two
  // lists, and in instancesWithChildren alone for each ancestor. The search before each push keeps
  // repeated calls from listing it twice.
  for (ObjectAsset* o = this; o != nullptr; o = o->parent) {
    auto& list = o->instancesWithChildren;
    if (std::find(list.begin(), list.end(), inst) == list.end()) list.push_back(inst);
  }
}
// Undoes AddInstance along the current parent chain. The chain must be the one used when adding,
// or a former ancestor would keep the pointer.
void ObjectAsset::RemoveInstance(CInstance* inst) {
  instances.erase(std::remove(instances.begin(), instances.end(), inst), instances.end());
  for (ObjectAsset* o = this; o != nullptr; o = o->parent) {
    auto& list = o->instancesWithChildren;
    list.erase(std::remove(list.begin(), list.end(), inst), list.end());
  }
}

namespace bw::seams_instance_detail {
std::vector<CSprite*> g_sprites;  // indexed like the real sprite table
std::vector<bool> g_spriteOwned;  // the table made the slot's sprite and deletes it
std::vector<std::unique_ptr<std::string>> g_spriteNames;  // stable copies the sprites point at
std::unordered_map<std::string, int32_t> g_spriteNameMap;
std::unordered_map<int32_t, CInstance*> g_ids;

// Renames a slot, or clears its name when given null. The index must already be inside the table.
// The name must not point into the slot's current string, which is freed before the new copy is
// made.
void SpriteName_Set(int32_t index, const char* name) {
  auto& slot = g_spriteNames[index];
  if (slot) {
    auto it = g_spriteNameMap.find(*slot);
    // Two slots may carry the same name while the map holds one index for it. The entry is erased
    // only if it belongs to this slot, so the other slot stays findable.
    if (it != g_spriteNameMap.end() && it->second == index) g_spriteNameMap.erase(it);
    slot.reset();
  }
  if (name != nullptr) {
    slot = std::make_unique<std::string>(name);
    // emplace does not replace an existing key, so the first slot registered under a name keeps
    // the lookup.
    g_spriteNameMap.emplace(*slot, index);
  }
  if (g_sprites[index]) g_sprites[index]->name = slot ? slot->c_str() : nullptr;
}

// Puts a sprite in a slot (growing the table), keeping the name it carries.
void SpriteSlot_Set(int32_t index, CSprite* sprite, bool owned) {
  if (index < 0) return;
  // The three vectors grow together so that one index is valid in all of them. Putting a sprite at
  // 5 in a table of 2 gives size 6, with slots 2 to 4 empty.
  if (static_cast<size_t>(index) >= g_sprites.size()) {
    g_sprites.resize(index + 1, nullptr);
    g_spriteOwned.resize(index + 1, false);
    g_spriteNames.resize(index + 1);
  }
  // Putting the same sprite back must not delete it, since it is stored again just below.
  if (g_spriteOwned[index] && g_sprites[index] != sprite) delete g_sprites[index];
  g_sprites[index] = sprite;
  g_spriteOwned[index] = owned;
  if (sprite) {
    sprite->index = index;
    // The sprite's name may point at this slot's own string, which SpriteName_Set frees first, so
    // it is copied beforehand.
    std::string keep = sprite->name ? sprite->name : "";
    SpriteName_Set(index, sprite->name ? keep.c_str() : nullptr);
  } else {
    SpriteName_Set(index, nullptr);
  }
}
}  // namespace bw::seams_instance_detail

namespace bw {
CollisionQueues g_collisionQueues;
CRoom* g_currentRoom = nullptr;
CInstance* g_skeletonBoundsInstance = nullptr;
}  // namespace bw

bool Collision_AllObjectsSwitch = false;

void Instance_QueueCollisionUpdate(CInstance* inst) {
  // An instance without an object can qualify only through its own solid flag.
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
  // The state is tested before the lines below reset it. An instance that was linked in both ways
  // and in the tree still adds just one to the counter.
  if (inst->bboxLink.Linked() || inst->collisionLink.Linked() ||
      inst->HasFlag(bw::INSTANCE_IN_COLLISION_TREE))
    ++bw::g_collisionQueues.removed;
  inst->bboxLink.Reset();
  inst->collisionLink.Reset();
  inst->instanceFlags &= ~bw::INSTANCE_IN_COLLISION_TREE;
}

// Computes no tree position: it counts the call and sets the flag that
// Instance_RemoveFromCollision later reads and clears.
bool Instance_UpdateCollisionTree(CInstance* inst, const float*) {
  ++bw::g_collisionQueues.treeUpdates;
  inst->instanceFlags |= bw::INSTANCE_IN_COLLISION_TREE;
  return true;
}

// The path records and the path table are in seams_instance_paths.cpp.

PhysicsBody* PhysicsWorld::CreateBody(PhysicsFixture* fixture, CInstance*, float ox, float oy) {
  ++bodiesCreated;
  auto* body = new PhysicsBody();
  // The body holds its own fixture record and not the caller's pointer.
  body->fixture = *fixture;
  body->offsetX = ox;
  body->offsetY = oy;
  return body;
}
void PhysicsWorld::DestroyBody(PhysicsBody*) { ++bodiesDestroyed; }
PhysicsFixture* PhysicsFixture_Create() { return new PhysicsFixture(); }
void PhysicsFixture_Delete(PhysicsFixture* fixture) { delete fixture; }

// Adding an id that is already present makes it refer to the new instance.
void InstanceIdMap_Add(int32_t id, CInstance* inst) { bw::seams_instance_detail::g_ids[id] = inst; }
CInstance* InstanceIdMap_Find(int32_t id) {
  auto& t = bw::seams_instance_detail::g_ids;
  auto it = t.find(id);
  return it == t.end() ? nullptr : it->second;
}
void InstanceIdMap_Remove(int32_t id) { bw::seams_instance_detail::g_ids.erase(id); }
namespace bw {
// Hands over every registered instance and leaves the map empty. The order is that of an unordered
// map, so callers cannot rely on it.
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

// The sign is tested before the cast, since a negative index would turn into a huge unsigned one.
// An empty slot gives null just as an index outside the table does.
CSprite* Sprite_Get(int32_t index) {
  auto& t = bw::seams_instance_detail::g_sprites;
  return index >= 0 && static_cast<size_t>(index) < t.size() ? t[index] : nullptr;
}
namespace bw {
// The slot is marked as not owned, so neither replacing nor clearing it deletes this sprite; it
// stays the caller's.
void SpriteTable_Put(int32_t index, CSprite* sprite) {
  seams_instance_detail::SpriteSlot_Set(index, sprite, false);
}
void SpriteTable_Clear() {
  using namespace seams_instance_detail;
  for (size_t i = 0; i < g_sprites.size(); ++i)
    if (g_spriteOwned[i]) delete g_sprites[i];
  g_sprites.clear();
  g_spriteOwned.clear();
  g_spriteNames.clear();
  g_spriteNameMap.clear();
}
}  // namespace bw

// Gives the box relative to the instance position. The right and bottom edges are inclusive
// pixels, so 1 is added: left 0, right 15, origin 8 and scale 2 give -16 to 16, which is 32 wide
// for 16 pixels. A negative scale swaps the two ends.
void CSprite::ComputeScaledBBox(float box[4], float xs, float ys) const {
  box[0] = static_cast<float>(bboxLeft - originX) * xs;
  box[1] = static_cast<float>(bboxTop - originY) * ys;
  box[2] = static_cast<float>(bboxRight + 1 - originX) * xs;
  box[3] = static_cast<float>(bboxBottom + 1 - originY) * ys;
}

// Pixel masks: a world point is taken back into the sprite's unscaled, unrotated frame and looked
// up in the shared mask; area tests sample the pixel centres of the overlap with the box.
namespace bw::seams_instance_detail {
bool MaskPixel(const CSprite* s, const CInstance* inst, float px, float py) {
  // Without a mask every point counts as solid, so the result rests on the box tests made by the
  // caller.
  if (s->mask.empty()) return true;
  float a = inst->angle * 3.14159274f / 180.0f;
  float c = std::cos(a), sn = std::sin(a);
  float dx = px - inst->x, dy = py - inst->y;
  // This is the inverse of the instance's rotation, with y pointing down. At 90 degrees the point
  // one above the instance (dx 0, dy -1) becomes lx 1, ly 0, one step along the sprite's own x
  // axis.
  float lx = dx * c - dy * sn, ly = dx * sn + dy * c;
  float mx = lx / inst->xscale + s->originX, my = ly / inst->yscale + s->originY;
  // floor is needed and not a plain cast: -0.5 must become -1 and be rejected, while truncation
  // would make it pixel 0.
  int ix = static_cast<int>(std::floor(mx)), iy = static_cast<int>(std::floor(my));
  if (ix < 0 || iy < 0 || ix >= s->width || iy >= s->height) return false;
  return s->mask[static_cast<size_t>(iy) * s->width + ix] != 0;
}

// Looks for one pixel centre in the overlap of the given area and the instance's box that passes
// both the shape test and the mask. It stops at the first hit. Areas that lie well apart give an
// empty range and false.
template <typename Inside>
bool SampleArea(const CSprite* s, const CInstance* inst, float l, float t, float r, float b,
                Inside inside) {
  l = std::max(l, inst->bboxLeft);
  t = std::max(t, inst->bboxTop);
  r = std::min(r, inst->bboxRight + 1);
  b = std::min(b, inst->bboxBottom + 1);
  // Rows start at the centre of the pixel that holds the edge, so a thin area is not skipped: from
  // 10.8 to 10.9 the centre 10.5 is still sampled.
  for (float py = std::floor(t) + 0.5f; py < b; py += 1.0f)
    for (float px = std::floor(l) + 0.5f; px < r; px += 1.0f)
      if (inside(px, py) && MaskPixel(s, inst, px, py)) return true;
  return false;
}
}  // namespace bw::seams_instance_detail

bool CSprite::MaskCollidesWithPoint(float, const CInstance* inst, float px, float py) const {
  return bw::seams_instance_detail::MaskPixel(this, inst, px, py);
}
bool CSprite::MaskCollidesWithRect(float, const CInstance* inst, float x1, float y1, float x2,
                                   float y2) const {
  // The corners may come in either order; SampleArea needs the smaller one first.
  return bw::seams_instance_detail::SampleArea(this, inst, std::min(x1, x2), std::min(y1, y2),
                                               std::max(x1, x2), std::max(y1, y2),
                                               [](float, float) { return true; });
}
bool CSprite::MaskCollidesWithEllipse(float, const CInstance* inst, float x1, float y1, float x2,
                                      float y2) const {
  // Corners (0,0) and (10,6) give centre (5,3) and radii 5 and 3. The centre (9.5,3.5) then scores
  // 0.81 + 0.03 and is inside, because the sum is at most 1.
  float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = std::fabs(x2 - x1) / 2,
        ry = std::fabs(y2 - y1) / 2;
  return bw::seams_instance_detail::SampleArea(
      this, inst, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
      [=](float px, float py) {
        float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
      });
}
bool CSprite::MaskCollidesWithLine(float, const CInstance* inst, float x1, float y1, float x2,
                                   float y2) const {
  float len = std::hypot(x2 - x1, y2 - y1);
  // Two steps per pixel of length plus one keep samples less than half a pixel apart: length 10
  // gives 21 steps. The extra step also keeps the divisor above zero when both ends are the same
  // point.
  int steps = static_cast<int>(len * 2) + 1;
  for (int i = 0; i <= steps; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(steps);
    if (bw::seams_instance_detail::MaskPixel(this, inst, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f))
      return true;
  }
  return false;
}
bool CSprite::MaskCollidesWithSprite(float, const CInstance* inst, const CSprite* other, float,
                                     const CInstance* otherInst) const {
  // The area is the other instance's box, which SampleArea clips to this one. A hit needs both
  // masks to be set at the same world point.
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
void Profiler_EndSection(int, int) { ++g_profilerSectionsTimed; }
}  // namespace bw

// ---- subsystem 4: a room's saved state and the clearing of its lists -----------------------

namespace bw::seams_instance_detail {

// Reads one number through the buffer's scratch value and accepts it as an integer or as a real.
// On failure *out is left alone.
bool GetRoomInt(IBuffer* buffer, int32_t* out) {
  RValue& v = buffer->m_Scratch;
  if (buffer->Read(buffer_s32, v) != 0) return false;
  if (v.Kind() == KIND_INT32) {
    *out = v.i32;
    return true;
  }
  if (v.Kind() != KIND_REAL) return false;
  *out = static_cast<int32_t>(v.real);
  return true;
}

int32_t CountList(const CInstance* first) {
  int32_t n = 0;
  for (const CInstance* i = first; i != nullptr; i = i->roomNext) ++n;
  return n;
}

void SaveList(IBuffer* buffer, CInstance* first) {
  // The count goes first because LoadList reads it to know how many records follow.
  bw::Buffer_WriteNumber(buffer, buffer_s32, CountList(first));
  for (CInstance* i = first; i != nullptr; i = i->roomNext) i->SaveState(buffer);
}

// Each record takes more than 4 bytes: a count beyond what is left is a damaged state.
bool LoadList(IBuffer* buffer, CInstance** head, bool addToObjectLists) {
  int32_t count = 0;
  if (!GetRoomInt(buffer, &count)) return false;
  // With 40 bytes left, a count of 11 is refused before any instance is created.
  if (count < 0 || count > (buffer->m_Size - buffer->m_Position) / 4) return false;
  // A count of zero leaves *head as it was, and a larger one overwrites it without releasing what
  // it pointed at, so the list must be empty beforehand.
  CInstance* prev = nullptr;
  for (int32_t n = 0; n < count; ++n) {
    auto* inst = new CInstance(0, 0, 0, -1, false);
    inst->LoadState(buffer, addToObjectLists);
    // Live instances are pinned for the collector until they are taken out of the game, as the
    // room's own instances are: nothing else refers to a loaded one.
    GlobalObjectContainer_Add(inst);
    inst->roomPrev = prev;
    if (prev == nullptr)
      *head = inst;
    else
      prev->roomNext = inst;
    prev = inst;
  }
  return true;
}

// Deleting here would leave the instance in the collector's tables and in whatever script
// variables still refer to it: it is handed to the collector, as a room's end does.
void ClearList(CInstance** head) {
  for (CInstance* i = *head; i != nullptr;) {
    // The next link is read first, since the calls below take the instance out of the room and may
    // change its links.
    CInstance* next = i->roomNext;
    RoomLayer_RemoveInstance(i);
    Instance_ReleaseToCollector(i);
    i = next;
  }
  *head = nullptr;
}

}  // namespace bw::seams_instance_detail

// The order is the format: four room settings, two numbers for each view, the active list, then
// the deactivated one. LoadState reads in the same order, so both must change together.
void CRoom::SaveState(IBuffer* buffer) {
  namespace d = bw::seams_instance_detail;
  bw::Buffer_WriteNumber(buffer, buffer_s32, width);
  bw::Buffer_WriteNumber(buffer, buffer_s32, height);
  bw::Buffer_WriteNumber(buffer, buffer_s32, persistent ? 1 : 0);
  bw::Buffer_WriteNumber(buffer, buffer_s32, viewsEnabled ? 1 : 0);
  for (const CRoomView& v : views) {
    bw::Buffer_WriteNumber(buffer, buffer_s32, v.visible ? 1 : 0);
    bw::Buffer_WriteNumber(buffer, buffer_s32, v.cameraId);
  }
  d::SaveList(buffer, firstActive);
  d::SaveList(buffer, firstDeactivated);
}

bool CRoom::LoadState(IBuffer* buffer, bool isCurrent) {
  namespace d = bw::seams_instance_detail;
  // The four settings are read into a local array, so a failure here leaves the room unchanged. A
  // failure further on returns with the earlier fields already replaced.
  int32_t flags[4];
  for (int32_t& f : flags)
    if (!d::GetRoomInt(buffer, &f)) return false;
  width = flags[0];
  height = flags[1];
  persistent = flags[2] != 0;
  viewsEnabled = flags[3] != 0;
  for (CRoomView& v : views) {
    int32_t visible = 0;
    if (!d::GetRoomInt(buffer, &visible) || !d::GetRoomInt(buffer, &v.cameraId)) return false;
    v.visible = visible != 0;
  }
  // Active instances enter the object lists only when this is the current room; deactivated ones
  // never do.
  if (!d::LoadList(buffer, &firstActive, isCurrent)) return false;
  if (!d::LoadList(buffer, &firstDeactivated, false)) return false;
  // Only active instances are counted, which is why ClearActiveInstances zeroes the count and
  // ClearDeactivatedInstances leaves it alone.
  instanceCount = d::CountList(firstActive);
  return true;
}

void CRoom::ClearActiveInstances() {
  bw::seams_instance_detail::ClearList(&firstActive);
  instanceCount = 0;
}

void CRoom::ClearDeactivatedInstances() { bw::seams_instance_detail::ClearList(&firstDeactivated); }

// Empties only this object's lists. Ancestors still list the same instances until they are cleared
// too.
void ObjectAsset::ClearInstanceLists() {
  instances.clear();
  instancesWithChildren.clear();
}

// ---- subsystem 3: the instance id counter ----------------------------------------------------
int32_t Instance_LastId = 100000;

// ---- subsystem 6: sprite records and the sprite table as the asset built-ins reach them ------
// Frames are kept as editable bitmaps with one texture each; masks are one shared pixel mask.

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/io/async_request.h"
#include "runner/io/file_sandbox.h"
#include "runner/builtins/data_structures_standin.h"
#include "runner/graphics/textures_standin.h"
#include "runner/value/gc.h"
#include "runner/value/object_container.h"

CSprite::CSprite() { separateMasks = true; }
// Passing null to SetNineSlice gives up the sprite's hold on its settings in the global container.
CSprite::~CSprite() {
  FreeFrames();
  SetNineSlice(nullptr);
}

void CSprite::FreeFrames() {
  // A texture of -1 stands for a frame without a bitmap and has nothing to free. frameCount is not
  // touched here, so callers set it afterwards.
  for (int32_t t : textures)
    if (t >= 0) GR_Texture_Free(t);
  textures.clear();
  for (CBitmap32* b : bitmaps) delete b;
  bitmaps.clear();
}

namespace bw::seams_instance_detail {

// Pixels matching the bottom-left pixel become transparent and the rest opaque; without
// keepAlpha the image's own alpha is dropped.
void PrepareFrame(CBitmap32& frame, bool removeBackground, bool keepAlpha) {
  // An empty frame has no bottom row to take the key colour from.
  if (frame.Empty()) return;
  // The key is read before the loop changes pixels, and alpha is left out of it. With key
  // 0x00FF00, pixel 0xFF00FF00 becomes 0x0000FF00, while 0x80123456 becomes 0xFF123456.
  const uint32_t key = frame.Row(frame.height - 1)[0] & 0x00FFFFFFu;
  for (uint32_t& p : frame.pixels) {
    if (removeBackground) p = (p & 0x00FFFFFFu) == key ? (p & 0x00FFFFFFu) : (p | 0xFF000000u);
    else if (!keepAlpha) p |= 0xFF000000u;
  }
}

// Inclusive box of the pixels whose alpha is above the tolerance, over every frame; false when
// there is none.
bool OpaqueBounds(const CSprite* s, uint32_t alphaTolerance, float box[4]) {
  // r stays -1 unless a pixel qualifies, which marks the empty case. The caller's box is written
  // only after that test, so ComputeMasks can keep its default.
  int32_t l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
  for (const CBitmap32* bmp : s->bitmaps) {
    if (bmp == nullptr) continue;
    for (int32_t y = 0; y < bmp->height; ++y)
      for (int32_t x = 0; x < bmp->width; ++x)
        if ((bmp->Row(y)[x] >> 24) > alphaTolerance) {
          l = std::min(l, x);
          r = std::max(r, x);
          t = std::min(t, y);
          b = std::max(b, y);
        }
  }
  if (r < 0) return false;
  box[0] = static_cast<float>(l);
  box[1] = static_cast<float>(t);
  box[2] = static_cast<float>(r);
  box[3] = static_cast<float>(b);
  return true;
}

void RebuildTextures(CSprite* s) {
  for (int32_t t : s->textures)
    if (t >= 0) GR_Texture_Free(t);
  s->textures.clear();
  // textures and bitmaps stay parallel by index, so a missing bitmap still takes a place, with -1.
  for (const CBitmap32* b : s->bitmaps) s->textures.push_back(b ? GR_Texture_CreateFromBitmap(*b) : -1);
}

// The whole image file, from the save area first, then the game's own files.
enum class ImageRead { Ok, Missing, Undecodable };
ImageRead ReadImage(const char* name, CBitmap32* out) {
  if (name == nullptr || *name == '\0') return ImageRead::Missing;
  int32_t size = 0;
  uint8_t* data = nullptr;
  if (LoadSave_SaveFileExists(name)) data = LoadSave_ReadSaveFile(name, &size);
  else if (LoadSave_BundleFileExists(name)) data = LoadSave_ReadBundleFile(name, &size);
  else return ImageRead::Missing;
  // A file that exists but is empty or cannot be read counts as Undecodable, not as Missing.
  // Sprite_AddFromFileExt reports the two with different status values.
  const bool ok = data != nullptr && size > 0 && Image_Decode(data, static_cast<size_t>(size), out);
  std::free(data);
  return ok ? ImageRead::Ok : ImageRead::Undecodable;
}
bool ReadImageFile(const char* name, CBitmap32* out) { return ReadImage(name, out) == ImageRead::Ok; }

bool IsWebAddress(const char* name) {
  return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

// Adds the sprite at the end of the table, which then owns it, and returns its index. Freed slots
// in the middle are not reused.
int32_t AppendSlot(CSprite* sprite, bool registerName) {
  const int32_t index = static_cast<int32_t>(g_sprites.size());
  char text[256];
  std::snprintf(text, sizeof text, "__newsprite%d", index);
  // The slot has to exist before it can be named, because SpriteName_Set indexes the name vector
  // without growing it.
  SpriteSlot_Set(index, sprite, true);
  if (registerName) SpriteName_Set(index, text);
  return index;
}

// A slot appended for a load that failed goes again.
void DropLastSlot(int32_t index) {
  // Only the last slot can be taken away, as removing another would shift the indices of the
  // sprites after it.
  if (index + 1 != static_cast<int32_t>(g_sprites.size())) return;
  // Clearing the slot first deletes an owned sprite and removes its name from the map; popping
  // alone would do neither.
  SpriteSlot_Set(index, nullptr, false);
  g_sprites.pop_back();
  g_spriteOwned.pop_back();
  g_spriteNames.pop_back();
}

}  // namespace bw::seams_instance_detail

namespace sid = bw::seams_instance_detail;

void CSprite::LoadFromBitmap(const CBitmap32& bitmap, int32_t frames, bool removeBackground,
                             bool /*smooth*/, int32_t xOrigin, int32_t yOrigin, bool keepAlpha) {
  FreeFrames();
  const int32_t n = frames > 0 ? frames : 1;
  // The image is a horizontal strip of equal frames. The division drops the remainder: 100 pixels
  // in 3 frames give 33 each, and the last column is unused.
  const int32_t fw = bitmap.width / n;
  kind = 0;
  width = fw;
  height = bitmap.height;
  originX = xOrigin;
  originY = yOrigin;
  frameCount = n;
  for (int32_t i = 0; i < n; ++i) {
    auto* frame = new CBitmap32(bitmap.Crop(i * fw, 0, fw, bitmap.height));
    sid::PrepareFrame(*frame, removeBackground, keepAlpha);
    bitmaps.push_back(frame);
  }
  sid::RebuildTextures(this);
  // Together these two flags let the sprite pass the destination checks in AddFromSprite and
  // SetAlphaFromSprite.
  duplicated = true;
  fromGameData = false;
  const float rect[4] = {bboxLeft, bboxTop, bboxRight, bboxBottom};
  // A sprite with collisionKind 1 gets a precise mask from the new pixels, and others get a plain
  // rectangle. The old box is used only in mode 2.
  ComputeMasks(separateMasks, bboxMode, rect, collisionKind == 1 ? 0 : 1, 0);
}

void CSprite::AddFrameFromBitmap(const CBitmap32& bitmap, bool removeBackground, bool,
                                 bool keepAlpha) {
  if (frameCount <= 0 || bitmaps.empty()) {
    width = bitmap.width;
    height = bitmap.height;
    // A count without bitmaps is reset, so that it matches the list once the new frame has been
    // added.
    if (bitmaps.empty()) frameCount = 0;
  }
  // Only the first frame sets the sprite's size; later ones are scaled to it.
  auto* frame = new CBitmap32(bitmap.Resized(width, height));
  sid::PrepareFrame(*frame, removeBackground, keepAlpha);
  bitmaps.push_back(frame);
  textures.push_back(GR_Texture_CreateFromBitmap(*frame));
  ++frameCount;
  const float rect[4] = {bboxLeft, bboxTop, bboxRight, bboxBottom};
  ComputeMasks(separateMasks, bboxMode, rect, collisionKind == 1 ? 0 : 1, 0);
}

CBitmap32* CSprite::GetFrameBitmap(int32_t frame) const {
  if (kind != 0 || frame < 0 || static_cast<size_t>(frame) >= bitmaps.size() || !bitmaps[frame])
    return nullptr;
  // The caller gets its own copy and must delete it; changing it does not affect the sprite.
  return new CBitmap32(*bitmaps[frame]);
}

bool CSprite::Assign(const CSprite* source) {
  if (source == nullptr || source->kind != 0) return false;
  // Without this test FreeFrames would delete the very frames that are about to be copied.
  if (source == this) return true;
  FreeFrames();
  width = source->width;
  height = source->height;
  bboxLeft = source->bboxLeft;
  bboxTop = source->bboxTop;
  bboxRight = source->bboxRight;
  bboxBottom = source->bboxBottom;
  bboxMode = source->bboxMode;
  collisionKind = source->collisionKind;
  maskKind = source->maskKind;
  originX = source->originX;
  originY = source->originY;
  frameCount = source->frameCount;
  mask = source->mask;
  // Bitmaps are copied one by one, so each sprite can free or edit its own. The slot's index and
  // name are not taken from the source.
  for (const CBitmap32* b : source->bitmaps) bitmaps.push_back(b ? new CBitmap32(*b) : nullptr);
  sid::RebuildTextures(this);
  duplicated = true;
  fromGameData = false;
  if (source->nineSliceData) {
    // A separate settings object is made, so editing the copy's margins leaves the source alone.
    auto* copy = new CNineSliceData();
    const CNineSliceData* from = source->nineSliceData;
    copy->left = from->left;
    copy->top = from->top;
    copy->right = from->right;
    copy->bottom = from->bottom;
    copy->enabled = from->enabled;
    std::copy(std::begin(from->tileModes), std::end(from->tileModes), copy->tileModes);
    SetNineSlice(copy);
  }
  return true;
}

void CSprite::AddFromSprite(const CSprite* source) {
  if (source == nullptr) return;
  if (frameCount <= 0) {
    width = source->width;
    height = source->height;
  }
  if (fromGameData && !duplicated) {
    Runtime_ReportError(
        "sprite_merge() requires the destination sprite to have been either duplicated or loaded "
        "dynamically");
    return;
  }
  // The count is fixed before the loop. When a sprite is merged into itself the list grows while
  // it is read, and a live size would never be reached.
  const size_t sourceFrames = source->bitmaps.size();
  for (size_t j = 0; j < sourceFrames; ++j) {
    const CBitmap32* b = source->bitmaps[j];
    // A missing source frame still adds a frame of its own, so the frames after it keep their
    // order.
    auto* frame = b ? new CBitmap32(b->Resized(width, height)) : new CBitmap32(width, height);
    bitmaps.push_back(frame);
    textures.push_back(GR_Texture_CreateFromBitmap(*frame));
  }
  frameCount = static_cast<int32_t>(bitmaps.size());
  // In mode 0 the box follows the opaque pixels, which may now reach further. If no frame has one,
  // the old box stays.
  if (bboxMode == 0) {
    float box[4];
    if (sid::OpaqueBounds(this, 0, box)) SetBBox(box);
  }
}

void CSprite::SetBBox(const float rect[4]) {
  bboxLeft = rect[0];
  bboxTop = rect[1];
  bboxRight = rect[2];
  bboxBottom = rect[3];
}

void CSprite::SetBBoxMode(int32_t mode) { bboxMode = mode; }

// The box follows the image in full-image mode; the other modes keep what was set or computed.
void CSprite::RefreshBounds() {
  if (bboxMode == 1) {
    // Edges are inclusive, so a width of 32 gives 0 to 31.
    const float full[4] = {0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)};
    SetBBox(full);
  }
}

// kind: 0 precise, 1 rectangle, 2 ellipse, 3 diamond, 4 skeleton. The mask is built over the
// first frame (masks are shared between frames in this record).
void CSprite::ComputeMasks(bool separate, int32_t mode, const float rect[4], int32_t kindArg,
                           uint32_t tolerance) {
  separateMasks = separate;
  bboxMode = mode;
  // The whole image is the starting box. Mode 2 replaces it with rect; mode 0 shrinks it to the
  // opaque pixels, or leaves it when there are none.
  float box[4] = {0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)};
  if (mode == 2) std::copy(rect, rect + 4, box);
  else if (mode == 0) sid::OpaqueBounds(this, tolerance >> 24, box);
  SetBBox(box);
  mask.clear();
  // Rectangles store 0 and skeletons 3, and neither gets a mask. Every other kind stores 1, and
  // its exact shape survives only in the mask's pixels.
  collisionKind = kindArg == 1 ? 0 : kindArg == 4 ? 3 : 1;
  if (collisionKind != 1 || width <= 0 || height <= 0) return;
  mask.assign(static_cast<size_t>(width) * height, 0);
  const CBitmap32* first = bitmaps.empty() ? nullptr : bitmaps[0];
  const float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
  // The 1 accounts for inclusive edges: a box from 0 to 9 has centre 4.5 and radius 5.
  const float rx = (box[2] - box[0] + 1) / 2, ry = (box[3] - box[1] + 1) / 2;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      if (x < box[0] || x > box[2] || y < box[1] || y > box[3]) continue;
      // The two halves cancel, leaving the distance between pixel index and centre. For a box from
      // 0 to 9, pixel 0 gives -0.9 and pixel 9 gives 0.9. The corner pixel scores 1.62 as an
      // ellipse and falls outside.
      const float dx = (x + 0.5f - cx - 0.5f) / rx, dy = (y + 0.5f - cy - 0.5f) / ry;
      bool in = true;
      // The tolerance sits in the top byte, so 0x80000000 means alpha must be above 128. Without a
      // first frame every pixel in the box is set.
      if (kindArg == 0) in = !first || (first->Row(y)[x] >> 24) > (tolerance >> 24);
      else if (kindArg == 2) in = dx * dx + dy * dy <= 1.0f;
      else if (kindArg == 3) in = std::fabs(dx) + std::fabs(dy) <= 1.0f;
      mask[static_cast<size_t>(y) * width + x] = in ? 1 : 0;
    }
}

void CSprite::SetAlphaFromSprite(const CSprite* source) {
  if (source == nullptr || source->frameCount <= 0) return;
  if (fromGameData && !duplicated) {
    Runtime_ReportError(
        "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
    return;
  }
  if (source->fromGameData && !source->duplicated) {
    Runtime_ReportError(
        "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
    return;
  }
  if (source->bitmaps.empty()) return;
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    CBitmap32* dst = bitmaps[i];
    // Source frames repeat when there are fewer of them: five frames against two use 0, 1, 0, 1,
    // 0.
    const CBitmap32* src = source->bitmaps[i % source->bitmaps.size()];
    if (dst == nullptr || src == nullptr) continue;
    // Only the shared top-left area is changed; pixels beyond it keep their alpha.
    const int32_t h = std::min(dst->height, src->height), w = std::min(dst->width, src->width);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t s = src->Row(y)[x];
        const uint32_t bright = ((s & 0xFF) + ((s >> 8) & 0xFF) + ((s >> 16) & 0xFF)) / 3;
        uint32_t& p = dst->Row(y)[x];
        // Alpha can only go down. Channels 255, 128 and 0 average to 127, so an alpha of 255
        // becomes 127 while one of 50 stays 50.
        p = (p & 0x00FFFFFFu) | (std::min(p >> 24, bright) << 24);
      }
  }
  // The textures were made from the old pixels, so they have to be made again.
  sid::RebuildTextures(this);
}

// The settings stay alive through the global object container while a sprite holds them.
void CSprite::SetNineSlice(CNineSliceData* settings) {
  // Setting the same object again must not remove it from the container and add it back, because
  // it would lose this hold in between.
  if (settings == nineSliceData) return;
  if (nineSliceData) GlobalObjectContainer_Remove(nineSliceData);
  nineSliceData = settings;
  if (settings) GlobalObjectContainer_Add(settings);
  nineSlice = settings != nullptr && settings->enabled;
}

int32_t CSprite::GetFrameTexture(int32_t frame) const {
  if (kind == 1 || kind == 3 || frameCount <= 0 || textures.empty()) return -1;
  int32_t f = frame % frameCount;
  // The remainder of a negative number is negative in C++: with 4 frames, -1 becomes 3, while 5
  // wraps to 1.
  if (f < 0) f += frameCount;
  return static_cast<size_t>(f) < textures.size() ? textures[f] : -1;
}

bool Sprite_Exists(int32_t index) { return Sprite_Get(index) != nullptr; }

const char* Sprite_GetName(int32_t index) {
  const CSprite* s = Sprite_Get(index);
  return s && s->name ? s->name : "<undefined>";
}

int32_t Sprite_FindByName(const char* name) {
  if (name == nullptr) return -1;
  auto it = sid::g_spriteNameMap.find(name);
  return it == sid::g_spriteNameMap.end() ? -1 : it->second;
}

// Appends to the caller's vector without clearing it, in ascending order and skipping empty slots.
void Sprite_ListIds(std::vector<int32_t>* out) {
  for (size_t i = 0; i < sid::g_sprites.size(); ++i)
    if (sid::g_sprites[i]) out->push_back(static_cast<int32_t>(i));
}

int32_t Sprite_AddNew() { return sid::AppendSlot(new CSprite(), true); }

int32_t Sprite_AddFromFile(const char* name, int32_t frames, bool removeBackground, bool smooth,
                           int32_t xOrigin, int32_t yOrigin) {
  if (name == nullptr) return -1;
  CBitmap32 image;
  // The image is decoded before a sprite is made, so a failed load leaves the table unchanged.
  if (!sid::ReadImageFile(name, &image)) return -1;
  auto* sprite = new CSprite();
  sprite->LoadFromBitmap(image, frames, removeBackground, smooth, xOrigin, yOrigin,
                         !removeBackground);
  return sid::AppendSlot(sprite, true);
}

// Local files load at once; the image-loaded event (asynchronous subtype 60) follows on the next
// pass of the request list: "status" 0 on success, -3 for a file in neither area, -4 for one that
// cannot be decoded.
int32_t Sprite_AddFromFileExt(const char* name, int32_t frames, int32_t xOrigin, int32_t yOrigin,
                              bool) {
  // A null name returns without an event; every other outcome, including failure, posts one.
  if (name == nullptr) return -1;
  CBitmap32 image;
  // No HTTP client exists in this tree yet, so a web address fails like a file that is missing.
  const sid::ImageRead read =
      sid::IsWebAddress(name) ? sid::ImageRead::Missing : sid::ReadImage(name, &image);
  int32_t index = -1;
  if (read == sid::ImageRead::Ok) {
    auto* sprite = new CSprite();
    sprite->LoadFromBitmap(image, frames, false, false, xOrigin, yOrigin, true);
    index = sid::AppendSlot(sprite, true);
  }
  const double status =
      read == sid::ImageRead::Ok ? 0.0 : read == sid::ImageRead::Missing ? -3.0 : -4.0;
  // Each of the four entries is a key, a number and a string, and null marks a numeric one. On
  // failure "id" is -1, the same as the returned index.
  const int32_t map = DsMap_CreateFromTriples(4, "filename", 0.0, name, "id",
                                              static_cast<double>(index), nullptr, "http_status",
                                              0.0, nullptr, "status", status, nullptr);
  Async_PostEvent(map, 60);
  return index;
}

bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool removeBackground,
                    bool smooth, int32_t xOrigin, int32_t yOrigin) {
  if (index < 0 || static_cast<size_t>(index) >= sid::g_sprites.size() || name == nullptr)
    return false;
  CBitmap32 image;
  // A file that cannot be read leaves the current sprite as it was.
  if (!sid::ReadImageFile(name, &image)) return false;
  CSprite* sprite = sid::g_sprites[index];
  // An empty slot inside the table is filled with a new sprite. An occupied one keeps its CSprite
  // object, so pointers to it stay valid and only the contents change.
  if (sprite == nullptr) {
    sprite = new CSprite();
    // The name is copied out first, because storing a sprite that has no name clears the slot's
    // name.
    std::string keep = sid::g_spriteNames[index] ? *sid::g_spriteNames[index] : "";
    sid::SpriteSlot_Set(index, sprite, true);
    char text[256];
    std::snprintf(text, sizeof text, "__newsprite%d", index);
    sid::SpriteName_Set(index, keep.empty() ? text : keep.c_str());
  }
  sprite->LoadFromBitmap(image, frames, removeBackground, smooth, xOrigin, yOrigin,
                         !removeBackground);
  return true;
}

int32_t Sprite_Duplicate(int32_t index) {
  const CSprite* source = Sprite_Get(index);
  if (source == nullptr) return -1;
  auto* copy = new CSprite();
  copy->Assign(source);
  // The copy gets a generated name of its own, as Assign does not carry the source's over.
  return sid::AppendSlot(copy, true);
}

bool Sprite_Delete(int32_t index) {
  if (Sprite_Get(index) == nullptr) return false;
  // The slot is emptied but kept, so the indices of other sprites do not move.
  sid::SpriteSlot_Set(index, nullptr, false);
  return true;
}

namespace bw {
int32_t SpriteTable_Size() { return static_cast<int32_t>(sid::g_sprites.size()); }
// The pointer goes stale when the table grows, so it should be fetched again after sprites are
// added.
void* const* SpriteTable_Slots() {
  return reinterpret_cast<void* const*>(sid::g_sprites.data());
}
}  // namespace bw

// ---- nine-slice settings (owner: sprites) -----------------------------------------------------
// Six properties through native accessors; a plain member access passes the index INT32_MIN.

#include "runner/value/array_access.h"
#include "runner/value/entry_points.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/script_array.h"

namespace bw::nine_slice_detail {

VxObjectBase* g_prototype = nullptr;

// The cast is unchecked, so these accessors may run only on nine-slice objects.
CNineSliceData* Self(CInstance* self) { return static_cast<CNineSliceData*>(bw::AsObject(self)); }
int32_t IndexArg(RValue* v) { return v ? static_cast<int32_t>(v->i64) : INT32_MIN; }

RValue& Real(RValue& result, double value) {
  // The old content is released before it is overwritten, or a reference it held would be lost.
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, value);
  return result;
}

template <int32_t CNineSliceData::*Field>
RValue& GetMargin(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  // A margin is a single number, so an access with an index leaves the result untouched.
  if (argc > 0 && IndexArg(args[0]) != INT32_MIN) return result;
  return Real(result, Self(self)->*Field);
}
template <int32_t CNineSliceData::*Field>
RValue& SetMargin(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  // Setters receive the value first and the index second, while getters receive the index first.
  if (argc < 1 || (argc > 1 && IndexArg(args[1]) != INT32_MIN)) return result;
  Self(self)->*Field = RValue_ToInt32(args[0]);
  Self(self)->cacheDirty = true;
  return result;
}
RValue& GetEnabled(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc > 0 && IndexArg(args[0]) != INT32_MIN) return result;
  return Real(result, Self(self)->enabled ? 1.0 : 0.0);
}
RValue& SetEnabled(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc < 1 || (argc > 1 && IndexArg(args[1]) != INT32_MIN)) return result;
  CNineSliceData* n = Self(self);
  n->enabled = RValue_ToBool(args[0]);
  // Sprites holding these settings keep their enabled flag in step.
  for (CSprite* s : seams_instance_detail::g_sprites)
    if (s != nullptr && s->nineSliceData == n) s->nineSlice = n->enabled;
  return result;
}
RValue& GetTileMode(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  const int32_t index = argc > 0 ? IndexArg(args[0]) : INT32_MIN;
  CNineSliceData* n = Self(self);
  if (index == INT32_MIN) {
    // Reading without an index builds a new array of five, so changing its elements does not
    // change the settings.
    ScriptArray* array = ScriptArray_Create();
    bw::ScriptArrayResize(array, 5);
    for (int i = 0; i < 5; ++i) RValue_InitReal(&array->elements[i], n->tileModes[i]);
    RValue_ReleaseIfRef(&result);
    result.arr = array;
    result.kind = KIND_ARRAY;
    result.flags = 0;
    return result;
  }
  if (index >= 0 && index < 5) return Real(result, n->tileModes[index]);
  return result;
}
RValue& SetTileMode(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc < 1) return result;
  const int32_t index = argc > 1 ? IndexArg(args[1]) : INT32_MIN;
  CNineSliceData* n = Self(self);
  if (index == INT32_MIN) {
    const RValue* v = args[0];
    // A whole assignment needs an array of at least five elements. A shorter one changes nothing,
    // and elements past the fifth are ignored.
    if (v->Kind() != KIND_ARRAY || v->arr == nullptr || v->arr->length < 5) return result;
    for (int i = 0; i < 5; ++i) n->tileModes[i] = RValue_ToInt32(&v->arr->elements[i]);
  } else if (index >= 0 && index < 5) {
    n->tileModes[index] = RValue_ToInt32(args[0]);
  } else {
    // Leaving here skips the dirty mark, since a bad index has changed nothing.
    return result;
  }
  n->cacheDirty = true;
  return result;
}

// Each row gives the name, the getter and the setter. The constructor passes the number of rows as
// a literal 6, which must follow any change here.
const NativeAccessorEntry kAccessors[] = {
    {"left", GetMargin<&CNineSliceData::left>, SetMargin<&CNineSliceData::left>},
    {"top", GetMargin<&CNineSliceData::top>, SetMargin<&CNineSliceData::top>},
    {"right", GetMargin<&CNineSliceData::right>, SetMargin<&CNineSliceData::right>},
    {"bottom", GetMargin<&CNineSliceData::bottom>, SetMargin<&CNineSliceData::bottom>},
    {"enabled", GetEnabled, SetEnabled},
    {"tilemode", GetTileMode, SetTileMode},
};

}  // namespace bw::nine_slice_detail

CNineSliceData::CNineSliceData() : VxObjectBase(0, KIND_UNSET) {
  objectKind = OBJECT_KIND_NINESLICE;
  RegisterWithCollector();
  InitNativeClass(&bw::nine_slice_detail::g_prototype, "NineSlice", "NineSlicePrototype",
                  bw::nine_slice_detail::kAccessors, 6);
}

// Deletes the object itself, so nothing may touch it afterwards. ReleaseDeferred differs only in
// passing its list on to ReleaseSlots.
void CNineSliceData::ReleaseAndDelete(bool keepMap) {
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void CNineSliceData::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

namespace bw {
// Test support: the shared prototype belongs to the global object container of its time.
void NineSlice_ForgetPrototype() { nine_slice_detail::g_prototype = nullptr; }
}  // namespace bw
