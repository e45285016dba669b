// The sprite chunk reader (sprite_chunk.h). Runs once per game data load, on the main thread,
// before any sprite is drawn. A failed check (ChunkView::Fail) ends the whole load with the
// chunk's error; the sprite being read is then freed with everything attached to it.
#include "runner/sprite/sprite_chunk.h"

#include "runner/sprite/skeleton_load_errors.h"
#include "runner/sprite/skeleton_sprite_data.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runner/graphics/texture_table.h"
#include "runner/base/game_data_view.h"
#include "runner/base/sequence_record.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_hooks.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// The bytes of one texture page entry record, all of which must lie inside the file.
constexpr uint32_t kEntrySize = 22;
// A skeleton sprite's frame count: image_index never wraps on the sprite's frames, since the
// skeleton's animation, not a frame list, decides what is shown.
constexpr int32_t kSkeletonFrameCount = 2147483647;

// The frame arrays ReadEntries made, owned here so that every copy of a game-data sprite may share
// them; freed only when the table is emptied.
struct State {
  std::vector<std::unique_ptr<const TexturePageEntry*[]>> frameArrays;
};
State& S() {
  static State s;
  return s;
}

// A frame array of `count` references read from the offsets at `at`; every entry must lie
// inside the file (an offset of 0 gives none).
const TexturePageEntry** ReadEntries(const ChunkView& c, uint64_t at, int32_t count) {
  if (count < 0) c.Fail("a sprite has a negative frame count");
  c.NeedList(at, uint64_t(uint32_t(count)) * 4, "a sprite's frame list");
  if (count == 0) return nullptr;
  auto array = std::make_unique<const TexturePageEntry*[]>(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t offset = c.Record(c.U32(at + 4u * uint32_t(i)), kEntrySize);
    if (offset % 2 != 0) c.Fail("a sprite frame entry lies at an odd offset");
    array[size_t(i)] = offset != 0 ? reinterpret_cast<const TexturePageEntry*>(c.Image() + offset)
                                   : nullptr;
  }
  const TexturePageEntry** result = array.get();
  S().frameArrays.push_back(std::move(array));
  return result;
}

// Bytes of one stored mask for the sprite's box: rows x whole bytes per row.
uint64_t MaskBytes(const CSprite* s) {
  const int64_t cols = int64_t(s->bbox[2]) - int64_t(s->bbox[0]) + 1;
  const int64_t rows = int64_t(s->bbox[3]) - int64_t(s->bbox[1]) + 1;
  if (cols <= 0 || rows <= 0) return 0;
  return uint64_t(rows) * uint64_t((cols + 7) / 8);
}

int32_t CullRadius(const CSprite* s) {
  int32_t best = 0;
  for (const int32_t dx : {s->xOrigin, s->width - s->xOrigin})
    for (const int32_t dy : {s->yOrigin, s->height - s->yOrigin}) {
      const float fx = float(dx), fy = float(dy);
      best = std::max(best, int32_t(std::ceil(std::sqrt(fx * fx + fy * fy))));
    }
  return best;
}

// The frame block of a bitmap sprite: entries from `at` (count already read), then the stored
// masks.
void ReadFrameBlock(CSprite* s, const ChunkView& c, uint64_t at, int32_t count) {
  s->frameCount = count;
  s->frames = ReadEntries(c, at, count);
  const uint64_t masksAt = at + 4ull * uint32_t(count);
  const int32_t m = c.I32(masksAt);
  if (m < 0) c.Fail("a sprite has a negative mask count");
  s->maskCount = m;
  if (m > 0) {
    c.NeedList(masksAt + 4, uint64_t(uint32_t(m)) * MaskBytes(s), "a sprite's collision masks");
    s->separateMasks = m == count;
    s->maskData = c.Image() + masksAt + 4;
  } else {
    s->maskData = nullptr;
  }
  s->cullRadius = CullRadius(s);
}

// The skeleton loads keep the last error text and the count start-up reports.
void ReportSkeletonError(const char* spriteName) { Sprite_SkeletonReportLoadError(spriteName); }

// The block of a skeleton sprite: its atlas page entries, then the payload's head, whose texts
// must lie inside the file. The skeleton data is built from the texts when the runner has a
// skeleton reader; a sprite left without usable skeleton data is reported.
void ReadSkeletonBlock(CSprite* s, const ChunkView& c, uint64_t at, const char* spriteName) {
  const int32_t pages = c.I32(at);
  s->frames = ReadEntries(c, at + 4, pages);
  uint64_t p = at + 4 + 4ull * uint32_t(std::max(pages, 0));
  const uint32_t format = c.U32(p);
  const uint32_t jsonLength = c.U32(p + 8);
  const uint32_t atlasLength = c.U32(p + 12);
  p += 16;
  uint64_t pageRecords = 0;
  if (format < 2) {
    p += 12;
  } else if (format < 4) {
    pageRecords = uint64_t(c.U32(p)) * 12;
    p += 4;
  }
  if (format < 4) {
    const uint64_t available = uint64_t(jsonLength) + atlasLength + pageRecords;
    c.Need(p, available, "a skeleton sprite's texts");
    auto* data = new SkeletonSpriteData();
    s->frameCount = std::max(pages, 0);  // the page entries the paged form may name
    const bool built =
        format < 2 ? data->LoadFromChunk(c.Image() + p, size_t(available), int32_t(jsonLength),
                                         int32_t(atlasLength), c.I32(p - 12), c.I32(p - 8),
                                         c.I32(p - 4))
                   : data->LoadFromChunkPaged(c.Image() + p, size_t(available),
                                              int32_t(jsonLength), int32_t(atlasLength),
                                              int32_t(pageRecords / 12), s);
    if (built && data->IsValid()) s->skeleton = data;
    else delete data;
  }
  s->frameCount = kSkeletonFrameCount;
  if (s->skeleton == nullptr) ReportSkeletonError(spriteName);
}

// The sequence stored with the sprite: its record starts one word after the offset, and its
// origin becomes the sprite's. The sequence is attached before it is read, so a damaged record
// that ends the load leaves nothing behind that the sprite does not release. The global object
// container holds it for as long as the sprite does, even while the collector is off: a
// collector switched on later must not free it under the sprite.
void ReadSequence(CSprite* s, const ChunkView& c, uint32_t at) {
  c.Record(at, 4);
  // Reading it is the sequences' own work, a floor above (Sprite_Hooks); the record is base's.
  const SpriteHooks& hooks = Sprite_Hooks();
  if (hooks.readSequence == nullptr) return;
  CSequence* sequence = new CSequence();
  GlobalObjectContainer_Add(sequence);
  s->sequence = sequence;
  hooks.readSequence(sequence, c.Image() + at + 4, &c);
  s->xOrigin = Value_TruncateToInt32(sequence->xorigin);
  s->yOrigin = Value_TruncateToInt32(sequence->yorigin);
}

}  // namespace
}  // namespace bw

// The record: name offset, width, height, the box (left, right, bottom, top as stored), the
// transparent, smooth and preload words, box mode, collision kind, origin; then either a frame
// count (the old bitmap form; 0: the count follows) or -1 followed by a version, the kind, the
// playback speed and its unit, the sequence and nine-slice offsets (versions 2 and 3) and the
// kind's block.
void CSprite::LoadFromGameData(uint32_t record, const bw::ChunkView& c) {
  Free();
  c.Need(record, 60, "a sprite record");
  const uint64_t r = record;
  width = c.I32(r + 4);
  height = c.I32(r + 8);
  bbox[0] = float(c.I32(r + 12));
  bbox[2] = float(c.I32(r + 16));
  bbox[3] = float(c.I32(r + 20));
  bbox[1] = float(c.I32(r + 24));
  transparent = c.U32(r + 28) != 0;
  smooth = c.U32(r + 32) != 0;
  preload = c.U32(r + 36) != 0;
  bboxMode = c.I32(r + 40);
  collisionKind = c.I32(r + 44);
  xOrigin = c.I32(r + 48);
  yOrigin = c.I32(r + 52);
  fromGameData = true;
  const int32_t word56 = c.I32(r + 56);
  if (word56 != -1) {
    kind = SpriteKind::Bitmap;
    if (word56 != 0) bw::ReadFrameBlock(this, c, r + 60, word56);
    else bw::ReadFrameBlock(this, c, r + 64, c.I32(r + 60));
    return;
  }
  const int32_t version = c.I32(r + 60);
  kind = c.I32(r + 64);
  playbackSpeed = c.F32(r + 68);
  speedType = c.I32(r + 72);
  frameCount = 0;
  const uint32_t sequenceAt = version >= 2 ? c.U32(r + 76) : 0;
  const uint32_t nineSliceAt = version >= 3 ? c.U32(r + 80) : 0;
  const uint64_t block = version <= 1 ? r + 76 : version == 2 ? r + 80 : r + 84;
  switch (kind) {
    case SpriteKind::Bitmap:
      bw::ReadFrameBlock(this, c, block + 4, c.I32(block));
      break;
    case SpriteKind::Vector:
    case SpriteKind::VectorShape: {
      const int32_t w = c.I32(block);
      uint64_t data = block + 4;
      if (kind == SpriteKind::Vector ? w > 7 : w > 0) {
        const int32_t count = c.I32(data);
        frames = bw::ReadEntries(c, data + 4, count);
        frameEntryCount = std::max(count, 0);  // the fills' entries are looked up by index
        data += 4 + 4ull * uint32_t(std::max(count, 0));
      }
      c.Need(data, 0, "a vector sprite's data");
      // The data runs to the end of the file at most; its reader checks every count against it.
      const size_t size = c.ImageSize() - data;
      const uint8_t* bytes = c.Image() + data;
      const bool read = kind == SpriteKind::Vector ? LoadVectorData(bytes, size, xOrigin, yOrigin)
                                                   : LoadVectorShape(bytes, size, xOrigin, yOrigin);
      if (!read) c.Fail("a vector sprite's data is damaged");
      break;
    }
    case SpriteKind::Skeleton:
      bw::ReadSkeletonBlock(this, c, block, c.String(c.U32(r)));
      break;
    default:
      break;
  }
  if (sequenceAt != 0) bw::ReadSequence(this, c, sequenceAt);
  if (nineSliceAt != 0) {
    c.Record(nineSliceAt, 40);
    auto* n = new CNineSliceData();
    const uint64_t at = nineSliceAt;
    n->left = c.I32(at);
    n->top = c.I32(at + 4);
    n->right = c.I32(at + 8);
    n->bottom = c.I32(at + 12);
    n->enabled = c.U32(at + 16) != 0;
    for (int i = 0; i < 5; ++i) n->tileModes[i] = c.I32(at + 20 + 4u * uint32_t(i));
    n->cacheDirty = true;
    SetNineSliceObject(n);
  }
}

bool bw::Sprite_LoadChunk(const bw::ChunkView& c) {
  const uint32_t n = c.ListCount(0);
  bw::Sprite_TableResize(int32_t(n));
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t record = c.ListEntry(i);
    if (record == 0) continue;
    c.Need(record, 4, "a sprite record");
    const char* name = c.String(c.U32(record));
    auto sprite = std::make_unique<CSprite>();
    sprite->LoadFromGameData(record, c);
    bw::Sprite_TableFill(int32_t(i), sprite.release(), name);
  }
  return true;
}

namespace bw {
void Sprite_ChunkFreeFrameArrays() { S().frameArrays.clear(); }
}  // namespace bw
