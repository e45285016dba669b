// POSIX implementation of the host file access (see host_file.h).
#include "platform/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bw::host {

namespace {

// Opens a path for reading only when it is a regular file. The open itself never waits: a FIFO
// with no writer, or a device, would otherwise hold the caller until someone else acts. -1 for
// anything else (missing, unreadable, a folder, a FIFO, a device, a socket).
int OpenRegularForReading(const std::string& path, struct stat* st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

uint8_t* ReadWholeFile(const std::string& path, int32_t* size) {
  if (size) *size = 0;
  struct stat st;
  int fd = OpenRegularForReading(path, &st);
  if (fd < 0) return nullptr;
  if (st.st_size > INT32_MAX - 1) {
    ::close(fd);
    return nullptr;
  }
  size_t want = static_cast<size_t>(st.st_size);
  auto* block = static_cast<uint8_t*>(std::malloc(want + 1));
  if (!block) {
    ::close(fd);
    return nullptr;
  }
  size_t got = 0;
  while (got < want) {
    ssize_t n = ::read(fd, block + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the file shrank under us: keep what was there
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  block[got] = 0;
  if (size) *size = static_cast<int32_t>(got);
  return block;
}

namespace {

// The mapping's length: the data plus the zero byte after it, rounded up to whole pages.
size_t MappedLength(int32_t size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (static_cast<size_t>(size) + 1 + page - 1) / page * page;
}

// The file cache holds a file in blocks of up to 2 MiB, each at a multiple of its own size in the
// file. A mapping whose start lies at a 2 MiB boundary of the address space puts every block at a
// matching boundary there: a read fault then enters the cached pages around it whole (at an
// arbitrary start, the blocks that straddle the stretch a fault enters were left out, 3-10% of
// a 56 MB file's pages, each then a fault of its own), and a whole 2 MiB block can be entered
// as one large page.
constexpr uintptr_t kFileBlockAlignment = uintptr_t{2} << 20;

// Zero-filled private pages of the given length, starting at a 2 MiB boundary; MAP_FAILED when
// the address space has no room.
void* MapAlignedZeroPages(size_t length) {
  const size_t span = length + kFileBlockAlignment;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return MAP_FAILED;
  const uintptr_t from = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t start = (from + kFileBlockAlignment - 1) & ~(kFileBlockAlignment - 1);
  // The slack on either side goes back; only the aligned pages stay mapped.
  if (start > from) munmap(raw, start - from);
  const uintptr_t end = start + length;
  if (from + span > end) munmap(reinterpret_cast<void*>(end), from + span - end);
  return reinterpret_cast<void*>(start);
}

}  // namespace

uint8_t* MapFileCopyOnWrite(const std::string& path, int32_t* size) {
  if (size) *size = 0;
  struct stat st;
  const int fd = OpenRegularForReading(path, &st);
  if (fd < 0) return nullptr;
  if (st.st_size > INT32_MAX - 1) {
    ::close(fd);
    return nullptr;
  }
  const int32_t n = static_cast<int32_t>(st.st_size);
  const size_t length = MappedLength(n);
  // Zero pages first, the file over their start: a file that ends exactly on a page boundary
  // still has its zero byte after it, in the anonymous page beyond.
  void* region = MapAlignedZeroPages(length);
  if (region == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  if (n > 0 &&
      mmap(region, static_cast<size_t>(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) ==
          MAP_FAILED) {
    munmap(region, length);
    ::close(fd);
    return nullptr;
  }
  ::close(fd);
  if (size) *size = n;
  return static_cast<uint8_t*>(region);
}

namespace {

// The stretch of a file mapping that one read fault enters from the file cache: the kernel maps
// the cached pages around the faulting one (its fault-around, 64 KiB unless the system was set
// otherwise), aligned to the stretch's size.
constexpr uintptr_t kFaultAroundBytes = uintptr_t{64} << 10;

}  // namespace

void MapInPages(const uint8_t* data, size_t length) {
  if (data == nullptr || length == 0) return;
  // One read a stretch, not the kernel's populate advice: that walks the range a page at a time
  // (about 0.2 us a page here, 2.6-3.3 ms for 56 MB), where a fault enters a whole stretch for
  // about what one page costs it (1.2-1.4 ms for the same 56 MB). A read never copies a page of
  // the private mapping, and a page a smaller fault-around leaves out is entered by its reader's
  // own first touch, as without the advice.
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t end = start + length;
  for (uintptr_t at = start; at < end; at = (at & ~(kFaultAroundBytes - 1)) + kFaultAroundBytes)
    static_cast<void>(*reinterpret_cast<const volatile uint8_t*>(at));
}

void DropReadPages(const uint8_t* data, size_t length) {
  if (data == nullptr || length == 0) return;
  // Only whole pages inside the range go: a page it shares at either end with other data stays.
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + length) & ~(page - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

void UnmapFile(uint8_t* data, int32_t size) {
  if (data != nullptr) munmap(data, MappedLength(size));
}

namespace {

// A write's temporary is "<target>.tmp-" and six letters or digits (mkostemp's), in the target's
// folder so that the rename never crosses file systems.
constexpr char kTemporaryMark[] = ".tmp-";
constexpr size_t kTemporaryLetters = 6;

bool IsTemporaryOf(const char* entry, const std::string& targetName) {
  const size_t base = targetName.size() + sizeof kTemporaryMark - 1;
  if (std::strlen(entry) != base + kTemporaryLetters) return false;
  if (targetName.compare(0, std::string::npos, entry, targetName.size()) != 0) return false;
  if (std::strncmp(entry + targetName.size(), kTemporaryMark, sizeof kTemporaryMark - 1) != 0)
    return false;
  for (size_t i = base; i < base + kTemporaryLetters; ++i) {
    const auto c = static_cast<unsigned char>(entry[i]);
    if (!std::isalnum(c)) return false;
  }
  return true;
}

// Removes the temporaries that earlier writes of the same target left when they were cut
// short. A writer holds an exclusive lock on its temporary from creation to rename; the lock
// goes when its process does, so a temporary that can be locked has no writer any more. One
// still locked belongs to a write in progress (another thread or process) and stays.
void RemoveStaleTemporaries(const std::string& folder, const std::string& targetName) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* e = readdir(dir))
    if (IsTemporaryOf(e->d_name, targetName)) stale.emplace_back(e->d_name);
  for (const std::string& name : stale) {
    // Never through a link: only a plain file of that name is ours to remove.
    int fd = openat(dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(dirfd(dir), name.c_str(), 0);
    ::close(fd);
  }
  closedir(dir);
}

// Creates and locks a new temporary for the target; -1 when none can be made. The lock is taken
// after creation, so a cleaner may remove the file in between: such a temporary has no links
// left once we hold the lock, and another is made.
int CreateLockedTemporary(const std::string& path, std::vector<char>& name) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const std::string tmpl = path + kTemporaryMark + std::string(kTemporaryLetters, 'X');
    name.assign(tmpl.begin(), tmpl.end());
    name.push_back(0);
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
  }
  return -1;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const std::string targetName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (targetName.empty()) return false;
  RemoveStaleTemporaries(folder, targetName);

  std::vector<char> name;
  int fd = CreateLockedTemporary(path, name);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size);
  // Files the game writes are plain user files: honour the umask rather than mkstemp's 0600.
  mode_t mask = umask(0);
  umask(mask);
  if (ok && fchmod(fd, 0666 & ~mask) != 0) ok = false;
  // The bytes reach the disk before the name points at them: a crash after the rename must not
  // leave an empty or partial file under the target's name.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (ok && ::rename(name.data(), path.c_str()) != 0) ok = false;
  if (!ok) ::unlink(name.data());
  ::close(fd);  // after the rename, so the lock covers the temporary for as long as it exists
  if (ok) {
    // The rename itself lasts once the folder is flushed too; a failure here loses nothing
    // that was there before, so it does not fail the write.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
  }
  return ok;
}

bool IsReadableFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return access(path.c_str(), R_OK) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsPlainFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeDirectory(const std::string& path, int* error) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (error) *error = errno;
  return false;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }
bool RenamePath(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

namespace {

bool RemoveEntryAt(int parentFd, const char* name);

// Removes every entry of the folder open as folderFd (taken over and closed), in name order.
// Everything below works relative to open folders, so a folder swapped for a link while we
// work is never entered: the open with O_NOFOLLOW fails instead.
bool EmptyFolder(int folderFd) {
  DIR* dir = fdopendir(folderFd);
  if (!dir) {
    ::close(folderFd);
    return false;
  }
  // The listing is read whole first: removing entries while reading it is unspecified.
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    names.emplace_back(e->d_name);
  }
  std::sort(names.begin(), names.end());
  bool ok = true;
  for (const std::string& name : names) {
    if (!RemoveEntryAt(dirfd(dir), name.c_str())) {
      ok = false;
      break;
    }
  }
  closedir(dir);
  return ok;
}

bool RemoveEntryAt(int parentFd, const char* name) {
  struct stat st;
  if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || !EmptyFolder(fd)) return false;
    return unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
  }
  // Files (read-only ones too: unlinking needs only the folder's write right), links (never
  // their targets) and anything else are unlinked as entries.
  return unlinkat(parentFd, name, 0) == 0;
}

}  // namespace

bool RemoveTree(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return false;
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) return ::unlink(folder.c_str()) == 0;
  if (!S_ISDIR(st.st_mode)) return false;
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || !EmptyFolder(fd)) return false;
  return ::rmdir(folder.c_str()) == 0;
}

int FileAttributes(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  int attrs = 0;
  // Read-only: this user may not write it, or it bears no write right for anyone, as the player
  // marks a file read-only; the superuser, who may write it anyway, sees the mark too.
  if (access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) attrs |= 1;
  size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
  std::string_view base = path;
  if (slash != std::string::npos) base = base.substr(slash + 1);
  if (!base.empty() && base[0] == '.' && base != "." && base != ".." && base != "./") attrs |= 2;
  if (S_ISDIR(st.st_mode)) attrs |= 16;
  if (S_ISREG(st.st_mode)) attrs |= 32;
  return attrs;
}

bool ListDirectory(const std::string& path, std::vector<DirEntry>& out) {
  DIR* dir = opendir(path.empty() ? "." : path.c_str());
  if (!dir) return false;
  std::string base = path;
  if (!base.empty() && base.back() != '/') base += '/';
  while (dirent* e = readdir(dir)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    bool isDir = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) isDir = IsDirectory(base + e->d_name);
    out.push_back({e->d_name, isDir});
  }
  closedir(dir);
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return true;
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return {};
  std::string dir = buf;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string CanonicalPath(const std::string& path) {
  // Walk back from the full path to the longest leading part that exists, resolve that with
  // realpath and put the missing tail back on.
  std::string head = path;
  std::string tail;
  while (!head.empty()) {
    char buf[PATH_MAX];
    if (realpath(head.c_str(), buf)) {
      std::string out = buf;
      if (!tail.empty()) {
        if (out.back() != '/') out += '/';
        out += tail;
      }
      return out;
    }
    while (!head.empty() && head.back() == '/') head.pop_back();
    size_t slash = head.rfind('/');
    std::string part = slash == std::string::npos ? head : head.substr(slash + 1);
    tail = tail.empty() ? part : part + "/" + tail;
    head = slash == std::string::npos ? std::string() : head.substr(0, slash + 1);
    if (head == "/") {
      return "/" + tail;
    }
  }
  return tail;
}

}  // namespace bw::host
