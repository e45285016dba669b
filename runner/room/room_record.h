#pragma once
// The room record (CRoom) as the room table builds it: read from the ROOM chunk, made empty at
// run time, copied, and its stored instance list edited. The record layout:
//   0 name, 4 caption, 8 width, 12 height, 16 speed, 20 persistent, 24 colour,
//   28 show colour, 32 creation code number (-1 none), 36 flags (u16), 38 record version (i16),
//   40 backgrounds list, 44 views list, 48 stored instances list, 52 old tile list,
//   56 physics flag, 60 (16 bytes unread), 76 gravity x, 80 gravity y, 84 pixels-to-metres,
//   88 layers (version 2+), 92 sequences (version 3+).

#include <cstdint>
#include <vector>

class CCode;
struct CRoom;

namespace bw {
// Size of a room record of a record version, and of its view and stored instance records.
uint32_t Room_RecordSize(int16_t recordVersion);
constexpr uint32_t kRoomViewRecordSize = 56;
constexpr uint32_t kRoomInstanceRecordSize = 48;
// What loading a room record registers outside the room, in the load's order: its creation
// code, a camera per view, two code slots per stored instance record. With these a fresh room
// can be filled from its record later exactly as the load would have filled it.
struct RoomRecordIds {
  int32_t creationCodeId = -1;  // -1 when the slot holds no unit
  // The stored records' code slots, two per record (creation code, then pre-creation code), one
  // after another from firstCode.
  int32_t firstCode = 0;
  uint32_t codeCount = 0;
  int32_t cameraIds[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  bool holdsCode = false;     // the room keeps an empty creation code text
  bool readsPhysics = false;  // the file's version has the physics fields
};
// Registers a room record's codes and view cameras and reports what it holds that the runner
// does not read (backgrounds, tiles), as Room_LoadFromData does.
RoomRecordIds Room_RegisterRecord(const uint8_t* record, const uint8_t* image);
// What resetting a room does outside it: the collision trees rebuilt, the all-objects switch
// off. A room filled later from a registered record had this done at load in its place.
void Room_ResetCollisionState();
// Creates the instances of the room's stored records whose object exists (appended to the
// active list, entered in the instance id map) and notes them in the creation order.
void Room_CreateStoredInstances(CRoom* room);
// Sets the room record's destructor hook (Base_RoomHooks, runner/base/room.h).
void Room_RoomsFillRoomHooks();

// Restores the construction defaults and empties the room (instances, layers, lists).
void Room_Reset(CRoom* room);
// The stored instance records are used in place, unchanged; their code numbers are
// registered and the slots kept beside them (storedCodes).
bool Room_LoadFromData(CRoom* room, const uint8_t* roomRecord, const uint8_t* gameImage);
// The room part of Room_LoadFromData, for a fresh room whose record was registered already
// (Room_RegisterRecord), whose code slots it takes.
void Room_FillFromData(CRoom* room, const uint8_t* roomRecord, const uint8_t* gameImage,
                       const RoomRecordIds& ids);
void Room_InitBlankData(CRoom* room);
void Room_CopyFrom(CRoom* room, const CRoom* source, bool clearFirst, bool createInstances);
}  // namespace bw
