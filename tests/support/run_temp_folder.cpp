/*
 * Creates a uniquely named directory, keeps its path in one process-wide string and redirects the
 * temp variables to it; removal works from that string, so it does nothing unless creation
 * succeeded first.
 */
#include "tests/support/run_temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace bw::test {

namespace {
// Empty while no folder is held, otherwise its path with a trailing slash.
std::string g_folder;
}  // namespace

bool RunTempFolder_Make(const char* program, std::string* error) {
  const char* root = std::getenv("TMPDIR");
  // A relative or empty TMPDIR falls back to /tmp, so the path holds after a change of working
  // folder.
  std::string base = root != nullptr && root[0] == '/' ? root : "/tmp";
  if (base.back() != '/') base += '/';
  // The program's name tells whose folder a left-over one (a run killed before its end) was.
  std::string name = program != nullptr ? std::filesystem::path(program).filename().string() : "";
  if (name.empty()) name = "test";
  // With TMPDIR=/var/tmp and program build/foo_test this gives /var/tmp/bw_run_foo_test_XXXXXX.
  std::string pattern = base + "bw_run_" + name + "_XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  if (mkdtemp(text.data()) == nullptr) {
    *error = "cannot make the run's temporary folder " + pattern + ": " + std::strerror(errno);
    return false;
  }
  g_folder = std::string(text.data()) + "/";
  setenv("TMPDIR", g_folder.c_str(), 1);
  setenv("TEST_TMPDIR", g_folder.c_str(), 1);
  return true;
}

void RunTempFolder_Remove() {
  if (g_folder.empty()) return;
  // The error code overload keeps a failed deletion from throwing; TMPDIR and TEST_TMPDIR still
  // name the folder afterwards.
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
  g_folder.clear();
}

}  // namespace bw::test
