#include "runner/debug/debugger/evaluation_readers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bw {
namespace {

// The built-ins that only read the game, in byte order of their names: numbers and texts made
// from their arguments, and what the game holds (instances and their variables, objects, rooms,
// layers, assets, data structures, buffers, files' existence, input, the display, the device
// state, sounds' state, dates and times) answered without a change. A built-in that makes a value
// of its own for the answer (a new array or struct) reads; one that makes something the game
// keeps (an instance, a data structure, a buffer, a file handle) does not, nor does one that
// moves a buffer's or a file's position or takes the next random number. A built-in not listed
// is refused, so a new one is refused until it is added here.
constexpr const char* kReaders[] = {
    "@@CopyStatic@@", "@@GetInstance@@", "@@Global@@", "@@GlobalScope@@", "@@NewBWSArray@@", "@@NewBWSObject@@",
    "@@NewObject@@", "@@NewProperty@@", "@@Null@@", "@@NullObject@@", "@@Other@@", "@@This@@", "@@array_set_owner@@",
    "@@finish_catch@@", "@@finish_finally@@", "@@instanceof@@", "@@new@@", "@@throw@@", "@@try_hook@@",
    "@@try_unhook@@", "@@typeof@@", "abs", "angle_difference", "animcurve_exists", "animcurve_get",
    "animcurve_get_channel", "animcurve_get_channel_index", "ansi_char", "arccos", "arcsin", "arctan", "arctan2",
    "array_all", "array_any", "array_concat", "array_contains", "array_contains_ext", "array_copy_while",
    "array_create", "array_create_ext", "array_equals", "array_filter", "array_find_index", "array_first",
    "array_foreach", "array_get", "array_get_2D", "array_get_index", "array_height_2d", "array_intersection",
    "array_last", "array_length", "array_length_1d", "array_length_2d", "array_map", "array_reduce", "array_reverse",
    "array_union", "array_unique", "asset_get_ids", "asset_get_index", "asset_get_tags", "asset_get_type",
    "audio_bus_get_emitters", "audio_emitter_exists", "audio_emitter_get_bus", "audio_emitter_get_gain",
    "audio_emitter_get_listener_mask", "audio_emitter_get_pitch", "audio_emitter_get_vx", "audio_emitter_get_vy",
    "audio_emitter_get_vz", "audio_emitter_get_x", "audio_emitter_get_y", "audio_emitter_get_z", "audio_exists",
    "audio_get_listener_count", "audio_get_listener_mask", "audio_get_master_gain", "audio_get_name",
    "audio_get_recorder_count", "audio_get_type", "audio_group_get_assets", "audio_group_get_gain",
    "audio_group_is_loaded", "audio_is_paused", "audio_is_playing", "audio_music_is_playing", "audio_sound_get_asset",
    "audio_sound_get_audio_group", "audio_sound_get_gain", "audio_sound_get_listener_mask", "audio_sound_get_loop",
    "audio_sound_get_pitch", "audio_sound_get_track_position", "audio_sound_is_playable",
    "audio_sync_group_get_track_pos", "audio_sync_group_is_paused", "audio_sync_group_is_playing",
    "audio_system_is_available", "audio_system_is_initialised", "base64_decode", "base64_encode", "bool",
    "buffer_base64_encode", "buffer_crc32", "buffer_exists", "buffer_get_address", "buffer_get_alignment",
    "buffer_get_size", "buffer_get_type", "buffer_md5", "buffer_peek", "buffer_sha1", "buffer_sizeof", "buffer_tell",
    "camera_get_active", "camera_get_default", "camera_get_end_script", "camera_get_proj_mat",
    "camera_get_update_script", "camera_get_view_angle", "camera_get_view_border_x", "camera_get_view_border_y",
    "camera_get_view_height", "camera_get_view_mat", "camera_get_view_speed_x", "camera_get_view_speed_y",
    "camera_get_view_target", "camera_get_view_width", "camera_get_view_x", "camera_get_view_y", "ceil", "chr",
    "clamp", "clickable_exists", "code_is_compiled", "collision_circle", "collision_ellipse", "collision_line",
    "collision_point", "collision_rectangle", "color_get_blue", "color_get_green", "color_get_hue", "color_get_red",
    "color_get_saturation", "color_get_value", "colour_get_blue", "colour_get_green", "colour_get_hue",
    "colour_get_red", "colour_get_saturation", "colour_get_value", "cos", "darccos", "darcsin", "darctan", "darctan2",
    "date_create_datetime", "date_current_datetime", "date_get_day", "date_get_day_of_year", "date_get_hour",
    "date_get_hour_of_year", "date_get_minute", "date_get_minute_of_year", "date_get_month", "date_get_second",
    "date_get_second_of_year", "date_get_timezone", "date_get_week", "date_get_weekday", "date_get_year",
    "date_inc_day", "date_inc_hour", "date_inc_minute", "date_inc_month", "date_inc_second", "date_inc_week",
    "date_inc_year", "date_is_today", "date_valid_datetime", "dcos", "debug_get_callstack", "degtorad",
    "device_get_tilt_x", "device_get_tilt_y", "device_get_tilt_z", "device_mouse_check_button",
    "device_mouse_check_button_pressed", "device_mouse_check_button_released", "directory_exists",
    "display_get_dpi_x", "display_get_dpi_y", "display_get_frequency", "display_get_gui_height",
    "display_get_gui_width", "display_get_height", "display_get_orientation", "display_get_sleep_margin",
    "display_get_timing_method", "display_get_width", "display_mouse_get_x", "display_mouse_get_y",
    "distance_to_object", "distance_to_point", "dot_product", "dot_product_3d", "dot_product_3d_normalised",
    "dot_product_3d_normalized", "dot_product_normalised", "dot_product_normalized", "draw_get_alpha",
    "draw_get_circle_precision", "draw_get_color", "draw_get_colour", "draw_get_font", "draw_get_halign",
    "draw_get_lighting", "draw_get_svg_aa_level", "draw_get_swf_aa_level", "draw_get_valign", "draw_light_get",
    "draw_light_get_ambient", "ds_exists", "ds_grid_get", "ds_grid_get_disk_max", "ds_grid_get_disk_mean",
    "ds_grid_get_disk_min", "ds_grid_get_disk_sum", "ds_grid_get_max", "ds_grid_get_mean", "ds_grid_get_min",
    "ds_grid_get_sum", "ds_grid_height", "ds_grid_value_disk_exists", "ds_grid_value_disk_x", "ds_grid_value_disk_y",
    "ds_grid_value_exists", "ds_grid_value_x", "ds_grid_value_y", "ds_grid_width", "ds_grid_write", "ds_list_empty",
    "ds_list_find_index", "ds_list_find_value", "ds_list_is_list", "ds_list_is_map", "ds_list_size", "ds_list_write",
    "ds_map_empty", "ds_map_exists", "ds_map_find_first", "ds_map_find_last", "ds_map_find_next",
    "ds_map_find_previous", "ds_map_find_value", "ds_map_is_list", "ds_map_is_map", "ds_map_keys_to_array",
    "ds_map_size", "ds_map_values_to_array", "ds_map_write", "ds_priority_empty", "ds_priority_find_max",
    "ds_priority_find_min", "ds_priority_find_priority", "ds_priority_size", "ds_priority_write", "ds_queue_empty",
    "ds_queue_head", "ds_queue_size", "ds_queue_tail", "ds_queue_write", "ds_stack_empty", "ds_stack_size",
    "ds_stack_top", "ds_stack_write", "dsin", "dtan", "environment_get_variable", "exp", "file_bin_size",
    "file_exists", "file_text_eof", "file_text_eoln", "flexpanel_node_get_child", "flexpanel_node_get_child_hash",
    "flexpanel_node_get_data", "flexpanel_node_get_name", "flexpanel_node_get_num_children",
    "flexpanel_node_get_parent", "flexpanel_node_get_struct", "flexpanel_node_layout_get_position",
    "flexpanel_node_style_get_align_content", "flexpanel_node_style_get_align_items",
    "flexpanel_node_style_get_align_self", "flexpanel_node_style_get_aspect_ratio", "flexpanel_node_style_get_border",
    "flexpanel_node_style_get_direction", "flexpanel_node_style_get_display", "flexpanel_node_style_get_flex",
    "flexpanel_node_style_get_flex_basis", "flexpanel_node_style_get_flex_direction",
    "flexpanel_node_style_get_flex_grow", "flexpanel_node_style_get_flex_shrink",
    "flexpanel_node_style_get_flex_wrap", "flexpanel_node_style_get_gap", "flexpanel_node_style_get_height",
    "flexpanel_node_style_get_justify_content", "flexpanel_node_style_get_margin",
    "flexpanel_node_style_get_max_height", "flexpanel_node_style_get_max_width",
    "flexpanel_node_style_get_min_height", "flexpanel_node_style_get_min_width", "flexpanel_node_style_get_padding",
    "flexpanel_node_style_get_position", "flexpanel_node_style_get_position_type", "flexpanel_node_style_get_width",
    "floor", "font_exists", "font_get_bold", "font_get_first", "font_get_fontname", "font_get_info",
    "font_get_italic", "font_get_last", "font_get_name", "font_get_sdf_enabled", "font_get_sdf_spread",
    "font_get_size", "font_get_texture", "font_get_uvs", "frac", "fx_get_name", "fx_get_parameter",
    "fx_get_parameter_names", "fx_get_parameters", "fx_get_single_layer", "gamepad_axis_count",
    "gamepad_button_check", "gamepad_button_check_pressed", "gamepad_button_check_released", "gamepad_button_count",
    "gamepad_get_axis_deadzone", "gamepad_get_button_threshold", "gamepad_get_description",
    "gamepad_get_device_count", "gamepad_get_guid", "gamepad_get_hardware_mappings", "gamepad_get_mapping",
    "gamepad_get_option", "gamepad_hat_count", "gamepad_is_connected", "gamepad_is_supported",
    "gesture_get_double_tap_distance", "gesture_get_double_tap_time", "gesture_get_drag_distance",
    "gesture_get_drag_time", "gesture_get_flick_speed", "gesture_get_pinch_angle_away",
    "gesture_get_pinch_angle_towards", "gesture_get_pinch_distance", "gesture_get_rotate_angle",
    "gesture_get_rotate_time", "gesture_get_tap_count", "get_timer", "gpu_get_alphatestenable",
    "gpu_get_alphatestref", "gpu_get_blendenable", "gpu_get_blendequation", "gpu_get_blendequation_sepalpha",
    "gpu_get_blendmode", "gpu_get_blendmode_dest", "gpu_get_blendmode_destalpha", "gpu_get_blendmode_ext",
    "gpu_get_blendmode_ext_sepalpha", "gpu_get_blendmode_src", "gpu_get_blendmode_srcalpha",
    "gpu_get_colorwriteenable", "gpu_get_colourwriteenable", "gpu_get_cullmode", "gpu_get_depth", "gpu_get_fog",
    "gpu_get_scissor", "gpu_get_sprite_cull", "gpu_get_state", "gpu_get_stencil_depth_fail", "gpu_get_stencil_fail",
    "gpu_get_stencil_func", "gpu_get_stencil_pass", "gpu_get_stencil_read_mask", "gpu_get_stencil_ref",
    "gpu_get_tex_filter", "gpu_get_tex_filter_ext", "gpu_get_tex_max_aniso", "gpu_get_tex_max_aniso_ext",
    "gpu_get_tex_max_mip", "gpu_get_tex_max_mip_ext", "gpu_get_tex_min_mip", "gpu_get_tex_min_mip_ext",
    "gpu_get_tex_mip_bias", "gpu_get_tex_mip_bias_ext", "gpu_get_tex_mip_filter", "gpu_get_tex_mip_filter_ext",
    "gpu_get_tex_repeat", "gpu_get_tex_repeat_ext", "gpu_get_texfilter", "gpu_get_texfilter_ext", "gpu_get_texrepeat",
    "gpu_get_texrepeat_ext", "gpu_get_zfunc", "gpu_get_ztestenable", "gpu_get_zwriteenable", "handle_parse",
    "ini_key_exists", "ini_section_exists", "instance_exists", "instance_find", "instance_furthest",
    "instance_id_get", "instance_nearest", "instance_number", "instance_place", "instance_position", "instanceof",
    "int64", "is_array", "is_bool", "is_callable", "is_handle", "is_infinity", "is_instanceof", "is_int32",
    "is_int64", "is_keyboard_used_debug_overlay", "is_method", "is_mouse_over_debug_overlay", "is_nan", "is_numeric",
    "is_ptr", "is_real", "is_string", "is_struct", "is_undefined", "json_parse", "json_stringify", "keyboard_check",
    "keyboard_check_direct", "keyboard_check_pressed", "keyboard_check_released", "keyboard_get_map",
    "keyboard_get_numlock", "keyboard_virtual_height", "layer_background_exists", "layer_background_get_alpha",
    "layer_background_get_blend", "layer_background_get_htiled", "layer_background_get_id",
    "layer_background_get_index", "layer_background_get_speed", "layer_background_get_sprite",
    "layer_background_get_stretch", "layer_background_get_visible", "layer_background_get_vtiled",
    "layer_background_get_xscale", "layer_background_get_yscale", "layer_exists", "layer_fx_is_enabled",
    "layer_get_all", "layer_get_all_elements", "layer_get_depth", "layer_get_element_layer", "layer_get_element_type",
    "layer_get_forced_depth", "layer_get_fx", "layer_get_hspeed", "layer_get_id", "layer_get_id_at_depth",
    "layer_get_name", "layer_get_shader", "layer_get_target_room", "layer_get_visible", "layer_get_vspeed",
    "layer_get_x", "layer_get_y", "layer_instance_get_instance", "layer_is_draw_depth_forced",
    "layer_sequence_exists", "layer_sequence_get_angle", "layer_sequence_get_headdir", "layer_sequence_get_headpos",
    "layer_sequence_get_instance", "layer_sequence_get_length", "layer_sequence_get_sequence",
    "layer_sequence_get_speedscale", "layer_sequence_get_x", "layer_sequence_get_xscale", "layer_sequence_get_y",
    "layer_sequence_get_yscale", "layer_sequence_is_finished", "layer_sequence_is_paused", "layer_sprite_exists",
    "layer_sprite_get_alpha", "layer_sprite_get_angle", "layer_sprite_get_blend", "layer_sprite_get_id",
    "layer_sprite_get_index", "layer_sprite_get_speed", "layer_sprite_get_sprite", "layer_sprite_get_x",
    "layer_sprite_get_xscale", "layer_sprite_get_y", "layer_sprite_get_yscale", "layer_text_exists",
    "layer_text_get_alpha", "layer_text_get_angle", "layer_text_get_blend", "layer_text_get_charspacing",
    "layer_text_get_font", "layer_text_get_frameh", "layer_text_get_framew", "layer_text_get_halign",
    "layer_text_get_id", "layer_text_get_linespacing", "layer_text_get_text", "layer_text_get_valign",
    "layer_text_get_wrap", "layer_text_get_x", "layer_text_get_xorigin", "layer_text_get_xscale", "layer_text_get_y",
    "layer_text_get_yorigin", "layer_text_get_yscale", "layer_tile_exists", "layer_tile_get_alpha",
    "layer_tile_get_blend", "layer_tile_get_region", "layer_tile_get_sprite", "layer_tile_get_visible",
    "layer_tile_get_x", "layer_tile_get_xscale", "layer_tile_get_y", "layer_tile_get_yscale", "layer_tilemap_exists",
    "layer_tilemap_get_id", "lengthdir_x", "lengthdir_y", "lerp", "ln", "log10", "log2", "logn", "make_color_hsv",
    "make_color_rgb", "make_colour_hsv", "make_colour_rgb", "math_get_epsilon", "matrix_get", "matrix_stack_is_empty",
    "max", "md5_string_unicode", "md5_string_utf8", "mean", "median", "merge_color", "merge_colour", "method",
    "method_get_index", "method_get_self", "min", "mouse_check_button", "mouse_check_button_pressed",
    "mouse_check_button_released", "object_exists", "object_get_mask", "object_get_name", "object_get_parent",
    "object_get_persistent", "object_get_physics", "object_get_solid", "object_get_sprite", "object_get_visible",
    "object_is_ancestor", "ord", "os_check_permission", "os_get_config", "os_get_language", "os_get_region",
    "os_is_network_connected", "os_is_paused", "parameter_count", "part_emitter_exists", "part_particles_count",
    "part_system_exists", "part_system_get_info", "part_system_get_layer", "part_type_exists", "particle_exists",
    "particle_get_info", "path_exists", "path_get_closed", "path_get_kind", "path_get_length", "path_get_name",
    "path_get_number", "path_get_point_speed", "path_get_point_x", "path_get_point_y", "path_get_precision",
    "path_get_speed", "path_get_x", "path_get_y", "place_empty", "place_free", "place_meeting", "point_direction",
    "point_distance", "point_distance_3d", "point_in_circle", "point_in_rectangle", "point_in_triangle",
    "position_empty", "position_meeting", "power", "ptr", "radtodeg", "random_get_seed", "real",
    "rectangle_in_circle", "rectangle_in_rectangle", "rectangle_in_triangle", "room_exists", "room_get_camera",
    "room_get_info", "room_get_name", "room_get_viewport", "round", "scheduler_resolution_get", "script_exists",
    "script_get_name", "sequence_exists", "sequence_get", "sequence_get_objects", "sequence_instance_exists",
    "sha1_string_unicode", "sha1_string_utf8", "shader_get_name", "shader_get_sampler_index", "shader_get_uniform",
    "shader_is_compiled", "sign", "sin", "skeleton_animation_get", "skeleton_animation_get_duration",
    "skeleton_animation_get_event_frames", "skeleton_animation_get_ext", "skeleton_animation_get_frame",
    "skeleton_animation_get_frames", "skeleton_animation_get_position", "skeleton_animation_is_finished",
    "skeleton_animation_is_looping", "skeleton_attachment_exists", "skeleton_attachment_get", "skeleton_find_slot",
    "skeleton_get_bounds", "skeleton_get_minmax", "skeleton_get_num_bounds", "skeleton_skin_get",
    "skeleton_slot_alpha_get", "skeleton_slot_color_get", "skeleton_slot_colour_get", "sprite_exists",
    "sprite_get_bbox_bottom", "sprite_get_bbox_left", "sprite_get_bbox_mode", "sprite_get_bbox_right",
    "sprite_get_bbox_top", "sprite_get_height", "sprite_get_info", "sprite_get_name", "sprite_get_nineslice",
    "sprite_get_number", "sprite_get_speed", "sprite_get_speed_type", "sprite_get_texture", "sprite_get_tpe",
    "sprite_get_uvs", "sprite_get_width", "sprite_get_xoffset", "sprite_get_yoffset", "sqr", "sqrt", "static_get",
    "string", "string_byte_at", "string_byte_length", "string_char_at", "string_concat", "string_concat_ext",
    "string_copy", "string_count", "string_delete", "string_digits", "string_ends_with", "string_ext",
    "string_format", "string_hash_to_newline", "string_height", "string_height_ext", "string_insert", "string_join",
    "string_join_ext", "string_last_pos", "string_last_pos_ext", "string_length", "string_letters",
    "string_lettersdigits", "string_lower", "string_ord_at", "string_pos", "string_pos_ext", "string_repeat",
    "string_replace", "string_replace_all", "string_set_byte_at", "string_split", "string_split_ext",
    "string_starts_with", "string_trim", "string_trim_end", "string_trim_start", "string_upper", "string_width",
    "string_width_ext", "struct_exists", "struct_exists_from_hash", "struct_get", "struct_get_from_hash",
    "struct_get_names", "struct_names_count", "surface_exists", "surface_format_is_supported",
    "surface_get_depth_disable", "surface_get_format", "surface_get_height", "surface_get_target",
    "surface_get_target_depth", "surface_get_target_ext", "surface_get_texture", "surface_get_texture_depth",
    "surface_get_width", "tag_get_asset_ids", "tag_get_assets", "tan", "texture_get_height",
    "texture_get_texel_height", "texture_get_texel_width", "texture_get_uvs", "texture_get_width", "texture_is_ready",
    "texturegroup_get_fonts", "texturegroup_get_names", "texturegroup_get_sprites", "texturegroup_get_status",
    "texturegroup_get_textures", "texturegroup_get_tilesets", "tile_get_empty", "tile_get_flip", "tile_get_index",
    "tile_get_mirror", "tile_get_rotate", "tilemap_get", "tilemap_get_at_pixel", "tilemap_get_cell_x_at_pixel",
    "tilemap_get_cell_y_at_pixel", "tilemap_get_frame", "tilemap_get_global_mask", "tilemap_get_height",
    "tilemap_get_mask", "tilemap_get_tile_height", "tilemap_get_tile_width", "tilemap_get_tileset",
    "tilemap_get_width", "tilemap_get_x", "tilemap_get_y", "tileset_get_info", "tileset_get_name",
    "tileset_get_texture", "tileset_get_uvs", "time_source_exists", "time_source_get_children",
    "time_source_get_parent", "time_source_get_period", "time_source_get_reps_completed",
    "time_source_get_reps_remaining", "time_source_get_state", "time_source_get_time_remaining",
    "time_source_get_units", "timeline_exists", "timeline_get_name", "timeline_size", "typeof", "variable_get_hash",
    "variable_global_exists", "variable_global_get", "variable_instance_exists", "variable_instance_get",
    "variable_instance_get_names", "variable_instance_names_count", "variable_struct_exists", "variable_struct_get",
    "variable_struct_get_names", "variable_struct_names_count", "vertex_format_get_info", "vertex_get_buffer_size",
    "vertex_get_number", "view_get_camera", "view_get_hport", "view_get_surface_id", "view_get_visible",
    "view_get_wport", "view_get_xport", "view_get_yport", "window_get_borderless_fullscreen", "window_get_caption",
    "window_get_color", "window_get_colour", "window_get_cursor", "window_get_fullscreen", "window_get_height",
    "window_get_showborder", "window_get_showicons", "window_get_sizeable", "window_get_stayontop",
    "window_get_visible", "window_get_visible_rects", "window_get_width", "window_get_x", "window_get_y",
    "window_mouse_get_delta_x", "window_mouse_get_delta_y", "window_mouse_get_locked", "window_mouse_get_x",
    "window_mouse_get_y", "window_view_mouse_get_x", "window_view_mouse_get_y", "window_views_mouse_get_x",
    "window_views_mouse_get_y",
};

bool ByteLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

// Names a test registered as readers of its own.
std::vector<std::string>& Admitted() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

bool Debug_EvaluationReads(const char* name) {
  if (name == nullptr) return false;
  if (std::binary_search(std::begin(kReaders), std::end(kReaders), name, &ByteLess)) return true;
  for (const std::string& admitted : Admitted())
    if (admitted == name) return true;
  return false;
}

std::span<const char* const> Debug_EvaluationReaders() { return kReaders; }

void Debug_AdmitInEvaluations(const char* name) { Admitted().emplace_back(name); }

uint32_t Debug_EvaluationAdmissions() { return static_cast<uint32_t>(Admitted().size()); }

}  // namespace bw
