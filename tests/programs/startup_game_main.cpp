// brasswick_startupgame: the runner with a compiled routine table of its own for the end-to-end
// tests of start-up. Code number 0 is a room creation routine that, as compiled code does, calls
// built-ins by function id: it prints the command-line parameters the game was started with, the
// sleep margin in force, and the high-score table; given the parameter "add-scores" it first adds
// two scores, which the runner writes to the save area when it shuts down.

#include <initializer_list>
#include <string>

#include "tests/programs/routine_calls.h"
#include "runner/base/consoles.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

using namespace bw::test_routines;

CompiledNameRef g_parameterCount = {"parameter_count", -1};
CompiledNameRef g_parameterString = {"parameter_string", -1};
CompiledNameRef g_sleepMargin = {"display_get_sleep_margin", -1};
CompiledNameRef g_highscoreAdd = {"highscore_add", -1};
CompiledNameRef g_highscoreName = {"highscore_name", -1};
CompiledNameRef g_highscoreValue = {"highscore_value", -1};
CompiledNameRef* g_functions[] = {&g_parameterCount, &g_parameterString, &g_sleepMargin,
                                  &g_highscoreAdd,   &g_highscoreName,   &g_highscoreValue,
                                  nullptr};
CompiledNameRef* g_variables[] = {nullptr};

void AddScore(CInstance* self, CInstance* other, const char* name, double value) {
  RValue n = Text(name), v = Real(value);
  RValue done = Call(self, other, g_highscoreAdd, {&n, &v});
  RValue_ReleaseIfRef(&done);
  RValue_ReleaseIfRef(&n);
}

void RoomCreate(CInstance* self, CInstance* other) {
  const int count = static_cast<int>(AsReal(Call(self, other, g_parameterCount, {})));
  Base_ConsoleMain()->Output("parameter_count: %d\n", count);
  bool addScores = false;
  for (int i = 0; i < count; ++i) {
    RValue index = Real(i);
    const std::string text = AsText(Call(self, other, g_parameterString, {&index}));
    Base_ConsoleMain()->Output("parameter_string(%d): [%s]\n", i, text.c_str());
    if (text == "add-scores") addScores = true;
  }
  Base_ConsoleMain()->Output("sleep margin: %g\n", AsReal(Call(self, other, g_sleepMargin, {})));

  if (addScores) {
    AddScore(self, other, "ann", 50);
    AddScore(self, other, "bob", 70);
  }
  for (int place = 1; place <= 3; ++place) {
    RValue p = Real(place);
    const std::string name = AsText(Call(self, other, g_highscoreName, {&p}));
    const double value = AsReal(Call(self, other, g_highscoreValue, {&p}));
    Base_ConsoleMain()->Output("highscore %d: %s %g\n", place, name.c_str(), value);
  }
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rStartup_Create", AsCompiledRoutine(&RoomCreate), nullptr},
};

}  // namespace
}  // namespace bw

int main(int argc, char** argv) {
  using namespace bw;
  return RunWithRoutines(argc, argv, g_routines, g_functions, g_variables);
}
