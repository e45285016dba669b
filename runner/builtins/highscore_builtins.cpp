/*
 * Lets scripts clear, extend, read and draw the ten-place score table. Each routine takes its
 * arguments by position and passes them to the Highscore functions, which hold all the state. The
 * argument count goes unread here, so the counts given at registration must match the positions
 * the routines index.
 */
#include "runner/builtins/highscore_builtins.h"

#include <cstdio>

#include "runner/draw/text_draw.h"
#include "runner/draw/text_measure.h"
#include "runner/builtins/highscore.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

void F_HighscoreClear(RValue&, CInstance*, CInstance*, int, RValue*) { Highscore_Clear(); }

void F_HighscoreAdd(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const char* name = Arg_GetString(args, 0);
  Highscore_Add(name, Arg_GetInt32(args, 1));
}

void F_HighscoreValue(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_AssignReal(&result, Highscore_GetValue(Arg_GetInt32(args, 0)));
}

void F_HighscoreName(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // An entry without a name, and a place outside the table, read as the empty string.
  const char* name = Highscore_GetName(Arg_GetInt32(args, 0));
  RValue_AssignString(&result, name != nullptr ? name : "");
}

void F_DrawHighscore(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t x1 = Arg_GetInt32(args, 0);
  const int32_t y1 = Arg_GetInt32(args, 1);
  const int32_t x2 = Arg_GetInt32(args, 2);
  const int32_t y2 = Arg_GetInt32(args, 3);
  // Integer division drops the remainder: from 20 to 125 the step is 10, so the tenth row starts
  // at 110.
  const int32_t step = (y2 - y1) / 10;
  for (int32_t place = 1; place <= 10; ++place) {
    const float y = static_cast<float>(y1 + (place - 1) * step);
    const char* name = Highscore_GetName(place);
    Text_Draw(static_cast<float>(x1), y, name != nullptr ? name : "", -1, -1);
    char value[256];
    std::snprintf(value, sizeof value, "%d", Highscore_GetValue(place));
    // Measured with the same trailing arguments as it is drawn with, so the value ends at x2
    // whatever its number of digits.
    const int32_t width = Text_MeasureWidth(value, -1, -1);
    Text_Draw(static_cast<float>(x2 - width), y, value, -1, -1);
  }
}

}  // namespace
}  // namespace bw

// Each name takes the next free index, so moving a line here renumbers the built-ins after it.
void bw::Builtins_HighscoreBuiltinsRegister() {
  Function_Add("highscore_clear", F_HighscoreClear, 0);
  Function_Add("highscore_add", F_HighscoreAdd, 2);
  Function_Add("highscore_value", F_HighscoreValue, 1);
  Function_Add("highscore_name", F_HighscoreName, 1);
  Function_Add("draw_highscore", F_DrawHighscore, 4);
}
