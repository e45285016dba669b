// The rollback value format (rollback_state_format.h): the scalar primitives, the writer's walk
// of instances and values, and the reader, which treats every byte as outside data.
#include "runner/rollback/rollback_state_format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runner/base/method_function_index.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/object_table.h"
#include "runner/io/buffer.h"
#include "runner/sequence/anim_curves.h"
#include "runner/value/heap/array_holder.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"
#include "runner/instance/instance_ties.h"

namespace bw {

void Rollback_Put(IBuffer* buffer, const void* bytes, int32_t count) {
  const int64_t need = int64_t{std::max(buffer->m_Position, 0)} + count;
  if (buffer->m_Kind == buffer_grow && need > buffer->m_Size && need <= INT32_MAX) {
    const int64_t doubled = std::min<int64_t>(int64_t{buffer->m_Size} * 2, INT32_MAX);
    buffer->Resize(static_cast<int32_t>(std::max(need, doubled)));
  }
  // The common case, a grow buffer with room at a plain position: a straight copy.
  if (buffer->m_Kind == buffer_grow && buffer->m_Position >= 0 && need <= buffer->m_Size && count > 0) {
    std::memcpy(buffer->m_pData + buffer->m_Position, bytes, static_cast<size_t>(count));
    buffer->m_Position = static_cast<int32_t>(need);
    if (buffer->m_UsedSize < buffer->m_Position) buffer->m_UsedSize = buffer->m_Position;
    return;
  }
  buffer->WriteBlock(bytes, 1, count);
}

bool Rollback_Get(IBuffer* buffer, void* bytes, int32_t count) {
  if (count <= 0) return true;
  if (buffer->m_Position < 0 || int64_t{buffer->m_Position} + count > buffer->m_Size ||
      buffer->m_Kind == buffer_wrap) {
    buffer->m_Position = buffer->m_Size;
    return false;
  }
  std::memcpy(bytes, buffer->m_pData + buffer->m_Position, static_cast<size_t>(count));
  buffer->m_Position += count;
  return true;
}


namespace {

// Nesting beyond this is refused on reading: a crafted state must not exhaust the stack.
constexpr int32_t kMaxDepth = 512;
// The slot marker of a pending instance reference that is a method's bound self (member ids are
// 0 and up, -1 marks an array element).
constexpr int32_t kBoundSelfSlot = -2;

// The instance flags a state carries: all but layer and collision-tree membership, which belong to
// the live room's structures and are kept from the live instance on reading.
constexpr uint32_t kSavedFlagMask = ~(uint32_t{INSTANCE_ON_LAYER} | INSTANCE_IN_COLLISION_TREE);

template <typename T>
void Put(IBuffer* b, T v) {
  Rollback_RollbackPutScalar(b, v);
}
template <typename T>
bool Get(IBuffer* b, T* v) {
  return Rollback_RollbackGetScalar(b, v);
}

// The bytes left to read: every element or member takes at least four of them.
int64_t Remaining(const IBuffer* b) { return int64_t{b->m_Size} - b->m_Position; }

void SetObjectValue(RValue* out, uint32_t kindWord, VxObjectBase* object) {
  RValue_ReleaseIfRef(out);
  out->i64 = 0;
  out->obj = object;
  out->flags = 0;
  out->kind = (kindWord & ~KIND_MASK) | KIND_OBJECT;
}

// dst = the array (a reference taken).
void AssignArray(RValue* dst, ScriptArray* array) {
  RValue tmp;
  tmp.i64 = 0;
  tmp.arr = array;
  tmp.flags = 0;
  tmp.kind = KIND_ARRAY;
  RValue_Assign(dst, &tmp);
}

// dst takes a new array (its creation reference is dst's).
void TakeNewArray(RValue* dst, ScriptArray* array) {
  RValue_ReleaseIfRef(dst);
  dst->i64 = 0;
  dst->arr = array;
  dst->flags = 0;
  dst->kind = KIND_ARRAY;
}

// The object kinds of an animation curve, its channel and a channel's point: written as fixed
// records (a point is six floats, 24 bytes; the readers' count checks divide by these sizes).
constexpr int32_t kCurveKind = 11, kChannelKind = 12, kPointKind = 13;

void PutText(IBuffer* b, const char* text);

void WritePoint(IBuffer* b, const CCurvePoint* p) {
  const float v[] = {p->posx, p->value, p->inHandle[0], p->inHandle[1], p->outHandle[0], p->outHandle[1]};
  Rollback_Put(b, v, sizeof v);
}

void WriteChannel(IBuffer* b, const CAnimCurveChannel* c) {
  PutText(b, c->name.c_str());
  Rollback_RollbackPutScalar<int32_t>(b, c->curveType);
  Rollback_RollbackPutScalar<int32_t>(b, c->iterations);
  Rollback_RollbackPutScalar<int32_t>(b, static_cast<int32_t>(c->points.size()));
  for (const CCurvePoint* p : c->points) WritePoint(b, p);
}

void WriteCurve(IBuffer* b, const CAnimCurve* c) {
  PutText(b, c->name.c_str());
  Rollback_RollbackPutScalar<int32_t>(b, static_cast<int32_t>(c->channels.size()));
  Rollback_RollbackPutScalar<int32_t>(b, c->fromDataFile ? 1 : 0);
  for (const CAnimCurveChannel* ch : c->channels) WriteChannel(b, ch);
}

// A NUL-terminated text wholly inside the bytes (pointing into them); null when it runs off the
// end.
const char* ReadText(IBuffer* b) {
  if (b->m_Position < 0 || b->m_Position >= b->m_Size) return nullptr;
  const char* start = reinterpret_cast<const char*>(b->m_pData + b->m_Position);
  const void* nul = std::memchr(start, 0, static_cast<size_t>(b->m_Size - b->m_Position));
  if (nul == nullptr) {
    b->m_Position = b->m_Size;
    return nullptr;
  }
  b->m_Position += static_cast<int32_t>(static_cast<const char*>(nul) - start) + 1;
  return start;
}

void PutText(IBuffer* b, const char* text) {
  if (text == nullptr) text = "\x04";  // the buffer's form of an absent text
  Rollback_Put(b, text, static_cast<int32_t>(std::strlen(text)) + 1);
}

// object.id = value, as a named set would do it but without looking the name up again.
void RollbackStateFormatSetMember(VxObjectBase* object, int32_t id, const RValue* value) {
  if (!object->IsExtensible()) return;
  RValue* slot = object->GetOwnSlot(id);
  RValue_Release(slot);
  GCRoots_Push(object);
  RValue_CopyOver(slot, value);
  GCRoots_Pop(1);
  slot->flags = value->flags;
}

// The records of curves, channels and points; a null target reads and drops them.
bool ReadPoint(IBuffer* b, CCurvePoint* p) {
  float v[6];
  if (!Rollback_Get(b, v, sizeof v)) return false;
  if (p != nullptr) {
    p->posx = v[0];
    p->value = v[1];
    p->inHandle[0] = v[2];
    p->inHandle[1] = v[3];
    p->outHandle[0] = v[4];
    p->outHandle[1] = v[5];
  }
  return true;
}

bool ReadChannel(IBuffer* b, CAnimCurveChannel* c) {
  const char* name = ReadText(b);
  int32_t type = 0, iterations = 0, points = 0;
  if (name == nullptr || !Rollback_RollbackGetScalar(b, &type) || !Rollback_RollbackGetScalar(b, &iterations) ||
      !Rollback_RollbackGetScalar(b, &points))
    return false;
  if (points < 0 || points > Remaining(b) / 24) return false;
  if (c != nullptr) {
    c->name = name;
    c->curveType = type;
    c->iterations = iterations;
  }
  for (int32_t i = 0; i < points; ++i) {
    CCurvePoint* p = c != nullptr ? new CCurvePoint() : nullptr;
    if (c != nullptr) {
      c->points.push_back(p);
      GC_WriteBarrier(c, p);
    }
    if (!ReadPoint(b, p)) return false;
  }
  if (c != nullptr) c->MarkChanged();
  return true;
}

bool ReadCurve(IBuffer* b, CAnimCurve* c) {
  const char* name = ReadText(b);
  int32_t channels = 0, asset = 0;
  if (name == nullptr || !Rollback_RollbackGetScalar(b, &channels) || !Rollback_RollbackGetScalar(b, &asset)) return false;
  if (channels < 0 || channels > Remaining(b) / 13) return false;
  if (c != nullptr) {
    c->name = name;
    c->fromDataFile = asset > 0;
  }
  for (int32_t i = 0; i < channels; ++i) {
    CAnimCurveChannel* ch = c != nullptr ? new CAnimCurveChannel() : nullptr;
    if (c != nullptr) {
      c->channels.push_back(ch);
      GC_WriteBarrier(c, ch);
    }
    if (!ReadChannel(b, ch)) return false;
  }
  return true;
}

// A method's function id read from a state: a built-in's index, or a script's id above the script
// base. Anything else makes no method.
bool FunctionIdExists(int32_t id) {
  if (id >= 0 && id < g_builtinFunctions.count) return true;
  return id >= FUNCTION_ID_SCRIPT_BASE && Script_Exists(id - FUNCTION_ID_SCRIPT_BASE);
}

}  // namespace
}  // namespace bw

// ---- writing ----------------------------------------------------------------------------------

RollbackStateWriter::RollbackStateWriter(const std::vector<CInstance*>& instances) {
  instanceIndex_.reserve(instances.size());
  for (size_t i = 0; i < instances.size(); ++i)
    instanceIndex_.emplace_back(instances[i]->id, static_cast<int32_t>(i));
  std::sort(instanceIndex_.begin(), instanceIndex_.end());
}

int32_t RollbackStateWriter::InstancePosition(int32_t id) const {
  auto it = std::lower_bound(instanceIndex_.begin(), instanceIndex_.end(), std::make_pair(id, INT32_MIN));
  return it != instanceIndex_.end() && it->first == id ? it->second : -1;
}

bool RollbackStateWriter::WriteReference(IBuffer* buffer, const void* identity, CInstance* root) {
  if (root != nullptr && identity == static_cast<const void*>(root)) {
    bw::Put<uint8_t>(buffer, static_cast<uint8_t>(ReferenceKind::kRoot));
    return false;
  }
  auto [it, inserted] = identity_.try_emplace(identity, nextRefId_);
  if (!inserted) {
    bw::Put<uint8_t>(buffer, static_cast<uint8_t>(ReferenceKind::kSeen));
    bw::Put<int32_t>(buffer, it->second);
    return false;
  }
  bw::Put<uint8_t>(buffer, static_cast<uint8_t>(ReferenceKind::kFirst));
  bw::Put<int32_t>(buffer, nextRefId_++);
  return true;
}

// The count is written as 0 and patched once the members are out: a member that fails stops the
// walk, and the count then says how many are whole.
bool RollbackStateWriter::WriteVariables(IBuffer* buffer, CInstance* root, VxObjectBase* object) {
  const int32_t countAt = buffer->m_Position;
  bw::Put<int32_t>(buffer, 0);
  const PropertyMap* map = object != nullptr ? object->map : nullptr;
  if (map == nullptr) return true;
  // Ascending variable id, so the bytes do not depend on the order members were added in.
  if (members_.size() <= depth_) members_.resize(depth_ + 1);
  std::vector<std::pair<int32_t, const RValue*>>& members = members_[depth_];
  members.clear();
  for (int32_t i = 0; i < map->capacity; ++i) {
    const PropertyMapEntry& e = map->entries[i];
    if (e.hash == 0 || e.slot == nullptr || e.slot->Kind() == KIND_UNSET) continue;
    members.emplace_back(e.key, e.slot);
  }
  std::sort(members.begin(), members.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  int32_t written = 0;
  ++depth_;
  // Indexed, not iterated: deeper objects may add levels and move the outer vector.
  for (size_t i = 0; i < members_[depth_ - 1].size(); ++i) {
    const auto [id, value] = members_[depth_ - 1][i];
    bw::PutText(buffer, bw::Variable_GetName(id));
    if (!WriteValue(buffer, root, *value)) {
      --depth_;
      return false;
    }
    ++written;
  }
  --depth_;
  std::memcpy(buffer->m_pData + countAt, &written, sizeof written);
  return true;
}

bool RollbackStateWriter::WriteObject(IBuffer* buffer, CInstance* root, const RValue& value) {
  VxObjectBase* object = value.obj;
  bw::Put<int32_t>(buffer, object == nullptr ? 1 : 0);
  if (object == nullptr) return true;
  bw::Put<int32_t>(buffer, object->objectKind);
  if (object->objectKind == OBJECT_KIND_INSTANCE) {
    auto* inst = bw::Value_AsInstance(object);
    bw::Put<int32_t>(buffer, inst == root ? -1 : inst->id);
    bw::Put<int32_t>(buffer, inst->objectIndex);
    return true;
  }
  if (!WriteReference(buffer, object, root)) return true;
  if (object->objectKind == OBJECT_KIND_METHOD) {
    auto* method = static_cast<CScriptRef*>(object);
    bw::Put<int32_t>(buffer, bw::Method_GetFunctionIndex(&value));
    const bool bound = method->boundValue.Kind() != KIND_UNSET;
    bw::Put<int32_t>(buffer, bound ? 1 : 0);
    if (bound && !WriteValue(buffer, root, method->boundValue)) return false;
  } else if (object->objectKind == bw::kCurveKind) {
    bw::WriteCurve(buffer, static_cast<const CAnimCurve*>(object));
  } else if (object->objectKind == bw::kChannelKind) {
    bw::WriteChannel(buffer, static_cast<const CAnimCurveChannel*>(object));
  } else if (object->objectKind == bw::kPointKind) {
    bw::WritePoint(buffer, static_cast<const CCurvePoint*>(object));
  }
  return WriteVariables(buffer, root, object);
}

bool RollbackStateWriter::WriteValue(IBuffer* buffer, CInstance* root, const RValue& value) {
  bw::Put<uint32_t>(buffer, value.kind);
  switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
      bw::Put<double>(buffer, value.real);
      return true;
    case KIND_STRING:
      bw::PutText(buffer, value.str != nullptr ? value.str->text : nullptr);
      return true;
    case KIND_PTR:
    case KIND_INT64:
      bw::Put<uint64_t>(buffer, static_cast<uint64_t>(value.i64));
      return true;
    case KIND_UNDEFINED:
    case KIND_NULL:
      return true;
    case KIND_INT32:
      bw::Put<int32_t>(buffer, value.i32);
      return true;
    case KIND_REF: {
      const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(value.i64));
      if (instanceIndex_.empty()) {
        bw::Put<int32_t>(buffer, index);
        return true;
      }
      const int32_t position = InstancePosition(index);
      if (position < 0) {
        // A reference the state cannot carry: the record becomes an undefined value.
        buffer->Seek(buffer_seek_relative, -4);
        bw::Put<uint32_t>(buffer, KIND_UNDEFINED);
        return true;
      }
      bw::Put<int32_t>(buffer, position);
      return true;
    }
    case KIND_ARRAY: {
      ScriptArray* array = value.arr;
      if (array == nullptr) {
        bw::Put<uint8_t>(buffer, static_cast<uint8_t>(ReferenceKind::kNoRefId));
        bw::Put<int32_t>(buffer, 0);
        return true;
      }
      if (!WriteReference(buffer, bw::Value_ScriptArrayOwnerOf(array), root)) return true;
      bw::Put<int32_t>(buffer, array->length);
      for (int32_t i = 0; i < array->length; ++i)
        if (!WriteValue(buffer, root, array->elements[i])) return false;
      return true;
    }
    case KIND_OBJECT:
      return WriteObject(buffer, root, value);
    default:
      bw::Runtime_ReportError("Can't serialize RValue with kind=%d (%s).", static_cast<int32_t>(value.kind),
                                   bw::RValue_KindName(&value));
      return true;
  }
}

// The fixed fields in the one order ReadInstance reads and kRollbackInstanceHeadBytes counts; a
// field added here goes into both, and into the sync test's field report (rollback_diff.cpp). The
// box is brought up to date first, so a state never holds a stale box the next run would not.
bool RollbackStateWriter::WriteInstance(IBuffer* buffer, CInstance* inst) {
  using bw::Put;
  if (inst->HasFlag(bw::INSTANCE_BBOX_DIRTY)) bw::Instance_ComputeBoundingBox(inst, true);
  Put<uint32_t>(buffer, inst->instanceFlags & bw::kSavedFlagMask);
  Put<int32_t>(buffer, inst->objectIndex);
  Put<int32_t>(buffer, inst->spriteIndex);
  const float image[] = {inst->sequenceHead, inst->spriteAnimWords[0], inst->spriteAnimWords[1],
                         inst->imageIndex,   inst->imageSpeed,         inst->xscale,
                         inst->yscale,       inst->angle,              inst->alpha};
  bw::Rollback_Put(buffer, image, sizeof image);
  Put<uint32_t>(buffer, inst->blend);
  Put<int32_t>(buffer, inst->maskIndex);
  Put<float>(buffer, inst->depth);
  const float motion[] = {inst->x,         inst->y,         inst->xstart,    inst->ystart,
                          inst->xprevious, inst->yprevious, inst->direction, inst->speed,
                          inst->friction,  inst->gravityDirection, inst->gravity, inst->hspeed,
                          inst->vspeed,    inst->bboxLeft,  inst->bboxRight, inst->bboxTop,
                          inst->bboxBottom};
  bw::Rollback_Put(buffer, motion, sizeof motion);
  Put<int32_t>(buffer, inst->HasFlag(bw::INSTANCE_PERSISTENT) ? 1 : 0);
  bw::Rollback_Put(buffer, inst->alarms, sizeof inst->alarms);
  const PathTimelineState* p = inst->pathTimeline;
  Put<int32_t>(buffer, p != nullptr ? 1 : 0);
  if (p != nullptr) {
    Put<int32_t>(buffer, p->pathIndex);
    const float path[] = {p->pathPosition, p->pathPositionPrevious, p->pathSpeed, p->pathScale,
                          p->pathOrientation};
    bw::Rollback_Put(buffer, path, sizeof path);
    Put<int32_t>(buffer, p->pathEndAction);
    Put<float>(buffer, p->pathXStart);
    Put<float>(buffer, p->pathYStart);
    Put<int32_t>(buffer, p->timelineIndex);
    Put<float>(buffer, p->timelinePrevPosition);
    Put<float>(buffer, p->timelinePosition);
    Put<float>(buffer, p->timelineSpeed);
  }
  Put<int16_t>(buffer, static_cast<int16_t>(inst->pointerOver));
  Put<float>(buffer, inst->skeletonFrameCount);
  WriteVariables(buffer, inst, inst);
  return true;
}

// ---- reading ----------------------------------------------------------------------------------

RollbackStateReader::RollbackStateReader(std::vector<int32_t> idList) : idList_(std::move(idList)) {}
RollbackStateReader::~RollbackStateReader() = default;

void RollbackStateReader::NotePending(VxObjectBase* container, int32_t instanceId, int32_t objectIndex) {
  if (container == nullptr) return;
  pending_.push_back({container, slotVariable_, slotElement_, instanceId, objectIndex});
}

bool RollbackStateReader::ReadVariables(IBuffer* buffer, CInstance* root, VxObjectBase* object) {
  int32_t count = 0;
  if (!bw::Get(buffer, &count)) return false;
  // Each variable takes at least a one-byte name and a four-byte kind.
  if (count < 0 || count > bw::Remaining(buffer) / 5) return false;
  const int32_t savedVariable = slotVariable_, savedElement = slotElement_;
  for (int32_t i = 0; i < count; ++i) {
    const char* name = bw::ReadText(buffer);
    if (name == nullptr) return false;
    // Only names this process knows: a state never brings new ones, and a damaged state must not
    // grow the process-wide name table. A member of an unknown name is read and dropped.
    slotVariable_ = object != nullptr ? bw::Variable_FindIdInNameMap(name) : -1;
    slotElement_ = -1;
    RValue value;
    bw::Value_InitUndefined(&value);
    value.flags = 0;
    const bool ok = ReadValue(buffer, root, slotVariable_ >= 0 ? object : nullptr, &value);
    if (ok && object != nullptr && slotVariable_ >= 0) bw::RollbackStateFormatSetMember(object, slotVariable_, &value);
    bw::RValue_ReleaseIfRef(&value);
    if (!ok) {
      slotVariable_ = savedVariable;
      slotElement_ = savedElement;
      return false;
    }
  }
  slotVariable_ = savedVariable;
  slotElement_ = savedElement;
  return true;
}

bool RollbackStateReader::ReadArray(IBuffer* buffer, CInstance* root, VxObjectBase* container,
                                    RValue* out) {
  uint8_t refKind = 0;
  if (!bw::Get(buffer, &refKind)) return false;
  ScriptArray* array = nullptr;
  switch (static_cast<ReferenceKind>(refKind)) {
    case ReferenceKind::kFirst:
    case ReferenceKind::kNoRefId: {
      int32_t refId = -1;
      if (refKind == 0 && !bw::Get(buffer, &refId)) return false;
      array = bw::ScriptArray_Create();
      VxObjectBase* holder = bw::Value_ScriptArrayOwnerOf(array);
      bw::TakeNewArray(out, array);
      bw::GC_WriteBarrier(container, holder);
      if (refKind == 0) refIds_[refId] = holder;
      break;
    }
    case ReferenceKind::kSeen: {
      int32_t refId = 0;
      if (!bw::Get(buffer, &refId)) return false;
      auto it = refIds_.find(refId);
      if (it == refIds_.end()) {
        bw::Runtime_ReportError("RefID %d has no object (malformed input?).", refId);
        return true;
      }
      // Only an array holder may become an array value.
      if (it->second->objectKind == OBJECT_KIND_ARRAY_HOLDER)
        bw::AssignArray(out, bw::Value_ArrayHolderArrayOf(it->second));
      return true;
    }
    case ReferenceKind::kRoot:
      return true;  // the root is an instance, never an array
    default:
      bw::Runtime_ReportError("Invalid ReferenceKind %d (malformed input?).", refKind);
      return false;
  }
  int32_t length = 0;
  if (!bw::Get(buffer, &length)) return false;
  if (length < 0 || length > bw::Remaining(buffer) / 4) return false;
  bw::Value_ScriptArrayResize(array, length);
  VxObjectBase* holder = bw::Value_ScriptArrayOwnerOf(array);
  const int32_t savedVariable = slotVariable_, savedElement = slotElement_;
  for (int32_t i = 0; i < length; ++i) {
    slotVariable_ = -1;
    slotElement_ = i;
    // The array cannot be resized by its own elements (they only refer back to it).
    if (!ReadValue(buffer, root, holder, &array->elements[i])) {
      slotVariable_ = savedVariable;
      slotElement_ = savedElement;
      return false;
    }
  }
  slotVariable_ = savedVariable;
  slotElement_ = savedElement;
  return true;
}

// An object record: an absent flag, the object kind, then for an instance its id and object index
// (a reference to an instance not made yet is noted and settled at the end), else a ReferenceKind
// and, for a first occurrence, the kind's own fields and the variables. A RefID seen before gives
// the object already made, and only when it is of the kind the record names.
bool RollbackStateReader::ReadObject(IBuffer* buffer, CInstance* root, VxObjectBase* container,
                                     RValue* out, uint32_t kindWord) {
  int32_t absent = 0, objectKind = 0;
  if (!bw::Get(buffer, &absent)) return false;
  if (absent > 0) {
    bw::SetObjectValue(out, kindWord, nullptr);
    return true;
  }
  if (!bw::Get(buffer, &objectKind)) return false;
  if (objectKind == OBJECT_KIND_INSTANCE) {
    int32_t id = 0, objectIndex = 0;
    if (!bw::Get(buffer, &id) || !bw::Get(buffer, &objectIndex)) return false;
    CInstance* inst = id == -1 ? root : bw::Base_InstanceIdMapFind(id);
    if (inst == nullptr && id != -1) NotePending(container, id, objectIndex);
    bw::SetObjectValue(out, kindWord, bw::Value_AsObject(inst));
    return true;
  }
  uint8_t refKind = 0;
  if (!bw::Get(buffer, &refKind)) return false;
  VxObjectBase* object = nullptr;
  switch (static_cast<ReferenceKind>(refKind)) {
    case ReferenceKind::kSeen: {
      int32_t refId = 0;
      if (!bw::Get(buffer, &refId)) return false;
      auto it = refIds_.find(refId);
      if (it == refIds_.end()) {
        bw::Runtime_ReportError("RefID %d has no object (malformed input?).", refId);
        return true;
      }
      // An array holder or an object of another kind than the record names is not stored.
      if (it->second->objectKind == objectKind && objectKind != OBJECT_KIND_ARRAY_HOLDER)
        bw::SetObjectValue(out, kindWord, it->second);
      return true;
    }
    case ReferenceKind::kRoot:
      if (root != nullptr)
        bw::SetObjectValue(out, kindWord, bw::Value_AsObject(root));
      return true;
    case ReferenceKind::kFirst:
    case ReferenceKind::kNoRefId:
      break;
    default:
      bw::Runtime_ReportError("Invalid ReferenceKind %d (malformed input?).", refKind);
      return false;
  }
  int32_t refId = -1;
  if (refKind == 0 && !bw::Get(buffer, &refId)) return false;
  if (objectKind == OBJECT_KIND_STRUCT) {
    bw::RValue_ReleaseIfRef(out);
    out->flags = 0;
    bw::RValue_InitNewStruct(out);
    out->kind = (kindWord & ~KIND_MASK) | KIND_OBJECT;
    object = out->obj;
    object->className = "___struct___";
  } else if (objectKind == OBJECT_KIND_METHOD) {
    int32_t function = 0;
    if (!bw::Get(buffer, &function)) return false;
    if (bw::FunctionIdExists(function)) {
      bw::RValue_ReleaseIfRef(out);
      out->flags = 0;
      bw::Value_MakeUnboundMethod(out, function);
      out->kind = (kindWord & ~KIND_MASK) | KIND_OBJECT;
      object = out->obj;
      // The method is bound to the object it is read into, as the method built-in binds it.
      if (container != nullptr) {
        auto* method = static_cast<CScriptRef*>(object);
        bw::SetObjectValue(&method->boundValue, KIND_OBJECT, container);
      }
    } else {
      bw::Runtime_ReportError("No idea how to create OBJECT_KIND=%d.", objectKind);
    }
  } else if (objectKind == bw::kCurveKind || objectKind == bw::kChannelKind || objectKind == bw::kPointKind) {
    if (objectKind == bw::kCurveKind)
      object = bw::AnimCurve_Create();
    else if (objectKind == bw::kChannelKind)
      object = new CAnimCurveChannel();
    else
      object = new CCurvePoint();
    if (object != nullptr) bw::SetObjectValue(out, kindWord, object);
  } else if (objectKind == OBJECT_KIND_ARRAY_HOLDER) {
    ScriptArray* array = bw::ScriptArray_Create();
    object = bw::Value_ScriptArrayOwnerOf(array);
    // The holder of a struct-typed value keeps its array alive through the collector.
    bw::SetObjectValue(out, kindWord, object);
    bw::Value_ScriptArrayDropReference(array);
  } else {
    bw::Runtime_ReportError("No idea how to create OBJECT_KIND=%d.", objectKind);
  }
  if (object != nullptr) {
    bw::GC_WriteBarrier(container, object);
    if (refKind == 0) refIds_[refId] = object;
  }
  if (objectKind == bw::kCurveKind && !bw::ReadCurve(buffer, static_cast<CAnimCurve*>(object))) return false;
  if (objectKind == bw::kChannelKind && !bw::ReadChannel(buffer, static_cast<CAnimCurveChannel*>(object)))
    return false;
  if (objectKind == bw::kPointKind && !bw::ReadPoint(buffer, static_cast<CCurvePoint*>(object))) return false;
  if (objectKind == OBJECT_KIND_METHOD) {
    int32_t hasSelf = 0;
    if (!bw::Get(buffer, &hasSelf)) return false;
    auto* method = static_cast<CScriptRef*>(object);
    if (hasSelf > 0) {
      RValue self;
      bw::Value_InitUndefined(&self);
      self.flags = 0;
      const int32_t savedVariable = slotVariable_;
      slotVariable_ = bw::kBoundSelfSlot;
      const bool ok = ReadValue(buffer, root, object, &self);
      slotVariable_ = savedVariable;
      if (ok && method != nullptr) bw::RValue_Assign(&method->boundValue, &self);
      bw::RValue_ReleaseIfRef(&self);
      if (!ok) return false;
    } else if (method != nullptr) {
      bw::RValue_ReleaseIfRef(&method->boundValue);
      method->boundValue.i64 = 0;
      method->boundValue.kind = KIND_UNSET;
    }
  }
  return ReadVariables(buffer, root, object);
}

bool RollbackStateReader::ReadValue(IBuffer* buffer, CInstance* root, VxObjectBase* container,
                                    RValue* out) {
  int32_t word = 0;
  if (!bw::Get(buffer, &word)) return false;
  if (depth_ >= bw::kMaxDepth) return false;
  struct DepthScope {
    int32_t& d;
    explicit DepthScope(int32_t& depth) : d(depth) { ++d; }
    ~DepthScope() { --d; }
  } scope(depth_);
  const uint32_t kindWord = static_cast<uint32_t>(word);
  switch (kindWord & KIND_MASK) {
    case KIND_REAL:
    case KIND_BOOL: {
      double v = 0;
      if (!bw::Get(buffer, &v)) return false;
      bw::RValue_ReleaseIfRef(out);
      out->real = v;
      out->kind = kindWord;
      return true;
    }
    case KIND_STRING: {
      const char* text = bw::ReadText(buffer);
      if (text == nullptr) return false;
      bw::RValue_AssignString(out, text);
      out->kind = (kindWord & ~KIND_MASK) | KIND_STRING;
      return true;
    }
    case KIND_PTR:
    case KIND_INT64: {
      uint64_t v = 0;
      if (!bw::Get(buffer, &v)) return false;
      bw::RValue_ReleaseIfRef(out);
      out->i64 = static_cast<int64_t>(v);
      out->flags = 0;  // a pointer from a state never owns what it points at
      out->kind = kindWord;
      return true;
    }
    case KIND_UNDEFINED:
    case KIND_NULL:
      bw::RValue_ReleaseIfRef(out);
      out->i64 = 0;
      out->kind = kindWord;
      return true;
    case KIND_INT32: {
      int32_t v = 0;
      if (!bw::Get(buffer, &v)) return false;
      bw::RValue_ReleaseIfRef(out);
      out->i64 = 0;
      out->i32 = v;
      out->kind = kindWord;
      return true;
    }
    case KIND_REF: {
      int32_t stored = 0;
      if (!bw::Get(buffer, &stored)) return false;
      int32_t index = stored;
      if (!idList_.empty()) {
        const int32_t n = static_cast<int32_t>(idList_.size());
        if (stored < 0 || stored >= n)
          bw::Runtime_ReportError(
              "Instance mapping is enabled but we tried to deserialise an out of range index. %d "
              "is not in [0, %d].",
              stored, n);
        else
          index = idList_[static_cast<size_t>(stored)];
      }
      bw::RValue_ReleaseIfRef(out);
      bw::Value_InitRef(out, bw::kHandleInstance, index);
      out->kind = (kindWord & ~KIND_MASK) | KIND_REF;
      return true;
    }
    case KIND_ARRAY:
      bw::RValue_ReleaseIfRef(out);
      bw::Value_InitUndefined(out);
      return ReadArray(buffer, root, container, out);
    case KIND_OBJECT:
      bw::RValue_ReleaseIfRef(out);
      bw::Value_InitUndefined(out);
      return ReadObject(buffer, root, container, out, kindWord);
    default:
      bw::Runtime_ReportError("Invalid RValue in deserialisation.");
      return true;
  }
}

// The fixed fields are read whole before any is applied, so a truncated head leaves the instance
// as it was; a path position is clamped to 0..1 as the path code expects it.
bool RollbackStateReader::ReadInstance(IBuffer* buffer, CInstance* inst, bool creating) {
  using bw::Get;
  uint32_t flags = 0;
  int32_t objectIndex = 0, sprite = 0, mask = 0, persistent = 0, hasPath = 0;
  float image[9], motion[17], depth = 0, lastImageNumber = 0;
  uint32_t blend = 0;
  int32_t alarms[bw::kAlarmCount];
  if (!Get(buffer, &flags) || !Get(buffer, &objectIndex) || !Get(buffer, &sprite) ||
      !bw::Rollback_Get(buffer, image, sizeof image) || !Get(buffer, &blend) || !Get(buffer, &mask) ||
      !Get(buffer, &depth) || !bw::Rollback_Get(buffer, motion, sizeof motion) ||
      !Get(buffer, &persistent) || !bw::Rollback_Get(buffer, alarms, sizeof alarms) ||
      !Get(buffer, &hasPath))
    return false;
  // The live instance keeps its layer and collision-tree membership: the state does not carry them.
  const uint32_t live = inst->instanceFlags & ~bw::kSavedFlagMask;
  inst->instanceFlags = (flags & bw::kSavedFlagMask) | live;
  if (creating) {
    if (!bw::ObjectTable_Exists(objectIndex)) return false;
    bw::Instance_SetObjectIndex(inst, objectIndex, (flags & bw::INSTANCE_DEACTIVATED) == 0);
    inst->instanceFlags = (flags & bw::kSavedFlagMask) | live;
  }
  inst->spriteIndex = sprite;
  inst->sequenceHead = image[0];
  inst->spriteAnimWords[0] = image[1];
  inst->spriteAnimWords[1] = image[2];
  inst->imageIndex = image[3];
  inst->imageSpeed = image[4];
  inst->xscale = image[5];
  inst->yscale = image[6];
  inst->angle = image[7];
  inst->alpha = image[8];
  inst->blend = blend;
  inst->maskIndex = mask;
  inst->depth = depth;
  float* const fields[] = {&inst->x,         &inst->y,         &inst->xstart,   &inst->ystart,
                           &inst->xprevious, &inst->yprevious, &inst->direction, &inst->speed,
                           &inst->friction,  &inst->gravityDirection, &inst->gravity, &inst->hspeed,
                           &inst->vspeed,    &inst->bboxLeft,  &inst->bboxRight, &inst->bboxTop,
                           &inst->bboxBottom};
  for (size_t i = 0; i < 17; ++i) *fields[i] = motion[i];
  inst->SetFlag(bw::INSTANCE_PERSISTENT, persistent > 0);
  std::memcpy(inst->alarms, alarms, sizeof alarms);
  if (hasPath > 0) {
    int32_t pathIndex = 0, endAction = 0, timelineIndex = 0;
    float path[5], xs = 0, ys = 0, timeline[3];
    if (!Get(buffer, &pathIndex) || !bw::Rollback_Get(buffer, path, sizeof path) ||
        !Get(buffer, &endAction) || !Get(buffer, &xs) || !Get(buffer, &ys) ||
        !Get(buffer, &timelineIndex) || !bw::Rollback_Get(buffer, timeline, sizeof timeline))
      return false;
    if (inst->pathTimeline == nullptr) inst->pathTimeline = new PathTimelineState();
    PathTimelineState* p = inst->pathTimeline;
    p->pathIndex = pathIndex;
    p->pathPosition = std::clamp(path[0], 0.0f, 1.0f);
    p->pathPositionPrevious = std::clamp(path[1], 0.0f, 1.0f);
    p->pathSpeed = path[2];
    p->pathScale = path[3];
    p->pathOrientation = path[4];
    p->pathEndAction = endAction;
    p->pathXStart = xs;
    p->pathYStart = ys;
    p->timelineIndex = timelineIndex;
    p->timelinePrevPosition = timeline[0];
    p->timelinePosition = timeline[1];
    p->timelineSpeed = timeline[2];
  }
  int16_t mouseOver = 0;
  if (!Get(buffer, &mouseOver) || !Get(buffer, &lastImageNumber)) return false;
  inst->pointerOver = static_cast<uint8_t>(mouseOver);
  inst->skeletonFrameCount = lastImageNumber;
  return ReadVariables(buffer, inst, inst);
}

void RollbackStateReader::ResolvePendingInstances() {
  for (const Pending& p : pending_) {
    CInstance* inst = bw::Base_InstanceIdMapFind(p.instanceId);
    if (inst == nullptr) {
      bw::Runtime_ReportError("Couldn't find instance %d of object %d (%s) referenced in rollback data.",
                                   p.instanceId, p.objectIndex, bw::ObjectTable_GetName(p.objectIndex));
      continue;
    }
    RValue value;
    value.i64 = 0;
    value.obj = bw::Value_AsObject(inst);
    value.flags = 0;
    value.kind = KIND_OBJECT;
    if (p.variableId == bw::kBoundSelfSlot) {
      if (p.holder->objectKind == OBJECT_KIND_METHOD)
        bw::RValue_Assign(&static_cast<CScriptRef*>(p.holder)->boundValue, &value);
    } else if (p.variableId >= 0) {
      bw::RollbackStateFormatSetMember(p.holder, p.variableId, &value);
    } else if (p.holder->objectKind == OBJECT_KIND_ARRAY_HOLDER) {
      ScriptArray* array = bw::Value_ArrayHolderArrayOf(p.holder);
      if (array != nullptr && p.element >= 0 && p.element < array->length)
        bw::RValue_Assign(&array->elements[p.element], &value);
    }
  }
  pending_.clear();
}
