/*
 * Keeps the ended vertex formats and finds them again by id, next to the size arithmetic for
 * element types. Records arrive from the builder through Graphics_VertexFormatInsert and keep a
 * fixed address until they are removed, because the buckets hold them through unique_ptr. Lookup,
 * removal and the final release share one table, whose last pointer has to be cleared along with
 * the record it names.
 */
#include "runner/graphics/vertex_format.h"

#include <memory>
#include <vector>

namespace bw {
namespace {

// 128 chained buckets keyed by the id's low bits; entries appended at a bucket's tail.
struct VertexFormatTable {
  std::vector<std::unique_ptr<VertexFormat>> buckets[128];
  VertexFormat* last = nullptr;
};
VertexFormatTable& Formats() {
  static VertexFormatTable table;
  return table;
}

}  // namespace
}  // namespace bw

VertexFormat* bw::VertexFormat_Get(uint32_t id) {
  bw::VertexFormatTable& t = bw::Formats();
  if (t.last != nullptr && t.last->id == id) return t.last;
  for (auto& f : t.buckets[id & 127]) {
    if (f->id == id) {
      t.last = f.get();
      return t.last;
    }
  }
  t.last = nullptr;
  return nullptr;
}

namespace bw {

int32_t Graphics_VertexFormatElementSize(int32_t type) {
  switch (type) {
    case 1: return 4;
    case 2: return 8;
    case 3: return 12;
    case 4: return 16;
    case 5: case 6: return 4;
    default: return 0;
  }
}

// Count times component size gives the element size: type 3 is 3 x 4 = 12 bytes, while types 5 and
// 6 are one packed 4-byte word.
int32_t Graphics_VertexFormatComponentCount(int32_t type) {
  switch (type) {
    case 1: case 2: case 3: case 4: return type;
    case 5: case 6: return 1;
    default: return 0;
  }
}

int32_t Graphics_VertexFormatComponentSize(int32_t type) { return type >= 1 && type <= 6 ? 4 : 0; }

// Ids are not compared, so two formats built separately from the same elements in the same order
// are equal.
bool Graphics_VertexFormatEqual(const VertexFormat& a, const VertexFormat& b) {
  if (a.elementCount != b.elementCount) return false;
  for (int32_t i = 0; i < a.elementCount; ++i) {
    const VertexFormatElement& x = a.elements[i];
    const VertexFormatElement& y = b.elements[i];
    if (x.offset != y.offset || x.type != y.type || x.usage != y.usage || x.bit != y.bit) return false;
  }
  return true;
}

// Puts an ended format into the table (the builder's work).
void Graphics_VertexFormatInsert(std::unique_ptr<VertexFormat> format) {
  Formats().buckets[format->id & 127].push_back(std::move(format));
}
bool Graphics_VertexFormatRemove(uint32_t id) {
  VertexFormatTable& t = Formats();
  auto& bucket = t.buckets[id & 127];
  for (auto it = bucket.begin(); it != bucket.end(); ++it) {
    if ((*it)->id == id) {
      // Erasing destroys the record, and the next lookup would read the id through this pointer.
      if (t.last == it->get()) t.last = nullptr;
      bucket.erase(it);
      return true;
    }
  }
  return false;
}
}  // namespace bw

void bw::VertexFormats_Free() {
  bw::VertexFormatTable& t = bw::Formats();
  for (auto& b : t.buckets) b.clear();
  t.last = nullptr;
}
