// The stand-ins the menu screens' tests run in place of what lies outside them: the user layer,
// the input library, music, the hero and the play-time clock (scripts), and the runner's sound,
// room, file, surface and draw built-ins. Each records its call and answers what the test set.

#include "game/frontend/menu_test_world.h"
#include "game/input/player_methods.h"

namespace bw::game::menu_standins_test {

MENU_SCRIPT_STANDIN(MsgBox)
// The user record's constructor: the game makes records with `new`, so the answer's fields are
// set on the new struct (a stand-in that only returned its answer would leave every record
// empty).
BW_FUNCTION(is_struct);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(array_length);
BW_GAME_SCRIPT_ROUTINE_(menu_standin_User_Create, "bws_Script_User_Create", ::bw::game::test::MenuScriptRegistration) {
  const Value answer = ::bw::game::test::MenuStandInCall("User_Create", {});
  if (!Call(is_struct, answer).Truthy()) return;
  const Value names = Call(variable_struct_get_names, answer);
  for (int i = 0; i < Call(array_length, names).Int(); ++i)
    Call(variable_struct_set, input_player::SelfValue(*this), names[i], Call(variable_struct_get, answer, names[i]));
}
MENU_SCRIPT_STANDIN(User_Save)
MENU_SCRIPT_STANDIN(User_VerifyIntegrity)
MENU_SCRIPT_STANDIN(User_Delete)
MENU_SCRIPT_STANDIN(User_SaveControls)
MENU_SCRIPT_STANDIN(User_UpdateMusicSFX)
MENU_SCRIPT_STANDIN(DungeonSeq_Init)
MENU_SCRIPT_STANDIN(packlet_read)
MENU_SCRIPT_STANDIN(packlet_create)
MENU_SCRIPT_STANDIN(packlet_write)
MENU_SCRIPT_STANDIN(EncodeDataToBuffer)
MENU_SCRIPT_STANDIN(Bindings_GetIcons)
MENU_SCRIPT_STANDIN(Bindings_Clear)
MENU_SCRIPT_STANDIN(input_check_pressed)
MENU_SCRIPT_STANDIN(input_check)
MENU_SCRIPT_STANDIN(input_clear_momentary)
MENU_SCRIPT_STANDIN(input_profile_import)
MENU_SCRIPT_STANDIN(input_profile_reset_bindings)
MENU_SCRIPT_STANDIN(input_binding_scan_params_set)
MENU_SCRIPT_STANDIN(input_binding_scan_start)
MENU_SCRIPT_STANDIN(input_binding_scan_set_Failure)
MENU_SCRIPT_STANDIN(AltTabCheck)
MENU_SCRIPT_STANDIN(Time_PauseStart)
MENU_SCRIPT_STANDIN(Time_PauseEnd)
MENU_SCRIPT_STANDIN(Time_PlayingTotal)
MENU_SCRIPT_STANDIN(Time_Str)
MENU_SCRIPT_STANDIN(Music_Fade)
MENU_SCRIPT_STANDIN(Music_Stop)
MENU_SCRIPT_STANDIN(Tavin_PauseHitFlashingTimer)
MENU_SCRIPT_STANDIN(UpdateState)

MENU_BUILTIN_STANDIN(audio_play_sound);
MENU_BUILTIN_STANDIN(audio_stop_all);
MENU_BUILTIN_STANDIN(audio_sound_gain);
MENU_BUILTIN_STANDIN(audio_is_playing);
MENU_BUILTIN_STANDIN(audio_pause_sound);
MENU_BUILTIN_STANDIN(audio_resume_sound);
MENU_BUILTIN_STANDIN(room_goto);
MENU_BUILTIN_STANDIN(game_end);
MENU_BUILTIN_STANDIN(camera_get_view_width);
MENU_BUILTIN_STANDIN(font_add_sprite);
MENU_BUILTIN_STANDIN(keyboard_check);
MENU_BUILTIN_STANDIN(keyboard_check_pressed);
MENU_BUILTIN_STANDIN(io_clear);
MENU_BUILTIN_STANDIN(file_exists);
MENU_BUILTIN_STANDIN(file_rename);
MENU_BUILTIN_STANDIN(file_delete);
MENU_BUILTIN_STANDIN(file_copy);
MENU_BUILTIN_STANDIN(buffer_read);
MENU_BUILTIN_STANDIN(buffer_delete);
MENU_BUILTIN_STANDIN(instance_create_layer);
MENU_BUILTIN_STANDIN(instance_destroy);
MENU_BUILTIN_STANDIN(surface_create);
MENU_BUILTIN_STANDIN(surface_set_target);
MENU_BUILTIN_STANDIN(surface_reset_target);
MENU_BUILTIN_STANDIN(surface_free);
MENU_BUILTIN_STANDIN(draw_clear_alpha);
MENU_BUILTIN_STANDIN(draw_sprite_part);
MENU_BUILTIN_STANDIN(sprite_create_from_surface);
MENU_BUILTIN_STANDIN(sprite_add_from_surface);
MENU_BUILTIN_STANDIN(sprite_delete);
MENU_BUILTIN_STANDIN(draw_text);
MENU_BUILTIN_STANDIN(draw_sprite);
MENU_BUILTIN_STANDIN(draw_sprite_stretched);
MENU_BUILTIN_STANDIN(draw_rectangle);
MENU_BUILTIN_STANDIN(draw_set_font);
MENU_BUILTIN_STANDIN(draw_set_halign);
MENU_BUILTIN_STANDIN(draw_set_valign);
MENU_BUILTIN_STANDIN(draw_set_alpha);
MENU_BUILTIN_STANDIN(draw_set_colour);
MENU_BUILTIN_STANDIN(string_width);
MENU_BUILTIN_STANDIN(string_height);

}  // namespace bw::game::menu_standins_test
