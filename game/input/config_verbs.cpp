// The game's verbs and their default bindings for the "keyboard" and "gamepad" profiles, its verb
// groups (none), and the game's own stick threshold that the gamepad configuration sets at start.
// Start-up reads the verbs and groups once to build the verb list and the default profiles.

#include "game/core/routine.h"

namespace bw::game::input_config_verbs {

BW_VAR(keyboard);
BW_VAR(gamepad);
BW_VAR(up);
BW_VAR(down);
BW_VAR(left);
BW_VAR(right);
BW_VAR(sword);
BW_VAR(action);
BW_VAR(item);
BW_VAR(map);
BW_VAR(strafe);
BW_VAR(inventory);
BW_VAR(menu_access);
BW_VAR(menu_input);
BW_VAR(menu_back);
BW_VAR(menu_up);
BW_VAR(menu_down);
BW_VAR(menu_left);
BW_VAR(menu_right);
BW_VAR(hud);

BW_FUNCTION(input_binding_key);
BW_FUNCTION(input_binding_gamepad_button);
BW_FUNCTION(input_binding_gamepad_axis);

constexpr int gp_face1 = 32769, gp_face2 = 32770, gp_face3 = 32771, gp_face4 = 32772;
constexpr int gp_shoulderrb = 32776, gp_select = 32777, gp_start = 32778, gp_stickr = 32780;
constexpr int gp_padu = 32781, gp_padd = 32782, gp_padl = 32783, gp_padr = 32784;
constexpr int gp_axislh = 32785, gp_axislv = 32786;
constexpr int vk_enter = 13, vk_shift = 16, vk_control = 17, vk_alt = 18, vk_escape = 27;
constexpr int vk_left = 37, vk_up = 38, vk_right = 39, vk_down = 40, vk_f1 = 112;

// A new definition on every call, with bindings of its own.
BW_SCRIPT(__input_config_verbs) {
  auto key = [&](int code) { return Call(input_binding_key, code); };
  auto button = [&](int code) { return Call(input_binding_gamepad_button, code); };
  auto axis = [&](int code, bool negative) { return Call(input_binding_gamepad_axis, code, negative); };
  // A direction on the pad: the left stick's half-axis, then the d-pad button.
  auto stick = [&](int code, bool negative, int padButton) {
    return Array({axis(code, negative), button(padButton)});
  };

  const Value keys = NewStruct();
  Member(keys, up) = key(vk_up);
  Member(keys, down) = key(vk_down);
  Member(keys, left) = key(vk_left);
  Member(keys, right) = key(vk_right);
  Member(keys, sword) = key(vk_control);
  Member(keys, action) = key(vk_alt);
  Member(keys, item) = key('Z');
  Member(keys, map) = key('M');
  Member(keys, strafe) = key(vk_shift);
  Member(keys, inventory) = key(vk_enter);
  Member(keys, menu_access) = key(vk_escape);
  Member(keys, menu_input) = Array({key(vk_enter), key(vk_control)});
  Member(keys, menu_back) = key(vk_escape);
  Member(keys, menu_up) = key(vk_up);
  Member(keys, menu_down) = key(vk_down);
  Member(keys, menu_left) = key(vk_left);
  Member(keys, menu_right) = key(vk_right);
  Member(keys, hud) = key(vk_f1);

  const Value pad = NewStruct();
  Member(pad, up) = stick(gp_axislv, true, gp_padu);
  Member(pad, down) = stick(gp_axislv, false, gp_padd);
  Member(pad, left) = stick(gp_axislh, true, gp_padl);
  Member(pad, right) = stick(gp_axislh, false, gp_padr);
  Member(pad, sword) = button(gp_face1);
  Member(pad, action) = button(gp_face2);
  Member(pad, item) = button(gp_face3);
  Member(pad, map) = button(gp_face4);
  Member(pad, strafe) = button(gp_shoulderrb);
  Member(pad, inventory) = button(gp_start);
  Member(pad, menu_access) = button(gp_select);
  Member(pad, menu_input) = Array({button(gp_start), button(gp_face1)});
  Member(pad, menu_back) = Array({button(gp_select), button(gp_face2)});
  Member(pad, menu_up) = stick(gp_axislv, true, gp_padu);
  Member(pad, menu_down) = stick(gp_axislv, false, gp_padd);
  Member(pad, menu_left) = stick(gp_axislh, true, gp_padl);
  Member(pad, menu_right) = stick(gp_axislh, false, gp_padr);
  Member(pad, hud) = button(gp_stickr);

  const Value profiles = NewStruct();
  Member(profiles, keyboard) = keys;
  Member(profiles, gamepad) = pad;
  Return(profiles);
}

BW_SCRIPT(__input_config_verb_groups) { Return(NewStruct()); }

}  // namespace bw::game::input_config_verbs

namespace bw::game::input_config_gamepads {

BW_VAR(Gamepad_AnalogueThreshold);

// The game's stick threshold until start-up reads the player's setting.
BW_GLOBAL_SCRIPT(__input_config_gamepads) { Global(Gamepad_AnalogueThreshold) = 0.4; }

}  // namespace bw::game::input_config_gamepads
