#pragma once
// Test support for the archive library and the user layer: the game's routines loaded in the
// test process with a temporary save area, and the files of that area written and read as
// bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "game/game_test_world.h"
#include "runner/io/file_sandbox.h"
#include "tests/support/temporary_save_home.h"

namespace bw::game::test {

// JSON text as the runner writes it with whole numbers shown without their ".0", as tests state
// them.
inline std::string WholeNumbers(const std::string& json) {
  static const std::regex wholes(R"((\d)\.0(?=[,\]}]|$))");
  return std::regex_replace(json, wholes, "$1");
}

class SaveAreaWorld : public GameWorld {
 protected:
  // The save area's file of that name (backslashes separate folders, as the game writes them).
  static std::filesystem::path SavePath(const std::string& name) { return bw::ResolveSavePath(name); }
  static bool Exists(const std::string& name) { return std::filesystem::exists(SavePath(name)); }
  static std::string FileText(const std::string& name) {
    std::ifstream in(SavePath(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = SavePath(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // The save area, a temporary folder set before the game loads.
  bw::test::TemporarySaveHome home_;
};

}  // namespace bw::game::test
