// The library's service tables: the runner's routines serve from the first call, each setter
// replaces its table whole, refuses a table with a routine missing and puts the runner's back for
// null, and the library's calls go through the table in force.
#include "runner/audio/library/vxal_platform.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runner/audio/library/vxal_result.h"
#include "runner/audio/mixer/audio_host.h"
#include "runner/audio/mixer/compressed_audio_stream.h"
#include "tests/fixtures/runner/audio/mixer/audio_console_capture.h"

namespace bw {
namespace {

// Puts the table in force back whatever a test swapped.
class VxalPlatformTables : public ::testing::Test {
 protected:
  void TearDown() override { Audio_SetHooks(saved_); }
  const AudioHooks saved_ = Audio_Hooks();
};

void* NoAllocate(size_t) { return nullptr; }
void NoRelease(void*) {}
void* NoMutex() { return nullptr; }
void NoLog(int, const char*, ...) {}

TEST_F(VxalPlatformTables, TheRunnersRoutinesServeBeforeAnyHostInstallsOne) {
  const AudioHooks& h = Audio_Hooks();
  EXPECT_EQ(h.allocator.allocate, &AudioHost_Alloc);
  EXPECT_EQ(h.allocator.release, &AudioHost_Free);
  EXPECT_EQ(h.mutex.create, &AudioHost_MutexCreate);
  EXPECT_EQ(h.mutex.lock, &AudioHost_MutexLock);
  EXPECT_EQ(h.thread.start, &AudioHost_ThreadCreate);
  EXPECT_EQ(h.thread.stop_requested, &AudioHost_ThreadShouldStop);
  EXPECT_EQ(h.logger, &AudioHost_Log);
  // The library's errors reach the runner's error console with nothing installed.
  AudioConsoleCapture capture;
  StreamInfo info{};
  EXPECT_FALSE(Vorbis_ReadFileInfo("/nonexistent/dir/sound.ogg", &info));
  EXPECT_EQ(AudioConsoleCapture::Lines(),
            std::vector<std::string>{"error Error: Failed to open file stream\n"});
}

// Per table: a setter fed a table with one routine missing, the same with the table whole, null,
// and whether the group in force is the runner's or the one handed in.
struct TableCase {
  const char* name;
  const char* missing_text;
  std::function<int32_t()> set_partial;
  std::function<int32_t()> set_whole;
  std::function<int32_t()> set_null;
  std::function<bool()> is_default;
  std::function<bool()> is_handed_in;
};

const VxAL_Allocator kAllocator{NoAllocate, NoRelease};
const VxAL_MutexFunctions kMutex{NoMutex, NoRelease, NoRelease, NoRelease};
const VxAL_ThreadFunctions kThread{[](void (*)(void*), void*) -> void* { return nullptr; }, NoRelease,
                                   [](void*) { return true; }, [](int) {}};
const VxAL_LogFunction kLog{NoLog};
const VxAL_FilesystemFunctions kFiles{
    [](const char*, void* user, int (*)(void*, void*), int (*failed)(void*)) { return failed(user); },
    [](void*) { return 0; }, [](void*, size_t, size_t, void*) -> size_t { return 0; },
    [](void*, int32_t, int) { return 0; }, [](void*) -> int32_t { return 0; }};

std::vector<TableCase> Cases() {
  const AudioHooks d = Audio_DefaultHooks();
  return {
      {"allocator", "Required allocator function was not supplied\n",
       [] { VxAL_Allocator t = kAllocator; t.release = nullptr; return VxAL_SetAllocatorFunctions(&t); },
       [] { return VxAL_SetAllocatorFunctions(&kAllocator); },
       [] { return VxAL_SetAllocatorFunctions(nullptr); },
       [d] { return Audio_Hooks().allocator.allocate == d.allocator.allocate &&
                    Audio_Hooks().allocator.release == d.allocator.release; },
       [] { return Audio_Hooks().allocator.allocate == &NoAllocate; }},
      {"files", "Required filesystem function was not supplied\n",
       [] { VxAL_FilesystemFunctions t = kFiles; t.tell = nullptr; return VxAL_SetFilesystemFunctions(&t); },
       [] { return VxAL_SetFilesystemFunctions(&kFiles); },
       [] { return VxAL_SetFilesystemFunctions(nullptr); },
       [d] { return Audio_Hooks().files.open == d.files.open && Audio_Hooks().files.tell == d.files.tell; },
       [] { return Audio_Hooks().files.open == kFiles.open; }},
      {"logging", "Required logging function was not supplied\n",
       [] { VxAL_LogFunction t{nullptr}; return VxAL_SetLoggingFunctions(&t); },
       [] { return VxAL_SetLoggingFunctions(&kLog); },
       [] { return VxAL_SetLoggingFunctions(nullptr); },
       [d] { return Audio_Hooks().logger == d.logger; },
       [] { return Audio_Hooks().logger == &NoLog; }},
      {"mutex", "Required mutex function was not supplied\n",
       [] { VxAL_MutexFunctions t = kMutex; t.unlock = nullptr; return VxAL_SetMutexFunctions(&t); },
       [] { return VxAL_SetMutexFunctions(&kMutex); },
       [] { return VxAL_SetMutexFunctions(nullptr); },
       [d] { return Audio_Hooks().mutex.create == d.mutex.create &&
                    Audio_Hooks().mutex.unlock == d.mutex.unlock; },
       [] { return Audio_Hooks().mutex.create == &NoMutex; }},
      {"thread", "Required thread function was not supplied\n",
       [] { VxAL_ThreadFunctions t = kThread; t.stop_requested = nullptr; return VxAL_SetThreadFunctions(&t); },
       [] { return VxAL_SetThreadFunctions(&kThread); },
       [] { return VxAL_SetThreadFunctions(nullptr); },
       [d] { return Audio_Hooks().thread.start == d.thread.start &&
                    Audio_Hooks().thread.sleep == d.thread.sleep; },
       [] { return Audio_Hooks().thread.start == kThread.start; }},
  };
}

TEST_F(VxalPlatformTables, EachSetterReplacesItsTableRefusesAPartOneAndRestoresTheRunnersForNull) {
  for (const TableCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const AudioHooks before = Audio_Hooks();
    VxAL_SetLastError(VxAL_Failed, "untouched");
    EXPECT_EQ(c.set_partial(), VxAL_MissingArgument);
    EXPECT_STREQ(VxAL_GetLastError(), c.missing_text);
    EXPECT_TRUE(c.is_default());  // the refused table changed nothing
    EXPECT_EQ(c.set_whole(), VxAL_Ok);
    EXPECT_TRUE(c.is_handed_in());
    // A refused table leaves a handed-in one in force too.
    EXPECT_EQ(c.set_partial(), VxAL_MissingArgument);
    EXPECT_TRUE(c.is_handed_in());
    EXPECT_EQ(c.set_null(), VxAL_Ok);
    EXPECT_TRUE(c.is_default());
    // The other tables are as they were.
    const AudioHooks after = Audio_Hooks();
    EXPECT_EQ(after.allocator.allocate, before.allocator.allocate);
    EXPECT_EQ(after.mutex.lock, before.mutex.lock);
    EXPECT_EQ(after.thread.stop, before.thread.stop);
    EXPECT_EQ(after.logger, before.logger);
    EXPECT_EQ(after.files.read, before.files.read);
  }
}

std::vector<std::string>* g_logged = nullptr;
void Record(int level, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (g_logged) g_logged->push_back(std::to_string(level) + " " + text);
}

std::vector<std::string> g_opened;
int CountingOpen(const char* path, void* user, int (*opened)(void*, void*), int (*failed)(void*)) {
  g_opened.push_back(path);
  return Audio_DefaultHooks().files.open(path, user, opened, failed);
}

TEST_F(VxalPlatformTables, TheLibraryCallsTheTablesAHostHandsIn) {
  std::vector<std::string> logged;
  g_logged = &logged;
  g_opened.clear();
  const VxAL_LogFunction log{Record};
  ASSERT_EQ(VxAL_SetLoggingFunctions(&log), VxAL_Ok);
  VxAL_FilesystemFunctions files{};
  VxAL_DefaultFileOps(&files);
  files.open = CountingOpen;
  ASSERT_EQ(VxAL_SetFilesystemFunctions(&files), VxAL_Ok);
  AudioConsoleCapture capture;
  StreamInfo info{};
  EXPECT_FALSE(Vorbis_ReadFileInfo("/nonexistent/dir/sound.ogg", &info));
  g_logged = nullptr;
  EXPECT_EQ(g_opened, std::vector<std::string>{"/nonexistent/dir/sound.ogg"});
  EXPECT_EQ(logged, std::vector<std::string>{"2 Error: Failed to open file stream\n"});
  EXPECT_TRUE(AudioConsoleCapture::Lines().empty());
}

TEST_F(VxalPlatformTables, TheDefaultFileTableOpensBytesAndAnswersWhatTheCallbackAnswers) {
  VxAL_FilesystemFunctions files{};
  VxAL_DefaultFileOps(&files);
  const auto failed = [](void*) { return 42; };
  const auto opened = [](void* file, void* user) {
    auto& t = *static_cast<VxAL_FilesystemFunctions*>(user);
    char bytes[4] = {};
    const size_t got = t.read(bytes, 1, 4, file);
    const int32_t at = t.tell(file);
    t.seek(file, 1, SEEK_SET);
    char second = 0;
    t.read(&second, 1, 1, file);
    t.close(file);
    return got == 4 && at == 4 && std::string(bytes, 4) == std::string("a\r\nb", 4) && second == '\r' ? 7 : -1;
  };
  EXPECT_EQ(files.open("/nonexistent/dir/file", &files, opened, failed), 42);
  const std::string path = ::testing::TempDir() + "vxal_platform_bytes.bin";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite("a\r\nb", 1, 4, f);
  std::fclose(f);
  EXPECT_EQ(files.open(path.c_str(), &files, opened, failed), 7);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace bw
