// The sound chunk readers and the group file loading (see sound_chunks.h). Both read outside data:
// every offset and length is checked against the image (ChunkView::Need throws the data reader's
// error; a group file that fails the check is refused whole), and both are fuzzed
// (sound_chunks_fuzz.cpp). Main thread: the chunks are read with the game data before Audio_Init,
// group files when a script loads a group.
#include "runner/audio/engine/sound_chunks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/host_file.h"

#include "runner/audio/engine/audio_guard.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/vxal_groups.h"
#include "runner/audio/library/vxal_sounds.h"
#include "runner/io/file_sandbox.h"
#include "runner/base/game_data_view.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
// A group file handed over for loading: read whole (state 2) before it joins the pending list.
// fileName is malloc'd (strdup) and image is mapped or malloc'd; both are the record's until
// it is processed, when the image passes to the library or is released.
struct AudioGroupFile {
  AudioGroupFile* next = nullptr;
  char* fileName = nullptr;
  int32_t state = 0;
  uint8_t* image = nullptr;
  int32_t size = 0;
  int32_t group = 0;
};

AudioGroupFile* g_pending = nullptr;

// The group file images mapped from their files, with their sizes: a group file holds every
// sound of its group, megabytes, and is often asked for before the first frame. Mapped, its
// pages come from the file cache as the sounds are played; read, every byte would be copied into
// fresh memory the system first zeroes. The library hands an image back from the audio thread's
// side too, so the table is locked.
struct MappedImages {
  std::mutex lock;
  std::unordered_map<const void*, int32_t> sizes;
  // The image each group was loaded from, while it is mapped.
  std::unordered_map<int32_t, const void*> groups;
};
MappedImages& Mapped() {
  static MappedImages m;
  return m;
}

// The group file's image, mapped; null when it cannot be mapped (not found, refused by the
// sandbox, not a regular file).
uint8_t* MapGroupFile(const char* fileName, int32_t* size) {
  *size = 0;
  const std::string path = Io_ResolveBundlePath(fileName);
  if (path.empty()) return nullptr;
  uint8_t* image = bw::host::MapFileCopyOnWrite(path, size);
  if (image == nullptr) return nullptr;
  std::lock_guard<std::mutex> hold(Mapped().lock);
  Mapped().sizes[image] = *size;
  return image;
}

uint32_t Word(const uint8_t* image, int32_t at) {
  uint32_t v;
  std::memcpy(&v, image + at, 4);
  return v;
}

// The audio data block at an entry: its 32-bit length and the bytes must lie inside the image.
const uint8_t* DataBlock(const ChunkView& c, uint32_t entry) {
  if (entry == 0) return nullptr;
  c.Need(entry, 4, "an audio data block");
  c.Need(uint64_t{entry} + 4, c.U32(entry), "an audio data block");
  return c.Image() + entry;
}
}  // namespace
}  // namespace bw

// A sound entry is 40 bytes: name offset (0), storage kind (4), file name offset (12, kind 100:
// streamed from its own file), gain (20), group (28), index in the group (32), duration (36).
// An empty entry still makes an asset, named "unused", so every later sound keeps the id its
// position gives it.
bool bw::Audio_LoadSounds(const bw::ChunkView& c) {
  if (bw::Audio_IsDisabled()) return false;
  const uint32_t n = c.ListCount();
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t entry = c.ListEntry(i);
    AudioSoundDesc desc;
    char path[1024] = {};
    if (entry == 0) {
      desc.name = "unused";
      desc.kind = 102;
      desc.gain = 1.0f;
      desc.group_id = -1;
      desc.index_in_group = -1;
      desc.duration = -1.0f;
    } else {
      c.Need(entry, 40, "a sound entry");
      desc.name = c.String(c.U32(entry));
      desc.kind = c.I32(uint64_t{entry} + 4);
      desc.gain = c.F32(uint64_t{entry} + 20);
      desc.group_id = c.I32(uint64_t{entry} + 28);
      desc.index_in_group = c.I32(uint64_t{entry} + 32);
      desc.duration = c.F32(uint64_t{entry} + 36);
      if (desc.kind == 100) {
        const char* file = c.String(c.U32(uint64_t{entry} + 12));
        bw::LoadSave_ResolveBundlePath(path, sizeof path, file != nullptr ? file : "");
        desc.file = path;
      }
    }
    int32_t index = -1;
    Audio_ReportError(VxAL_AudioCreate(&desc, &index), nullptr);
  }
  return true;
}

bool bw::Audio_LoadSoundData(const bw::ChunkView& c, int32_t group) {
  if (bw::Audio_IsDisabled()) return false;
  const uint32_t n = c.ListCount();
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* block = bw::DataBlock(c, c.ListEntry(i));
    Audio_ReportError(VxAL_GroupSetAssetData(group, int32_t(i), block), nullptr);
  }
  return true;
}

// Groups are made in list order, so a group's id is its position; an empty entry keeps its id
// as "unused".
bool bw::Audio_LoadGroups(const bw::ChunkView& c) {
  if (bw::Audio_IsDisabled()) return false;
  const uint32_t n = c.ListCount();
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t entry = c.ListEntry(i);
    const char* name = "unused";
    if (entry != 0) {
      c.Need(entry, 4, "an audio group entry");
      name = c.String(c.U32(entry));
    }
    int32_t id = -1;
    Audio_ReportError(VxAL_GroupCreate(name, &id), nullptr);
  }
  return true;
}

namespace bw {
void Audio_GroupImageRelease(const void* image) {
  if (image == nullptr) return;
  MappedImages& m = Mapped();
  int32_t size = -1;
  {
    std::lock_guard<std::mutex> hold(m.lock);
    if (auto it = m.sizes.find(image); it != m.sizes.end()) {
      size = it->second;
      m.sizes.erase(it);
      for (auto g = m.groups.begin(); g != m.groups.end();)
        g = g->second == image ? m.groups.erase(g) : std::next(g);
    }
  }
  if (size >= 0) {
    host::UnmapFile(static_cast<uint8_t*>(const_cast<void*>(image)), size);
  } else {
    std::free(const_cast<void*>(image));
  }
}

void Audio_GroupImageDropReadPages(int32_t group) {
  MappedImages& m = Mapped();
  std::lock_guard<std::mutex> hold(m.lock);
  const auto g = m.groups.find(group);
  if (g == m.groups.end()) return;
  const auto it = m.sizes.find(g->second);
  // The library reads a group's image only through const pointers, so no page of it was ever
  // copied: the pages its loading read come back from the file cache when a sound plays.
  if (it != m.sizes.end()) host::DropReadPages(static_cast<const uint8_t*>(it->first), size_t(it->second));
}

int32_t Audio_GroupImageMappedCount() {
  MappedImages& m = Mapped();
  std::lock_guard<std::mutex> hold(m.lock);
  return static_cast<int32_t>(m.sizes.size());
}

// The file's layout: a form header (8 bytes), the chunk tag "AUDO" (8), its size (12), the
// block count (16), then one 32-bit offset per block (0: no data), each block a 32-bit length
// and its bytes. Checked as 64-bit sums, so no offset or length can wrap past the image.
bool Audio_GroupFileIsSound(const uint8_t* image, int32_t size) {
  if (image == nullptr || size < 20) return false;
  if (std::memcmp(image + 8, "AUDO", 4) != 0 || Word(image, 12) == 0) return false;
  const uint64_t n = Word(image, 16);
  if (20 + 4 * n > uint64_t(size)) return false;
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t at = Word(image, int32_t(20 + 4 * i));
    if (at == 0) continue;
    if (at + 4 > uint64_t(size) || at + 4 + Word(image, int32_t(at)) > uint64_t(size)) return false;
  }
  return true;
}
}  // namespace bw

void bw::AudioGroupFile_ProcessPending() {
  using bw::AudioGroupFile;
  using bw::Word;
  AudioGroupFile** link = &bw::g_pending;
  while (AudioGroupFile* file = *link) {
    if (file->state != 2) {
      link = &file->next;
      continue;
    }
    const uint8_t* image = file->image;
    if (bw::Audio_GroupFileIsSound(image, file->size)) {
      const uint32_t n = Word(image, 16);
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t at = Word(image, int32_t(20 + 4 * i));
        bw::Audio_ReportError(VxAL_GroupSetAssetData(file->group, int32_t(i), at ? image + at : nullptr),
                          nullptr);
      }
      // The library owns the image from here and hands it back when it lets it go; an image it
      // refuses is freed here rather than lost.
      if (bw::Audio_ReportError(VxAL_GroupLoad(file->group, image), nullptr) != 0)
        bw::Audio_GroupImageRelease(file->image);
    } else {
      const uint32_t id = file->size >= 12 ? Word(image, 8) : 0;
      const uint32_t size = file->size >= 16 ? Word(image, 12) : 0;
      std::printf("Format error loading %s, id=%08x, size=%08x\n", file->fileName, id, size);
      bw::Audio_GroupImageRelease(file->image);
    }
    *link = file->next;
    std::free(file->fileName);
    delete file;
  }
}

bool bw::Audio_GroupLoad(int32_t group) {
  BW_AUDIO_GUARD(false);
  int32_t count = 0;
  VxAL_GroupGetCount(&count);
  if (group == 0 || group >= count) return false;
  int32_t state = 0;
  if (Audio_ReportError(VxAL_GroupGetState(group, &state), nullptr) != 0) return false;
  if (state != 0) {
    const char* name = "";
    if (VxAL_GroupGetName(group, &name) != 0 || name == nullptr) name = "";
    const char* text = state == 1   ? "currently loading"
                       : state == 2 ? "already loaded"
                       : state == 3 ? "currently unloading"
                                    : "in an unknown state";
    bw::Value_MainConsolePrintf("audio_group_load() -> Group '%s' is %s\n", name, text);
    return false;
  }
  char fileName[128];
  std::snprintf(fileName, sizeof fileName, "audiogroup%d.dat", group);
  int32_t size = 0;
  uint8_t* image = bw::MapGroupFile(fileName, &size);
  if (image == nullptr) {
    std::printf("Failed to load %s\n", fileName);
    return false;
  }
  auto* file = new bw::AudioGroupFile();
  file->fileName = strdup(fileName);
  file->image = image;
  file->size = size;
  file->group = group;
  file->state = 2;
  {
    std::lock_guard<std::mutex> hold(bw::Mapped().lock);
    bw::Mapped().groups[group] = image;
  }
  file->next = bw::g_pending;
  bw::g_pending = file;
  AudioGroupFile_ProcessPending();
  return true;
}
