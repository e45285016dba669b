/*
 * Exercises asynchronous buffer saves and loads through the script-level built-ins, using real
 * files in the fixture's folders. A test queues work with Call, runs Pass to carry it out, then
 * checks the recorded events, the files on disk and the use counts of the buffers. Pass puts
 * RecordingFinish in place of the normal finish callback, so each event is noted while its map
 * still exists. The open group and the event list outlive a single test, so the fixture resets
 * both.
 */
#include "runner/async/async_buffer_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/async/async_map_test_support.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

// Values copied out of the event's map, because the pass destroys that map before a test can look
// at it.
struct SeenEvent {
  int32_t subtype;
  double id, status;
};
std::vector<SeenEvent> g_asyncBufferEvents;

// The real finish callback has to run first, since it stores the map index in *asyncLoad that the
// lookups below read. Its subtype is returned unchanged, so the pass raises the same event as it
// would without the recording.
int32_t RecordingFinish(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad) {
  int32_t subtype = AsyncSaveLoad_Finish(record, userData, asyncLoad);
  SeenEvent e{subtype, -1, -1};
  testing_io::MapNumber(*asyncLoad, "id", &e.id);
  testing_io::MapNumber(*asyncLoad, "status", &e.status);
  g_asyncBufferEvents.push_back(e);
  return subtype;
}

class AsyncBufferIo : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    g_asyncBufferEvents.clear();
    // A group still open from an earlier test would make the next buffer_async_group_begin fail
    // with "only one buffer group at a time".
    Async_GroupReset();
  }
  void TearDown() override {
    // The group is closed before the last pass, and that pass runs while the folders still exist,
    // so saves and loads left queued can end normally.
    Async_GroupReset();
    Pass();
    GameFolders::TearDown();
  }
  // One asynchronous pass, with every pending record's event recorded.
  void Pass() {
    // The swap must come before Async_ProcessRequests, which deletes finished records. Records
    // with another callback are left as they are.
    for (HTTP_REQ_CONTEXT* r = AsyncRequestList; r; r = r->m_pNext)
      if (r->m_Process == AsyncSaveLoad_Finish) r->m_Process = RecordingFinish;
    Async_ProcessRequests();
  }
  // The caller owns the buffer and has to free or delete it. An empty string asks for a buffer of
  // size 0.
  int32_t MakeBuffer(const std::string& bytes) {
    int32_t b = Buffer_Create(static_cast<int32_t>(bytes.size()), buffer_grow, 1);
    Buffer_WriteBytes(b, bytes.data(), static_cast<int32_t>(bytes.size()));
    return b;
  }
};

TEST_F(AsyncBufferIo, SingleSaveAndLoadRoundTrip) {
  int32_t b = MakeBuffer("hello world");
  // Offset 6 with count -1 saves the rest of the 11 bytes: 11 - 6 = 5, which is "world".
  double id = Call(Async_Builtin_buffer_save_async, {Num(b), Str("slot.sav"), Num(6), Num(-1)}).real();
  ASSERT_GE(id, 0);
  Buffer_Get(b)->m_pData[6] = 'W';  // the save took its own copy
  Pass();
  ASSERT_EQ(g_asyncBufferEvents.size(), 1u);
  EXPECT_EQ(g_asyncBufferEvents[0].subtype, 72);
  EXPECT_EQ(g_asyncBufferEvents[0].id, id);
  EXPECT_EQ(g_asyncBufferEvents[0].status, 1);
  // Without an open group the file lands in the folder "default".
  EXPECT_EQ(Read(save_ + "default/slot.sav"), "world");

  int32_t into = MakeBuffer("..");
  // For a load the third argument is the destination offset. The five bytes go to 2..6 behind the
  // two dots, so the 2-byte buffer has to grow to hold 7.
  id = Call(Async_Builtin_buffer_load_async, {Num(into), Str("slot.sav"), Num(2), Num(-1)}).real();
  EXPECT_EQ(Io_BufferDeleteUnlessInUse(into), 1);  // in use until the event
  Pass();
  EXPECT_EQ(g_asyncBufferEvents.back().status, 1);
  IBuffer* loaded = Buffer_Get(into);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(loaded->m_pData), 7), "..world");
  EXPECT_EQ(loaded->m_UserCount, 0);

  // A file that cannot be found still ends in an event; only its status, 0, tells the script.
  Call(Async_Builtin_buffer_load_async, {Num(into), Str("missing.sav"), Num(0), Num(-1)});
  Pass();
  EXPECT_EQ(g_asyncBufferEvents.back().status, 0);
  Buffer_Free(b);
  Buffer_Free(into);
}

TEST_F(AsyncBufferIo, GroupsCollectSavesIntoOneRequest) {
  int32_t a = MakeBuffer("A"), b = MakeBuffer("B");
  Call(Async_Builtin_buffer_async_group_begin, {Str("slot1")});
  // Inside a group the call returns -1, because the request and its id come into being at
  // buffer_async_group_end.
  EXPECT_EQ(Call(Async_Builtin_buffer_save_async, {Num(a), Str("a.dat"), Num(0), Num(-1)}).real(), -1);
  EXPECT_EQ(Call(Async_Builtin_buffer_save_async, {Num(b), Str("b.dat"), Num(0), Num(-1)}).real(), -1);
  // A load into the same open group is refused and takes no use of its buffer.
  EXPECT_EQ(Call(Async_Builtin_buffer_load_async, {Num(a), Str("x"), Num(0), Num(-1)}).error,
            "mixing async save and loads in the same group");
  EXPECT_EQ(Buffer_Get(a)->m_UserCount, 0);
  double id = Call(Async_Builtin_buffer_async_group_end, {}).real();
  EXPECT_GE(id, 0);
  Pass();
  // Two files, but one record and therefore one event.
  ASSERT_EQ(g_asyncBufferEvents.size(), 1u);
  EXPECT_EQ(g_asyncBufferEvents[0].status, 1);
  EXPECT_EQ(Read(save_ + "slot1/a.dat"), "A");
  EXPECT_EQ(Read(save_ + "slot1/b.dat"), "B");
  EXPECT_FALSE(AsyncBufferGroup_IsOpen());
  Buffer_Free(a);
  Buffer_Free(b);
}

// The order of the calls matters: a refused name leaves no group open, while ending an empty group
// fails and keeps it open. The buffer index is then checked inside that still open group, which
// TearDown closes.
TEST_F(AsyncBufferIo, GroupErrors) {
  EXPECT_EQ(Call(Async_Builtin_buffer_async_group_end, {}).error, "no matching buffer_group_begin");
  EXPECT_EQ(Call(Async_Builtin_buffer_async_group_begin, {Str("has space")}).error,
            "Group name should not contain whitespace or slash characters.");
  EXPECT_EQ(Call(Async_Builtin_buffer_async_group_begin, {Str("a/b")}).error,
            "Group name should not contain whitespace or slash characters.");
  EXPECT_FALSE(AsyncBufferGroup_IsOpen());
  Call(Async_Builtin_buffer_async_group_begin, {Str("g")});
  EXPECT_EQ(Call(Async_Builtin_buffer_async_group_begin, {Str("h")}).error,
            "only one buffer group at a time");
  EXPECT_EQ(Call(Async_Builtin_buffer_async_group_end, {}).error, "no content in group to save");
  EXPECT_TRUE(AsyncBufferGroup_IsOpen());
  EXPECT_EQ(Call(Async_Builtin_buffer_save_async, {Num(9999), Str("x"), Num(0), Num(1)}).error,
            "Illegal Buffer Index 9999");
}

TEST_F(AsyncBufferIo, LoadGroupsMayNotMixBundleAndSaveFiles) {
  // The bundle file exists with and without the group folder, so the result does not hang on which
  // of the two paths a bundle lookup uses.
  Write(game_ + "g/in_bundle.dat", "b");
  Write(game_ + "in_bundle.dat", "b");
  Write(save_ + "g/in_save.dat", "s");
  int32_t a = MakeBuffer(""), b = MakeBuffer("");
  Call(Async_Builtin_buffer_async_group_begin, {Str("g")});
  Call(Async_Builtin_buffer_load_async, {Num(a), Str("in_bundle.dat"), Num(0), Num(-1)});
  Call(Async_Builtin_buffer_load_async, {Num(b), Str("in_save.dat"), Num(0), Num(-1)});
  testing::internal::CaptureStderr();
  auto r = Call(Async_Builtin_buffer_async_group_end, {});
  std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.error, "Do not mix buffer loads from bundle and savedata in one group.");
  EXPECT_NE(console.find("LOAD: numFiles 2, numBundleFiles 1"), std::string::npos);
  // A result of 0 means the buffer was deleted, so the failed group end has given back the use
  // each load had taken. No Buffer_Free is needed afterwards.
  EXPECT_EQ(Io_BufferDeleteUnlessInUse(a), 0);
  EXPECT_EQ(Io_BufferDeleteUnlessInUse(b), 0);
}

TEST_F(AsyncBufferIo, OptionsAndAllowedFolders) {
  EXPECT_EQ(Call(Async_Builtin_buffer_async_group_option, {Str("subtitle"), Str("s")}).real(), 1);
  // The result is no success flag: this option returns 0 and "subtitle" returns 1, yet both values
  // are stored.
  EXPECT_EQ(Call(Async_Builtin_buffer_async_group_option, {Str("accountindex"), Num(3)}).real(), 0);
  EXPECT_EQ(Async_GroupOptions().accountIndex, 3);
  EXPECT_EQ(Async_GroupOptions().subtitle, "s");
  // This option shows up in AllowedWritePaths instead of AsyncGroupOptions: a file below the given
  // folder then matches.
  Call(Async_Builtin_buffer_async_group_option, {Str("temprloc"), Str(outside_.c_str())});
  EXPECT_TRUE(PathList_Matches(AllowedWritePaths, (outside_ + "x").c_str()));
  testing::internal::CaptureStderr();
  Call(Async_Builtin_buffer_async_group_option, {Str("bogus"), Num(1)});
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "unknown option bogus passed to F_BUFFER_Async_Group_Option"),
            std::string::npos);
}

}  // namespace
}  // namespace bw
