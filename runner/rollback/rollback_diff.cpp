// The sync test's mismatch report (rollback_diff.h). Both states are read into detached instances
// (never into the room) with errors suppressed, so a damaged state gives a shorter report, not a
// script error. Runs only after a checksum mismatch: nothing here is on a per-frame path.
#include "runner/rollback/rollback_diff.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "runner/base/instance.h"
#include "runner/instance/object_table.h"
#include "runner/io/buffer.h"
#include "runner/base/consoles.h"
#include "runner/rollback/rollback_state.h"
#include "runner/sequence/anim_curves.h"
#include "runner/rollback/rollback_state_format.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// To the debug console; a line longer than 4,095 bytes is cut.
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats one report line and sends it out. The finished text is passed as an argument to "%s" and
// not as the format, so a percent sign in an object name or script string is printed as it stands.
void Print(const char* format, ...) {
  char text[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Base_ConsoleMain()->Output("%s", text);
}

// Addresses are printed by their low 32 bits: enough to tell two objects apart in one report.
uint32_t Low32(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// One instance pair's comparison, a line per differing field. A NaN always counts as a
// difference. Reals are compared as floats, so two doubles that differ only past float precision
// print nothing (the checksum still told them apart).
class RollbackDiff {
 public:
  // Holds the name pointer and the visited set without copying them, so both have to outlive this
  // object.
  RollbackDiff(int32_t position, const char* objectName, std::unordered_set<const void*>& visited)
      : position_(position), name_(objectName), visited_(visited) {}

  // Zero and negative zero count as equal. Six decimals are printed, so a real difference can look
  // like none: 1.0 and 1.0000001 both appear as 1.000000.
  void Float(const char* label, float a, float b) {
    if (a != b || std::isnan(a) || std::isnan(b))
      Print("Instance %d (%s) diff in %s: %f %f\n", position_, name_, label, a, b);
  }
  void Int(const char* label, int64_t a, int64_t b) {
    // The comparison uses all 64 bits but the line shows the low 32, so 4294967296 against 0 is
    // reported and printed as 0 0.
    if (a != b) Print("Instance %d (%s) diff in %s: %d %d\n", position_, name_, label, static_cast<int32_t>(a), static_cast<int32_t>(b));
  }
  void Unsigned(const char* label, uint32_t a, uint32_t b) {
    if (a != b) Print("Instance %d (%s) diff in %s: %u %u\n", position_, name_, label, a, b);
  }

  // Compares the built-in fields first, then the path and timeline state, then the script
  // variables. The labels are report text and do not always match the member names, so check the
  // member that is read before relying on a label.
  void Instances(CInstance* a, CInstance* b) {
    Unsigned("m_Instflags", a->instanceFlags, b->instanceFlags);
    Int("i_objectindex", a->objectIndex, b->objectIndex);
    Int("i_spriteindex", a->spriteIndex, b->spriteIndex);
    Float("i_sequencePos", a->sequenceHead, b->sequenceHead);
    // Two entries of spriteAnimWords appear in the report under their own labels: element 0 as the
    // last sequence position, element 1 as the direction.
    Float("i_lastSequencePos", a->spriteAnimWords[0], b->spriteAnimWords[0]);
    Float("i_sequenceDir", a->spriteAnimWords[1], b->spriteAnimWords[1]);
    Float("i_imageindex", a->imageIndex, b->imageIndex);
    Float("i_imagespeed", a->imageSpeed, b->imageSpeed);
    Float("i_imagescalex", a->xscale, b->xscale);
    Float("i_imagescaley", a->yscale, b->yscale);
    Float("i_imageangle", a->angle, b->angle);
    Float("i_imagealpha", a->alpha, b->alpha);
    Unsigned("i_imageblend", a->blend, b->blend);
    Int("i_maskindex", a->maskIndex, b->maskIndex);
    Float("i_depth", a->depth, b->depth);
    Float("i_x", a->x, b->x);
    Float("i_y", a->y, b->y);
    Float("i_xstart", a->xstart, b->xstart);
    Float("i_ystart", a->ystart, b->ystart);
    Float("i_xprevious", a->xprevious, b->xprevious);
    Float("i_yprevious", a->yprevious, b->yprevious);
    Float("i_direction", a->direction, b->direction);
    Float("i_speed", a->speed, b->speed);
    Float("i_friction", a->friction, b->friction);
    Float("i_gravitydir", a->gravityDirection, b->gravityDirection);
    Float("i_gravity", a->gravity, b->gravity);
    Float("i_hspeed", a->hspeed, b->hspeed);
    Float("i_vspeed", a->vspeed, b->vspeed);
    Float("i_bbox.left", a->bboxLeft, b->bboxLeft);
    Float("i_bbox.right", a->bboxRight, b->bboxRight);
    Float("i_bbox.top", a->bboxTop, b->bboxTop);
    Float("i_bbox.bottom", a->bboxBottom, b->bboxBottom);
    Int("persistent", a->HasFlag(INSTANCE_PERSISTENT) ? 1 : 0, b->HasFlag(INSTANCE_PERSISTENT) ? 1 : 0);
    // All alarms share one label, so the line tells the values but not which alarm differs.
    for (int32_t i = 0; i < kAlarmCount; ++i) Int("timer[]", a->alarms[i], b->alarms[i]);
    const PathTimelineState* pa = a->pathTimeline;
    const PathTimelineState* pb = b->pathTimeline;
    // Two null pointers are equal and print nothing; one null pointer gets the line about
    // existence below instead of field comparisons.
    if (pa != nullptr && pb != nullptr) {
      Int("pPath->i_pathindex", pa->pathIndex, pb->pathIndex);
      Float("pPath->i_pathposition", pa->pathPosition, pb->pathPosition);
      Float("pPath->i_pathpositionprevious", pa->pathPositionPrevious, pb->pathPositionPrevious);
      Float("pPath->i_pathspeed", pa->pathSpeed, pb->pathSpeed);
      Float("pPath->i_pathscale", pa->pathScale, pb->pathScale);
      Float("pPath->i_pathorientation", pa->pathOrientation, pb->pathOrientation);
      Int("pPath->i_pathend", pa->pathEndAction, pb->pathEndAction);
      Float("pPath->i_pathxstart", pa->pathXStart, pb->pathXStart);
      Float("pPath->i_pathystart", pa->pathYStart, pb->pathYStart);
      Int("pPath->i_timelineindex", pa->timelineIndex, pb->timelineIndex);
      Float("pPath->i_timelineprevposition", pa->timelinePrevPosition, pb->timelinePrevPosition);
      Float("pPath->i_timelineposition", pa->timelinePosition, pb->timelinePosition);
      Float("pPath->i_timelinespeed", pa->timelineSpeed, pb->timelineSpeed);
    } else if ((pa == nullptr) != (pb == nullptr)) {
      Print("Diff in paths %d: orig path exists: %d rollback path exists: %d\n", position_, pa != nullptr ? 1 : 0,
            pb != nullptr ? 1 : 0);
    }
    Int("m_nMouseOver", a->pointerOver, b->pointerOver);
    Float("i_lastImageNumber", a->skeletonFrameCount, b->skeletonFrameCount);
    // Script variables are compared only when both sides have a map. An instance with no map on
    // either side prints nothing.
    if (a->map != nullptr && b->map != nullptr)
      Maps("varMap", a->map, b->map);
    else if ((a->map == nullptr) != (b->map == nullptr))
      Print("Diff in varMaps [%d]: orig varMap exists: %u rollback varMap exists: %u\n", position_,
            a->map != nullptr ? 1u : 0u, b->map != nullptr ? 1u : 0u);
  }

 private:
  // The two maps are walked side by side in slot order: equal members in different slots (a map
  // grown in another order) show as a difference of variable ids.
  void Maps(const std::string& label, const PropertyMap* a, const PropertyMap* b) {
    int32_t i = 0, j = 0;
    // Moves forward from k to the next used slot; a hash of 0 marks an empty one. It returns
    // capacity or beyond when no entry is left.
    auto next = [](const PropertyMap* m, int32_t k) {
      while (k < m->capacity && m->entries[k].hash == 0) ++k;
      return k;
    };
    for (;;) {
      // Each map skips its own empty slots, so the capacities need not match: entries in slots 1
      // and 4 pair up with entries in slots 1 and 6.
      i = next(a, i);
      j = next(b, j);
      const bool aEnd = i >= a->capacity, bEnd = j >= b->capacity;
      if (aEnd && bEnd) return;
      if (aEnd || bEnd) {
        // One map has run out first. The line shows 0 for that side and the address of the other
        // side's next entry; the entries left over are not listed.
        Print("Diff in number of hashmap elements [%d]: orig iter state: %u rollback iter state: %u\n", position_,
              aEnd ? 0u : Low32(&a->entries[i]), bEnd ? 0u : Low32(&b->entries[j]));
        return;
      }
      const PropertyMapEntry& ea = a->entries[i];
      const PropertyMapEntry& eb = b->entries[j];
      // The name is taken from the original's key. A key without a name gives an empty one, so the
      // label ends in a dot.
      const char* name = Variable_GetName(ea.key);
      const std::string entry = label + "." + (name != nullptr ? name : "");
      if (ea.key == eb.key)
        Values(entry, *ea.slot, *eb.slot);
      else
        Print("Instance %d (%s) diff in variable ids %s: %d %d\n", position_, name_, entry.c_str(), ea.key, eb.key);
      // Both sides move on even after ids that differ, so one extra member shifts all later pairs.
      // Keys 5, 7, 9 against 5, 8, 7, 9 print 7 8, then 9 7, then the line about the number of
      // elements.
      ++i;
      ++j;
    }
  }

  // Compares two values of the same kind and goes down into arrays and objects, with the label
  // growing into a path such as varMap.items[2].varMap.hp.
  void Values(const std::string& label, const RValue& a, const RValue& b) {
    const char* L = label.c_str();
    if (a.kind != b.kind) {
      Print("Instance %d (%s) diff in kind of rvalues of %s: %d %d\n", position_, name_, L,
            static_cast<int32_t>(a.kind), static_cast<int32_t>(b.kind));
      // Payloads of different kinds are not compared: one would be read as a kind it does not hold.
      return;
    }
    // Both values are entered before either result is tested, so the set stays complete for both
    // states. An insert that adds nothing means the value was met before.
    const bool seenA = !visited_.insert(Identity(a)).second;
    const bool seenB = !visited_.insert(Identity(b)).second;
    if (seenA && seenB) return;
    // The values may be equal while the sharing is not. If two members hold one array in the
    // original but two separate arrays after the rollback, the second member prints 1 0 here.
    if (seenA != seenB) {
      Print("Instance %d (%s) diff in graph structure: orig instance seen: %u rollback instance seens: %u\n",
            position_, name_, seenA ? 1u : 0u, seenB ? 1u : 0u);
      return;
    }
    switch (a.Kind()) {
      case KIND_REAL:
        // For example 0.30000000000000004 and 0.3 become the same float and print nothing.
        Float(L, static_cast<float>(a.real), static_cast<float>(b.real));
        return;
      case KIND_STRING: {
        // A null string and one with null text are both read as empty, so neither differs from an
        // empty string.
        const char* ta = a.str != nullptr && a.str->text != nullptr ? a.str->text : "";
        const char* tb = b.str != nullptr && b.str->text != nullptr ? b.str->text : "";
        if (std::strcmp(ta, tb) != 0) Print("Instance %d (%s) diff in %s: %s %s\n", position_, name_, L, ta, tb);
        return;
      }
      case KIND_ARRAY:
        Arrays(label, a.arr, b.arr);
        return;
      case KIND_PTR:
      case KIND_INT64:
      case KIND_REF:
        // These kinds are compared by their raw 64 bits and printed unsigned, so -1 appears as
        // 18446744073709551615 where long has 64 bits.
        if (a.i64 != b.i64)
          Print("Instance %d (%s) diff in %s: %lu %lu\n", position_, name_, L, static_cast<unsigned long>(a.i64),
                static_cast<unsigned long>(b.i64));
        return;
      case KIND_UNDEFINED:
      case KIND_NULL:
        // The kinds already match and neither has a payload to compare.
        return;
      case KIND_OBJECT:
        Objects(label, a.obj, b.obj);
        return;
      case KIND_INT32:
        Int(L, a.i32, b.i32);
        return;
      case KIND_BOOL:
        // A bool keeps its value in the real field, hence the conversion before the integer
        // comparison.
        Int(L, static_cast<int64_t>(a.real), static_cast<int64_t>(b.real));
        return;
      default:
        Runtime_ReportError("Type unknown\n");
        return;
    }
  }

  void Arrays(const std::string& label, const ScriptArray* a, const ScriptArray* b) {
    const char* L = label.c_str();
    if (a == nullptr && b == nullptr) return;
    if (a == nullptr || b == nullptr) {
      // A null array prints as 0. The other side shows the low half of its address as a signed
      // number, so it may be negative.
      Print("Instance %d (%s) diff in %s arrays: %d %d\n", position_, name_, L, static_cast<int32_t>(Low32(a)),
            static_cast<int32_t>(Low32(b)));
      return;
    }
    if (a->length != b->length) {
      Print("Instance %d (%s) diff in %s array lengths: %d %d\n", position_, name_, L, a->length, b->length);
      // With different lengths no element is compared, since indexes past the shorter array would
      // be out of range.
      return;
    }
    for (int32_t i = 0; i < a->length; ++i)
      Values(label + "[" + std::to_string(i) + "]", a->elements[i], b->elements[i]);
  }

  void Objects(const std::string& label, VxObjectBase* a, VxObjectBase* b) {
    const char* L = label.c_str();
    if (a == nullptr && b == nullptr) return;
    if (a == nullptr || b == nullptr) {
      Print("Instance %d (%s) diff in %s ojbs: %d %d\n", position_, name_, L, static_cast<int32_t>(Low32(a)),
            static_cast<int32_t>(Low32(b)));
      return;
    }
    // The casts below depend on this: both sides are cast to the class chosen by the kind of a, so
    // different kinds have to stop here.
    if (a->objectKind != b->objectKind) {
      Print("Instance %d (%s) diff in %s kind: %u %u\n", position_, name_, L, static_cast<uint32_t>(a->objectKind),
            static_cast<uint32_t>(b->objectKind));
      return;
    }
    // For a method the bound value is compared under the same label; its map is compared further
    // down like that of any other object.
    if (a->objectKind == OBJECT_KIND_METHOD)
      Values(label, static_cast<CScriptRef*>(a)->boundValue, static_cast<CScriptRef*>(b)->boundValue);
    else if (a->objectKind == 11)
      Curves(label, static_cast<const CAnimCurve*>(a), static_cast<const CAnimCurve*>(b));
    else if (a->objectKind == 12)
      Channels(label, static_cast<const CAnimCurveChannel*>(a), static_cast<const CAnimCurveChannel*>(b));
    else if (a->objectKind == 13)
      Points(label, static_cast<const CCurvePoint*>(a), static_cast<const CCurvePoint*>(b));
    // Reached for all kinds, after any comparison of their own fields. Cycles through maps end
    // because Values stops at objects it has already seen.
    if (a->map != nullptr && b->map != nullptr)
      Maps(label + ".varMap", a->map, b->map);
    else if ((a->map == nullptr) != (b->map == nullptr))
      Print("Instance %d (%s) diff in %s obj varmaps: 0x%x 0x%x\n", position_, name_, L,
            a->map != nullptr ? Low32(a->map) : 0u, b->map != nullptr ? Low32(b->map) : 0u);
  }

  void Text(const char* label, const std::string& a, const std::string& b) {
    if (a != b) Print("Instance %d (%s) diff in %s: %s %s\n", position_, name_, label, a.c_str(), b.c_str());
  }

  // Compares a curve's own fields, then its channels in order. Channels and their points are
  // walked directly and not through Values, so they are not entered in the visited set here.
  void Curves(const std::string& label, const CAnimCurve* a, const CAnimCurve* b) {
    const char* L = label.c_str();
    Text(L, a->name, b->name);
    // Name, channel count and data-file flag share one label, so in the report they are told apart
    // only by their order and values.
    Int(L, static_cast<int64_t>(a->channels.size()), static_cast<int64_t>(b->channels.size()));
    Int(L, a->fromDataFile ? 1 : 0, b->fromDataFile ? 1 : 0);
    // The line above has already reported the difference; going on would index past the end of the
    // shorter list.
    if (a->channels.size() != b->channels.size()) return;
    for (size_t i = 0; i < a->channels.size(); ++i)
      Channels(label + ".channels[" + std::to_string(i) + "]", a->channels[i], b->channels[i]);
  }

  void Channels(const std::string& label, const CAnimCurveChannel* a, const CAnimCurveChannel* b) {
    const char* L = label.c_str();
    Text(L, a->name, b->name);
    Int(L, a->curveType, b->curveType);
    Int(L, a->iterations, b->iterations);
    Int(L, static_cast<int64_t>(a->points.size()), static_cast<int64_t>(b->points.size()));
    // The same rule as for channels: points are paired by index, so their numbers have to agree.
    if (a->points.size() != b->points.size()) return;
    for (size_t i = 0; i < a->points.size(); ++i)
      Points(label + ".points[" + std::to_string(i) + "]", a->points[i], b->points[i]);
  }

  // All six numbers print under the point's label, in the order position, value, in-handle and
  // out-handle.
  void Points(const std::string& label, const CCurvePoint* a, const CCurvePoint* b) {
    const char* L = label.c_str();
    Float(L, a->posx, b->posx);
    Float(L, a->value, b->value);
    Float(L, a->inHandle[0], b->inHandle[0]);
    Float(L, a->inHandle[1], b->inHandle[1]);
    Float(L, a->outHandle[0], b->outHandle[0]);
    Float(L, a->outHandle[1], b->outHandle[1]);
  }

  // What a value is identified by: the array or object it holds, else its own storage.
  static const void* Identity(const RValue& v) {
    // A null array or object falls through to the address of the value itself, so two null members
    // are not taken for one shared object.
    if (v.Kind() == KIND_ARRAY && v.arr != nullptr) return v.arr;
    if (v.Kind() == KIND_OBJECT && v.obj != nullptr) return v.obj;
    return &v;
  }

  int32_t position_;
  const char* name_;
  // Shared by the whole report, so every value is compared once and cycles end.
  std::unordered_set<const void*>& visited_;
};

// The start of a saved state: the frame and then the room. The defaults remain for whatever cannot
// be read.
struct Header {
  uint64_t frame = 0;
  int32_t room = 0;
};

// The order of the reads follows the byte layout, and the room is tried only after the frame was
// read. Both reads move the buffer on to where the instances begin.
bool ReadHeader(IBuffer* b, Header* h) { return Rollback_RollbackGetScalar(b, &h->frame) && Rollback_RollbackGetScalar(b, &h->room); }

// Makes a buffer the caller has to delete. A length of zero or less gives an empty one.
IBuffer* FixedCopy(const uint8_t* bytes, int32_t length) {
  auto* b = new IBuffer(length > 0 ? length : 0, buffer_fixed, 1);
  if (length > 0 && bytes != nullptr) std::memcpy(b->m_pData, bytes, static_cast<size_t>(length));
  // The bytes were copied straight into the storage, so the used size has to be set by hand.
  b->m_UsedSize = length > 0 ? length : 0;
  return b;
}

// Reads the instances that follow the header. A false return from the reader and a script
// exception both end as false, and out may already hold some instances by then, so the caller has
// to release the list in either case.
bool ReadInstances(IBuffer* b, std::vector<CInstance*>* out) {
  try {
    ErrorSuppressionScope quiet;
    return RollbackState_ReadDetached(b, out);
  } catch (const VxBWSException&) {
    return false;
  }
}

}  // namespace

// Prints the report from the general to the particular: the first differing byte, frame, length,
// number of instances and then each pair of instances. The input bytes are only read, since the
// parsing works on copies.
void RollbackState_Diff(const uint8_t* orig, int32_t origLength, const uint8_t* rollback, int32_t rollbackLength) {
  bw::Print("============= Diff =============\n");
  const int32_t shorter = origLength < rollbackLength ? origLength : rollbackLength;
  // Counts equal leading bytes, which is also the index of the first difference. When one state is
  // the start of the other it equals the shorter length: 100 for lengths 100 and 120.
  int32_t same = 0;
  while (same < shorter && orig[same] == rollback[same]) ++same;
  bw::Print("Diff at byte position %d\n", same);
  IBuffer* a = bw::FixedCopy(orig, origLength);
  IBuffer* b = bw::FixedCopy(rollback, rollbackLength);
  bw::Header ha, hb;
  // The results are not tested, so a state too short for a header compares with frame 0. The room
  // is read to get past it and has no line in the report.
  bw::ReadHeader(a, &ha);
  bw::ReadHeader(b, &hb);
  if (ha.frame != hb.frame)
    bw::Print("Diff in current frame: base: %llu rollback: %llu\n", static_cast<unsigned long long>(ha.frame),
             static_cast<unsigned long long>(hb.frame));
  if (origLength != rollbackLength) bw::Print("Diff in state len: base: %d rollback: %d\n", origLength, rollbackLength);
  std::vector<CInstance*> ia, ib;
  const bool okA = bw::ReadInstances(a, &ia);
  if (!okA) bw::Print("Couldn't deserialize orig instances\n");
  // The second state is read even if the first failed, so the report can name both as unreadable.
  const bool okB = bw::ReadInstances(b, &ib);
  if (!okB) bw::Print("Couldn't deserialize rollback instances\n");
  if (okA && okB) {
    // Instances are paired by position in the two lists, which makes sense only when the lists are
    // equally long.
    if (ia.size() != ib.size()) {
      bw::Print("Diff in number of instances: %d != %d\n", static_cast<int32_t>(ia.size()),
               static_cast<int32_t>(ib.size()));
    } else {
      // Declared outside the loop so that an object shared by two instances is recognised when the
      // second instance reaches it.
      std::unordered_set<const void*> visited;
      for (size_t i = 0; i < ia.size(); ++i) {
        // The name comes from the original's object index. If the rollback instance is of another
        // object, the i_objectindex line shows it.
        bw::RollbackDiff diff(static_cast<int32_t>(i), bw::ObjectTable_GetName(ia[i]->objectIndex), visited);
        diff.Instances(ia[i], ib[i]);
      }
    }
  }
  // The clean-up is common to the readable and unreadable cases, and the detached instances go
  // only after the comparison that uses pointers into them.
  delete a;
  delete b;
  bw::Rollback_StateDeleteDetached(&ia);
  bw::Rollback_StateDeleteDetached(&ib);
  bw::Print("=========== End Diff ===========\n");
}
}  // namespace bw
