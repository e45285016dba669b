// Instance records of a saved game state. Field order and widths are the file format: the built-in
// state first (bounding box written left, right, top, bottom), the optional path-and-timeline
// block behind a presence word, the layer, then every script variable as id and stream value.


#include "runner/instance/instance_save.h"

#include <cstdio>

#include "runner/io/buffer.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_ties.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/io/rvalue_stream.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/instance/instance_bbox.h"

namespace bw {
namespace {

// Scalars travel through the buffer's scratch value as reals; the buffer narrows them.
void Put(IBuffer* buffer, int type, double value) {
  RValue_ReleaseIfRef(&buffer->m_Scratch);  // a previous read may have left a string there
  buffer->m_Scratch.kind = KIND_REAL;
  buffer->m_Scratch.flags = 0;
  buffer->m_Scratch.real = value;
  buffer->Write(type, buffer->m_Scratch);
}

double ScratchNumber(const RValue& v) {
  switch (v.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
      return v.Kind() == KIND_BOOL ? static_cast<double>(v.i32 & 0xff) : v.real;
    case KIND_INT32:
      return v.i32;
    case KIND_INT64:
      return static_cast<double>(v.i64);
    default:
      return 0.0;
  }
}

const RValue& InstanceSaveGet(IBuffer* buffer, int type) {
  buffer->Read(type, buffer->m_Scratch);
  return buffer->m_Scratch;
}

float GetF32(IBuffer* buffer) { return static_cast<float>(ScratchNumber(InstanceSaveGet(buffer, buffer_f32))); }
int32_t GetS32(IBuffer* buffer) {
  return static_cast<int32_t>(ScratchNumber(InstanceSaveGet(buffer, buffer_s32)));
}
uint32_t GetU32(IBuffer* buffer) {
  return static_cast<uint32_t>(static_cast<int64_t>(ScratchNumber(InstanceSaveGet(buffer, buffer_u32))));
}

}  // namespace
}  // namespace bw

void bw::Instance_SaveState(CInstance* inst, IBuffer* buffer) {
  using bw::Put;
  if (inst->HasFlag(bw::INSTANCE_BBOX_DIRTY)) Instance_ComputeBoundingBox(inst, true);

  Put(buffer, buffer_s32, inst->id);
  Put(buffer, buffer_u32, inst->instanceFlags);
  Put(buffer, buffer_s32, inst->objectIndex);
  Put(buffer, buffer_s32, inst->spriteIndex);
  Put(buffer, buffer_f32, inst->imageIndex);
  Put(buffer, buffer_f32, inst->imageSpeed);
  Put(buffer, buffer_f32, inst->xscale);
  Put(buffer, buffer_f32, inst->yscale);
  Put(buffer, buffer_f32, inst->angle);
  Put(buffer, buffer_f32, inst->alpha);
  Put(buffer, buffer_u32, inst->blend);
  Put(buffer, buffer_s32, inst->maskIndex);
  Put(buffer, buffer_f32, inst->depth);
  const float motion[] = {inst->x, inst->y, inst->xstart, inst->ystart, inst->xprevious,
                          inst->yprevious, inst->direction, inst->speed, inst->friction,
                          inst->gravityDirection, inst->gravity, inst->hspeed, inst->vspeed,
                          inst->bboxLeft, inst->bboxRight, inst->bboxTop, inst->bboxBottom};
  for (float v : motion) Put(buffer, buffer_f32, v);
  Put(buffer, buffer_s32, inst->HasFlag(bw::INSTANCE_PERSISTENT) ? 1 : 0);
  Put(buffer, buffer_s32, inst->HasFlag(bw::INSTANCE_VISIBLE) ? 1 : 0);
  for (int32_t a : inst->alarms) Put(buffer, buffer_s32, a);

  Put(buffer, buffer_s32, inst->pathTimeline ? 1 : 0);
  if (const PathTimelineState* p = inst->pathTimeline) {
    Put(buffer, buffer_s32, p->pathIndex);
    Put(buffer, buffer_f32, p->pathPosition);
    Put(buffer, buffer_f32, p->pathPositionPrevious);
    Put(buffer, buffer_f32, p->pathSpeed);
    Put(buffer, buffer_f32, p->pathScale);
    Put(buffer, buffer_f32, p->pathOrientation);
    Put(buffer, buffer_s32, p->pathEndAction);
    Put(buffer, buffer_f32, p->pathXStart);
    Put(buffer, buffer_f32, p->pathYStart);
    Put(buffer, buffer_s32, p->timelineIndex);
    Put(buffer, buffer_f32, p->timelinePrevPosition);
    Put(buffer, buffer_f32, p->timelinePosition);
    Put(buffer, buffer_f32, p->timelineSpeed);
  }
  Put(buffer, buffer_s32, inst->layer);

  int32_t count = inst->map ? inst->map->count : 0;
  Put(buffer, buffer_s32, count);
  if (!inst->map) return;
  for (int32_t i = 0; i < inst->map->capacity; ++i) {
    const PropertyMapEntry& e = inst->map->entries[i];
    if (e.hash <= 0) continue;
    Put(buffer, buffer_s32, e.key);
    RValue_WriteToBuffer(e.slot, buffer);
  }
}

void bw::Instance_LoadState(CInstance* inst, IBuffer* buffer, bool addToObjectLists) {
  inst->id = GetS32(buffer);
  uint32_t loaded = GetU32(buffer);
  // Whether the instance sits on a layer is the room's business, not the record's.
  inst->instanceFlags =
      (loaded & ~bw::INSTANCE_ON_LAYER) | (inst->instanceFlags & bw::INSTANCE_ON_LAYER);
  int32_t index = GetS32(buffer);
  Instance_SetObjectIndex(inst, index, addToObjectLists && !(loaded & bw::INSTANCE_DEACTIVATED));
  inst->skeletonFrameCount = -1.0f;

  inst->spriteIndex = GetS32(buffer);
  inst->imageIndex = GetF32(buffer);
  inst->imageSpeed = GetF32(buffer);
  inst->xscale = GetF32(buffer);
  inst->yscale = GetF32(buffer);
  inst->angle = GetF32(buffer);
  inst->alpha = GetF32(buffer);
  inst->blend = GetU32(buffer);
  inst->maskIndex = GetS32(buffer);
  inst->depth = GetF32(buffer);
  float* motion[] = {&inst->x, &inst->y, &inst->xstart, &inst->ystart, &inst->xprevious,
                     &inst->yprevious, &inst->direction, &inst->speed, &inst->friction,
                     &inst->gravityDirection, &inst->gravity, &inst->hspeed, &inst->vspeed,
                     &inst->bboxLeft, &inst->bboxRight, &inst->bboxTop, &inst->bboxBottom};
  for (float* v : motion) *v = GetF32(buffer);
  inst->SetFlag(bw::INSTANCE_PERSISTENT, bw::Arg_GetBool(&InstanceSaveGet(buffer, buffer_s32), 0));
  inst->SetFlag(bw::INSTANCE_VISIBLE, bw::Arg_GetBool(&InstanceSaveGet(buffer, buffer_s32), 0));
  for (int32_t& a : inst->alarms) a = GetS32(buffer);

  if (bw::Arg_GetBool(&InstanceSaveGet(buffer, buffer_s32), 0)) {
    inst->SetPathIndex(GetS32(buffer));
    inst->SetPathPosition(GetF32(buffer));
    inst->SetPathPositionPrevious(GetF32(buffer));
    inst->SetPathSpeed(GetF32(buffer));
    inst->SetPathScale(GetF32(buffer));
    inst->SetPathOrientation(GetF32(buffer));
    inst->SetPathEndAction(GetS32(buffer));
    inst->SetPathXStart(GetF32(buffer));
    inst->SetPathYStart(GetF32(buffer));
    inst->SetTimelineIndex(GetS32(buffer));
    inst->SetTimelinePrevPosition(GetF32(buffer));
    inst->SetTimelinePosition(GetF32(buffer));
    inst->SetTimelineSpeed(GetF32(buffer));
  }
  inst->layer = GetS32(buffer);

  int32_t count = GetS32(buffer);
  for (int32_t i = 0; i < count; ++i) {
    // A damaged count must not spin through billions of reads past the end.
    if (buffer->m_Kind != buffer_wrap && buffer->m_Position >= buffer->m_Size) {
      char text[128];
      snprintf(text, sizeof text, "Saved instance %d ends before its %d variables\n", inst->id,
               count);
      ErrorConsole_Printf("%s", text);
      break;
    }
    int32_t varId = GetS32(buffer);
    if (varId < 0) {
      // A negative id cannot live in the member map (its hash would read as an empty entry):
      // the value is read to stay in step with the record and dropped.
      RValue dropped{};
      dropped.kind = KIND_UNSET;
      RValue_ReadFromBuffer(&dropped, buffer);
      RValue_Release(&dropped);
      char text[128];
      snprintf(text, sizeof text, "Saved instance %d holds an invalid variable id %d\n", inst->id,
               varId);
      ErrorConsole_Printf("%s", text);
      continue;
    }
    RValue* slot = inst->GetOwnSlot(varId);
    // Release what the slot held so a repeated id cannot leak the earlier value's reference.
    RValue_Release(slot);
    RValue_ReadFromBuffer(slot, buffer);
  }
}
