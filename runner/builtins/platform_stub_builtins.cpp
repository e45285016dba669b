/*
 * Registers built-ins whose services do not exist on this platform, so that scripts naming them
 * still find an entry and get a harmless fixed answer. Most names come from two tables, and the
 * table a name stands in decides whether its call answers real -1 or real 0. The cloud and
 * analytics built-ins have routines of their own: they check their arguments, and the cloud ones
 * answer a request id, yet none of them sends anything. The routines are local to this file and
 * are reached through the built-in table that the registration function at the end fills.
 */
#include "runner/builtins/platform_stub_builtins.h"

#include <cstdio>
#include <string>

#include "runner/async/async_request.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_text.h"

namespace bw {
namespace {

// One row of the tables below. The registration loops pass both fields straight to Function_Add,
// and the routine is not part of the row because it follows from the table the row is in.
struct Stub {
  // Points at a string literal, which lives as long as the program, so the pointer stays valid
  // after registration.
  const char* name;
  int argc;  // -1 for any number
};

// Names other platforms implement. Only the six the game calls have a known argument count;
// the rest take any number.
const Stub kMinusOne[] = {
    {"ps4_share_screenshot_enable", -1}, {"ps4_share_video_enable", -1},
    {"ps4_touchpad_mouse_enable", -1}, {"xboxone_get_user_count", -1}, {"xboxone_get_user", -1},
    {"xboxone_get_activating_user", -1}, {"xboxone_user_is_active", -1},
    {"xboxone_user_is_guest", -1}, {"xboxone_user_is_signed_in", -1},
    {"xboxone_user_is_remote", -1}, {"xboxone_gamedisplayname_for_user", -1},
    {"xboxone_appdisplayname_for_user", -1}, {"xboxone_classic_gamertag_for_user", -1},
    {"xboxone_modern_gamertag_for_user", -1}, {"xboxone_modern_gamertag_suffix_for_user", -1},
    {"xboxone_unique_modern_gamertag_for_user", -1}, {"xboxone_user_id_for_user", -1},
    {"xboxone_agegroup_for_user", -1}, {"xboxone_gamerscore_for_user", -1},
    {"xboxone_reputation_for_user", -1}, {"xboxone_user_for_pad", -1},
    {"xboxone_pad_count_for_user", -1}, {"xboxone_pad_for_user", -1},
    {"xboxone_sponsor_for_user", -1}, {"xboxone_show_account_picker", -1},
    {"xboxone_sprite_add_from_gamerpicture", -1}, {"xboxone_show_profile_card_for_user", -1},
    {"xboxone_verify_string_async", -1}, {"xboxone_find_controller_for_user", -1},
    {"xboxone_generate_player_session_id", -1}, {"xboxone_set_savedata_user", -1},
    {"xboxone_get_savedata_user", -1}, {"xboxone_get_file_error", -1},
    {"xboxone_set_savedata_uwp_compatibility", -1}, {"xboxone_was_terminated", -1},
    {"xboxone_is_suspending", -1}, {"xboxone_is_constrained", -1}, {"xboxone_suspend", -1},
    {"xboxone_show_help", -1}, {"xboxone_check_privilege", -1}, {"xboxone_fire_event", -1},
    {"xboxone_get_stats_for_user", -1}, {"xboxone_stats_setup", -1},
    {"xboxone_stats_set_stat_real", -1}, {"xboxone_stats_set_stat_int", -1},
    {"xboxone_stats_set_stat_string", -1}, {"xboxone_stats_delete_stat", -1},
    {"xboxone_stats_get_stat", -1}, {"xboxone_stats_get_stat_names", -1},
    {"xboxone_stats_add_user", -1}, {"xboxone_stats_remove_user", -1},
    {"xboxone_stats_flush_user", -1}, {"xboxone_stats_get_leaderboard", -1},
    {"xboxone_stats_get_social_leaderboard", -1}, {"xboxone_achievements_set_progress", -1},
    {"xboxone_get_achievement", -1}, {"xboxseriesxs_set_high_frame_rate", -1},
    {"xboxseriesxs_get_high_frame_rate", -1}, {"xboxseriesxs_supports_high_frame_rate", -1},
    {"xboxone_streaming_is_enabled", -1}, {"xboxone_streaming_set_show_controls", -1},
    {"xboxone_streaming_get_show_controls", -1}, {"xboxone_streaming_get_info", -1},
    {"xboxone_set_rich_presence", -1}, {"xboxone_update_recent_players", -1},
    {"xboxone_matchmaking_create", -1}, {"xboxone_matchmaking_find", -1},
    {"xboxone_matchmaking_start", -1}, {"xboxone_matchmaking_stop", -1},
    {"xboxone_matchmaking_session_get_users", -1}, {"xboxone_matchmaking_session_leave", -1},
    {"xboxone_matchmaking_send_invites", -1}, {"xboxone_matchmaking_set_joinable_session", -1},
    {"xboxone_matchmaking_join_invite", -1}, {"xboxone_matchmaking_join_session", -1},
    {"xboxone_matchmaking_set_find_timeout", -1}, {"xboxone_chat_add_user_to_channel", -1},
    {"xboxone_chat_remove_user_from_channel", -1}, {"xboxone_chat_set_muted", -1},
    {"xboxone_chat_get_muted", -1}, {"xboxone_chat_add_user", -1}, {"xboxone_chat_remove_user", -1},
    {"xboxone_chat_set_communication_relationship", -1},
    {"xboxone_set_service_configuration_id", -1}, {"xboxone_read_player_leaderboard", -1},
    {"xboxlive_get_user_count", -1}, {"xboxlive_get_user", -1},
    {"xboxlive_get_activating_user", -1}, {"xboxlive_user_is_active", -1},
    {"xboxlive_user_is_guest", -1}, {"xboxlive_user_is_signed_in", -1},
    {"xboxlive_user_is_signing_in", -1}, {"xboxlive_user_is_remote", -1},
    {"xboxlive_gamedisplayname_for_user", -1}, {"xboxlive_appdisplayname_for_user", -1},
    {"xboxlive_gamertag_for_user", -1}, {"xboxlive_user_id_for_user", -1},
    {"xboxlive_agegroup_for_user", -1}, {"xboxlive_gamerscore_for_user", -1},
    {"xboxlive_reputation_for_user", -1}, {"xboxlive_user_for_pad", -1},
    {"xboxlive_pad_count_for_user", -1}, {"xboxlive_pad_for_user", -1},
    {"xboxlive_sponsor_for_user", -1}, {"xboxlive_show_account_picker", -1},
    {"xboxlive_sprite_add_from_gamerpicture", -1}, {"xboxlive_show_profile_card_for_user", -1},
    {"xboxlive_verify_string_async", -1}, {"xboxlive_read_player_leaderboard", -1},
    {"xboxlive_achievement_show_achievements", -1}, {"xboxlive_achievement_load_friends", -1},
    {"xboxlive_achievement_load_leaderboard", -1}, {"xboxlive_set_savedata_user", -1},
    {"xboxlive_get_savedata_user", -1}, {"xboxlive_get_file_error", -1}, {"uwp_was_terminated", -1},
    {"uwp_is_suspending", -1}, {"uwp_is_constrained", -1}, {"uwp_suspend", -1},
    {"uwp_show_help", -1}, {"uwp_check_privilege", -1}, {"xboxlive_fire_event", -1},
    {"xboxlive_get_stats_for_user", -1}, {"xboxlive_stats_setup", -1},
    {"xboxlive_stats_set_stat_real", -1}, {"xboxlive_stats_set_stat_int", -1},
    {"xboxlive_stats_set_stat_string", -1}, {"xboxlive_stats_delete_stat", -1},
    {"xboxlive_stats_get_stat", -1}, {"xboxlive_stats_get_stat_names", -1},
    {"xboxlive_stats_add_user", -1}, {"xboxlive_stats_remove_user", -1},
    {"xboxlive_stats_flush_user", -1}, {"xboxlive_stats_get_leaderboard", -1},
    {"xboxlive_stats_get_social_leaderboard", -1}, {"xboxlive_achievements_set_progress", -1},
    {"xboxlive_set_rich_presence", -1}, {"xboxlive_matchmaking_create", -1},
    {"xboxlive_matchmaking_find", -1}, {"xboxlive_matchmaking_start", -1},
    {"xboxlive_matchmaking_stop", -1}, {"xboxlive_matchmaking_session_get_users", -1},
    {"xboxlive_matchmaking_session_leave", -1}, {"xboxlive_matchmaking_send_invites", -1},
    {"xboxlive_matchmaking_set_joinable_session", -1}, {"xboxlive_matchmaking_join_invite", -1},
    {"xboxlive_matchmaking_join_session", -1}, {"xboxlive_matchmaking_set_find_timeout", -1},
    {"xboxlive_chat_add_user_to_channel", -1}, {"xboxlive_chat_remove_user_from_channel", -1},
    {"xboxlive_chat_set_muted", -1}, {"xboxlive_chat_get_muted", -1},
    {"xboxlive_chat_add_user", -1}, {"xboxlive_chat_remove_user", -1},
    {"xboxlive_chat_set_communication_relationship", -1},
    {"xboxlive_set_service_configuration_id", -1}, {"psn_save_data_backup", -1},
    {"psn_get_leaderboard_score_range", -1}, {"psn_default_user_name", -1},
    {"psn_name_for_pad", -1}, {"psn_age_level_for_pad", -1}, {"psn_account_id_for_pad", -1},
    {"psn_unlock_trophy", -1}, {"psn_get_trophy_unlock_state", -1}, {"psn_init_np_libs", -1},
    {"psn_exit_np_libs", -1}, {"psn_get_leaderboard_score", -1}, {"psn_post_leaderboard_score", -1},
    {"psn_post_leaderboard_score_comment", -1}, {"psn_check_np_availability", -1},
    {"psn_tick_error_dialog", -1}, {"psn_get_friends_scores", -1}, {"psn_name_for_user", -1},
    {"psn_default_user", -1}, {"psn_user_for_pad", -1}, {"matchmaking_reset_create_params", -1},
    {"matchmaking_add_create_param", -1}, {"matchmaking_session_create", -1},
    {"matchmaking_session_get_users", -1}, {"matchmaking_session_get_owner", -1},
    {"matchmaking_session_set_closed", -1}, {"matchmaking_session_set_open", -1},
    {"matchmaking_session_set_hidden", -1}, {"matchmaking_reset_find_params", -1},
    {"matchmaking_add_find_param", -1}, {"matchmaking_session_find", -1},
    {"matchmaking_session_join", -1}, {"matchmaking_session_leave", -1},
    {"matchmaking_session_update", -1}, {"matchmaking_start", -1}, {"matchmaking_stop", -1},
    {"matchmaking_session_invite_start", -1}, {"matchmaking_send_invites_no_ui", -1},
    {"matchmaking_send_invites", -1}, {"matchmaking_tick_invites", -1},
    {"matchmaking_join_invite", -1}, {"psn_matchmaking_create_game_session", -1},
    {"psn_set_content_restriction", -1}, {"psn_load_modules", -1}, {"psn_get_avatar_url", -1},
    {"psn_get_tus_data", -1}, {"psn_set_tus_data", -1}, {"psn_get_tus_variable", -1},
    {"psn_set_tus_variable", -1}, {"psn_delete_tus_data", -1}, {"psn_content_restriction_add", -1},
    {"psn_mask_profanity", -1}, {"psn_tick", -1}, {"psn_init_trophy", -1},
    {"psn_init_leaderboard", -1}, {"psn_np_status", -1}, {"psn_show_error_dialog", -1},
    {"qlx_start_movie_recording", -1}, {"qlx_stop_movie_recording", -1},
    {"qlx_pause_movie_recording", -1}, {"qlx_resume_movie_recording", -1},
    {"ps4_gamepad_reset_color", -1}, {"ps4_gamepad_reset_colour", -1}, {"psn_webapi_request", -1},
    {"ps5_share_features_enable", -1}, {"ps5_share_features_disable", -1},
    {"ps5_gamepad_reset_color", -1}, {"ps5_gamepad_reset_colour", -1},
    {"ps5_gamepad_set_vibration_mode", -1}, {"ps5_gamepad_set_trigger_effect_off", 2},
    {"ps5_gamepad_set_trigger_effect_feedback", 3}, {"ps5_gamepad_set_trigger_effect_weapon", 5},
    {"ps5_gamepad_set_trigger_effect_vibration", 5}, {"ps5_gamepad_get_trigger_effect_state", -1},
    {"ps5_set_high_frame_rate", -1}, {"ps5_get_game_presets", -1},
    {"psn_communication_restriction_status", -1}, {"psn_post_uds_event", -1},
    {"psn_set_notice_screen_skip_flag", -1}, {"psn_disable_notice_screen_skip_flag_auto_set", -1},
    {"psn_notice_screen_skip_flag", -1}, {"switch_get_operation_mode", -1},
    {"switch_get_performance_mode", -1}, {"switch_set_performance_config", -1},
    {"switch_set_cpu_boost_mode", -1}, {"switch_get_performance_config", -1},
    {"switch_language_get_desired_language", -1}, {"switch_set_local_network_mode", -1},
    {"switch_controller_vibration_permitted", -1}, {"switch_controller_show_strap_guide", -1},
    {"switch_controller_support_show", -1}, {"switch_controller_support_set_defaults", -1},
    {"switch_controller_support_set_all", -1},
    {"switch_controller_support_set_identification_color", -1},
    {"switch_controller_support_set_identification_colour", -1},
    {"switch_controller_support_set_show_explain_text", -1},
    {"switch_controller_support_set_show_identification_colors", -1},
    {"switch_controller_support_set_show_identification_colours", -1},
    {"switch_controller_support_set_left_justify", -1},
    {"switch_controller_support_set_permit_joycon_dual", -1},
    {"switch_controller_support_set_singleplayer_only", -1},
    {"switch_controller_support_set_maintain_connections", -1},
    {"switch_controller_support_set_player_min", -1},
    {"switch_controller_support_set_player_max", -1},
    {"switch_controller_support_set_explain_text", -1},
    {"switch_controller_support_get_player_count", -1},
    {"switch_controller_support_get_selected_id", -1},
    {"switch_controller_joycon_set_holdtype", -1}, {"switch_controller_joycon_get_holdtype", -1},
    {"switch_controller_joycon_left_connected", -1},
    {"switch_controller_joycon_right_connected", -1},
    {"switch_controller_set_supported_styles", -1}, {"switch_controller_get_supported_styles", -1},
    {"switch_controller_set_handheld_activation_mode", -1},
    {"switch_controller_get_handheld_activation_mode", -1}, {"switch_controller_vibrate_hd", -1},
    {"switch_controller_acceleration", -1}, {"switch_controller_angular_velocity", -1},
    {"switch_controller_set_gyro_zero_drift_mode", -1},
    {"switch_controller_get_gyro_zero_drift_mode", -1},
    {"switch_controller_is_sensor_fusion_enabled", -1},
    {"switch_controller_enable_sensor_fusion", -1},
    {"switch_controller_set_sensor_fusion_params", -1},
    {"switch_controller_get_sensor_fusion_params", -1},
    {"switch_controller_reset_sensor_fusion_params", -1}, {"switch_screenshot_disable", -1},
    {"switch_screenshot_enable", -1}, {"switch_screenshot_set_orientation", -1},
    {"switch_recording_enable", -1}, {"switch_recording_disable", -1},
    {"switch_save_data_mount", -1}, {"switch_save_data_commit", -1},
    {"switch_save_data_unmount", -1}, {"switch_theme_set", -1}, {"switch_add_ssl_certificate", -1},
    {"switch_set_net_autoconnect", -1}, {"switch_accounts_get_accounts", -1},
    {"switch_accounts_get_nickname", -1}, {"switch_accounts_get_handle", -1},
    {"switch_accounts_open_preselected_user", -1}, {"switch_accounts_open_user", -1},
    {"switch_accounts_close_user", -1}, {"switch_accounts_login_user", -1},
    {"switch_accounts_is_user_open", -1}, {"switch_accounts_is_user_online", -1},
    {"switch_accounts_network_service_available", -1}, {"switch_irsensor_get_mode", -1},
    {"switch_irsensor_set_mode", -1}, {"switch_accounts_get_netid", -1},
    {"switch_irsensor_common_config_set_all", -1},
    {"switch_irsensor_common_config_set_exposure_time", -1},
    {"switch_irsensor_common_config_set_light_target", -1},
    {"switch_irsensor_common_config_set_gain", -1},
    {"switch_irsensor_common_config_is_negative_image_used", -1},
    {"switch_irsensor_cluster_config_set_defaults", -1},
    {"switch_irsensor_cluster_config_set_window_of_interest", -1},
    {"switch_irsensor_cluster_config_set_object_pixel_count_min", -1},
    {"switch_irsensor_cluster_config_set_object_pixel_count_max", -1},
    {"switch_irsensor_cluster_config_set_object_intensity_min", -1},
    {"switch_irsensor_cluster_config_set_external_light_filtering", -1},
    {"switch_irsensor_cluster_create_state_buffer", -1},
    {"switch_irsensor_moment_config_set_defaults", -1},
    {"switch_irsensor_moment_config_set_window_of_interest", -1},
    {"switch_irsensor_moment_config_set_preprocess", -1},
    {"switch_irsensor_moment_config_set_preprocess_intensity_threshold", -1},
    {"switch_irsensor_moment_create_state_buffer", -1},
    {"switch_irsensor_image_config_set_defaults", -1},
    {"switch_irsensor_image_config_set_format", -1},
    {"switch_irsensor_image_config_set_orig_format", -1},
    {"switch_irsensor_image_config_set_trimming_format", -1},
    {"switch_irsensor_image_config_set_trimming_start", -1},
    {"switch_irsensor_image_config_set_external_light_filtering", -1},
    {"switch_irsensor_image_create_state_buffers", -1},
    {"switch_irsensor_hand_config_set_mode", -1}, {"switch_irsensor_hand_create_state_buffers", -1},
    {"switch_bnvib_load", -1}, {"switch_bnvib_unload", -1}, {"switch_bnvib_get_value", -1},
    {"switch_bnvib_is_looping", -1}, {"switch_bnvib_get_loop_end_position", -1},
    {"switch_bnvib_get_loop_interval", -1}, {"switch_bnvib_get_loop_start_position", -1},
    {"switch_bnvib_get_length", -1}, {"switch_bnvib_get_sampling_rate", -1},
    {"switch_matchmaking_start", -1}, {"switch_matchmaking_stop", -1},
    {"switch_matchmaking_session_create", -1}, {"switch_matchmaking_session_leave", -1},
    {"switch_matchmaking_session_find", -1}, {"switch_matchmaking_session_join", -1},
    {"switch_matchmaking_session_autojoin", -1},
    {"switch_matchmaking_session_close_participation", -1},
    {"switch_matchmaking_session_open_participation", -1},
    {"switch_matchmaking_session_update_description", -1}, {"switch_gameserver_login_user", -1},
    {"switch_gameserver_logout_user", -1}, {"switch_controller_get_default_joycon_assignment", -1},
    {"switch_controller_set_default_joycon_assignment", -1},
    {"switch_controller_start_lr_assignment", -1}, {"switch_controller_stop_lr_assignment", -1},
    {"switch_npln_leaderboard_get_scores_range", -1},
    {"switch_npln_leaderboard_get_scores_near", -1},
    {"switch_npln_leaderboard_get_scores_near_user", -1},
    {"switch_npln_leaderboard_get_scores_of_users", -1}, {"switch_npln_session_create", -1},
    {"switch_npln_session_join", -1}, {"switch_npln_session_join_alias", -1},
    {"switch_npln_session_find", -1}, {"switch_npln_session_matchmake", -1},
    {"switch_npln_session_destroy", -1}, {"switch_npln_session_update", -1},
    {"switch_npln_session_create_alias", -1}, {"switch_npln_session_send_data", -1},
    {"switch_npln_session_send_reliable", -1}, {"switch_npln_session_stream_open", -1},
    {"switch_npln_session_stream_send", -1}, {"switch_npln_session_stream_close", -1},
    {"switch_error_show_os_code", -1}, {"switch_error_get_os_code_info", -1},
    {"switch_error_begin", -1}, {"switch_error_end", -1}, {"switch_error_set_application_code", -1},
    {"switch_error_set_dialog_message", -1}, {"switch_error_set_fullscreen_message", -1},
    {"switch_error_set_language_code", -1}, {"switch_mount_aoc_content", -1},
    {"switch_free_communication_start", -1}, {"switch_free_communication_end", -1},
    {"switch_free_communication_available", -1}, {"switch_check_profanity", -1},
    {"switch_mask_profanity", -1}, {"xboxlive_get_token_and_signature", -1},
    {"xboxlive_generate_player_session_id", -1}, {"switch_controller_direction", -1},
    {"switch_controller_angle", -1}, {"switch_controller_is_at_rest", -1},
    {"switch_controller_get_sixaxis_handle_count", -1}, {"switch_accounts_select_account", -1},
    {"switch_accounts_get_online_token", -1}, {"switch_leaderboard_get_scores", -1},
    {"switch_leaderboard_post_score", -1}, {"switch_leaderboard_post_common_data", -1},
    {"switch_npln_login_prearranged_user", -1}, {"switch_npln_leaderboard_set_user_data", -1},
    {"switch_npln_leaderboard_get_user_data", -1}, {"switch_npln_leaderboard_set_score", -1},
    {"switch_npln_leaderboard_delete_score", -1},
};

// Names that answer real 0. Moving a row between this table and kMinusOne changes what a script
// receives: achievement_login_status gives 0 from here and would give -1 from the other. All rows
// take any number of arguments, which the shared routine never looks at.
const Stub kZero[] = {
    {"push_local_notification", -1}, {"push_get_first_local_notification", -1},
    {"push_get_next_local_notification", -1}, {"push_cancel_local_notification", -1},
    {"push_get_application_badge_number", -1}, {"push_set_application_badge_number", -1},
    {"achievement_available", -1}, {"achievement_post_score", -1}, {"achievement_post", -1},
    {"achievement_increment", -1}, {"achievement_event", -1}, {"achievement_login", -1},
    {"achievement_logout", -1}, {"achievement_reset", -1}, {"achievement_show_achievements", -1},
    {"achievement_show", -1}, {"achievement_show_leaderboards", -1},
    {"achievement_load_friends", -1}, {"achievement_load_leaderboard", -1},
    {"achievement_get_pic", -1}, {"achievement_get_info", -1}, {"achievement_load_progress", -1},
    {"achievement_send_challenge", -1}, {"achievement_get_challenges", -1},
    {"achievement_show_challenge_notifications", -1}, {"clickable_add", -1},
    {"clickable_add_ext", -1}, {"clickable_change", -1}, {"clickable_change_ext", -1},
    {"clickable_delete", -1}, {"clickable_exists", -1}, {"clickable_set_style", -1},
    {"achievement_login_status", -1}, {"winphone_tile_title", -1}, {"winphone_tile_count", -1},
    {"winphone_tile_back_title", -1}, {"winphone_tile_back_content", -1},
    {"winphone_tile_back_content_wide", -1}, {"winphone_tile_front_image", -1},
    {"winphone_tile_front_image_small", -1}, {"winphone_tile_front_image_wide", -1},
    {"winphone_tile_back_image", -1}, {"winphone_tile_back_image_wide", -1},
    {"winphone_tile_background_color", -1}, {"winphone_tile_background_colour", -1},
    {"winphone_tile_icon_image", -1}, {"winphone_tile_small_icon_image", -1},
    {"winphone_tile_wide_content", -1}, {"winphone_tile_cycle_images", -1},
    {"winphone_tile_small_background_image", -1}, {"extension_stubfunc_real", -1},
    {"qlx_rewarded_ad", -1}, {"qlx_file_sync", -1},
};

// The file name or text argument as text, whatever its kind.
std::string Text(const RValue* value) {
  // The pointer is treated as an argument list of one, so index 0 is the value itself. A string
  // takes this short way and needs no rendering or freeing.
  if (value->Kind() == KIND_STRING) return Arg_GetString(value, 0);
  // Other kinds, such as a number given as a file name, are rendered into a separate buffer that
  // this function has to release.
  char* text = Value_RenderValueText(value);
  // Building a std::string from a null pointer is undefined, so a null rendering is replaced
  // first. The text is copied here, which is what allows the buffer to be freed before returning.
  std::string out = text != nullptr ? text : "";
  // The buffer goes back through MemoryManager rather than free or delete, and only after the copy
  // above has been made.
  MemoryManager::Free(text);
  return out;
}

// The argument checks of the cloud saves: two arguments, at least one of them a string.
bool CloudArgumentsOk(int argc, RValue* args) {
  // The count comes first because the kind test below reads args[0] and args[1], which exist only
  // when two arguments were passed.
  if (argc != 2) {
    Runtime_ReportError("Illegal argument count");
    // Should the report return, false tells the caller to stop, and the script is left with the 0
    // that the caller stored beforehand.
    return false;
  }
  // Fails only when neither argument is a string. A call with (12, "note") passes, as does
  // (\"note\", 12), while (12, 34) is refused; a caller may therefore not assume that the first
  // argument is a string.
  if (args[0].Kind() != KIND_STRING && args[1].Kind() != KIND_STRING) {
    Runtime_ReportError("Illegal argument type");
    return false;
  }
  // Says only that there are two arguments and that one or both are strings, not which one.
  return true;
}

// There is no cloud service here: a save or a synchronisation sends nothing, makes no request
// and so raises no event; the id it answers is the one the next request will carry.
void F_CloudFileSave(RValue& r, CInstance*, CInstance*, int argc, RValue* args) {
  // Stored before any check, so that each early return below answers 0. Only a file that was found
  // and opened replaces it with a request id.
  Value_AssignReal(&r, 0);
  if (!CloudArgumentsOk(argc, args)) return;
  // Goes through Text because the checks let a non-string first argument pass when the second is a
  // string. The second argument is not used beyond its kind.
  const std::string name = Text(&args[0]);
  // Filled by whichever resolver runs below. The branch that calls neither returns at once, so the
  // buffer is not used unfilled from there.
  char path[1024];
  // The save area is asked before the bundle, so when a name exists in both places the saved copy
  // is the one opened.
  if (LoadSave_SaveFileExists(name.c_str())) {
    LoadSave_ResolveSavePath(path, sizeof path, name.c_str());
  } else if (LoadSave_BundleFileExists(name.c_str())) {
    // Reached only when the save area has no such file, which lets a script name a file that was
    // shipped with the game and never written.
    LoadSave_ResolveBundlePath(path, sizeof path, name.c_str());
  } else {
    // Shows the name as the script gave it, since no path has been resolved yet. The message goes
    // to the debug console and is not raised as a runtime error, so the script carries on with 0.
    Console_DebugPrintf("ERROR!!! :: Failed to open file: %s\n", name.c_str());
    return;
  }
  // Opening is the one test made of the file itself: it can exist for the lookups above and still
  // fail to open. Read mode leaves its contents untouched.
  std::FILE* f = File_OpenUTF8(path, "rb");
  if (f == nullptr) {
    // Prints the resolved path, which tells this failure apart from the one above, where the name
    // was not found and is printed as given.
    Console_DebugPrintf("ERROR!!! :: Failed to open file: %s\n", path);
    return;
  }
  // With no service to take them, the file's bytes are not read.
  std::fclose(f);
  // Reached only after the file was opened and closed again, so a result other than the initial 0
  // means the name led to a readable file, not that anything was stored remotely.
  Value_AssignReal(&r, Async_NextRequestId());
}

// Shares the argument checks with the file save but looks up no file: neither argument is read
// beyond its kind, and passing the checks is enough to get an id.
void F_CloudStringSave(RValue& r, CInstance*, CInstance*, int argc, RValue* args) {
  // As in the file save, the 0 has to be stored before the checks, or a refused call would leave
  // the result unset by this routine.
  Value_AssignReal(&r, 0);
  if (!CloudArgumentsOk(argc, args)) return;
  // The id comes from the same source as the one a file save answers, so a script can treat both
  // results alike.
  Value_AssignReal(&r, Async_NextRequestId());
}

// Has no arguments to check and no failing path, so unlike the two saves it stores no 0 first and
// answers an id on every call.
void F_CloudSynchronise(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Async_NextRequestId()); }

// Reads the event name and drops it; the cast to void marks the unused result as intended. Nothing
// is stored in the result, which keeps whatever the caller put there.
void F_AnalyticsEvent(RValue&, CInstance*, CInstance*, int, RValue* args) { (void)Arg_GetString(args, 0); }

// Every key must be a string and every value a real; an unpaired last argument is ignored.
void F_AnalyticsEventExt(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  (void)Arg_GetString(args, 0);
  // Collects the outcome over all pairs, so a call with several bad pairs gives one report after
  // the loop instead of one for each.
  bool malformed = false;
  // Takes the event name off the count and halves the rest, rounding down. With argc 5 there are
  // two pairs, in args[1] to args[4]; with argc 4 there is one, and args[3] is not looked at; with
  // argc 1 the loop does not run.
  for (int i = 0; i < (argc - 1) / 2; ++i) {
    // Pair i has its key at 2i + 1 and its value at 2i + 2, so pair 1 is args[3] and args[4]. The
    // kinds are compared without conversion: a value passed as the string "7" counts as malformed.
    if (args[2 * i + 1].Kind() != KIND_STRING || args[2 * i + 2].Kind() != KIND_REAL) malformed = true;
  }
  // The pairs are only checked, never kept or sent, so this report is the sole effect they can
  // have.
  if (malformed) Runtime_ReportError("malformed analytics parameter must be string, number pair");
}

// Answers with a value of string kind, so a script that goes on to use the result as text gets the
// kind it expects. Its numeric counterpart, extension_stubfunc_real, stands in kZero and answers a
// real.
void F_ExtensionStubString(RValue& r, CInstance*, CInstance*, int, RValue*) { RValue_AssignString(&r, ""); }

// Result real -1; reads no argument.
void Builtin_StubMinusOne(RValue& result, CInstance*, CInstance*, int, RValue*) { bw::Value_AssignReal(&result, -1); }

// Result real 0.
void Builtin_StubZero(RValue& result, CInstance*, CInstance*, int, RValue*) { bw::Value_AssignReal(&result, 0); }

}  // namespace
}  // namespace bw

// Adds the entries in a fixed sequence: the built-ins with their own routines, then kMinusOne,
// then kZero. Table indices follow the order of adding, so a new row in either table moves all
// entries behind it, including those of groups registered later.
void bw::Builtins_PlatformStubBuiltinsRegister() {
  Function_Add("cloud_file_save", bw::F_CloudFileSave, 2);
  Function_Add("cloud_string_save", bw::F_CloudStringSave, 2);
  // Registered with no arguments, which matches its routine: that one ignores both the count and
  // the list.
  Function_Add("cloud_synchronise", bw::F_CloudSynchronise, 0);
  Function_Add("analytics_event", bw::F_AnalyticsEvent, 1);
  // Takes any number, because the event name may be followed by any number of key and value pairs.
  // The routine works out the pairs from the count it is called with.
  Function_Add("analytics_event_ext", bw::F_AnalyticsEventExt, -1);
  Function_Add("extension_stubfunc_string", bw::F_ExtensionStubString, 0);
  // All these names share one routine, which is not told the name it was called by. A search of
  // the table by routine, as in Method_GetFunctionIndex, therefore cannot tell them apart. The
  // count is taken from the row: 5 for ps5_gamepad_set_trigger_effect_weapon, -1 for
  // ps5_get_game_presets.
  for (const bw::Stub& s : bw::kMinusOne) Function_Add(s.name, Builtin_StubMinusOne, s.argc);
  // Must pair kZero with the zero routine; the rows carry no result of their own, so this pairing
  // is the only thing that gives these names their 0.
  for (const bw::Stub& s : bw::kZero) Function_Add(s.name, Builtin_StubZero, s.argc);
}
