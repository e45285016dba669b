#pragma once
// Test support for the front end's screens: chosen built-ins (sounds, drawing, effects, layers)
// replaced for a test's scope by recorders that note each call as "name(arg, arg)" and answer
// what the test set, so a screen's timeline and draws can be read back without a device or audio.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/value.h"
#include "runner/value/function_registry.h"
#include "runner/value/result_setters.h"

namespace bw::game::test {

inline std::string RecordedArgText(const Value& v) {
  if (v.Text() != nullptr) return std::string("\"") + v.Text() + "\"";
  if (v.IsUndefined()) return "undefined";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v.Real());
  return buf;
}

struct BuiltinRecorder {
  using Answer = std::function<void(RValue& result, int argc, RValue* args)>;
  std::vector<std::string> names;        // the recorded built-ins, by recorder slot
  std::vector<std::string> calls;        // "name(arg, arg)" in call order
  std::map<std::string, Answer> answers; // an answer per name; none answers undefined
  std::vector<std::pair<std::string, BuiltinRoutine>> saved;

  // Calls of the built-in, in order.
  std::vector<std::string> Of(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind(name + "(", 0) == 0) out.push_back(c);
    return out;
  }
  void AnswerReal(const std::string& name, double value) {
    answers[name] = [value](RValue& r, int, RValue*) { Result_SetReal(r, value); };
  }
};

inline BuiltinRecorder& Recorder() {
  static BuiltinRecorder recorder;
  return recorder;
}

template <int N>
void RecordedBuiltin(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  BuiltinRecorder& r = Recorder();
  const std::string& name = r.names[N];
  std::string text = name + "(";
  for (int i = 0; i < argc; ++i) text += (i ? ", " : "") + RecordedArgText(Value(args[i]));
  r.calls.push_back(text + ")");
  auto answer = r.answers.find(name);
  if (answer != r.answers.end()) answer->second(result, argc, args);
}

template <int... N>
constexpr std::array<BuiltinRoutine, sizeof...(N)> RecordedBuiltins(std::integer_sequence<int, N...>) {
  return {&RecordedBuiltin<N>...};
}
constexpr int kRecorderSlots = 48;

// Puts recorders in place of the named built-ins (call after the game is loaded).
inline void RecordBuiltins(const std::vector<std::string>& names) {
  static const auto routines = RecordedBuiltins(std::make_integer_sequence<int, kRecorderSlots>());
  BuiltinRecorder& r = Recorder();
  r = BuiltinRecorder();
  ASSERT_LE(names.size(), routines.size());
  r.names = names;
  for (size_t i = 0; i < names.size(); ++i) {
    int id = -1;
    ASSERT_TRUE(Function_Find(names[i].c_str(), &id)) << names[i];
    r.saved.push_back({names[i], g_builtinFunctions.entries[id].routine});
    Function_Replace(names[i].c_str(), routines[i]);
  }
}
// Puts the built-ins back as they were.
inline void RestoreBuiltins() {
  BuiltinRecorder& r = Recorder();
  for (const auto& s : r.saved) Function_Replace(s.first.c_str(), s.second);
  r = BuiltinRecorder();
}

}  // namespace bw::game::test
