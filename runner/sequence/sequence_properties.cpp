// The script surface of sequences, tracks and keyframe lists: "Sequence", "SequenceTrack" and its
// four specialised classes, and the "keyframes" member of every keyframe store.
#include <algorithm>
#include <vector>

#include "runner/base/keyframe_store.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_property_support.h"
#include "runner/sequence/sequence_script_classes.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"

namespace bw::sequence_properties {
void KeyframeProperties_Forget();
void CurveProperties_Forget();
}  // namespace bw::sequence_properties

namespace bw {
namespace {
using namespace bw::sequence_properties;

// The objectKind an array element must carry before it is cast to a track; kKeyframeKind does the
// same for keyframes.
constexpr int32_t kTrackKind = 10;
constexpr int32_t kKeyframeKind = 15;
constexpr const char* kElementFormat = "trying to access index %d from an array with %d elements";

// InitNativeClass receives the address of this slot, so all sequences share it.
// Sequence_ScriptClassesForget sets it back to null.
VxObjectBase* g_sequencePrototype = nullptr;
VxObjectBase* g_trackPrototypes[5] = {};  // base, real, colour, audio effect, clip mask

// Follows the next links until null, so a list linked back into itself would never end.
// TrackElements keeps duplicates out for that reason.
std::vector<CSequenceBaseTrack*> TrackList(CSequenceBaseTrack* first) {
  std::vector<CSequenceBaseTrack*> list;
  for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next) list.push_back(t);
  return list;
}

// Without an index an empty list reads as an empty array, but any index into it is refused. A
// refused index leaves the result as it was.
void ReadTrackList(CSequenceBaseTrack* first, RValue& result, int64_t index) {
  const std::vector<CSequenceBaseTrack*> list = TrackList(first);
  if (index == kNoIndex) {
    SetObjectArray(result, list);
    return;
  }
  if (RefuseElement(index, static_cast<int32_t>(list.size()), kElementFormat)) return;
  SetObject(result, list[static_cast<size_t>(index)]);
}

// The checked elements of a track array, or false (reported when it holds something else).
bool TrackElements(const RValue* value, std::vector<CSequenceBaseTrack*>* out) {
  // A value that is no array gives null without a report, so assigning a number to a tracks
  // property is ignored and the old list stays.
  const ScriptArray* array = ListArray(value, "Invalid array passed to tracks property");
  if (array == nullptr) return false;
  for (int32_t i = 0; i < array->length; ++i) {
    VxObjectBase* o = ElementOfKind(array, i, kTrackKind);
    if (o == nullptr) {
      Runtime_ReportError("Entry %d in array passed to tracks property is not a track", i);
      return false;
    }
    // A track given twice would be linked to itself: it is taken once, where it first stands.
    auto* track = static_cast<CSequenceBaseTrack*>(o);
    // The first appearance fixes the place: an array of a, b, a gives a, b. The search is linear
    // over the tracks taken so far.
    if (std::find(out->begin(), out->end(), track) == out->end()) out->push_back(track);
  }
  return true;
}

// Returns true after reporting, and the caller must then return without writing. List setters
// replace the whole list or nothing.
bool RefuseListIndex(int64_t index, const char* what) {
  if (index == kNoIndex) return false;
  Runtime_ReportError("Can't currently set an individual element of the %s property", what);
  return true;
}

// ---- Sequence ----

#define BW_SEQ_ACCESSOR(name) \
  RValue& name(CInstance* self, CInstance*, RValue& result, int argc, RValue** args)

BW_SEQ_ACCESSOR(GetName) {
  (void)self;
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetText(result, Self<CSequence>(self)->name);
  return result;
}
BW_SEQ_ACCESSOR(SetName) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  Self<CSequence>(self)->name = TextOf(args[0]);
  return result;
}

// A number property of the sequence: read as a real; written through the rule.
template <class Field, Field CSequence::*Member>
BW_SEQ_ACCESSOR(GetNumber) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, static_cast<double>(Self<CSequence>(self)->*Member));
  return result;
}

// Refused numbers leave the field as it was and say so on the console.
bool InRange(const RValue* v, uint32_t limit, const char* what) {
  // The unsigned cast lets one comparison cover both ends: with limit 2, a 3 is too large and -1
  // becomes 4294967295, so both are refused. The number is converted to int32 before the test, and
  // the caller stores that same conversion.
  if (static_cast<uint32_t>(RValue_ToInt32(v)) <= limit) return true;
  Value_MainConsolePrintf("Trying to set %s to out-of-bounds value %f\n", what, RValue_ToReal(v));
  return false;
}

BW_SEQ_ACCESSOR(SetLoopmode) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  if (InRange(args[0], 2, "loopmode property of sequence"))
    Self<CSequence>(self)->loopmode = RValue_ToInt32(args[0]);
  return result;
}
BW_SEQ_ACCESSOR(SetSpeedType) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  if (InRange(args[0], 1, "playbackSpeedType property of sequence"))
    Self<CSequence>(self)->playbackSpeedType = RValue_ToInt32(args[0]);
  return result;
}
// The member pointer is a template argument, so each float field gets its own plain function for
// the accessor table. Values are narrowed to float with no range check, which lets playbackSpeed
// and the origins go negative.
template <float CSequence::*Member>
BW_SEQ_ACCESSOR(SetFloat) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  Self<CSequence>(self)->*Member = static_cast<float>(RValue_ToReal(args[0]));
  return result;
}
BW_SEQ_ACCESSOR(SetLength) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  const auto v = static_cast<float>(RValue_ToReal(args[0]));
  // A negative length becomes 0, so -5 reads back as 0. Sequence_ApplyPlaybackMode treats 0 as
  // nowhere to move and holds the head at 0.
  Self<CSequence>(self)->length = v < 0 ? 0 : v;
  return result;
}
BW_SEQ_ACCESSOR(SetVolume) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  const auto v = static_cast<float>(RValue_ToReal(args[0]));
  // There is no upper limit: 7 stays 7, while -1 becomes 0.
  Self<CSequence>(self)->volume = v > 0 ? v : 0;  // NaN as well
  return result;
}

// One body serves both event stores, message and moment; the store to read is chosen by the
// template argument.
template <IKeyframeStore* CSequence::*Store>
BW_SEQ_ACCESSOR(GetEventKeyframes) {
  // These two give whole arrays only.
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  IKeyframeStore* store = Self<CSequence>(self)->*Store;
  // Sequence_KeyframeListRead uses the store without a null test, so a missing store has to be
  // answered here, with -1.
  if (store == nullptr) {
    SetReal(result, -1);
    return result;
  }
  Sequence_KeyframeListRead(store, result, nullptr);
  return result;
}
template <IKeyframeStore* CSequence::*Store>
BW_SEQ_ACCESSOR(SetEventKeyframes) {
  (void)argc;
  // The index is not tested here because Sequence_KeyframeListWrite refuses it with its own
  // message. It also reports the given text when the store is null.
  Sequence_KeyframeListWrite(Self<CSequence>(self)->*Store, args[0], args[1], "Sequence data is corrupted");
  return result;
}

BW_SEQ_ACCESSOR(GetSequenceTracks) {
  ReadTrackList(Self<CSequence>(self)->tracks, result, GetterIndex(argc, args));
  return result;
}
BW_SEQ_ACCESSOR(SetSequenceTracks) {
  (void)argc;
  if (RefuseListIndex(SetterIndex(args), "tracks")) return result;
  std::vector<CSequenceBaseTrack*> elements;
  // The whole array is checked before the old list is let go, so one bad entry leaves the sequence
  // with the tracks it had.
  if (!TrackElements(args[0], &elements)) return result;
  auto* s = Self<CSequence>(self);
  // Both ends are cleared together, so that the first push starts from an empty list and becomes
  // lastTrack. With an empty array the sequence simply ends up without tracks.
  s->tracks = s->lastTrack = nullptr;
  // Taken first to last: the list reads back in reverse array order, as the reader builds it.
  for (CSequenceBaseTrack* t : elements) s->PushTrackFront(t);
  return result;
}

// Sequence_BindScriptClass passes the number of these rows as a literal 11, so adding or removing
// a row means changing that number too. The names are what scripts use to reach the properties.
const NativeAccessorEntry kSequenceAccessors[] = {
    {"name", GetName, SetName},
    {"loopmode", GetNumber<int32_t, &CSequence::loopmode>, SetLoopmode},
    {"playbackSpeed", GetNumber<float, &CSequence::playbackSpeed>, SetFloat<&CSequence::playbackSpeed>},
    {"playbackSpeedType", GetNumber<int32_t, &CSequence::playbackSpeedType>, SetSpeedType},
    {"length", GetNumber<float, &CSequence::length>, SetLength},
    {"xorigin", GetNumber<float, &CSequence::xorigin>, SetFloat<&CSequence::xorigin>},
    {"yorigin", GetNumber<float, &CSequence::yorigin>, SetFloat<&CSequence::yorigin>},
    {"volume", GetNumber<float, &CSequence::volume>, SetVolume},
    {"messageEventKeyframes", GetEventKeyframes<&CSequence::messageEventKeyframes>,
     SetEventKeyframes<&CSequence::messageEventKeyframes>},
    {"momentKeyframes", GetEventKeyframes<&CSequence::momentKeyframes>,
     SetEventKeyframes<&CSequence::momentKeyframes>},
    {"tracks", GetSequenceTracks, SetSequenceTracks},
};

// ---- tracks ----

BW_SEQ_ACCESSOR(GetType) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, Self<CSequenceBaseTrack>(self)->type);
  return result;
}
BW_SEQ_ACCESSOR(GetTrackName) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetText(result, Self<CSequenceBaseTrack>(self)->name);
  return result;
}
BW_SEQ_ACCESSOR(SetTrackName) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* t = Self<CSequenceBaseTrack>(self);
  t->name = TextOf(args[0]);
  // subType follows from the name and has no setter of its own, so it must be worked out again
  // whenever the name changes.
  t->subType = Sequence_TrackParameterKindOfName(t->name.c_str());
  return result;
}
BW_SEQ_ACCESSOR(GetSubType) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, Self<CSequenceBaseTrack>(self)->subType);
  return result;
}
BW_SEQ_ACCESSOR(GetTraits) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  // Traits are given back as an int32 value, unlike type and subType, which read as reals.
  SetInt32(result, Self<CSequenceBaseTrack>(self)->traits);
  return result;
}
BW_SEQ_ACCESSOR(SetTraits) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  Self<CSequenceBaseTrack>(self)->traits = RValue_ToInt32(args[0]);
  return result;
}
BW_SEQ_ACCESSOR(GetSubTracks) {
  ReadTrackList(Self<CSequenceBaseTrack>(self)->tracks, result, GetterIndex(argc, args));
  return result;
}
BW_SEQ_ACCESSOR(SetSubTracks) {
  (void)argc;
  if (RefuseListIndex(SetterIndex(args), "tracks")) return result;
  std::vector<CSequenceBaseTrack*> elements;
  if (!TrackElements(args[0], &elements)) return result;
  auto* t = Self<CSequenceBaseTrack>(self);
  // The old children are dropped only after the new array has passed its checks. AddChild then
  // starts from an empty list and keeps array order, where PushTrackFront on a sequence reverses
  // it.
  t->tracks = t->lastChild = nullptr;
  // The sub-tracks read back in array order.
  for (CSequenceBaseTrack* child : elements) t->AddChild(child);
  return result;
}

// The tag marks the off state: a track without the tag of this kind reads 1, one with it reads 0.
// Kind 1 stands behind visible and kind 2 behind enabled.
template <int32_t Kind>
BW_SEQ_ACCESSOR(GetTagFlag) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, Self<CSequenceBaseTrack>(self)->Tag(Kind) != nullptr ? 0 : 1);
  return result;
}
template <int32_t Kind>
BW_SEQ_ACCESSOR(SetTagFlag) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* t = Self<CSequenceBaseTrack>(self);
  const bool on = RValue_ToBool(args[0]);
  // True when the track is already in the wanted state. Writing 0 twice therefore keeps the first
  // tag instead of building another.
  if (on == (t->Tag(Kind) == nullptr)) return result;
  // Turning the property on removes the tag by setting null; turning it off gives the track a new
  // tag that it owns.
  t->SetTag(Kind, on ? nullptr : std::make_unique<TrackTag>(Kind));
  return result;
}
BW_SEQ_ACCESSOR(GetLinked) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, Self<CSequenceBaseTrack>(self)->GetLinkedTrack() != nullptr ? 1 : 0);
  return result;
}
BW_SEQ_ACCESSOR(GetLinkedTrack) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  if (CSequenceBaseTrack* linked = Self<CSequenceBaseTrack>(self)->GetLinkedTrack()) {
    SetObject(result, linked);
  } else {
    SetReal(result, -1);
  }
  return result;
}
BW_SEQ_ACCESSOR(GetTrackKeyframes) {
  // For a linked track this is the store of the track it links to, so reads and writes through
  // either track reach the same keyframes.
  IKeyframeStore* store = Self<CSequenceBaseTrack>(self)->GetLinkedKeyframeStore();
  if (store == nullptr) {
    SetReal(result, -1);  // for any index too
    return result;
  }
  // The raw index value is passed on, because a track's keyframes can be read one at a time,
  // unlike the event keyframes of a sequence. With no argument the whole list is read.
  Sequence_KeyframeListRead(store, result, argc >= 1 ? args[0] : nullptr);
  return result;
}
BW_SEQ_ACCESSOR(SetTrackKeyframes) {
  (void)argc;
  Sequence_KeyframeListWrite(Self<CSequenceBaseTrack>(self)->GetLinkedKeyframeStore(), args[0], args[1],
                     "Track data is corrupted");
  return result;
}
BW_SEQ_ACCESSOR(GetInterpolation) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  // The cast is unchecked. It relies on this accessor standing only in kParameterTrackAccessors,
  // which Sequence_TrackBindScriptClass gives to track types 3, 4 and 19.
  SetReal(result, Self<CSequenceParameterTrack>(self)->interpolation);
  return result;
}
BW_SEQ_ACCESSOR(SetInterpolation) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  if (InRange(args[0], 1, "interpolation property of track"))
    Self<CSequenceParameterTrack>(self)->interpolation = RValue_ToInt32(args[0]);
  return result;
}
template <int32_t ChildType>
BW_SEQ_ACCESSOR(GetClipChild) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  if (CSequenceBaseTrack* c = Self<CSequenceBaseTrack>(self)->FirstChildOfType(ChildType)) {
    SetObject(result, c);
  } else {
    SetReal(result, -1);
  }
  return result;
}
template <int32_t ChildType>
BW_SEQ_ACCESSOR(SetClipChild) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  const RValue* v = args[0];
  // The order of the tests matters: the value must be an object and not null before objectKind is
  // read, and a track before the cast that reads its type.
  const bool ok = v->Kind() == KIND_OBJECT && v->obj != nullptr && v->obj->objectKind == kTrackKind &&
                  static_cast<CSequenceBaseTrack*>(v->obj)->type == ChildType;
  if (!ok) {
    Runtime_ReportError(ChildType == 9 ? "Attempting to set mask track to an invalid value"
                                       : "Attempting to set subject track to an invalid value");
    return result;
  }
  // Only the child of the same type is replaced, so setting a new mask leaves the subject in
  // place.
  Self<CSequenceBaseTrack>(self)->ReplaceChildOfType(static_cast<CSequenceBaseTrack*>(v->obj));
  return result;
}

// Ten rows shared by all the track tables; the counts 10, 11 and 12 passed to InitNativeClass
// depend on this number. A null setter makes a property read-only: writing it reports an error.
#define BW_TRACK_COMMON                                                  \
  {"type", GetType, nullptr}, {"name", GetTrackName, SetTrackName},      \
      {"subType", GetSubType, nullptr}, {"traits", GetTraits, SetTraits}, \
      {"tracks", GetSubTracks, SetSubTracks},                             \
      {"visible", GetTagFlag<1>, SetTagFlag<1>},                          \
      {"enabled", GetTagFlag<2>, SetTagFlag<2>},                          \
      {"linked", GetLinked, nullptr}, {"linkedTrack", GetLinkedTrack, nullptr}, \
      {"keyframes", GetTrackKeyframes, SetTrackKeyframes}

const NativeAccessorEntry kTrackAccessors[] = {BW_TRACK_COMMON};
const NativeAccessorEntry kParameterTrackAccessors[] = {
    BW_TRACK_COMMON, {"interpolation", GetInterpolation, SetInterpolation}};
const NativeAccessorEntry kClipMaskAccessors[] = {
    BW_TRACK_COMMON, {"mask", GetClipChild<9>, SetClipChild<9>},
    {"subject", GetClipChild<10>, SetClipChild<10>}};

}  // namespace

void Sequence_BindScriptClass(CSequence* sequence) {
  sequence->InitNativeClass(&g_sequencePrototype, "Sequence", "SequencePrototype",
                            kSequenceAccessors, 11);
}

// The class is picked from the track's type, so type has to be set before this call. A type
// without a case, such as 1 or 11, gets the base "SequenceTrack" class. Each case pairs its own
// prototype slot with a table and that table's row count, and the three have to stay matched.
void Sequence_TrackBindScriptClass(CSequenceBaseTrack* track) {
  switch (track->type) {
    case 3:
      track->InitNativeClass(&g_trackPrototypes[1], "SequenceRealTrack",
                             "SequenceRealTrackPrototype", kParameterTrackAccessors, 11);
      return;
    case 4:
      track->InitNativeClass(&g_trackPrototypes[2], "SequenceColourTrack",
                             "SequenceColourPrototype", kParameterTrackAccessors, 11);
      return;
    case 19:
      track->InitNativeClass(&g_trackPrototypes[3], "SequenceAudioEffectTrack",
                             "SequenceAudioEffectTrackPrototype", kParameterTrackAccessors, 11);
      return;
    case 8:
      track->InitNativeClass(&g_trackPrototypes[4], "SequenceClipMaskTrack",
                             "SequenceClipMaskTrackPrototype", kClipMaskAccessors, 12);
      return;
    default:
      track->InitNativeClass(&g_trackPrototypes[0], "SequenceTrack", "SequenceTrackPrototype",
                             kTrackAccessors, 10);
  }
}

// Only clears the cached pointers; nothing is freed here. The keyframe and curve property files
// keep their own, so they are told to forget as well, and one call covers all of them.
void Sequence_ScriptClassesForget() {
  g_sequencePrototype = nullptr;
  for (VxObjectBase*& p : g_trackPrototypes) p = nullptr;
  sequence_properties::KeyframeProperties_Forget();
  sequence_properties::CurveProperties_Forget();
}

// The store must not be null; both accessors that call this answer a missing store with -1 first.
void Sequence_KeyframeListRead(IKeyframeStore* store, RValue& result, const RValue* indexValue) {
  const int64_t index = sequence_properties::IndexOf(indexValue);
  if (index == sequence_properties::kNoIndex) {
    sequence_properties::SetObjectArray(result, store->keyframes);
    return;
  }
  if (sequence_properties::RefuseElement(index, store->GetKeyframeCount(), kElementFormat)) return;
  // The narrowing cast loses nothing, since the index has just been checked against an int32
  // count.
  sequence_properties::SetObject(result, store->At(static_cast<int32_t>(index)));
}

void Sequence_KeyframeListWrite(IKeyframeStore* store, const RValue* value, const RValue* indexValue,
                        const char* missingText) {
  // The checks run in a fixed order: index, store, then value. A write with an index to a missing
  // store therefore reports the index, and a missing store is reported even when the value is an
  // empty array.
  if (RefuseListIndex(sequence_properties::IndexOf(indexValue), "keyframes")) return;
  if (store == nullptr) {
    Runtime_ReportError("%s", missingText);
    return;
  }
  // With no error text given, an array that has a length but no elements is ignored as silently as
  // a value that is no array.
  const ScriptArray* array = sequence_properties::ListArray(value, nullptr);
  if (array == nullptr) return;
  // The keyframes are gathered aside, so an invalid entry returns before the store has changed. A
  // keyframe given twice is kept twice, unlike a track in a track list.
  std::vector<KeyframeBase*> list;
  for (int32_t i = 0; i < array->length; ++i) {
    VxObjectBase* o = sequence_properties::ElementOfKind(array, i, kKeyframeKind);
    if (o == nullptr) {
      Runtime_ReportError("Invalid value found in keyframe array passed to keyframes property");
      return;
    }
    list.push_back(static_cast<KeyframeBase*>(o));
  }
  // In array order, unsorted; the stamps are left as they are.
  store->keyframes = list;
  // The collector has to learn that the store now refers to each of these objects, since the list
  // assignment alone tells it nothing.
  for (KeyframeBase* k : list) GC_WriteBarrier(store, k);
}

}  // namespace bw
