#pragma once
// Test support: what the game's error log shows the player and keeps. While a watch runs, the
// player's message box is a recorder of its texts, and the log ("Errors.txt" in the save area)
// is read as text. Start it once the game's table is loaded (the load registers the built-ins
// afresh) and stop it before the table goes.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner/io/file_sandbox.h"
#include "runner/value/function_registry.h"
#include "runner/value/shared_string.h"

namespace bw::game::test {

class ErrorLogWatch {
 public:
  void Start() {
    int id = -1;
    ASSERT_TRUE(Function_Find("show_message", &id));
    shown_ = g_builtinFunctions.entries[id].routine;
    Function_Replace("show_message", &Record);
    Boxes().clear();
    path_ = ResolveSavePath("Errors.txt");
    ASSERT_FALSE(path_.empty());
  }
  void Stop() {
    if (shown_ != nullptr) Function_Replace("show_message", shown_);
    shown_ = nullptr;
  }

  // The texts of the message boxes the player would have seen, in order.
  static std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
  }
  const std::string& Path() const { return path_; }
  std::string LogText() const {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  static void Record(RValue&, CInstance*, CInstance*, int, RValue* args) {
    Boxes().push_back(StringText(&args[0]) != nullptr ? StringText(&args[0]) : "");
  }
  BuiltinRoutine shown_ = nullptr;
  std::string path_;
};

}  // namespace bw::game::test
