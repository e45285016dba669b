#pragma once
// Image files in and out of CBitmap32: PNG (libpng), JPEG (libjpeg), GIF (giflib, first frame)
// and the engine's qoif images are told apart by their first bytes; PNG is the one format
// written.
// Image decoding; sprites load and save their frames through it.

#include <cstddef>
#include <cstdint>
#include <vector>

class CBitmap32;

namespace bw {

enum class ImageFormat { Unknown, Png, Jpeg, Gif, Qoif };

ImageFormat Graphics_ImageDetectFormat(const uint8_t* data, size_t size);
// Decodes a whole file image; false (out untouched) for an unknown or damaged image.
bool Graphics_ImageDecode(const uint8_t* data, size_t size, CBitmap32* out);
// Encodes as an 8-bit RGBA PNG with unfiltered rows; false (out empty or untouched) for an empty
// bitmap or one whose pixels do not fill its size.
bool Graphics_ImageEncodePng(const CBitmap32& image, std::vector<uint8_t>* out);

// The PNG writer under Graphics_ImageEncodePng and the file saves: `height` rows of `width` 8-bit RGBA
// pixels, one after the other from `rgba`, handed to `sink` (with `user`) as the library writes
// them. Rows are left unfiltered when asked, else filtered as the library chooses; `level` is
// zlib's compression level (-1 its default, 1 the fastest). False when the library fails;
// `*stage`, when given, is how far the write got.
using PngSink = void (*)(void* user, const uint8_t* data, size_t length);
enum PngStage : int { kPngNotMade = -2, kPngInfoNotMade = -1, kPngSettingUp = 1, kPngHeader, kPngRows, kPngEnd };
bool Graphics_PngWriteRgba(const uint8_t* rgba, int32_t width, int32_t height, bool unfiltered, PngSink sink, void* user,
                   int* stage, int level = -1);

// The factor decodes that may downscale shrink their images by (a positive power of two, 1 by
// default). Read by decode jobs on worker threads.
int32_t Graphics_TextureGlobalScale();
void Graphics_TextureSetGlobalScale(int32_t scale);
// Halves an image in place: each pixel of the half-size image is the per-channel floor average
// of a 2 x 2 block of the source.
void Image_HalveBox(uint32_t* pixels, int32_t width, int32_t height);
// The downscale step of the PNG decodes: with the flag set, halves the image while the global
// scale still divides and both sides are at least 2, updating the sizes.
void Graphics_ImageDownscale(uint32_t* pixels, int32_t* width, int32_t* height, bool downscale);


// The image's size from its header alone; false (sizes -1) when the header cannot be read.
bool PNG_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
bool JPEG_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
bool GIF_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);

// The PNG reading steps: the header alone (sizes -1 when it cannot be read), and the whole image
// as 8-bit RGBA (out untouched on failure). An empty `out` with room reserved for the pixels is
// decoded into in that storage, wherever it was taken.
bool Graphics_ReadPNGHeader(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
bool Graphics_ReadPNG(const uint8_t* data, size_t size, CBitmap32* out);

// The decoders by kind, for callers that know it: the pixels, width and height (-1, -1 and an
// empty result on failure). The caller owns the pixels.
// With downscale set the image is shrunk by the texture global scale.
std::vector<uint32_t> PNG_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height,
                                         bool downscale = false);
// Releases what PNG_Decode gave once its pixels are used (storage returned, the list empty).
// Each decode owns its own pixels, so decodes never wait on each other's release.
void PNG_FreeDecoded(std::vector<uint32_t>* pixels);
std::vector<uint32_t> Graphics_ReadJPEG(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
// With fillTransparent, each transparent pixel takes the average colour of the opaque pixels
// around it (its alpha stays 0), so filtering at the edge of a shape does not darken it.
std::vector<uint32_t> Graphics_ReadGIF(const uint8_t* data, size_t size, int32_t* width, int32_t* height,
                                       bool fillTransparent);
}  // namespace bw
