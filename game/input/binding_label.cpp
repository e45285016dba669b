// A binding's label: the fixed English text naming its input whatever the device's make ("gamepad
// face south", "mouse button left", a key's name). It is what the library shows as the binding's
// name and the key the icon tables look a binding up by.

#include "game/core/routine.h"

namespace bw::game::input_binding_label {

// Members of the library's global struct, apart from __on_desktop, that hold the codes of the
// extra gamepad controls. They are read again at each call, so a label follows whatever codes the
// global holds at that moment.
BW_VAR(__on_desktop);
BW_VAR(__gp_guide);
BW_VAR(__gp_misc1);
BW_VAR(__gp_touchpad);
BW_VAR(__gp_paddle1);
BW_VAR(__gp_paddle2);
BW_VAR(__gp_paddle3);
BW_VAR(__gp_paddle4);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_key_get_name);

// One row of a label table. The code is a double so that it can be wrapped in a Value and compared
// with the binding's value as a number.
struct Named {
  double code;
  const char* label;
};

// Arguments: type, value, axis_negative.
BW_SCRIPT(__input_binding_get_label) {
  const Value type = Arg(0), value = Arg(1);
  const bool negative = Arg(2).Truthy();
  const Value global = Call(__input_global);
  // This must come before the mouse table. Off the desktop, button 1 returns here and never
  // reaches "mouse button left", while button 2 falls through and still becomes "mouse button
  // right".
  if (!Member(global, __on_desktop).Truthy() && type == Value("mouse button") && value == Value(1))
    return Return("touchscreen press");

  if (type == Value("key")) return Return(Call(__input_key_get_name, value));
  if (type == Value("mouse button")) {
    // The codes are distinct, so the order of the rows does not affect the result. A code with no
    // row, such as 7, ends at "mouse button unknown".
    static const Named kMouse[] = {{1, "mouse button left"},
                                   {3, "mouse button middle"},
                                   {2, "mouse button right"},
                                   {4, "mouse button back"},
                                   {5, "mouse button forward"}};
    for (const Named& n : kMouse)
      if (value == Value(n.code)) return Return(n.label);
    return Return("mouse button unknown");
  }
  if (type == Value("mouse wheel up")) return Return("mouse wheel up");
  if (type == Value("mouse wheel down")) return Return("mouse wheel down");
  // Both gamepad types share one set of tables, because a trigger can be stored as an axis: type
  // "gamepad axis" with value 32776 finds "gamepad trigger r" among the buttons.
  if (type == Value("gamepad button") || type == Value("gamepad axis")) {
    static const Named kButtons[] = {{32769, "gamepad face south"},
                                     {32770, "gamepad face east"},
                                     {32771, "gamepad face west"},
                                     {32772, "gamepad face north"},
                                     {32773, "gamepad shoulder l"},
                                     {32774, "gamepad shoulder r"},
                                     {32775, "gamepad trigger l"},
                                     {32776, "gamepad trigger r"},
                                     {32778, "gamepad start"},
                                     {32779, "gamepad thumbstick l click"},
                                     {32780, "gamepad thumbstick r click"},
                                     {32781, "gamepad dpad up"},
                                     {32782, "gamepad dpad down"},
                                     {32783, "gamepad dpad left"},
                                     {32784, "gamepad dpad right"}};
    for (const Named& n : kButtons)
      if (value == Value(n.code)) return Return(n.label);
    // The extra controls' codes depend on the runner, so the global state holds them.
    struct Extra {
      // A reference to the member's name, not the code itself; the code is fetched from the global
      // struct when the row is compared.
      VariableName& code;
      const char* label;
    };
    const Extra extras[] = {{__gp_guide, "gamepad guide"},       {__gp_misc1, "gamepad misc 1"},
                            {__gp_touchpad, "gamepad touchpad click"}, {__gp_paddle1, "gamepad paddle 1"},
                            {__gp_paddle2, "gamepad paddle 2"},  {__gp_paddle3, "gamepad paddle 3"},
                            {__gp_paddle4, "gamepad paddle 4"}};
    // These rows are tried before the stick axes and select below, so a code held by one of these
    // members takes the extra control's label first.
    for (const Extra& e : extras)
      if (value == Member(global, e.code).Get()) return Return(e.label);
    // Only the four stick axes use the direction. An undefined direction counts as false, so 32786
    // without one reads "gamepad thumbstick l down".
    if (value == Value(32785)) return Return(negative ? "gamepad thumbstick l left" : "gamepad thumbstick l right");
    if (value == Value(32786)) return Return(negative ? "gamepad thumbstick l up" : "gamepad thumbstick l down");
    if (value == Value(32787)) return Return(negative ? "gamepad thumbstick r left" : "gamepad thumbstick r right");
    if (value == Value(32788)) return Return(negative ? "gamepad thumbstick r up" : "gamepad thumbstick r down");
    if (value == Value(32777)) return Return("gamepad select");
    return Return("gamepad input unknown");
  }
  if (type == Value("virtual button")) return Return("virtual button");
  // Reached when the type matches none of the kinds above, which includes an undefined type.
  Return("binding unknown");
}

}  // namespace bw::game::input_binding_label
