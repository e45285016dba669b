// The particle and emitter built-ins: references made and read, settings stored through them,
// bad system, emitter and type arguments reported (except by the quiet ones), and the numbers
// and units they take.

#include "runner/draw/particles/builtins/particle_builtins.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::particle_emitter_builtins_test {

using testing_io::Invoke;
using testing_io::Num;

// Calls the built-ins through Invoke, which hands back the result and the error text, then checks
// the stored state directly in the system and emitter tables. Each test starts from emptied tables
// with one new system and one new type, so the tests can write plain 0 for either and expect "max
// is 1" in range messages. Emitters are made by the tests themselves. The tables are global, so
// they are emptied again afterwards.
class ParticleEmitterBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    PartSystem_DestroyAll();
    PartType_FreeAll();
    system_ = PartSystem_Create(-1, true, nullptr);
    type_ = PartType_Create();
  }
  void TearDown() override {
    PartSystem_DestroyAll();
    PartType_FreeAll();
  }
  static RValue Ref(uint32_t code, int32_t index) {
    RValue r;
    r.flags = 0;
    Value_InitRef(&r, code, index);
    return r;
  }
  RValue Sys() const { return Ref(kHandleParticleSystemInstance, system_); }
  const PartEmitter& E(int32_t emitter) const { return *Draw_PartEmitterGet(system_, emitter); }
  int32_t system_ = -1, type_ = -1;
};

TEST_F(ParticleEmitterBuiltins, EmittersThroughTheirBuiltins) {
  // The result must be a reference carrying the emitter type code, not a bare number; the index is
  // unpacked from it for the direct checks below.
  const auto made = Invoke(F_part_emitter_create, {Sys()});
  ASSERT_EQ(made.value.Kind(), KIND_REF);
  EXPECT_EQ(Value_RefTypeCode(made.value.i64), kHandleParticleEmitter);
  const int32_t e = Value_RefIndex(made.value.i64);
  const RValue em = Ref(kHandleParticleEmitter, e);
  // Each bound has a different value, so a swapped pair would show in xmax or ymin.
  EXPECT_EQ(Invoke(F_part_emitter_region, {Sys(), em, Num(1), Num(11), Num(2), Num(22), Num(kRegionDiamond), Num(kDistGaussian)}).error, "");
  EXPECT_EQ(E(e).xmax, 11);
  EXPECT_EQ(E(e).ymin, 2);
  EXPECT_EQ(E(e).shape, kRegionDiamond);
  EXPECT_EQ(E(e).distribution, kDistGaussian);
  struct Stream {
    double given;
    float stored;
  } streams[] = {{2.9, 2}, {-2.5, -2}, {3, 3}};
  for (const Stream& s : streams) {
    // From here on the emitter is mostly given as a plain index, which the readers take as well as
    // a reference.
    Invoke(F_part_emitter_stream, {Sys(), Num(e), Num(type_), Num(s.given)});
    EXPECT_EQ(E(e).number, s.stored) << s.given;
    EXPECT_EQ(E(e).mode, kEmitStream);
  }
  Invoke(F_part_emitter_relative, {Sys(), Num(e), Num(1)});
  EXPECT_TRUE(E(e).relative);
  Invoke(F_part_emitter_clear, {Sys(), Num(e)});
  // Clearing puts the emitter's settings back but leaves the emitter in place, as the burst after
  // it shows.
  EXPECT_FALSE(E(e).relative);
  Invoke(F_part_emitter_burst, {Sys(), Num(e), Num(type_), Num(4.7)});
  EXPECT_EQ(Invoke(F_part_particles_count, {Sys()}).real(), 4);
  // Adds 2 to the burst's 4, and the coloured call adds 1 more, hence the 7 below.
  Invoke(F_part_particles_create, {Sys(), Num(3), Num(4), Num(type_), Num(2)});
  Invoke(F_part_particles_create_colour, {Sys(), Num(3), Num(4), Num(type_), Num(0xFF), Num(1)});
  EXPECT_EQ(Invoke(F_part_particles_count, {Sys()}).real(), 7);
  Invoke(F_part_system_update, {Sys()});
  // Index 6 is the last particle made: 0 to 3 come from the burst, 4 and 5 from the plain create.
  // All of them sit in this emitter's list, though the create calls name no emitter.
  EXPECT_EQ(E(e).particles[6].colour, 0xFFu) << "the given colour after an update";
  Invoke(F_part_particles_clear, {Sys()});
  EXPECT_EQ(Invoke(F_part_particles_count, {Sys()}).real(), 0);
  Invoke(F_part_emitter_enable, {Sys(), Num(e), Num(0)});
  EXPECT_FALSE(E(e).enabled);
  EXPECT_EQ(Invoke(F_part_emitter_exists, {Sys(), em}).real(), 1);
  Invoke(F_part_emitter_destroy, {Sys(), em});
  EXPECT_EQ(Invoke(F_part_emitter_exists, {Sys(), em}).real(), 0);
  Invoke(F_part_emitter_create, {Sys()});
  Invoke(F_part_emitter_create, {Sys()});
  Invoke(F_part_emitter_destroy_all, {Sys()});
  EXPECT_FALSE(PartEmitter_Exists(system_, 1) || PartEmitter_Exists(system_, 2));
}

TEST_F(ParticleEmitterBuiltins, DelayAndIntervalUnits) {
  PartEmitter_Create(system_);
  EXPECT_EQ(Invoke(F_part_emitter_delay, {Sys(), Num(0), Num(3), Num(3), Num(1)}).error, "");
  // Equal minimum and maximum leave just one possible countdown, so the exact value can be tested.
  EXPECT_EQ(E(0).delayCountdown, 3);
  // Unit 2 is neither seconds (0) nor frames (1).
  const std::string error = Invoke(F_part_emitter_interval, {Sys(), Num(0), Num(2), Num(2), Num(2)}).error;
  EXPECT_NE(error.find("invalid argument 5 expecting a time source unit"), std::string::npos) << error;
  // When the report returns (the error ignored), the values are stored all the same.
  const auto saved = Value_RuntimeHooks().raiseError;
  // Static so that the lambda can write to it without a capture; cleared next because it outlives
  // a single run of the test.
  static std::string reported;
  reported.clear();
  Value_RuntimeHooks().raiseError = [](const char* message, bool, bool) { reported = message; };
  Invoke(F_part_emitter_delay, {Sys(), Num(0), Num(1), Num(1), Num(7)});
  // Put back straight after the call, before any check, so that later calls raise errors as usual.
  Value_RuntimeHooks().raiseError = saved;
  EXPECT_NE(reported.find("invalid argument 5"), std::string::npos) << reported;
  // The unknown unit is stored as given, and the countdown of 1 shows that the delay was set too.
  EXPECT_EQ(E(0).delayUnit, 7);
  EXPECT_EQ(E(0).delayCountdown, 1);
}

TEST_F(ParticleEmitterBuiltins, BadArgumentsAreReportedExceptByExists) {
  PartEmitter_Create(system_);
  struct Case {
    const char* what;
    BuiltinRoutine routine;
    std::vector<double> args;
    // Matched as a part of the error text. The "max" in it is the number of slots, 1 for each
    // table here, so the highest valid index is 0.
    const char* message;
  } cases[] = {
      {"emitter past the slots", F_part_emitter_clear, {0, 3}, "argument 2 invalid reference to (particle_emitter) - requested 3 max is 1"},
      {"no such system", F_part_emitter_create, {4}, "argument 1 invalid reference to (particle_system_instance) - requested 4 max is 1"},
      {"no such system", F_part_particles_count, {-1}, "argument 1 invalid reference to (particle_system_instance)"},
      {"no such type", F_part_emitter_stream, {0, 0, 5, 1}, "argument 3 invalid reference to (particle_type) - requested 5 max is 1"},
      {"no such type", F_part_particles_create, {0, 0, 0, 5, 1}, "argument 4 invalid reference to (particle_type)"},
      {"no such system", F_part_system_update, {9}, "argument 1 invalid reference to (particle_system_instance)"},
  };
  for (const Case& c : cases) {
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Num(a));
    const std::string error = Invoke(c.routine, args).error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  // One below the range, the first index past the single slot, and one well beyond it.
  for (double bad : {-1.0, 1.0, 7.0}) {
    // The bad index is tried as the emitter of a good system, then as the system.
    const auto r = Invoke(F_part_emitter_exists, {Num(0), Num(bad)});
    EXPECT_EQ(r.error, "") << bad;
    EXPECT_EQ(r.real(), 0) << bad;
    EXPECT_EQ(Invoke(F_part_emitter_exists, {Num(bad), Num(0)}).real(), 0) << bad;
    EXPECT_EQ(Invoke(F_part_emitter_destroy, {Num(bad), Num(bad)}).error, "") << "unchecked";
  }
  // None of the failed calls left a particle behind, including the create that had a valid system
  // but a bad type.
  EXPECT_EQ(Particles_Count(system_), 0);
}

}  // namespace bw::particle_emitter_builtins_test
