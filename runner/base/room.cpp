// The room record's own members (runner/base/room.h): its construction, its destruction, whose
// work on instances, layers and settings the rooms do through the hook they fill, and its stored
// instance records; a view's part of a saved game state.
#include "runner/base/room.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/base/instance_id_map.h"
#include "runner/base/saved_state_values.h"
#include "runner/io/buffer.h"

namespace bw {

RoomHooks& Base_RoomHooks() {
  static RoomHooks hooks;
  return hooks;
}

}  // namespace bw

CRoom::CRoom() = default;

CRoom::~CRoom() {
  if (bw::Base_RoomHooks().destroy != nullptr) bw::Base_RoomHooks().destroy(this);
}

void CRoom::StoreInstanceRecord(RoomInstanceRecord* r, bool owned, int32_t code, int32_t preCode) {
  storedInstances.push_back(r);
  storedOwned.push_back(owned);
  storedCodes.push_back(code);
  storedCodes.push_back(preCode);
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
  StoreInstanceRecord(r, true, -1, -1);
  return r->id;
}

// Ownership is kept per record rather than judged by the image at free time: a room may be
// freed after the image it was read from (a relaunch reads the new file first).
void CRoom::ClearInstanceRecords() {
  for (size_t i = 0; i < storedInstances.size(); ++i) {
    if (storedOwned[i]) delete storedInstances[i];
  }
  storedInstances.clear();
  storedOwned.clear();
  storedCodes.clear();
}

void RoomView::SaveState(IBuffer* buffer) const {
  using bw::Base_SavedStatePutInt;
  bw::Base_SavedStatePutInt(buffer, visible ? 1 : 0);
  for (float f : {xview, yview, wview, hview}) bw::Base_SavedStatePutInt(buffer, static_cast<int32_t>(f));
  for (int32_t v : {xport, yport, wport, hport}) bw::Base_SavedStatePutInt(buffer, v);
  bw::Io_BufferWriteNumber(buffer, buffer_f32, angle);
  for (int32_t v : {hborder, vborder, hspeed, vspeed, object, surfaceId, cameraId})
    bw::Base_SavedStatePutInt(buffer, v);
}

bool RoomView::LoadState(IBuffer* buffer) {
  using bw::Base_SavedStateGetInt;
  int32_t rect[4];
  double a = 0;
  if (!bw::Base_SavedStateGetBool(buffer, &visible)) return false;
  for (int32_t& v : rect)
    if (!bw::Base_SavedStateGetInt(buffer, &v)) return false;
  for (int32_t* v : {&xport, &yport, &wport, &hport})
    if (!bw::Base_SavedStateGetInt(buffer, v)) return false;
  if (!bw::Io_BufferReadNumber(buffer, buffer_f32, &a)) return false;
  for (int32_t* v : {&hborder, &vborder, &hspeed, &vspeed, &object, &surfaceId, &cameraId})
    if (!bw::Base_SavedStateGetInt(buffer, v)) return false;
  xview = static_cast<float>(rect[0]);
  yview = static_cast<float>(rect[1]);
  wview = static_cast<float>(rect[2]);
  hview = static_cast<float>(rect[3]);
  angle = static_cast<float>(a);
  return true;
}
