// The bus and effect structs: parameter clamping, the equaliser's band defaults, live effects
// per bus slot that follow parameter changes, the "effects" property's rules, and a bus effect's
// mark on the mixed output.
#include "runner/audio/engine/audio_bus_struct.h"

#include <cmath>

#include "tests/fixtures/runner/audio/builtins/sound_engine_test_fixture.h"
#include "runner/audio/library/vxal_buses.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::audio_bus_struct_test {

using testing_io::Num;

// Reaches struct members through their property accessors, as a script's reads and writes would,
// so that clamping, index checks and live updates run. Reading the stored fields directly would
// skip those rules.
class AudioBusStructs : public SoundEngineTest {
 protected:
  // The property's accessor, which the class's prototype holds.
  static RValue* Property(VxObjectBase* o, const char* name) {
    return o->prototype->FindMapSlot(Variable_GetOrAddId(name));
  }
  // Folds the result into one number: -2 for a struct, -3 for undefined, otherwise the value as a
  // real. A member that really holds -2 or -3 would look the same, so the tests use these codes
  // only where a struct or undefined is expected.
  static double Read(VxObjectBase* o, const char* name, int32_t index = ARRAY_INDEX_NONE) {
    RValue out;
    out.flags = 0;
    Value_InitUndefined(&out);
    RValue_CopyOrGetProperty(&out, Property(o, name), o, index);
    const double v = out.Kind() == KIND_OBJECT ? -2 : out.Kind() == KIND_UNDEFINED ? -3 : RValue_ToReal(&out);
    RValue_ReleaseIfRef(&out);
    return v;
  }
  // Writes a member; the runtime error it raised, empty when none.
  static std::string Write(VxObjectBase* o, const char* name, RValue value,
                           int32_t index = ARRAY_INDEX_NONE) {
    std::string error;
    try {
      RValue_AssignOrSetProperty(Property(o, name), &value, o, index);
    } catch (const VxBWSException& e) {
      error = testing_io::ThrownMessage(e.Value());
    }
    // Placed after the catch so that the value is released whether or not the setter threw.
    RValue_ReleaseIfRef(&value);
    return error;
  }
  static RValue Obj(VxObjectBase* o) {
    RValue v;
    v.flags = 0;
    v.obj = o;
    v.kind = KIND_OBJECT;
    return v;
  }
};

// Each case writes a value and reads back what was kept. A factor of 150.7 is limited to 100 and
// 7.9 is floored to 7, while cutoffs stay within 10 to 21600. The gain 0.1 comes back as
// 0.10000000149011612, the nearest float widened to double, so an exact comparison works.
TEST_F(AudioBusStructs, ParametersAreClampedFlooredAndNarrowed) {
  Start();
  AudioEffectStruct* crusher = AudioEffect_CreateStruct(0, nullptr);
  AudioEffectStruct* lpf = AudioEffect_CreateStruct(4, nullptr);
  AudioEffectStruct* gain = AudioEffect_CreateStruct(2, nullptr);
  struct Case {
    AudioEffectStruct* effect;
    const char* name;
    double written, stored;
  };
  for (const Case& c : {Case{crusher, "factor", 150.7, 100}, Case{crusher, "factor", 7.9, 7},
                        Case{lpf, "cutoff", 30000, 21600}, Case{lpf, "cutoff", 5, 10},
                        Case{gain, "gain", 0.1, 0.10000000149011612}}) {
    EXPECT_EQ(Write(c.effect, c.name, Num(c.written)), "") << c.name;
    EXPECT_EQ(Read(c.effect, c.name), c.stored) << c.name << " " << c.written;
  }
  EXPECT_EQ(Read(crusher, "type"), 0);
  EXPECT_EQ(std::string(crusher->className), "BitcrusherEffect");
}

// Without a parameter struct the bands get preset gains, but once a struct is given, the bands it
// leaves out get a neutral gain of 1. Gains are stored as amplitude factors: +12 dB is 10^(12/20),
// about 3.98, and -24 dB is about 0.063.
TEST_F(AudioBusStructs, EqualiserBandsTakeTheirDefaults) {
  Start();
  AudioEffectStruct* plain = AudioEffect_CreateStruct(10, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_NEAR(plain->bands[1]->values[3], 3.98, 0.01);   // loshelf +12 dB
  EXPECT_NEAR(plain->bands[2]->values[3], 0.063, 0.001);  // eq1 -24 dB
  EXPECT_NEAR(plain->bands[6]->values[3], 7.94, 0.01);   // hishelf +18 dB
  EXPECT_EQ(plain->bands[7]->values[1], 21600);
  VxObjectBase* params = new VxObjectBase(0, KIND_UNSET);
  params->RegisterWithCollector();
  VxObjectBase* locut = new VxObjectBase(0, KIND_UNSET);
  locut->RegisterWithCollector();
  // Only the cutoff of this band is given, so values[1] becomes 80 while values[2] must fall back
  // to 1.5.
  locut->SetReal("cutoff", 80, 0);
  params->SetObject("locut", locut, 0);
  AudioEffectStruct* given = AudioEffect_CreateStruct(10, params);
  EXPECT_EQ(given->bands[1]->values[3], 1.0);
  EXPECT_EQ(given->bands[2]->values[3], 1.0);
  EXPECT_EQ(given->bands[6]->values[3], 1.0);
  EXPECT_EQ(given->bands[0]->values[1], 80);
  EXPECT_EQ(given->bands[0]->values[2], 1.5);
  EXPECT_EQ(Read(given, "locut"), -2) << "bands read as structs";
}

// The same effect struct sits in two slots, and each slot gets a live effect of its own, listed in
// delay->live in the order the slots were filled.
TEST_F(AudioBusStructs, EffectsSlotsMakeLiveEffectsThatFollowChanges) {
  Start();
  AudioBusStruct* bus = Audio_BusCreate();
  ASSERT_NE(bus, nullptr);
  AudioEffectStruct* delay = AudioEffect_CreateStruct(1, nullptr);
  EXPECT_EQ(Write(bus, "effects", Obj(delay), 0), "");
  EXPECT_EQ(Write(bus, "effects", Obj(delay), 1), "");
  ASSERT_EQ(delay->live.size(), 2u);
  EXPECT_EQ(Write(delay, "mix", Num(0.5)), "");
  // After the change of mix, each slot must still hold the handle that the struct lists for it.
  for (int32_t slot = 0; slot < 2; ++slot) {
    int32_t handle = -1;
    EXPECT_EQ(VxAL_BusGetEffect(bus->busId, slot, &handle), 0);
    EXPECT_EQ(handle, delay->live[size_t(slot)]);
  }
  // Writing undefined empties the slot and drops its live effect, which leaves only the one in
  // slot 0.
  EXPECT_EQ(Write(bus, "effects", testing_io::Undef(), 1), "");
  EXPECT_EQ(delay->live.size(), 1u);
  struct Case {
    int32_t index;
    RValue value;
    std::string error;
  };
  // Slots run from 0 to 7, so 8 is an error. Index -1 with a struct or undefined is ignored
  // without an error, but a number there still raises the type error, so a negative index does not
  // skip the type check.
  for (const Case& c : {Case{8, testing_io::Undef(), "Invalid index 8 for array of size 8."},
                        Case{ARRAY_INDEX_NONE, Num(1),
                             "Cannot overwrite Struct.AudioBus.effects - access elements by index."},
                        Case{-1, Obj(delay), ""}, Case{-1, testing_io::Undef(), ""},
                        Case{-1, Num(3),
                             "Elements in AudioBus.effects must be either of type Struct.AudioEffect or undefined."}}) {
    EXPECT_EQ(Write(bus, "effects", c.value, c.index), c.error) << c.index;
  }
  // Slot 0 still holds the struct and slot 1 is still undefined, so none of the writes above
  // changed them.
  EXPECT_EQ(Read(bus, "effects", 0), -2);
  EXPECT_EQ(Read(bus, "effects", 1), -3);
  EXPECT_EQ(Write(bus, "gain", Num(-4)), "");
  EXPECT_EQ(Read(bus, "gain"), 0);
}

TEST_F(AudioBusStructs, AGainEffectOnTheMainBusScalesTheMixAfterARestart) {
  // A first run of the library; the second one's main bus is still bus 0.
  Start();
  // Gives the first run one more bus, so bus numbering that carried over the restart would show up
  // in the id check below.
  Audio_BusCreate();
  Audio_Quit();
  LoadSoundChunks({{"snd_dc", 101, "", 1.0f, 0, 0, 0.01f}}, {"audiogroup_default"},
                  {DcWav(16384, 16384, 480)});
  Start();
  AudioBusStruct* main = AudioBus_GetMainStruct();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->busId, 0);
  // The effect is set after the second start, on the main bus struct fetched from that run.
  EXPECT_EQ(Write(main, "effects", Obj(AudioEffect_CreateStruct(2, nullptr)), 0), "");  // gain 0.5
  Call("audio_play_sound", {Num(0), Num(0), Num(0)});
  Mix(64);  // the effect's parameters settle over its first block
  const std::vector<float> out = Mix(256);
  // The sound is a constant 16384 of 32768, or 0.5, and the gain effect halves it to 0.25.
  EXPECT_NEAR(out[200], 0.25, 1e-3);
  EXPECT_NEAR(out[201], 0.25, 1e-3);
}

}  // namespace bw::audio_bus_struct_test
