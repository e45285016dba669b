// The fakes the menu screens' tests run in place of what lies outside them: the user layer,
// the input library, music, the hero and the play-time clock (scripts), and the runner's sound,
// room, file, surface and draw built-ins. Each records its call and answers what the test set.

#include "tests/fixtures/game/frontend/menu_test_world.h"
#include "game/input/player_methods.h"

namespace bw::game::menu_fakes_test {

MENU_SCRIPT_FAKE(MsgBox)
// The user record's constructor: the game makes records with `new`, so the answer's fields are
// set on the new struct (a fake that only returned its answer would leave every record
// empty).
BW_FUNCTION(is_struct);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(array_length);
BW_GAME_SCRIPT_ROUTINE_(menu_fake_User_Create, "bws_Script_User_Create", ::bw::game::test::MenuScriptRegistration) {
  const Value answer = ::bw::game::test::MenuFakeCall("User_Create", {});
  if (!Call(is_struct, answer).Truthy()) return;
  const Value names = Call(variable_struct_get_names, answer);
  for (int i = 0; i < Call(array_length, names).Int(); ++i)
    Call(variable_struct_set, input_player::SelfValue(*this), names[i], Call(variable_struct_get, answer, names[i]));
}
MENU_SCRIPT_FAKE(User_Save)
MENU_SCRIPT_FAKE(User_VerifyIntegrity)
MENU_SCRIPT_FAKE(User_Delete)
MENU_SCRIPT_FAKE(Error_Log)
MENU_SCRIPT_FAKE(User_SaveControls)
MENU_SCRIPT_FAKE(User_UpdateMusicSFX)
MENU_SCRIPT_FAKE(DungeonSeq_Init)
MENU_SCRIPT_FAKE(packlet_read)
MENU_SCRIPT_FAKE(User_Salvage)
MENU_SCRIPT_FAKE(packlet_create)
MENU_SCRIPT_FAKE(packlet_write)
MENU_SCRIPT_FAKE(EncodeDataToBuffer)
MENU_SCRIPT_FAKE(Bindings_GetIcons)
MENU_SCRIPT_FAKE(Bindings_Clear)
MENU_SCRIPT_FAKE(input_check_pressed)
MENU_SCRIPT_FAKE(input_check)
MENU_SCRIPT_FAKE(input_clear_momentary)
MENU_SCRIPT_FAKE(input_profile_import)
MENU_SCRIPT_FAKE(input_profile_reset_bindings)
MENU_SCRIPT_FAKE(input_binding_scan_params_set)
MENU_SCRIPT_FAKE(input_binding_scan_start)
MENU_SCRIPT_FAKE(input_binding_scan_set_Failure)
MENU_SCRIPT_FAKE(AltTabCheck)
MENU_SCRIPT_FAKE(Time_PauseStart)
MENU_SCRIPT_FAKE(Time_PauseEnd)
MENU_SCRIPT_FAKE(Time_PlayingTotal)
MENU_SCRIPT_FAKE(Time_Str)
MENU_SCRIPT_FAKE(Music_Fade)
MENU_SCRIPT_FAKE(Music_Stop)
MENU_SCRIPT_FAKE(Tavin_PauseHitFlashingTimer)
MENU_SCRIPT_FAKE(UpdateState)

MENU_BUILTIN_FAKE(audio_play_sound);
MENU_BUILTIN_FAKE(audio_stop_all);
MENU_BUILTIN_FAKE(audio_sound_gain);
MENU_BUILTIN_FAKE(audio_is_playing);
MENU_BUILTIN_FAKE(audio_pause_sound);
MENU_BUILTIN_FAKE(audio_resume_sound);
MENU_BUILTIN_FAKE(room_goto);
MENU_BUILTIN_FAKE(game_end);
MENU_BUILTIN_FAKE(camera_get_view_width);
MENU_BUILTIN_FAKE(font_add_sprite);
MENU_BUILTIN_FAKE(keyboard_check);
MENU_BUILTIN_FAKE(keyboard_check_pressed);
MENU_BUILTIN_FAKE(io_clear);
MENU_BUILTIN_FAKE(file_exists);
MENU_BUILTIN_FAKE(file_rename);
MENU_BUILTIN_FAKE(file_delete);
MENU_BUILTIN_FAKE(file_copy);
MENU_BUILTIN_FAKE(buffer_read);
MENU_BUILTIN_FAKE(buffer_delete);
MENU_BUILTIN_FAKE(instance_create_layer);
MENU_BUILTIN_FAKE(instance_destroy);
MENU_BUILTIN_FAKE(surface_create);
MENU_BUILTIN_FAKE(surface_set_target);
MENU_BUILTIN_FAKE(surface_reset_target);
MENU_BUILTIN_FAKE(surface_free);
MENU_BUILTIN_FAKE(draw_clear_alpha);
MENU_BUILTIN_FAKE(draw_sprite_part);
MENU_BUILTIN_FAKE(sprite_create_from_surface);
MENU_BUILTIN_FAKE(sprite_add_from_surface);
MENU_BUILTIN_FAKE(sprite_delete);
MENU_BUILTIN_FAKE(draw_text);
MENU_BUILTIN_FAKE(draw_sprite);
MENU_BUILTIN_FAKE(draw_sprite_stretched);
MENU_BUILTIN_FAKE(draw_rectangle);
MENU_BUILTIN_FAKE(draw_set_font);
MENU_BUILTIN_FAKE(draw_set_halign);
MENU_BUILTIN_FAKE(draw_set_valign);
MENU_BUILTIN_FAKE(draw_set_alpha);
MENU_BUILTIN_FAKE(draw_set_colour);
MENU_BUILTIN_FAKE(string_width);
MENU_BUILTIN_FAKE(string_height);

}  // namespace bw::game::menu_fakes_test
