/*
 * Exercises the zip built-ins through the script call path, against real files in the fixture's
 * game and save folders. Archives for extraction are built in memory with libzip, and saved
 * archives are read back with libzip, so both directions are checked independently of the
 * built-ins. The asynchronous tests start a request, then pump it with DriveUntil, which swaps the
 * callbacks of pending records so that every save/load event lands in g_zipEvents. The tests
 * compare that list's length, ids and statuses with the ids the calls returned. The list is
 * global, so SetUp empties it before each test.
 */
#include "runner/async/zip_builtins.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runner/async/async_buffer_io.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/async/async_map_test_support.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/io/job_manager.h"
#include "runner/io/platform_support.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

// The two values a test needs from one save/load event, copied out of the event's map when its
// callback runs.
struct ZipEvent {
  double id, status;
};
std::vector<ZipEvent> g_zipEvents;

// Stands in for AsyncEventInfo_Process and calls it first, because that call fills the map behind
// asyncLoad that the id and status are read from. The returned subtype is passed on unchanged, so
// the request pass treats the record as usual.
int32_t RecordPosted(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad) {
  int32_t subtype = AsyncEventInfo_Process(record, userData, asyncLoad);
  // The starting status -99 is neither 0 nor -1, the two outcomes the tests expect.
  ZipEvent e{-1, -99};
  testing_io::MapNumber(*asyncLoad, "id", &e.id);
  testing_io::MapNumber(*asyncLoad, "status", &e.status);
  if (subtype == 72) g_zipEvents.push_back(e);
  return subtype;
}

// Events posted from inside a pass are processed in that same pass, so every record's own
// callback is wrapped to switch newly posted events to the recording callback first.
std::unordered_map<HTTP_REQ_CONTEXT*, AsyncProcessCallback> g_zipWrapped;

// Switches only records that still carry the plain event callback. A record already switched no
// longer matches, so this can run any number of times over the same list.
void InterceptPosted() {
  for (HTTP_REQ_CONTEXT* r = AsyncRequestList; r; r = r->m_pNext)
    if (r->m_Process == AsyncEventInfo_Process) r->m_Process = RecordPosted;
}

// Runs a record's own callback, which DriveUntil saved in g_zipWrapped. The entry is removed
// before the call, so the map holds only records whose callback has yet to run.
int32_t WrappedProcess(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad) {
  AsyncProcessCallback original = g_zipWrapped[record];
  g_zipWrapped.erase(record);
  int32_t subtype = original ? original(record, userData, asyncLoad) : 0;
  InterceptPosted();
  return subtype;
}

// Zip bytes made with libzip for the fixtures.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t err;
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  // Opening the archive hands the source to libzip, which gives up its reference in zip_close.
  // This extra reference keeps the finished bytes readable afterwards and is dropped by
  // zip_source_free.
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
  for (const auto& [name, data] : entries) {
    // libzip reads entry data only in zip_close and, with the last argument 1, frees it itself, so
    // each entry needs its own malloc block. The added byte keeps the size above zero for an empty
    // entry.
    char* copy = static_cast<char*>(malloc(data.size() + 1));
    memcpy(copy, data.data(), data.size());
    zip_file_add(z, name.c_str(), zip_source_buffer(z, copy, data.size(), 1), 0);
  }
  zip_close(z);
  zip_source_open(src);
  // The position at the end of the source is the archive's size, which sizes the string before the
  // second seek goes back to read it.
  zip_source_seek(src, 0, SEEK_END);
  std::string out(static_cast<size_t>(zip_source_tell(src)), '\0');
  zip_source_seek(src, 0, SEEK_SET);
  zip_source_read(src, out.data(), out.size());
  zip_source_close(src);
  zip_source_free(src);
  return out;
}

// The entries of a zip file on disk, name -> contents; empty when it does not open.
std::vector<std::pair<std::string, std::string>> Unzip(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!z) return out;
  // Entries are returned in archive order, so a test can compare them by index with the order they
  // were added in.
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    std::string data(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    out.emplace_back(st.name, data);
  }
  zip_close(z);
  return out;
}

// Adds a job manager and a pump for asynchronous requests to the game and save folders of the base
// fixture.
class ZipBuiltins : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    g_zipEvents.clear();
    Platform_InitClock();
    // The manager is created by the first test that finds none and is then kept, so later tests in
    // the process share it.
    if (!g_pJobManager) {
      g_pJobManager = new JobManager;
      g_pJobManager->Init(4);
    }
  }
  // Runs asynchronous passes and main-thread jobs until the predicate holds (bounded).
  void DriveUntil(const std::function<bool()>& done) {
    // At 1 ms of sleep per round this gives up after roughly five seconds or more and reports
    // nothing, so callers must assert the event count themselves afterwards.
    for (int i = 0; i < 5000 && !done(); ++i) {
      InterceptPosted();
      for (HTTP_REQ_CONTEXT* r = AsyncRequestList; r; r = r->m_pNext) {
        // Wrapping a wrapped record again would save WrappedProcess as its own original and lose
        // the real callback.
        if (r->m_Process == RecordPosted || r->m_Process == WrappedProcess) continue;
        g_zipWrapped[r] = r->m_Process;
        r->m_Process = WrappedProcess;
      }
      Async_ProcessRequests();
      g_pJobManager->RunMainThreadJobs(100000);
      // Gives the worker threads time to finish their jobs between passes.
      usleep(1000);
    }
  }
};

// The expected result 3 counts the entry named ../up.txt too, yet no up.txt may appear beside
// folder F. A missing archive, or a target folder outside the save area, gives 0.
TEST_F(ZipBuiltins, UnzipIntoTheSaveArea) {
  Write(game_ + "pack.zip", ZipOf({{"a.txt", "A"}, {"sub/b.txt", "B"}, {"../up.txt", "x"}}));
  testing::internal::CaptureStderr();
  EXPECT_EQ(Call(zip_unzip, {Str("pack.zip"), Str("F")}).real(), 3);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(save_ + "F/a.txt"), "A");
  EXPECT_EQ(Read(save_ + "F/sub/b.txt"), "B");
  EXPECT_EQ(Read(save_ + "up.txt"), "<missing>");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Call(zip_unzip, {Str("none.zip"), Str("F")}).real(), 0);
  EXPECT_EQ(Call(zip_unzip, {Str("pack.zip"), Str("../../outside")}).real(), 0);
  testing::internal::GetCapturedStderr();
}

// Covers one success and two failures at different steps: bad.zip exists but cannot be read as an
// archive, while missing.zip has no file to load. Each must add exactly one event, so the list
// grows from 1 to 2 to 3.
TEST_F(ZipBuiltins, UnzipAsynchronously) {
  Write(game_ + "pack.zip", ZipOf({{"a.txt", "A"}, {"sub/b.txt", std::string(3000, 'b')}}));
  double id = Call(zip_unzip_async, {Str("pack.zip"), Str("G")}).real();
  ASSERT_GE(id, 0);
  DriveUntil([] { return !g_zipEvents.empty(); });
  ASSERT_EQ(g_zipEvents.size(), 1u);
  EXPECT_EQ(g_zipEvents[0].id, id);
  EXPECT_EQ(g_zipEvents[0].status, 0);
  EXPECT_EQ(Read(save_ + "G/a.txt"), "A");
  EXPECT_EQ(Read(save_ + "G/sub/b.txt"), std::string(3000, 'b'));

  testing::internal::CaptureStderr();
  Write(game_ + "bad.zip", "PK\x03\x04 not really a zip");
  id = Call(zip_unzip_async, {Str("bad.zip"), Str("H")}).real();
  DriveUntil([] { return g_zipEvents.size() == 2; });
  ASSERT_EQ(g_zipEvents.size(), 2u);
  EXPECT_EQ(g_zipEvents[1].id, id);
  EXPECT_EQ(g_zipEvents[1].status, -1);
  id = Call(zip_unzip_async, {Str("missing.zip"), Str("H")}).real();
  DriveUntil([] { return g_zipEvents.size() == 3; });
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(g_zipEvents.size(), 3u);
  EXPECT_EQ(g_zipEvents[2].status, -1);

  Call(Async_Builtin_buffer_async_group_begin, {Str("grp")});
  EXPECT_EQ(Call(zip_unzip_async, {Str("pack.zip"), Str("G")}).error,
            "zip_unzip_async() not supported within buffer_async_group_begin()/"
            "buffer_async_group_end() block");
  // Ends the group opened above, which would otherwise stay open for the tests that follow.
  Async_GroupReset();
}

// Follows one archive object through its life: creation with a bad level, argument errors, a
// successful save, and a failing save of the same object.
TEST_F(ZipBuiltins, CreateAddAndSave) {
  Write(game_ + "src/one.txt", "first file");
  Write(save_ + "two.txt", std::string(10000, 'z'));
  testing::internal::CaptureStderr();
  // Level 12 is out of range, which only warns: the object is still made, with level 0.
  RValue zip = Call(zip_create, {Num(12)}).value;
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "compression level must be between 0 and 9 but specified value was 12"),
            std::string::npos);
  ASSERT_EQ(zip.Kind(), KIND_OBJECT);
  EXPECT_EQ(static_cast<VxZipFile*>(zip.obj)->level, 0);

  EXPECT_EQ(Call(zip_save, {zip, Str("out.zip")}).real(), -1);  // no entries: no event
  EXPECT_EQ(Call(zip_add_file, {zip, Str("a")}).error,
            "zip_add_file() - wrong number of arguments passed to function");
  EXPECT_EQ(Call(zip_add_file, {Num(1), Str("a"), Str("b")}).error,
            "zip_add_file() - first argument should be zip file object");
  EXPECT_EQ(Call(zip_add_file, {zip, Num(1), Str("b")}).error,
            "zip_add_file() - second argument should be path to destination location in zip file");
  EXPECT_EQ(Call(zip_add_file, {zip, Str("a"), Num(2)}).error,
            "zip_add_file() - third argument should be path to source file");
  EXPECT_EQ(Call(zip_save, {zip}).error, "zip_save() - wrong number of arguments passed to function");

  // One source lies in the game folder and the other in the save folder, so both places must be
  // searched. The second call also passes the optional fourth argument.
  EXPECT_EQ(Call(zip_add_file, {zip, Str("docs/one.txt"), Str("src/one.txt")}).real(), 0);
  EXPECT_EQ(Call(zip_add_file, {zip, Str("two.txt"), Str("two.txt"), Num(7)}).real(), 0);
  double id = Call(zip_save, {zip, Str("out/archive.zip")}).real();
  ASSERT_GE(id, 0);
  // No request pass has run since zip_save returned, so the object still counts as being saved and
  // must refuse both new entries and a second save.
  EXPECT_EQ(Call(zip_add_file, {zip, Str("x"), Str("y")}).error,
            "zip_add_file() - can't add new file as specified zip file is currently being saved");
  EXPECT_EQ(Call(zip_save, {zip, Str("again.zip")}).error,
            "zip_save() - can't trigger save as a save of the specified zip file is currently in "
            "progress");
  DriveUntil([] { return !g_zipEvents.empty(); });
  // A count of one also shows that the earlier save without entries posted nothing.
  ASSERT_EQ(g_zipEvents.size(), 1u);
  EXPECT_EQ(g_zipEvents[0].id, id);
  EXPECT_EQ(g_zipEvents[0].status, 0);
  auto entries = Unzip(save_ + "out/archive.zip");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"docs/one.txt", "first file"}));
  EXPECT_EQ(entries[1].second, std::string(10000, 'z'));

  // A second save rebuilds from the current files; a missing source fails the whole save.
  Call(zip_add_file, {zip, Str("gone.txt"), Str("no_such_file.txt")});
  testing::internal::CaptureStderr();
  // The object keeps its entries after a save, so this one has three: the two good files and the
  // missing one.
  id = Call(zip_save, {zip, Str("out/second.zip")}).real();
  DriveUntil([] { return g_zipEvents.size() == 2; });
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Couldn't load file: no_such_file.txt"),
            std::string::npos);
  ASSERT_EQ(g_zipEvents.size(), 2u);
  EXPECT_EQ(g_zipEvents[1].id, id);
  EXPECT_EQ(g_zipEvents[1].status, -1);
  EXPECT_EQ(Read(save_ + "out/second.zip"), "<missing>");
  // The flag must be cleared on failure as well, or the object would refuse every later add and
  // save.
  EXPECT_FALSE(static_cast<VxZipFile*>(zip.obj)->saving);
}

}  // namespace
}  // namespace bw
