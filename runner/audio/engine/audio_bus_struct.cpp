// The bus and effect structs (see audio_bus_struct.h).
#include "runner/audio/engine/audio_bus_struct.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "runner/audio/engine/audio_guard.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/vxal_buses.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

// The ceiling for gains and ratios that have no practical limit. An infinite value compares above
// it, so Clamp brings it down to a finite number.
constexpr double kMax = DBL_MAX;

using Table = std::vector<AudioParamDescriptor>;
// Row 0 of every effect table, which is why index 0 means bypass in SetParam and in values. As an
// integer row it is floored by Clamp, so 0.9 is stored as 0.
const AudioParamDescriptor kBypass{"bypass", 0, 1, 0, true};

// The rows scripts see for each effect type; the same rows as the mixer's tables
// (mixer/audio_effect.cpp), which clamp again inside the effect. An unknown type reads as the
// equaliser's (bypass only).
const Table& EffectTable(int32_t type) {
  // The position of a row is the parameter's index everywhere: in values, in the accessor
  // templates and in the library's set call. Moving or inserting a row therefore shifts all three.
  // For type 4, for example, index 1 is cutoff and index 2 is q.
  static const Table tables[12] = {
      {kBypass, {"gain", 0, kMax, 1.0, false}, {"factor", 1, 100, 20, true},
       {"resolution", 2, 16, 8, true}, {"mix", 0, 1, 0.8, false}},
      {kBypass, {"time", 0, 5, 0.2, false}, {"feedback", 0, 1, 0.5, false}, {"mix", 0, 1, 0.35, false}},
      {kBypass, {"gain", 0, kMax, 0.5, false}},
      {kBypass, {"cutoff", 10, 21600, 1500, false}, {"q", 1, 100, 1.5, false}},
      {kBypass, {"cutoff", 10, 21600, 500, false}, {"q", 1, 100, 1.5, false}},
      {kBypass, {"size", 0, 1, 0.7, false}, {"damp", 0, 1, 0.1, false}, {"mix", 0, 1, 0.35, false}},
      {kBypass, {"rate", 0, 20, 5, false}, {"intensity", 0, 1, 1, false}, {"offset", 0, 1, 0, false},
       {"shape", 0, 4, 0, true}},
      {kBypass, {"freq", 10, 21600, 1500, false}, {"q", 1, 100, 1, false}, {"gain", 1e-06, kMax, 0.01, false}},
      {kBypass, {"freq", 10, 21600, 5000, false}, {"q", 1, 100, 1, false}, {"gain", 1e-06, kMax, 0.01, false}},
      {kBypass, {"freq", 10, 21600, 500, false}, {"q", 1, 100, 1, false}, {"gain", 1e-06, kMax, 0.01, false}},
      {kBypass},
      {kBypass, {"ingain", 0, kMax, 1, false}, {"threshold", 0.001, 1, 0.125, false},
       {"ratio", 1, kMax, 4, false}, {"attack", 0.001, 0.1, 0.05, false},
       {"release", 0.01, 1, 0.25, false}, {"outgain", 0, kMax, 1, false}},
  };
  // Types outside 0 to 11 fall back to row 10 here, but the class name, prototype and accessor
  // arrays are indexed without such a check, so a struct's type must already be in range.
  return tables[type >= 0 && type < 12 ? type : 10];
}

// Indexed by effect type in the same order as the tables in EffectTable; the three lists must stay
// in step.
const char* const kClassNames[12] = {
    "BitcrusherEffect", "DelayEffect",   "GainEffect",     "HPF2Effect",
    "LPF2Effect",       "Reverb1Effect", "TremoloEffect",  "PeakEQEffect",
    "HiShelfEffect",    "LoShelfEffect", "EQEffect",       "CompressorEffect"};
const char* const kPrototypeNames[12] = {
    "BitcrusherEffectPrototype", "DelayEffectPrototype",   "GainEffectPrototype",
    "HPF2EffectPrototype",       "LPF2EffectPrototype",    "Reverb1EffectPrototype",
    "TremoloEffectPrototype",    "PeakEQEffectPrototype",  "HiShelfEffectPrototype",
    "LoShelfEffectPrototype",    "EQEffectPrototype",      "CompressorEffectPrototype"};
// The equaliser's eight bands, low to high, and the effect type each is: a high-pass (3) as the
// low cut, a low shelf (9), four peaks (7), a high shelf (8) and a low-pass (4) as the high cut.
const char* const kBandNames[8] = {"locut", "loshelf", "eq1", "eq2", "eq3", "eq4", "hishelf", "hicut"};
// Runs parallel to kBandNames. None of these types is 10, so building an equaliser's bands in
// AudioEffect_CreateStruct recurses only one level.
const int32_t kBandTypes[8] = {3, 9, 7, 7, 7, 7, 8, 4};

// The types whose parameter 1 is a frequency, which SetParam limits by the output rate.
bool IsFilter(int32_t type) { return type == 3 || type == 4 || type == 7 || type == 8 || type == 9; }

// The minimum when not above it (NaN included), the maximum when above it.
double Clamp(const AudioParamDescriptor& d, double v) {
  if (!(v > d.minimum)) v = d.minimum;
  else if (v > d.maximum) v = d.maximum;
  // The floor comes after the range check. Integer rows have whole minimums, so flooring cannot
  // take a value below its range: a factor of 20.7 becomes 20, and 0.3 has already been raised to
  // 1.
  return d.integer ? std::floor(v) : v;
}

// Filters stop at 0.45 of the output's sample rate: at half the rate (the highest frequency the
// output holds) the second-order coefficients blow up, so a cutoff there would make the filter
// unstable. 48 kHz is assumed while the library cannot say.
double FilterLimit() {
  int32_t rate = 0;
  // A nonzero return means the rate is unknown. The rate is asked for on each call, so a later
  // change of output is picked up by the next SetParam.
  if (VxAL_EngineGetSampleRate(&rate) != 0) rate = 48000;
  // 48,000 Hz gives 21,600, the same figure as the tables' cutoff maximum; 44,100 Hz gives 19,845.
  return 0.45 * rate;
}

// Guards BusMap, DeadBuses and DeadEffects. The mutex is not recursive, so code holding it must
// not call AudioBus_FindStruct, Forget or the release methods, which lock it themselves.
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
// Finds a bus struct from the library's bus id. The pointers do not keep a struct alive, so Forget
// has to remove the entry before the struct is deleted. The main bus is held in g_mainBus instead.
std::unordered_map<int32_t, AudioBusStruct*>& BusMap() {
  static std::unordered_map<int32_t, AudioBusStruct*> map;
  return map;
}
// Library work of collected structs, done by the next tick on the main thread. A struct may be
// freed on the collector's thread, and the library's buses and effects may be touched only on
// the main thread, so a freed struct only records its handle here, under Lock().
std::vector<int32_t>& DeadBuses() {
  static std::vector<int32_t> ids;
  return ids;
}
std::vector<int32_t>& DeadEffects() {
  static std::vector<int32_t> ids;
  return ids;
}
// The struct for bus 0, or null before AudioBus_CreateMainStruct has run and after that struct is
// released.
AudioBusStruct* g_mainBus = nullptr;

void SetObject(RValue& result, VxObjectBase* object) {
  // The old content is released before the fields are overwritten, since afterwards nothing would
  // point to it. A null object becomes undefined for the script.
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  if (object == nullptr) {
    Value_InitUndefined(&result);
    return;
  }
  result.obj = object;
  result.kind = KIND_OBJECT;
}
// INT32_MIN stands for "no index", which the effects accessors take as the whole property. The
// integer field is read directly, without looking at the value's kind.
int32_t IndexArg(const RValue* v) { return v != nullptr ? static_cast<int32_t>(v->i64) : INT32_MIN; }
double ToReal(const RValue* v) { return v->Kind() == KIND_REAL ? v->real : RValue_ToReal(v); }

// An unchecked cast: these accessors are installed only on the effect classes, and BusSelf's only
// on the bus class, so self must be a struct of that kind.
AudioEffectStruct* EffectSelf(CInstance* self) { return static_cast<AudioEffectStruct*>(Value_AsObject(self)); }
AudioBusStruct* BusSelf(CInstance* self) { return static_cast<AudioBusStruct*>(Value_AsObject(self)); }

RValue& GetType(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  RValue_ReleaseIfRef(&result);
  Value_InitInt32(&result, EffectSelf(self)->type);
  return result;
}
// Reads the struct's own copy, so it works for an effect that sits on no bus. The bus getters
// below ask the library instead.
RValue& GetBypass(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  RValue_ReleaseIfRef(&result);
  RValue_InitBool(&result, EffectSelf(self)->values[0] != 0 ? 1 : 0);
  return result;
}
RValue& SetBypass(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  // Going through SetParam also updates the library effects already playing from this struct.
  if (argc >= 1) EffectSelf(self)->SetParam(0, RValue_ToBool(args[0]) ? 1.0 : 0.0);
  return result;
}
template <int I>
RValue& GetParam(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  AudioEffectStruct* e = EffectSelf(self);
  // An index past the end of values leaves the result as it came in.
  if (size_t(I) < e->values.size()) Value_ResultSetReal(result, e->values[I]);
  return result;
}
template <int I>
RValue& SetParamRoutine(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  AudioEffectStruct* e = EffectSelf(self);
  // Rounding to float happens before SetParam clamps. An attack of 0.1 becomes about 0.1000000015
  // and is then cut back to its maximum of exactly 0.1.
  if (argc >= 1 && size_t(I) < e->values.size()) e->SetParam(I, double(float(ToReal(args[0]))));
  return result;
}
template <int B>
RValue& GetBand(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  SetObject(result, EffectSelf(self)->bands[B]);
  return result;
}

// Slot 0 is empty because bypass has its own accessors. Seven entries are enough for the longest
// table, the compressor's, which has bypass and six parameters; a longer table needs more entries
// here and in kSetters.
const CompiledRoutine kGetters[7] = {nullptr, GetParam<1>, GetParam<2>, GetParam<3>,
                                     GetParam<4>, GetParam<5>, GetParam<6>};
const CompiledRoutine kSetters[7] = {nullptr, SetParamRoutine<1>, SetParamRoutine<2>,
                                     SetParamRoutine<3>, SetParamRoutine<4>, SetParamRoutine<5>,
                                     SetParamRoutine<6>};
const CompiledRoutine kBandGetters[8] = {GetBand<0>, GetBand<1>, GetBand<2>, GetBand<3>,
                                         GetBand<4>, GetBand<5>, GetBand<6>, GetBand<7>};

// The accessor table of an effect type: "type", "bypass", then its parameters (the equaliser:
// its eight read-only bands). Built once per type on first use, main thread.
const std::vector<NativeAccessorEntry>& Accessors(int32_t type) {
  static std::vector<NativeAccessorEntry> tables[12];
  std::vector<NativeAccessorEntry>& t = tables[type];
  // A filled table is not changed again. The constructor hands its data pointer to
  // InitNativeClass, and growing the vector later could move the entries.
  if (!t.empty()) return t;
  t.push_back({"type", GetType, nullptr});
  t.push_back({"bypass", GetBypass, SetBypass});
  if (type == 10) {
    for (int b = 0; b < 8; ++b) t.push_back({kBandNames[b], kBandGetters[b], nullptr});
  } else {
    const Table& table = EffectTable(type);
    // Starts at 1 because bypass was added above. Row i is paired with the getter and setter for
    // index i, so a tremolo gets rate, intensity, offset and shape as 1 to 4.
    for (size_t i = 1; i < table.size(); ++i) t.push_back({table[i].name, kGetters[i], kSetters[i]});
  }
  return t;
}
// One slot per effect type, shared by the structs of that type; each constructor passes the slot's
// address to InitNativeClass.
VxObjectBase* g_effectPrototypes[12] = {};

RValue& GetBusBypass(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  RValue_ReleaseIfRef(&result);
  RValue_InitBool(&result, Audio_BusGetParameter(BusSelf(self), 0) != 0 ? 1 : 0);
  return result;
}
RValue& SetBusBypass(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  // SetParam keeps the struct's value and the library's bus in step.
  if (argc >= 1) BusSelf(self)->SetParam(0, RValue_ToBool(args[0]) ? 1.0 : 0.0);
  return result;
}
RValue& GetBusGain(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  Value_ResultSetReal(result, Audio_BusGetParameter(BusSelf(self), 1));
  return result;
}
RValue& SetBusGain(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc >= 1) BusSelf(self)->SetParam(1, ToReal(args[0]));
  return result;
}
RValue& GetBusEffects(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  AudioBusStruct* bus = BusSelf(self);
  const int32_t index = argc > 0 ? IndexArg(args[0]) : INT32_MIN;
  if (index == INT32_MIN) {
    // Reading the whole property builds a new array of the eight slots. Changing that array does
    // not change the bus; only an indexed write reaches SetEffect.
    ScriptArray* array = ScriptArray_Create();
    Value_ScriptArrayResize(array, 8);
    for (int i = 0; i < 8; ++i) {
      array->elements[i].flags = 0;
      if (bus->effects[i] != nullptr) {
        array->elements[i].obj = bus->effects[i];
        array->elements[i].kind = KIND_OBJECT;
      } else {
        // An empty slot reads as undefined, the same value that clears a slot when written.
        Value_InitUndefined(&array->elements[i]);
      }
    }
    RValue_ReleaseIfRef(&result);
    result.arr = array;
    result.kind = KIND_ARRAY;
    result.flags = 0;
    return result;
  }
  if (index > 7) {
    Runtime_ReportError("Invalid index %d for array of size %d.", index, 8);
    return result;
  }
  // A negative index reads as undefined, while one above 7 has already been reported as an error.
  SetObject(result, index >= 0 ? bus->effects[index] : nullptr);
  return result;
}
RValue& SetBusEffects(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  // The element index comes beside the value (INT32_MIN for the whole property).
  const int32_t index = argc > 0 ? IndexArg(args[1]) : INT32_MIN;
  // Replacing the whole array is refused, because each slot change must go through SetEffect to
  // swap the library's effect as well.
  if (index == INT32_MIN) {
    Runtime_ReportError("Cannot overwrite Struct.AudioBus.effects - access elements by index.");
    return result;
  }
  if (index > 7) {
    Runtime_ReportError("Invalid index %d for array of size %d.", index, 8);
    return result;
  }
  const RValue* v = argc > 0 ? args[0] : nullptr;
  // The object kind is tested before the cast, since any script struct can arrive here.
  if (v != nullptr && v->Kind() == KIND_OBJECT && v->obj != nullptr &&
      v->obj->objectKind == OBJECT_KIND_AUDIO_EFFECT) {
    BusSelf(self)->SetEffect(index, static_cast<AudioEffectStruct*>(v->obj));
  } else if (v != nullptr && v->Kind() == KIND_UNDEFINED) {
    BusSelf(self)->SetEffect(index, nullptr);
  } else {
    Runtime_ReportError(
        "Elements in AudioBus.effects must be either of type Struct.AudioEffect or undefined.");
  }
  return result;
}
// The bus constructor passes the entry count as a literal 3, so adding a row means changing that
// number too.
const NativeAccessorEntry kBusAccessors[] = {
    {"bypass", GetBusBypass, SetBusBypass},
    {"gain", GetBusGain, SetBusGain},
    {"effects", GetBusEffects, SetBusEffects},
};
VxObjectBase* g_busPrototype = nullptr;

}  // namespace
}  // namespace bw

// The type must be 0 to 11, as it indexes the name and prototype arrays directly.
// AudioEffect_CreateStruct checks this before constructing.
AudioEffectStruct::AudioEffectStruct(int32_t typeArg) : VxObjectBase(0, KIND_UNSET), type(typeArg) {
  objectKind = OBJECT_KIND_AUDIO_EFFECT;
  RegisterWithCollector();
  const std::vector<NativeAccessorEntry>& accessors = bw::Accessors(type);
  InitNativeClass(&bw::g_effectPrototypes[type], bw::kClassNames[type],
                  bw::kPrototypeNames[type], accessors.data(), int(accessors.size()));
  // The values start as zeros, not defaults; AudioEffect_CreateStruct writes the defaults. An
  // equaliser keeps only bypass here, as its other settings live in the band structs.
  values.resize(type == 10 ? 1 : bw::EffectTable(type).size());
}

const std::vector<AudioParamDescriptor>& AudioEffectStruct::GetParamDescriptors() const {
  return bw::EffectTable(type);
}

bool AudioEffectStruct::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  // The bands are plain pointers in this struct, so they are marked here; otherwise the collector
  // could free a band the equaliser still uses.
  for (AudioEffectStruct* band : bands)
    if (band != nullptr) bw::GC_MarkObject(band, false, this);
  return true;
}

// The live handles are copied to the dead list before the struct goes, because they are lost with
// it. Audio_StructsReleasePending destroys them later.
void AudioEffectStruct::ReleaseAndDelete(bool keepMap) {
  {
    std::lock_guard<std::mutex> hold(bw::Lock());
    bw::DeadEffects().insert(bw::DeadEffects().end(), live.begin(), live.end());
  }
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

// Same steps as ReleaseAndDelete, except that the slots are released through the given list.
void AudioEffectStruct::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  {
    std::lock_guard<std::mutex> hold(bw::Lock());
    bw::DeadEffects().insert(bw::DeadEffects().end(), live.begin(), live.end());
  }
  ReleaseSlots(keepMap, list);
  delete this;
}

void AudioEffectStruct::SetParam(int32_t index, double value) {
  const bw::Table& table = bw::EffectTable(type);
  // For an equaliser only index 0 passes, since values has a single entry.
  if (index < 0 || size_t(index) >= values.size() || size_t(index) >= table.size()) return;
  const AudioParamDescriptor& d = table[size_t(index)];
  if (index == 1 && bw::IsFilter(type)) {
    const double limit = bw::FilterLimit();
    // The rate limit takes the place of the row's maximum here. At 44,100 Hz a cutoff of 30,000
    // becomes 19,845. The minimum is applied last, so it wins over the limit and also catches NaN,
    // which fails both comparisons.
    if (value > limit) value = limit;
    if (!(value > d.minimum)) value = d.minimum;
  } else {
    value = bw::Clamp(d, value);
  }
  values[size_t(index)] = value;
  // A struct has one live handle for each slot it sits in, and each of them gets the new value.
  // With no handles the value just waits in values for Instantiate.
  for (int32_t handle : live) bw::Audio_ReportError(bw::VxAL_EffectSetParameter(handle, index, value), nullptr);
}

int32_t AudioEffectStruct::Instantiate() {
  int32_t handle = -1;
  // The library effect starts from the current values. On failure the handle is not added to live,
  // so later SetParam calls do not address it.
  if (bw::Audio_ReportError(bw::VxAL_EffectCreate(type, values.data(), &handle), nullptr) != 0) return handle;
  live.push_back(handle);
  if (type == 10) {
    // Each equaliser instance gets its own set of band instances. Their handles go into the bands'
    // live lists, so setting a parameter on a band struct reaches every equaliser instance made
    // from it.
    for (int32_t b = 0; b < 8; ++b)
      if (bands[b] != nullptr) bw::VxAL_EffectSetBand(handle, b, bands[b]->Instantiate());
  }
  return handle;
}

// Drops and destroys one instance, leaving those in other slots playing. A handle not in the list
// is ignored, so it is not destroyed either.
void AudioEffectStruct::ForgetInstance(int32_t handle) {
  for (size_t i = 0; i < live.size(); ++i)
    if (live[i] == handle) {
      live.erase(live.begin() + long(i));
      bw::Audio_ReportError(bw::VxAL_EffectDestroy(handle), nullptr);
      // Leaves at once, as the erase has shifted the elements the loop is walking.
      return;
    }
}

// Wraps a bus id that already exists in the library; it creates no library bus itself.
AudioBusStruct::AudioBusStruct(int32_t id) : VxObjectBase(0, KIND_UNSET), busId(id) {
  objectKind = OBJECT_KIND_AUDIO_BUS;
  RegisterWithCollector();
  InitNativeClass(&bw::g_busPrototype, "AudioBus", "AudioBusPrototype", bw::kBusAccessors, 3);
}

bool AudioBusStruct::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  // Keeps the effects in the slots alive for as long as the bus is reachable, even when the script
  // holds no other reference to them.
  for (AudioEffectStruct* effect : effects)
    if (effect != nullptr) bw::GC_MarkObject(effect, false, this);
  return true;
}

namespace bw {
namespace {
void Forget(AudioBusStruct* bus) {
  std::lock_guard<std::mutex> hold(Lock());
  auto it = BusMap().find(bus->busId);
  // The pointer is compared as well as the id, so an entry that now belongs to another struct with
  // the same id is left in place.
  if (it != BusMap().end() && it->second == bus) BusMap().erase(it);
  // The main bus is not queued, so the library's bus 0 is not destroyed along with its struct.
  // This test must come before g_mainBus is cleared below, or the main bus would look like an
  // ordinary one.
  if (bus != g_mainBus) DeadBuses().push_back(bus->busId);
  if (bus == g_mainBus) g_mainBus = nullptr;
}
}  // namespace
}  // namespace bw

// Forget runs first, while busId can still be read and before the pointer in the map goes stale.
void AudioBusStruct::ReleaseAndDelete(bool keepMap) {
  bw::Forget(this);
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void AudioBusStruct::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  bw::Forget(this);
  ReleaseSlots(keepMap, list);
  delete this;
}

int32_t AudioBusStruct::GetBusId() const { return busId; }

// Gives direct access to the stored values. Writing through the pointer skips both the clamp and
// the library call that SetParam makes.
double* AudioBusStruct::GetValues() { return values; }

std::vector<double>& AudioEffectStruct::GetValues() { return values; }

// A slot outside 0 to 7 gives null, the same as an empty slot.
AudioEffectStruct* AudioBusStruct::GetEffect(int32_t slot) const {
  return slot >= 0 && slot < 8 ? effects[slot] : nullptr;
}

// The slot's old library effect is cleared and forgotten by its struct; the new struct makes
// a fresh library effect for this slot (one per slot it sits in). The write barrier tells the
// collector of the new reference.
void AudioBusStruct::SetEffect(int32_t slot, AudioEffectStruct* effect) {
  if (slot < 0 || slot > 7) return;
  int32_t held = -1;
  // The library is asked which handle sits in the slot, because the effect's live list does not
  // tell which handle belongs to which slot. A result of -1 means the slot is empty.
  bw::Audio_ReportError(bw::VxAL_BusGetEffect(busId, slot, &held), nullptr);
  if (held != -1) {
    // The slot is cleared before ForgetInstance destroys the effect, so the bus does not point to
    // a destroyed one.
    bw::Audio_ReportError(bw::VxAL_BusClearEffect(busId, slot), nullptr);
    if (effects[slot] != nullptr) effects[slot]->ForgetInstance(held);
  }
  effects[slot] = effect;
  if (effect != nullptr) {
    bw::GC_WriteBarrier(this, effect);
    // Putting the same struct back into its slot also passes through here: its old instance was
    // destroyed above and a new one is made from its current values.
    bw::VxAL_BusSetEffect(busId, slot, effect->Instantiate());
  }
}

void AudioBusStruct::SetParam(int32_t index, double value) {
  if (index < 0 || index > 1) return;
  // The index check above must come first, as it keeps this table lookup in range. Bus values are
  // not rounded to float, unlike effect values.
  value = bw::Clamp(bw::AudioBus_GetParamDescriptors()[size_t(index)], value);
  values[index] = value;
  bw::Audio_BusSetParameter(this, index, value);
}

const std::vector<AudioParamDescriptor>& bw::AudioBus_GetParamDescriptors() {
  static const std::vector<AudioParamDescriptor> table = {{"bypass", 0, 1, 0, true},
                                                          {"gain", 0, DBL_MAX, 1.0, false}};
  return table;
}

// Uses id 0 without calling VxAL_BusCreate. The struct is not entered in BusMap; g_mainBus and the
// game variable both point to it.
void bw::AudioBus_CreateMainStruct() {
  auto* bus = new AudioBusStruct(0);
  GlobalObjectContainer_Add(bus);
  bw::g_mainBus = bus;
  bw::g_gameVars.audioBusMain = bus;
}

AudioBusStruct* bw::AudioBus_GetMainStruct() { return bw::g_mainBus; }

AudioBusStruct* bw::AudioBus_CreateStruct() {
  int32_t handle = -1;
  // The library bus comes first, so a failure returns null with no struct left behind.
  if (bw::Audio_ReportError(VxAL_BusCreate(&handle), nullptr) != 0) return nullptr;
  auto* bus = new AudioBusStruct(handle);
  std::lock_guard<std::mutex> hold(bw::Lock());
  bw::BusMap()[handle] = bus;
  return bus;
}

AudioBusStruct* bw::AudioBus_FindStruct(int32_t busId) {
  // The main bus has to be tested separately because the map does not contain it. An id found in
  // neither place gives null.
  if (bw::g_mainBus != nullptr && bw::g_mainBus->busId == busId) return bw::g_mainBus;
  std::lock_guard<std::mutex> hold(bw::Lock());
  auto it = bw::BusMap().find(busId);
  return it != bw::BusMap().end() ? it->second : nullptr;
}

// Values are rounded to float here as the accessors' setters round them (SetParamRoutine), so a
// struct made with parameters holds the same values as one whose members are set afterwards.
AudioEffectStruct* bw::AudioEffect_CreateStruct(int32_t type, VxObjectBase* parameters) {
  // Rejects what EffectTable would quietly treat as type 10; the constructor relies on this check.
  if (type < 0 || type > 11) return nullptr;
  auto* effect = new AudioEffectStruct(type);
  const bw::Table& table = bw::EffectTable(type);
  const size_t count = type == 10 ? 1 : table.size();
  for (size_t i = 0; i < count; ++i) {
    double v = table[i].defaultValue;
    if (parameters != nullptr) {
      const RValue* m = VxObjectBase::FindSlotByName(parameters, table[i].name);
      // A missing or unset member keeps the default; other kinds are converted to a number.
      if (m != nullptr && m->Kind() != KIND_UNSET) v = bw::ToReal(m);
    }
    // Defaults take the same path as given values, so a default cutoff is also held to the
    // output's limit. The struct is new and has no live handles, so this only fills values.
    effect->SetParam(int32_t(i), double(float(v)));
  }
  if (type != 10) return effect;
  for (int32_t b = 0; b < 8; ++b) {
    VxObjectBase* given = nullptr;
    if (parameters != nullptr) {
      const RValue* m = VxObjectBase::FindSlotByName(parameters, bw::kBandNames[b]);
      // A band member that is not a struct counts as not given, and the band gets its standard
      // place below.
      if (m != nullptr && m->Kind() == KIND_OBJECT) given = m->obj;
    }
    // The given struct is read only as a set of parameters. The band is a new effect struct, so
    // later changes to the given one do not reach it.
    AudioEffectStruct* band = AudioEffect_CreateStruct(bw::kBandTypes[b], given);
    effect->bands[b] = band;
    bw::GC_WriteBarrier(effect, band);
    // A band with its own struct keeps what that struct said, with the type's defaults for the
    // rest; the placement below would overwrite those values.
    if (given != nullptr) continue;
    // A band the script did not give takes its place in the spectrum (cut at 10 Hz, shelf at
    // 200 Hz, peaks at 500 to 3,000 Hz, shelf at 5 kHz, cut at the top). An equaliser made
    // with no parameters at all also takes shaped gains (+12, -24, +18 dB); one made with a
    // parameter struct starts flat.
    const bool plain = parameters == nullptr;
    switch (b) {
      case 0:
        band->SetParam(1, 10);
        band->SetParam(2, 1);
        break;
      case 1:
        band->SetParam(1, 200);
        band->SetParam(3, bw::Audio_DbToLin(plain ? 12 : 0));
        break;
      case 2:
        band->SetParam(1, 500);
        band->SetParam(3, bw::Audio_DbToLin(plain ? -24 : 0));
        break;
      // The three upper peaks differ only in frequency: 1,000, 2,000 and 3,000 Hz for bands 3, 4
      // and 5.
      case 3:
      case 4:
      case 5:
        band->SetParam(1, b == 3 ? 1000 : b == 4 ? 2000 : 3000);
        band->SetParam(3, bw::Audio_DbToLin(0));
        break;
      case 6:
        band->SetParam(1, 5000);
        band->SetParam(3, bw::Audio_DbToLin(plain ? 18 : 0));
        break;
      default:
        // Asks for the table's top, 21,600 Hz, and SetParam lowers it where the output rate calls
        // for it, to 19,845 at 44,100 Hz.
        band->SetParam(1, bw::EffectTable(4)[1].maximum);
        band->SetParam(2, 1);
        break;
    }
  }
  return effect;
}

AudioBusStruct* bw::Audio_BusCreate() {
  BW_AUDIO_GUARD(nullptr);
  return AudioBus_CreateStruct();
}

void bw::Audio_BusDestroy(AudioBusStruct* bus) {
  BW_AUDIO_GUARD();
  // The main bus cannot be destroyed by this call; it and null are ignored.
  if (bus == nullptr || bus == bw::g_mainBus) return;
  Audio_ReportError(VxAL_BusDestroy(bus->busId), nullptr);
  std::lock_guard<std::mutex> hold(bw::Lock());
  // After this AudioBus_FindStruct no longer returns the struct for this id.
  bw::BusMap().erase(bus->busId);
}

double bw::Audio_BusGetParameter(AudioBusStruct* bus, int32_t index) {
  BW_AUDIO_GUARD(0.0);
  // Stays 0 when there is no bus to ask.
  double value = 0.0;
  if (bus != nullptr) Audio_ReportError(VxAL_BusGetParameter(bus->busId, index, &value), nullptr);
  return value;
}

void bw::Audio_BusSetParameter(AudioBusStruct* bus, int32_t index, double value) {
  BW_AUDIO_GUARD();
  if (bus != nullptr) Audio_ReportError(VxAL_BusSetParameter(bus->busId, index, value), nullptr);
}

std::vector<int32_t> bw::Audio_BusGetEmitterIds(AudioBusStruct* bus) {
  BW_AUDIO_GUARD({});
  std::vector<int32_t> ids;
  int32_t count = 0;
  if (bus == nullptr || Audio_ReportError(VxAL_BusGetNumEmitters(bus->busId, &count), nullptr) != 0 ||
      count <= 0)
    return ids;
  // The library writes through a bare pointer, so the vector must have its full size before the
  // call. An error on either call gives an empty list rather than a list of zeros.
  ids.assign(size_t(count), 0);
  if (Audio_ReportError(VxAL_BusGetEmitterIds(bus->busId, ids.data()), nullptr) != 0) ids.clear();
  return ids;
}

void bw::Audio_BusClearEmitters(AudioBusStruct* bus) {
  BW_AUDIO_GUARD();
  if (bus != nullptr) Audio_ReportError(VxAL_BusClearEmitters(bus->busId), nullptr);
}

AudioBusStruct* bw::Audio_EmitterGetBus(int32_t emitter) {
  BW_AUDIO_GUARD(nullptr);
  int32_t bus = -1;
  if (Audio_ReportError(VxAL_EmitterGetBus(emitter, &bus), nullptr) != 0) return nullptr;
  // Turns the library's id back into the struct the script knows; null when no struct is
  // registered for it.
  return AudioBus_FindStruct(bus);
}

void bw::Audio_EmitterSetBus(int32_t emitter, AudioBusStruct* bus) {
  BW_AUDIO_GUARD();
  // A null bus is ignored, so the emitter stays on the bus it had.
  if (bus != nullptr) Audio_ReportError(VxAL_EmitterSetBus(emitter, bus->busId), nullptr);
}

AudioEffectStruct* bw::Audio_EffectStructCreate(int32_t type, VxObjectBase* parameters) {
  BW_AUDIO_GUARD(nullptr);
  return AudioEffect_CreateStruct(type, parameters);
}

namespace bw {
// Empties the lists that the release methods fill. Swapping them out under the lock and calling
// the library afterwards keeps the lock short, so a collector thread freeing structs does not wait
// for the library.
void Audio_StructsReleasePending() {
  std::vector<int32_t> buses, effects;
  {
    std::lock_guard<std::mutex> hold(Lock());
    buses.swap(DeadBuses());
    effects.swap(DeadEffects());
  }
  // Buses go first, so a bus collected together with its effects is gone before those effects are
  // destroyed.
  for (int32_t id : buses) VxAL_BusDestroy(id);
  for (int32_t id : effects) VxAL_EffectDestroy(id);
}
}  // namespace bw
