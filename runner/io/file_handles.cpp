// In-memory file handles over the sandbox's whole-file reads and writes.
#include "runner/io/file_handles.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host_file.h"
#include "runner/io/file_sandbox.h"

namespace bw {
namespace {

bool HasLetter(const char* mode, char letter) { return mode && std::strchr(mode, letter); }

bool IsSpaceByte(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Appending stores the file's old bytes and the new ones over the file at the close, so it needs
// a file that it can read whole and write: one it cannot read would be replaced by the new bytes
// alone, a read-only one rewritten. Such a file (or a folder, a FIFO or a device under its name)
// makes the open fail, as an open for appending and reading fails where either right is missing.
// A file not there yet is made; a name the sandbox refuses stores nothing anyway.
bool MayAppendTo(const char* name, bool* exists) {
  const std::string path = Io_ResolveSavePath(name);
  const int attributes = path.empty() ? -1 : bw::host::FileAttributes(path);
  *exists = attributes >= 0;
  constexpr int kNotWritable = 1;
  return !*exists || (bw::host::IsReadableFile(path) && (attributes & kNotWritable) == 0);
}

}  // namespace

int32_t Io_ParseNumberPrefix(const char* text, int32_t length, double* value) {
  *value = 0;
  int32_t i = 0;
  while (i < length && IsSpaceByte(static_cast<unsigned char>(text[i]))) ++i;
  // strtod needs a terminated text; copy the candidate span (numbers are short) so the
  // conversion can never read past the data.
  int32_t start = i;
  int32_t span = length - start;
  if (span > 512) span = 512;
  char local[520];
  std::memcpy(local, text + start, static_cast<size_t>(span));
  local[span] = 0;
  char* end = nullptr;
  double v = std::strtod(local, &end);
  int32_t used = static_cast<int32_t>(end - local);
  if (used == 0) return 0;  // nothing converts: the position stays where it was
  *value = v;
  return start + used;
}

}  // namespace bw

LoadSaveFile* bw::LoadSave_fopen(const char* name, const char* mode) {
  if (!name) return nullptr;
  LoadSaveFile* handle = nullptr;
  bool text = bw::HasLetter(mode, 't');
  const bool append = bw::HasLetter(mode, 'a');
  bool appendTargetExists = false;
  if (append && !bw::MayAppendTo(name, &appendTargetExists)) return nullptr;
  if (bw::HasLetter(mode, 'r') || append) {
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadBundleFile(name, &size);
    if (!data) data = LoadSave_ReadSaveFile(name, &size);
    // A file to append to that still cannot be read whole is never replaced by the new bytes.
    if (!data && appendTargetExists) return nullptr;
    if (data) {
      handle = new LoadSaveFile;
      handle->bytes.assign(data, data + size);
      std::free(data);
      if (text && size > 2 && handle->bytes[0] == 0xEF && handle->bytes[1] == 0xBB &&
          handle->bytes[2] == 0xBF)
        handle->position = 3;
    }
  }
  if (bw::HasLetter(mode, 'w') || bw::HasLetter(mode, 'a') || bw::HasLetter(mode, '+')) {
    if (handle) {
      if (bw::HasLetter(mode, 'a')) handle->position = static_cast<int64_t>(handle->bytes.size());
    } else {
      handle = new LoadSaveFile;
    }
    handle->extent = static_cast<int64_t>(handle->bytes.size());
    handle->name = name;
    handle->writable = true;
  }
  if (handle) handle->text = text;
  return handle;
}

LoadSaveFile* bw::Io_LoadSave_fopenMemory(const void* data, int32_t size) {
  auto* handle = new LoadSaveFile;
  if (data && size > 0) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    handle->bytes.assign(bytes, bytes + size);
  }
  return handle;
}

bool bw::LoadSave_fclose(LoadSaveFile* handle) {
  if (!handle) return false;
  bool stored = false;
  if (handle->writable && !handle->name.empty()) {
    int64_t extent = handle->extent;
    if (extent > static_cast<int64_t>(handle->bytes.size()))
      extent = static_cast<int64_t>(handle->bytes.size());
    stored = LoadSave_WriteSaveFile(handle->name.c_str(), handle->bytes.data(),
                                      static_cast<int32_t>(extent));
  }
  delete handle;
  return stored;
}

int32_t bw::LoadSave_fread(void* destination, int32_t elementSize, int32_t count, LoadSaveFile* h) {
  if (!h || !destination || elementSize <= 0 || count <= 0) return 0;
  int64_t size = static_cast<int64_t>(h->bytes.size());
  if (h->position < 0 || h->position >= size) return 0;
  int64_t want = static_cast<int64_t>(elementSize) * count;
  int64_t n = want < size - h->position ? want : size - h->position;
  std::memcpy(destination, h->bytes.data() + h->position, static_cast<size_t>(n));
  h->position += n;
  return static_cast<int32_t>(n);
}

int32_t bw::LoadSave_fwrite(const void* source, int32_t elementSize, int32_t count, LoadSaveFile* h) {
  if (!h || !source || elementSize <= 0 || count <= 0) return 0;
  int64_t n = static_cast<int64_t>(elementSize) * count;
  if (h->position < 0) h->position = 0;
  if (h->position + n > INT32_MAX) return 0;  // files stay below 2 GiB
  size_t end = static_cast<size_t>(h->position + n);
  if (h->bytes.size() < end) h->bytes.resize(end);
  std::memcpy(h->bytes.data() + h->position, source, static_cast<size_t>(n));
  h->position += n;
  if (h->extent < h->position) h->extent = h->position;
  return static_cast<int32_t>(n);
}

int bw::LoadSave_fgetc(LoadSaveFile* handle) {
  if (!handle) return -1;
  if (handle->position < 0 || handle->position >= static_cast<int64_t>(handle->bytes.size())) {
    ++handle->position;
    return -1;
  }
  return handle->bytes[static_cast<size_t>(handle->position++)];
}

int32_t bw::LoadSave_fputs(LoadSaveFile* handle, const char* text) {
  if (!handle || !text || !*text) return 0;
  int32_t written = 0;
  const char* run = text;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n' && (p == text || p[-1] != '\r')) {
      written += LoadSave_fwrite(run, 1, static_cast<int32_t>(p - run), handle);
      written += LoadSave_fwrite("\r\n", 1, 2, handle);
      run = p + 1;
    }
  }
  const char* end = run + std::strlen(run);
  if (end > run) written += LoadSave_fwrite(run, 1, static_cast<int32_t>(end - run), handle);
  return written;
}

int32_t bw::LoadSave_ReadReal(LoadSaveFile* handle, double* value) {
  double v = 0;
  int32_t used = 0;
  if (handle && handle->position >= 0 &&
      handle->position < static_cast<int64_t>(handle->bytes.size())) {
    used = bw::Io_ParseNumberPrefix(reinterpret_cast<const char*>(handle->bytes.data()) +
                                     handle->position,
                                 static_cast<int32_t>(handle->bytes.size() - handle->position),
                                 &v);
    handle->position += used;
  }
  if (value) *value = v;
  return used;
}

int64_t bw::LoadSave_fseek(LoadSaveFile* handle, int64_t offset, int origin) {
  if (!handle) return 0;
  int64_t size = static_cast<int64_t>(handle->bytes.size());
  switch (origin) {
    case 0:
      handle->position = offset < 0 ? 0 : offset;
      break;
    case 1:
      handle->position += offset;
      if (handle->position < 0) handle->position = 0;
      break;
    case 2: {
      int64_t back = offset < 0 ? 0 : offset;
      handle->position = size - (back < size ? back : size);
      break;
    }
    default:
      break;
  }
  return handle->position;
}

int64_t bw::LoadSave_ftell(LoadSaveFile* handle) { return handle ? handle->position : 0; }

bool bw::LoadSave_feof(LoadSaveFile* handle) {
  return !handle || handle->position >= static_cast<int64_t>(handle->bytes.size());
}

bool bw::LoadSave_IsLineEnd(LoadSaveFile* handle) {
  if (LoadSave_feof(handle) || handle->position < 0) return true;
  uint8_t c = handle->bytes[static_cast<size_t>(handle->position)];
  return c == '\r' || c == '\n';
}
