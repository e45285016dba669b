#pragma once
// The particle type, system, particle and emitter built-ins: thin readers of their arguments over the
// type and system tables. Each list gives the routine's name and its registered argument count
// (-1: variadic), in registration order; a "colour" routine also answers its "color" twin.

#include "runner/value/heap/rvalue.h"

struct RoomLayer;

#define BW_PART_TYPE_BUILTINS(X) \
  X(part_type_create, 0)         \
  X(part_type_destroy, 1)        \
  X(part_type_exists, 1)         \
  X(part_type_clear, 1)          \
  X(part_type_shape, 2)          \
  X(part_type_sprite, 5)         \
  X(part_type_subimage, 2)       \
  X(part_type_size, 5)           \
  X(part_type_size_x, 5)         \
  X(part_type_size_y, 5)         \
  X(part_type_scale, 3)          \
  X(part_type_life, 3)           \
  X(part_type_step, 3)           \
  X(part_type_death, 3)          \
  X(part_type_speed, 5)          \
  X(part_type_direction, 5)      \
  X(part_type_orientation, 6)    \
  X(part_type_gravity, 3)

#define BW_PART_TYPE_COLOUR_BUILTINS(X) \
  X(_mix, 3)                            \
  X(_rgb, 7)                            \
  X(_hsv, 7)                            \
  X(1, 2)                               \
  X(2, 3)                               \
  X(3, 4)

#define BW_PART_TYPE_ALPHA_BUILTINS(X) \
  X(part_type_alpha1, 2)               \
  X(part_type_alpha2, 3)               \
  X(part_type_alpha3, 4)               \
  X(part_type_blend, 2)

#define BW_PARTICLE_ASSET_BUILTINS(X) \
  X(particle_get_info, 1)              \
  X(particle_exists, 1)

// part_system_color and part_system_colour (3 arguments) come between these two lists.
#define BW_PART_SYSTEM_BUILTINS(X)       \
  X(part_system_create, -1)              \
  X(part_system_destroy, 1)              \
  X(part_system_exists, 1)               \
  X(part_system_clear, 1)                \
  X(part_system_draw_order, 2)           \
  X(part_system_depth, 2)

#define BW_PART_SYSTEM_LATER_BUILTINS(X) \
  X(part_system_position, 3)             \
  X(part_system_angle, 2)                \
  X(part_system_automatic_update, 2)     \
  X(part_system_automatic_draw, 2)       \
  X(part_system_update, 1)               \
  X(part_system_drawit, 1)               \
  X(part_system_create_layer, -1)        \
  X(part_system_get_layer, 1)            \
  X(part_system_layer, 2)                \
  X(part_system_global_space, 2)         \
  X(part_system_get_info, 1)

#define BW_EFFECT_BUILTINS(X) \
  X(effect_create_below, 5)   \
  X(effect_create_above, 5)   \
  X(effect_create_layer, 6)   \
  X(effect_create_depth, 6)   \
  X(effect_clear, 0)

// part_particles_create_color and _colour (6 arguments) come between create and clear.
#define BW_PART_PARTICLES_BUILTINS(X) X(part_particles_create, 5)
#define BW_PART_PARTICLES_LATER_BUILTINS(X) \
  X(part_particles_burst, 4)                \
  X(part_particles_clear, 1)                \
  X(part_particles_count, 1)

#define BW_PART_EMITTER_BUILTINS(X)  \
  X(part_emitter_create, 1)          \
  X(part_emitter_destroy, 2)         \
  X(part_emitter_destroy_all, 1)     \
  X(part_emitter_enable, 3)          \
  X(part_emitter_exists, 2)          \
  X(part_emitter_clear, 2)           \
  X(part_emitter_region, 8)          \
  X(part_emitter_burst, 4)           \
  X(part_emitter_stream, 4)          \
  X(part_emitter_delay, 5)           \
  X(part_emitter_interval, 5)        \
  X(part_emitter_relative, 3)

namespace bw {

#define BW_DECLARE_PART_BUILTIN(name, count) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
#define BW_DECLARE_PART_COLOUR_BUILTIN(suffix, count) BW_DECLARE_PART_BUILTIN(part_type_colour##suffix, count)
BW_PART_TYPE_BUILTINS(BW_DECLARE_PART_BUILTIN)
BW_PART_TYPE_COLOUR_BUILTINS(BW_DECLARE_PART_COLOUR_BUILTIN)
BW_PART_TYPE_ALPHA_BUILTINS(BW_DECLARE_PART_BUILTIN)
BW_PARTICLE_ASSET_BUILTINS(BW_DECLARE_PART_BUILTIN)
BW_PART_SYSTEM_BUILTINS(BW_DECLARE_PART_BUILTIN)
BW_DECLARE_PART_BUILTIN(part_system_colour, 3)
BW_PART_SYSTEM_LATER_BUILTINS(BW_DECLARE_PART_BUILTIN)
BW_PART_PARTICLES_BUILTINS(BW_DECLARE_PART_BUILTIN)
BW_DECLARE_PART_BUILTIN(part_particles_create_colour, 6)
BW_PART_PARTICLES_LATER_BUILTINS(BW_DECLARE_PART_BUILTIN)
BW_PART_EMITTER_BUILTINS(BW_DECLARE_PART_BUILTIN)
BW_EFFECT_BUILTINS(BW_DECLARE_PART_BUILTIN)
#undef BW_DECLARE_PART_COLOUR_BUILTIN
#undef BW_DECLARE_PART_BUILTIN


// A layer named by a string (in the layer-target room, case ignored) or by id; a missing one is
// reported with the built-in's name and the 1-based argument number, and gives null.
RoomLayer* Layer_FromArgument(const RValue* args, int index);

// Registers the particle built-ins of the particle group.
void Particles_RegisterBuiltins();
}  // namespace bw
