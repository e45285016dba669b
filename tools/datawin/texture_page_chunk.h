#pragma once
// The texture chunk ("TXTR"): one record per texture page, its image stored in the file (a PNG
// written with libpng, the engine's qoif image plain or compressed with libbz2, or a raw block)
// or, for pages of dynamic texture groups, kept in a file of its own.

#include <cstdint>
#include <vector>

namespace bw::datawin {

class Writer;

enum class PageImageKind { Png, Qoif, Bzip2Qoif, Raw };

// The file bytes of a page image of w x h pixels (red, green, blue, alpha bytes, top row first).
std::vector<uint8_t> EncodePageImage(PageImageKind kind, int32_t width, int32_t height,
                                     const std::vector<uint32_t>& pixels);

struct TexturePageRecord {
  uint32_t flags = 0;  // bit 0: the page may be downscaled
  uint32_t generatedMips = 0;
  int32_t width = 0, height = 0;  // read for pages kept in files
  uint32_t indexInGroup = 0;
  std::vector<uint8_t> image;  // empty: the page is kept in a file of its dynamic group
};
void WriteTexturePageChunk(Writer& w, const std::vector<TexturePageRecord>& pages);

}  // namespace bw::datawin
