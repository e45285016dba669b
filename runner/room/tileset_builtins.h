#pragma once
// tileset_get_info and tileset_get_name: registered with the layer and tilemap built-ins, each
// with argument count 1.

#include "runner/value/rvalue.h"

class CInstance;

namespace bw {
void F_tileset_get_info(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_tileset_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
