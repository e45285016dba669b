#include "runner/draw/text_line_cache.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "runner/base/frame_timing.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

// The atlas is as wide as the widest line it takes and grows downwards by doubling, from a
// quarter of its largest height: 2 MB of pixels at first, 8 MB (on each side) at most.
constexpr int32_t kAtlasWidth = 2048;
constexpr int32_t kFirstHeight = 256;
constexpr int32_t kMaxHeight = 1024;
// A taller line (a huge font) is left to its glyphs: one would take a large share of the atlas.
constexpr int32_t kMaxPictureHeight = 128;
// Every picture is kept apart from its neighbours by a transparent texel to its right and below,
// so that no filter ever reaches into the next one.
constexpr int32_t kGap = 1;
// Lines remembered as drawn once (or as never fitting); past this many the memory is forgotten
// (they are pictured a draw later than they could have been, or tried once more).
constexpr size_t kMaxPending = 4096;
// Pictures at most, however small they are.
constexpr size_t kMaxPictures = 4096;

struct Entry {
  TextLinePicture picture;
  const CFontBw* font = nullptr;
  std::vector<uint32_t> text;
  uint64_t hash = 0;
  uint64_t lastUse = 0;
  int64_t lastFrame = -1;
  int32_t shelf = -1;  // -1: an empty picture, which has no place on the atlas
  bool live = false;
};

// A row of the atlas as tall as its tallest picture, filled from the left.
struct Shelf {
  int32_t y = 0, height = 0, used = 0, live = 0;
};

struct Cache {
  GPUTexture* atlas = nullptr;
  std::vector<Entry> entries;
  std::vector<int32_t> freeEntries;
  std::unordered_map<uint64_t, int32_t> byHash;
  // Lines drawn once without a picture (false), or whose picture the atlas could never take
  // (true: too wide or too tall), which are not pictured again.
  std::unordered_map<uint64_t, bool> pending;
  std::vector<Shelf> shelves;
  int32_t bottom = 0;  // the first row below every shelf
  uint64_t uses = 0;
  int64_t evictions = 0;
  size_t livePictures = 0;
};

Cache& C() {
  static Cache cache;
  return cache;
}

uint64_t Hash(const CFontBw* font, const uint32_t* text, size_t length) {
  uint64_t h = 0xcbf29ce484222325ull ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(font));
  h *= 0x100000001b3ull;
  for (size_t i = 0; i < length; ++i) {
    h ^= text[i];
    h *= 0x100000001b3ull;
  }
  return h ^ length;
}

bool Matches(const Entry& e, const CFontBw* font, const uint32_t* text, size_t length) {
  return e.live && e.font == font && e.text.size() == length &&
         std::memcmp(e.text.data(), text, length * sizeof(uint32_t)) == 0;
}

int64_t TextLineCacheFrame() { return static_cast<int64_t>(Base_FrameTiming().frameNumber); }

// Makes the atlas, or grows it to twice its height keeping what it holds; false when it is as
// large as it gets or cannot be made.
bool GrowAtlas() {
  Cache& c = C();
  const int32_t height = c.atlas == nullptr ? kFirstHeight : c.atlas->height * 2;
  if (c.atlas != nullptr && height > kMaxHeight) return false;
  GPUTexture* t = Graphics::CreateTexture(kAtlasWidth, height, 0, 0, 6);
  if (t == nullptr || t->pixelBlock == nullptr || t->width != kAtlasWidth || t->height != height) {
    if (t != nullptr) Graphics::FreeTexture(t);
    return false;
  }
  // Fresh pixels are zero: transparent.
  if (c.atlas != nullptr) {
    const int32_t w = std::min(c.atlas->width, t->width);
    for (int32_t r = 0; r < c.atlas->height; ++r)
      std::memcpy(t->pixelBlock + static_cast<size_t>(r) * t->width * 4,
                  c.atlas->pixelBlock + static_cast<size_t>(r) * c.atlas->width * 4, static_cast<size_t>(w) * 4);
    // Quads in the batch still sample the old atlas: freeing it draws them first.
    Graphics::FreeTexture(c.atlas);
  }
  c.atlas = t;
  return true;
}

void Remove(int32_t index) {
  Cache& c = C();
  Entry& e = c.entries[static_cast<size_t>(index)];
  if (!e.live) return;
  if (e.shelf >= 0) {
    Shelf& s = c.shelves[static_cast<size_t>(e.shelf)];
    if (--s.live == 0) s.used = 0;
    // Empty shelves at the bottom give their rows back to any height.
    while (!c.shelves.empty() && c.shelves.back().live == 0) {
      c.bottom = c.shelves.back().y;
      c.shelves.pop_back();
    }
  }
  const auto it = c.byHash.find(e.hash);
  if (it != c.byHash.end() && it->second == index) c.byHash.erase(it);
  e = Entry{};
  c.freeEntries.push_back(index);
  --c.livePictures;
}

// Drops the picture drawn least recently before this frame; false when every picture was drawn
// in this frame (its quad may still wait in the batch).
bool EvictOne() {
  Cache& c = C();
  const int64_t frame = TextLineCacheFrame();
  int32_t oldest = -1;
  for (size_t i = 0; i < c.entries.size(); ++i) {
    const Entry& e = c.entries[i];
    if (!e.live || e.lastFrame == frame) continue;
    if (oldest < 0 || e.lastUse < c.entries[static_cast<size_t>(oldest)].lastUse) oldest = static_cast<int32_t>(i);
  }
  if (oldest < 0) return false;
  Remove(oldest);
  ++c.evictions;
  return true;
}

// A shelf with room for w x h (gap included), made, grown into or emptied for it; -1 when there
// is none.
int32_t Place(int32_t w, int32_t h) {
  Cache& c = C();
  for (;;) {
    int32_t best = -1;
    for (size_t i = 0; i < c.shelves.size(); ++i) {
      const Shelf& s = c.shelves[i];
      if (s.height < h || kAtlasWidth - s.used < w) continue;
      // A shelf much taller than the line wastes rows; an empty one is taken when no other fits.
      const bool snug = s.height <= h + h / 4 + 2;
      if (!snug && s.live > 0) continue;
      if (best < 0 || s.height < c.shelves[static_cast<size_t>(best)].height) best = static_cast<int32_t>(i);
    }
    if (best >= 0) return best;
    if (c.atlas != nullptr && c.bottom + h <= c.atlas->height) {
      c.shelves.push_back({c.bottom, h, 0, 0});
      c.bottom += h;
      return static_cast<int32_t>(c.shelves.size()) - 1;
    }
    if (GrowAtlas()) continue;
    // What is evicted may still be waiting in the batch when frames are not counted.
    Graphics::FlushBatch();
    if (!EvictOne()) return -1;
  }
}

}  // namespace

bool& Draw_TextLineCacheAllowed() {
  static bool allowed = true;
  return allowed;
}

const TextLinePicture* Draw_TextLineCacheFind(const CFontBw* font, const uint32_t* text, size_t length,
                                          bool* picture) {
  Cache& c = C();
  *picture = false;
  const uint64_t h = Hash(font, text, length);
  const auto it = c.byHash.find(h);
  if (it != c.byHash.end()) {
    Entry& e = c.entries[static_cast<size_t>(it->second)];
    if (Matches(e, font, text, length)) {
      e.lastUse = ++c.uses;
      e.lastFrame = TextLineCacheFrame();
      return &e.picture;
    }
  }
  if (const auto seen = c.pending.find(h); seen != c.pending.end()) {
    if (!seen->second) {
      *picture = true;
      c.pending.erase(seen);
    }
  } else {
    if (c.pending.size() >= kMaxPending) c.pending.clear();
    c.pending.emplace(h, false);
  }
  return nullptr;
}

const TextLinePicture* Draw_TextLineCacheAdd(const CFontBw* font, const uint32_t* text, size_t length,
                                         const uint8_t* coverage, int32_t width, int32_t height,
                                         std::vector<TextLinePart> parts) {
  Cache& c = C();
  const bool empty = width <= 0 || height <= 0;
  const uint64_t h = Hash(font, text, length);
  if (!empty && (width + kGap > kAtlasWidth || height > kMaxPictureHeight)) {
    if (c.pending.size() >= kMaxPending) c.pending.clear();
    c.pending[h] = true;
    return nullptr;
  }
  // A different line of the same hash gives way (its quad may still wait in the batch).
  if (const auto it = c.byHash.find(h); it != c.byHash.end()) {
    Graphics::FlushBatch();
    Remove(it->second);
  }
  if (c.livePictures >= kMaxPictures) {
    Graphics::FlushBatch();
    if (!EvictOne()) return nullptr;
  }
  int32_t shelf = -1, x = 0, y = 0;
  if (!empty) {
    shelf = Place(width + kGap, height + kGap);
    if (shelf < 0) return nullptr;
    Shelf& s = c.shelves[static_cast<size_t>(shelf)];
    x = s.used;
    y = s.y;
    s.used += width + kGap;
    ++s.live;
    // White, the coverage in alpha; the gap (and any rows of the shelf below the line) clear.
    GPUTexture* t = c.atlas;
    for (int32_t r = 0; r < s.height; ++r) {
      uint8_t* out = t->pixelBlock + (static_cast<size_t>(y + r) * t->width + x) * 4;
      for (int32_t col = 0; col < width + kGap; ++col, out += 4) {
        const uint8_t a = r < height && col < width ? coverage[static_cast<size_t>(r) * width + col] : 0;
        // White throughout, as the glyph images are.
        out[0] = out[1] = out[2] = 255;
        out[3] = a;
      }
    }
    Graphics::UpdateTextureRegion(t, x, y, width + kGap, s.height);
  }
  int32_t index;
  if (!c.freeEntries.empty()) {
    index = c.freeEntries.back();
    c.freeEntries.pop_back();
  } else {
    index = static_cast<int32_t>(c.entries.size());
    c.entries.emplace_back();
  }
  Entry& e = c.entries[static_cast<size_t>(index)];
  for (TextLinePart& part : parts) part.atlasX += x, part.atlasY += y;
  e.picture.parts = std::move(parts);
  e.font = font;
  e.text.assign(text, text + length);
  e.hash = h;
  e.lastUse = ++c.uses;
  e.lastFrame = TextLineCacheFrame();
  e.shelf = shelf;
  e.live = true;
  c.byHash[h] = index;
  ++c.livePictures;
  return &e.picture;
}

GPUTexture* Draw_TextLineCacheAtlas() { return C().atlas; }

void Draw_TextLineCacheForgetFont(const CFontBw* font) {
  Cache& c = C();
  if (c.livePictures == 0) return;
  // Its quads waiting in the batch sample places that new pictures may take.
  Graphics::FlushBatch();
  for (size_t i = 0; i < c.entries.size(); ++i)
    if (c.entries[i].live && c.entries[i].font == font) Remove(static_cast<int32_t>(i));
}

void Draw_TextLineCacheClear() {
  Cache& c = C();
  Graphics::FlushBatch();
  for (size_t i = 0; i < c.entries.size(); ++i)
    if (c.entries[i].live) Remove(static_cast<int32_t>(i));
  c.entries.clear();
  c.freeEntries.clear();
  c.byHash.clear();
  c.pending.clear();
  c.shelves.clear();
  c.bottom = 0;
}

TextLineCacheStats Draw_TextLineCacheStats() {
  const Cache& c = C();
  TextLineCacheStats s;
  s.pictures = static_cast<int32_t>(c.livePictures);
  s.pending = static_cast<int32_t>(c.pending.size());
  s.atlasWidth = c.atlas != nullptr ? c.atlas->width : 0;
  s.atlasHeight = c.atlas != nullptr ? c.atlas->height : 0;
  s.atlasMaxHeight = kMaxHeight;
  s.evictions = c.evictions;
  return s;
}

}  // namespace bw
