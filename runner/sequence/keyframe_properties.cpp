// The script surface of keyframes ("SequenceKeyframe") and of the keys of each track type.
#include <vector>

#include "runner/sequence/anim_curves.h"
#include "runner/base/keyframe_store.h"
#include "runner/base/sequence_keys.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_property_support.h"
#include "runner/sequence/sequence_script_classes.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {
using namespace bw::sequence_properties;

constexpr int32_t kKeyKind = 16;
constexpr int32_t kCurveKind = 11;
constexpr int32_t kSequenceKind = 8;

VxObjectBase* g_keyframePrototype = nullptr;
VxObjectBase* g_keyPrototypes[20] = {};  // by key type; 0 for the base class

#define BW_KEY_ACCESSOR(name) \
  RValue& name(CInstance* self, CInstance*, RValue& result, int argc, RValue** args)

// ---- keyframes ----

template <float KeyframeBase::*Member>
BW_KEY_ACCESSOR(GetFloat) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, Self<KeyframeBase>(self)->*Member);
  return result;
}
template <float KeyframeBase::*Member>
BW_KEY_ACCESSOR(SetFloat) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  Self<KeyframeBase>(self)->*Member = static_cast<float>(RValue_ToReal(args[0]));
  return result;
}
template <bool KeyframeBase::*Member>
BW_KEY_ACCESSOR(GetFlag) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, Self<KeyframeBase>(self)->*Member ? 1 : 0);
  return result;
}
template <bool KeyframeBase::*Member>
BW_KEY_ACCESSOR(SetFlag) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  Self<KeyframeBase>(self)->*Member = RValue_ToBool(args[0]);
  return result;
}

BW_KEY_ACCESSOR(KeyframeGetChannels) {
  const ChannelMap& map = Self<KeyframeBase>(self)->channelMap;
  const int64_t index = GetterIndex(argc, args);
  if (index != kNoIndex) {
    // An indexed read follows slot order; the whole array is in channel order.
    if (RefuseElement(index, map.Count(), "trying to access index %d from an array with %d elements"))
      return result;
    SetObject(result, map.NthInSlotOrder(static_cast<int32_t>(index)));
    return result;
  }
  std::vector<CTrackKeyBase*> keys;
  for (const auto& [channel, key] : map) keys.push_back(key);
  // Adjacent exchanges until a pass makes none: equal channels keep their order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (keys[i - 1]->channel > keys[i]->channel) {
        std::swap(keys[i - 1], keys[i]);
        swapped = true;
      }
    }
  }
  SetObjectArray(result, keys);
  return result;
}
BW_KEY_ACCESSOR(KeyframeSetChannels) {
  (void)argc;
  if (SetterIndex(args) != kNoIndex) {
    Runtime_ReportError("Can't currently set an individual element of the channels property");
    return result;
  }
  const ScriptArray* array = ListArray(args[0], "Invalid array passed to channels property");
  if (array == nullptr) return result;
  std::vector<CTrackKeyBase*> keys;
  for (int32_t i = 0; i < array->length; ++i) {
    VxObjectBase* o = ElementOfKind(array, i, kKeyKind);
    if (o == nullptr) {
      Runtime_ReportError("Entry %d in array passed to channels property is not an keyframe channel", i);
      return result;
    }
    keys.push_back(static_cast<CTrackKeyBase*>(o));
  }
  auto* frame = Self<KeyframeBase>(self);
  frame->channelMap.Reset(frame->channelMap.Capacity());
  for (CTrackKeyBase* k : keys) {
    frame->channelMap.Insert(k->channel, k);
    GC_WriteBarrier(frame, k);
  }
  return result;
}

const NativeAccessorEntry kKeyframeAccessors[] = {
    {"frame", GetFloat<&KeyframeBase::frame>, SetFloat<&KeyframeBase::frame>},
    {"length", GetFloat<&KeyframeBase::length>, SetFloat<&KeyframeBase::length>},
    {"stretch", GetFlag<&KeyframeBase::stretch>, SetFlag<&KeyframeBase::stretch>},
    {"disabled", GetFlag<&KeyframeBase::disabled>, SetFlag<&KeyframeBase::disabled>},
    {"channels", KeyframeGetChannels, KeyframeSetChannels},
};

// ---- keys ----

// An int32 field of a key class: read as a real, written as an integer.
template <class K, int32_t K::*Member>
BW_KEY_ACCESSOR(GetInt) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, static_cast<K*>(Self<CTrackKeyBase>(self))->*Member);
  return result;
}
template <class K, int32_t K::*Member>
BW_KEY_ACCESSOR(SetInt) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  static_cast<K*>(Self<CTrackKeyBase>(self))->*Member = RValue_ToInt32(args[0]);
  return result;
}
template <class K, bool K::*Member>
BW_KEY_ACCESSOR(GetBool) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, static_cast<K*>(Self<CTrackKeyBase>(self))->*Member ? 1 : 0);
  return result;
}
template <class K, bool K::*Member>
BW_KEY_ACCESSOR(SetBool) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  static_cast<K*>(Self<CTrackKeyBase>(self))->*Member = RValue_ToBool(args[0]);
  return result;
}
template <class K, std::string K::*Member>
BW_KEY_ACCESSOR(GetString) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetText(result, static_cast<K*>(Self<CTrackKeyBase>(self))->*Member);
  return result;
}
template <class K, std::string K::*Member>
BW_KEY_ACCESSOR(SetString) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  static_cast<K*>(Self<CTrackKeyBase>(self))->*Member = TextOf(args[0]);
  return result;
}
// The value of a real or audio-effect key; writing it drops the curve reference.
template <class K>
BW_KEY_ACCESSOR(GetValue) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetReal(result, static_cast<K*>(Self<CTrackKeyBase>(self))->value);
  return result;
}
template <class K>
BW_KEY_ACCESSOR(SetValue) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* k = static_cast<K*>(Self<CTrackKeyBase>(self));
  k->value = static_cast<float>(RValue_ToReal(args[0]));
  k->ClearCurve();
  return result;
}

BW_KEY_ACCESSOR(GetAlignmentH) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetInt32(result, static_cast<CTextTrackKey*>(Self<CTrackKeyBase>(self))->alignment & 0xFF);
  return result;
}
BW_KEY_ACCESSOR(SetAlignmentH) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* k = static_cast<CTextTrackKey*>(Self<CTrackKeyBase>(self));
  k->alignment = static_cast<int32_t>((static_cast<uint32_t>(k->alignment) & ~0xFFu) |
                                      (static_cast<uint32_t>(RValue_ToInt32(args[0])) & 0xFFu));
  return result;
}
BW_KEY_ACCESSOR(GetAlignmentV) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  SetInt32(result, static_cast<CTextTrackKey*>(Self<CTrackKeyBase>(self))->alignment >> 8);
  return result;
}
BW_KEY_ACCESSOR(SetAlignmentV) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* k = static_cast<CTextTrackKey*>(Self<CTrackKeyBase>(self));
  const uint32_t v = static_cast<uint32_t>(RValue_ToInt32(args[0])) & 0xFFu;
  k->alignment = static_cast<int32_t>((static_cast<uint32_t>(k->alignment) & 0xFFu) | (v << 8));
  return result;
}

BW_KEY_ACCESSOR(GetColour) {
  const uint32_t c = static_cast<CColorTrackKey*>(Self<CTrackKeyBase>(self))->colour;
  // [alpha, red, green, blue], each byte / 255.
  const double parts[4] = {((c >> 24) & 0xFF) / 255.0, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                           ((c >> 16) & 0xFF) / 255.0};
  const int64_t index = GetterIndex(argc, args);
  if (index == kNoIndex) {
    ScriptArray* array = NewArray(4);
    for (int i = 0; i < 4; ++i) RValue_InitReal(&array->elements[i], parts[i]);
    SetArray(result, array);
    return result;
  }
  if (RefuseElement(index, 4, "trying to access index %d from an array with %d elements")) return result;
  SetReal(result, parts[index]);
  return result;
}
BW_KEY_ACCESSOR(SetColour) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* k = static_cast<CColorTrackKey*>(Self<CTrackKeyBase>(self));
  const RValue* v = args[0];
  if (v->Kind() == KIND_ARRAY) {
    const ScriptArray* a = v->arr;
    if (a == nullptr || a->length != 4 || a->elements == nullptr) {
      Runtime_ReportError("Invalid array passed to color property");
      return result;
    }
    // Low 8 bits of each part, unclamped.
    uint32_t byte[4];
    for (int i = 0; i < 4; ++i)
      byte[i] = static_cast<uint32_t>(static_cast<int64_t>(RValue_ToReal(&a->elements[i]) * 255.0)) & 0xFFu;
    k->colour = byte[1] | byte[2] << 8 | byte[3] << 16 | byte[0] << 24;
  } else {
    k->colour = static_cast<uint32_t>(RValue_ToInt32(v));
  }
  k->ClearCurve();
  return result;
}

BW_KEY_ACCESSOR(GetCurve) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  if (CAnimCurve* c = static_cast<CCurveDrivenKey*>(Self<CTrackKeyBase>(self))->DrivingCurve()) {
    SetObject(result, c);
  } else {
    SetReal(result, -1);
  }
  return result;
}
BW_KEY_ACCESSOR(SetCurve) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  auto* k = static_cast<CCurveDrivenKey*>(Self<CTrackKeyBase>(self));
  const RValue* v = args[0];
  CAnimCurve* curve = nullptr;
  if (v->Kind() == KIND_OBJECT && v->obj != nullptr && v->obj->objectKind == kCurveKind) {
    curve = static_cast<CAnimCurve*>(v->obj);
  } else {
    curve = AnimCurve_Get(RValue_ToInt32(v));
    if (curve == nullptr) {
      Runtime_ReportError("Invalid curve passed to curve property of keyframe channel");
      return result;
    }
  }
  k->ClearCurve();
  if (curve->index == -1) {
    k->embeddedCurve = curve;
    k->hasEmbeddedCurve = 1;
  } else {
    k->curveIndex = curve->index;
  }
  GC_WriteBarrier(k, curve);
  return result;
}

BW_KEY_ACCESSOR(GetSequence) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  if (CSequence* s = Sequence_Get(static_cast<CSequenceTrackKey*>(Self<CTrackKeyBase>(self))->sequence)) {
    SetObject(result, s);
  } else {
    SetReal(result, -1);
  }
  return result;
}
BW_KEY_ACCESSOR(SetSequence) {
  (void)argc;
  if (RefuseIndex(SetterIndex(args))) return result;
  const RValue* v = args[0];
  int32_t index = -1;
  if (v->Kind() == KIND_OBJECT && v->obj != nullptr && v->obj->objectKind == kSequenceKind) {
    index = static_cast<CSequence*>(v->obj)->index;
  } else {
    index = RValue_ToInt32(v);
    if (Sequence_Get(index) == nullptr) {
      Runtime_ReportError("Invalid sequence passed to sequence property of keyframe channel");
      return result;
    }
  }
  static_cast<CSequenceTrackKey*>(Self<CTrackKeyBase>(self))->sequence = index;
  return result;
}

BW_KEY_ACCESSOR(GetEvents) {
  const auto& messages = static_cast<CMessageEventKey*>(Self<CTrackKeyBase>(self))->messages;
  const auto count = static_cast<int32_t>(messages.size());
  const int64_t index = GetterIndex(argc, args);
  if (index == kNoIndex) {
    ScriptArray* array = NewArray(count);
    for (int32_t i = 0; i < count; ++i) RValue_AssignString(&array->elements[i], messages[i].c_str());
    SetArray(result, array);
    return result;
  }
  if (RefuseElement(index, count, "Trying to access entry %d in an array with %d elements")) return result;
  SetText(result, messages[static_cast<size_t>(index)]);
  return result;
}
BW_KEY_ACCESSOR(SetEvents) {
  (void)argc;
  if (SetterIndex(args) != kNoIndex) {
    Runtime_ReportError("Can't currently set an individual element of the events property");
    return result;
  }
  const ScriptArray* array = ListArray(args[0], "Invalid array passed to events property");
  if (array == nullptr) return result;
  std::vector<std::string> messages;
  for (int32_t i = 0; i < array->length; ++i) {
    const RValue& e = array->elements[i];
    const char* text = e.Kind() == KIND_STRING ? Value_StringText(&e) : nullptr;
    if (text == nullptr) {
      Runtime_ReportError("Entry %d in array passed to events property is not a string", i);
      return result;
    }
    messages.emplace_back(text);
  }
  static_cast<CMessageEventKey*>(Self<CTrackKeyBase>(self))->messages = std::move(messages);
  return result;
}

#define BW_CHANNEL {"channel", GetInt<CTrackKeyBase, &CTrackKeyBase::channel>, SetInt<CTrackKeyBase, &CTrackKeyBase::channel>}
#define BW_INT(K, field) {#field, GetInt<K, &K::field>, SetInt<K, &K::field>}

const NativeAccessorEntry kBaseKey[] = {BW_CHANNEL};
const NativeAccessorEntry kGraphicKey[] = {BW_CHANNEL, BW_INT(CGraphicTrackKey, spriteIndex)};
const NativeAccessorEntry kAudioKey[] = {BW_CHANNEL, BW_INT(CAudioTrackKey, soundIndex),
                                         BW_INT(CAudioTrackKey, emitterIndex),
                                         BW_INT(CAudioTrackKey, playbackMode)};
const NativeAccessorEntry kRealKey[] = {BW_CHANNEL, {"value", GetValue<CRealTrackKey>, SetValue<CRealTrackKey>},
                                        {"curve", GetCurve, SetCurve}};
const NativeAccessorEntry kColourKey[] = {BW_CHANNEL, {"color", GetColour, SetColour},
                                          {"colour", GetColour, SetColour}, {"curve", GetCurve, SetCurve}};
const NativeAccessorEntry kBoolKey[] = {BW_CHANNEL, {"value", GetBool<CBoolTrackKey, &CBoolTrackKey::value>,
                                                     SetBool<CBoolTrackKey, &CBoolTrackKey::value>}};
const NativeAccessorEntry kStringKey[] = {
    BW_CHANNEL, {"value", GetString<CStringTrackKey, &CStringTrackKey::value>,
                 SetString<CStringTrackKey, &CStringTrackKey::value>}};
const NativeAccessorEntry kSequenceKey[] = {BW_CHANNEL, {"sequence", GetSequence, SetSequence}};
const NativeAccessorEntry kSpriteFramesKey[] = {BW_CHANNEL, BW_INT(CSpriteFramesTrackKey, imageIndex)};
const NativeAccessorEntry kInstanceKey[] = {BW_CHANNEL, BW_INT(CInstanceTrackKey, objectIndex)};
const NativeAccessorEntry kMessageKey[] = {BW_CHANNEL, {"events", GetEvents, SetEvents}};
const NativeAccessorEntry kTextKey[] = {
    BW_CHANNEL,
    {"text", GetString<CTextTrackKey, &CTextTrackKey::text>, SetString<CTextTrackKey, &CTextTrackKey::text>},
    {"wrap", GetBool<CTextTrackKey, &CTextTrackKey::wrap>, SetBool<CTextTrackKey, &CTextTrackKey::wrap>},
    {"alignmentV", GetAlignmentV, SetAlignmentV},
    {"alignmentH", GetAlignmentH, SetAlignmentH},
    BW_INT(CTextTrackKey, fontIndex)};
const NativeAccessorEntry kParticleKey[] = {BW_CHANNEL, BW_INT(CParticleTrackKey, particleSystemIndex)};
const NativeAccessorEntry kAudioEffectKey[] = {
    BW_CHANNEL, {"value", GetValue<CAudioEffectTrackKey>, SetValue<CAudioEffectTrackKey>},
    {"curve", GetCurve, SetCurve}};

struct KeyClass {
  int32_t type;
  const char* name;
  const char* prototype;
  const NativeAccessorEntry* accessors;
  int count;
};
template <size_t N>
constexpr int Count(const NativeAccessorEntry (&)[N]) {
  return static_cast<int>(N);
}
#define BW_KEY_CLASS(type, cls, table) {type, cls, cls "Prototype", table, Count(table)}
const KeyClass kKeyClasses[] = {
    BW_KEY_CLASS(1, "SequenceGraphicKeyframeData", kGraphicKey),
    BW_KEY_CLASS(2, "SequenceAudioKeyframeData", kAudioKey),
    BW_KEY_CLASS(3, "SequenceRealKeyframeData", kRealKey),
    BW_KEY_CLASS(4, "SequenceColourKeyframeData", kColourKey),
    BW_KEY_CLASS(5, "SequenceBoolKeyframeData", kBoolKey),
    BW_KEY_CLASS(6, "SequenceStringKeyframeData", kStringKey),
    BW_KEY_CLASS(7, "SequenceSequenceKeyframeData", kSequenceKey),
    BW_KEY_CLASS(13, "SequenceSpriteFramesKeyframeData", kSpriteFramesKey),
    BW_KEY_CLASS(14, "SequenceInstanceKeyframeData", kInstanceKey),
    BW_KEY_CLASS(15, "SequenceMessageEventKeyframeData", kMessageKey),
    BW_KEY_CLASS(17, "SequenceTextKeyframeData", kTextKey),
    BW_KEY_CLASS(18, "SequenceParticleKeyframeData", kParticleKey),
    BW_KEY_CLASS(19, "SequenceAudioEffectKeyframeData", kAudioEffectKey),
};

}  // namespace

void Keyframe_InitScriptAccessors(KeyframeBase* keyframe) {
  keyframe->InitNativeClass(&g_keyframePrototype, "SequenceKeyframe", "SequenceKeyframePrototype",
                            kKeyframeAccessors, 5);
}

void Sequence_TrackKeyBindScriptClass(CTrackKeyBase* key) {
  for (const KeyClass& c : kKeyClasses) {
    if (c.type == key->keyType) {
      key->InitNativeClass(&g_keyPrototypes[c.type], c.name, c.prototype, c.accessors, c.count);
      return;
    }
  }
  // The moment key and any other keep the base class.
  key->InitNativeClass(&g_keyPrototypes[0], "SequenceKeyframeData", "SequenceKeyframeDataPrototype",
                       kBaseKey, 1);
}

namespace sequence_properties {
void KeyframeProperties_Forget() {
  g_keyframePrototype = nullptr;
  for (VxObjectBase*& p : g_keyPrototypes) p = nullptr;
}
}  // namespace sequence_properties

}  // namespace bw
