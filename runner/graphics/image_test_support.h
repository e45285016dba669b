/*
 * Both builders encode straight into memory, libjpeg through its memory destination and giflib
 * through a write callback, and return the finished file as a byte vector.
 */
#pragma once
// Test support: small image files written with the encoding libraries, for the decoder and
// texture tests.

#include <gif_lib.h>
#include <jpeglib.h>

#include <cstdlib>
#include <vector>

namespace bw::image_test_support {

// A 4 × 2 JPEG of one flat colour, written with libjpeg.
inline std::vector<uint8_t> FlatJpeg(uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer makes libjpeg allocate one. The pointer and size are final only
  // after jpeg_finish_compress, and the buffer is the caller's to free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 4;
  info.image_height = 2;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  uint8_t row[12];
  for (int x = 0; x < 4; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
  // The same row buffer is written for both scanlines.
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row;
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

// UserData is the vector passed to EGifOpen. The full length is returned because giflib takes a
// shorter count as a failed write.
inline int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A 3 × 1 GIF: red, transparent, blue (colour 1 is the transparent one).
inline std::vector<uint8_t> SmallGif() {
  std::vector<uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, GifWrite, &error);
  // giflib accepts only power-of-two colour map sizes, so a fourth, unused entry pads the three
  // colours.
  GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifPutScreenDesc(gif, 3, 1, 2, 0, map);
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = 1;
  GifByteType ext[4];
  const size_t n = EGifGCBToExtension(&gcb, ext);
  // The control block applies to the image that follows, so it must be written before the image
  // descriptor.
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
  EGifPutImageDesc(gif, 0, 0, 3, 1, false, nullptr);
  GifPixelType line[3] = {0, 1, 2};
  EGifPutLine(gif, line, 3);
  // Closing writes the trailer through GifWrite, so the vector is complete only after this call.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

}  // namespace bw::image_test_support
