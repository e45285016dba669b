#include "runner/graphics/texture_decode_ahead.h"

#include <cstring>
#include <future>
#include <list>
#include <mutex>
#include <system_error>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"

namespace bw {
namespace {

// Bytes (decoded pixels and the copies of their files) and pages that may be held ahead at
// once: the pages a game draws in its first frames, one thread each.
constexpr uint64_t kBudget = uint64_t{96} << 20;
constexpr size_t kMostPages = 16;

struct Decode {
  std::vector<uint8_t> source;
  uint64_t bytes = 0;
  bool ok = false;
  CBitmap32 pixels;
  std::future<void> done;
};

struct Pending {
  std::mutex lock;
  std::list<Decode> decodes;
  uint64_t held = 0;
  // Waits for every decode still running before the list goes (at exit too).
  ~Pending() {
    for (Decode& d : decodes)
      if (d.done.valid()) d.done.wait();
  }
};

Pending& P() {
  static Pending p;
  return p;
}

}  // namespace

void Graphics_TextureDecodeAheadStart(const uint8_t* data, uint32_t size) {
  if (data == nullptr || Graphics_ImageDetectFormat(data, size) != ImageFormat::Png) return;
  int32_t w = 0, h = 0;
  if (!Graphics_ReadPNGHeader(data, size, &w, &h) || w <= 0 || h <= 0) return;
  const uint64_t bytes = uint64_t(uint32_t(w)) * uint32_t(h) * 4 + size;
  Pending& p = P();
  std::lock_guard<std::mutex> hold(p.lock);
  if (p.held + bytes > kBudget || p.decodes.size() >= kMostPages) return;
  p.held += bytes;
  Decode& d = p.decodes.emplace_back();
  d.source.assign(data, data + size);
  d.bytes = bytes;
  // The pixels' storage is taken here, untouched, for the thread to decode into: so it comes from
  // the caller's heap, whose later blocks (the page's device copy and what follows it) reuse it
  // once the page is made, rather than from a worker's heap where it would lie unused.
  d.pixels.pixels.reserve(size_t(uint32_t(w)) * uint32_t(h));
  // The list never moves its elements: the thread writes into its own record.
  Decode* self = &d;
  try {
    d.done = std::async(std::launch::async, [self] {
      self->ok = Graphics_ImageDecode(self->source.data(), self->source.size(), &self->pixels);
    });
  } catch (const std::system_error&) {
    p.held -= bytes;
    p.decodes.pop_back();  // no thread to be had: the first draw decodes
  }
}

bool Graphics_TextureDecodeAheadTake(const uint8_t* data, uint32_t size, CBitmap32* out, bool* ok) {
  Pending& p = P();
  std::unique_lock<std::mutex> hold(p.lock);
  if (p.decodes.empty() || data == nullptr) return false;
  for (auto it = p.decodes.begin(); it != p.decodes.end(); ++it) {
    if (it->source.size() != size || std::memcmp(it->source.data(), data, size) != 0) continue;
    // Spliced out whole, so the record the thread writes into stays where it is.
    std::list<Decode> mine;
    mine.splice(mine.begin(), p.decodes, it);
    p.held -= mine.front().bytes;
    hold.unlock();
    Decode& d = mine.front();
    d.done.wait();
    *ok = d.ok;
    if (d.ok) *out = std::move(d.pixels);
    return true;
  }
  return false;
}

void Graphics_TextureDecodeAheadDropAll() {
  Pending& p = P();
  std::list<Decode> gone;
  {
    std::lock_guard<std::mutex> hold(p.lock);
    gone.swap(p.decodes);
    p.held = 0;
  }
  for (Decode& d : gone)
    if (d.done.valid()) d.done.wait();
}

}  // namespace bw
