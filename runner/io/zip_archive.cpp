// Synchronous zip extraction into the save area.
#include "runner/io/zip_archive.h"

#include <strings.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_hooks.h"

// Compares text only and does not look at the disk. For the folder "/s/F", "/s/Fx/a" fails because
// the character after the prefix is "x", while "/s/F/..a/b" passes because "..a" is not exactly
// two dots.
bool bw::Zip_IsPathInside(const char* folder, const char* path) {
  if (!folder || !path) return false;
  size_t n = std::strlen(folder);
  size_t len = std::strlen(path);
  // Also makes sure that path[n] below is a character of the path and not its end.
  if (len <= n) return false;
  if (path[n] != '/' && path[n] != '\\') return false;
  if (strncasecmp(folder, path, n) != 0) return false;
  // No ".." component after the folder.
  const char* p = path + n;
  while (*p) {
    while (*p == '/' || *p == '\\') ++p;
    const char* start = p;
    while (*p && *p != '/' && *p != '\\') ++p;
    if (p - start == 2 && start[0] == '.' && start[1] == '.') return false;
  }
  return true;
}

namespace bw {
namespace {

// Reads a whole entry; null when the entry cannot be opened or its data is damaged (a damaged
// entry is not written at all rather than written short).
uint8_t* ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) return nullptr;
  auto* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  if (!data) {
    zip_fclose(file);
    return nullptr;
  }
  zip_uint64_t got = 0;
  bool damaged = false;
  while (got < size) {
    // One call may return fewer bytes than asked for, so the loop goes on from where the last one
    // stopped.
    zip_int64_t n = zip_fread(file, data + got, size - got);
    if (n < 0) {
      damaged = true;
      break;
    }
    // The data ended before the declared size; the test after the loop then drops the entry.
    if (n == 0) break;
    if (static_cast<zip_uint64_t>(n) < size - got) Console_DebugPrintf("read underflow detected");
    got += static_cast<zip_uint64_t>(n);
  }
  zip_fclose(file);
  if (damaged || got != size) {
    if (damaged) Console_DebugPrintf("read underflow detected");
    std::free(data);
    return nullptr;
  }
  return data;
}

}  // namespace
}  // namespace bw

int32_t bw::Zip_ExtractToFolder(const char* zipPath, const char* folder) {
  int error = 0;
  zip_t* archive = zipPath && *zipPath ? zip_open(zipPath, ZIP_RDONLY, &error) : nullptr;
  if (!archive) {
    Console_DebugPrintf("Unable to open %s for decompression\n", zipPath ? zipPath : "");
    return 0;
  }
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (!name) continue;
    std::string path = std::string(folder ? folder : "") + "/" + name;
    // Cut before the check, so that the path checked is the same one that is written.
    if (path.size() > 1022) path.resize(1022);
    if (!Zip_IsPathInside(folder ? folder : "", path.c_str())) {
      Console_DebugPrintf("UNZIP: Suspicious zip entry file will be ignored: %s\n", path.c_str());
      continue;
    }
    zip_stat_t st;
    // Folder entries and empty files have size 0 and end here, so neither is created by itself. An
    // entry whose size is not known is skipped too, since the buffer is made from it.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE) || st.size == 0)
      continue;
    // The write below takes its size as an int32_t, so a larger one would not survive the cast.
    if (st.size > static_cast<zip_uint64_t>(INT32_MAX)) {  // files stay below 2 GiB
      Console_DebugPrintf("UNZIP: Failed to write compressed file entry :o\n");
      continue;
    }
    uint8_t* data = bw::ReadEntry(archive, static_cast<zip_uint64_t>(i),
                                                       st.size);
    if (!data) {
      Console_DebugPrintf("UNZIP: Failed to write compressed file entry :o\n");
      continue;
    }
    if (!LoadSave_WriteSaveFile(path.c_str(), data, static_cast<int32_t>(st.size)))
      Console_DebugPrintf("UNZIP: Failed to write compressed file entry :o\n");
    // ReadEntry's buffer belongs to this loop, and is freed whether or not the write succeeded.
    std::free(data);
  }
  // Closes the archive without writing anything back to it.
  zip_discard(archive);
  return static_cast<int32_t>(count);
}
