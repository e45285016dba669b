/*
 * Keeps the physics built-ins in a single macro list and expands it here into one function
 * prototype per entry in namespace bw. Code that needs something for each built-in passes its own
 * two-argument macro to the list, which calls it with a name and an argument count. The expansion
 * in this header uses the name and ignores the count. Because the prototypes come from the list,
 * adding an entry declares its function, which then needs a definition with the same signature.
 */
#pragma once
// The physics built-ins, in registration order with their registered argument counts.

class CInstance;
// Forward declarations are enough, since the prototypes name these types only through pointers and
// references.
struct RValue;

// A count has to cover the arguments the function body reads: physics_fixture_bind reads args 0
// and 1 and is listed with 2, while physics_fixture_bind_ext also reads 2 and 3 and is listed with
// 4. Each line but the last must end in a backslash, and a // comment inside the list would
// swallow the entries after it, because lines are joined before comments are removed.
#define BW_PHYSICS_BUILTINS(X)                                                                 \
  X(physics_world_create, 1) X(physics_world_gravity, 2) X(physics_world_update_speed, 1)       \
  X(physics_world_update_iterations, 1) X(physics_world_draw_debug, 1) X(physics_pause_enable, 1) \
  X(physics_fixture_create, 0) X(physics_fixture_set_kinematic, 1) X(physics_fixture_set_awake, 2) \
  X(physics_fixture_set_density, 2) X(physics_fixture_set_restitution, 2)                       \
  X(physics_fixture_set_friction, 2) X(physics_fixture_set_collision_group, 2)                  \
  X(physics_fixture_set_sensor, 2) X(physics_fixture_set_linear_damping, 2)                     \
  X(physics_fixture_set_angular_damping, 2) X(physics_fixture_set_circle_shape, 2)              \
  X(physics_fixture_set_box_shape, 3) X(physics_fixture_set_edge_shape, 5)                      \
  X(physics_fixture_set_polygon_shape, 1) X(physics_fixture_set_chain_shape, 2)                 \
  X(physics_fixture_add_point, 3) X(physics_fixture_bind, 2) X(physics_fixture_bind_ext, 4)     \
  X(physics_fixture_delete, 1) X(physics_apply_force, 4) X(physics_apply_impulse, 4)            \
  X(physics_apply_angular_impulse, 1) X(physics_apply_local_force, 4)                           \
  X(physics_apply_local_impulse, 4) X(physics_apply_torque, 1) X(physics_mass_properties, 4)    \
  X(physics_draw_debug, 0) X(physics_test_overlap, 4) X(physics_remove_fixture, 2)              \
  X(physics_get_friction, 1) X(physics_get_density, 1) X(physics_get_restitution, 1)            \
  X(physics_set_friction, 2) X(physics_set_density, 2) X(physics_set_restitution, 2)            \
  X(physics_joint_distance_create, 7) X(physics_joint_rope_create, 8)                           \
  X(physics_joint_revolute_create, 11) X(physics_joint_prismatic_create, 13)                    \
  X(physics_joint_pulley_create, 12) X(physics_joint_wheel_create, 12)                          \
  X(physics_joint_gear_create, 5) X(physics_joint_weld_create, 8)                               \
  X(physics_joint_friction_create, 7) X(physics_joint_enable_motor, 2)                          \
  X(physics_joint_get_value, 2) X(physics_joint_set_value, 3) X(physics_joint_delete, 1)        \
  X(physics_particle_create, 8) X(physics_particle_delete, 1)                                   \
  X(physics_particle_delete_region_circle, 3) X(physics_particle_delete_region_box, 4)          \
  X(physics_particle_delete_region_poly, 1) X(physics_particle_set_flags, 2)                    \
  X(physics_particle_set_category_flags, 2) X(physics_particle_draw, 4)                         \
  X(physics_particle_draw_ext, 9) X(physics_particle_count, 0) X(physics_particle_get_data, 2)  \
  X(physics_particle_get_data_particle, 2) X(physics_particle_group_begin, 12)                  \
  X(physics_particle_group_circle, 2) X(physics_particle_group_box, 3)                          \
  X(physics_particle_group_polygon, 1) X(physics_particle_group_add_point, 3)                   \
  X(physics_particle_group_end, 0) X(physics_particle_group_join, 2)                            \
  X(physics_particle_group_delete, 1) X(physics_particle_group_count, 1)                        \
  X(physics_particle_group_get_data, 3) X(physics_particle_group_get_mass, 1)                   \
  X(physics_particle_group_get_inertia, 1) X(physics_particle_group_get_centre_x, 1)            \
  X(physics_particle_group_get_centre_y, 1) X(physics_particle_group_get_vel_x, 1)              \
  X(physics_particle_group_get_vel_y, 1) X(physics_particle_group_get_ang_vel, 1)               \
  X(physics_particle_group_get_x, 1) X(physics_particle_group_get_y, 1)                         \
  X(physics_particle_group_get_angle, 1) X(physics_particle_set_group_flags, 2)                 \
  X(physics_particle_get_group_flags, 1) X(physics_particle_get_max_count, 0)                   \
  X(physics_particle_get_radius, 0) X(physics_particle_get_density, 0)                          \
  X(physics_particle_get_damping, 0) X(physics_particle_get_gravity_scale, 0)                   \
  X(physics_particle_set_max_count, 1) X(physics_particle_set_radius, 1)                        \
  X(physics_particle_set_density, 1) X(physics_particle_set_damping, 1)                         \
  X(physics_particle_set_gravity_scale, 1) X(physics_raycast, 5)

namespace bw {
// Pasting builds the function name, so physics_raycast becomes F_physics_raycast. The parameter is
// called argc_ because a plain argc would be replaced by the entry's count, giving "int 5" for
// physics_raycast. The semicolon is part of the macro, so list entries need no separator.
#define BW_PHYSICS_DECLARE(name, argc) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc_, RValue* args);
// An entry whose function is never defined still compiles here and shows up as a link error once
// something refers to it. The helper macro is dropped straight after, so files including this
// header are left with the list macro alone.
BW_PHYSICS_BUILTINS(BW_PHYSICS_DECLARE)
#undef BW_PHYSICS_DECLARE

void Instance_PhysicsBuiltinsRegister();
}  // namespace bw
