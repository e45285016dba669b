#pragma once
// The tag built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void F_asset_get_tags(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_asset_add_tags(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_asset_remove_tags(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_asset_has_tags(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_asset_has_any_tag(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_asset_clear_tags(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
