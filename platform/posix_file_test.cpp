#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <future>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host_file.h"
#include "tests/fixtures/platform/page_table_probe.h"

// Every fsync of this test program passes through here first, so a test can see which files and
// folders were flushed, and what stood on disk at that moment. The call itself goes on to the
// kernel unchanged.
namespace bw::posix_file_test {
struct FsyncSeen {
  std::string path;
  bool targetExisted;
};
bool g_watching = false;
std::string g_watchedTarget;
std::vector<FsyncSeen> g_fsyncs;
}  // namespace bw::posix_file_test

extern "C" int fsync(int fd) {
  namespace t = bw::posix_file_test;
  if (t::g_watching) {
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    struct stat st;
    t::g_fsyncs.push_back({n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(),
                           stat(t::g_watchedTarget.c_str(), &st) == 0});
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace bw::posix_file_test {
namespace {

class WholeFileWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bw_posix_file_XXXXXX";
    dir_ = mkdtemp(tmpl);
    dir_ += '/';
  }
  void TearDown() override {
    g_watching = false;
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)!system(cmd.c_str());
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names() const {
    std::vector<host::DirEntry> entries;
    host::ListDirectory(dir_, entries);
    std::vector<std::string> names;
    for (const host::DirEntry& e : entries) names.push_back(e.name);
    return names;
  }
  std::string dir_;
};

// The data reaches the disk before the new name points at it, and the new name itself is made
// lasting by flushing the folder afterwards.
TEST_F(WholeFileWrites, TheTemporaryIsFlushedBeforeTheRenameAndTheFolderAfter) {
  const std::string target = dir_ + "slot.sav";
  g_watchedTarget = target;
  g_fsyncs.clear();
  g_watching = true;
  ASSERT_TRUE(host::WriteFileAtomic(target, "state", 5));
  g_watching = false;
  EXPECT_EQ(Get(target), "state");
  ASSERT_EQ(g_fsyncs.size(), 2u);
  EXPECT_EQ(g_fsyncs[0].path.rfind(target + ".", 0), 0u) << g_fsyncs[0].path;
  EXPECT_FALSE(g_fsyncs[0].targetExisted);
  EXPECT_EQ(g_fsyncs[1].path + "/", dir_);
  EXPECT_TRUE(g_fsyncs[1].targetExisted);
}

// A write that was cut short (the program killed between creating its temporary and renaming
// it) leaves a temporary behind; the next write of the same target clears it away. Temporaries
// of other targets, names that only look alike, and a temporary whose writer is still at work
// (it holds a lock on it) are left alone.
TEST_F(WholeFileWrites, TemporariesOfInterruptedWritesAreClearedByTheNextWrite) {
  ASSERT_TRUE(host::WriteFileAtomic(dir_ + "slot.sav", "old", 3));
  const std::string stale = dir_ + "slot.sav.tmp-Ab3xYz";
  const std::string busy = dir_ + "slot.sav.tmp-Busy01";
  Put(stale, "half");
  Put(busy, "writing");
  Put(dir_ + "other.sav.tmp-Ab3xYz", "other target");
  Put(dir_ + "slot.sav.tmp-notes.txt", "not a temporary");
  Put(dir_ + "slot.sav.tmp-short", "not a temporary");
  ASSERT_EQ(symlink((dir_ + "other.sav.tmp-Ab3xYz").c_str(), (dir_ + "slot.sav.tmp-Link01").c_str()), 0);
  const int busyFd = open(busy.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(busyFd, 0);
  ASSERT_EQ(flock(busyFd, LOCK_EX | LOCK_NB), 0);

  ASSERT_TRUE(host::WriteFileAtomic(dir_ + "slot.sav", "new", 3));
  EXPECT_EQ(Get(dir_ + "slot.sav"), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"other.sav.tmp-Ab3xYz", "slot.sav",
                                                "slot.sav.tmp-Busy01", "slot.sav.tmp-Link01",
                                                "slot.sav.tmp-notes.txt", "slot.sav.tmp-short"}));
  EXPECT_EQ(Get(dir_ + "other.sav.tmp-Ab3xYz"), "other target");  // not reached through the link
  close(busyFd);
  // Once its writer is gone, the next write clears that one too.
  ASSERT_TRUE(host::WriteFileAtomic(dir_ + "slot.sav", "newer", 5));
  EXPECT_EQ(Get(busy), "<missing>");
}

}  // namespace
}  // namespace bw::posix_file_test

namespace bw::posix_file_test {
namespace {

// `length` bytes that differ from their neighbours, repeating every `period`: a page read from the
// wrong place shows.
std::string Patterned(size_t length, int period) {
  std::string bytes(length, 'x');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + i % period);
  return bytes;
}

// A mapped file reads as the file with a zero byte after it (also when it ends on a page
// boundary), writes through the mapping never reach the file, and what is not a regular file is
// refused.
TEST_F(WholeFileWrites, MappedFilesAreCopiesOnWriteWithAZeroByteAfter) {
  const int32_t page = static_cast<int32_t>(sysconf(_SC_PAGESIZE));
  for (const int32_t length : {1, 100, page, 3 * page, 3 * page + 7}) {
    std::string bytes(static_cast<size_t>(length), 'x');
    bytes[0] = 'a';
    bytes[static_cast<size_t>(length) - 1] = 'z';
    const std::string path = dir_ + "mapped" + std::to_string(length);
    Put(path, bytes);
    int32_t size = -1;
    uint8_t* data = host::MapFileCopyOnWrite(path, &size);
    ASSERT_NE(data, nullptr) << length;
    EXPECT_EQ(size, length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)), bytes);
    EXPECT_EQ(data[size], 0) << length;
    // Entering a range's pages ahead, from inside a page to past the file's end, changes nothing
    // of what the mapping reads or of a write's copy.
    host::MapInPages(data + 1, static_cast<size_t>(size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)), bytes);
    data[0] = 'Q';
    data[size - 1] = 'Q';
    EXPECT_EQ(data[0], 'Q');
    host::UnmapFile(data, size);
    EXPECT_EQ(Get(path), bytes) << "the file is untouched";
  }
  int32_t size = -1;
  EXPECT_EQ(host::MapFileCopyOnWrite(dir_, &size), nullptr) << "a folder";
  EXPECT_EQ(host::MapFileCopyOnWrite(dir_ + "absent", &size), nullptr);
  EXPECT_EQ(size, 0);
}

// Entering a range's pages ahead enters every page of it, the partial ones at both ends too, where
// the system enters the cached pages around a read fault (its usual setting); what the mapping
// reads stays the same.
TEST_F(WholeFileWrites, PagesEnteredAheadCoverTheWholeRange) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t pages = 70;  // several 64 KiB stretches
  const std::string bytes = Patterned(pages * page, 19);
  const std::string path = dir_ + "entered";
  Put(path, bytes);
  {
    int32_t size = -1;
    uint8_t* probe = host::MapFileCopyOnWrite(path, &size);
    ASSERT_NE(probe, nullptr);
    static_cast<void>(*reinterpret_cast<const volatile uint8_t*>(probe));
    const bool aroundFault = testing_pages::PageEntered(probe + page);
    host::UnmapFile(probe, size);
    if (!aroundFault) GTEST_SKIP() << "this system enters one page a fault";
  }
  struct Range {
    size_t from, length;
  };
  for (const Range r : {Range{page / 2 + 3, 64 * page - 7}, Range{0, pages * page}, Range{5 * page - 1, 2},
                        Range{pages * page - 1, 1}}) {
    int32_t size = -1;
    uint8_t* data = host::MapFileCopyOnWrite(path, &size);
    ASSERT_NE(data, nullptr);
    host::MapInPages(data + r.from, r.length);
    for (size_t p = r.from / page; p <= (r.from + r.length - 1) / page; ++p)
      EXPECT_TRUE(testing_pages::PageEntered(data + p * page)) << "page " << p << " of [" << r.from << ", +" << r.length << ")";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)), bytes);
    host::UnmapFile(data, size);
  }
}

// Letting go of a read range's pages takes the whole pages inside it out of the page table and
// keeps the pages it shares with what lies outside it (a patch there stays); every byte then
// reads as before.
TEST_F(WholeFileWrites, DroppedReadPagesLeaveWhatTheMappingReads) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const std::string bytes = Patterned(5 * page + 9, 23);
  const std::string path = dir_ + "dropped";
  Put(path, bytes);
  int32_t size = -1;
  uint8_t* data = host::MapFileCopyOnWrite(path, &size);
  ASSERT_NE(data, nullptr);
  std::string patched = bytes;
  patched[3] = data[3] = 'P';                          // first page, shared with the range's start
  patched[4 * page + 5] = data[4 * page + 5] = 'P';    // fifth page, shared with the range's end
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)), patched);  // every page read
  host::DropReadPages(data + 10, 4 * page);  // from inside the first page to inside the fifth
  EXPECT_TRUE(testing_pages::PageEntered(data)) << "the first page is shared with bytes before the range";
  for (size_t p = 1; p < 4; ++p) EXPECT_FALSE(testing_pages::PageEntered(data + p * page)) << "page " << p;
  EXPECT_TRUE(testing_pages::PageEntered(data + 4 * page)) << "the fifth page is shared with bytes after the range";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)), patched);
  host::DropReadPages(nullptr, page);
  host::DropReadPages(data + 1, page - 2);  // inside one page: nothing whole to let go
  EXPECT_EQ(data[3], 'P');
  host::UnmapFile(data, size);
}

}  // namespace
}  // namespace bw::posix_file_test

namespace bw::posix_file_test {
namespace {

// The whole-file readers take regular files only, and anything else is refused at once: a FIFO
// without a writer (or a device) would otherwise hold the reader, and the start-up with it, until
// another process acts. Each read runs on a thread of its own; should it hang, the test fails
// and then opens the FIFO's other end so that the thread can end.
TEST_F(WholeFileWrites, AFifoOrADeviceIsRefusedWithoutWaiting) {
  const std::string fifo = dir_ + "options.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  using Reader = uint8_t* (*)(const std::string&, int32_t*);
  const struct {
    const char* what;
    Reader read;
  } kReaders[] = {{"ReadWholeFile", &host::ReadWholeFile}, {"MapFileCopyOnWrite", &host::MapFileCopyOnWrite}};
  for (const auto& reader : kReaders) {
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
      int32_t size = -1;
      std::future<uint8_t*> read = std::async(std::launch::async, [&] { return reader.read(path, &size); });
      if (read.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        ADD_FAILURE() << reader.what << " waits on " << path;
        const int unblock = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        read.wait();
        if (unblock >= 0) close(unblock);
      }
      EXPECT_EQ(read.get(), nullptr) << reader.what << " " << path;
      EXPECT_EQ(size, 0) << reader.what << " " << path;
    }
  }
}

// A file the player marked read-only (no write right for anyone) reads as read-only for every
// user, the superuser included, who could write it anyway; a writable one does not.
TEST_F(WholeFileWrites, AFileWithoutWriteRightsIsReadOnlyForEveryUser) {
  const std::string file = dir_ + "Users";
  Put(file, "x");
  const struct {
    mode_t mode;
    bool readOnly;
  } cases[] = {{0644, false}, {0600, false}, {0444, true}, {0400, true}, {0000, true}};
  for (const auto& c : cases) {
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    EXPECT_EQ((host::FileAttributes(file) & 1) != 0, c.readOnly) << std::oct << c.mode;
    EXPECT_EQ(host::FileAttributes(file) & 32, 32) << std::oct << c.mode;
  }
}

}  // namespace
}  // namespace bw::posix_file_test
