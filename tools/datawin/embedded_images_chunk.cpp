/*
 * Writes a version and a count, then each image's name and page reference in line, with no slot
 * table between.
 */
#include "tools/datawin/embedded_images_chunk.h"

namespace bw::datawin {

void WriteEmbeddedImagesChunk(Writer& w, const std::vector<EmbeddedImageRecord>& images,
                              uint32_t version) {
  ChunkWriter& c = w.Chunk("EMBI");
  c.U32(version);
  c.U32(static_cast<uint32_t>(images.size()));
  for (const EmbeddedImageRecord& image : images) {
    c.String(image.name);
    c.Ref(image.pageEntry);
  }
}

}  // namespace bw::datawin
