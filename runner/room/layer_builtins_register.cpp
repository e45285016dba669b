// Registers the layer, element, tilemap and tile built-ins with their argument counts, then
// the tileset built-ins.
#include "runner/room/layer_builtins.h"
#include "runner/room/tileset_builtins.h"
#include "runner/value/objects/function_registry.h"

// One routine answers both names.
#define F_layer_background_change F_layer_background_sprite

void bw::RoomLayers_RegisterBuiltins() {
#define BW_REGISTER_LAYER_BUILTIN(name, count) Function_Add(#name, &bw::F_##name, count);
  BW_LAYER_BUILTINS(BW_REGISTER_LAYER_BUILTIN)
#undef BW_REGISTER_LAYER_BUILTIN
  Function_Add("tileset_get_info", &F_tileset_get_info, 1);
  Function_Add("tileset_get_name", &F_tileset_get_name, 1);
  Function_Add("tileset_get_texture", &F_tileset_get_texture, 1);
  Function_Add("tileset_get_uvs", &F_tileset_get_uvs, 1);
  Value_FunctionSetDirectForm("tilemap_get", 3, &Room_TilemapGetDirect);
  Value_FunctionSetDirectForm("tilemap_set", 4, &Room_TilemapSetDirect);
  Value_FunctionSetDirectForm("tilemap_get_at_pixel", 3, &Room_TilemapGetAtPixelDirect);
}
