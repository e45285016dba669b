/*
 * Declares the script functions that create effects, read and change their parameters, and attach
 * them to room layers. They share one calling form: the answer goes into result, and args holds
 * argc values that each function checks itself. A script normally creates an effect, sets its
 * parameters and then gives it to a layer.
 */
#pragma once
// The fx built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void F_fx_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_fx_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_fx_get_parameter_names(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_fx_get_parameter(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_fx_get_parameters(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_fx_get_single_layer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_fx_set_parameter(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_fx_set_parameters(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_fx_set_single_layer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The layer functions take the layer as argument 0, by name or by handle, and look it up in the
// current target room. A missing layer is not reported as an error.
void F_layer_set_fx(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_layer_get_fx(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_layer_clear_fx(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_layer_enable_fx(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_layer_fx_is_enabled(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
