/*
 * Turns page pixels into the bytes of one of four image formats and stores such bytes in the TXTR
 * chunk. The two steps meet in the image vector of a page record, so bytes encoded elsewhere can
 * be stored just as well. The chunk has the fixed records first and the images after them, each
 * record's data word being patched when its image is placed.
 */
#include "tools/datawin/texture_page_chunk.h"

#include <bzlib.h>

#include <cstring>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// A plain qoif image: runs of the previous pixel, otherwise every channel given literally.
std::vector<uint8_t> PlainQoif(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> out = {'f', 'i', 'o', 'q'};
  Put16(out, static_cast<uint32_t>(width));
  Put16(out, static_cast<uint32_t>(height));
  Put32(out, 0);
  // Opaque black counts as the pixel before the first, so an image that begins with it begins with
  // a run.
  uint32_t previous = 0xFF000000u;
  for (size_t i = 0; i < pixels.size();) {
    size_t run = 0;
    while (i + run < pixels.size() && pixels[i + run] == previous && run < 32) ++run;
    // The length less one goes into the low five bits, hence the limit of 32. Forty repeats become
    // 0x5F for 32 and 0x47 for 8.
    if (run > 0) {
      out.push_back(static_cast<uint8_t>(0x40 | (run - 1)));
      i += run;
      continue;
    }
    const uint32_t p = pixels[i++];
    out.push_back(0xFF);
    for (int c = 0; c < 4; ++c) out.push_back(static_cast<uint8_t>(p >> (8 * c)));
    previous = p;
  }
  return out;
}
}  // namespace

std::vector<uint8_t> EncodePageImage(PageImageKind kind, int32_t width, int32_t height,
                                     const std::vector<uint32_t>& pixels) {
  switch (kind) {
    case PageImageKind::Png: {
      CBitmap32 bmp(width, height);
      bmp.pixels = pixels;
      std::vector<uint8_t> out;
      Graphics_ImageEncodePng(bmp, &out);
      return out;
    }
    case PageImageKind::Qoif:
      return PlainQoif(width, height, pixels);
    case PageImageKind::Bzip2Qoif: {
      std::vector<uint8_t> plain = PlainQoif(width, height, pixels);
      std::vector<uint8_t> out = {'2', 'z', 'o', 'q'};
      Put16(out, static_cast<uint32_t>(width));
      Put16(out, static_cast<uint32_t>(height));
      Put32(out, static_cast<uint32_t>(plain.size()));
      // bzip2 output can exceed its input by up to one percent and 600 bytes, so the buffer allows
      // for that. The call replaces packed with the size it used, and the resize below cuts the
      // rest.
      unsigned int packed = static_cast<unsigned int>(plain.size() + plain.size() / 100 + 600);
      const size_t start = out.size();
      out.resize(start + packed);
      if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data() + start), &packed,
                                   reinterpret_cast<char*>(plain.data()),
                                   static_cast<unsigned int>(plain.size()), 9, 0, 0) != BZ_OK)
        return {};
      out.resize(start + packed);
      return out;
    }
    case PageImageKind::Raw: {
      std::vector<uint8_t> out = {'R', 'A', 'W', ' '};
      Put32(out, static_cast<uint32_t>(width));
      Put32(out, static_cast<uint32_t>(height));
      Put32(out, 0);
      for (uint32_t p : pixels) Put32(out, p);
      return out;
    }
  }
  return {};
}

void WriteTexturePageChunk(Writer& w, const std::vector<TexturePageRecord>& pages) {
  ChunkWriter& c = w.Chunk("TXTR");
  const uint32_t list = c.List(static_cast<uint32_t>(pages.size()));
  std::vector<uint32_t> dataSlots;
  for (size_t i = 0; i < pages.size(); ++i) {
    const TexturePageRecord& p = pages[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.U32(p.flags);
    c.U32(p.generatedMips);
    c.U32(static_cast<uint32_t>(p.image.size()));
    c.U32(static_cast<uint32_t>(p.width));
    c.U32(static_cast<uint32_t>(p.height));
    c.U32(p.indexInGroup);
    // Reserved for a page without an image too, so that slot i belongs to page i.
    dataSlots.push_back(c.Reserve());
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].image.empty()) continue;
    // Aligning has to come before Here, or the patched offset could point at padding instead of
    // the image.
    c.Align();
    c.PatchRef(dataSlots[i], c.Here());
    c.Bytes(pages[i].image.data(), pages[i].image.size());
  }
}

}  // namespace bw::datawin
