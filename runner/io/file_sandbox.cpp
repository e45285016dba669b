// The file sandbox: folders, allowed-path lists, the two resolvers and whole-file access.
#include "runner/io/file_sandbox.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/host_file.h"
#include "runner/io/job_manager.h"
#include "runner/io/save_folder_name.h"
#include "runner/io/folder_paths.h"
#include "runner/value/memory/runtime_hooks.h"

// Maps each file name to an absolute path in the game's bundle or the per-user save area, then
// reads, writes, tests or deletes the file there. Io_FileSandboxSetGame fills the shared Folders
// record, which the two resolvers consult together with the allowed-path lists, so it must run
// before names are resolved. A name is made absolute on its text, matched against the working,
// launch and area folders, moved under its area, and then checked for symbolic links. The LoadSave
// functions pass the result to the host file layer and treat an empty path as a refusal.
PathList AllowedReadPaths{nullptr};
PathList AllowedWritePaths{nullptr};

namespace bw {
namespace {

struct Folders {
  std::string bundle;
  std::string launch;
  std::string save;
  bool sandboxOn = true;
};

Folders& TheFolders() {
  static Folders folders;
  return folders;
}

// Decodes one UTF-8 code point; malformed bytes count as themselves so compares stay total.
uint32_t NextCodePoint(const char*& p) {
  auto c = static_cast<unsigned char>(*p++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t cp = c & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    auto n = static_cast<unsigned char>(*p);
    // The terminating NUL is not a continuation byte, so a sequence cut off by the end of the
    // string stops here and p never passes the NUL.
    if ((n & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (n & 0x3F);
    ++p;
  }
  return cp;
}

uint32_t LowerCodePoint(uint32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // 0xD7 is the multiplication sign; adding 32 would make it equal to the division sign at 0xF7.
  // Letters beyond Latin-1 are left alone, so they compare with case.
  if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 32;  // Latin-1 capitals
  return cp;
}

bool ExactEntryMatches(const std::string& entry, const char* path) {
  const char* a = entry.c_str();
  const char* b = path;
  while (*a && *b) {
    if (LowerCodePoint(NextCodePoint(a)) != LowerCodePoint(NextCodePoint(b))) return false;
  }
  // Both texts must end together; otherwise a path would match an entry that is merely its
  // beginning.
  return *a == 0 && *b == 0;
}

// Unlike the exact match, this one respects case. It does not stop at a folder boundary: the entry
// "/data/a" also covers "/data/ab", so an entry for one folder has to end in '/'.
bool PrefixEntryMatches(const std::string& entry, const char* path) {
  // Byte equality over the entry's bytes is code-point equality over its code points.
  return std::strncmp(entry.c_str(), path, entry.size()) == 0;
}

// True when path lies in folder (which ends in '/'), or is the folder itself without its final
// separator; *rest gets what follows the folder.
bool InFolder(const std::string& path, const std::string& folder, std::string* rest) {
  // An unset folder must contain nothing; without this test the zero-length comparison below would
  // succeed for every path.
  if (folder.empty()) return false;
  if (path.compare(0, folder.size(), folder) == 0) {
    if (rest) *rest = path.substr(folder.size());
    return true;
  }
  // Covers "/a/b" against the folder "/a/b/": one character shorter and otherwise equal.
  if (path.size() + 1 == folder.size() && folder.compare(0, path.size(), path) == 0) {
    if (rest) rest->clear();
    return true;
  }
  return false;
}

// With the sandbox on, a path mapped into an area must not leave it through a symbolic link.
// The path is resolved afresh each time; each area's own real place is kept from its first
// resolution on this thread (the two areas, the save folder and the game's, take one entry each),
// so a link put in an area's place later only narrows what is let through.
bool StaysInside(const std::string& path, const std::string& folder) {
  struct Kept {
    std::string folder, real;
  };
  // One cache per thread, so no lock is needed. After a game change the new folders find no
  // matching entry and take over the slots in turn.
  thread_local Kept kept[2];
  thread_local int next = 0;
  const Kept* area = nullptr;
  for (const Kept& k : kept)
    if (!k.real.empty() && k.folder == folder) area = &k;
  if (area == nullptr) {
    std::string real = host::CanonicalPath(folder);
    // InFolder needs the final separator, or "/u/save" would also accept "/u/save2/x".
    if (real.empty() || real.back() != '/') real += '/';
    Kept& k = kept[next];
    next = (next + 1) % 2;
    k = {folder, std::move(real)};
    area = &k;
  }
  return InFolder(host::CanonicalPath(path), area->real, nullptr);
}

// A variable that is set but empty counts as unset. The result is empty when no variable helps,
// and the save folder then stays empty too.
std::string PerUserFolder(bool roaming) {
  const char* win = std::getenv(roaming ? "APPDATA" : "LOCALAPPDATA");
  if (win && *win) return win;
  const char* xdg = std::getenv(roaming ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
  if (xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::string(home) + (roaming ? "/.config" : "/.local/share");
}

int CopyOut(char* destination, int capacity, const std::string& text) {
  if (!destination || capacity <= 0) return 0;
  // The NUL needs a byte as well: with a capacity of 8, seven characters fit and eight are
  // refused.
  if (text.size() >= static_cast<size_t>(capacity)) {
    destination[0] = 0;  // a path cut short would name another file: refuse it instead
    return 0;
  }
  std::memcpy(destination, text.c_str(), text.size() + 1);
  return 0;
}

}  // namespace

void Io_FileSandboxSetGame(std::string_view gameName, std::string_view dataFilePath, bool roaming) {
  Folders& f = TheFolders();
  std::string named(dataFilePath);
  for (char& c : named)
    if (c == '\\') c = '/';
  size_t slash = named.rfind('/');
  // Keeps the final separator: "games/x/data.bin" gives "games/x/", and a bare file name gives an
  // empty launch folder, which makes the working directory the bundle.
  f.launch = slash == std::string::npos ? std::string() : named.substr(0, slash + 1);
  std::string cwd = host::CurrentDirectory();
  f.bundle = Io_AbsolutePathForm(f.launch.empty() ? std::string("./") : f.launch, cwd);
  if (f.bundle.empty() || f.bundle.back() != '/') f.bundle += '/';
  // Cleared first so that a game without a name, or a user without a home folder, does not keep
  // the previous game's save area.
  f.save.clear();
  if (!gameName.empty()) {
    std::string base = PerUserFolder(roaming);
    if (!base.empty()) {
      f.save = Io_AbsolutePathForm(base + "/" + Io_SaveFolderName(gameName) + "/", cwd);
      if (f.save.back() != '/') f.save += '/';
      Console_DebugPrintf("SavePrePend = %s\n", f.save.c_str());
    }
  }
}

void Io_FileSandboxSetEnabled(bool on) { TheFolders().sandboxOn = on; }
bool Io_FileSandboxEnabled() { return TheFolders().sandboxOn; }
// These getters return references to the live strings, so a later Io_FileSandboxSetGame changes
// what a kept reference shows.
const std::string& Io_FileSandboxBundleFolder() { return TheFolders().bundle; }
const std::string& Io_FileSandboxLaunchFolder() { return TheFolders().launch; }
const std::string& Io_FileSandboxSaveFolder() { return TheFolders().save; }

// With base "/a/x/", the name "../b/./c/" is joined to "/a/x/../b/./c/"; ".." removes "x", "." is
// dropped, and the result is "/a/b/c/". An empty name gives the folded base.
std::string Io_AbsolutePathForm(std::string_view name, std::string_view base) {
  std::string text;
  text.reserve(base.size() + name.size());
  bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
  if (!absolute) text.append(base);
  text.append(name);
  for (char& c : text)
    if (c == '\\') c = '/';
  // Noted before splitting, because the split discards empty parts and with them the final
  // separator.
  bool trailing = !text.empty() && text.back() == '/';
  // The parts are views into text, so text must not change until out has been built.
  std::vector<std::string_view> parts;
  std::string_view view = text;
  size_t i = 0;
  while (i <= view.size()) {
    size_t j = view.find('/', i);
    if (j == std::string_view::npos) j = view.size();
    std::string_view part = view.substr(i, j - i);
    if (part == "..") {
      // At the root there is nothing to remove, so extra ".." steps have no effect.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out = "/";
  for (size_t k = 0; k < parts.size(); ++k) {
    out.append(parts[k]);
    if (k + 1 < parts.size() || trailing) out += '/';
  }
  return out;
}

std::string Io_ResolveBundlePath(std::string_view name) {
  const Folders& f = TheFolders();
  std::string cwd = host::CurrentDirectory();
  std::string abs = Io_AbsolutePathForm(name, cwd);
  std::string rest;
  std::string result;
  if (InFolder(abs, cwd, &rest)) {
    // A name already in the bundle is kept, which matters when the working directory contains it:
    // with "/w/" and bundle "/w/g/", "/w/g/a" stays, while "/w/a" becomes "/w/g/a".
    result = InFolder(abs, f.bundle, nullptr) ? abs : f.bundle + rest;
  } else if (InFolder(abs, f.launch, &rest)) {
    // abs starts with '/', so this branch is reached only when the launch folder was given as an
    // absolute path.
    result = f.bundle + rest;
  } else if (!f.sandboxOn || PathList_Matches(AllowedReadPaths, abs.c_str())) {
    // Such a path belongs to neither area, so it is returned as it stands and skips the link check
    // below.
    return abs;
  } else {
    return {};
  }
  if (f.sandboxOn && !StaysInside(result, f.bundle)) return {};
  return result;
}

std::string Io_ResolveSavePath(std::string_view name) {
  const Folders& f = TheFolders();
  if (name.empty()) return {};
  // Relative names are taken against the save folder here, but against the working directory in
  // Io_ResolveBundlePath. Without a save folder the root is the base.
  std::string abs = Io_AbsolutePathForm(name, f.save.empty() ? std::string("/") : f.save);
  // Tested on the unmapped path. A listed name that lies in one of the three folders below is
  // still redirected to the save area, with a warning.
  bool listed = PathList_Matches(AllowedWritePaths, abs.c_str());
  if (f.sandboxOn && !f.save.empty()) {
    std::string cwd = host::CurrentDirectory();
    std::string rest;
    std::string result;
    // The save folder is tested first: when the game runs from a folder that holds the save
    // folder (a home folder), a name already in the save area must not be nested again.
    if (InFolder(abs, f.save, nullptr)) {
      result = abs;
    } else if (InFolder(abs, cwd, &rest)) {
      result = f.save + rest;
    } else if (InFolder(abs, f.launch, &rest)) {
      result = f.save + rest;
    }
    if (!result.empty()) {
      if (!StaysInside(result, f.save)) {
        Console_DebugPrintf("Error! not allowing file operation with filename '%s'.\n",
                                 abs.c_str());
        return {};
      }
      if (listed)
        Console_DebugPrintf("Warning! Save location - redirected to: '%s'\n", result.c_str());
      return result;
    }
  }
  // Reached with the sandbox off, without a save folder, or with a name outside all three folders.
  // While the sandbox is on, only a listed name gets through.
  if (!f.sandboxOn || listed) return abs;
  Console_DebugPrintf("Error! not allowing file operation with filename '%s'.\n", abs.c_str());
  return {};
}

namespace {
// The save area comes first, so a file the game has written hides the bundle's file of the same
// name. With the fallback, a name found in neither place yields the path where it can be created.
std::string ResolveExisting(std::string_view name, bool fallBackToSave) {
  std::string save = Io_ResolveSavePath(name);
  if (!save.empty() && host::IsReadableFile(save)) return save;
  std::string bundle = Io_ResolveBundlePath(name);
  if (!bundle.empty() && host::IsReadableFile(bundle)) return bundle;
  return fallBackToSave ? save : std::string();
}
}  // namespace

std::string Io_ResolveExistingPath(std::string_view name) { return ResolveExisting(name, false); }

std::string Io_ResolveExistingOrSavePath(std::string_view name) {
  return ResolveExisting(name, true);
}

}  // namespace bw

void bw::PathList_Add(PathList& list, const char* text, int32_t prefix) {
  // Entries are not freed while the list grows, so readers can walk it without holding anything.
  auto* entry = new PathListEntry{nullptr, text ? text : "", prefix};
  for (char& c : entry->path)
    if (c == '\\') c = '/';
  PathListEntry* head = list.load(std::memory_order_acquire);
  // A failed exchange reloads head with the current first entry, so next must be set again each
  // round. The release order publishes the finished entry to readers that load with acquire.
  do {
    entry->next = head;
  } while (!list.compare_exchange_weak(head, entry, std::memory_order_release,
                                       std::memory_order_acquire));
}

bool bw::PathList_Matches(const PathList& list, const char* path) {
  if (!path) return false;
  for (PathListEntry* e = list.load(std::memory_order_acquire); e; e = e->next) {
    bool hit = e->prefix ? bw::PrefixEntryMatches(e->path, path)
                         : bw::ExactEntryMatches(e->path, path);
    if (hit) return true;
  }
  return false;
}

// Skips exact entries, even one equal to path.
bool bw::PathList_MatchesPrefix(const PathList& list, const char* path) {
  if (!path) return false;
  for (PathListEntry* e = list.load(std::memory_order_acquire); e; e = e->next)
    if (e->prefix && bw::PrefixEntryMatches(e->path, path)) return true;
  return false;
}

// Only a null name is missing here. An empty name resolves to the bundle folder, whereas
// LoadSave_ResolveSavePath returns -1 for it.
int bw::LoadSave_ResolveBundlePath(char* destination, int capacity, const char* name) {
  if (!name) {
    bw::CopyOut(destination, capacity, {});
    return -1;
  }
  return bw::CopyOut(destination, capacity, bw::Io_ResolveBundlePath(name));
}

int bw::LoadSave_ResolveSavePath(char* destination, int capacity, const char* name) {
  if (!name || !*name) {
    bw::CopyOut(destination, capacity, {});
    return -1;
  }
  return bw::CopyOut(destination, capacity, bw::Io_ResolveSavePath(name));
}

// Opens the path as given, without mapping it, so script names must go through a resolver first.
std::FILE* bw::File_OpenUTF8(const char* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  return std::fopen(path, mode);
}

bool bw::File_ExistsUTF8(const char* path) { return path && *path && bw::host::IsReadableFile(path); }

uint8_t* bw::File_ReadWhole(const char* path, int32_t* size) {
  if (size) *size = 0;
  if (!path || !*path) return nullptr;
  uint8_t* data = bw::host::ReadWholeFile(path, size);
  // A FIFO, a device or a socket under a file's name is skipped, not waited on; the player learns
  // why the file was not read. (A missing file or a folder is the caller's ordinary answer.)
  constexpr int kFolder = 16, kRegular = 32;
  // Attributes are queried only after a failed read; -1 keeps the message below silent on success.
  const int attributes = data == nullptr ? bw::host::FileAttributes(path) : -1;
  if (attributes >= 0 && (attributes & (kFolder | kRegular)) == 0)
    Console_DebugPrintf("File '%s' is not a regular file (a FIFO, device or socket); it is not read.\n", path);
  return data;
}

void bw::File_CreateParentDirectory(const char* path) {
  if (!path) return;
  std::string text = path;
  // Resolved paths contain only '/', so the backslash search matters for paths that come from
  // elsewhere.
  size_t cut = text.rfind('\\');
  if (cut == std::string::npos) cut = text.rfind('/');
  if (cut == std::string::npos) return;
  Directory_CreatePath(text.substr(0, cut).c_str());
}

bool bw::LoadSave_BundleFileExists(const char* name) {
  return name && File_ExistsUTF8(bw::Io_ResolveBundlePath(name).c_str());
}

bool bw::LoadSave_SaveFileExists(const char* name) {
  if (!name || !*name) return false;
  return File_ExistsUTF8(bw::Io_ResolveSavePath(name).c_str());
}

uint8_t* bw::LoadSave_ReadBundleFile(const char* name, int32_t* size) {
  if (size) *size = 0;
  if (!name) return nullptr;
  std::string path = bw::Io_ResolveBundlePath(name);
  return path.empty() ? nullptr : File_ReadWhole(path.c_str(), size);
}

uint8_t* bw::LoadSave_ReadSaveFile(const char* name, int32_t* size) {
  if (size) *size = 0;
  if (!name || !*name) return nullptr;
  std::string path = bw::Io_ResolveSavePath(name);
  return path.empty() ? nullptr : File_ReadWhole(path.c_str(), size);
}

// The choice rests on existence alone: if the save file exists but reading it fails, the result is
// null and the bundle's copy is not tried.
uint8_t* bw::Io_LoadSaveReadFile(const char* name, int32_t* size) {
  if (size) *size = 0;
  if (LoadSave_SaveFileExists(name)) return LoadSave_ReadSaveFile(name, size);
  if (LoadSave_BundleFileExists(name)) return LoadSave_ReadBundleFile(name, size);
  return nullptr;
}

bool bw::LoadSave_WriteSaveFile(const char* name, const void* data, int32_t size) {
  // Null data is accepted with size 0, which writes an empty file.
  if (!name || size < 0 || (size > 0 && !data)) return false;
  std::string path = bw::Io_ResolveSavePath(name);
  if (path.empty()) return false;
  // The save folder itself may not exist before the first write, so the folders are created first.
  File_CreateParentDirectory(path.c_str());
  return bw::host::WriteFileAtomic(path, data, static_cast<size_t>(size));
}

bool bw::LoadSave_DeleteSaveFile(const char* name) {
  if (!name || !*name) return false;
  std::string path = bw::Io_ResolveSavePath(name);
  return !path.empty() && bw::host::RemoveFile(path);
}

namespace bw {
namespace {
// Owns a copy of the resolved path, so the caller's name need not outlive the call. The context is
// only handed through.
struct BundleReadJob {
  std::string path;
  BundleReadCallback callback;
  void* context;
};

void RunBundleRead(void* p) {
  auto* job = static_cast<BundleReadJob*>(p);
  int32_t size = 0;
  // A refused name is not reported at submission; the callback receives null and size 0, just as
  // for a failed read.
  uint8_t* data = job->path.empty() ? nullptr : File_ReadWhole(job->path.c_str(), &size);
  job->callback(data, data ? size : 0, job->context);  // the callback owns the data
  delete job;
}
}  // namespace
}  // namespace bw

bool bw::LoadSave_ReadBundleFileAsync(const char* name, BundleReadCallback callback, void* context) {
  if (!name || !callback || !g_pJobManager) return false;
  // Resolved here, on the caller's thread; a worker reads and calls back.
  auto* job = new bw::BundleReadJob{bw::Io_ResolveBundlePath(name), callback, context};
  // Once accepted, the job belongs to RunBundleRead, which deletes it, possibly before SubmitJob
  // returns; it must not be touched afterwards. A negative result leaves it here to delete, and
  // the callback is not called.
  if (g_pJobManager->SubmitJob(bw::RunBundleRead, 0, job, -1, nullptr, 0, false) < 0) {
    delete job;
    return false;
  }
  return true;
}
