// The particle group's registrar: every name in the table's order with its argument count, and
// each "color" name bound to the routine of its "colour" twin.

#include "runner/draw/particles/builtins/particle_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/function_registry.h"

namespace bw::code_test {
namespace particle_register_cases {

// Registers the particle group on top of the code fixture and compares the function table with a
// hand-written list. The test finds the index of the first name, then expects the others at the
// indices that follow, so a missing, extra or moved entry shows up as a name mismatch. A second
// pass looks up both spellings of each colour name and compares their routines. The list is
// written out instead of built from the header's macros, so a change there has to be made here
// too.
class ParticleRegistrationTable : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Particles_RegisterBuiltins();
  }
};

TEST_F(ParticleRegistrationTable, EveryNameInOrderWithItsCount) {
  const std::vector<std::pair<const char*, int>> table = {
      {"part_type_create", 0}, {"part_type_destroy", 1}, {"part_type_exists", 1},
      {"part_type_clear", 1}, {"part_type_shape", 2}, {"part_type_sprite", 5},
      {"part_type_subimage", 2}, {"part_type_size", 5}, {"part_type_size_x", 5},
      {"part_type_size_y", 5}, {"part_type_scale", 3}, {"part_type_life", 3},
      {"part_type_step", 3}, {"part_type_death", 3}, {"part_type_speed", 5},
      {"part_type_direction", 5}, {"part_type_orientation", 6}, {"part_type_gravity", 3},
      {"part_type_color_mix", 3}, {"part_type_color_rgb", 7}, {"part_type_color_hsv", 7},
      {"part_type_color1", 2}, {"part_type_color2", 3}, {"part_type_color3", 4},
      {"part_type_colour_mix", 3}, {"part_type_colour_rgb", 7}, {"part_type_colour_hsv", 7},
      {"part_type_colour1", 2}, {"part_type_colour2", 3}, {"part_type_colour3", 4},
      {"part_type_alpha1", 2}, {"part_type_alpha2", 3}, {"part_type_alpha3", 4},
      {"part_type_blend", 2}, {"particle_get_info", 1}, {"particle_exists", 1},
      {"part_system_create", -1}, {"part_system_destroy", 1}, {"part_system_exists", 1},
      {"part_system_clear", 1}, {"part_system_draw_order", 2}, {"part_system_depth", 2},
      {"part_system_color", 3}, {"part_system_colour", 3}, {"part_system_position", 3},
      {"part_system_angle", 2}, {"part_system_automatic_update", 2},
      {"part_system_automatic_draw", 2}, {"part_system_update", 1}, {"part_system_drawit", 1},
      {"part_system_create_layer", -1}, {"part_system_get_layer", 1}, {"part_system_layer", 2},
      {"part_system_global_space", 2}, {"part_system_get_info", 1},
      {"part_particles_create", 5}, {"part_particles_create_color", 6},
      {"part_particles_create_colour", 6}, {"part_particles_burst", 4},
      {"part_particles_clear", 1}, {"part_particles_count", 1}, {"part_emitter_create", 1},
      {"part_emitter_destroy", 2}, {"part_emitter_destroy_all", 1}, {"part_emitter_enable", 3},
      {"part_emitter_exists", 2}, {"part_emitter_clear", 2}, {"part_emitter_region", 8},
      {"part_emitter_burst", 4}, {"part_emitter_stream", 4}, {"part_emitter_delay", 5},
      {"part_emitter_interval", 5}, {"part_emitter_relative", 3}, {"effect_create_below", 5},
      {"effect_create_above", 5}, {"effect_create_layer", 6}, {"effect_create_depth", 6},
      {"effect_clear", 0},
  };
  // The starting index is looked up, not taken as 0, so the test doesn't depend on what was
  // registered before this group.
  int first = -1;
  ASSERT_TRUE(Function_Find(table[0].first, &first));
  for (size_t k = 0; k < table.size(); ++k) {
    // Reset on each turn, so an index past the end can't pass with the previous entry's values.
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(first + static_cast<int>(k), &name, &routine, &argc);
    // A null name ends the test, since the comparison below builds a std::string from it; a wrong
    // name or count is only noted and the walk goes on.
    ASSERT_NE(name, nullptr) << "missing from " << table[k].first << " on";
    EXPECT_EQ(std::string(name), table[k].first);
    EXPECT_EQ(argc, table[k].second) << name;
    EXPECT_NE(routine, nullptr) << name;
  }
  // Each "color" name answers with its "colour" twin's routine.
  for (const auto& [name, count] : table) {
    const std::string colour = name;
    const size_t at = colour.find("colour");
    // Skips names without a twin, and the "color" spellings too, as "color" doesn't contain
    // "colour"; each pair is therefore checked once, from its "colour" side.
    if (at == std::string::npos) continue;
    // The 6 is the length of "colour": in part_type_colour_mix it is found at 10, so "part_type_"
    // + "color" + "_mix" gives part_type_color_mix.
    const std::string color = colour.substr(0, at) + "color" + colour.substr(at + 6);
    int a = -1, b = -1;
    ASSERT_TRUE(Function_Find(colour.c_str(), &a));
    ASSERT_TRUE(Function_Find(color.c_str(), &b)) << color;
    BuiltinRoutine ra = nullptr, rb = nullptr;
    const char* n = nullptr;
    int argc = 0;
    Function_GetInfo(a, &n, &ra, &argc);
    Function_GetInfo(b, &n, &rb, &argc);
    // Comparing addresses shows that the twins share one routine, which equal argument counts
    // alone would not.
    EXPECT_EQ(ra, rb) << color;
  }
}

}  // namespace particle_register_cases
}  // namespace bw::code_test
