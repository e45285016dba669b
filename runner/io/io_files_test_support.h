#pragma once
// Test support: a throw-away game layout on disk.
//   <root>/game/        the bundle (the game data file's folder) and the working folder
//   <root>/user/<Game>/ the save area (LOCALAPPDATA points at <root>/user)
//   <root>/outside/     a folder that belongs to neither area

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "runner/io/file_sandbox.h"

namespace bw::testing_io {

class GameFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bw_io_XXXXXX";
    root_ = mkdtemp(tmpl);
    root_ += '/';
    game_ = root_ + "game/";
    outside_ = root_ + "outside/";
    mkdir(game_.c_str(), 0777);
    mkdir(outside_.c_str(), 0777);
    mkdir((root_ + "user").c_str(), 0777);
    char cwd[4096];
    oldCwd_ = getcwd(cwd, sizeof cwd);
    chdir(game_.c_str());
    setenv("LOCALAPPDATA", (root_ + "user").c_str(), 1);
    FileSandbox_SetEnabled(true);
    FileSandbox_SetGame("Game", game_ + "data.win", false);
    save_ = FileSandbox_SaveFolder();
  }
  void TearDown() override {
    chdir(oldCwd_.c_str());
    std::string cmd = "rm -rf '" + root_ + "'";
    (void)!system(cmd.c_str());
    FileSandbox_SetEnabled(false);
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::string dir = path.substr(0, path.rfind('/'));
    std::string cmd = "mkdir -p '" + dir + "'";
    (void)!system(cmd.c_str());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string root_, game_, outside_, save_, oldCwd_;
};

}  // namespace bw::testing_io
