#pragma once
// tileset_get_info, tileset_get_name, tileset_get_texture and tileset_get_uvs: registered with the
// layer and tilemap built-ins, each with argument count 1.

#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void F_tileset_get_info(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_tileset_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_tileset_get_texture(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_tileset_get_uvs(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
