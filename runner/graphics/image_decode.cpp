/*
 * Recognises PNG, JPEG, GIF and QOIF data by its leading bytes and decodes it to 32-bit pixels,
 * and also writes PNG, reads sizes alone and halves images. Graphics_ImageDecode picks one
 * decoder, and each decoder hands its pixels to the caller's bitmap only once it has succeeded.
 * PNG_Decode, Graphics_ReadJPEG and Graphics_ReadGIF wrap the same decoders and return the pixels
 * by value, with a size of -1 and an empty vector on failure. The JPEG code and the PNG writer get
 * library errors through longjmp, which decides where their C++ objects may be created.
 */
#include "runner/graphics/image_decode.h"

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/qoif_image.h"

namespace bw {
namespace {

// Images larger than this on a side are refused rather than allocated.
constexpr uint32_t kMaxSide = 16384;

// Where the PNG writer's bytes go: the caller's sink and its argument, read back by the library's
// write callback.
struct PngOutput {
  // The write callback finds this structure through libpng's io pointer, so it must live until
  // writing ends.
  PngSink sink;
  void* user;
};
void PngWriteBytes(png_structp png, png_bytep data, png_size_t length) {
  const auto* output = static_cast<const PngOutput*>(png_get_io_ptr(png));
  output->sink(output->user, data, length);
}
// An empty function instead of null: libpng replaces a null flush callback with its stdio one,
// which would treat the io pointer as a FILE.
void PngFlushNothing(png_structp) {}

struct JpegError {
  // Must stay the first member, since JpegErrorExit casts the library's pointer to it back to the
  // whole structure.
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return. The jump lands in the setjmp of the function
// that made the error structure, so that setjmp must run before any call that can fail.
void JpegErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// Replaces the default handler, which prints to stderr.
void JpegSilence(j_common_ptr) {}

bool DecodeJpeg(const uint8_t* data, size_t size, CBitmap32* out) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = JpegErrorExit;
  err.base.output_message = JpegSilence;
  CBitmap32* result = new CBitmap32();  // heap: nothing with a destructor lives across setjmp
  // Any later libjpeg error resumes here. The result pointer is set before this point and not
  // reassigned after it, so it is still valid to delete.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    delete result;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Reading the header sets the default output colour space, so the choice has to come after it
  // and before decompression starts. This layout is a libjpeg-turbo extension giving four bytes
  // per pixel, which match the bitmap's 32-bit pixels.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  // The output size is known once decompression has started, and is checked before the bitmap is
  // allocated.
  if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxSide ||
      info.output_height > kMaxSide) {
    jpeg_destroy_decompress(&info);
    delete result;
    return false;
  }
  *result = CBitmap32(static_cast<int32_t>(info.output_width),
                      static_cast<int32_t>(info.output_height));
  while (info.output_scanline < info.output_height) {
    // The library writes straight into the bitmap's row and advances output_scanline itself, which
    // ends the loop.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(result->Row(static_cast<int32_t>(info.output_scanline)));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  *out = std::move(*result);
  delete result;
  return true;
}

struct GifSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

int GifRead(GifFileType* gif, GifByteType* buffer, int length) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  size_t n = static_cast<size_t>(length);
  // pos never exceeds size, so the subtraction cannot wrap. At the end of the data the count comes
  // out short, which giflib treats as a failed read.
  if (n > src->size - src->pos) n = src->size - src->pos;
  std::memcpy(buffer, src->data + src->pos, n);
  src->pos += n;
  return static_cast<int>(n);
}

// The first frame composed onto the logical screen; pixels it does not cover are transparent.
bool DecodeGif(const uint8_t* data, size_t size, CBitmap32* out) {
  GifSource src{data, size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&src, GifRead, &error);
  if (gif == nullptr) return false;
  bool ok = false;
  // The whole file is read although only the first frame is used, so damage in a later frame also
  // fails the decode.
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SWidth > 0 && gif->SHeight > 0 &&
      static_cast<uint32_t>(gif->SWidth) <= kMaxSide &&
      static_cast<uint32_t>(gif->SHeight) <= kMaxSide) {
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own colour table takes precedence over the file's shared one.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb;
    // Set beforehand because the next call leaves the block alone when the frame has no graphics
    // control extension. The constant is negative, so no colour index equals it.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &gcb);
    if (map != nullptr) {
      CBitmap32 bmp(gif->SWidth, gif->SHeight);
      const GifImageDesc& d = frame.ImageDesc;
      for (int y = 0; y < d.Height; ++y) {
        const int ty = d.Top + y;
        // A frame may extend past the logical screen. On a screen 8 wide, a frame with Left = 3
        // loses its columns from x = 5 on.
        if (ty < 0 || ty >= bmp.height) continue;
        for (int x = 0; x < d.Width; ++x) {
          const int tx = d.Left + x;
          if (tx < 0 || tx >= bmp.width) continue;
          const int c = frame.RasterBits[static_cast<size_t>(y) * d.Width + x];
          // Indices beyond the colour table are skipped just like the transparent one, leaving the
          // pixel clear.
          if (c == gcb.TransparentColor || c >= map->ColorCount) continue;
          const GifColorType& rgb = map->Colors[c];
          // Red sits in the low byte and alpha in the high one: red 0x12, green 0x34, blue 0x56
          // become 0xFF563412.
          bmp.Row(ty)[tx] = 0xFF000000u | (uint32_t(rgb.Blue) << 16) | (uint32_t(rgb.Green) << 8) | rgb.Red;
        }
      }
      *out = std::move(bmp);
      ok = true;
    }
  }
  // Closing frees the saved frames and colour tables, so it follows their last use; both outcomes
  // pass through here.
  DGifCloseFile(gif, &error);
  return ok;
}

}  // namespace

namespace {
// Relaxed access is enough, as the value stands alone and no other data is published with it.
std::atomic<int32_t> g_textureGlobalScale{1};
}  // namespace

int32_t Graphics_TextureGlobalScale() { return g_textureGlobalScale.load(std::memory_order_relaxed); }
void Graphics_TextureSetGlobalScale(int32_t scale) {
  g_textureGlobalScale.store(scale, std::memory_order_relaxed);
}

// Averages 2 x 2 blocks into an image of half the size, rounded down, packed at the start of the
// same buffer. The buffer keeps its length, so the caller has to take on the new width and height.
void Image_HalveBox(uint32_t* pixels, int32_t width, int32_t height) {
  const int32_t dw = width / 2, dh = height / 2;
  if (pixels == nullptr || dw <= 0 || dh <= 0) return;
  // 16.16 steps; every destination index is at or before the source pixels it reads, so the
  // halving can run in place.
  const int64_t stepX = (int64_t{width} << 16) / dw, stepY = (int64_t{height} << 16) / dh;
  for (int32_t i = 0; i < dh; ++i) {
    // For a height of 5, dh is 2 and the step is 2.5 rows, so the source rows start at 0 and 2 and
    // the last row goes unread.
    const size_t sy = static_cast<size_t>((i * stepY) >> 16);
    const uint32_t* row0 = pixels + sy * static_cast<size_t>(width);
    const uint32_t* row1 = row0 + width;
    uint32_t* out = pixels + static_cast<size_t>(i) * static_cast<size_t>(dw);
    for (int32_t j = 0; j < dw; ++j) {
      const size_t sx = static_cast<size_t>((j * stepX) >> 16);
      // The step is at least 2, so the last block starts no later than width - 2 and the + 1 stays
      // inside the row; the same holds for rows.
      const uint32_t a = row0[sx], b = row0[sx + 1], c = row1[sx], d = row1[sx + 1];
      uint32_t result = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Each of the four bytes, alpha included, is averaged alone and rounded down: 255, 255,
        // 255 and 0 give 765 / 4 = 191. Colours are not weighted by alpha.
        const uint32_t sum = (a >> shift & 0xFF) + (b >> shift & 0xFF) + (c >> shift & 0xFF) +
                             (d >> shift & 0xFF);
        result |= (sum / 4) << shift;
      }
      out[j] = result;
    }
  }
}

// Halves once for each power of two in the global scale: a scale of 4 takes 100 x 60 to 50 x 30
// and then 25 x 15. It stops early once a side is below 2, and shortening the pixel storage is
// left to the caller.
void Graphics_ImageDownscale(uint32_t* pixels, int32_t* width, int32_t* height, bool downscale) {
  uint32_t factor = downscale ? static_cast<uint32_t>(Graphics_TextureGlobalScale()) : 1u;
  while (factor > 1 && *width >= 2 && *height >= 2) {
    Image_HalveBox(pixels, *width, *height);
    *width /= 2;
    *height /= 2;
    factor /= 2;
  }
}



ImageFormat Graphics_ImageDetectFormat(const uint8_t* data, size_t size) {
  if (data == nullptr) return ImageFormat::Unknown;
  // Each test checks the size first, so short data is not read past its end.
  if (size >= 8 && png_sig_cmp(data, 0, 8) == 0) return ImageFormat::Png;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
  // The shared prefix of both GIF versions, 87a and 89a.
  if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) return ImageFormat::Gif;
  if (size >= 4 && (std::memcmp(data, "fioq", 4) == 0 || std::memcmp(data, "2zoq", 4) == 0))
    return ImageFormat::Qoif;
  return ImageFormat::Unknown;
}

bool Graphics_ImageDecode(const uint8_t* data, size_t size, CBitmap32* out) {
  switch (Graphics_ImageDetectFormat(data, size)) {
    case ImageFormat::Png: return Graphics_ReadPNG(data, size, out);
    case ImageFormat::Jpeg: return DecodeJpeg(data, size, out);
    case ImageFormat::Gif: return DecodeGif(data, size, out);
    case ImageFormat::Qoif: {
      CBitmap32 bmp;
      bmp.pixels = Qoif_Decode(data, size, &bmp.width, &bmp.height);
      // Empty pixels are the sign of failure here, and the caller's bitmap has not been touched
      // yet.
      if (bmp.pixels.empty()) return false;
      *out = std::move(bmp);
      return true;
    }
    case ImageFormat::Unknown: break;
  }
  return false;
}

// Writes tightly packed rows of four bytes per pixel through the sink, piece by piece. If stage is
// given it receives the last step reached, so a caller can tell where a failure happened.
bool Graphics_PngWriteRgba(const uint8_t* rgba, int32_t width, int32_t height, bool unfiltered, PngSink sink, void* user,
                   int* stage, int level) {
  if (stage != nullptr) *stage = kPngNotMade;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    if (stage != nullptr) *stage = kPngInfoNotMade;
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // The row table and the output are made before the library's error jump can come back here;
  // the stage reached is the one thing that changes after it, and it is volatile.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  // libpng takes rows as non-const pointers, hence the cast.
  for (int32_t y = 0; y < height; ++y)
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba + static_cast<size_t>(y) * size_t(width) * 4);
  PngOutput output{sink, user};
  volatile int reached = kPngSettingUp;
  bool ok = false;
  // An error in any libpng call below comes back here with a nonzero value and skips the block. ok
  // is changed only after the last such call, so it needs no volatile.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &output, PngWriteBytes, PngFlushNothing);
    reached = kPngHeader;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (unfiltered) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // A negative level keeps the library's default compression.
    if (level >= 0) png_set_compression_level(png, level);
    png_write_info(png, info);
    reached = kPngRows;
    png_write_image(png, rows.data());
    reached = kPngEnd;
    png_write_end(png, info);
    ok = true;
  }
  // On success this is kPngEnd, the same as for a failure in the last step, so only the return
  // value tells the two apart.
  if (stage != nullptr) *stage = reached;
  png_destroy_write_struct(&png, &info);
  return ok;
}

// Rows are written unfiltered. The images written are the engine's own drawings (texture pages,
// generated pictures): flat colours and wide transparent runs, which compress at least as well
// that way as with the filters the library would choose row by row, and decode about twice as
// fast, since no row has a filter to undo.
bool Graphics_ImageEncodePng(const CBitmap32& image, std::vector<uint8_t>* out) {
  // The writer computes its row pointers from width and height alone, so the pixel count must
  // match them exactly.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height))
    return false;
  out->clear();
  // Captures nothing, so it converts to a plain function pointer; the vector arrives through the
  // user argument.
  const PngSink append = [](void* user, const uint8_t* data, size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(user);
    bytes->insert(bytes->end(), data, data + length);
  };
  // The pixels are passed as raw bytes, which come in the order red, green, blue, alpha on a
  // little-endian machine.
  if (Graphics_PngWriteRgba(reinterpret_cast<const uint8_t*>(image.pixels.data()), image.width, image.height, true, append,
                    out, nullptr))
    return true;
  // Drops whatever the sink received before the failure, so no partial file is left in the output.
  out->clear();
  return false;
}

}  // namespace bw

bool bw::PNG_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  return Graphics_ReadPNGHeader(data, size, width, height);
}

// Parses only the header, so no pixels are decoded or allocated. Both sizes stay -1 on failure,
// and the side limit of Graphics_ReadPNG is not applied here.
bool bw::Graphics_ReadPNGHeader(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  *width = *height = -1;
  if (data == nullptr) return false;
  png_image image;
  // libpng's simplified API expects a zeroed structure with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  *width = static_cast<int32_t>(image.width);
  *height = static_cast<int32_t>(image.height);
  // The read state opened above is held until the image is finished or freed, and here it is never
  // finished.
  png_image_free(&image);
  return true;
}

bool bw::Graphics_ReadPNG(const uint8_t* data, size_t size, CBitmap32* out) {
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  constexpr uint32_t kMaxSide = bw::kMaxSide;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  // Deflate expands at most 1032 times and a one-bit image grows 32 times into 32-bit pixels: a
  // header promising more than its file can hold is damaged, and nothing is allocated for it.
  if (uint64_t{image.width} * image.height * 4 > uint64_t{size} * 1032 * 32 + 4096) {
    png_image_free(&image);
    return false;
  }
  // Makes the library convert any stored colour type to 8-bit RGBA.
  image.format = PNG_FORMAT_RGBA;
  CBitmap32 bmp;
  bmp.width = static_cast<int32_t>(image.width);
  bmp.height = static_cast<int32_t>(image.height);
  // An empty bitmap given with room for the pixels is decoded into in that storage.
  if (out->pixels.empty()) bmp.pixels.swap(out->pixels);
  bmp.pixels.resize(static_cast<size_t>(image.width) * image.height);
  // A row stride of 0 means tightly packed rows, and no background is needed because alpha is
  // kept. On success the call frees the read state itself.
  if (!png_image_finish_read(&image, nullptr, bmp.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  *out = std::move(bmp);
  return true;
}

bool bw::JPEG_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  *width = *height = -1;
  if (data == nullptr || size == 0) return false;
  jpeg_decompress_struct info;
  bw::JpegError err;
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = bw::JpegErrorExit;
  err.base.output_message = bw::JpegSilence;
  // The sizes are written only after the last call that is likely to fail, so a jump back here
  // leaves them at -1. No object with a destructor is alive across it.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  const bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
  if (ok) {
    // Reading the header does not set the output size; this computes it without starting
    // decompression.
    jpeg_calc_output_dimensions(&info);
    *width = static_cast<int32_t>(info.output_width);
    *height = static_cast<int32_t>(info.output_height);
  }
  jpeg_destroy_decompress(&info);
  return ok;
}

// Reports the logical screen, the same size DecodeGif gives its bitmap, not the first frame's own.
// Opening the file already reads it, so no frame is decoded.
bool bw::GIF_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  *width = *height = -1;
  if (data == nullptr) return false;
  bw::GifSource src{data, size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&src, bw::GifRead, &error);
  if (gif == nullptr) return false;
  *width = gif->SWidth;
  *height = gif->SHeight;
  DGifCloseFile(gif, &error);
  return true;
}

namespace bw {
namespace {
// Moves the pixels out of the bitmap, which the caller should not use afterwards.
std::vector<uint32_t> Take(bool ok, CBitmap32& bmp, int32_t* width, int32_t* height) {
  *width = ok ? bmp.width : -1;
  *height = ok ? bmp.height : -1;
  return ok ? std::move(bmp.pixels) : std::vector<uint32_t>();
}

// Visits pixels in row order; a transparent one takes the integer average colour of the opaque
// pixels of its 3 x 3 neighbourhood. Pixels filled earlier keep alpha 0, so never count.
void FillTransparent(CBitmap32& bmp) {
  for (int32_t y = 0; y < bmp.height; ++y)
    for (int32_t x = 0; x < bmp.width; ++x) {
      uint32_t& p = bmp.Row(y)[x];
      if ((p >> 24) != 0) continue;
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int32_t ny = y - 1; ny <= y + 1; ++ny)
        for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
          if (nx < 0 || ny < 0 || nx >= bmp.width || ny >= bmp.height) continue;
          // The centre pixel is visited too, but its alpha is 0, so the next test drops it.
          const uint32_t q = bmp.Row(ny)[nx];
          if ((q >> 24) == 0) continue;
          r += q & 0xFF;
          g += q >> 8 & 0xFF;
          b += q >> 16 & 0xFF;
          ++n;
        }
      // Alpha stays 0, only the hidden colour changes: opaque neighbours with red 10, 20 and 33
      // give 63 / 3 = 21. With no opaque neighbour the pixel is left as it was.
      if (n > 0) p = (r / n) | (g / n) << 8 | (b / n) << 16;
    }
}
}  // namespace
}  // namespace bw

std::vector<uint32_t> bw::PNG_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height,
                                             bool downscale) {
  CBitmap32 bmp;
  const bool ok = Graphics_ReadPNG(data, size, &bmp);
  if (ok) {
    bw::Graphics_ImageDownscale(bmp.pixels.data(), &bmp.width, &bmp.height, downscale);
    // Cuts off the leftovers of the in-place halving: 100 x 60 halved once keeps 1500 of its 6000
    // pixels.
    bmp.pixels.resize(static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height));
  }
  return bw::Take(ok, bmp, width, height);
}

void bw::PNG_FreeDecoded(std::vector<uint32_t>* pixels) {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  if (pixels != nullptr) std::vector<uint32_t>().swap(*pixels);
}

std::vector<uint32_t> bw::Graphics_ReadJPEG(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  CBitmap32 bmp;
  // DecodeJpeg does not test its input itself, so null and empty data are turned away here.
  const bool ok = data != nullptr && size > 0 && bw::DecodeJpeg(data, size, &bmp);
  return bw::Take(ok, bmp, width, height);
}

std::vector<uint32_t> bw::Graphics_ReadGIF(const uint8_t* data, size_t size, int32_t* width, int32_t* height,
                                           bool fillTransparent) {
  CBitmap32 bmp;
  const bool ok = data != nullptr && bw::DecodeGif(data, size, &bmp);
  // Runs only on a decoded image, and changes colours without making any pixel visible.
  if (ok && fillTransparent) bw::FillTransparent(bmp);
  return bw::Take(ok, bmp, width, height);
}
