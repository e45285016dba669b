/*
 * Turns a room's binary record in the game image into a CRoom, and also resets, blanks, copies and
 * destroys rooms. Loading runs in a fixed order: reset the room, let Room_RegisterRecord take
 * camera ids and code slots, then let Room_FillFromData set the fields from the same bytes and
 * those ids. The filled room keeps pointers into the image for its instance, layer and sequence
 * data, so the image must outlive it, and ownership flags tell what the room itself frees. Loading
 * makes no live instances; Room_CreateStoredInstances does that later from the stored records and
 * their code slots.
 */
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
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/code_unit.h"
#include "runner/base/instance.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/base/frame_timing.h"
#include "runner/instance/instance_ties.h"

namespace bw {
namespace {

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
  // Offsets count from the start of the image, not from the record: a field holding 512 names
  // image + 512.
  const uint32_t off = U32At(p, at);
  return off == 0 ? nullptr : image + off;
}
const char* TextAt(const uint8_t* image, const uint8_t* p, uint32_t at) {
  return reinterpret_cast<const char*>(RefAt(image, p, at));
}
// A list is a u32 count followed by one u32 offset per entry, so entry 3 has its offset at byte 4
// + 4 * 3 = 16 of the list.
uint32_t ListCountAt(const uint8_t* image, const uint8_t* p, uint32_t at) {
  const uint8_t* list = RefAt(image, p, at);
  return list == nullptr ? 0 : U32At(list, 0);
}

char* RoomRecordCopyText(const char* text) { return text != nullptr ? String_Duplicate(text) : nullptr; }

// The settings take their construction values; owned texts, records and the physics world go.
void ResetSettings(CRoom* room) {
  // Destroy runs this directly and again through Room_Reset, so the pointers freed here are set to
  // null and the ownership flags cleared. Live instances and layers are left to Room_Reset.
  room->ClearInstanceRecords();
  MemoryManager::Free(room->caption);
  MemoryManager::Free(room->name);
  MemoryManager::Free(room->creationCodeText);
  // An owned record comes from calloc in Room_InitBlankData, so it goes back through std::free and
  // not MemoryManager. A record that is not owned lies in the game image or belongs to another
  // room.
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

// Reads the scale and gravity from the room, so those must be set first. The old pointer is
// overwritten without a delete; callers come here with no owned world.
void MakePhysicsWorld(CRoom* room) {
  room->physicsWorld = new PhysicsWorld(room->pixelsToMetres, static_cast<int32_t>(bw::Base_FrameTime().rate));
  room->physicsWorld->SetGravity(static_cast<float>(room->gravityX), static_cast<float>(room->gravityY));
  room->ownsPhysicsWorld = true;
}

}  // namespace

uint32_t Room_RecordSize(int16_t recordVersion) {
  // Version 2 adds the layer offset at byte 88 and version 3 the sequence offset at byte 92, 4
  // bytes each.
  return recordVersion >= 3 ? 96 : recordVersion >= 2 ? 92 : 88;
}

// Does the part of loading that takes camera ids and code slots, and writes to no CRoom.
// Room_FillFromData must get the result for the same record, since it applies the ids by position.
RoomRecordIds Room_RegisterRecord(const uint8_t* record, const uint8_t* image) {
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
      // Present views are packed while at keeps their slots. With entries 0 and 3 present, made is
      // 2, at holds 0 and 3, and mask is 9; the two cameras end up in cameraIds[0] and
      // cameraIds[3].
      if (const uint8_t* v = RefAt(image, list, 4 + 4 * i)) {
        views[made] = v;
        at[made++] = i;
        mask = static_cast<uint8_t>(mask | (1u << i));
      }
    }
    int32_t cameraIds[8];
    const int32_t first = made > 0 ? CameraRegistry::CreateCamerasFromViewList(image, list, mask) : -1;
    // A first id of 20 stands for the run 20, 21 and so on. At -1 there is no run, and the cameras
    // are created from the packed views instead.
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
      // Room_FillFromData skips the same entries. If the two loops differed, later records would
      // get another record's code slots.
      if (at == 0) continue;
      const auto* r = reinterpret_cast<const RoomInstanceRecord*>(image + at);
      numbers[count++] = r->creationCode;
      numbers[count++] = r->preCreationCode;
    }
    // The call replaces the code numbers in the buffer with slots, so numbers[0] is afterwards the
    // first one. With a first slot of 50 and two records, the first record has 50 and 51, the
    // second 52 and 53.
    Value_CodeRegisterMany(numbers.data(), count, 0);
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

// Makes live instances from the stored records, whose creation and pre-creation slots sit at 2k
// and 2k + 1 in storedCodes. A skipped record still advances k, so the pairs stay aligned, but its
// id is left out of creationOrder. The layers must be built already, or no instance element is
// found to name one.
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
    // The low 24 bits are the blend and the top 8 the alpha: 0x80FF0000 gives blend 0xFF0000 and
    // alpha 128 / 255, about 0.5. The shift is done unsigned, as a signed one would carry the top
    // bit and make a high alpha negative.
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
    Base_InstanceIdMapAdd(r->id, inst);
    Instance_RefreshCollision(inst);
    room->creationOrder.push_back(r->id);
  }
}


namespace {

// The room record's destructor (Base_RoomHooks().destroy): everything but its members' own end.
void Destroy(CRoom* room) {
  // The room stands in as the current one while its instances' events run, and the previous one is
  // put back at the end.
  CRoom* previous = bw::g_currentRoom;
  bw::g_currentRoom = room;
  for (CInstance* inst = room->firstActive; inst != nullptr; inst = inst->roomNext) {
    // Destroyed, deactivated and persistent instances get no event here. The second walk drops the
    // deactivated test, as its list holds just those.
    if ((inst->instanceFlags & (bw::INSTANCE_DESTROYED | bw::INSTANCE_DEACTIVATED | bw::INSTANCE_PERSISTENT)) != 0)
      continue;
    inst->instanceFlags |= bw::INSTANCE_CLEANED_UP;
    Instance_PerformEventCatching(inst, inst, 12, 0);
  }
  for (CInstance* inst = room->firstDeactivated; inst != nullptr; inst = inst->roomNext) {
    if ((inst->instanceFlags & (bw::INSTANCE_DESTROYED | bw::INSTANCE_PERSISTENT)) != 0) continue;
    inst->instanceFlags |= bw::INSTANCE_CLEANED_UP;
    Instance_PerformEventCatching(inst, inst, 12, 0);
  }
  // Carried-over persistent instances survive into the next room.
  for (CInstance* inst : bw::Room_CarriedInstances()) Instance_RoomDetachInstance(room, inst, true);
  // The carried instances must be detached before this point, because Room_Reset removes whatever
  // is still on the room's lists.
  ResetSettings(room);
  bw::Room_Reset(room);
  if (room->ownsPhysicsWorld) delete room->physicsWorld;
  room->physicsWorld = nullptr;
  // If the room was itself current, null is left behind and not a pointer to a destroyed room.
  bw::g_currentRoom = previous == room ? nullptr : previous;
}

}  // namespace
}  // namespace bw

void bw::Room_RoomsFillRoomHooks() { Base_RoomHooks().destroy = &bw::Destroy; }

// Collision state comes last, so the trees are rebuilt after the instances and layers have gone.
void bw::Room_Reset(CRoom* room) {
  bw::ResetSettings(room);
  Instance_RoomRemoveAllActiveInstances(room);
  Instance_RoomRemoveAllDeactivatedInstances(room);
  room->creationOrder.clear();
  bw::RoomLayers_DestroyAll(room);
  room->sequenceElementIds.clear();
  bw::Room_ResetCollisionState();
}

// The reset must come first, since filling appends to the record lists and overwrites the texts
// without freeing them. The result is true in every case.
bool bw::Room_LoadFromData(CRoom* room, const uint8_t* roomRecord, const uint8_t* gameImage) {
  bw::Room_Reset(room);
  const bw::RoomRecordIds ids = bw::Room_RegisterRecord(roomRecord, gameImage);
  bw::Room_FillFromData(room, roomRecord, gameImage, ids);
  return true;
}

void bw::Room_FillFromData(CRoom* room, const uint8_t* roomRecord, const uint8_t* gameImage,
                       const bw::RoomRecordIds& ids) {
  const uint8_t* p = roomRecord;
  room->record = roomRecord;
  room->image = gameImage;
  room->name = bw::RoomRecordCopyText(TextAt(gameImage, p, 0));
  room->caption = bw::RoomRecordCopyText(TextAt(gameImage, p, 4));
  room->width = I32At(p, 8);
  room->height = I32At(p, 12);
  room->speed = I32At(p, 16);
  room->persistent = U32At(p, 20) != 0;
  room->colour = U32At(p, 24);
  room->showColour = U32At(p, 28) != 0;
  room->creationCodeId = ids.creationCodeId;
  room->creationCode = Code_Get(ids.creationCodeId);
  if (ids.holdsCode || room->creationCode != nullptr) room->creationCodeText = String_Duplicate("");
  uint16_t flags;
  std::memcpy(&flags, p + 36, 2);
  room->viewsEnabled = (flags & 1) != 0;
  room->clearViewportBackground = (flags & 2) != 0;
  // This bit is stored the other way round: set means the display buffer is not cleared. Flags of
  // 5 turn views on and leave both clears off.
  room->clearDisplayBuffer = (flags & 4) == 0;
  int16_t version;
  std::memcpy(&version, p + 38, 2);

  if (const uint8_t* list = RefAt(gameImage, p, 44)) {
    const uint32_t n = U32At(list, 0);
    for (uint32_t i = 0; i < n && i < 8; ++i) {
      const uint8_t* v = RefAt(gameImage, list, 4 + 4 * i);
      if (v == nullptr) continue;
      RoomView& view = room->views[i];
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
  room->storedCodes.resize(ids.codeCount);
  for (uint32_t k = 0; k < ids.codeCount; ++k) room->storedCodes[k] = ids.firstCode + static_cast<int32_t>(k);
  if (const uint8_t* list = RefAt(gameImage, p, 48); list != nullptr && U32At(list, 0) != 0) {
    const uint32_t n = U32At(list, 0);
    room->storedInstances.reserve(n);
    room->storedOwned.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t at = U32At(list, 4 + 4 * i);
      if (at == 0) continue;
      room->storedInstances.push_back(reinterpret_cast<RoomInstanceRecord*>(const_cast<uint8_t*>(gameImage) + at));
      room->storedOwned.push_back(false);
    }
  }

  if (ids.readsPhysics) {
    room->physics = U32At(p, 56) != 0;
    // The casts drop the fraction, so a stored gravity of 9.8 becomes 9. Scale and gravity are set
    // before MakePhysicsWorld reads them.
    room->gravityX = static_cast<int32_t>(F32At(p, 76));
    room->gravityY = static_cast<int32_t>(F32At(p, 80));
    room->pixelsToMetres = F32At(p, 84);
    if (room->physics) MakePhysicsWorld(room);
  }
  // Records of older versions end before these fields, so reading them there would take bytes of
  // whatever follows; the pointers then stay null from the reset.
  if (version >= 2) room->layerData = RefAt(gameImage, p, 88);
  if (version >= 3) room->sequenceData = RefAt(gameImage, p, 92);
}

void bw::Room_InitBlankData(CRoom* room) {
  bw::Room_Reset(room);
  // Zeroed and of the largest size, so each offset in it reads as none. ownsRecord makes
  // ResetSettings free it.
  auto* own = static_cast<uint8_t*>(std::calloc(1, Room_RecordSize(3)));
  const int32_t defaultSpeed = 30;
  std::memcpy(own + 16, &defaultSpeed, 4);
  room->record = own;
  room->ownsRecord = true;
  room->speed = defaultSpeed;
}

void bw::Room_CopyFrom(CRoom* room, const CRoom* source, bool clearFirst, bool createInstances) {
  if (source == room || source == nullptr) return;
  if (clearFirst) {
    const bool keepOwn = room->ownsRecord;
    const uint8_t* keptRecord = room->record;
    room->ownsRecord = false;  // the room's own record survives the reset
    bw::Room_Reset(room);
    // ResetSettings nulls record even when it does not free it, so the saved pointer is put back
    // along with its flag.
    room->record = keptRecord;
    room->ownsRecord = keepOwn;
  }
  // A borrowed record is shared with the source, and ownsRecord stays false so this room does not
  // free it.
  if (!room->ownsRecord) {
    room->record = source->record;
    room->image = source->image;
  }
  MemoryManager::Free(room->name);
  MemoryManager::Free(room->caption);
  MemoryManager::Free(room->creationCodeText);
  room->name = bw::RoomRecordCopyText(source->name);
  room->caption = bw::RoomRecordCopyText(source->caption);
  room->creationCodeText = bw::RoomRecordCopyText(source->creationCodeText);
  room->width = source->width;
  room->height = source->height;
  room->speed = source->speed;
  room->persistent = source->persistent;
  room->colour = source->colour;
  room->showColour = source->showColour;
  room->viewsEnabled = source->viewsEnabled;
  room->clearViewportBackground = source->clearViewportBackground;
  room->clearDisplayBuffer = source->clearDisplayBuffer;
  for (int i = 0; i < 8; ++i) {
    const int32_t surface = room->views[i].surfaceId;  // the view's surface is its own
    room->views[i] = source->views[i];
    room->views[i].surfaceId = surface;
    if (room->views[i].cameraId == -1) continue;
    // The copy gets a camera of its own, so the two rooms do not share one; a failed clone leaves
    // the view at -1.
    const bw::ViewCamera* clone = bw::CameraRegistry::CloneCamera(room->views[i].cameraId);
    room->views[i].cameraId = clone != nullptr ? clone->id : -1;
  }
  room->creationCodeId = source->creationCodeId;
  room->creationCode = source->creationCode;
  room->physics = source->physics;
  room->gravityX = source->gravityX;
  room->gravityY = source->gravityY;
  room->pixelsToMetres = source->pixelsToMetres;
  // Without clearFirst the room may still own a world. It is held here and deleted once its
  // replacement is in place.
  PhysicsWorld* old = room->ownsPhysicsWorld ? room->physicsWorld : nullptr;
  room->physicsWorld = nullptr;
  room->ownsPhysicsWorld = false;
  // A copy takes the source world's settings and gravity, none of its bodies.
  if (source->physicsWorld != nullptr) {
    room->physicsWorld = new PhysicsWorld(*source->physicsWorld);
    room->ownsPhysicsWorld = true;
  } else if (room->physics) {
    MakePhysicsWorld(room);
  }
  delete old;
  // Records of the game data file are shared unless the room owns its record; every other
  // record is copied, so that each room frees only its own.
  room->ClearInstanceRecords();
  room->storedInstances.reserve(source->storedInstances.size());
  for (size_t i = 0; i < source->storedInstances.size(); ++i) {
    RoomInstanceRecord* r = source->storedInstances[i];
    const bool share = !room->ownsRecord && !source->storedOwned[i];
    room->StoreInstanceRecord(share ? r : new RoomInstanceRecord(*r), !share, source->storedCodes[2 * i],
                              source->storedCodes[2 * i + 1]);
  }
  room->layerData = source->layerData;
  room->sequenceData = source->sequenceData;
  // Must come before the stored instances are made, as they find their layer through the room's
  // instance elements.
  RoomLayers_CopyLayers(room, source);
  room->creationOrder.clear();
  if (createInstances) bw::Room_CreateStoredInstances(room);
  // The source's live instances come along as copies of the internal object, off their layers
  // and out of the collision trees.
  for (const CInstance* from = source->firstActive; from != nullptr; from = from->roomNext) {
    // Starts as an empty instance with id 0; Instance_CopyFrom fills it in, so the insertion into
    // the id map has to follow.
    auto* inst = new CInstance(0, 0, 0, -1, false);
    Instance_CopyFrom(inst, from, false);
    GlobalObjectContainer_Add(inst);
    bw::room_lists::Append(room, inst, false);
    InstanceIdMap::Insert(inst);
  }
  for (const CInstance* from = source->firstDeactivated; from != nullptr; from = from->roomNext) {
    auto* inst = new CInstance(0, 0, 0, -1, false);
    Instance_CopyFrom(inst, from, false);
    inst->instanceFlags |= bw::INSTANCE_DEACTIVATED_COMMITTED;
    GlobalObjectContainer_Add(inst);
    bw::room_lists::Append(room, inst, true);
    InstanceIdMap::Insert(inst);
  }
}
