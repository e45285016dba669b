// The game's icon table: the text the controls screen shows for each binding, per gamepad type
// (keyed by binding label), for keyboard and mouse (no entries: those bindings show their labels),
// and for empty bindings, values that are no binding and virtual buttons. Built once at start.

#include <cstddef>

#include "game/core/routine.h"

namespace bw::game::input_config_icons {

// Registers fixed tables of label and text pairs, one for each gamepad type listed here. The
// script at the end sets the general texts, opens the keyboard and mouse category, and hands each
// constant array to Fill under its type name. Fill then adds the pairs one by one through the
// category's add method. The same text can stand for different bindings on different pads, so a
// text has a meaning only together with its type.
BW_VAR(add);
BW_FUNCTION(input_icon_not_a_binding);
BW_FUNCTION(input_icon_empty);
BW_FUNCTION(input_icon_touch);
BW_FUNCTION(input_icons_keyboard_and_mouse);
BW_FUNCTION(input_icons_gamepad);

// One row of a table. The label is the lookup key, so it has to match the binding label exactly;
// the icon is the text to show, a plain string and not an image.
struct Entry {
  const char* label;
  const char* icon;
};

// The longest table, with 29 rows: besides the common controls it covers four paddles and misc 1,
// but neither a guide button nor a touchpad click.
constexpr Entry kXboxOne[] = {
    {"gamepad face south", "A"},
    {"gamepad face east", "B"},
    {"gamepad face west", "X"},
    {"gamepad face north", "Y"},
    {"gamepad shoulder l", "LB"},
    {"gamepad shoulder r", "RB"},
    {"gamepad trigger l", "LT"},
    {"gamepad trigger r", "RT"},
    {"gamepad select", "view"},
    {"gamepad start", "menu"},
    {"gamepad thumbstick l click", "thumbstick l click"},
    {"gamepad thumbstick r click", "thumbstick r click"},
    {"gamepad misc 1", "share"},
    {"gamepad paddle 1", "P1"},
    {"gamepad paddle 2", "P2"},
    {"gamepad paddle 3", "P3"},
    {"gamepad paddle 4", "P4"},
    {"gamepad dpad left", "dpad left"},
    {"gamepad dpad right", "dpad right"},
    {"gamepad dpad up", "dpad up"},
    {"gamepad dpad down", "dpad down"},
    {"gamepad thumbstick l left", "thumbstick l left"},
    {"gamepad thumbstick l right", "thumbstick l right"},
    {"gamepad thumbstick l up", "thumbstick l up"},
    {"gamepad thumbstick l down", "thumbstick l down"},
    {"gamepad thumbstick r left", "thumbstick r left"},
    {"gamepad thumbstick r right", "thumbstick r right"},
    {"gamepad thumbstick r up", "thumbstick r up"},
    {"gamepad thumbstick r down", "thumbstick r down"},
};

// The two paddle rows read RB and LB, texts that name the shoulder buttons in the Xbox tables,
// while the shoulders here are L1 and R1. Misc 1 and the touchpad click have rows of their own.
constexpr Entry kPs5[] = {
    {"gamepad face south", "cross"},
    {"gamepad face east", "circle"},
    {"gamepad face west", "square"},
    {"gamepad face north", "triangle"},
    {"gamepad shoulder l", "L1"},
    {"gamepad shoulder r", "R1"},
    {"gamepad trigger l", "L2"},
    {"gamepad trigger r", "R2"},
    {"gamepad select", "create"},
    {"gamepad start", "options"},
    {"gamepad thumbstick l click", "L3"},
    {"gamepad thumbstick r click", "R3"},
    {"gamepad misc 1", "mic"},
    {"gamepad touchpad click", "touchpad click"},
    {"gamepad paddle 1", "RB"},
    {"gamepad paddle 2", "LB"},
    {"gamepad dpad left", "dpad left"},
    {"gamepad dpad right", "dpad right"},
    {"gamepad dpad up", "dpad up"},
    {"gamepad dpad down", "dpad down"},
    {"gamepad thumbstick l left", "thumbstick l left"},
    {"gamepad thumbstick l right", "thumbstick l right"},
    {"gamepad thumbstick l up", "thumbstick l up"},
    {"gamepad thumbstick l down", "thumbstick l down"},
    {"gamepad thumbstick r left", "thumbstick r left"},
    {"gamepad thumbstick r right", "thumbstick r right"},
    {"gamepad thumbstick r up", "thumbstick r up"},
    {"gamepad thumbstick r down", "thumbstick r down"},
};

// Labels go by position and not by printed letter: south is B and east is A, the reverse of the
// Xbox tables, and X and Y are swapped likewise. Copying face rows from one to the other would
// show the wrong letters. Guide and misc 1 read home and capture.
constexpr Entry kSwitch[] = {
    {"gamepad face south", "B"},
    {"gamepad face east", "A"},
    {"gamepad face west", "Y"},
    {"gamepad face north", "X"},
    {"gamepad shoulder l", "L"},
    {"gamepad shoulder r", "R"},
    {"gamepad trigger l", "ZL"},
    {"gamepad trigger r", "ZR"},
    {"gamepad select", "minus"},
    {"gamepad start", "plus"},
    {"gamepad thumbstick l click", "thumbstick l click"},
    {"gamepad thumbstick r click", "thumbstick r click"},
    {"gamepad guide", "home"},
    {"gamepad misc 1", "capture"},
    {"gamepad dpad left", "dpad left"},
    {"gamepad dpad right", "dpad right"},
    {"gamepad dpad up", "dpad up"},
    {"gamepad dpad down", "dpad down"},
    {"gamepad thumbstick l left", "thumbstick l left"},
    {"gamepad thumbstick l right", "thumbstick l right"},
    {"gamepad thumbstick l up", "thumbstick l up"},
    {"gamepad thumbstick l down", "thumbstick l down"},
    {"gamepad thumbstick r left", "thumbstick r left"},
    {"gamepad thumbstick r right", "thumbstick r right"},
    {"gamepad thumbstick r up", "thumbstick r up"},
    {"gamepad thumbstick r down", "thumbstick r down"},
};

// A lone Joy-Con has one stick, filed under the left thumbstick labels with the side dropped from
// the text. Face rows give positions instead of letters, the shoulders are SL and SR, and there
// are no rows for triggers, d-pad or a right stick.
constexpr Entry kSwitchJoyconLeft[] = {
    {"gamepad face south", "face south"},
    {"gamepad face east", "face east"},
    {"gamepad face west", "face west"},
    {"gamepad face north", "face north"},
    {"gamepad shoulder l", "SL"},
    {"gamepad shoulder r", "SR"},
    {"gamepad select", "capture"},
    {"gamepad start", "minus"},
    {"gamepad thumbstick l click", "thumbstick click"},
    {"gamepad thumbstick l left", "thumbstick left"},
    {"gamepad thumbstick l right", "thumbstick right"},
    {"gamepad thumbstick l up", "thumbstick up"},
    {"gamepad thumbstick l down", "thumbstick down"},
};

// Differs from the left Joy-Con table in two rows only: select reads home and start reads plus.
// Its one stick is still keyed by the left thumbstick labels, although this is the right-hand
// unit.
constexpr Entry kSwitchJoyconRight[] = {
    {"gamepad face south", "face south"},
    {"gamepad face east", "face east"},
    {"gamepad face west", "face west"},
    {"gamepad face north", "face north"},
    {"gamepad shoulder l", "SL"},
    {"gamepad shoulder r", "SR"},
    {"gamepad select", "home"},
    {"gamepad start", "plus"},
    {"gamepad thumbstick l click", "thumbstick click"},
    {"gamepad thumbstick l left", "thumbstick left"},
    {"gamepad thumbstick l right", "thumbstick right"},
    {"gamepad thumbstick l up", "thumbstick up"},
    {"gamepad thumbstick l down", "thumbstick down"},
};

// Shares its face, shoulder, trigger, d-pad and stick texts with the Xbox One table. Select and
// start read back and start, and there are no rows for misc 1 or paddles.
constexpr Entry kXboxThree60[] = {
    {"gamepad face south", "A"},
    {"gamepad face east", "B"},
    {"gamepad face west", "X"},
    {"gamepad face north", "Y"},
    {"gamepad shoulder l", "LB"},
    {"gamepad shoulder r", "RB"},
    {"gamepad trigger l", "LT"},
    {"gamepad trigger r", "RT"},
    {"gamepad select", "back"},
    {"gamepad start", "start"},
    {"gamepad thumbstick l click", "thumbstick l click"},
    {"gamepad thumbstick r click", "thumbstick r click"},
    {"gamepad dpad left", "dpad left"},
    {"gamepad dpad right", "dpad right"},
    {"gamepad dpad up", "dpad up"},
    {"gamepad dpad down", "dpad down"},
    {"gamepad thumbstick l left", "thumbstick l left"},
    {"gamepad thumbstick l right", "thumbstick l right"},
    {"gamepad thumbstick l up", "thumbstick l up"},
    {"gamepad thumbstick l down", "thumbstick l down"},
    {"gamepad thumbstick r left", "thumbstick r left"},
    {"gamepad thumbstick r right", "thumbstick r right"},
    {"gamepad thumbstick r up", "thumbstick r up"},
    {"gamepad thumbstick r down", "thumbstick r down"},
};

// Matches the PS5 table without the mic and paddle rows, and with select shown as share. In the
// Xbox One table share belongs to misc 1, so the word alone does not identify a button.
constexpr Entry kPs4[] = {
    {"gamepad face south", "cross"},
    {"gamepad face east", "circle"},
    {"gamepad face west", "square"},
    {"gamepad face north", "triangle"},
    {"gamepad shoulder l", "L1"},
    {"gamepad shoulder r", "R1"},
    {"gamepad trigger l", "L2"},
    {"gamepad trigger r", "R2"},
    {"gamepad select", "share"},
    {"gamepad start", "options"},
    {"gamepad thumbstick l click", "L3"},
    {"gamepad thumbstick r click", "R3"},
    {"gamepad touchpad click", "touchpad click"},
    {"gamepad dpad left", "dpad left"},
    {"gamepad dpad right", "dpad right"},
    {"gamepad dpad up", "dpad up"},
    {"gamepad dpad down", "dpad down"},
    {"gamepad thumbstick l left", "thumbstick l left"},
    {"gamepad thumbstick l right", "thumbstick l right"},
    {"gamepad thumbstick l up", "thumbstick l up"},
    {"gamepad thumbstick l down", "thumbstick l down"},
    {"gamepad thumbstick r left", "thumbstick r left"},
    {"gamepad thumbstick r right", "thumbstick r right"},
    {"gamepad thumbstick r up", "thumbstick r up"},
    {"gamepad thumbstick r down", "thumbstick r down"},
};

// Keeps the PS4 texts except for select and start, which read as their own names, and has no
// touchpad row.
constexpr Entry kPsx[] = {
    {"gamepad face south", "cross"},
    {"gamepad face east", "circle"},
    {"gamepad face west", "square"},
    {"gamepad face north", "triangle"},
    {"gamepad shoulder l", "L1"},
    {"gamepad shoulder r", "R1"},
    {"gamepad trigger l", "L2"},
    {"gamepad trigger r", "R2"},
    {"gamepad select", "select"},
    {"gamepad start", "start"},
    {"gamepad thumbstick l click", "L3"},
    {"gamepad thumbstick r click", "R3"},
    {"gamepad dpad left", "dpad left"},
    {"gamepad dpad right", "dpad right"},
    {"gamepad dpad up", "dpad up"},
    {"gamepad dpad down", "dpad down"},
    {"gamepad thumbstick l left", "thumbstick l left"},
    {"gamepad thumbstick l right", "thumbstick l right"},
    {"gamepad thumbstick l up", "thumbstick l up"},
    {"gamepad thumbstick l down", "thumbstick l down"},
    {"gamepad thumbstick r left", "thumbstick r left"},
    {"gamepad thumbstick r right", "thumbstick r right"},
    {"gamepad thumbstick r up", "thumbstick r up"},
    {"gamepad thumbstick r down", "thumbstick r down"},
};

// East is X and west is B, where the Xbox tables have B and X. L and R are the triggers here,
// though in the Switch table they are the shoulders, and Z is the right shoulder. There is no row
// for a left shoulder or for select.
constexpr Entry kGamecube[] = {
    {"gamepad face south", "A"},
    {"gamepad face east", "X"},
    {"gamepad face west", "B"},
    {"gamepad face north", "Y"},
    {"gamepad shoulder r", "Z"},
    {"gamepad trigger l", "L"},
    {"gamepad trigger r", "R"},
    {"gamepad start", "start"},
    {"gamepad thumbstick l click", "thumbstick l click"},
    {"gamepad thumbstick r click", "thumbstick r click"},
    {"gamepad guide", "home"},
    {"gamepad misc 1", "capture"},
    {"gamepad dpad left", "dpad left"},
    {"gamepad dpad right", "dpad right"},
    {"gamepad dpad up", "dpad up"},
    {"gamepad dpad down", "dpad down"},
    {"gamepad thumbstick l left", "thumbstick l left"},
    {"gamepad thumbstick l right", "thumbstick l right"},
    {"gamepad thumbstick l up", "thumbstick l up"},
    {"gamepad thumbstick l down", "thumbstick l down"},
    {"gamepad thumbstick r left", "thumbstick r left"},
    {"gamepad thumbstick r right", "thumbstick r right"},
    {"gamepad thumbstick r up", "thumbstick r up"},
    {"gamepad thumbstick r down", "thumbstick r down"},
};

// N is deduced from the array argument, so rows can be added to or taken from a table with no
// count to update.
template <size_t N>
void Fill(RoutineFrame& f, const char* type, const Entry (&entries)[N]) {
  Value category = f.Call(input_icons_gamepad, type);
  // The value add returns becomes the category for the next row, and add is looked up on it
  // afresh, so the rows form one chain in array order. The Xbox One table makes 29 such calls.
  for (const Entry& e : entries) category = f.CallMethod(RoutineFrame::Member(category, add), e.label, e.icon);
}

// A new gamepad type needs both an array above and a Fill call here, since an array alone is not
// registered. The type string, not the array's name, identifies the table: kXboxThree60 goes in as
// xbox 360.
BW_GLOBAL_SCRIPT(__input_config_icons) {
  Call(input_icon_not_a_binding, "invalid");
  Call(input_icon_empty, "");
  Call(input_icon_touch, "Virtual");
  Call(input_icons_keyboard_and_mouse);
  Fill(*this, "xbox one", kXboxOne);
  Fill(*this, "ps5", kPs5);
  Fill(*this, "switch", kSwitch);
  Fill(*this, "switch joycon left", kSwitchJoyconLeft);
  Fill(*this, "switch joycon right", kSwitchJoyconRight);
  Fill(*this, "xbox 360", kXboxThree60);
  Fill(*this, "ps4", kPs4);
  Fill(*this, "psx", kPsx);
  Fill(*this, "gamecube", kGamecube);
}

}  // namespace bw::game::input_config_icons
