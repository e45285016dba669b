#pragma once
// Variable and struct access by name and by hash (the variable id): globals, instances chosen
// by target, structs and method values; listing, removal, iteration and static structs.
// Names that share one routine are registered under each name (misc_group_register.cpp).

#include "runner/value/heap/rvalue.h"

#define VARIABLE_BUILTIN_ROUTINES(X)                                                            \
  X(variable_global_exists) X(variable_global_get) X(variable_global_set)                       \
  X(variable_instance_exists) X(variable_instance_get) X(variable_instance_set)                 \
  X(variable_instance_get_names) X(variable_instance_names_count) X(variable_struct_set_pre)    \
  X(variable_struct_set_post) X(variable_struct_remove) X(variable_get_hash)                    \
  X(struct_exists_from_hash) X(struct_get_from_hash) X(struct_set_from_hash)                    \
  X(struct_remove_from_hash) X(struct_foreach) X(static_get) X(static_set)

#define VARIABLE_DECLARE_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
VARIABLE_BUILTIN_ROUTINES(VARIABLE_DECLARE_BUILTIN)
#undef VARIABLE_DECLARE_BUILTIN

namespace bw {
// The direct forms (function_registry.h) of the reads by name routines make most, a member of a
// struct or instance value named by a constant record (a literal's, a listed name's): a member
// at its home entry holding no reference, and whether a struct has a member. Anything else is
// the built-in's.
bool variable_struct_get_Direct(RValue& result, const RValue* target, const RValue* name, const RValue*, const RValue*);
bool variable_struct_exists_Direct(RValue& result, const RValue* target, const RValue* name, const RValue*, const RValue*);

// Entry points of compiled scripts: variable_struct_set and variable_struct_remove.
void Direct_variable_struct_set(CInstance* self, CInstance* other, const RValue* target,
                                const char* name, RValue* value);
void Direct_variable_struct_remove(CInstance* self, CInstance* other, const RValue* target,
                                   const char* name);
}  // namespace bw
