#pragma once
// Scripted pads for "-playback": beside the frame file "<file>" a text "<file>.pads" may say, step
// by step, which pads are plugged in and what their buttons, axes and hats read. The pads are
// SDL's virtual joysticks (platform/sdl_virtual_pad.h), so the runner's gamepad back ends find,
// identify and read them as real ones, and the game plays on them as on a player's pad.
//
// One command a line; blank lines and lines starting with '#' are skipped:
//   <step> attach <pad> <vendor hex> <product hex> <axes> <buttons> <hats> <name...>
//   <step> button <pad> <index> <0|1>
//   <step> axis <pad> <index> <-1..1>
//   <step> hat <pad> <index> <bits: 1 up, 2 right, 4 down, 8 left>
//   <step> detach <pad>
// <step> counts the playback's steps from 1; <pad> is a name the script gives the device. The
// text is outside input: a line that breaks these rules refuses the whole script, with its line
// number on the console.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl_virtual_pad.h"

namespace bw {

struct PadCommand {
  enum class Kind { Attach, Button, Axis, Hat, Detach };
  int64_t step = 0;
  Kind kind = Kind::Attach;
  std::string pad;
  int32_t index = 0;
  double value = 0;
  VirtualPadDesc desc;  // Attach only
};

// The script's commands in step order (a step's commands in the order written); false with the
// first fault in *error ("line N: ...").
bool Input_PadScriptParse(std::string_view text, std::vector<PadCommand>* out, std::string* error);

// Playback: reads "<frame file>.pads" when the run plays a frame file back and the script exists.
void Input_PadScriptOpen();
bool Input_PadScriptActive();
// One playback step: applies the commands of the step that begins.
void Input_PadScriptStep();
// Unplugs the script's pads.
void Input_PadScriptClose();

}  // namespace bw
