#include "platform/gl_driver_preload.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl_window.h"

namespace bw::gl_driver_preload_test {

struct Loaded {
  std::string path;
  dev_t device;
  ino_t inode;
};

// The graphics drivers mapped in this process, by file.
std::vector<Loaded> LoadedDrivers() {
  std::vector<Loaded> found;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        struct stat st {};
        if (name.size() > 7 && name.compare(name.size() - 7, 7, "_dri.so") == 0 && stat(name.c_str(), &st) == 0)
          static_cast<std::vector<Loaded>*>(out)->push_back({name, st.st_dev, st.st_ino});
        return 0;
      },
      &found);
  return found;
}

// The driver loaded ahead is the one the window's context then runs on: the context's load finds
// it mapped under whatever name it asks for, and no second driver file comes in beside it.
TEST(GlDriverPreload, TheWindowsContextRunsOnTheDriverLoadedAhead) {
  host::GlDriver_PreloadAhead();
  host::GlDriver_PreloadAhead();  // started once; the second asks nothing more
  const std::string loaded = host::GlDriver_WaitForPreload();
  if (loaded.empty()) GTEST_SKIP() << "no Mesa driver installed to load ahead";
  EXPECT_NE(dlopen(loaded.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << loaded;
  struct stat ahead {};
  ASSERT_EQ(stat(loaded.c_str(), &ahead), 0);

  PlatformWindowSpec spec;
  spec.width = spec.height = 16;
  spec.hidden = true;
  std::string error;
  ASSERT_TRUE(PlatformWindow_Open(spec, &error)) << error;
  const std::vector<Loaded> drivers = LoadedDrivers();
  Window_Destroy();
  ASSERT_FALSE(drivers.empty());
  for (const Loaded& driver : drivers) {
    EXPECT_TRUE(driver.device == ahead.st_dev && driver.inode == ahead.st_ino)
        << driver.path << " is not the file loaded ahead, " << loaded;
  }
  EXPECT_EQ(host::GlDriver_WaitForPreload(), loaded);
}

// The driver's libraries search their own first only where the C library defines the allocator
// and the loader for the whole process: a preloaded allocator or loader hook keeps the usual order.
TEST(GlDriverPreload, OwnLibrariesFirstOnlyWhereTheCLibraryAllocatesAndLoads) {
  static const int libc = 0, preload = 0;
  struct Row {
    const char* what;
    const char* elsewhere;  // the name another object defines; null: none
    const char* missing;    // the name nothing defines; null: none
    bool ownFirst;
  } rows[] = {
      {"the C library defines them all", nullptr, nullptr, true},
      {"a preloaded allocator", "malloc", nullptr, false},
      {"a preloaded free alone", "free", nullptr, false},
      {"an aligned allocation of its own", "aligned_alloc", nullptr, false},
      {"a hook on the loader's lookups", "dlsym", nullptr, false},
      {"a hook on the loader's loads", "dlopen", nullptr, false},
      {"no C library to be found", nullptr, "gnu_get_libc_version", false},
      {"an allocator name nothing defines", nullptr, "posix_memalign", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto definer = [&row](const char* name) -> const void* {
      if (row.missing != nullptr && std::string(name) == row.missing) return nullptr;
      if (row.elsewhere != nullptr && std::string(name) == row.elsewhere) return &preload;
      return &libc;
    };
    EXPECT_EQ(host::GlDriver_MayBindOwnScopeFirst(definer), row.ownFirst);
  }
}

// The C library's own checking allocator, preloaded, defines its names only at the C library's
// symbol versions: every call of the program goes to it, though a lookup by name alone finds the
// C library's. It is the process's allocator all the same, and the driver's libraries keep the
// usual order: searching their own first bound their dependencies' allocations to the C library
// and their frees to the preloaded allocator, which failed the heap in half the start-ups.
TEST(GlDriverPreload, AnAllocatorPreloadedAtTheCLibrarysVersionsKeepsTheUsualOrder) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's runtime takes no allocator preloaded before it";
#endif
  if (std::getenv("BW_DEFINER_UNDER_PRELOAD") != nullptr) {
    // The run under the preloaded allocator.
    EXPECT_NE(host::GlDriver_ProcessDefiner("malloc"), host::GlDriver_ProcessDefiner("gnu_get_libc_version"));
    EXPECT_FALSE(host::GlDriver_MayBindOwnScopeFirst(host::GlDriver_ProcessDefiner));
    return;
  }
  const char* preloaded = std::getenv("LD_PRELOAD");
  if (preloaded == nullptr || *preloaded == '\0') {
    EXPECT_TRUE(host::GlDriver_MayBindOwnScopeFirst(host::GlDriver_ProcessDefiner)) << "nothing is preloaded here";
  }
  Dl_info libc{};
  ASSERT_NE(dladdr(dlsym(RTLD_DEFAULT, "gnu_get_libc_version"), &libc), 0);
  const std::string folder = std::string(libc.dli_fname).substr(0, std::string(libc.dli_fname).rfind('/'));
  const std::string checking = folder + "/libc_malloc_debug.so.0";
  if (access(checking.c_str(), R_OK) != 0) GTEST_SKIP() << "no checking allocator at " << checking;
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string command = "BW_DEFINER_UNDER_PRELOAD=1 LD_PRELOAD='" + checking + "' '" + self +
                              "' --gtest_filter=GlDriverPreload.AnAllocatorPreloadedAtTheCLibrarysVersionsKeepsTheUsualOrder 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, child)) > 0;) output.append(chunk, n);
  const int status = pclose(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace bw::gl_driver_preload_test
