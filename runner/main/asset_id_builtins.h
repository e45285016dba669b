#pragma once
// The asset id built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void F_asset_get_index(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_asset_get_type(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_asset_get_ids(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_tag_get_asset_ids(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_tag_get_assets(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
