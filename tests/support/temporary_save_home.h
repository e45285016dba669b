#pragma once
// The save area (XDG_DATA_HOME) of the runner programs a test starts, as a temporary folder for
// the scope, removed at its end; the variable is put back as it was.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bw::test {

class TemporarySaveHome {
 public:
  TemporarySaveHome()
      : home_(std::filesystem::temp_directory_path() / ("bw_game_home_" + std::to_string(getpid()))) {
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old != nullptr) old_ = old;
    hadOld_ = old != nullptr;
    std::filesystem::create_directories(home_);
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
  }
  ~TemporarySaveHome() {
    if (hadOld_)
      setenv("XDG_DATA_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  TemporarySaveHome(const TemporarySaveHome&) = delete;
  TemporarySaveHome& operator=(const TemporarySaveHome&) = delete;
  const std::filesystem::path& Path() const { return home_; }

 private:
  std::filesystem::path home_;
  std::string old_;
  bool hadOld_ = false;
};

// A save area of its own for one of several runs side by side (tests/support/side_by_side_tests.h),
// left out of the test's environment: the programs of its run get it as their own XDG_DATA_HOME,
// Variable(), through their options. A temporary folder named for the run, removed at the end.
class OwnSaveHome {
 public:
  explicit OwnSaveHome(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    home_ = std::filesystem::temp_directory_path() / ("bw_game_home_" + std::to_string(getpid()) + "_" + name);
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
    std::filesystem::create_directories(home_);
  }
  ~OwnSaveHome() {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  OwnSaveHome(const OwnSaveHome&) = delete;
  OwnSaveHome& operator=(const OwnSaveHome&) = delete;
  const std::filesystem::path& Path() const { return home_; }
  std::string Variable() const { return "XDG_DATA_HOME=" + home_.string(); }

 private:
  std::filesystem::path home_;
};

}  // namespace bw::test
