// Registers the particle built-ins with their argument counts. Every "colour" name has a
// "color" twin bound to the same routine; the type colour twins come first, as a block.
#include "runner/draw/particles/builtins/particle_builtins.h"
#include "runner/value/objects/function_registry.h"

// Expands the header's name lists into Function_Add calls, so a routine's name, address and
// argument count come from a single list entry. The order of the expansions is the order of
// registration, and the registration test walks the table by consecutive index, so a block moved
// here fails it. Names that fit no list are added by hand between the blocks.
void bw::Particles_RegisterBuiltins() {
  using namespace bw;
#define BW_REGISTER_PART_BUILTIN(name, count) Function_Add(#name, &F_##name, count);
// The entry (_mix, 3) adds "part_type_color_mix" with F_part_type_colour_mix and 3; the suffix is
// both turned into text and pasted into the identifier.
#define BW_REGISTER_PART_COLOR_TWIN(suffix, count) \
  Function_Add("part_type_color" #suffix, &F_part_type_colour##suffix, count);
#define BW_REGISTER_PART_COLOUR(suffix, count) \
  Function_Add("part_type_colour" #suffix, &F_part_type_colour##suffix, count);
  BW_PART_TYPE_BUILTINS(BW_REGISTER_PART_BUILTIN)
  BW_PART_TYPE_COLOUR_BUILTINS(BW_REGISTER_PART_COLOR_TWIN)
  BW_PART_TYPE_COLOUR_BUILTINS(BW_REGISTER_PART_COLOUR)
  BW_PART_TYPE_ALPHA_BUILTINS(BW_REGISTER_PART_BUILTIN)
  BW_PARTICLE_ASSET_BUILTINS(BW_REGISTER_PART_BUILTIN)
  BW_PART_SYSTEM_BUILTINS(BW_REGISTER_PART_BUILTIN)
  Function_Add("part_system_color", &F_part_system_colour, 3);
  Function_Add("part_system_colour", &F_part_system_colour, 3);
  BW_PART_SYSTEM_LATER_BUILTINS(BW_REGISTER_PART_BUILTIN)
  BW_PART_PARTICLES_BUILTINS(BW_REGISTER_PART_BUILTIN)
  Function_Add("part_particles_create_color", &F_part_particles_create_colour, 6);
  Function_Add("part_particles_create_colour", &F_part_particles_create_colour, 6);
  BW_PART_PARTICLES_LATER_BUILTINS(BW_REGISTER_PART_BUILTIN)
  BW_PART_EMITTER_BUILTINS(BW_REGISTER_PART_BUILTIN)
  BW_EFFECT_BUILTINS(BW_REGISTER_PART_BUILTIN)
#undef BW_REGISTER_PART_COLOUR
#undef BW_REGISTER_PART_COLOR_TWIN
#undef BW_REGISTER_PART_BUILTIN
}
