/*
 * Turns one macro list of script function names into C++ declarations, so that declaration,
 * registration and the registration test all work from the same names and counts. Each name gets a
 * routine of one common shape that writes its answer to result. RoomLayers_RegisterBuiltins
 * expands the list again to put the routines in the function table, then attaches the three direct
 * tilemap forms to names added by that expansion. The forced drawing depth is plain global state,
 * a switch and a value, shared with room drawing.
 */
#pragma once
// The layer, element, tilemap and tile built-ins, listed family by family in the order they are
// registered, each with its registered argument count: BW_LAYER_BUILTINS(X) calls X(name, count).

#include "runner/value/heap/rvalue.h"

// The forward declaration is enough because the signatures below only pass CInstance by pointer. A
// source file that reads an instance's members has to include runner/base/instance.h itself.
class CInstance;

// Forced drawing depth (layer_force_draw_depth): while set, room drawing uses the depth.
extern bool ForcedDrawDepth;
// Counts only while ForcedDrawDepth is true, so the two are read and written as a pair. Depths are
// limited: layer_force_draw_depth(1, 20000) reads back through layer_get_forced_depth as 16000.
extern float ForcedDrawDepthValue;

// To add a built-in, add an entry here and define F_name, or the registration will not link; a
// name that shares another's routine needs an alias like the one for layer_background_change. The
// count is what goes into the function table, but routines also look at argc themselves:
// layer_create is listed with 2 and accepts 1. Each line but the last must end in a backslash, and
// a // comment inside the list would swallow every entry after it. The list has 220 names, and the
// registration test expects 224 with the four tileset ones, so a new entry changes that number
// too.
#define BW_LAYER_BUILTINS(X) \
  X(layer_create, 2) \
  X(layer_depth, 2) \
  X(layer_destroy, 1) \
  X(layer_exists, 1) \
  X(layer_force_draw_depth, 2) \
  X(layer_get_all, 0) \
  X(layer_get_depth, 1) \
  X(layer_get_forced_depth, 0) \
  X(layer_get_id, 1) \
  X(layer_get_id_at_depth, 1) \
  X(layer_get_name, 1) \
  X(layer_get_target_room, 0) \
  X(layer_is_draw_depth_forced, 0) \
  X(layer_reset_target_room, 0) \
  X(layer_set_target_room, 1) \
  X(instance_activate_layer, 1) \
  X(instance_deactivate_layer, 1) \
  X(layer_add_instance, 2) \
  X(layer_destroy_instances, 1) \
  X(layer_element_move, 2) \
  X(layer_get_all_elements, 1) \
  X(layer_get_element_layer, 1) \
  X(layer_get_element_type, 1) \
  X(layer_get_hspeed, 1) \
  X(layer_get_script_begin, 1) \
  X(layer_get_script_end, 1) \
  X(layer_get_shader, 1) \
  X(layer_get_visible, 1) \
  X(layer_get_vspeed, 1) \
  X(layer_get_x, 1) \
  X(layer_get_y, 1) \
  X(layer_has_instance, 2) \
  X(layer_hspeed, 2) \
  X(layer_instance_get_instance, 1) \
  X(layer_script_begin, 2) \
  X(layer_script_end, 2) \
  X(layer_set_visible, 2) \
  X(layer_shader, 2) \
  X(layer_vspeed, 2) \
  X(layer_x, 2) \
  X(layer_y, 2) \
  X(layer_background_alpha, 2) \
  X(layer_background_blend, 2) \
  X(layer_background_change, 2) \
  X(layer_background_create, 2) \
  X(layer_background_destroy, 1) \
  X(layer_background_exists, 2) \
  X(layer_background_get_alpha, 1) \
  X(layer_background_get_blend, 1) \
  X(layer_background_get_htiled, 1) \
  X(layer_background_get_id, 1) \
  X(layer_background_get_index, 1) \
  X(layer_background_get_speed, 1) \
  X(layer_background_get_sprite, 1) \
  X(layer_background_get_stretch, 1) \
  X(layer_background_get_visible, 1) \
  X(layer_background_get_vtiled, 1) \
  X(layer_background_get_xscale, 1) \
  X(layer_background_get_yscale, 1) \
  X(layer_background_htiled, 2) \
  X(layer_background_index, 2) \
  X(layer_background_speed, 2) \
  X(layer_background_sprite, 2) \
  X(layer_background_stretch, 2) \
  X(layer_background_visible, 2) \
  X(layer_background_vtiled, 2) \
  X(layer_background_xscale, 2) \
  X(layer_background_yscale, 2) \
  X(layer_sequence_angle, 2) \
  X(layer_sequence_create, 4) \
  X(layer_sequence_destroy, 1) \
  X(layer_sequence_exists, 2) \
  X(layer_sequence_get_angle, 1) \
  X(layer_sequence_get_headdir, 1) \
  X(layer_sequence_get_headpos, 1) \
  X(layer_sequence_get_instance, 1) \
  X(layer_sequence_get_length, 1) \
  X(layer_sequence_get_sequence, 1) \
  X(layer_sequence_get_speedscale, 1) \
  X(layer_sequence_get_x, 1) \
  X(layer_sequence_get_xscale, 1) \
  X(layer_sequence_get_y, 1) \
  X(layer_sequence_get_yscale, 1) \
  X(layer_sequence_headdir, 2) \
  X(layer_sequence_headpos, 2) \
  X(layer_sequence_is_finished, 1) \
  X(layer_sequence_is_paused, 1) \
  X(layer_sequence_pause, 1) \
  X(layer_sequence_play, 1) \
  X(layer_sequence_speedscale, 2) \
  X(layer_sequence_x, 2) \
  X(layer_sequence_xscale, 2) \
  X(layer_sequence_y, 2) \
  X(layer_sequence_yscale, 2) \
  X(sequence_instance_exists, 1) \
  X(layer_sprite_alpha, 2) \
  X(layer_sprite_angle, 2) \
  X(layer_sprite_blend, 2) \
  X(layer_sprite_change, 2) \
  X(layer_sprite_create, 4) \
  X(layer_sprite_destroy, 1) \
  X(layer_sprite_exists, 2) \
  X(layer_sprite_get_alpha, 1) \
  X(layer_sprite_get_angle, 1) \
  X(layer_sprite_get_blend, 1) \
  X(layer_sprite_get_id, 2) \
  X(layer_sprite_get_index, 1) \
  X(layer_sprite_get_speed, 1) \
  X(layer_sprite_get_sprite, 1) \
  X(layer_sprite_get_x, 1) \
  X(layer_sprite_get_xscale, 1) \
  X(layer_sprite_get_y, 1) \
  X(layer_sprite_get_yscale, 1) \
  X(layer_sprite_index, 2) \
  X(layer_sprite_speed, 2) \
  X(layer_sprite_x, 2) \
  X(layer_sprite_xscale, 2) \
  X(layer_sprite_y, 2) \
  X(layer_sprite_yscale, 2) \
  X(layer_text_alpha, 2) \
  X(layer_text_angle, 2) \
  X(layer_text_blend, 2) \
  X(layer_text_charspacing, 2) \
  X(layer_text_create, 5) \
  X(layer_text_destroy, 1) \
  X(layer_text_exists, 2) \
  X(layer_text_font, 2) \
  X(layer_text_frameh, 2) \
  X(layer_text_framew, 2) \
  X(layer_text_get_alpha, 1) \
  X(layer_text_get_angle, 1) \
  X(layer_text_get_blend, 1) \
  X(layer_text_get_charspacing, 1) \
  X(layer_text_get_font, 1) \
  X(layer_text_get_frameh, 1) \
  X(layer_text_get_framew, 1) \
  X(layer_text_get_halign, 1) \
  X(layer_text_get_id, 2) \
  X(layer_text_get_linespacing, 1) \
  X(layer_text_get_text, 1) \
  X(layer_text_get_valign, 1) \
  X(layer_text_get_wrap, 1) \
  X(layer_text_get_x, 1) \
  X(layer_text_get_xorigin, 1) \
  X(layer_text_get_xscale, 1) \
  X(layer_text_get_y, 1) \
  X(layer_text_get_yorigin, 1) \
  X(layer_text_get_yscale, 1) \
  X(layer_text_halign, 2) \
  X(layer_text_linespacing, 2) \
  X(layer_text_text, 2) \
  X(layer_text_valign, 2) \
  X(layer_text_wrap, 2) \
  X(layer_text_x, 2) \
  X(layer_text_xorigin, 2) \
  X(layer_text_xscale, 2) \
  X(layer_text_y, 2) \
  X(layer_text_yorigin, 2) \
  X(layer_text_yscale, 2) \
  X(layer_tile_alpha, 2) \
  X(layer_tile_blend, 2) \
  X(layer_tile_change, 2) \
  X(layer_tile_create, 8) \
  X(layer_tile_destroy, 1) \
  X(layer_tile_exists, 2) \
  X(layer_tile_get_alpha, 1) \
  X(layer_tile_get_blend, 1) \
  X(layer_tile_get_region, 1) \
  X(layer_tile_get_sprite, 1) \
  X(layer_tile_get_visible, 1) \
  X(layer_tile_get_x, 1) \
  X(layer_tile_get_xscale, 1) \
  X(layer_tile_get_y, 1) \
  X(layer_tile_get_yscale, 1) \
  X(layer_tile_region, 5) \
  X(layer_tile_visible, 2) \
  X(layer_tile_x, 2) \
  X(layer_tile_xscale, 2) \
  X(layer_tile_y, 2) \
  X(layer_tile_yscale, 2) \
  X(draw_tile, 5) \
  X(draw_tilemap, 3) \
  X(tile_get_empty, 1) \
  X(tile_get_flip, 1) \
  X(tile_get_index, 1) \
  X(tile_get_mirror, 1) \
  X(tile_get_rotate, 1) \
  X(tile_set_empty, 1) \
  X(tile_set_flip, 2) \
  X(tile_set_index, 2) \
  X(tile_set_mirror, 2) \
  X(tile_set_rotate, 2) \
  X(tilemap_get_global_mask, 0) \
  X(tilemap_set_global_mask, 1) \
  X(layer_tilemap_create, 6) \
  X(layer_tilemap_destroy, 1) \
  X(layer_tilemap_exists, 2) \
  X(layer_tilemap_get_id, 1) \
  X(tilemap_clear, 2) \
  X(tilemap_get, 3) \
  X(tilemap_get_at_pixel, 3) \
  X(tilemap_get_cell_x_at_pixel, 3) \
  X(tilemap_get_cell_y_at_pixel, 3) \
  X(tilemap_get_frame, 1) \
  X(tilemap_get_height, 1) \
  X(tilemap_get_mask, 1) \
  X(tilemap_get_tile_height, 1) \
  X(tilemap_get_tile_width, 1) \
  X(tilemap_get_tileset, 1) \
  X(tilemap_get_width, 1) \
  X(tilemap_get_x, 1) \
  X(tilemap_get_y, 1) \
  X(tilemap_set, 4) \
  X(tilemap_set_at_pixel, 4) \
  X(tilemap_set_height, 1) \
  X(tilemap_set_mask, 2) \
  X(tilemap_set_width, 1) \
  X(tilemap_tileset, 2) \
  X(tilemap_x, 2) \
  X(tilemap_y, 2)

namespace bw {
// Pastes the name into a prototype: X(layer_depth, 2) becomes void F_layer_depth(RValue& result,
// ...). The count is dropped because C++ sees the same signature whatever the script passes; argc
// tells the routine how many entries of args it may read. Keep this signature in step with
// BuiltinRoutine, the pointer type that the function table hands back.
#define BW_DECLARE_LAYER_BUILTIN(name, count) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// No semicolon follows, since each expansion brings its own. Expanding inside the namespace makes
// these bw::F_ functions, the qualified form that registration takes the address of.
// F_layer_background_change is declared here as well, yet needs no body of its own, because the
// registering source maps that token to F_layer_background_sprite before it expands the list.
BW_LAYER_BUILTINS(BW_DECLARE_LAYER_BUILTIN)
#undef BW_DECLARE_LAYER_BUILTIN
// The direct forms of tilemap_get (three arguments) and tilemap_set (four) (function_registry.h):
// their common case from the caller's own argument values.
bool Room_TilemapGetDirect(RValue& result, const RValue* map, const RValue* x, const RValue* y, const RValue* unused);
// Uses all four argument slots, in the order of the script call: the map, the word to store, then
// the cell's x and y. The two get forms name their last slot unused, which gives all three
// functions the same shape for Value_FunctionSetDirectForm. Arguments arrive as separate const
// pointers rather than as the argc and args pair, so a form can read the caller's values but not
// write through them.
bool Room_TilemapSetDirect(RValue& result, const RValue* map, const RValue* word, const RValue* x, const RValue* y);
// The direct form of tilemap_get_at_pixel (three arguments): a tilemap reference and two reals.
bool Room_TilemapGetAtPixelDirect(RValue& result, const RValue* map, const RValue* px, const RValue* py,
                              const RValue* unused);
// Registers every name of the list, then the tileset built-ins; the cell built-ins get their
// direct forms.
void RoomLayers_RegisterBuiltins();
}  // namespace bw
