/*
 * Turns a message's parts into one string: prose goes to SplitSentenceToArray to be wrapped, a
 * path is measured and cut here, and both hand their lines to the same add step.
 */
#include "game/frontend/box_text.h"

namespace bw::game::box_text {

// The width of the dialogue box's text, in which each line of a message must fit.
constexpr int kBoxTextWidth = 186;

BW_VAR(Font_Blue);
BW_FUNCTION(array_length);
BW_FUNCTION(string_width);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(SplitSentenceToArray);
BW_FUNCTION(SplitStrToArray);

Value BoxText(RoutineFrame& f, std::initializer_list<std::pair<Value, bool>> parts) {
  Value text = "";
  const auto add = [&](const Value& line) { text = text == Value("") ? line : text + "\\" + line; };
  for (const auto& [part, isPath] : parts) {
    if (!isPath) {
      const Value lines = f.Call(SplitSentenceToArray, part, f.Global(Font_Blue), kBoxTextWidth);
      for (int i = 0, n = f.Call(array_length, lines).Int(); i < n; ++i) add(lines[i]);
      continue;
    }
    // string_width measures in the font now set, so this must come before the loop.
    f.Call(draw_set_font, f.Global(Font_Blue));
    Value line = "";
    const Value pieces = f.Call(SplitStrToArray, part, "/");
    for (int i = 0, n = f.Call(array_length, pieces).Int(); i < n; ++i) {
      // The split drops the slashes; "a/b" is taken up again as "a/" and "b".
      const Value piece = i + 1 < n ? pieces[i] + "/" : Value(pieces[i]);
      // The check for an empty line keeps a very wide first piece from putting a blank line before
      // itself.
      if (line != Value("") && f.Call(string_width, line + piece) >= kBoxTextWidth) {
        add(line);
        line = "";
      }
      line = line + piece;
    }
    add(line);
  }
  return text;
}

}  // namespace bw::game::box_text
