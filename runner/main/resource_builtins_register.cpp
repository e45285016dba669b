// The "Resource.." group: the order of the names fixes their built-in indexes, which scripts see
// through method values and script_execute, so it must not change.
#include "runner/base/script_builtins.h"
#include "runner/draw/font_builtins.h"
#include "runner/draw/fx_builtins.h"
#include "runner/instance/object_builtins.h"
#include "runner/instance/path_builtins.h"
#include "runner/main/asset_id_builtins.h"
#include "runner/main/resource_builtins_register.h"
#include "runner/main/tag_builtins.h"
#include "runner/main/timeline_builtins.h"
#include "runner/room/room_builtins.h"
#include "runner/sequence/animcurve_builtins.h"
#include "runner/sequence/sequence_builtins.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sprite/sprite_builtins_files.h"
#include "runner/sprite/sprite_builtins_textures.h"
#include "runner/sprite/texture_group_builtins.h"

#include "runner/value/objects/function_registry.h"

// Each call gives a script-visible name, its handler and its argument count, where -1 stands for a
// count that varies. The position of the call matters as much as its contents: inserting, removing
// or moving one shifts the index of the names that follow, while a change to a handler alone
// leaves the indexes as they are.
void bw::ResourceBuiltins_Register() {
  bw::Function_Add("sprite_exists", bw::F_sprite_exists, 1);
  bw::Function_Add("sprite_get_name", bw::F_sprite_get_name, 1);
  bw::Function_Add("sprite_get_number", bw::F_sprite_get_number, 1);
  bw::Function_Add("sprite_get_width", bw::F_sprite_get_width, 1);
  bw::Function_Add("sprite_get_height", bw::F_sprite_get_height, 1);
  bw::Function_Add("sprite_get_xoffset", bw::F_sprite_get_xoffset, 1);
  bw::Function_Add("sprite_get_yoffset", bw::F_sprite_get_yoffset, 1);
  bw::Function_Add("sprite_get_bbox_mode", bw::F_sprite_get_bbox_mode, 1);
  bw::Function_Add("sprite_get_bbox_left", bw::F_sprite_get_bbox_left, 1);
  bw::Function_Add("sprite_get_bbox_right", bw::F_sprite_get_bbox_right, 1);
  bw::Function_Add("sprite_get_bbox_top", bw::F_sprite_get_bbox_top, 1);
  bw::Function_Add("sprite_get_bbox_bottom", bw::F_sprite_get_bbox_bottom, 1);
  // Counts vary from here on, so each has to be matched with its own handler; the twelve names
  // above all take a single argument.
  bw::Function_Add("sprite_collision_mask", bw::F_sprite_collision_mask, 9);
  bw::Function_Add("sprite_set_cache_size", bw::F_sprite_set_cache_size, 2);
  bw::Function_Add("sprite_set_cache_size_ext", bw::F_sprite_set_cache_size_ext, 3);
  // A font function in the middle of the sprite names. It has to stay here: moving it down to the
  // other font names would change the index of each name in between.
  bw::Function_Add("font_set_cache_size", bw::F_font_set_cache_size, 2);
  bw::Function_Add("sprite_get_tpe", bw::F_sprite_get_tpe, 2);
  bw::Function_Add("sprite_set_offset", bw::F_sprite_set_offset, 3);
  bw::Function_Add("sprite_set_bbox_mode", bw::F_sprite_set_bbox_mode, 2);
  bw::Function_Add("sprite_set_bbox", bw::F_sprite_set_bbox, 5);
  bw::Function_Add("sprite_set_alpha_from_sprite", bw::F_sprite_set_alpha_from_sprite, 2);
  // The longer name does not mean the longer argument list: sprite_add takes 6 arguments and
  // sprite_add_ext takes 5.
  bw::Function_Add("sprite_add", bw::F_sprite_add, 6);
  bw::Function_Add("sprite_add_ext", bw::F_sprite_add_ext, 5);
  // Takes one argument more than sprite_add_from_surface, 9 against 8, so the two counts are not
  // interchangeable.
  bw::Function_Add("sprite_create_from_surface", bw::F_sprite_create_from_surface, 9);
  bw::Function_Add("sprite_add_from_surface", bw::F_sprite_add_from_surface, 8);
  bw::Function_Add("sprite_replace", bw::F_sprite_replace, 7);
  bw::Function_Add("sprite_save_strip", bw::F_sprite_save_strip, 2);
  bw::Function_Add("sprite_delete", bw::F_sprite_delete, 1);
  bw::Function_Add("sprite_duplicate", bw::F_sprite_duplicate, 1);
  bw::Function_Add("sprite_assign", bw::F_sprite_assign, 2);
  bw::Function_Add("sprite_merge", bw::F_sprite_merge, 2);
  bw::Function_Add("sprite_save", bw::F_sprite_save, 3);
  // The single and the _multi forms both take one argument. The count therefore does not tell them
  // apart, and a swapped handler would not show up as a wrong number of arguments.
  bw::Function_Add("sprite_prefetch", bw::F_sprite_prefetch, 1);
  bw::Function_Add("sprite_prefetch_multi", bw::F_sprite_prefetch_multi, 1);
  bw::Function_Add("sprite_flush", bw::F_sprite_flush, 1);
  bw::Function_Add("sprite_flush_multi", bw::F_sprite_flush_multi, 1);
  bw::Function_Add("sprite_set_speed", bw::F_sprite_set_speed, 3);
  bw::Function_Add("sprite_get_speed_type", bw::F_sprite_get_speed_type, 1);
  bw::Function_Add("sprite_get_speed", bw::F_sprite_get_speed, 1);
  bw::Function_Add("sprite_get_nineslice", bw::F_sprite_get_nineslice, 1);
  bw::Function_Add("sprite_set_nineslice", bw::F_sprite_set_nineslice, 2);
  // Takes no argument, while the getter above takes one and the setter two.
  bw::Function_Add("sprite_nineslice_create", bw::F_sprite_nineslice_create, 0);
  bw::Function_Add("texture_is_ready", bw::F_texture_is_ready, 1);
  bw::Function_Add("texture_prefetch", bw::F_texture_prefetch, 1);
  bw::Function_Add("texture_flush", bw::F_texture_flush, 1);
  bw::Function_Add("texturegroup_get_textures", bw::F_texturegroup_get_textures, 1);
  bw::Function_Add("texturegroup_get_sprites", bw::F_texturegroup_get_sprites, 1);
  bw::Function_Add("texturegroup_get_fonts", bw::F_texturegroup_get_fonts, 1);
  bw::Function_Add("texturegroup_get_tilesets", bw::F_texturegroup_get_tilesets, 1);
  // The one texture group query without an argument; the four above it each take one.
  bw::Function_Add("texturegroup_get_names", bw::F_texturegroup_get_names, 0);
  // Registered with -1, as is texturegroup_set_mode below, so the number of arguments is left open
  // and the handler has to work from the count it is actually given.
  bw::Function_Add("texturegroup_load", bw::F_texturegroup_load, -1);
  bw::Function_Add("texturegroup_unload", bw::F_texturegroup_unload, 1);
  bw::Function_Add("texturegroup_get_status", bw::F_texturegroup_get_status, 1);
  bw::Function_Add("texturegroup_set_mode", bw::F_texturegroup_set_mode, -1);
  bw::Function_Add("texture_debug_messages", bw::F_texture_debug_messages, 1);
  bw::Function_Add("font_exists", bw::F_font_exists, 1);
  bw::Function_Add("font_get_name", bw::F_font_get_name, 1);
  bw::Function_Add("font_get_fontname", bw::F_font_get_fontname, 1);
  bw::Function_Add("font_get_size", bw::F_font_get_size, 1);
  bw::Function_Add("font_get_bold", bw::F_font_get_bold, 1);
  bw::Function_Add("font_get_italic", bw::F_font_get_italic, 1);
  bw::Function_Add("font_get_first", bw::F_font_get_first, 1);
  bw::Function_Add("font_get_last", bw::F_font_get_last, 1);
  bw::Function_Add("font_add_enable_aa", bw::F_font_add_enable_aa, 1);
  // The reader of the setting takes nothing, while font_add_enable_aa above takes the one
  // argument.
  bw::Function_Add("font_add_get_enable_aa", bw::F_font_add_get_enable_aa, 0);
  bw::Function_Add("font_add", bw::F_font_add, 6);
  // Both sprite font forms take 4 arguments, and both replace forms below take 5: the same four
  // plus one more.
  bw::Function_Add("font_add_sprite", bw::F_font_add_sprite, 4);
  bw::Function_Add("font_add_sprite_ext", bw::F_font_add_sprite_ext, 4);
  bw::Function_Add("font_replace_sprite", bw::F_font_replace_sprite, 5);
  bw::Function_Add("font_replace_sprite_ext", bw::F_font_replace_sprite_ext, 5);
  bw::Function_Add("font_delete", bw::F_font_delete, 1);
  bw::Function_Add("script_exists", bw::F_script_exists, 1);
  bw::Function_Add("script_get_name", bw::F_script_get_name, 1);
  // The arguments of a call depend on the script being run, so both execute forms are open-ended.
  // script_execute can also reach functions through their built-in index, which is one reason the
  // order of this list is fixed.
  bw::Function_Add("script_execute", bw::F_script_execute, -1);
  bw::Function_Add("script_execute_ext", bw::F_script_execute_ext, -1);
  // The path names work on the path table, where an index can belong to an empty slot; Path_Exists
  // tells such a slot from a real path.
  bw::Function_Add("path_exists", bw::F_path_exists, 1);
  bw::Function_Add("path_get_name", bw::F_path_get_name, 1);
  bw::Function_Add("path_get_length", bw::F_path_get_length, 1);
  bw::Function_Add("path_get_kind", bw::F_path_get_kind, 1);
  bw::Function_Add("path_get_closed", bw::F_path_get_closed, 1);
  bw::Function_Add("path_get_precision", bw::F_path_get_precision, 1);
  bw::Function_Add("path_get_number", bw::F_path_get_number, 1);
  // Two sets of readers with the same count of 2. The path_get_point_ names correspond to
  // PathAsset::GetPoint, which takes the index of a point as it was entered; path_get_x,
  // path_get_y and path_get_speed correspond to readers that take a fraction of the length. On a
  // closed path of 200 pixels, fraction 0.75 is 150 pixels along.
  bw::Function_Add("path_get_point_x", bw::F_path_get_point_x, 2);
  bw::Function_Add("path_get_point_y", bw::F_path_get_point_y, 2);
  bw::Function_Add("path_get_point_speed", bw::F_path_get_point_speed, 2);
  bw::Function_Add("path_get_x", bw::F_path_get_x, 2);
  bw::Function_Add("path_get_y", bw::F_path_get_y, 2);
  bw::Function_Add("path_get_speed", bw::F_path_get_speed, 2);
  // PathAsset's own setters apply the limits: an unknown kind such as 5 becomes 0, and a precision
  // of 12 becomes 8.
  bw::Function_Add("path_set_kind", bw::F_path_set_kind, 2);
  bw::Function_Add("path_set_closed", bw::F_path_set_closed, 2);
  bw::Function_Add("path_set_precision", bw::F_path_set_precision, 2);
  // The counts follow the table functions: Path_Add needs nothing, Path_Duplicate takes the
  // source, and Path_Assign takes the target first and then the source.
  bw::Function_Add("path_add", bw::F_path_add, 0);
  bw::Function_Add("path_duplicate", bw::F_path_duplicate, 1);
  bw::Function_Add("path_assign", bw::F_path_assign, 2);
  bw::Function_Add("path_append", bw::F_path_append, 2);
  bw::Function_Add("path_delete", bw::F_path_delete, 1);
  // A point is three values, x, y and speed, which with the path makes 4 arguments. The insert and
  // change forms below also need the point's position in the list, which makes 5.
  bw::Function_Add("path_add_point", bw::F_path_add_point, 4);
  bw::Function_Add("path_insert_point", bw::F_path_insert_point, 5);
  bw::Function_Add("path_change_point", bw::F_path_change_point, 5);
  bw::Function_Add("path_delete_point", bw::F_path_delete_point, 2);
  bw::Function_Add("path_clear_points", bw::F_path_clear_points, 1);
  bw::Function_Add("path_reverse", bw::F_path_reverse, 1);
  bw::Function_Add("path_mirror", bw::F_path_mirror, 1);
  bw::Function_Add("path_flip", bw::F_path_flip, 1);
  // Reversing, mirroring and flipping need just the path; rotating takes one value more, and
  // rescaling and shifting take two more.
  bw::Function_Add("path_rotate", bw::F_path_rotate, 2);
  bw::Function_Add("path_rescale", bw::F_path_rescale, 3);
  bw::Function_Add("path_shift", bw::F_path_shift, 3);
  bw::Function_Add("timeline_exists", bw::F_timeline_exists, 1);
  bw::Function_Add("timeline_get_name", bw::F_timeline_get_name, 1);
  bw::Function_Add("timeline_add", bw::F_timeline_add, 0);
  bw::Function_Add("timeline_delete", bw::F_timeline_delete, 1);
  bw::Function_Add("timeline_moment_clear", bw::F_timeline_moment_clear, 2);
  bw::Function_Add("timeline_clear", bw::F_timeline_clear, 1);
  // Takes 3 arguments, one more than timeline_moment_clear above.
  bw::Function_Add("timeline_moment_add_script", bw::F_timeline_moment_add_script, 3);
  bw::Function_Add("timeline_size", bw::F_timeline_size, 1);
  bw::Function_Add("timeline_max_moment", bw::F_timeline_max_moment, 1);
  bw::Function_Add("object_exists", bw::F_object_exists, 1);
  bw::Function_Add("object_get_name", bw::F_object_get_name, 1);
  bw::Function_Add("object_get_sprite", bw::F_object_get_sprite, 1);
  bw::Function_Add("object_get_solid", bw::F_object_get_solid, 1);
  bw::Function_Add("object_get_visible", bw::F_object_get_visible, 1);
  bw::Function_Add("object_get_persistent", bw::F_object_get_persistent, 1);
  bw::Function_Add("object_get_mask", bw::F_object_get_mask, 1);
  bw::Function_Add("object_get_parent", bw::F_object_get_parent, 1);
  // Gives the name just registered a second, direct handler. It adds no name and so takes up no
  // index. The name and the count of 1 repeat the line above, and the three have to be changed
  // together; the call stands after the registration because it refers to the function by name.
  bw::Value_FunctionSetDirectForm("object_get_parent", 1, &bw::Instance_ObjectGetParentDirect);
  bw::Function_Add("object_get_physics", bw::F_object_get_physics, 1);
  bw::Function_Add("object_is_ancestor", bw::F_object_is_ancestor, 2);
  // Setters are registered for sprite, solid, visible, persistent and mask. This group has none
  // for the parent or physics, which can be asked for above.
  bw::Function_Add("object_set_sprite", bw::F_object_set_sprite, 2);
  bw::Function_Add("object_set_solid", bw::F_object_set_solid, 2);
  bw::Function_Add("object_set_visible", bw::F_object_set_visible, 2);
  bw::Function_Add("object_set_persistent", bw::F_object_set_persistent, 2);
  bw::Function_Add("object_set_mask", bw::F_object_set_mask, 2);
  bw::Function_Add("room_exists", bw::F_room_exists, 1);
  bw::Function_Add("room_get_name", bw::F_room_get_name, 1);
  bw::Function_Add("room_get_info", bw::F_room_get_info, 1);
  bw::Function_Add("room_set_width", bw::F_room_set_width, 2);
  bw::Function_Add("room_set_height", bw::F_room_set_height, 2);
  bw::Function_Add("room_set_persistent", bw::F_room_set_persistent, 2);
  // Two spellings share one handler, and each has its own index. Dropping either would break
  // scripts that use that spelling and shift the indexes of the names below.
  bw::Function_Add("room_set_background_color", bw::F_room_set_background_colour, 3);
  bw::Function_Add("room_set_background_colour", bw::F_room_set_background_colour, 3);
  bw::Function_Add("room_set_viewport", bw::F_room_set_viewport, 7);
  bw::Function_Add("room_get_viewport", bw::F_room_get_viewport, 2);
  bw::Function_Add("room_set_view_enabled", bw::F_room_set_view_enabled, 2);
  bw::Function_Add("room_add", bw::F_room_add, 0);
  bw::Function_Add("room_duplicate", bw::F_room_duplicate, 1);
  bw::Function_Add("room_assign", bw::F_room_assign, 2);
  bw::Function_Add("room_instance_add", bw::F_room_instance_add, 4);
  bw::Function_Add("room_instance_clear", bw::F_room_instance_clear, 1);
  // The getter takes 2 arguments and the setter 3, the extra one being the new camera; the
  // viewport pair above differs by five, 2 against 7.
  bw::Function_Add("room_get_camera", bw::F_room_get_camera, 2);
  bw::Function_Add("room_set_camera", bw::F_room_set_camera, 3);
  bw::Function_Add("asset_get_index", bw::F_asset_get_index, 1);
  bw::Function_Add("asset_get_type", bw::F_asset_get_type, 1);
  bw::Function_Add("asset_get_ids", bw::F_asset_get_ids, 1);
  // The animation curve names are split: these four come before the first sequence names and the
  // rest follow sequence_exists. Bringing them together would renumber both groups.
  bw::Function_Add("animcurve_get", bw::F_animcurve_get, 1);
  bw::Function_Add("animcurve_get_channel", bw::F_animcurve_get_channel, 2);
  bw::Function_Add("animcurve_get_channel_index", bw::F_animcurve_get_channel_index, 2);
  bw::Function_Add("animcurve_channel_evaluate", bw::F_animcurve_channel_evaluate, 2);
  bw::Function_Add("sequence_create", bw::F_sequence_create, 0);
  bw::Function_Add("sequence_destroy", bw::F_sequence_destroy, 1);
  bw::Function_Add("sequence_get", bw::F_sequence_get, 1);
  bw::Function_Add("sequence_exists", bw::F_sequence_exists, 1);
  bw::Function_Add("animcurve_create", bw::F_animcurve_create, 0);
  bw::Function_Add("animcurve_destroy", bw::F_animcurve_destroy, 1);
  bw::Function_Add("animcurve_exists", bw::F_animcurve_exists, 1);
  // The channel and point constructors take nothing, while the three sequence constructors below
  // each take one argument.
  bw::Function_Add("animcurve_channel_new", bw::F_animcurve_channel_new, 0);
  bw::Function_Add("animcurve_point_new", bw::F_animcurve_point_new, 0);
  bw::Function_Add("sequence_keyframe_new", bw::F_sequence_keyframe_new, 1);
  bw::Function_Add("sequence_keyframedata_new", bw::F_sequence_keyframedata_new, 1);
  bw::Function_Add("sequence_track_new", bw::F_sequence_track_new, 1);
  bw::Function_Add("sequence_get_objects", bw::F_sequence_get_objects, 1);
  bw::Function_Add("sequence_instance_override_object", bw::F_sequence_instance_override_object, 3);
  bw::Function_Add("fx_create", bw::F_fx_create, 1);
  bw::Function_Add("fx_get_name", bw::F_fx_get_name, 1);
  bw::Function_Add("fx_get_parameter_names", bw::F_fx_get_parameter_names, 1);
  bw::Function_Add("fx_get_parameter", bw::F_fx_get_parameter, 2);
  bw::Function_Add("fx_get_parameters", bw::F_fx_get_parameters, 1);
  bw::Function_Add("fx_get_single_layer", bw::F_fx_get_single_layer, 1);
  // Open-ended, unlike fx_get_parameter with its fixed 2, because a parameter can be made of
  // several values, each passed as its own argument.
  bw::Function_Add("fx_set_parameter", bw::F_fx_set_parameter, -1);
  bw::Function_Add("fx_set_parameters", bw::F_fx_set_parameters, 2);
  bw::Function_Add("fx_set_single_layer", bw::F_fx_set_single_layer, 2);
  bw::Function_Add("layer_set_fx", bw::F_layer_set_fx, 2);
  bw::Function_Add("layer_get_fx", bw::F_layer_get_fx, 1);
  bw::Function_Add("layer_clear_fx", bw::F_layer_clear_fx, 1);
  bw::Function_Add("layer_enable_fx", bw::F_layer_enable_fx, 2);
  bw::Function_Add("layer_fx_is_enabled", bw::F_layer_fx_is_enabled, 1);
  // Takes 2 arguments where tag_get_assets takes 1, so the two lookups cannot trade places without
  // their counts.
  bw::Function_Add("tag_get_asset_ids", bw::F_tag_get_asset_ids, 2);
  bw::Function_Add("tag_get_assets", bw::F_tag_get_assets, 1);
  bw::Function_Add("asset_get_tags", bw::F_asset_get_tags, 1);
  bw::Function_Add("asset_add_tags", bw::F_asset_add_tags, 2);
  bw::Function_Add("asset_remove_tags", bw::F_asset_remove_tags, 2);
  bw::Function_Add("asset_has_tags", bw::F_asset_has_tags, 2);
  bw::Function_Add("asset_has_any_tag", bw::F_asset_has_any_tag, 2);
  // Last of the 192 names in this group. A name added after this line leaves the indexes of the
  // names above unchanged, though it still moves those of any functions registered after this
  // group.
  bw::Function_Add("asset_clear_tags", bw::F_asset_clear_tags, 1);
}
