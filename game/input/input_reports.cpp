// The input library's shared services: its error report, its traces, the handler a game may
// install for script exceptions, the library clock (counted in steps) and the unsigned wrap that
// monitor coordinates need.

#include <cmath>

#include "game/core/routine.h"
#include "game/input/input_config.h"

namespace bw::game::input_reports {

BW_VAR(__frame);
BW_VAR(longMessage);
BW_FUNCTION(string);
BW_FUNCTION(string_length);
BW_FUNCTION(string_copy);
BW_FUNCTION(show_error);
BW_FUNCTION(show_debug_message);
BW_FUNCTION(show_message);
BW_FUNCTION(show_question);
BW_FUNCTION(clipboard_set_text);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);

namespace {
// The arguments as text, joined without separators.
Value Joined(ScriptFrame& f, FunctionName& string) {
  Value text = "";
  for (int i = 0; i < f.ArgCount(); ++i) text = text + f.Call(string, f.Arg(i));
  return text;
}

// Traces name outside data as it stands (a database line, a cell, a GUID): a text longer than a
// trace line keeps its start and says how much was left out, so that a damaged file of one long
// line writes one short trace rather than megabytes to the debug output.
constexpr int kTraceCharacters = 1024;

Value Bounded(ScriptFrame& f, const Value& text) {
  const Value length = f.Call(string_length, text);
  if (length <= kTraceCharacters) return text;
  return f.Call(string_copy, text, 1, kTraceCharacters) + Value("... (") +
         f.Call(string, length - Value(kTraceCharacters)) + Value(" characters more)");
}
}  // namespace

BW_SCRIPT(__input_error) {
  const Value text = Value("Input ") + Value(INPUT_VERSION) + Value(":\n") + Joined(*this, string) + Value("\n ");
  Call(show_error, text, false);
}

BW_SCRIPT(__input_trace) { Call(show_debug_message, Value("Input: ") + Bounded(*this, Joined(*this, string))); }

BW_SCRIPT(__input_trace_loud) {
  const Value text = Joined(*this, string);
  Call(show_debug_message, Value("Input: LOUD ") + text);
  Call(show_message, text);
}

BW_SCRIPT(__input_exception_handler) {
  const Value exception = Arg(0);
  Call(__input_trace, exception);
  Call(show_message, Member(exception, longMessage));
  if (Call(show_question, "Would you like to copy this error to your clipboard?").Truthy())
    Call(clipboard_set_text, Call(string, exception));
}

BW_SCRIPT(__input_get_time) { Return(Member(Call(__input_global), __frame)); }

BW_SCRIPT(__input_get_previous_time) { Return(Member(Call(__input_global), __frame) - Value(1)); }

BW_SCRIPT(__input_wrap_underflow) { Return(std::fmod(Arg(0).Real(), 4294967296.0)); }

}  // namespace bw::game::input_reports
