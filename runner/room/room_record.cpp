#include "runner/room/rooms.h"
#include "runner/room/layer_room_data.h"
#include "runner/room/room_record.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "runner/base/game_data_state.h"
#include "runner/graphics/camera_registry.h"
#include "runner/graphics/view_camera.h"
#include "runner/instance/object_types.h"
#include "runner/instance/physics_world.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/room.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_instances.h"
#include "runner/layers/layer_records.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/event_dispatch.h"
#include "runner/value/compiled_code.h"
#include "runner/value/code_unit.h"
#include "runner/base/instance.h"
#include "runner/value/memory_manager.h"
#include "runner/value/object_container.h"
#include "runner/value/runtime_error.h"
#include "runner/value/shared_string.h"
#include "runner/value/builtin_variable_state.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/base/frame_clock.h"
#include "runner/instance/instance.h"

namespace bw::room_record_detail {

int32_t I32At(const uint8_t* p, uint32_t at) {
  int32_t v;
  std::memcpy(&v, p + at, 4);
  return v;
}
uint32_t U32At(const uint8_t* p, uint32_t at) { return static_cast<uint32_t>(I32At(p, at)); }
float F32At(const uint8_t* p, uint32_t at) {
  float v;
  std::memcpy(&v, p + at, 4);
  return v;
}
// The record a u32 offset field names, null for 0.
const uint8_t* RefAt(const uint8_t* image, const uint8_t* p, uint32_t at) {
  const uint32_t off = U32At(p, at);
  return off == 0 ? nullptr : image + off;
}
const char* TextAt(const uint8_t* image, const uint8_t* p, uint32_t at) {
  return reinterpret_cast<const char*>(RefAt(image, p, at));
}
uint32_t ListCountAt(const uint8_t* image, const uint8_t* p, uint32_t at) {
  const uint8_t* list = RefAt(image, p, at);
  return list == nullptr ? 0 : U32At(list, 0);
}

char* CopyText(const char* text) { return text != nullptr ? String_Duplicate(text) : nullptr; }

// Ownership is kept per record rather than judged by the image at free time: a room may be
// freed after the image it was read from (a relaunch reads the new file first).
void FreeStoredRecords(CRoom* room) {
  for (size_t i = 0; i < room->storedInstances.size(); ++i) {
    if (room->storedOwned[i]) delete room->storedInstances[i];
  }
  room->storedInstances.clear();
  room->storedOwned.clear();
  room->storedCodes.clear();
}

void Store(CRoom* room, RoomInstanceRecord* record, bool owned, int32_t code, int32_t preCode) {
  room->storedInstances.push_back(record);
  room->storedOwned.push_back(owned);
  room->storedCodes.push_back(code);
  room->storedCodes.push_back(preCode);
}

// The settings take their construction values; owned texts, records and the physics world go.
void ResetSettings(CRoom* room) {
  FreeStoredRecords(room);
  MemoryManager::Free(room->caption);
  MemoryManager::Free(room->name);
  MemoryManager::Free(room->creationCodeText);
  if (room->ownsRecord) std::free(const_cast<uint8_t*>(room->record));
  if (room->ownsPhysicsWorld) delete room->physicsWorld;
  room->physicsWorld = nullptr;
  room->ownsPhysicsWorld = false;
  room->caption = room->name = room->creationCodeText = nullptr;
  room->record = room->image = nullptr;
  room->ownsRecord = false;
  room->width = 640;
  room->height = 480;
  room->speed = 30;
  room->persistent = false;
  room->colour = 0xC0C0C0;
  room->showColour = true;
  room->viewsEnabled = false;
  room->clearViewportBackground = false;
  room->clearDisplayBuffer = false;
  for (RoomView& v : room->views) {
    const int32_t surface = v.surfaceId;
    v = RoomView{};
    v.surfaceId = surface;
  }
  room->creationCodeId = -1;
  room->creationCode = nullptr;
  room->physics = false;
  room->gravityX = room->gravityY = 0;
  room->pixelsToMetres = 0;
  room->layerData = room->sequenceData = nullptr;
}

void MakePhysicsWorld(CRoom* room) {
  room->physicsWorld = new PhysicsWorld(room->pixelsToMetres, static_cast<int32_t>(FrameClock::GetFPS()));
  room->physicsWorld->SetGravity(static_cast<float>(room->gravityX), static_cast<float>(room->gravityY));
  room->ownsPhysicsWorld = true;
}

}  // namespace bw::room_record_detail

namespace bw {

uint32_t RoomRecord_Size(int16_t recordVersion) {
  return recordVersion >= 3 ? 96 : recordVersion >= 2 ? 92 : 88;
}

RoomRecordIds Room_RegisterRecord(const uint8_t* record, const uint8_t* image) {
  using namespace room_record_detail;
  const uint8_t* p = record;
  RoomRecordIds ids;
  ids.holdsCode = g_GameData.hasCodeChunk || g_compiledRoutines.count > 0;
  ids.readsPhysics = g_GameData.version >= 6;
  const int32_t codeNumber = I32At(p, 32);
  if (codeNumber != -1) {
    ids.creationCodeId = Code_Register(codeNumber, 0);
    // Without code units (no code chunk, not compiled) the slot holds nothing.
    if (Code_Get(ids.creationCodeId) == nullptr) ids.creationCodeId = -1;
  }

  if (ListCountAt(image, p, 40) != 0) Runtime_ReportError("Background found");

  if (const uint8_t* list = RefAt(image, p, 44)) {
    const uint32_t n = U32At(list, 0);
    // The room has eight views: entries past them have no meaning. The cameras are made
    // together, in view order: as one run of ids where the registry can take them so.
    const uint8_t* views[8];
    uint32_t at[8];
    int32_t made = 0;
    uint8_t mask = 0;
    for (uint32_t i = 0; i < n && i < 8; ++i) {
      if (const uint8_t* v = RefAt(image, list, 4 + 4 * i)) {
        views[made] = v;
        at[made++] = i;
        mask = static_cast<uint8_t>(mask | (1u << i));
      }
    }
    int32_t cameraIds[8];
    const int32_t first = made > 0 ? CameraRegistry::CreateCamerasFromViewList(image, list, mask) : -1;
    if (first != -1) {
      for (int32_t k = 0; k < made; ++k) cameraIds[k] = first + k;
    } else {
      CameraRegistry::CreateCamerasFromViews(views, made, cameraIds);
    }
    for (int32_t k = 0; k < made; ++k) ids.cameraIds[at[k]] = cameraIds[k];
  }

  if (const uint8_t* list = RefAt(image, p, 48); list != nullptr && U32At(list, 0) != 0) {
    const uint32_t n = U32At(list, 0);
    // Each record's two code numbers, in order, then all registered at once in their place;
    // the slots follow one another, so the room keeps only the first. The numbers' buffer is
    // reused from room to room.
    static std::vector<int32_t> numbers;
    numbers.resize(2 * size_t{n});
    size_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t at = U32At(list, 4 + 4 * i);
      if (at == 0) continue;
      const auto* r = reinterpret_cast<const RoomInstanceRecord*>(image + at);
      numbers[count++] = r->creationCode;
      numbers[count++] = r->preCreationCode;
    }
    Code_RegisterMany(numbers.data(), count, 0);
    ids.firstCode = count != 0 ? numbers[0] : 0;
    ids.codeCount = static_cast<uint32_t>(count);
  }

  if (ListCountAt(image, p, 52) != 0) Runtime_ReportError("Room tiles found\n");
  return ids;
}

void Room_ResetCollisionState() {
  CollisionTrees_Rebuild(true);
  Collision_AllObjectsSwitch = false;
}

void Room_CreateStoredInstances(CRoom* room) {
  room->creationOrder.clear();
  room->creationOrder.reserve(room->storedInstances.size());
  // The carried-over persistent instances keep their ids: records naming them make nothing.
  // A set keeps room start linear in the number of records.
  std::unordered_set<int32_t> carried;
  for (const CInstance* inst : Room_CarriedInstances()) carried.insert(inst->id);
  for (size_t k = 0; k < room->storedInstances.size(); ++k) {
    const RoomInstanceRecord* r = room->storedInstances[k];
    if (r->objectIndex < 0 || carried.count(r->id) != 0) continue;
    // An object the table does not hold has no instances to make (a damaged file).
    if (ObjectTable_Find(r->objectIndex) == nullptr) continue;
    auto* inst = new CInstance(static_cast<float>(r->x), static_cast<float>(r->y), r->id,
                               r->objectIndex, true);
    inst->creationCode = Code_Get(room->storedCodes[2 * k]);
    inst->preCreationCode = Code_Get(room->storedCodes[2 * k + 1]);
    inst->xscale = r->xscale;
    inst->yscale = r->yscale;
    inst->imageSpeed = r->imageSpeed;
    inst->imageIndex = static_cast<float>(r->imageIndex);
    inst->blend = static_cast<uint32_t>(r->colour) & 0xFFFFFFu;
    inst->alpha = static_cast<float>(static_cast<uint32_t>(r->colour) >> 24) / 255.0f;
    inst->angle = r->angle;
    inst->instanceFlags |= INSTANCE_BBOX_DIRTY;
    g_gameVars.eventObject = r->objectIndex;
    // On the layer whose instance element names its id; room start places the others.
    if (const auto* e = static_cast<InstanceElement*>(room->instanceElementIds.Find(r->id)))
      RoomLayers_AddInstanceToLayer(room, e->layer, inst);
    // Live instances are pinned for the collector until they are taken out of the game.
    GlobalObjectContainer_Add(inst);
    room_lists::Append(room, inst, false);
    InstanceIdMap_Add(r->id, inst);
    Instance_RefreshCollision(inst);
    room->creationOrder.push_back(r->id);
  }
}

}  // namespace bw

CRoom::CRoom() = default;

CRoom::~CRoom() {
  CRoom* previous = bw::g_currentRoom;
  bw::g_currentRoom = this;
  for (CInstance* inst = firstActive; inst != nullptr; inst = inst->roomNext) {
    if ((inst->instanceFlags & (bw::INSTANCE_DESTROYED | bw::INSTANCE_DEACTIVATED | bw::INSTANCE_PERSISTENT)) != 0)
      continue;
    inst->instanceFlags |= bw::INSTANCE_CLEANED_UP;
    PerformEventCatching(inst, inst, 12, 0);
  }
  for (CInstance* inst = firstDeactivated; inst != nullptr; inst = inst->roomNext) {
    if ((inst->instanceFlags & (bw::INSTANCE_DESTROYED | bw::INSTANCE_PERSISTENT)) != 0) continue;
    inst->instanceFlags |= bw::INSTANCE_CLEANED_UP;
    PerformEventCatching(inst, inst, 12, 0);
  }
  // Carried-over persistent instances survive into the next room.
  for (CInstance* inst : bw::Room_CarriedInstances()) DetachInstance(inst, true);
  bw::room_record_detail::ResetSettings(this);
  Reset();
  if (ownsPhysicsWorld) delete physicsWorld;
  physicsWorld = nullptr;
  bw::g_currentRoom = previous == this ? nullptr : previous;
}

void CRoom::Reset() {
  bw::room_record_detail::ResetSettings(this);
  RemoveAllActiveInstances();
  RemoveAllDeactivatedInstances();
  creationOrder.clear();
  RoomLayers_DestroyAll(this);
  sequenceElementIds.clear();
  bw::Room_ResetCollisionState();
}

bool CRoom::LoadFromData(const uint8_t* roomRecord, const uint8_t* gameImage) {
  Reset();
  const bw::RoomRecordIds ids = bw::Room_RegisterRecord(roomRecord, gameImage);
  FillFromData(roomRecord, gameImage, ids);
  return true;
}

void CRoom::FillFromData(const uint8_t* roomRecord, const uint8_t* gameImage,
                         const bw::RoomRecordIds& ids) {
  using namespace bw::room_record_detail;
  const uint8_t* p = roomRecord;
  record = roomRecord;
  image = gameImage;
  name = bw::room_record_detail::CopyText(TextAt(gameImage, p, 0));
  caption = bw::room_record_detail::CopyText(TextAt(gameImage, p, 4));
  width = I32At(p, 8);
  height = I32At(p, 12);
  speed = I32At(p, 16);
  persistent = U32At(p, 20) != 0;
  colour = U32At(p, 24);
  showColour = U32At(p, 28) != 0;
  creationCodeId = ids.creationCodeId;
  creationCode = Code_Get(ids.creationCodeId);
  if (ids.holdsCode || creationCode != nullptr) creationCodeText = String_Duplicate("");
  uint16_t flags;
  std::memcpy(&flags, p + 36, 2);
  viewsEnabled = (flags & 1) != 0;
  clearViewportBackground = (flags & 2) != 0;
  clearDisplayBuffer = (flags & 4) == 0;
  int16_t version;
  std::memcpy(&version, p + 38, 2);

  if (const uint8_t* list = RefAt(gameImage, p, 44)) {
    const uint32_t n = U32At(list, 0);
    for (uint32_t i = 0; i < n && i < 8; ++i) {
      const uint8_t* v = RefAt(gameImage, list, 4 + 4 * i);
      if (v == nullptr) continue;
      RoomView& view = views[i];
      view.visible = U32At(v, 0) != 0;
      view.xview = static_cast<float>(I32At(v, 4));
      view.yview = static_cast<float>(I32At(v, 8));
      view.wview = static_cast<float>(I32At(v, 12));
      view.hview = static_cast<float>(I32At(v, 16));
      view.xport = I32At(v, 20);
      view.yport = I32At(v, 24);
      view.wport = I32At(v, 28);
      view.hport = I32At(v, 32);
      view.hborder = I32At(v, 36);
      view.vborder = I32At(v, 40);
      view.hspeed = I32At(v, 44);
      view.vspeed = I32At(v, 48);
      view.object = I32At(v, 52);
      view.angle = 0;
      view.cameraId = ids.cameraIds[i];
    }
  }

  // An empty list leaves the room without records: room start finds none to create. The
  // records are used in place and never written; their code slots go to storedCodes.
  storedCodes.resize(ids.codeCount);
  for (uint32_t k = 0; k < ids.codeCount; ++k) storedCodes[k] = ids.firstCode + static_cast<int32_t>(k);
  if (const uint8_t* list = RefAt(gameImage, p, 48); list != nullptr && U32At(list, 0) != 0) {
    const uint32_t n = U32At(list, 0);
    storedInstances.reserve(n);
    storedOwned.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t at = U32At(list, 4 + 4 * i);
      if (at == 0) continue;
      storedInstances.push_back(reinterpret_cast<RoomInstanceRecord*>(const_cast<uint8_t*>(gameImage) + at));
      storedOwned.push_back(false);
    }
  }

  if (ids.readsPhysics) {
    physics = U32At(p, 56) != 0;
    gravityX = static_cast<int32_t>(F32At(p, 76));
    gravityY = static_cast<int32_t>(F32At(p, 80));
    pixelsToMetres = F32At(p, 84);
    if (physics) MakePhysicsWorld(this);
  }
  if (version >= 2) layerData = RefAt(gameImage, p, 88);
  if (version >= 3) sequenceData = RefAt(gameImage, p, 92);
}

void CRoom::InitBlankData() {
  using namespace bw::room_record_detail;
  Reset();
  auto* own = static_cast<uint8_t*>(std::calloc(1, bw::RoomRecord_Size(3)));
  const int32_t defaultSpeed = 30;
  std::memcpy(own + 16, &defaultSpeed, 4);
  record = own;
  ownsRecord = true;
  speed = defaultSpeed;
}

void CRoom::CopyFrom(const CRoom* source, bool clearFirst, bool createInstances) {
  using namespace bw::room_record_detail;
  if (source == this || source == nullptr) return;
  if (clearFirst) {
    const bool keepOwn = ownsRecord;
    const uint8_t* keptRecord = record;
    ownsRecord = false;  // the room's own record survives the reset
    Reset();
    record = keptRecord;
    ownsRecord = keepOwn;
  }
  if (!ownsRecord) {
    record = source->record;
    image = source->image;
  }
  MemoryManager::Free(name);
  MemoryManager::Free(caption);
  MemoryManager::Free(creationCodeText);
  name = bw::room_record_detail::CopyText(source->name);
  caption = bw::room_record_detail::CopyText(source->caption);
  creationCodeText = bw::room_record_detail::CopyText(source->creationCodeText);
  width = source->width;
  height = source->height;
  speed = source->speed;
  persistent = source->persistent;
  colour = source->colour;
  showColour = source->showColour;
  viewsEnabled = source->viewsEnabled;
  clearViewportBackground = source->clearViewportBackground;
  clearDisplayBuffer = source->clearDisplayBuffer;
  for (int i = 0; i < 8; ++i) {
    const int32_t surface = views[i].surfaceId;  // the view's surface is its own
    views[i] = source->views[i];
    views[i].surfaceId = surface;
    if (views[i].cameraId == -1) continue;
    const bw::ViewCamera* clone = bw::CameraRegistry::CloneCamera(views[i].cameraId);
    views[i].cameraId = clone != nullptr ? clone->id : -1;
  }
  creationCodeId = source->creationCodeId;
  creationCode = source->creationCode;
  physics = source->physics;
  gravityX = source->gravityX;
  gravityY = source->gravityY;
  pixelsToMetres = source->pixelsToMetres;
  PhysicsWorld* old = ownsPhysicsWorld ? physicsWorld : nullptr;
  physicsWorld = nullptr;
  ownsPhysicsWorld = false;
  // A copy takes the source world's settings and gravity, none of its bodies.
  if (source->physicsWorld != nullptr) {
    physicsWorld = new PhysicsWorld(*source->physicsWorld);
    ownsPhysicsWorld = true;
  } else if (physics) {
    MakePhysicsWorld(this);
  }
  delete old;
  // Records of the game data file are shared unless the room owns its record; every other
  // record is copied, so that each room frees only its own.
  FreeStoredRecords(this);
  storedInstances.reserve(source->storedInstances.size());
  for (size_t i = 0; i < source->storedInstances.size(); ++i) {
    RoomInstanceRecord* r = source->storedInstances[i];
    const bool share = !ownsRecord && !source->storedOwned[i];
    Store(this, share ? r : new RoomInstanceRecord(*r), !share, source->storedCodes[2 * i],
          source->storedCodes[2 * i + 1]);
  }
  layerData = source->layerData;
  sequenceData = source->sequenceData;
  RoomLayers_CopyLayers(this, source);
  creationOrder.clear();
  if (createInstances) bw::Room_CreateStoredInstances(this);
  // The source's live instances come along as copies of the internal object, off their layers
  // and out of the collision trees.
  for (const CInstance* from = source->firstActive; from != nullptr; from = from->roomNext) {
    auto* inst = new CInstance(0, 0, 0, -1, false);
    Instance_CopyFrom(inst, from, false);
    GlobalObjectContainer_Add(inst);
    bw::room_lists::Append(this, inst, false);
    InstanceIdMap::Insert(inst);
  }
  for (const CInstance* from = source->firstDeactivated; from != nullptr; from = from->roomNext) {
    auto* inst = new CInstance(0, 0, 0, -1, false);
    Instance_CopyFrom(inst, from, false);
    inst->instanceFlags |= bw::INSTANCE_DEACTIVATED_COMMITTED;
    GlobalObjectContainer_Add(inst);
    bw::room_lists::Append(this, inst, true);
    InstanceIdMap::Insert(inst);
  }
}

int32_t CRoom::AddInstanceRecord(float x, float y, int32_t objectIndex) {
  auto* r = new RoomInstanceRecord();
  r->x = static_cast<int32_t>(x);
  r->y = static_cast<int32_t>(y);
  r->objectIndex = objectIndex;
  r->id = ++Instance_LastId;
  // No creation code: slot 0 of the code table is some other unit, which the new instance
  // must not run.
  r->creationCode = -1;
  r->xscale = r->yscale = 1.0f;
  r->imageSpeed = 1.0f;
  r->imageIndex = 0;
  r->colour = -1;
  r->angle = 0;
  r->preCreationCode = -1;
  bw::room_record_detail::Store(this, r, true, -1, -1);
  return r->id;
}

void CRoom::ClearInstanceRecords() { bw::room_record_detail::FreeStoredRecords(this); }
