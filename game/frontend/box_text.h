#pragma once
// A message as the dialogue box's lines, each of which fits the box's text width in the box's
// font: the box wraps a text at its spaces only, so a path, which has none, is cut after a slash
// wherever a line is full. Each part starts a line; a path is a part of its own. The lines are
// joined by the box's line break, a backslash.

#include <initializer_list>
#include <utility>

#include "game/core/routine.h"

namespace bw::game::box_text {

Value BoxText(RoutineFrame& f, std::initializer_list<std::pair<Value, bool>> parts);

}  // namespace bw::game::box_text
