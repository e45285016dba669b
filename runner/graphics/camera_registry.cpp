// The camera registry: slots, ids, the default, active and fallback cameras, the view table, and
// the cameras' life across game data loads, room starts and room ends.

#include "runner/graphics/camera_registry.h"
#include "runner/value/heap/gc.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "runner/base/instance.h"
#include "runner/graphics/camera_registry_slots.h"
#include "runner/base/room.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/memory/record_pool.h"

namespace bw {
int32_t DefaultCameraId = -1;
}

namespace bw::graphics {
namespace {

// Every room asset's view has a camera id, so a large game holds tens of thousands of cameras:
// they come from one pool, not one heap block each.
RecordPool<ViewCamera>& Pool() {
  static RecordPool<ViewCamera> pool;
  return pool;
}

// The cameras of one room asset's view list, taken at load as a run of ids with no slot each:
// a large game has tens of thousands of rooms and asks for the cameras of few. The list lies in
// the game data image (a u32 count, then u32 offsets of view records); bit i of `mask` is set
// when entry i names a record, and the run's ids go to those entries in order. The first time
// any id of the run is asked about, the run's slots are written as the load would have written
// them, and from then on the slots answer.
struct ViewRun {
  int32_t first = 0;
  uint8_t count = 0;
  uint8_t mask = 0;
  bool written = false;
  const uint8_t* list = nullptr;
};

// The slots by id, in pages made when a slot in them is first written: the ids of a large game's
// room asset views come in runs that hold no slot until asked about, and the first camera a room
// start makes takes the id after all of them. In one block, the slots of every id below it were
// made and zeroed then: 1.3 MB of fresh memory on a file of 20,000 rooms, for one camera. A page
// not made holds only empty slots.
class SlotTable {
 public:
  // Ids below this may hold a slot; none at or past it does.
  size_t size() const { return size_; }
  // The slot of an id, or null when it lies past the slots or in a page not made (empty).
  Slot* Find(size_t id) {
    if (id >= size_) return nullptr;
    const size_t page = id / kPageSlots;
    return pages_[page] ? &pages_[page][id % kPageSlots] : nullptr;
  }
  // The slot of an id, made (empty) with its page when there is none; the slots reach past it.
  Slot& Make(size_t id) {
    const size_t page = id / kPageSlots;
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (!pages_[page]) pages_[page] = std::make_unique<Slot[]>(kPageSlots);
    size_ = std::max(size_, id + 1);
    return pages_[page][id % kPageSlots];
  }
  // Room for the pages of `more` ids past the slots, made when written.
  void Reserve(size_t more) { pages_.reserve((size_ + more) / kPageSlots + 1); }
  // Calls f(id, slot) for every slot made below `end`, in id order.
  template <class F>
  void ForEach(size_t end, F f) {
    end = std::min(end, size_);
    for (size_t page = 0; page * kPageSlots < end; ++page) {
      if (!pages_[page]) continue;
      const size_t last = std::min(end, (page + 1) * kPageSlots);
      for (size_t id = page * kPageSlots; id < last; ++id) f(id, pages_[page][id % kPageSlots]);
    }
  }
  // No slot but an empty one for id 0.
  void Reset() {
    pages_.clear();
    size_ = 0;
    Make(0);
  }

 private:
  static constexpr size_t kPageSlots = 512;
  std::vector<std::unique_ptr<Slot[]>> pages_;
  size_t size_ = 0;
};

struct Registry {
  Registry() { slots.Reset(); }
  ViewCamera* active = nullptr;
  CInstance* scriptInstance = nullptr;
  // The table's capacity, which doubles when full. The slots are made up to the last one used,
  // never more: every id past them within the capacity is empty, so a doubling is only counting.
  SlotTable slots;
  size_t capacity = 1;
  ViewCamera* viewTable[9] = {};
  int32_t startIndex = 0;
  int32_t lastFound = -1;
  ViewCamera* fallback = nullptr;
  // Every slot from the start index below searchFrom holds a camera, and none from top up: the
  // free-slot search and the room end's sweep skip what they need not look at.
  int32_t searchFrom = 0;
  int32_t top = 0;
  // The runs of view cameras by first id, and the image their lists lie in. An id of a run not
  // written yet may lie past the slots or in slots that read empty: every read of a slot that
  // may be one goes through WriteRunHolding first.
  std::vector<ViewRun> runs;
  const uint8_t* runImage = nullptr;
  size_t runsNotWritten = 0;
};

Registry& R() {
  static Registry registry;
  return registry;
}

Slot& SlotFor(Registry& r, int32_t id);

// Writes the slots of the run holding an id, when it is one not written yet.
void WriteRunHolding(Registry& r, int32_t id) {
  if (r.runsNotWritten == 0 || id < r.runs.front().first) return;
  auto after = std::upper_bound(r.runs.begin(), r.runs.end(), id,
                                [](int32_t v, const ViewRun& run) { return v < run.first; });
  ViewRun& run = *(after - 1);
  if (run.written || id >= run.first + run.count) return;
  run.written = true;
  --r.runsNotWritten;
  int32_t next = run.first;
  for (uint32_t i = 0; i < 8; ++i) {
    if ((run.mask & (1u << i)) == 0) continue;
    uint32_t at;
    std::memcpy(&at, run.list + 4 + 4 * i, 4);
    SlotFor(r, next++).SetView(r.runImage + at);
  }
}

// The runs go with the image their lists lie in; their ids not written then name no camera.
void DropRuns(Registry& r) {
  r.runs.clear();
  r.runImage = nullptr;
  r.runsNotWritten = 0;
}

}  // namespace

Slot* SlotAt(int32_t id) {
  Registry& r = R();
  if (id < 0 || static_cast<size_t>(id) >= r.capacity) return nullptr;
  WriteRunHolding(r, id);
  return r.slots.Find(static_cast<size_t>(id));
}

namespace {

// The view record's fields (room_record.h): rectangle at 4, borders at 36, speeds at 44, the
// followed object at 52, all whole numbers.
int32_t ViewField(const uint8_t* view, uint32_t at) {
  int32_t v;
  std::memcpy(&v, view + at, 4);
  return v;
}

}  // namespace

void MakeFromPending(ViewCamera* c, const Slot& s, int32_t id) {
  const uint8_t* v = s.View();
  const auto x = static_cast<float>(ViewField(v, 4));
  const auto y = static_cast<float>(ViewField(v, 8));
  const auto w = static_cast<float>(ViewField(v, 12));
  const auto h = static_cast<float>(ViewField(v, 16));
  c->id = id;
  c->viewX = x;
  c->viewY = y;
  c->viewW = w;
  c->viewH = h;
  c->speedX = static_cast<float>(ViewField(v, 44));
  c->speedY = static_cast<float>(ViewField(v, 48));
  c->borderX = static_cast<float>(ViewField(v, 36));
  c->borderY = static_cast<float>(ViewField(v, 40));
  c->angle = 0;
  c->target = ViewField(v, 52);
  c->BuildOrtho(x + w / 2, y + h / 2);
}

void FreeCamera(ViewCamera* camera) { Pool().Drop(camera); }

namespace {

// The capacity becomes `capacity`; no slot is made for it.
void Grow(size_t capacity) { R().capacity = capacity; }

// The slot of an id within the capacity, made (empty) with its page when there is none. A made
// slot never moves.
Slot& SlotFor(Registry& r, int32_t id) { return r.slots.Make(static_cast<size_t>(id)); }
Slot& SlotFor(int32_t id) { return SlotFor(R(), id); }

// The first free slot from the start index, the capacity doubled when there is none.
int32_t FreeSlot(Registry& r) {
  const auto capacity = static_cast<int32_t>(r.capacity);
  int32_t i = std::max(r.startIndex, r.searchFrom);
  auto taken = [&](int32_t id) {
    WriteRunHolding(r, id);
    const Slot* slot = r.slots.Find(static_cast<size_t>(id));
    return slot != nullptr && !slot->Empty();
  };
  while (i < std::min(r.top, capacity) && taken(i)) ++i;
  if (i >= capacity) {
    i = capacity;
    r.capacity *= 2;
  }
  SlotFor(r, i);
  r.searchFrom = i + 1;
  r.top = std::max(r.top, i + 1);
  r.lastFound = i;
  return i;
}
int32_t FreeSlot() { return FreeSlot(R()); }

ViewCamera* Materialise(Slot& slot, int32_t id) {
  ViewCamera* camera = Pool().Make();
  MakeFromPending(camera, slot, id);
  slot.SetCamera(camera);
  return camera;
}

}  // namespace
}  // namespace bw::graphics

namespace bw {

namespace crd = graphics;

ViewCamera* CameraRegistry::MakeCamera() { return crd::Pool().Make(); }

ViewCamera* CameraRegistry::CreateCamera() {
  ViewCamera* camera = crd::Pool().Make();
  const int32_t id = crd::FreeSlot();
  camera->id = id;
  crd::SlotFor(id).SetCamera(camera);
  return camera;
}

void CameraRegistry::InsertCamera(ViewCamera* camera, int32_t index) {
  crd::Registry& r = crd::R();
  if (index == -1) {
    index = crd::FreeSlot();
  } else if (index < 0) {
    crd::FreeCamera(camera);
    return;
  } else {
    if (static_cast<size_t>(index) >= r.capacity) {
      size_t capacity = 2 * r.capacity;
      if (capacity <= static_cast<size_t>(index)) capacity = static_cast<size_t>(index) + 16;
      crd::Grow(capacity);
    }
    crd::WriteRunHolding(r, index);
    if (!crd::SlotFor(index).Empty()) DestroyCamera(index);
    r.top = std::max(r.top, index + 1);
  }
  camera->id = index;
  crd::SlotFor(index).SetCamera(camera);
}

// An id is its slot, so the slot answers at once; the cache of the camera found last is kept as
// the slot search would keep it, since the game data load takes its start index from it.
ViewCamera* CameraRegistry::GetCamera(int32_t id) {
  crd::Slot* slot = crd::SlotAt(id);
  if (slot == nullptr || slot->Empty()) return nullptr;
  crd::Registry& r = crd::R();
  ViewCamera* camera = slot->Camera();
  if (camera == nullptr) camera = crd::Materialise(*slot, id);
  if (r.lastFound != id && std::find(std::begin(r.viewTable), std::end(r.viewTable), camera) ==
                               std::end(r.viewTable))
    r.lastFound = id;
  return camera;
}

int32_t CameraRegistry::FindSlot(int32_t id) {
  const crd::Slot* slot = crd::SlotAt(id);
  if (slot == nullptr || slot->Empty()) return -1;
  crd::R().lastFound = id;
  return id;
}

void CameraRegistry::DestroyCamera(int32_t id) {
  crd::Slot* slot = crd::SlotAt(id);
  if (slot == nullptr || slot->Empty()) return;
  crd::Registry& r = crd::R();
  ViewCamera* camera = slot->Camera();
  if (camera != nullptr) {
    if (r.active == camera) r.active = nullptr;
    if (r.fallback == camera) r.fallback = nullptr;
  }
  if (Graphics_CameraRegistryHooks().cameraDestroyed != nullptr) Graphics_CameraRegistryHooks().cameraDestroyed(id);
  crd::FreeCamera(camera);
  *slot = crd::Slot{};
  r.lastFound = -1;
  if (id >= r.startIndex) r.searchFrom = std::min(r.searchFrom, id);
  RefreshViewCameras();
}

ViewCamera* CameraRegistry::CloneCamera(int32_t id) {
  const ViewCamera* source = GetCamera(id);
  if (source == nullptr) return nullptr;
  ViewCamera* clone = CreateCamera();
  clone->CopyViewFrom(*source);
  clone->target = source->target;
  clone->CopyScriptsFrom(*source);
  clone->roomCopy = true;
  clone->persistentRoom = source->persistentRoom;
  return clone;
}

int32_t CameraRegistry::CreateCameraFromView(const uint8_t* viewRecord) {
  const int32_t id = crd::FreeSlot();
  crd::SlotFor(id).SetView(viewRecord);
  return id;
}

void CameraRegistry::CreateCamerasFromViews(const uint8_t* const* viewRecords, int32_t count,
                                            int32_t* ids) {
  crd::Registry& r = crd::R();
  const int32_t from = std::max(r.startIndex, r.searchFrom);
  if (count > 0 && from >= r.top && static_cast<size_t>(from) == r.slots.size() &&
      static_cast<size_t>(from) + static_cast<size_t>(count) <= r.capacity) {
    // Every slot from the search start on is free and within the capacity (the usual case
    // at load): the cameras take the next slots in turn, as the search would give them.
    for (int32_t k = 0; k < count; ++k) {
      crd::SlotFor(r, from + k).SetView(viewRecords[k]);
      ids[k] = from + k;
    }
    r.searchFrom = r.top = from + count;
    r.lastFound = from + count - 1;
    return;
  }
  for (int32_t k = 0; k < count; ++k) {
    const int32_t id = crd::FreeSlot(r);
    crd::SlotFor(r, id).SetView(viewRecords[k]);
    ids[k] = id;
  }
}

int32_t CameraRegistry::CreateCamerasFromViewList(const uint8_t* image, const uint8_t* list,
                                                  uint8_t mask) {
  crd::Registry& r = crd::R();
  const int32_t from = std::max(r.startIndex, r.searchFrom);
  const int32_t count = __builtin_popcount(mask);
  // Only where the ids the search would give are the next ones in turn, and the runs stay in
  // id order and in one image.
  if (count == 0 || from < r.top || (r.runImage != nullptr && r.runImage != image) ||
      (!r.runs.empty() && from < r.runs.back().first + r.runs.back().count))
    return -1;
  // The capacity doubles as the search would double it reaching these ids one by one.
  while (static_cast<size_t>(from) + static_cast<size_t>(count) > r.capacity) r.capacity *= 2;
  crd::ViewRun run;
  run.first = from;
  run.count = static_cast<uint8_t>(count);
  run.mask = mask;
  run.list = list;
  r.runs.push_back(run);
  r.runImage = image;
  ++r.runsNotWritten;
  r.searchFrom = r.top = from + count;
  r.lastFound = from + count - 1;
  return from;
}

// The slots below searchFrom may be emptied here: the free-slot search starts over.
void CameraRegistry::ForgetViewRecords() {
  crd::Registry& r = crd::R();
  r.slots.ForEach(static_cast<size_t>(r.top), [](size_t, crd::Slot& slot) {
    if (slot.Camera() == nullptr) slot = crd::Slot{};
  });
  crd::DropRuns(r);
  r.searchFrom = 0;
}

ViewCamera* CameraRegistry::GetActiveCamera() { return crd::R().active; }

void CameraRegistry::SetActiveCamera(int32_t id) { crd::R().active = GetCamera(id); }

ViewCamera* CameraRegistry::GetFallbackCamera() {
  crd::Registry& r = crd::R();
  if (r.fallback == nullptr) r.fallback = CreateCamera();
  return r.fallback;
}

ViewCamera* CameraRegistry::GetViewTableCamera(int32_t index) {
  if (index < 0 || index > 8) return nullptr;
  return crd::R().viewTable[index];
}

void CameraRegistry::RefreshViewCameras() {
  const CRoom* room = g_currentRoom;
  if (room == nullptr) return;
  crd::Registry& r = crd::R();
  r.viewTable[0] = GetCamera(DefaultCameraId);
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t id = room->views[i].cameraId;
    r.viewTable[1 + i] = id == -1 ? nullptr : GetCamera(id);
  }
}

void CameraRegistry::SetScriptInstance(CInstance* instance) {
  crd::R().scriptInstance = instance;
  bw::g_collectorHeld[bw::kHeldCameraScript] = instance;
}

// The script instance is left to the collector; the room asset cameras below the start index
// are never room copies.
void CameraRegistry::RoomEnd() {
  crd::Registry& r = crd::R();
  r.scriptInstance = nullptr;
  bw::g_collectorHeld[bw::kHeldCameraScript] = nullptr;
  // A run not written yet holds no made camera: its ids are skipped as they read.
  std::vector<int32_t> ended;
  r.slots.ForEach(static_cast<size_t>(r.top), [&](size_t i, crd::Slot& slot) {
    const ViewCamera* camera = slot.Camera();
    if (static_cast<int32_t>(i) >= r.startIndex && camera != nullptr && camera->roomCopy &&
        !camera->persistentRoom)
      ended.push_back(static_cast<int32_t>(i));
  });
  // Destroyed once the walk is done (a destroyed camera's hook may make or free others), each
  // looked at again first.
  for (int32_t id : ended) {
    const crd::Slot* slot = crd::SlotAt(id);
    const ViewCamera* camera = slot != nullptr ? slot->Camera() : nullptr;
    if (camera != nullptr && camera->roomCopy && !camera->persistentRoom) DestroyCamera(id);
  }
  std::fill(std::begin(r.viewTable), std::end(r.viewTable), nullptr);
}

void CameraRegistry::Clear() {
  crd::Registry& r = crd::R();
  r.slots.ForEach(static_cast<size_t>(r.top), [](size_t, crd::Slot& slot) {
    if (slot.Camera() != nullptr) crd::FreeCamera(slot.Camera());
    slot = crd::Slot{};
  });
  crd::DropRuns(r);
  r.active = nullptr;
  r.scriptInstance = nullptr;
  bw::g_collectorHeld[bw::kHeldCameraScript] = nullptr;
  r.lastFound = -1;
  r.fallback = nullptr;
  std::fill(std::begin(r.viewTable), std::end(r.viewTable), nullptr);
  r.searchFrom = 0;
  r.top = 0;
}

void CameraRegistry::SetStartIndexToLastFound() {
  crd::Registry& r = crd::R();
  r.startIndex = r.lastFound;
  r.searchFrom = std::max(r.lastFound, 0);
}

void CameraRegistry::ReserveSlots(int64_t more) {
  if (more > 0) crd::R().slots.Reserve(static_cast<size_t>(more) + 16);
}

void CameraRegistry::ReserveViewRuns(int64_t more) {
  if (more > 0) crd::R().runs.reserve(crd::R().runs.size() + static_cast<size_t>(more));
}

CInstance* CameraRegistry::ScriptInstance() { return crd::R().scriptInstance; }

CameraRegistryHooks& Graphics_CameraRegistryHooks() {
  static CameraRegistryHooks hooks;
  return hooks;
}

int32_t CameraRegistry::Capacity() { return static_cast<int32_t>(crd::R().capacity); }
int32_t CameraRegistry::StartIndex() { return crd::R().startIndex; }

}  // namespace bw

// The state of a fresh process: no cameras, no default, one slot, the start index at 0.
void bw::CameraRegistry_Init() {
  bw::CameraRegistry::Clear();
  bw::graphics::R().startIndex = 0;
  bw::graphics::R().slots.Reset();
  bw::graphics::R().capacity = 1;
  bw::DefaultCameraId = -1;
}
