// The script surface of animation curves, channels and points. Every write moves the object's
// change stamp, so channels rebuild their samples and whatever a curve drives sees the edit.
#include <vector>

#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_property_support.h"
#include "runner/sequence/sequence_script_classes.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {
using namespace bw::sequence_properties;

constexpr int32_t kChannelKind = 12;
constexpr int32_t kPointKind = 13;
constexpr const char* kEntryFormat = "Trying to access entry %d in an array with %d elements";

// One prototype per script class, passed by address to InitNativeClass and shared by all objects
// of that class.
VxObjectBase* g_curvePrototype = nullptr;
VxObjectBase* g_channelPrototype = nullptr;
VxObjectBase* g_pointPrototype = nullptr;

// Getters and setters share this signature. Getters find an optional index through argc and args,
// while setters take the new value from args[0].
#define BW_CURVE_ACCESSOR(name) \
  RValue& name(CInstance* self, CInstance*, RValue& result, int argc, RValue** args)

// Without an index the whole list is returned as an array, otherwise a single element. Valid
// indices run from 0 to size - 1, so index 2 of a two-element list is reported and the result
// stays as it was passed in.
template <class List>
void ReadList(const List& list, RValue& result, int64_t index) {
  if (index == kNoIndex) {
    SetObjectArray(result, list);
    return;
  }
  if (RefuseElement(index, static_cast<int32_t>(list.size()), kEntryFormat)) return;
  SetObject(result, list[static_cast<size_t>(index)]);
}

// The checked elements of a list written to `property`, or false when nothing is to change.
template <class T>
bool Elements(RValue** args, const char* property, int32_t kind, const char* entryFormat,
              std::vector<T*>* out) {
  // Tested before the value is looked at, so an indexed write is refused whatever is being
  // written.
  if (SetterIndex(args) != kNoIndex) {
    Runtime_ReportError("Can't currently set an individual element of the %s property", property);
    return false;
  }
  const std::string invalid = std::string("Invalid array passed to ") + property + " property";
  const ScriptArray* array = ListArray(args[0], invalid.c_str());
  if (array == nullptr) return false;
  // One wrong element refuses the whole write. The output may by then hold the elements before it,
  // so callers copy it into the object only after true is returned.
  for (int32_t i = 0; i < array->length; ++i) {
    VxObjectBase* o = ElementOfKind(array, i, kind);
    if (o == nullptr) {
      Runtime_ReportError(entryFormat, i);
      return false;
    }
    out->push_back(static_cast<T*>(o));
  }
  return true;
}

// A curve's own edits: its stamp is first brought up to date from its channels.
void CurveChanged(CAnimCurve* c) {
  // Called for its effect on the stamp; the answer is not needed. MarkChanged must come second, so
  // that the curve's own edit counts on top of its channels' edits.
  c->IsChangedSince(c->changeStamp);
  c->MarkChanged();
}

BW_CURVE_ACCESSOR(GetCurveName) {
  // A name is a single value, so any index is refused with an error before the object is touched.
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetText(result, Self<CAnimCurve>(self)->name);
  return result;
}
BW_CURVE_ACCESSOR(SetCurveName) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* c = Self<CAnimCurve>(self);
  c->name = TextOf(args[0]);
  CurveChanged(c);
  return result;
}
BW_CURVE_ACCESSOR(GetChannels) {
  ReadList(Self<CAnimCurve>(self)->channels, result, GetterIndex(argc, args));
  return result;
}
BW_CURVE_ACCESSOR(SetChannels) {
  (void)argc;
  std::vector<CAnimCurveChannel*> list;
  if (!Elements(args, "channels", kChannelKind,
                "Entry %d in array passed to channels property is not an animation curve channel", &list))
    return result;
  auto* c = Self<CAnimCurve>(self);
  // Reached only with a fully checked list, so a refused write leaves the old channels in place.
  // An empty array is valid and empties the curve.
  c->channels = list;
  // The curve now refers to each of these channels, and the collector has to be told of every such
  // reference.
  for (CAnimCurveChannel* ch : list) GC_WriteBarrier(c, ch);
  CurveChanged(c);
  return result;
}

BW_CURVE_ACCESSOR(GetChannelName) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetText(result, Self<CAnimCurveChannel>(self)->name);
  return result;
}
BW_CURVE_ACCESSOR(SetChannelName) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* ch = Self<CAnimCurveChannel>(self);
  ch->name = TextOf(args[0]);
  // Samples that are already due are built before the stamp moves. Unlike the type, iterations and
  // points setters, a rename does not discard the samples.
  if (ch->NeedsRebuild()) ch->RebuildSamples();
  ch->MarkChanged();
  return result;
}
// The member pointer is a template argument, so one body serves both curveType and iterations
// while each instance still has the plain accessor signature that the table needs.
template <int32_t CAnimCurveChannel::*Member>
BW_CURVE_ACCESSOR(GetChannelInt) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, Self<CAnimCurveChannel>(self)->*Member);
  return result;
}
// Type and iterations are stored unchanged; the samples are built again before their next use.
template <int32_t CAnimCurveChannel::*Member>
BW_CURVE_ACCESSOR(SetChannelInt) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* ch = Self<CAnimCurveChannel>(self);
  // No range check is made: a type of 7 reads back as 7, and the sampling treats it as linear.
  ch->*Member = RValue_ToInt32(args[0]);
  ch->samples.clear();
  ch->MarkChanged();
  return result;
}
BW_CURVE_ACCESSOR(GetPoints) {
  ReadList(Self<CAnimCurveChannel>(self)->points, result, GetterIndex(argc, args));
  return result;
}
BW_CURVE_ACCESSOR(SetPoints) {
  (void)argc;
  std::vector<CCurvePoint*> list;
  if (!Elements(args, "points", kPointKind, "Entry %d in array passed to points property is not a point",
                &list))
    return result;
  auto* ch = Self<CAnimCurveChannel>(self);
  // In the order written, unsorted: the order the sampling walks.
  ch->points = list;
  for (CCurvePoint* p : list) GC_WriteBarrier(ch, p);
  // Samples built from the old points must not outlive the list they came from.
  ch->samples.clear();
  ch->MarkChanged();
  return result;
}

template <float CCurvePoint::*Member>
BW_CURVE_ACCESSOR(GetPointFloat) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, Self<CCurvePoint>(self)->*Member);
  return result;
}
template <float CCurvePoint::*Member>
BW_CURVE_ACCESSOR(SetPointFloat) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* p = Self<CCurvePoint>(self);
  // Script numbers are narrowed to float, so 0.1 reads back as about 0.1000000015.
  p->*Member = static_cast<float>(RValue_ToReal(args[0]));
  // Only the point's own stamp moves, and no channel is told directly. Channels holding the point
  // notice the newer stamp at their next evaluation, which is how a point shared by two channels
  // updates both.
  p->MarkChanged();
  return result;
}

// Each row gives the script name, the getter and the setter. The row counts are written out by
// hand in the bind functions below, so adding or removing a row means changing the number there
// too.
const NativeAccessorEntry kCurveAccessors[] = {
    {"name", GetCurveName, SetCurveName},
    {"channels", GetChannels, SetChannels},
};
const NativeAccessorEntry kChannelAccessors[] = {
    {"name", GetChannelName, SetChannelName},
    {"type", GetChannelInt<&CAnimCurveChannel::curveType>, SetChannelInt<&CAnimCurveChannel::curveType>},
    {"iterations", GetChannelInt<&CAnimCurveChannel::iterations>,
     SetChannelInt<&CAnimCurveChannel::iterations>},
    {"points", GetPoints, SetPoints},
};
const NativeAccessorEntry kPointAccessors[] = {
    {"posx", GetPointFloat<&CCurvePoint::posx>, SetPointFloat<&CCurvePoint::posx>},
    {"value", GetPointFloat<&CCurvePoint::value>, SetPointFloat<&CCurvePoint::value>},
};

}  // namespace

// Binds one curve object to its script class; the cached prototype goes in by address, so the call
// can fill it in. The other two bind functions work the same way with their own tables.
void Sequence_AnimCurveBindScriptClass(CAnimCurve* curve) {
  curve->InitNativeClass(&g_curvePrototype, "AnimationCurve", "AnimationCurvePrototype",
                         kCurveAccessors, 2);
}
void Sequence_AnimCurveChannelBindScriptClass(CAnimCurveChannel* channel) {
  channel->InitNativeClass(&g_channelPrototype, "AnimationCurveChannel",
                           "AnimationCurveChannelPrototype", kChannelAccessors, 4);
}
void Sequence_CurvePointBindScriptClass(CCurvePoint* point) {
  point->InitNativeClass(&g_pointPrototype, "CurvePoint", "CurvePointPrototype",
                         kPointAccessors, 2);
}

namespace sequence_properties {
// Only clears the cached pointers and frees nothing. The next bind of each class then starts with
// a null prototype instead of one from before.
void CurveProperties_Forget() {
  g_curvePrototype = g_channelPrototype = g_pointPrototype = nullptr;
}
}  // namespace sequence_properties

}  // namespace bw
